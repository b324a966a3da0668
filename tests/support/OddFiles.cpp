/*
 * Makes special filesystem nodes through POSIX calls, describes what is at a path without
 * following links, and replaces the save system calls with ones that fail on request. FailingDisk
 * puts its settings in file-scope variables that the replacement write and fsync functions read,
 * and puts the earlier calls back when destroyed; since those variables are shared, only one
 * FailingDisk may live at a time.
 */
#include "support/OddFiles.h"

#include <QFile>
#include <algorithm>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

bool makeDeviceNode(const QString& path) {
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0644, makedev(1, 3)) == 0;
}

bool makeSocket(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // The address was zero-filled, and refusing names of sun_path's size or longer leaves at least
    // one zero byte to end the name.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

bool makeLink(const QString& target, const QString& path) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) ==
           0;
}

QString describeNode(const QString& path) {
    struct stat st {};
    // lstat, not stat, so a link is described as itself and never as its target.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    if (S_ISREG(st.st_mode))
        return QStringLiteral("file %1").arg(st.st_size);
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link -> ") + QFile::symLinkTarget(path);
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    if (S_ISCHR(st.st_mode))
        return QStringLiteral("device %1:%2").arg(major(st.st_rdev)).arg(minor(st.st_rdev));
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("socket");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("directory");
    return QStringLiteral("other");
}

namespace {

// The failing disk's settings; one lives at a time.
qint64 room = 0;
int failure = 0;
size_t piece = 0;

// Each write is capped by the room left and by piece; with room 10, piece 4 and a 100-byte write
// the calls take 4, 4 and 2 bytes, and every later call fails with errno set to failure.
ssize_t failingWrite(int fd, const void* data, size_t size) {
    if (room <= 0) {
        errno = failure;
        return -1;
    }
    const size_t n = std::min({size, size_t(room), piece});
    const ssize_t written = ::write(fd, data, n);
    if (written > 0)
        room -= written;
    return written;
}

// Used when the byte count is negative: writes never fail, they only come in piece-sized parts.
ssize_t pieceWrite(int fd, const void* data, size_t size) {
    return ::write(fd, data, std::min(size, piece));
}

int failingFsync(int) {
    errno = failure;
    return -1;
}

} // namespace

// previous_ is taken before anything is replaced, so the destructor restores the real calls;
// openUnnamed stays the earlier one in both modes.
FailingDisk::FailingDisk(qint64 bytes, int error, size_t most) : previous_(saveSystemCalls()) {
    room = bytes;
    failure = error;
    piece = most;
    if (bytes < 0)
        saveSystemCalls() = {pieceWrite, failingFsync, previous_.openUnnamed};
    else
        saveSystemCalls() = {failingWrite, ::fsync, previous_.openUnnamed};
}

FailingDisk::~FailingDisk() {
    saveSystemCalls() = previous_;
}
