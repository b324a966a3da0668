/*
 * Checks that the main window's menu bar comes out in a fixed order of menus and items, whatever
 * order the application attaches them in. layoutOf flattens the bar into one string per menu,
 * built from object names, and each test compares those strings. The first test checks the full
 * layout of a fresh application. The second adds a menu and an item late through MainView's named
 * places and checks where they land. Each test builds its own AppFixture, so nothing carries over
 * between them.
 */
#include "app/Application.h"
#include "mainwindow/Form1.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"
#include "view/MainView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

namespace {

// The menu bar as "menu: item item ...", by object names; a separator without one is "-".
QStringList layoutOf(const QMenuBar* bar) {
    QStringList menus;
    for (const QAction* m : bar->actions()) {
        // The entry starts with the menu's own name and a colon, so the join below gives strings
        // such as "mnuSig: mnuSigAddD mnuSigAddA mnuSigMod".
        QStringList items{m->menu()->objectName() + QLatin1Char(':')};
        // Every item without an object name shows as "-", so two unnamed items look the same.
        for (const QAction* a : m->menu()->actions())
            items << (a->objectName().isEmpty() ? QStringLiteral("-") : a->objectName());
        menus << items.join(QLatin1Char(' '));
    }
    return menus;
}

} // namespace

// Features put their menus and items into named places: the order on the screen is the same
// whatever order the application attaches them in.
class MenuOrderTest : public QObject {
    Q_OBJECT

private slots:
    void menusStandInTheirPlaces() {
        AppFixture f;
        // The expected list fixes both the order of the menus and the order inside each one; in
        // this layout only mnuMeasure holds an unnamed item, between Hide and Next.
        QCOMPARE(
            layoutOf(f.app->form1().menuBar()),
            QStringList(
                {QStringLiteral("mnuFile: mnuFileNew mnuFileOpen mnuFileSave mnuFileSaveAs "
                                "mnuFileSpaceBar1 mnuFileExit mnuFileSpaceBar2 mnuFileOld(0) "
                                "mnuFileOld(1) mnuFileOld(2) mnuFileOld(3) mnuFileOld(4) "
                                "mnuFileOld(5) mnuFileOld(6)"),
                 QStringLiteral("mnuGest: mnuGestPref mnuGestSpaceBar mnuGestAdd mnuGestDel "
                                "mnuGestMod"),
                 QStringLiteral("mnuSig: mnuSigAddD mnuSigAddA mnuSigMod"),
                 QStringLiteral("mnuEdit: mnuEditUndo mnuEditRedo mnuEditTracesBar mnuEditTraces"),
                 QStringLiteral("mnuView: mnuViewAll mnuViewSpaceBar mnuViewExportVcd "
                                "mnuViewExportCsv mnuViewExportImage mnuViewImportVcd "
                                "mnuViewPorts mnuViewCompareSpaceBar mnuViewCompare "
                                "mnuViewCompareNext mnuViewComparePrevious "
                                "mnuViewCompareTolerance mnuViewCompareList "
                                "mnuViewCompareClose"),
                 QStringLiteral("mnuGen: mnuGenPort mnuGenUart mnuGenSpi"),
                 QStringLiteral("mnuMeasure: mnuMeasureA mnuMeasureB mnuMeasureHide - "
                                "mnuMeasureNext mnuMeasurePrevious"),
                 QStringLiteral("mnuHelp: mnuHelpGuide mnuHelpAbout")}));
    }

    // A menu or an item added late still goes to its place, not to the end.
    void lateAdditionsFindTheirPlace() {
        AppFixture f;
        MainView& view = f.app->mainView();
        QMenu* late =
            view.addMenu(MenuPlace::Edit, QStringLiteral("&Tardi"), QStringLiteral("mnuLate"));
        // The item's parent is the late menu, but addAction places it by the View place and
        // section it is given.
        auto* item = new QAction(QStringLiteral("Voce"), late);
        item->setObjectName(QStringLiteral("mnuLateItem"));
        view.addAction(MenuPlace::View, item, MenuSection::ViewWindow);
        const QStringList layout = layoutOf(f.app->form1().menuBar());
        // Both patterns are anchored at the start, so they match whole entries; the late menu must
        // sit right after Edit.
        QCOMPARE(layout.indexOf(QRegularExpression(QStringLiteral("^mnuLate:.*"))),
                 layout.indexOf(QRegularExpression(QStringLiteral("^mnuEdit:.*"))) + 1);
        QVERIFY(layout.filter(QStringLiteral("mnuView:"))
                    .first()
                    .startsWith(QStringLiteral("mnuView: mnuViewAll mnuViewSpaceBar mnuLateItem "
                                               "mnuViewExportVcd")));
        // Help stays last, so neither late addition went to the end.
        QCOMPARE(layout.last(), QStringLiteral("mnuHelp: mnuHelpGuide mnuHelpAbout"));
    }
};

VELKARO_TEST(MenuOrderTest);
#include "test_menuorder.moc"
