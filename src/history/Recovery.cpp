/*
 * Keeps a copy of an unsaved document on disk so that a later start can offer it back. Changes to
 * the document arm a single-shot timer. Each write posts a snapshot of the store to
 * RecoveryWriter, whose own thread turns it into pin-file text and writes or removes recovery
 * files. Opening or saving posts an Opened job, so that a later copy equal to that state is
 * removed rather than kept. Each instance holds one recovery name by a lock file, in the start
 * directory or else in the state directory. start must run before any job is posted; until then,
 * changes are only noted.
 */
#include "history/Recovery.h"

#include "files/PinFile.h"
#include "files/SafeFile.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "ui/Platform.h"
#include "view/Document.h"
#include "view/MainView.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// ok is false when the file cannot be opened or reading reports an error; an unopened file gives
// empty bytes.
QByteArray readOwnFile(const QString& path, bool* ok) {
    QFile file;
    const bool opened = openOwnFile(file, path);
    QByteArray bytes = opened ? file.readAll() : QByteArray();
    if (ok)
        *ok = opened && file.error() == QFileDevice::NoError;
    return bytes;
}

bool writeOwnFile(const QString& path, const QByteArray& bytes) {
    return saveOwnFile(path, bytes);
}

QString recoveryStateDirectory() {
    // An XDG_STATE_HOME that is unset or not an absolute path is ignored, and ~/.local/state under
    // the home directory is used instead.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = QDir::isAbsolutePath(state)
                             ? state
                             : QDir(QDir::homePath()).filePath(QStringLiteral(".local/state"));
    return QDir(base).filePath(QStringLiteral("velkaro"));
}

namespace {

// Every name a recovery file may have: "Velkaro.recovery.in", "Velkaro.recovery.2.in", ...
const QRegularExpression RecoveryNames(QStringLiteral("^Velkaro\\.recovery(\\.[0-9]+)?\\.in$"));
constexpr int MostInstances = 99;

QString recoveryName(int n) {
    // n = 1 has the plain RecoveryFileName; every other n puts its number before the .in suffix.
    return n == 1 ? RecoveryFileName : QStringLiteral("Velkaro.recovery.%1.in").arg(n);
}

// The lock that says a recovery file's instance is running. Stale only once its process is
// gone, however long it has been held.
std::unique_ptr<QLockFile> lockOf(const QString& recoveryFile) {
    auto lock = std::make_unique<QLockFile>(recoveryFile + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    return lock;
}

struct Claim {
    std::unique_ptr<QLockFile> lock;
    QString path;
};

// The first recovery name in the directory that no running instance holds and no waiting
// document uses; nothing when the directory takes no lock.
Claim claimIn(const QString& directory) {
    for (int n = 1; n <= MostInstances; ++n) {
        const QString path = QDir(directory).filePath(recoveryName(n));
        // An existing file holds a document that may still be offered, so its name is skipped even
        // when it is unlocked.
        if (QFileInfo::exists(path))
            continue;
        std::unique_ptr<QLockFile> lock = lockOf(path);
        if (lock->tryLock(0))
            return {std::move(lock), path};
        // LockFailedError means another instance holds this name, so the next one is tried. Any
        // other error, such as an unwritable directory, ends the search with an empty claim.
        if (lock->error() != QLockFile::LockFailedError)
            break;
    }
    return {};
}

void removeRecoveryFile(const QString& path) {
    QFile::remove(path);
    // The side file holds the document's encoded file name, written by writeAt.
    QFile::remove(path + RecoveryNameSuffix);
}

// A copy of the store's tables, made on the user-interface thread and written out on another.
std::unique_ptr<SignalStore> snapshotOf(const SignalStore& store, Platform& platform) {
    auto copy = std::make_unique<SignalStore>(platform);
    std::memcpy(copy->pins, store.pins, sizeof store.pins);
    for (int pin = 0; pin < PinCount; ++pin) {
        // The count is clamped to SlotsPerPin, so a bad count never reads past a pin's table; only
        // each pin's used points are copied.
        const int count = std::clamp<int>(store.pin(pin).pointCount, 0, SlotsPerPin);
        std::memcpy(copy->points[portOf(pin)][bitOf(pin)], store.points[portOf(pin)][bitOf(pin)],
                    size_t(count) * sizeof(SignalPoint));
    }
    return copy;
}

} // namespace

// Writes and removes this instance's recovery files on a thread of its own, one job at a time.
class RecoveryWriter {
public:
    enum class Kind {
        Opened, // the snapshot is what later documents compare with; nothing to keep
        Forget, // nothing to compare with: every document is kept
        Keep,   // keep the snapshot, unless it equals what was opened or saved
    };

