#pragma once

#include <QByteArrayView>
#include <QString>
#include <sys/types.h>

class QFile;

// Opens the file for reading only when it is a regular file, following links. A FIFO, device,
// socket or directory is refused without being opened, so a read can neither block nor run for
// ever. Returns false when the file is not regular or cannot be opened.
bool openRegularFile(QFile& file, const QString& fileName);

// Replaces the file with the bytes, or leaves it byte for byte as it was and returns false.
// A link is followed to the file it finally names, which is replaced while the link stays a link.
// A target that exists and is not a regular file (device, FIFO, socket, directory) is refused
// without being opened. The bytes go to a new file with a short name in the target's directory,
// reach the disk, and only then is that file renamed over the target; a failure at any step
// removes it again. The new file keeps the permission bits of the file it replaces.
bool saveFile(const QString& fileName, QByteArrayView bytes);

// The system calls a save writes and flushes with. Tests replace them to make a disk fail
// part-way; the program never changes them.
struct SaveSystemCalls {
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
};
SaveSystemCalls& saveSystemCalls();
