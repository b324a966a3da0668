#include "files/SafeFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the system itself follows before it gives up on a loop.
constexpr int MaxLinks = 40;

QByteArray directoryOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The path a chain of links ends at, which need not exist; nothing for a loop or a link that
// cannot be read.
std::optional<QByteArray> followLinks(QByteArray path) {
    for (int i = 0; i <= MaxLinks; ++i) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            return std::nullopt;
        target.truncate(n);
        path = target.startsWith('/') ? target : directoryOf(path) + '/' + target;
    }
    return std::nullopt;
}

// A save may create the path or replace a regular file there, nothing else.
bool mayReplace(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode);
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

} // namespace

SaveSystemCalls& saveSystemCalls() {
    static SaveSystemCalls calls{::write, ::fsync};
    return calls;
}

bool openRegularFile(QFile& file, const QString& fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st {};
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Without blocking: the path may have become a FIFO since it was looked at.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool saveFile(const QString& fileName, QByteArrayView bytes) {
    const QByteArray name = QFile::encodeName(fileName);
    if (name.isEmpty())
        return false;
    const std::optional<QByteArray> target = followLinks(name);
    if (!target || !mayReplace(*target))
        return false;
    const QByteArray directory = directoryOf(*target);

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = directory + '/' + temporaryName();
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    bool ok = true;
    struct stat old {};
    if (::lstat(target->constData(), &old) == 0)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, bytes.data(), bytes.size()) && saveSystemCalls().fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // Looked at again: the target may have been replaced while the bytes were written.
    ok = ok && mayReplace(*target) && ::rename(temporary.constData(), target->constData()) == 0;
    if (!ok) {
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
