/*
 * Tests the help menu built with the application. It must stay the last menu of the main window's
 * bar even after menus are added or inserted after it. F1 must open a guide window that is created
 * on first use and reused afterwards. The about entry must raise exactly one information box with
 * the version and the licence notes. Each test builds its own AppFixture, and message boxes are
 * recorded by the scripted platform rather than shown.
 */
#include "help/HelpMenu.h"
#include "mainwindow/Form1.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"
#include "support/Windows.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

class HelpMenuTest : public QObject {
    Q_OBJECT

private slots:
    // "&?" is the last menu, also when another one comes later, appended or inserted.
    void staysTheLastMenu() {
        AppFixture f;
        QMenuBar* bar = f.app->form1().menuBar();
        const HelpMenu& help = f.app->helpMenu();
        QCOMPARE(help.mnuHelp->title(), QStringLiteral("&?"));
        QCOMPARE(bar->actions().last(), help.mnuHelp->menuAction());
        QMenu* added = bar->addMenu(QStringLiteral("&Genera"));
        QMenu inserted(QStringLiteral("&Confronta"));
        // insertMenu with a null before-action appends at the end, just like addMenu, so the help
        // menu has to move behind both.
        bar->insertMenu(nullptr, &inserted);
        const QList<QAction*> menus = bar->actions();
        QCOMPARE(menus.last(), help.mnuHelp->menuAction());
        // mid(size - 3, 2) takes the two actions just before the last one: first the appended
        // menu, then the inserted one.
        QCOMPARE(menus.mid(menus.size() - 3, 2),
                 (QList<QAction*>{added->menuAction(), inserted.menuAction()}));
        QStringList items;
        for (const QAction* a : help.mnuHelp->actions())
            items << a->text() + QLatin1Char('|') + a->shortcut().toString();
        QCOMPARE(items, QStringList({QStringLiteral("&Guida rapida|F1"),
                                     QStringLiteral("&Informazioni su Velkaro|")}));
    }

    // F1 in the main window opens the guide, made on first use and kept for the next.
    void f1OpensTheGuide() {
        AppFixture f;
        Form1& w = f.app->form1();
        HelpMenu& help = f.app->helpMenu();
        QVERIFY(!help.guideWindow());
        showActive(w);
        QTest::keyClick(&w, Qt::Key_F1);
        // QTRY_VERIFY polls, because the shortcut creates and shows the guide through the event
        // loop.
        QTRY_VERIFY(help.guideWindow() && help.guideWindow()->isVisible());
        QWidget* guide = help.guideWindow();
        const QString text = help.guideText->toPlainText();
        for (const char* part : {"Guida rapida di Velkaro", "Preferenze ...", "non è visibile",
                                 "Esporta immagine ...", "PIN PA0 -I 0 0"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), part);
        guide->close();
        help.mnuHelpGuide->trigger();
        // Reopening from the menu returns the same pointer, which shows the window was kept and
        // not rebuilt.
        QCOMPARE(help.guideWindow(), guide);
        QVERIFY(guide->isVisible());
        guide->close();
    }

    void aboutTellsVersionAndLicences() {
        AppFixture f;
        f.app->helpMenu().mnuHelpAbout->trigger();
        QCOMPARE(f.platform.boxes.size(), 1);
        const ScriptedPlatform::Box& box = f.platform.boxes[0];
        QCOMPARE(box.title, QStringLiteral("Informazioni su Velkaro"));
        QCOMPARE(box.icon, MsgIcon::Information);
        // The ^ anchors the name and the dotted version number to the very start of the box text.
        QVERIFY(box.text.contains(QRegularExpression(QStringLiteral("^Velkaro \\d+\\.\\d+"))));
        for (const char* part :
             {"Licenza:", "Liberation Sans Narrow", "GNU General Public License v2",
              "resources/fonts/LiberationSansNarrow-LICENSE.txt"})
            QVERIFY2(box.text.contains(QString::fromUtf8(part)), part);
    }
};

VELKARO_TEST(HelpMenuTest);
#include "test_help.moc"
