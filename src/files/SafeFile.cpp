#include "files/SafeFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the system itself follows before it gives up on a loop.
constexpr int MaxLinks = 40;

// The length of the UTF-8 character at `i`, or 0 when the bytes there are none (a stray
// continuation byte, an overlong form, a surrogate, a code beyond U+10FFFF, a cut end).
int utf8Length(QByteArrayView bytes, qsizetype i) {
    const uchar lead = uchar(bytes[i]);
    if (lead < 0x80)
        return 1;
    int n = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        n = 2, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        n = 3, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        n = 4, least = 0x10000;
    else
        return 0;
    if (bytes.size() - i < n)
        return 0;
    char32_t code = lead & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        const uchar next = uchar(bytes[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return n;
}

FileIdentity identityFrom(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, std::nullopt};
}

// A lone surrogate that stands for one byte of a name.
bool isEscapedByte(const QString& name, qsizetype i) {
    const char16_t c = name[i].unicode();
    return c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !name[i - 1].isHighSurrogate());
}

QByteArray directoryOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// A link no other user can have put where it is or swapped for another (FileKind::Own).
bool isTrustedLink(const QByteArray& path, const struct stat& link) {
    const uid_t user = ::geteuid();
    if (link.st_uid != user)
        return false;
    struct stat dir {};
    if (::stat(directoryOf(path).constData(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return false;
    const bool ownerIsTrusted = dir.st_uid == user || dir.st_uid == 0;
    const bool othersCannotReplace =
        (dir.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (dir.st_mode & S_ISVTX) != 0;
    return ownerIsTrusted && othersCannotReplace;
}

// Where a chain of links ends, which need not exist.
struct Resolved {
    QByteArray path;
    bool linked = false;    // at least one link was followed
    bool untrusted = false; // `path` is a link that FileKind::Own does not follow
};

// Nothing for a loop or a link that cannot be read.
std::optional<Resolved> followLinks(const QByteArray& name, FileKind kind) {
    Resolved r{name};
    for (int i = 0; i <= MaxLinks; ++i) {
        struct stat st {};
        if (::lstat(r.path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return r;
        if (kind == FileKind::Own && !isTrustedLink(r.path, st)) {
            r.untrusted = true;
            return r;
        }
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(r.path.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            return std::nullopt;
        target.truncate(n);
        r.path = target.startsWith('/') ? target : directoryOf(r.path) + '/' + target;
        r.linked = true;
    }
    return std::nullopt;
}

// A save may create the path or replace a regular file there, nothing else; a link that is not
// followed is replaced itself.
bool mayReplace(const Resolved& target, DanglingLink dangling) {
    struct stat st {};
    if (::lstat(target.path.constData(), &st) != 0)
        return errno == ENOENT && !(target.linked && dangling == DanglingLink::Refuse);
    return S_ISREG(st.st_mode) || (target.untrusted && S_ISLNK(st.st_mode));
}

// Eight characters however long the target's name is, so the name always fits where the
// target's does.
QByteArray temporaryName() {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(".vk");
    for (int i = 0; i < 5; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const size_t piece = size_t(std::min<qsizetype>(size, qsizetype(1) << 30));
        const ssize_t n = saveSystemCalls().write(fd, data, piece);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing makes no progress either.
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

int openUnnamedFile(const char* directory) {
#ifdef O_TMPFILE
    return ::open(directory, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    (void)directory;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// False once the system refused to name an unnamed file for want of privilege: later saves
// name their file from the start instead of writing it twice.
std::atomic<bool> unnamedFilesNamable{true};

// Gives the unnamed file a name in the directory. Naming an open file by its descriptor takes a
// privilege that not every user holds; without it the save falls back to a named file.
bool nameUnnamedFile(int fd, const QByteArray& name) {
    if (::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0)
        return true;
    if (errno == EPERM || errno == ENOENT)
        unnamedFilesNamable = false;
    return false;
}

// Gives the unnamed file a short name in the directory, returned through `temporary`.
bool giveName(int fd, const QByteArray& directory, QByteArray& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = directory + '/' + temporaryName();
        if (nameUnnamedFile(fd, temporary))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// A file created under a short name, for a file system without unnamed files; -1 on failure.
int createNamedFile(const QByteArray& directory, QByteArray& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = directory + '/' + temporaryName();
        const int fd = ::open(temporary.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// How a new file's bytes reached the target's directory.
enum class Written {
    Named,      // on the disk, under the short name returned
    Failed,     // not at all, and nothing is left
    CannotName, // not at all: the directory takes no unnamed file, or the system cannot name one
};

// Writes the bytes into a new file in the directory, with the permission bits of the regular
// file at `target`, and names it: an unnamed file gets its short name only once every byte is on
// the disk.
Written writeNewFile(const QByteArray& directory, const QByteArray& target, QByteArrayView bytes,
                     bool unnamed, QByteArray& temporary) {
    temporary.clear();
    const int fd = unnamed ? saveSystemCalls().openUnnamed(directory.constData())
                           : createNamedFile(directory, temporary);
    if (fd < 0)
        return unnamed ? Written::CannotName : Written::Failed;
    bool ok = true;
    struct stat old {};
    if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, bytes.data(), bytes.size()) && saveSystemCalls().fsync(fd) == 0;
    bool cannotName = false;
    if (unnamed && ok && !giveName(fd, directory, temporary)) {
        cannotName = errno != EEXIST;
        temporary.clear();
        ok = false;
    }
    ok = ::close(fd) == 0 && ok;
    if (ok)
        return Written::Named;
    if (!temporary.isEmpty())
        ::unlink(temporary.constData());
    temporary.clear();
    return cannotName ? Written::CannotName : Written::Failed;
}

bool save(const QString& fileName, QByteArrayView bytes, FileKind kind, DanglingLink dangling) {
    const QByteArray name = encodeFileName(fileName);
    if (name.isEmpty())
        return false;
    const std::optional<Resolved> target = followLinks(name, kind);
    if (!target || !mayReplace(*target, dangling))
        return false;
    const QByteArray directory = directoryOf(target->path);

    QByteArray temporary;
    Written written = unnamedFilesNamable
                          ? writeNewFile(directory, target->path, bytes, true, temporary)
                          : Written::CannotName;
    // Without unnamed files the new file is named from the start.
    if (written == Written::CannotName)
        written = writeNewFile(directory, target->path, bytes, false, temporary);
    if (written != Written::Named)
        return false;
    // Looked at again: the target may have been replaced while the bytes were written.
    if (!mayReplace(*target, dangling) ||
        ::rename(temporary.constData(), target->path.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    // The new name reaches the disk with its directory. The file is in place by now, so a
    // failure here changes nothing the user could act on.
    const int dirFd = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace

QString decodeFileName(QByteArrayView bytes) {
    const QByteArray raw = bytes.toByteArray();
    const QString plain = QFile::decodeName(raw);
    if (QFile::encodeName(plain) == raw)
        return plain;
    QString name;
    name.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const int n = utf8Length(bytes, i);
        if (n > 0) {
            name += QString::fromUtf8(bytes.data() + i, n);
            i += n;
        } else {
            name += QChar(char16_t(0xDC00 + uchar(bytes[i])));
            ++i;
        }
    }
    return name;
}

QByteArray encodeFileName(const QString& name) {
    QByteArray bytes;
    qsizetype from = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscapedByte(name, i))
            continue;
        bytes += QFile::encodeName(name.mid(from, i - from));
        bytes += char(name[i].unicode() - 0xDC00);
        from = i + 1;
    }
    if (from == 0)
        return QFile::encodeName(name);
    return bytes + QFile::encodeName(name.mid(from));
}

SaveSystemCalls& saveSystemCalls() {
    static SaveSystemCalls calls{::write, ::fsync, openUnnamedFile};
    return calls;
}

bool openRegularFile(QFile& file, const QString& fileName, FileKind kind, FileIdentity* opened) {
    const QByteArray name = encodeFileName(fileName);
    if (name.isEmpty())
        return false;
    QByteArray path = name;
    int noFollow = 0;
    if (kind == FileKind::Own) {
        // The chain is walked here, and its end opened without following a link that may have
        // taken its place since.
        const std::optional<Resolved> r = followLinks(name, kind);
        if (!r || r->untrusted)
            return false;
        path = r->path;
        noFollow = O_NOFOLLOW;
    }
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Without blocking: the path may have become a FIFO since it was looked at.
    const int fd =
        ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow);
    if (fd < 0)
        return false;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    if (opened)
        *opened = identityFrom(st);
    return true;
}

bool isRegularFile(const QString& fileName) {
    struct stat st {};
    const QByteArray name = encodeFileName(fileName);
    return !name.isEmpty() && ::stat(name.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool saveFile(const QString& fileName, QByteArrayView bytes, DanglingLink dangling) {
    return save(fileName, bytes, FileKind::Chosen, dangling);
}

bool saveOwnFile(const QString& fileName, QByteArrayView bytes) {
    return save(fileName, bytes, FileKind::Own, DanglingLink::Create);
}

bool FileIdentity::operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           (!contents || !other.contents || *contents == *other.contents);
}

std::optional<FileIdentity> identityOf(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return std::nullopt;
    return identityFrom(st);
}
