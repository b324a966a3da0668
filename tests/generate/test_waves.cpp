#include "generate/ByteText.h"
#include "generate/Waves.h"
#include "support/PinLines.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"

#include <QTest>
#include <memory>

using Points = std::vector<WavePoint>;
using Bytes = std::vector<uint8_t>;
Q_DECLARE_METATYPE(Points)
Q_DECLARE_METATYPE(Bytes)

namespace {

Points pointsOf(std::initializer_list<std::pair<int64_t, int16_t>> list) {
    Points p;
    for (const auto& [t, v] : list)
        p.push_back({t, v});
    return p;
}

// Every change of a regular clock: from `first`, one every `step`, levels starting at `level`.
Points clock(int64_t idleAt, int16_t idle, int64_t first, int64_t step, int edges) {
    Points p{{idleAt, idle}};
    for (int k = 0; k < edges; ++k)
        p.push_back({first + step * k, int16_t((k % 2 == 0) ? 1 - idle : idle)});
    return p;
}

QString show(const Points& p) {
    QStringList s;
    for (const WavePoint& w : p)
        s << QStringLiteral("%1:%2").arg(w.time).arg(w.value);
    return s.join(QLatin1Char(' '));
}

} // namespace

class ByteTextTest : public QObject {
    Q_OBJECT
private slots:
    void readsEveryForm_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<QString>("wrong");
        QTest::newRow("hex dump") << QStringLiteral("3F 40 41") << Bytes{0x3F, 0x40, 0x41}
                                  << QString();
        QTest::newRow("prefixed, commas")
            << QStringLiteral("0x3F,0x40;&hff , f") << Bytes{0x3F, 0x40, 0xFF, 0x0F} << QString();
        QTest::newRow("decimal") << QStringLiteral("#65 #0 #255") << Bytes{65, 0, 255} << QString();
        QTest::newRow("hex starting with D")
            << QStringLiteral("D0 da") << Bytes{0xD0, 0xDA} << QString();
        QTest::newRow("quoted text, a quote inside, bytes around")
            << QStringLiteral("0D\"Ci\"\"a\"0A") << Bytes{0x0D, 'C', 'i', '"', 'a', 0x0A}
            << QString();
        QTest::newRow("latin-1 letter") << QStringLiteral("\"è\"") << Bytes{0xE8} << QString();
        QTest::newRow("three hex digits")
            << QStringLiteral("41 3F0") << Bytes{0x41} << QStringLiteral("3F0");
        QTest::newRow("decimal past 255")
            << QStringLiteral("#256") << Bytes{} << QStringLiteral("#256");
        QTest::newRow("not hex") << QStringLiteral("3G") << Bytes{} << QStringLiteral("3G");
        QTest::newRow("bare prefix") << QStringLiteral("0x") << Bytes{} << QStringLiteral("0x");
        QTest::newRow("unclosed quote")
            << QStringLiteral("\"Ciao") << Bytes{'C', 'i', 'a', 'o'} << QStringLiteral("\"Ciao");
        QTest::newRow("beyond latin-1")
            << QStringLiteral("\"€\"") << Bytes{} << QStringLiteral("€");
        QTest::newRow("blank") << QStringLiteral(" , ") << Bytes{} << QString();
    }
    void readsEveryForm() {
        QFETCH(QString, text);
        QFETCH(Bytes, bytes);
        QFETCH(QString, wrong);
        const ByteText read = readBytes(text);
        QCOMPARE(read.wrongItem, wrong);
        if (wrong.isEmpty())
            QCOMPARE(read.bytes, bytes);
        QCOMPARE(read.ok(), wrong.isEmpty() && !bytes.empty());
    }

    void warningNamesTheItem() {
        QVERIFY(byteTextWarning(readBytes(QStringLiteral("41 zz")))
                    .startsWith(QStringLiteral("Byte errato: zz. ")));
        QVERIFY(byteTextWarning(readBytes(QString()))
                    .startsWith(QStringLiteral("Nessun byte da generare.")));
    }
};
VELKARO_TEST(ByteTextTest);

