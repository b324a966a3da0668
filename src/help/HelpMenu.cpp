/*
 * Adds the help menu, with a quick guide window and an about box, and keeps that menu last in the
 * main window's menu bar. An event filter on the bar calls keepLast whenever another action is
 * added, so menus added later by other code still end up before help. The guide window is built on
 * first use and reused afterwards, and the about text is shown through Platform's message box.
 */
#include "help/HelpMenu.h"

#include "ui/Platform.h"
#include "view/MainView.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#ifndef VELKARO_VERSION
// When the build defines no version, the about text shows "?" instead.
#define VELKARO_VERSION "?"
#endif

namespace {

const QString AboutTitle = QStringLiteral("Informazioni su Velkaro");

QString aboutText() {
    // Carriage returns separate the paragraphs of the message box text, and the Qt version is the
    // one found at run time.
    return QStringLiteral("Velkaro ") + QStringLiteral(VELKARO_VERSION) +
           QStringLiteral("\r\rEditor dei segnali di prova di un piccolo dispositivo con tre porte "
                          "a 8 bit.\r\rLicenza: software proprietario, © gli sviluppatori di "
                          "Velkaro. Tutti i diritti riservati.\r\rCarattere: Liberation Sans "
                          "Narrow, © 2007 Red Hat, Inc., sotto la GNU General Public License "
                          "v2 con l'eccezione per i caratteri inclusi nei documenti (il testo "
                          "completo è in resources/fonts/LiberationSansNarrow-LICENSE.txt).\r\r"
                          "Costruito con Qt ") +
           QString::fromLatin1(qVersion()) + QStringLiteral(" (GNU LGPL v3).");
}

} // namespace

HelpMenu::HelpMenu(MainView& view, Platform& platform) : view_(view), platform_(platform) {
    mnuHelp = view.addMenu(MenuPlace::Help, QStringLiteral("&?"), QStringLiteral("mnuHelp"));
    QMenuBar* bar = view.window().menuBar();
    mnuHelpGuide = mnuHelp->addAction(QStringLiteral("&Guida rapida"));
    mnuHelpGuide->setObjectName(QStringLiteral("mnuHelpGuide"));
    mnuHelpGuide->setShortcut(QKeySequence(Qt::Key_F1));
    mnuHelpAbout = mnuHelp->addAction(QStringLiteral("&Informazioni su Velkaro"));
    mnuHelpAbout->setObjectName(QStringLiteral("mnuHelpAbout"));
    connect(mnuHelpGuide, &QAction::triggered, this, &HelpMenu::mnuHelpGuide_Click);
    connect(mnuHelpAbout, &QAction::triggered, this, &HelpMenu::mnuHelpAbout_Click);
    // The filter watches the menu bar, so it sees every action added to it.
    bar->installEventFilter(this);
}

HelpMenu::~HelpMenu() = default;

bool HelpMenu::eventFilter(QObject* watched, QEvent* event) {
    // moving_ and the check against the help menu's own action keep keepLast from reacting to the
    // removal and re-adding it performs itself.
    if (event->type() == QEvent::ActionAdded && !moving_ &&
        static_cast<QActionEvent*>(event)->action() != mnuHelp->menuAction())
        keepLast();
    return QObject::eventFilter(watched, event);
}

void HelpMenu::keepLast() {
    QMenuBar* bar = view_.window().menuBar();
    // Does nothing if help is already the last action, so repeated additions cost nothing.
    if (bar->actions().last() == mnuHelp->menuAction())
        return;
    moving_ = true;
    bar->removeAction(mnuHelp->menuAction());
    bar->addAction(mnuHelp->menuAction());
    moving_ = false;
}

void HelpMenu::mnuHelpGuide_Click() {
    if (!guide_) {
        // The guide has no parent, so it is a separate top-level window owned by guide_ and kept
        // after it is closed.
        guide_ = std::make_unique<QWidget>();
        guide_->setObjectName(QStringLiteral("HelpGuide"));
        guide_->setWindowTitle(QStringLiteral("Guida rapida - Velkaro"));
        guide_->setWindowIcon(QApplication::windowIcon());
        guide_->resize(640, 560);
        auto* layout = new QVBoxLayout(guide_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        guideText = new QTextBrowser(guide_.get());
        guideText->setObjectName(QStringLiteral("guideText"));
        // Links in the guide do not navigate the browser away from the guide page.
        guideText->setOpenLinks(false);
        guideText->setSource(QUrl(QStringLiteral("qrc:/help/guida.html")));
        layout->addWidget(guideText);
        auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), guide_.get());
        // Escape closes the guide window. It is reopened from the same widget later.
        connect(close, &QShortcut::activated, guide_.get(), &QWidget::close);
    }
    // Raising and activating brings an already open guide to the front.
    guide_->show();
    guide_->raise();
    guide_->activateWindow();
}

void HelpMenu::mnuHelpAbout_Click() {
    platform_.messageBox(aboutText(), MsgButtons::Ok, MsgIcon::Information, AboutTitle);
}
