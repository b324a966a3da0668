#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// For the start-up probes: once the watched widget has been painted the first time, writes when
// (CLOCK_MONOTONIC, ns) and how much processor time the process had used by then (all its
// threads, µs) to descriptor 3, where bench_figures listens. Then ends the program as a quit
// does, after what the program itself queued for after its first paint, so that the whole run
// is timed too.
class FirstPaint : public QObject {
    // Whether descriptor 3 was given at start, before the toolkit opened descriptors of its own:
    // a probe started by hand writes nothing.
    static inline const bool told_ = ::fcntl(3, F_GETFD) != -1;

public:
    explicit FirstPaint(QWidget* widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Queued: runs once the paint has ended and been put on the screen.
            QMetaObject::invokeMethod(
                this,
                [] {
                    report();
                    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    static void report() {
        if (!told_)
            return;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long long record[2] = {now.tv_sec * 1000000000LL + now.tv_nsec,
                                     (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                                         usage.ru_utime.tv_usec + usage.ru_stime.tv_usec};
        [[maybe_unused]] const ssize_t written = ::write(3, record, sizeof record);
    }

    bool seen_ = false;
};
