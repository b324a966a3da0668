#include "mainwindow/Form1.h"

#include "files/LoadDetails.h"
#include "files/PinFile.h"
#include "files/RecentFileList.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "ui/Platform.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>

namespace {

const QString OpenFilter =
    QStringLiteral("Pin File|*.in;*.out|Pin Input File|*.in|Pin Output File|*.out");
const QString SaveFilter = QStringLiteral("Pin Input File|*.in|Pin Output File|*.out");
constexpr int OpenFlags = DialogFileMustExist;                         // 4096
constexpr int SaveFlags = DialogOverwritePrompt | DialogPathMustExist; // 2050
const QString NewQuestion = QStringLiteral("Creo un nuovo file senza salvare quello corrente ?");
const QString OpenQuestion =
    QStringLiteral("Apro il file selezionato senza salvare quello corrente ?");

// A menu caption shows "&" as an access key; a file name must show it as it is.
QString literalCaption(const QString& text) {
    QString shown = text;
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

bool Form1::askDiscard(const QString& question) {
    if (!documentModified)
        return true;
    return platform_.messageBox(QStringLiteral("Il file corrente non è stato salvato!\r") +
                                    question,
                                MsgButtons::YesNo, MsgIcon::Question) == AnswerYes;
}

void Form1::mnuFileNew_Click() {
    if (!askDiscard(NewQuestion))
        return;
    const DocumentCommand command(store_, QStringLiteral("nuovo file"));
    ResetData();
    documentModified = false;
    emit documentOpened(QString());
}

void Form1::mnuFileOpen_Click() {
    if (!askDiscard(OpenQuestion))
        return;
    const DocumentCommand command(store_, QStringLiteral("apertura"));
    // The store is emptied before the dialog, so a cancel leaves it empty.
    ResetData();
    const FileChoice choice = platform_.openFileDialog(OpenFilter, OpenFlags);
    if (!choice.cancelled()) {
        addRecentFile(choice.fullName);
        setWindowTitle(AppTitle + QStringLiteral(" (") + choice.fullName.toUpper() +
                       QLatin1Char(')'));
        ApriFile(choice.fullName);
    }
    documentModified = false;
    emit documentOpened(choice.fullName);
}

void Form1::mnuFileSaveAs_Click() {
    const FileChoice choice = platform_.saveFileDialog(SaveFilter, SaveFlags);
    if (!choice.cancelled())
        saveTo(choice.fullName);
}

bool Form1::saveTo(const QString& N) {
    // The file is written first, so that a failed write changes neither the list, the caption
    // nor the unsaved-changes flag.
    if (!writePinFile(store_, N)) {
        platform_.messageBox(QStringLiteral("Impossibile salvare il file ") + N +
                                 QStringLiteral("."),
                             MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    addRecentFile(N);
    setWindowTitle(AppTitle + QStringLiteral(" (") + N + QLatin1Char(')'));
    documentModified = false;
    emit documentSaved(N);
    return true;
}

void Form1::mnuFileExit_Click() {
    endProgram();
}

void Form1::mnuFileOld_Click(int Index) {
    const QString N = RecentFiles[size_t(Index)];
    // Only a regular file (behind any links) counts as there: a FIFO or a device in its place
    // could not be read, so it is treated as moved.
    if (isRegularFile(N)) {
        if (!askDiscard(OpenQuestion))
            return;
        const DocumentCommand command(store_, QStringLiteral("apertura"));
        ResetData();
        setWindowTitle(AppTitle + QStringLiteral(" (") + N + QLatin1Char(')'));
        ApriFile(N);
        documentModified = false;
        emit documentOpened(N);
        return;
    }
    platform_.messageBox(QStringLiteral("Il file specificato è stato spostato o rinominato."),
                         MsgButtons::Ok, MsgIcon::Warning);
    if (recentCount == 0) {
        // Only an entry left shown beyond the count can be chosen here: hide just that one.
        mnuFileOld[size_t(Index)]->setVisible(false);
        return;
    }
    for (int i = Index + 1; i <= recentCount - 1; ++i) {
        RecentFiles[size_t(i - 1)] = RecentFiles[size_t(i)];
        setOldCaption(i - 1, oldCaption(i));
    }
    recentCount = int16_t(recentCount - 1);
    mnuFileOld[size_t(recentCount)]->setVisible(false);
}

QString Form1::oldCaption(int i) const {
    return mnuFileOld[size_t(i)]->data().toString();
}

void Form1::setOldCaption(int i, const QString& caption) {
    mnuFileOld[size_t(i)]->setData(caption);
    mnuFileOld[size_t(i)]->setText(literalCaption(caption));
}

void Form1::addRecentFile(const QString& N) {
    for (int i = 0; i <= recentCount; ++i)
        if (oldCaption(i) == N)
            return;
    for (int i = 5; i >= 0; --i) {
        setOldCaption(i + 1, oldCaption(i));
        RecentFiles[size_t(i + 1)] = RecentFiles[size_t(i)];
    }
    setOldCaption(0, N);
    RecentFiles[0] = N;
    mnuFileOld[size_t(recentCount)]->setVisible(true);
    if (recentCount < 6)
        recentCount = int16_t(recentCount + 1);
}

void Form1::readRecentFiles() {
    const RecentFileList list = readRecentFileList(QStringLiteral("Velkaro.dat"));
    for (size_t k = 0; k < list.names.size(); ++k) {
        RecentFiles[k] = list.names[k];
        setOldCaption(int(k), list.names[k]);
        mnuFileOld[k]->setVisible(true);
    }
    recentCount = list.count;
}

void Form1::writeRecentFiles() {
    // The file dialogs may have changed the current directory.
    QDir::setCurrent(startDirectory);
    writeRecentFileList(
        QDir(startDirectory).filePath(QStringLiteral("Velkaro.dat")),
        std::vector<QString>(RecentFiles.begin(), RecentFiles.begin() + recentCount));
}

void Form1::ApriFile(const QString& Nome, FileKind kind) {
    // A huge file takes a while: the person sees how far it is and may stop it.
    const auto read = [&](SignalStore& into, PinFileLineObserver* details) {
        const std::unique_ptr<Progress> progress =
            platform_.startProgress(QStringLiteral("Lettura del file in corso..."));
        return readPinFile(
            into, Nome,
            [&progress](qint64 done, qint64 total) { return progress->update(done, total); },
            details, kind);
    };
    const PinFileLoad load = read(store_, nullptr);
    if (load.cancelled) {
        // Stopped by the person: nothing of the file is kept, and there is nothing to report.
        store_.clearCounts();
    } else if (!load.readable) {
        // Nothing of a file that could not be read is kept.
        store_.clearCounts();
        platform_.messageBox(QStringLiteral("Impossibile leggere il file ") + Nome +
                                 QStringLiteral("."),
                             MsgButtons::Ok, MsgIcon::Warning);
    } else if (load.errors != 0) {
        // Only a file with wrong lines is read again, into a scratch store, to list them: the
        // usual load keeps its speed. The list belongs to the report only when the second read
        // saw the very file the first one did.
        PinFileDetails details;
        const PinFileLoad again = read(*std::make_unique<SignalStore>(platform_), &details);
        if (!load.file || again.file != load.file || (!again.readable && !again.cancelled))
            details.fileChanged();
        platform_.beep();
        platform_.messageBoxWithDetails(pinFileReport(load.errors), details.text(), MsgButtons::Ok,
                                        MsgIcon::Warning);
    }
    sortPins(store_);
    // The first eight pins that hold points are shown.
    int checked = 0;
    for (int i = 0; i < PinCount; ++i) {
        const bool visible = store_.pin(i).pointCount > 0 && checked < 8;
        if (visible)
            ++checked;
        form2_->Check1[size_t(i)]->setChecked(visible);
    }
    form2_->InizializzaForm2();
    InizializzaMenu();
    PrintBar();
}
