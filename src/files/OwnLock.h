#pragma once

#include <QString>
#include <utility>

// A lock on one of the program's own files, held by an open lock file beside it (the file's name
// and ".lock"). Held while the object lives, by this process only; the system lets it go when
// the process ends however it ends, so a lock is never stale. A node that is not a regular file
// in the lock file's place (FIFO, device, socket, directory, link of any kind) is never opened:
// that name is simply not available.
class OwnLock {
public:
    enum class Result {
        Taken,   // the lock is held
        Busy,    // another holds it, or something other than a lock file has its place
        Refused, // the directory takes no lock file
    };

    explicit OwnLock(QString lockFile) : path_(std::move(lockFile)) {}
    ~OwnLock();
    OwnLock(const OwnLock&) = delete;
    OwnLock& operator=(const OwnLock&) = delete;

    // Tries once, without waiting.
    Result tryLock();
    bool held() const { return fd_ >= 0; }
    // Lets the lock go and removes its file.
    void unlock();

private:
    QString path_;
    int fd_ = -1;
};
