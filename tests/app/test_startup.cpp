#include "mainwindow/Form1.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"

#include <QTest>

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
};
VELKARO_TEST(StartupTest);
#include "test_startup.moc"
