/*
 * Adds the Save action to the File menu and installs the platform's file-dialog callbacks: one
 * picks the folder and name a dialog starts with, the other remembers the folder of each file
 * chosen. The destructor clears both callbacks, so the platform is not left calling into a
 * destroyed object.
 */
#include "history/DocumentFile.h"

#include "ui/Platform.h"
#include "view/Document.h"
#include "view/MainView.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>

DocumentFile::DocumentFile(MainView& view, Document& document, Platform& platform)
    : view_(view), document_(document), platform_(platform) {
    // Right before "&Salva con nome ...", which leaves Ctrl+S to it.
    mnuFileSave = new QAction(QStringLiteral("&Salva"), this);
    mnuFileSave->setObjectName(QStringLiteral("mnuFileSave"));
    mnuFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    view.addAction(MenuPlace::File, mnuFileSave, MenuSection::FileSave);
    connect(mnuFileSave, &QAction::triggered, this, &DocumentFile::mnuFileSave_Click);

    platform.dialogStart = [this] {
        const QString fileName = document_.fileName();
        // The document's own folder wins. lastFolder_ is only set by fileChosen, so before any
        // choice in a dialog, an unnamed document's dialog opens in the start directory.
        const QString folder = !fileName.isEmpty()      ? QFileInfo(fileName).absolutePath()
                               : !lastFolder_.isEmpty() ? lastFolder_
                                                        : view_.startDirectory();
        return DialogStart{folder, QFileInfo(fileName).fileName()};
    };
    platform.fileChosen = [this](const QString& N) { lastFolder_ = QFileInfo(N).absolutePath(); };
}

DocumentFile::~DocumentFile() {
    platform_.dialogStart = nullptr;
    platform_.fileChosen = nullptr;
}

void DocumentFile::mnuFileSave_Click() {
    const QString fileName = document_.fileName();
    if (fileName.isEmpty())
        view_.saveAs();
    else
        view_.saveTo(fileName);
}
