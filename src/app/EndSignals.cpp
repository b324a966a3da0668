/*
 * Relays SIGTERM, SIGHUP and SIGINT through a nonblocking socket pair. The handler writes the
 * signal number as one byte into one end, and a QSocketNotifier on the other end calls readPipe on
 * the event loop, which emits received once per byte read. The constructor sets handlerFd before
 * installing the handlers, and the destructor restores default handling before clearing it and
 * closing both ends.
 */
#include "app/EndSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int Caught[] = {SIGTERM, SIGHUP, SIGINT};
volatile sig_atomic_t handlerFd = -1;

void onSignal(int signal) {
    // The write can change errno, so it is put back for the code the signal interrupted.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(handlerFd, &number, 1);
    errno = saved;
}

} // namespace

EndSignals::EndSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0)
        return;
    handlerFd = fds_[0];
    auto* notifier = new QSocketNotifier(fds_[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &EndSignals::readPipe);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : Caught)
        ::sigaction(signal, &action, nullptr);
}

EndSignals::~EndSignals() {
    for (int signal : Caught)
        std::signal(signal, SIG_DFL);
    handlerFd = -1;
    for (int fd : fds_)
        if (fd >= 0)
            ::close(fd);
}

void EndSignals::readPipe() {
    unsigned char number = 0;
    while (::read(fds_[1], &number, 1) == 1)
        emit received(number);
}
