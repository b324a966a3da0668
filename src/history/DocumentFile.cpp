#include "history/DocumentFile.h"

#include "mainwindow/Form1.h"
#include "ui/Platform.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>

DocumentFile::DocumentFile(Form1& form1, Platform& platform) : form1_(form1), platform_(platform) {
    // Right before "&Salva con nome ...", which leaves Ctrl+S to it.
    mnuFileSave = new QAction(QStringLiteral("&Salva"), form1.mnuFile);
    mnuFileSave->setObjectName(QStringLiteral("mnuFileSave"));
    mnuFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    form1.mnuFile->insertAction(form1.mnuFileSaveAs, mnuFileSave);
    form1.mnuFileSaveAs->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    connect(mnuFileSave, &QAction::triggered, this, &DocumentFile::mnuFileSave_Click);
    connect(&form1, &Form1::documentOpened, this, [this](const QString& N) { fileName = N; });
    connect(&form1, &Form1::documentSaved, this, [this](const QString& N) { fileName = N; });

    platform.dialogStart = [this] {
        const QString folder = !fileName.isEmpty()      ? QFileInfo(fileName).absolutePath()
                               : !lastFolder_.isEmpty() ? lastFolder_
                                                        : form1_.startDirectory;
        return DialogStart{folder, QFileInfo(fileName).fileName()};
    };
    platform.fileChosen = [this](const QString& N) { lastFolder_ = QFileInfo(N).absolutePath(); };
}

DocumentFile::~DocumentFile() {
    platform_.dialogStart = nullptr;
    platform_.fileChosen = nullptr;
}

void DocumentFile::mnuFileSave_Click() {
    if (fileName.isEmpty())
        form1_.mnuFileSaveAs_Click();
    else
        form1_.saveTo(fileName);
}
