#include "geometry/TimeAxis.h"
#include "ports/PortBytes.h"
#include "support/PinLines.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"

#include <QTest>
#include <memory>

class PortBytesTest : public QObject {
    Q_OBJECT
private slots:
    void bitsAndLabel() {
        ScriptedPlatform platform;
        auto store = std::make_unique<SignalStore>(platform);
        setPin(*store, pinIndexOf(2, 0), Input, {{0, 1}});
        setPin(*store, pinIndexOf(2, 2), Output, {{0, 1}});
        setPin(*store, pinIndexOf(2, 5), Analog, {{0, 200}});
        QCOMPARE(portBits(*store, 2), uint8_t(0b101));
        QCOMPARE(portBits(*store, 0), uint8_t(0));
        QCOMPARE(portLabel(2, 0b101), QStringLiteral("Porta C\nbit 0 2"));
        QCOMPARE(portLabel(0, 0xFF), QStringLiteral("Porta A\nbit 0-7"));
    }

    // Window 1000 ... 2000 on 1000 pixels from x 100: the byte before the window comes from the
    // points before it, equal times of two pins make one change, narrow stretches are gathered.
    void stretchesOnTheTracesMapping() {
        ScriptedPlatform platform;
        auto store = std::make_unique<SignalStore>(platform);
        setPin(*store, pinIndexOf(1, 0), Input, {{0, 1}, {1200, 0}, {1500, 1}, {1501, 0}});
        setPin(*store, pinIndexOf(1, 1), Input, {{1200, 1}, {1502, 0}, {1800, 1}});
        const ViewGeometry g{1000, 2000, 1.0f, 100, 1100, RulerY};
        QStringList got;
        byteStretches(*store, 1, 0b11, g, 2.0f, [&got](float x1, float x2, int value) {
            got << QStringLiteral("%1-%2:%3").arg(x1).arg(x2).arg(value);
        });
        // Before 1200 B1 holds its first point's level, 1, as its trace shows it.
        QCOMPARE(got, QStringList({QStringLiteral("100-300:3"), QStringLiteral("300-600:2"),
                                   QStringLiteral("600-602:-1"), QStringLiteral("602-900:0"),
                                   QStringLiteral("900-1100:2")}));
    }
};
VELKARO_TEST(PortBytesTest);

#include "test_portbytes.moc"
