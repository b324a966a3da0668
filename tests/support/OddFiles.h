#pragma once

#include "files/SafeFile.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <sys/types.h>

// Files that are not regular files, made by a test inside its own temporary directory. Each
// returns false when the system refused to make it.
bool makeFifo(const QString& path);
// A character device node of the test's own, with the numbers of the null device: should a
// check ever let it through, reading it ends at once and writing it loses nothing.
bool makeDeviceNode(const QString& path);
bool makeSocket(const QString& path);
bool makeLink(const QString& target, const QString& path);

// What is at a path, without following a link: "file 12", "link -> x", "fifo", "device 1:3",
// "socket", "directory" or "missing".
QString describeNode(const QString& path);

// While it lives, every save's disk fails: writes take `bytes` in all and then fail with
// `error`, or, when `bytes` is negative, only the flush to the disk fails with `error`. Each
// write takes at most `most` bytes, as a disk may.
class FailingDisk {
public:
    FailingDisk(qint64 bytes, int error, size_t most = size_t(-1));
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

private:
    SaveSystemCalls previous_;
};
