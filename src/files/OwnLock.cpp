#include "files/OwnLock.h"

#include "files/SafeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens the lock file, created when missing, only when it is a regular file: without following
// a link or waiting on a FIFO put in its place. -1 when something else is there or the file
// cannot be opened; `refused` tells a directory that takes no new file.
int openLockFile(const QByteArray& path, bool& refused) {
    constexpr int Flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    refused = false;
    struct stat st {};
    int fd = -1;
    if (::lstat(path.constData(), &st) != 0) {
        fd = ::open(path.constData(), Flags | O_CREAT | O_EXCL, 0644);
        refused = fd < 0 && errno != EEXIST;
    } else if (S_ISREG(st.st_mode)) {
        fd = ::open(path.constData(), Flags);
    }
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

// The lock file still has the name it was opened by: one removed by its last holder meanwhile
// no longer stands for the lock.
bool stillNamed(int fd, const QByteArray& path) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

} // namespace

OwnLock::~OwnLock() {
    unlock();
}

OwnLock::Result OwnLock::tryLock() {
    if (held())
        return Result::Taken;
    const QByteArray path = encodeFileName(path_);
    // A second try only when the file went between its open and its lock.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool refused = false;
        const int fd = openLockFile(path, refused);
        if (fd < 0)
            return refused ? Result::Refused : Result::Busy;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return Result::Busy;
        }
        if (stillNamed(fd, path)) {
            fd_ = fd;
            return Result::Taken;
        }
        ::close(fd);
    }
    return Result::Busy;
}

void OwnLock::unlock() {
    if (fd_ < 0)
        return;
    // Removed while still held, so nobody takes a lock on a file that is going.
    if (stillNamed(fd_, encodeFileName(path_)))
        ::unlink(encodeFileName(path_).constData());
    ::close(fd_);
    fd_ = -1;
}
