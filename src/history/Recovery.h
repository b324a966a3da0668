#pragma once

#include "ui/LazyForm.h"

#include <QObject>
#include <QString>
#include <memory>

class Document;
class Form2;
class MainView;
class Platform;
class QLockFile;
class QTimer;
class SignalStore;
class RecoveryWriter;

// The document left unsaved by an instance that ended, crashed or was killed, kept beside
// "Velkaro.dat". The usual single instance keeps it in this file; further instances running in
// the same directory at once use "Velkaro.recovery.2.in", "Velkaro.recovery.3.in", ...
inline const QString RecoveryFileName = QStringLiteral("Velkaro.recovery.in");
// Beside a recovery file: the name of the file its document came from, when it had one.
inline const QString RecoveryNameSuffix = QStringLiteral(".name");

// The second place for recovery files, when the start directory takes none:
// $XDG_STATE_HOME/velkaro, else ~/.local/state/velkaro.
QString recoveryStateDirectory();

// Keeps the document safe between saves. Whenever the document differs from what was last opened
// or saved, it is written, off the user-interface thread, to a recovery file of this instance's
// own, about two seconds after the last change and at most once a second; the file goes again
// once the document is saved, discarded, or back to what was opened or saved. Each instance locks
// its own file, so no other instance offers, reads or removes it while it runs.
class Recovery : public QObject {
    Q_OBJECT
public:
    Recovery(MainView& view, Document& document, Platform& platform);
    ~Recovery() override;

    // At start-up: offers each recovery file whose instance has ended, newest first, one
    // question each. After "Sì" that document is loaded and no further one is offered (they wait
    // for the next start); after "No" the file is removed. Then takes this instance's own file
    // and begins keeping the document. True when a document was recovered. Changes made before
    // are kept as any later one.
    bool start();
    bool recovered() const { return recovered_; }

    // The store changed: a write is scheduled.
    void documentChanged();
    // A new document was opened or the document saved: it becomes what later ones compare with.
    void documentOpened();

    // The program is about to end: the document is kept if it has changes. When it could be kept
    // nowhere, asks whether to end all the same (not when `asking` is false); false: stay.
    bool beforeEnd(bool asking = true);

    // Schedules the write at once: the document is copied here and written on the writer's
    // thread.
    void writeNow();
    // Waits until every scheduled write has been made (the debounce skipped).
    void flush();
    // Where this instance keeps its document now; empty when nothing is kept.
    QString keptAt() const;
    // This instance's recovery file in the start directory; empty when it could take none there.
    QString ownFile() const;

    // Debounce: after the last change, and the least time between two writes (milliseconds).
    static constexpr int QuietTime = 2000;
    static constexpr int LeastInterval = 1000;
    // The longest a change waits while changes keep coming.
    static constexpr int LongestWait = 2500;

private:
    // The writer's jobs, in the order of its kinds.
    enum Job { Opened, Forget, Keep };
    void post(int job);
    // Loads a recovered document and shows it under its name.
    void loadRecovered(const QByteArray& bytes, const QString& name);

    SignalStore& store_;
    MainView& view_;
    Document& document_;
    LazyForm<Form2>& form2_;
    Platform& platform_;
    std::unique_ptr<QLockFile> ownLock_;
    QString ownFile_;
    std::unique_ptr<RecoveryWriter> writer_;
    QTimer* timer_ = nullptr;
    qint64 firstPending_ =
        -1; // when the oldest unwritten change came (ms on the monotonic clock); -1: none
    qint64 lastWrite_ = 0;
    bool recovered_ = false;
    bool changedBeforeStart_ = false;
};

// The only ways to the program's own recovery files: a read that yields nothing for anything but
// a regular file, and a write that replaces the file whole or leaves it as it was.
QByteArray readOwnFile(const QString& path, bool* ok = nullptr);
bool writeOwnFile(const QString& path, const QByteArray& bytes);