class WavesTest : public QObject {
    Q_OBJECT
private slots:
    // Frames checked bit by bit: the line goes high one bit time before the first start bit.
    void uartFrames_data() {
        QTest::addColumn<double>("bitTime");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("stopBits");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("gap");
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<Points>("points");
        QTest::addColumn<qint64>("end");
        // 'A' = 0x41: bits 1 0 0 0 0 0 1 0, least significant first.
        QTest::newRow("8N1 A")
            << 10.0 << 8 << int(Parity::None) << 1 << 100 << 0 << Bytes{0x41}
            << pointsOf({{90, 1}, {100, 0}, {110, 1}, {120, 0}, {170, 1}, {180, 0}, {190, 1}})
            << qint64(200);
        // 0x35 on 7 bits: 1 0 1 0 1 1 0, four ones, even parity 0; at 0 the start bit takes
        // the idle point's place.
        QTest::newRow("7E2 at 0")
            << 4.0 << 7 << int(Parity::Even) << 2 << 0 << 0 << Bytes{0x35}
            << pointsOf({{0, 0}, {4, 1}, {8, 0}, {12, 1}, {16, 0}, {20, 1}, {28, 0}, {36, 1}})
            << qint64(44);
        // Odd parity: 1 for 0x00, 1 for 0xFF; the second frame starts after 11 bits and the gap.
        QTest::newRow("8O1 two frames, gap")
            << 5.0 << 8 << int(Parity::Odd) << 1 << 50 << 7 << Bytes{0x00, 0xFF}
            << pointsOf({{45, 1}, {50, 0}, {95, 1}, {112, 0}, {117, 1}}) << qint64(167);
        // 2.5 units per bit: edges at round(k × 2.5), halves to even, never drifting.
        QTest::newRow("fractional bit time")
            << 2.5 << 8 << int(Parity::None) << 1 << 0 << 0 << Bytes{0x55}
            << pointsOf({{0, 0},
                         {2, 1},
                         {5, 0},
                         {8, 1},
                         {10, 0},
                         {12, 1},
                         {15, 0},
                         {18, 1},
                         {20, 0},
                         {22, 1}})
            << qint64(25);
        // Five data bits keep the low five bits of the byte: 0xFF sends 1 1 1 1 1.
        QTest::newRow("5N1") << 3.0 << 5 << int(Parity::None) << 1 << 30 << 0 << Bytes{0xFF}
                             << pointsOf({{27, 1}, {30, 0}, {33, 1}}) << qint64(51);
    }
    void uartFrames() {
        QFETCH(double, bitTime);
        QFETCH(int, dataBits);
        QFETCH(int, parity);
        QFETCH(int, stopBits);
        QFETCH(int, start);
        QFETCH(int, gap);
        QFETCH(Bytes, bytes);
        QFETCH(Points, points);
        QFETCH(qint64, end);
        const UartSettings s{bitTime, dataBits, Parity(parity), stopBits, start, gap};
        const PinWave wave = uartWave(9, s, bytes);
        QCOMPARE(wave.pin, 9);
        QCOMPARE(wave.idle, 1);
        QCOMPARE(show(wave.points), show(points));
        QCOMPARE(wave.end, end);
    }

    // 9600 baud at 1 µs per unit: 104.17 units per bit; forty bits later the frames end within
    // half a unit of where they should.
    void baudRateDoesNotDrift() {
        UartSettings s;
        s.bitTime = bitTimeOfBaud(9600, 1e-6);
        s.start = 1000;
        const PinWave wave = uartWave(0, s, {'C', 'i', 'a', 'o'});
        QCOMPARE(wave.end, qint64(5167)); // 1000 + 40 × 104.1667 = 5166.67
        QCOMPARE(wave.points.front().time, qint64(896));
    }