    explicit RecoveryWriter(QString primary) : primary_(std::move(primary)) {
        // The thread starts in the body, after every member has been constructed.
        thread_ = std::thread([this] { run(); });
    }
    // Jobs still queued are processed before the thread ends, because run returns only once the
    // queue is empty.
    ~RecoveryWriter() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void post(Kind kind, std::unique_ptr<SignalStore> snapshot, const QString& name) {
        {
            const std::lock_guard lock(mutex_);
            // A newer document makes a waiting one pointless.
            if (kind == Kind::Keep && !jobs_.empty() && jobs_.back().kind == Kind::Keep)
                jobs_.pop_back();
            jobs_.push_back({kind, std::move(snapshot), name});
        }
        wake_.notify_one();
    }

    // Blocks the caller until the queue is empty and no job is running, so keptAt and safe then
    // reflect every job posted before.
    void flush() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

    // True when the last document is kept or had nothing to keep.
    bool safe() const { return safe_; }
    QString keptAt() const {
        const std::lock_guard lock(mutex_);
        return keptAt_;
    }

private:
    struct Job {
        Kind kind;
        std::unique_ptr<SignalStore> snapshot;
        QString name;
    };

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            // The mutex is released while a job runs, so post can queue more jobs and keptAt can
            // be read meanwhile.
            lock.unlock();
            process(job);
            lock.lock();
            busy_ = false;
            idle_.notify_all();
        }
    }

    void process(const Job& job) {
        switch (job.kind) {
        case Kind::Opened:
            // Comparing texts lets a Keep that brings the document back to what was opened or
            // saved remove the copy instead of writing it.
            opened_ = pinFileText(*job.snapshot);
            removeKept();
            break;
        case Kind::Forget:
            opened_.reset();
            break;
        case Kind::Keep: {
            const QByteArray text = pinFileText(*job.snapshot);
            // After Forget, opened_ is empty, so every Keep writes.
            if (opened_ && *opened_ == text)
                removeKept();
            else
                keep(text, job.name);
            break;
        }
        }
    }

    static bool writeAt(const QString& path, const QByteArray& text, const QString& name) {
        if (!writeOwnFile(path, text))
            return false;
        // An unnamed document leaves no name file behind, so an old name is never shown beside a
        // newer document.
        if (name.isEmpty()) {
            QFile::remove(path + RecoveryNameSuffix);
            return true;
        }
        return writeOwnFile(path + RecoveryNameSuffix, encodeFileName(name));
    }

    void keep(const QByteArray& text, const QString& name) {
        QString at;
        // The start directory's file is tried first. A fallback name in the state directory is
        // claimed only when that file is unset or cannot be written, and the claim is then kept
        // for later jobs.
        if (!primary_.isEmpty() && writeAt(primary_, text, name)) {
            at = primary_;
        } else {
            if (!fallback_.lock)
                fallback_ = QDir().mkpath(recoveryStateDirectory())
                                ? claimIn(recoveryStateDirectory())
                                : Claim{};
            if (fallback_.lock && writeAt(fallback_.path, text, name))
                at = fallback_.path;
        }
        if (at.isEmpty()) {
            // An older copy, wherever it is, is better than none.
            setKept(keptAt(), false);
            return;
        }
        // One document, one file: an older copy in the other place would be offered too.
        for (const QString& other : {primary_, fallback_.path})
            if (!other.isEmpty() && other != at)
                removeRecoveryFile(other);
        setKept(at, true);
    }

    void removeKept() {
        for (const QString& path : {primary_, fallback_.path})
            if (!path.isEmpty())
                removeRecoveryFile(path);
        // Nothing is kept and nothing is lost: the document equals what was opened or saved.
        setKept(QString(), true);
    }

    void setKept(const QString& at, bool safe) {
        const std::lock_guard lock(mutex_);
        keptAt_ = at;
        safe_ = safe;
    }

    const QString primary_;
    Claim fallback_;                   // taken on the writer's thread when first needed
    std::optional<QByteArray> opened_; // the text of what was last opened or saved
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    // Atomic because safe() reads it without the mutex.
    std::atomic<bool> safe_ = true;
    QString keptAt_;
    std::thread thread_;
};

