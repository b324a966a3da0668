#pragma once

#include <QObject>

// Turns SIGTERM, SIGHUP and SIGINT into a Qt signal on the user-interface thread. The handler
// only writes the signal's number into a pipe; the event loop reads it there. One at a time.
class EndSignals : public QObject {
    Q_OBJECT
public:
    EndSignals();
    ~EndSignals() override;

signals:
    void received(int signal);

private:
    void readPipe();

    int fds_[2] = {-1, -1}; // written by the handler, read by the notifier
};