    // One byte, half-period 5, from 10: CS falls at 10, the byte's clock starts at 15, SCK edges
    // at 20, 25, ... 95, CS rises at 100; the idle levels come at 5.
    void spiModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("msbFirst");
        QTest::addColumn<int>("byte");
        QTest::addColumn<Points>("mosi");
        // 0xA5 MSB first: 1 0 1 0 0 1 0 1; CPHA 0 sets a bit at its slot's start, CPHA 1 on
        // the first edge.
        const Points early =
            pointsOf({{15, 1}, {25, 0}, {35, 1}, {45, 0}, {65, 1}, {75, 0}, {85, 1}});
        const Points late =
            pointsOf({{20, 1}, {30, 0}, {40, 1}, {50, 0}, {70, 1}, {80, 0}, {90, 1}});
        QTest::newRow("mode 0") << 0 << true << 0xA5 << early;
        QTest::newRow("mode 1") << 1 << true << 0xA5 << late;
        QTest::newRow("mode 2") << 2 << true << 0xA5 << early;
        QTest::newRow("mode 3") << 3 << true << 0xA5 << late;
        QTest::newRow("MSB first 0x01") << 0 << true << 0x01 << pointsOf({{15, 0}, {85, 1}});
        QTest::newRow("LSB first 0x01") << 0 << false << 0x01 << pointsOf({{15, 1}, {25, 0}});
    }
    void spiModes() {
        QFETCH(int, mode);
        QFETCH(bool, msbFirst);
        QFETCH(int, byte);
        QFETCH(Points, mosi);
        SpiSettings s;
        s.mode = mode;
        s.halfPeriod = 5;
        s.msbFirst = msbFirst;
        s.start = 10;
        s.sck = 3;
        s.mosi = 4;
        s.cs = 5;
        const std::vector<PinWave> waves = spiWaves(s, {uint8_t(byte)});
        QCOMPARE(waves.size(), size_t(3));
        const int16_t cpol = int16_t(mode / 2);
        QCOMPARE(waves[0].pin, 3);
        QCOMPARE(show(waves[0].points), show(clock(5, cpol, 20, 5, 16)));
        QCOMPARE(waves[1].pin, 4);
        QCOMPARE(show(waves[1].points), show(mosi));
        QCOMPARE(waves[2].pin, 5);
        QCOMPARE(show(waves[2].points), show(pointsOf({{5, 1}, {10, 0}, {100, 1}})));
        for (const PinWave& w : waves)
            QCOMPARE(w.end, qint64(105));
        QCOMPARE(waves[0].idle, cpol);
        QCOMPARE(waves[2].idle, 1);
    }

    // Two bytes with a gap: the second byte's clock starts gap units after the first's last edge.
    void spiGapBetweenBytes() {
        SpiSettings s;
        s.halfPeriod = 2;
        s.start = 0;
        s.gap = 10;
        const std::vector<PinWave> waves = spiWaves(s, {0x00, 0x00});
        // First byte: clock from 2, edges 4 ... 34; second byte from 44, edges 46 ... 76.
        QCOMPARE(waves[0].points[16].time, qint64(34));
        QCOMPARE(waves[0].points[17].time, qint64(46));
        QCOMPARE(show(waves[2].points), show(pointsOf({{0, 0}, {78, 1}})));
    }

    void portBytesOnTheMarkedBits() {
        const std::vector<PinWave> waves = portWaves(2, 0b0000'0111, 100, 10, {0x00, 0x01, 0x03});
        QCOMPARE(waves.size(), size_t(3));
        QCOMPARE(waves[0].pin, pinIndexOf(2, 0));
        QCOMPARE(show(waves[0].points), show(pointsOf({{100, 0}, {110, 1}})));
        QCOMPARE(show(waves[1].points), show(pointsOf({{100, 0}, {120, 1}})));
        QCOMPARE(show(waves[2].points), show(pointsOf({{100, 0}})));
        for (const PinWave& w : waves)
            QCOMPARE(w.end, qint64(130));
    }

    // The stretch replaces the pin's points inside it; before and from its end on they stay, and
    // only changes of level are added.
    void writingAStretch() {
        ScriptedPlatform platform;
        auto store = std::make_unique<SignalStore>(platform);
        setPin(*store, 0, Input, {{0, 0}, {50, 1}, {150, 0}, {200, 0}, {300, 1}});
        const PinWave wave{0, 0, pointsOf({{90, 1}, {120, 0}, {140, 1}}), 200};
        const GenerationPlan plan = planGeneration(*store, {wave});
        QVERIFY(plan.refusal.isEmpty());
        QCOMPARE(plan.pins.size(), size_t(1));
        const PinWrite& w = plan.pins[0];
        QVERIFY(!w.created);
        QCOMPARE(w.edges, 2);
        QCOMPARE(w.firstEdge, qint64(120));
        QStringList got;
        for (const SignalPoint& p : w.points)
            got << QStringLiteral("%1:%2").arg(p.time).arg(p.value);
        QCOMPARE(got.join(QLatin1Char(' ')), QStringLiteral("0:0 50:1 120:0 140:1 200:0 300:1"));
        QCOMPARE(previewText(plan), QStringLiteral("2 fronti su PIN A0, da 120 a 200"));

        // An absent pin is made a digital input at its idle level from 0.
        const GenerationPlan made = planGeneration(*store, {PinWave{9, 1, pointsOf({{5, 0}}), 8}});
        QVERIFY(made.pins[0].created);
        applyGeneration(*store, made);
        QCOMPARE(store->pin(9).type, int16_t(Input));
        QCOMPARE(store->pin(9).pointCount, int16_t(2));
        QCOMPARE(store->points[1][1][0].value, int16_t(1));
        QCOMPARE(store->points[1][1][1].time, 5);
    }

    // A stretch past 999999 or a pin past 5000 points refuses everything, naming the pin.
    void refusals() {
        ScriptedPlatform platform;
        auto store = std::make_unique<SignalStore>(platform);
        UartSettings s;
        s.bitTime = 10;
        s.start = 999900;
        const PinWave late = uartWave(11, s, {0x41});
        const PinWave fine = uartWave(10, UartSettings{}, {0x41});
        GenerationPlan plan = planGeneration(*store, {fine, late});
        QVERIFY(plan.pins.empty());
        QCOMPARE(plan.refusal, QStringLiteral("Il segnale su PIN B3 arriverebbe a 1000000, oltre "
                                              "il tempo massimo 999999: nessun valore aggiunto."));
        QCOMPARE(previewText(plan), plan.refusal);

        // 1000 bytes of alternating bits fill two pins' worth of points.
        s.start = 0;
        plan = planGeneration(*store, {uartWave(11, s, Bytes(1000, 0x55))});
        QVERIFY(plan.pins.empty());
        QVERIFY2(plan.refusal.startsWith(QStringLiteral("PIN B3 avrebbe 10000 punti")),
                 qPrintable(plan.refusal));
    }
};
VELKARO_TEST(WavesTest);

#include "test_waves.moc"