namespace {

QElapsedTimer& monotonic() {
    // Started on first use; every time Recovery keeps is in milliseconds since then, so the times
    // only compare with each other.
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started;
}

} // namespace

Recovery::Recovery(MainView& view, Document& document, Platform& platform)
    : store_(document.store()), view_(view), document_(document), form2_(view.pinConfig()),
      platform_(platform) {
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &Recovery::writeNow);
    connect(&document, &Document::changed, this, &Recovery::documentChanged);
    connect(&document, &Document::opened, this, &Recovery::documentOpened);
    connect(&document, &Document::saved, this, &Recovery::documentOpened);
}

Recovery::~Recovery() = default;

QString Recovery::ownFile() const {
    return ownFile_;
}

QString Recovery::keptAt() const {
    return writer_ ? writer_->keptAt() : QString();
}

// The int is converted straight to RecoveryWriter::Kind, so the values Recovery passes as Opened,
// Forget and Keep must be that enum's values.
void Recovery::post(int kind) {
    if (!writer_)
        return;
    // The name is read together with the snapshot, so the name file matches the text written.
    const QString name = document_.fileName();
    writer_->post(RecoveryWriter::Kind(kind), snapshotOf(store_, platform_), name);
}

void Recovery::documentChanged() {
    // A change made before start has no writer. The flag makes start write the document instead of
    // treating it as the opened state.
    changedBeforeStart_ = changedBeforeStart_ || !writer_;
    const qint64 now = monotonic().elapsed();
    if (firstPending_ < 0)
        firstPending_ = now;
    // Each change restarts the wait at QuietTime, but the write comes no later than LongestWait
    // after the first unwritten change, and no sooner than LeastInterval after the last write. For
    // example, under a steady stream of changes, the min term falls to zero at firstPending_ +
    // LongestWait; zero is the floor.
    const qint64 delay = std::max({std::min<qint64>(QuietTime, firstPending_ + LongestWait - now),
                                   lastWrite_ + LeastInterval - now, qint64(0)});
    timer_->start(int(delay));
}

void Recovery::writeNow() {
    timer_->stop();
    firstPending_ = -1;
    lastWrite_ = monotonic().elapsed();
    post(Keep);
}

void Recovery::documentOpened() {
    timer_->stop();
    firstPending_ = -1;
    // The document is no longer the recovered one.
    recovered_ = false;
    post(Opened);
}

void Recovery::flush() {
    // A pending change is written at once instead of waiting for the timer.
    if (timer_->isActive())
        writeNow();
    if (writer_)
        writer_->flush();
}

bool Recovery::beforeEnd(bool asking) {
    // Posts a Keep whether or not a change is pending. If nothing changed since opening, the
    // writer finds the text equal and removes the copy.
    writeNow();
    if (!writer_)
        return true;
    writer_->flush();
    // When the caller cannot ask, quitting goes ahead even if the document could not be kept.
    if (writer_->safe() || !asking)
        return true;
    // Quitting goes ahead only when the user answers Yes.
    return platform_.messageBox(
               QStringLiteral("Impossibile conservare le modifiche non salvate per il prossimo "
                              "avvio.") +
                   QChar(13) + QStringLiteral("Esco senza conservarle ?"),
               MsgButtons::YesNo, MsgIcon::Question) == AnswerYes;
}

