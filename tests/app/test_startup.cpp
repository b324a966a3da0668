/*
 * Tests the start-up state when there is no Velkaro.dat: the "Velkaro" title, a view range of 0 to
 * 10000, an empty store, an empty recent list and no boxes. Form2 to Form5, portDock and the
 * status bar do not exist after start-up. Form2 is created when form2() is first called, and it
 * then shows the store as it is at that moment.
 */
#include "mainwindow/Form1.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

namespace {

// A window created on demand appears here under its object name.
QStringList topLevelNames() {
    QStringList names;
    for (const QWidget* w : QApplication::topLevelWidgets())
        names << w->objectName();
    return names;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void startsEmptyWithoutVelkaroDat() {
        AppFixture f;
        Form1& w = f.app->form1();
        QCOMPARE(w.windowTitle(), QStringLiteral("Velkaro"));
        QCOMPARE(w.viewFrom, 0);
        QCOMPARE(w.viewTo, 10000);
        QVERIFY(!w.documentModified);
        QCOMPARE(w.recentCount, int16_t(0));
        for (int i = 0; i < PinCount; ++i)
            QCOMPARE(f.app->store().pin(i).pointCount, int16_t(0));
        QVERIFY(f.platform.boxes.isEmpty());
    }

    // Windows nobody has opened yet cost nothing at start-up; once made, they show the store as
    // it is then.
    void windowsAreMadeOnFirstUse() {
        AppFixture f;
        Form1& w = f.app->form1();
        for (const char* name : {"Form2", "Form3", "Form4", "Form5", "portDock"})
            QVERIFY2(!topLevelNames().contains(QLatin1String(name)) &&
                         !w.findChild<QWidget*>(QLatin1String(name)),
                     name);
        QVERIFY(!w.findChild<QStatusBar*>());
        // A point is put on pin 3 before Form2 exists. Once Form2 is created, row 3 is enabled and
        // unchecked, row 4 is disabled, and its label reads "Pin A 3".
        f.app->store().insertPoint(0, 3, 0, 1);
        Form2& form2 = f.app->form2();
        QVERIFY(topLevelNames().contains(QStringLiteral("Form2")));
        QVERIFY(form2.Check1[3]->isEnabled());
        QVERIFY(!form2.Check1[3]->isChecked());
        QVERIFY(!form2.Check1[4]->isEnabled());
        QCOMPARE(form2.Label1[3]->text(), QStringLiteral("Pin A 3"));
        QVERIFY(!form2.windowIcon().isNull());
    }
};
VELKARO_TEST(StartupTest);
#include "test_startup.moc"
