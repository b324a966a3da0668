#pragma once

#include <QObject>
#include <QString>
#include <optional>

class Form1;
class SignalStore;

// The document the main window shows: the store, the file it belongs to, whether it has changes
// not saved, and how long a time unit lasts. Features read and change it here and listen to its
// signals; the main window's own file commands report through it too.
class Document : public QObject {
    Q_OBJECT
public:
    Document(SignalStore& store, Form1& form1);
    ~Document() override;

    SignalStore& store() const { return store_; }

    // The file the document belongs to: opened, saved, or recovered with its name; empty for a
    // new document.
    QString fileName() const { return fileName_; }
    void setFileName(const QString& N);

    // Unsaved changes. The main window's designed steps set and clear it too.
    bool modified() const;
    void setModified(bool modified);

    // How long one time unit lasts (0 ... 2: 1 ns, 1 µs, 1 ms, see view/TimeUnit.h); nothing
    // before the user has chosen. It lasts as long as the document object, through New and Open.
    std::optional<int> timeUnit() const { return timeUnit_; }
    // Takes a choice (nothing forgets it); an option out of range is ignored. Sends
    // `timeUnitChanged` when the choice differs.
    void setTimeUnit(std::optional<int> option);
    // The option to offer first: the one chosen, else a microsecond.
    int timeUnitOption() const;
    // Seconds in one time unit once the user has chosen, else nothing.
    std::optional<double> secondsPerUnit() const;

    // A user command, an undo or a redo changed the store, or it was emptied: sends `changed`.
    // The history reports every step through here.
    void storeChanged();

signals:
    // The store changed; sent once the command has ended, so listeners schedule their work.
    void changed();
    // A file command put a new document in the store (N: its file; empty for New and for an
    // Open cancelled at its dialog).
    void opened(const QString& N);
    // The document was written to N.
    void saved(const QString& N);
    void modifiedChanged(bool modified);
    // The time unit was chosen or forgotten: texts that show seconds are out of date.
    void timeUnitChanged();

private:
    SignalStore& store_;
    Form1& form1_;
    QString fileName_;
    bool lastModified_ = false; // as last announced
    std::optional<int> timeUnit_;
};