bool Recovery::start() {
    struct Waiting {
        QString path;
        QDateTime written;
        std::unique_ptr<QLockFile> lock;
    };
    std::vector<Waiting> waiting;
    const QString startDirectory = QDir(view_.startDirectory()).absolutePath();
    // Both directories are searched, because the writer falls back to the state directory.
    for (const QString& directory : {startDirectory, recoveryStateDirectory()}) {
        const QFileInfoList entries = QDir(directory).entryInfoList(QDir::Files | QDir::System);
        for (const QFileInfo& entry : entries) {
            if (!RecoveryNames.match(entry.fileName()).hasMatch())
                continue;
            // A running instance holds its file's lock: its document is not ours to offer.
            const QString path = entry.absoluteFilePath();
            std::unique_ptr<QLockFile> lock = lockOf(path);
            // Each lock taken here is held until waiting is cleared, so another instance starting
            // meanwhile does not offer the same file.
            if (lock->tryLock(0))
                waiting.push_back({path, entry.lastModified(), std::move(lock)});
        }
    }
    // The most recently written document is offered first.
    std::sort(waiting.begin(), waiting.end(),
              [](const Waiting& a, const Waiting& b) { return a.written > b.written; });
    QString taken;
    for (Waiting& w : waiting) {
        bool readable = false;
        const QByteArray bytes = readOwnFile(w.path, &readable);
        // An unreadable file is left where it is and not offered.
        if (!readable)
            continue;
        const QString name = decodeFileName(readOwnFile(w.path + RecoveryNameSuffix));
        QString question = QStringLiteral("Il programma è stato chiuso con modifiche non salvate.");
        if (!name.isEmpty())
            question += QChar(13) + QStringLiteral("Documento: ") + name;
        question += QChar(13) + QStringLiteral("Riapro il documento recuperato ?");
        // Declining deletes the file and its name file; the next older document is then offered.
        if (platform_.messageBox(question, MsgButtons::YesNo, MsgIcon::Question) != AnswerYes) {
            removeRecoveryFile(w.path);
            continue;
        }
        loadRecovered(bytes, name);
        taken = w.path;
        // A document waiting in the start directory stays where it is, now this instance's own.
        if (QFileInfo(w.path).absolutePath() == startDirectory) {
            ownLock_ = std::move(w.lock);
            ownFile_ = w.path;
        }
        // At most one document is recovered per start.
        break;
    }
    // The documents not offered wait for the next start.
    waiting.clear();
    // If no file in the start directory was taken over, the first free name there is claimed. If
    // none can be claimed, the path stays empty and the writer uses the state directory.
    if (ownFile_.isEmpty()) {
        Claim claim = claimIn(startDirectory);
        ownLock_ = std::move(claim.lock);
        ownFile_ = claim.path;
    }
    writer_ = std::make_unique<RecoveryWriter>(ownFile_);
    if (taken.isEmpty()) {
        // With nothing changed, the current store becomes the opened state, and false says nothing
        // was recovered.
        if (!changedBeforeStart_) {
            post(Opened);
            return false;
        }
        // Forget leaves nothing to compare with, so the Keep that follows writes whatever the
        // store holds.
        post(Forget);
        writeNow();
        return false;
    }
    // The recovered document is in this instance's own file before the one it came from goes.
    post(Forget);
    writeNow();
    writer_->flush();
    // The file the document came from is removed only when the copy was kept somewhere else. If it
    // is this instance's own file, or nothing could be kept, it stays.
    if (taken != keptAt() && !keptAt().isEmpty())
        removeRecoveryFile(taken);
    return true;
}

void Recovery::loadRecovered(const QByteArray& bytes, const QString& name) {
    // The current document is cleared first, so none of it mixes with the recovered pins.
    view_.resetDocument();
    QByteArray text = bytes;
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    readPinFile(store_, buffer);
    sortPins(store_);
    // Shown as a loaded file is: the first eight pins that hold points.
    int checked = 0;
    for (int i = 0; i < PinCount; ++i) {
        // For example, with points only in pins 0, 3 and 9, just those three are ticked. With more
        // than eight such pins, those after the eighth start unticked.
        const bool visible = store_.pin(i).pointCount > 0 && checked < 8;
        checked += visible ? 1 : 0;
        form2_->Check1[size_t(i)]->setChecked(visible);
    }
    form2_->InizializzaForm2();
    view_.refreshMenus();
    view_.redraw();
    const QString recovered = QStringLiteral("(documento recuperato)");
    view_.setCaption(name.isEmpty() ? AppTitle + QLatin1Char(' ') + recovered
                                    : AppTitle + QStringLiteral(" (") + name +
                                          QStringLiteral(") ") + recovered);
    // Because the file name is restored, Save writes the recovered document straight to that file;
    // with an empty name, Save acts as Save As.
    document_.setModified(true);
    document_.setFileName(name);
    recovered_ = true;
}
