#include "history/Recovery.h"

#include "files/PinFile.h"
#include "mainwindow/Form1.h"
#include "ui/Platform.h"

#include <QDir>
#include <QFile>

bool writeRecovery(const SignalStore& store, const QString& startDirectory) {
    return saveOwnFile(QDir(startDirectory).filePath(RecoveryFileName), pinFileText(store));
}

void offerRecovery(Form1& form1, Platform& platform) {
    const QString path = QDir(form1.startDirectory).filePath(RecoveryFileName);
    // A link planted in the start directory by another user is no recovered document.
    if (QFile file; !openOwnFile(file, path))
        return;
    const int16_t answer = platform.messageBox(
        QStringLiteral("Il programma è stato chiuso con modifiche non salvate.") + QChar(13) +
            QStringLiteral("Riapro il documento recuperato ?"),
        MsgButtons::YesNo, MsgIcon::Question);
    if (answer == AnswerYes) {
        form1.ResetData();
        form1.setWindowTitle(AppTitle + QStringLiteral(" (documento recuperato)"));
        form1.ApriFile(path, FileKind::Own);
        form1.documentModified = true;
    }
    QFile::remove(path);
}
