#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <ctime>
#include <optional>
#include <sys/types.h>

class QFile;

// File names are bytes. A name the platform's encoding reads (QFile::decodeName) is that text;
// in any other name each byte that is no part of a UTF-8 character becomes the lone surrogate
// U+DC00 + byte, and encodeFileName turns it back into that byte, so every name the file system
// accepts comes back exactly. Every function below takes names this way.
QString decodeFileName(QByteArrayView bytes);
QByteArray encodeFileName(const QString& name);

// Who gave a file its name, which decides the links its name may pass through.
enum class FileKind {
    // The person chose the name in a dialog: every link is followed.
    Chosen,
    // A name the program chose itself ("Velkaro.dat", the kept document), in a directory that
    // other users may be able to write. A link there is followed only when it is trusted: it
    // belongs to the user the program runs as (its effective uid), and the directory holding it
    // belongs to that user or to root and is either writable by its owner alone (no group or
    // world write bit) or sticky. No other user can then have put the link there, nor swapped
    // it for another. A chain is followed link by link while each is trusted; the first link
    // that is not takes the file's place: a save replaces that link itself (its target is
    // never opened) and a read finds no file there.
    Own,
};

struct FileIdentity;

// Opens the file for reading only when it is a regular file, following links as `kind` says. A
// FIFO, device, socket or directory is refused without being opened, so a read can neither
// block nor run for ever. Returns false when the file is not regular or cannot be opened. The
// file is unbuffered: readers take pieces of their own size. `opened`, when given, receives the
// file's identity as it was opened.
bool openRegularFile(QFile& file, const QString& fileName, FileKind kind = FileKind::Chosen,
                     FileIdentity* opened = nullptr);
inline bool openOwnFile(QFile& file, const QString& fileName) {
    return openRegularFile(file, fileName, FileKind::Own);
}

// True when the name leads to a regular file, links followed.
bool isRegularFile(const QString& fileName);

// What a link that leads to nothing means to a save of a chosen file.
enum class DanglingLink {
    Create, // the file is created where the link points
    Refuse, // refused as a target that is not a regular file
};

// Replaces the file with the bytes, or leaves it byte for byte as it was and returns false.
// A chosen file's links are followed to the file they finally name, which is replaced while the
// links stay links; a link to nothing is followed or refused as `dangling` says. A target that
// exists and is not a regular file (device, FIFO, socket, directory) is refused without being
// opened. The bytes go to a file without a name in the target's directory, reach the disk, get
// a short name there and are at once renamed over the target, so a save killed while it writes
// leaves nothing behind. Where the file system has no unnamed files the new file is named from
// the start. A failure at any step removes it again. The new file keeps the permission bits of
// the file it replaces.
bool saveFile(const QString& fileName, QByteArrayView bytes,
              DanglingLink dangling = DanglingLink::Create);
// The same for one of the program's own files (FileKind::Own).
bool saveOwnFile(const QString& fileName, QByteArrayView bytes);

// Which file an open file is, and how it stood: two reads of a name saw the same bytes only
// when both saw the same identity. A file rewritten in place with as many bytes within one tick
// of the file system's clock keeps all but its contents: a reader that read the file to its end
// sets `contents`, and two identities that both have it differ when it does.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    std::optional<quint64> contents;
    bool operator==(const FileIdentity& other) const;
};
std::optional<FileIdentity> identityOf(int fd);

// The system calls a save writes and flushes with, and the one that makes its unnamed file in a
// directory (-1 with errno set when it cannot). Tests replace them to make a disk fail part-way
// or lack unnamed files; the program never changes them.
struct SaveSystemCalls {
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*openUnnamed)(const char* directory);
};
SaveSystemCalls& saveSystemCalls();
