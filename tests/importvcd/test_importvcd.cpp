#include "export/Export.h"
#include "files/PinFile.h"
#include "importvcd/VcdReader.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/PinLines.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <memory>

namespace {

// The pin-file lines of a store, separated by ";".
QByteArray linesOf(const SignalStore& store) {
    QByteArray text = pinFileText(store);
    text.replace("\r\n", ";");
    text.chop(1);
    return text;
}

// Every pin of every type, values that change at each point, times up to MaxTime.
QByteArray everyKind() {
    QByteArray text;
    for (int pin = 0; pin < PinCount; ++pin) {
        const char* type = pin % 3 == 0 ? " -O " : pin % 3 == 1 ? " -I " : " -A ";
        for (int k = 0; k < 40; ++k) {
            const int value = pin % 3 == 2 ? (k * 37 + pin) % 256 : (k + pin) % 2;
            const int time = k == 39 ? MaxTime : k * 997 + pin;
            text += "PIN P" + QByteArray(1, char('A' + pin / 8)) + char('0' + pin % 8) + type +
                    QByteArray::number(value) + ' ' + QByteArray::number(time) + ';';
        }
    }
    text.chop(1);
    return text;
}

} // namespace

class ImportVcdTest : public QObject {
    Q_OBJECT
private slots:
    // A dump written by the export comes back as the same document, types included.
    void ownExportsComeBack_data() {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("unit");
        for (const QString& name : QDir(QStringLiteral(VELKARO_EXAMPLES)).entryList(QDir::Files)) {
            QFile file(QDir(QStringLiteral(VELKARO_EXAMPLES)).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray text = file.readAll().trimmed();
            text.replace("\r\n", ";");
            QTest::newRow(qPrintable(name)) << text << int(VcdTimescale::Microsecond);
        }
        for (int unit = 0; unit < 3; ++unit)
            QTest::addRow("every kind, timescale %d", unit) << everyKind() << unit;
        QTest::newRow("first point after 0, outputs only")
            << QByteArray("PIN PA4 -O 1 30;PIN PA4 -O 0 60;PIN PA5 -O 0 45")
            << int(VcdTimescale::Microsecond);
    }
    void ownExportsComeBack() {
        QFETCH(QByteArray, lines);
        QFETCH(int, unit);
        ScriptedPlatform platform;
        const auto original = storeFromLines(platform, lines);
        const VcdDump dump = readVcd(vcdText(*original, VcdTimescale(unit)));
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QCOMPARE(timescaleChoice(dump), unit);
        auto back = std::make_unique<SignalStore>(platform);
        const VcdImport done = importVcd(dump, suggestedMapping(dump), VcdTimescale(unit), *back);
        QVERIFY2(done.ok, qPrintable(done.warning));
        QCOMPARE(linesOf(*back), linesOf(*original));
    }

    void handWrittenDumps_data() {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("report");
        const QByteArray head = "$timescale 1us $end $scope module top $end ";
        QTest::newRow("10 ns per step read in microseconds, halves to even, last value holds")
            << QByteArray("$date today $end $timescale 10 ns $end\n$scope module top $end\n"
                          "$var reg 1 ! PA3 $end $upscope $end $enddefinitions $end\n"
                          "#0 $dumpvars 0! $end #150 1! #249 0! #251 1! #350 0!")
            << int(VcdTimescale::Microsecond)
            << QByteArray("PIN PA3 -I 0 0;PIN PA3 -I 0 2;PIN PA3 -I 1 3;PIN PA3 -I 0 4")
            << QStringLiteral("PIN A3 <- top.PA3: 4 punti.");
        QTest::newRow("milliseconds read in microseconds, a name that suggests no pin")
            << QByteArray("$timescale 1ms $end $var wire 1 a clk_a0 $end $var wire 1 b A1 $end "
                          "$enddefinitions $end #0 1b 0a #2 0b 1a")
            << int(VcdTimescale::Microsecond) << QByteArray("PIN PA1 -I 1 0;PIN PA1 -I 0 2000")
            << QStringLiteral("PIN A1 <- A1: 2 punti.;clk_a0: ignorato.");
        QTest::newRow("vectors, bit selects, x and z")
            << head + "$var wire 4 % PORTB [3:0] $end $var wire 1 & PORTB [5] $end "
                      "$var wire 8 ' PC0 $end $var real 64 ( speed $end $upscope $end "
                      "$enddefinitions $end #0 $dumpvars bx % x& bxxxxxxxx ' r1.5 ( $end "
                      "#10 b1x01 % 1& #20 b11 ' #30 bz % z& b10000000 ' #40 0&"
            << int(VcdTimescale::Microsecond)
            << QByteArray("PIN PB5 -I 1 10;PIN PB5 -I 0 30;PIN PB5 -I 0 40;PIN PC0 -A 3 20;"
                          "PIN PC0 -A 128 30")
            << QStringLiteral("PIN B5 <- top.PORTB[5]: 3 punti, 1 valore x o z letto come 0.;"
                              "PIN C0 <- top.PC0: 2 punti.;top.PORTB[3:0]: ignorato.;"
                              "top.speed: non importabile.");
        QTest::newRow("codes of one, two and three characters")
            << QByteArray("$timescale 1us $end $var wire 1 abc PA0 $end $var wire 1 ab PA1 $end "
                          "$var wire 1 a PA2 $end $enddefinitions $end #0 1abc 0ab 1a #3 0abc")
            << int(VcdTimescale::Microsecond)
            << QByteArray("PIN PA0 -I 1 0;PIN PA0 -I 0 3;PIN PA1 -I 0 0;PIN PA2 -I 1 0")
            << QStringLiteral("PIN A0 <- PA0: 2 punti.;PIN A1 <- PA1: 1 punto.;"
                              "PIN A2 <- PA2: 1 punto.");
        QTest::newRow("outputs scope and a shared code")
            << QByteArray("$timescale 1us $end $scope module PORTA $end $scope module outputs "
                          "$end $var wire 1 ! PA4 $end $upscope $end $scope module inputs $end "
                          "$var wire 1 ! PA0 $end $upscope $end $upscope $end "
                          "$enddefinitions $end #5 1! #9 0!")
            << int(VcdTimescale::Microsecond)
            << QByteArray("PIN PA0 -I 1 5;PIN PA0 -I 0 9;PIN PA4 -O 1 5;PIN PA4 -O 0 9")
            << QStringLiteral("PIN A4 <- PORTA.outputs.PA4: 2 punti.;"
                              "PIN A0 <- PORTA.inputs.PA0: 2 punti.");
    }
    void handWrittenDumps() {
        QFETCH(QByteArray, dump);
        QFETCH(int, unit);
        QFETCH(QByteArray, lines);
        QFETCH(QString, report);
        ScriptedPlatform platform;
        const VcdDump read = readVcd(dump);
        QVERIFY2(read.ok, qPrintable(read.error));
        auto store = std::make_unique<SignalStore>(platform);
        const VcdImport done = importVcd(read, suggestedMapping(read), VcdTimescale(unit), *store);
        QVERIFY2(done.ok, qPrintable(done.warning));
        QCOMPARE(linesOf(*store), lines);
        QCOMPARE(done.report.join(QLatin1Char(';')), report);
        QVERIFY(platform.boxes.isEmpty());
    }

    void unreadableDumps_data() {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QString>("error");
        QTest::newRow("no end of definitions")
            << QByteArray("$timescale 1us $end\n$var wire 1 ! PA0 $end\n")
            << QStringLiteral("Riga 3: manca $enddefinitions.");
        QTest::newRow("undeclared code")
            << QByteArray("$var wire 1 ! PA0 $end\n$enddefinitions $end\n#0\n1!\n1?\n")
            << QStringLiteral("Riga 5: identificatore ? non dichiarato.");
        QTest::newRow("time going back")
            << QByteArray("$var wire 1 ! PA0 $end $enddefinitions $end\n#10 1!\n#5 0!\n")
            << QStringLiteral("Riga 3: tempo non valido.");
        QTest::newRow("value wider than the variable")
            << QByteArray("$var wire 2 ! PA0 $end $enddefinitions $end\n#0 b101 !\n")
            << QStringLiteral("Riga 2: valore non valido per PA0.");
        QTest::newRow("odd timescale") << QByteArray("$timescale 3 ns $end")
                                       << QStringLiteral("Riga 1: scala dei tempi non valida.");
        QTest::newRow("not a dump") << QByteArray("PIN PA0 -I 1 0\r\n")
                                    << QStringLiteral("Riga 1: dichiarazione non riconosciuta.");
    }
    void unreadableDumps() {
        QFETCH(QByteArray, dump);
        QFETCH(QString, error);
        const VcdDump read = readVcd(dump);
        QVERIFY(!read.ok);
        QCOMPARE(read.error, error);
    }

    // Too many points, times past the end or two signals on one pin: refused, nothing changed.
    void refusals_data() {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QString>("warning");
        QByteArray many = "$timescale 1us $end $var wire 1 ! PB2 $end $enddefinitions $end\n";
        for (int t = 0; t <= MaxPoints; ++t)
            many += '#' + QByteArray::number(t) + ' ' + char('0' + t % 2) + "!\n";
        QTest::newRow("too many points")
            << many
            << QStringLiteral(
                   "Il PIN B2 (PB2) avrebbe più di 5000 punti: nulla è stato importato.");
        QTest::newRow("time past the end")
            << QByteArray("$timescale 1 ns $end $var wire 1 ! PB2 $end $enddefinitions $end "
                          "#0 1! #1000000000 0!")
            << QStringLiteral("Il PIN B2 (PB2) ha tempi oltre 999999: nulla è stato importato.");
        QTest::newRow("two signals on one pin")
            << QByteArray("$var wire 1 ! PB2 $end $var wire 1 \" b2 $end $enddefinitions $end #0")
            << QStringLiteral("PB2 e b2 vanno entrambi al PIN B2.");
    }
    void refusals() {
        QFETCH(QByteArray, dump);
        QFETCH(QString, warning);
        ScriptedPlatform platform;
        auto store = storeFromLines(platform, "PIN PB2 -A 7 0;PIN PA0 -I 1 5");
        const QByteArray before = linesOf(*store);
        const VcdDump read = readVcd(dump);
        QVERIFY(read.ok);
        std::vector<int> pins = suggestedMapping(read);
        pins.assign(pins.size(), pinIndexOf(1, 2));
        const VcdImport done = importVcd(read, pins, VcdTimescale::Microsecond, *store);
        QVERIFY(!done.ok);
        QCOMPARE(done.warning, warning);
        QCOMPARE(linesOf(*store), before);
    }

    // Damaged dumps never crash the reader or the import, nor overfill a pin.
    void damagedDumpsAreSafe() {
        ScriptedPlatform platform;
        const auto original = storeFromLines(platform, everyKind());
        const QByteArray dump = vcdText(*original, VcdTimescale::Microsecond);
        QRandomGenerator random(23);
        auto store = std::make_unique<SignalStore>(platform);
        for (int round = 0; round < 300; ++round) {
            QByteArray damaged = dump;
            for (int k = 0; k < 4; ++k) {
                const qsizetype at = random.bounded(damaged.size());
                damaged[at] = "01xzb#$! \n"[random.bounded(10)];
            }
            damaged.truncate(random.bounded(damaged.size() + 1));
            const VcdDump read = readVcd(damaged);
            store->clearCounts();
            if (!read.ok) {
                QVERIFY(read.error.startsWith(QStringLiteral("Riga ")));
                continue;
            }
            importVcd(read, suggestedMapping(read), VcdTimescale::Microsecond, *store);
            for (int pin = 0; pin < PinCount; ++pin)
                QVERIFY(store->pin(pin).pointCount <= MaxPoints);
        }
    }

    void suggestedPins_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pin");
        const std::pair<const char*, int> rows[] = {
            {"PA3", 3},      {"PORTA[3]", 3}, {"a3", 3},          {"porta_3", 3},
            {"PORTB.7", 15}, {"pc0", 16},     {"C7", 23},         {"PD0", -1},
            {"PA8", -1},     {"clk", -1},     {"PORTA[7:0]", -1}, {"PA33", -1}};
        for (const auto& [name, pin] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << pin;
    }
    void suggestedPins() {
        QFETCH(QString, name);
        QFETCH(int, pin);
        VcdSignal signal;
        signal.name = name;
        QCOMPARE(suggestedPin(signal), pin);
    }
};

VELKARO_TEST(ImportVcdTest);
#include "test_importvcd.moc"
