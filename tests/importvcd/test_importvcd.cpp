/*
 * Checks the VCD reader and the import beneath the menu. readVcd and readVcdFile turn text into a
 * VcdDump, suggestedMapping proposes a pin for each variable, and importVcd writes the chosen
 * mapping into a SignalStore, returning a report or a warning. Round trips start from pin-file
 * lines or stored points, export them with vcdText, read them back and compare the pin-file text,
 * so export and import must agree on names, scopes and types. Other tests feed hand-written,
 * broken, oversized and randomly damaged dumps and check the exact error, warning or report, and
 * that a refused import leaves the store as it was.
 */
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
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The pin-file lines of a store, separated by ";".
QByteArray linesOf(const SignalStore& store) {
    // pinFileText ends each line with CRLF; replacing that with ';' and chopping the last one
    // gives the form the rows use, such as "PIN PA3 -I 0 0;PIN PA3 -I 0 2".
    QByteArray text = pinFileText(store);
    text.replace("\r\n", ";");
    text.chop(1);
    return text;
}

// Every pin of every type, values that change at each point, times up to MaxTime.
QByteArray everyKind() {
    QByteArray text;
    for (int pin = 0; pin < PinCount; ++pin) {
        // Types cycle by pin: pins 0, 3, 6 and so on are outputs, 1, 4, 7 are inputs, and 2, 5, 8
        // are analog.
        const char* type = pin % 3 == 0 ? " -O " : pin % 3 == 1 ? " -I " : " -A ";
        for (int k = 0; k < 40; ++k) {
            // Digital values alternate with k, and analog ones step by 37 modulo 256, which never
            // comes back to the same value on the next point, so every point is a change.
            const int value = pin % 3 == 2 ? (k * 37 + pin) % 256 : (k + pin) % 2;
            // Times step by 997 and are offset by the pin index, so k = 38 reaches 37886 + pin,
            // and the 40th point sits at MaxTime.
            const int time = k == 39 ? MaxTime : k * 997 + pin;
            // A name is P, the port letter 'A' + pin / 8 and the bit digit pin % 8, so pin 13 is
            // PB5.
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
        // Each file in the examples folder becomes a row, its CRLF lines joined by ';' to match
        // linesOf.
        for (const QString& name : QDir(QStringLiteral(VELKARO_EXAMPLES)).entryList(QDir::Files)) {
            QFile file(QDir(QStringLiteral(VELKARO_EXAMPLES)).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray text = file.readAll().trimmed();
            text.replace("\r\n", ";");
            QTest::newRow(qPrintable(name)) << text << int(VcdTimescale::Microsecond);
        }
        // everyKind is also tried under each timescale choice from 0 to 2, cast to VcdTimescale.
        for (int unit = 0; unit < 3; ++unit)
            QTest::addRow("every kind, timescale %d", unit) << everyKind() << unit;
        // Pins whose first point comes after time 0 must come back with nothing added at 0.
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
        // The declared timescale must map back to the unit used for the export, because the import
        // then reads times in that same unit.
        QCOMPARE(timescaleChoice(dump), unit);
        auto back = std::make_unique<SignalStore>(platform);
        // suggestedMapping must recover every pin from the exported names alone.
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
        // With 10 ns steps read in microseconds, #150, #249, #251 and #350 become 1.5, 2.49, 2.51
        // and 3.5, which round to 2, 2, 3 and 4. The 0 at #249 replaces the 1 at #150 at the same
        // time 2, and both 1.5 and 3.5 go to the even neighbour.
        QTest::newRow("10 ns per step read in microseconds, halves to even, last value holds")
            << QByteArray("$date today $end $timescale 10 ns $end\n$scope module top $end\n"
                          "$var reg 1 ! PA3 $end $upscope $end $enddefinitions $end\n"
                          "#0 $dumpvars 0! $end #150 1! #249 0! #251 1! #350 0!")
            << int(VcdTimescale::Microsecond)
            << QByteArray("PIN PA3 -I 0 0;PIN PA3 -I 0 2;PIN PA3 -I 1 3;PIN PA3 -I 0 4")
            << QStringLiteral("PIN A3 <- top.PA3: 4 punti.");
        // #2 in milliseconds becomes 2000 microseconds; clk_a0 gets no pin even though it contains
        // a0, and the report lists the mapped A1 before the ignored signal that was declared
        // first.
        QTest::newRow("milliseconds read in microseconds, a name that suggests no pin")
            << QByteArray("$timescale 1ms $end $var wire 1 a clk_a0 $end $var wire 1 b A1 $end "
                          "$enddefinitions $end #0 1b 0a #2 0b 1a")
            << int(VcdTimescale::Microsecond) << QByteArray("PIN PA1 -I 1 0;PIN PA1 -I 0 2000")
            << QStringLiteral("PIN A1 <- A1: 2 punti.;clk_a0: ignorato.");
        // The expected lines have no point at 0 for either mapped pin, so their unknown starting
        // values add none, while the z at 30 becomes PB5's 0 and is the one x or z counted. The
        // 4-bit PORTB[3:0] gets no pin, and the real speed cannot be imported.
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
        // A range after the name, with or without a blank, shows in the full name but does not
        // stop C7 or B3 from suggesting a pin, while the single-bit select in A1 [4] leaves a name
        // that suggests none. C7 takes b101 = 5, B3 takes 1, and the empty #9 adds no point.
        QTest::newRow("a vector's declared range is not part of its name")
            << head + "$var wire 8 ! C7 [7:0] $end $var wire 8 \" B3[7:0] $end "
                      "$var wire 1 # A1 [4] $end $upscope $end $enddefinitions $end "
                      "#0 b101 ! b1 \" 1# #9"
            << int(VcdTimescale::Microsecond) << QByteArray("PIN PB3 -A 1 0;PIN PC7 -A 5 0")
            << QStringLiteral("PIN C7 <- top.C7[7:0]: 1 punto.;PIN B3 <- top.B3[7:0]: 1 punto.;"
                              "top.A1[4]: ignorato.");
        // Identifier codes are whole words: 1abc, 0ab and 1a set three different variables rather
        // than matching one another as prefixes.
        QTest::newRow("codes of one, two and three characters")
            << QByteArray("$timescale 1us $end $var wire 1 abc PA0 $end $var wire 1 ab PA1 $end "
                          "$var wire 1 a PA2 $end $enddefinitions $end #0 1abc 0ab 1a #3 0abc")
            << int(VcdTimescale::Microsecond)
            << QByteArray("PIN PA0 -I 1 0;PIN PA0 -I 0 3;PIN PA1 -I 0 0;PIN PA2 -I 1 0")
            << QStringLiteral("PIN A0 <- PA0: 2 punti.;PIN A1 <- PA1: 1 punto.;"
                              "PIN A2 <- PA2: 1 punto.");
        // Both variables share code '!', so every change reaches PA0 and PA4 alike; PA4 under the
        // outputs scope comes back as -O, and PA0 under inputs as -I.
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
        // importVcd shows no message box; it only returns its report or warning.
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
        // b101 needs three bits, but PA0 is declared 2 bits wide.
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

    // A dump past a limit is refused, naming the line, before it can fill the memory; one at the
    // limits is read, its one scope kept once for all its variables. Read from a file, in pieces.
    void limits_data() {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QString>("error"); // empty: read
        // Each variable gets code c<i> and a name exactly nameLength long, with 'v' padding ahead
        // of the index so names stay distinct; count 3 and length 8 give vvvvvvv0, vvvvvvv1 and
        // vvvvvvv2.
        const auto variables = [](int count, int nameLength) {
            QByteArray text;
            for (int i = 0; i < count; ++i) {
                const QByteArray n = QByteArray::number(i);
                text += "$var wire 1 c" + n + ' ' + QByteArray(nameLength - n.size(), 'v') + n +
                        " $end\n";
            }
            return text;
        };
        const auto scope = [](qsizetype nameLength) {
            return "$scope module " + QByteArray(nameLength, 's') + " $end\n";
        };
        const QByteArray head = "$timescale 1us $end\n";
        const QByteArray tail = "$enddefinitions $end\n#0\n1c0\n#5\n0c0\n";
        QTest::newRow("a scope name of 1 MiB and 3000 variables")
            << head + scope(1 << 20) + variables(3000, 8) + tail
            << QStringLiteral("Riga 2: riga più lunga di 1048576 caratteri.");
        QTest::newRow("a scope name too long")
            << head + scope(VcdMaxName + 1) + variables(3, 8) + tail
            << QStringLiteral("Riga 2: nome più lungo di 256 caratteri.");
        QTest::newRow("a variable name too long")
            << head + variables(2, 8) + variables(1, VcdMaxName + 1) + tail
            << QStringLiteral("Riga 4: nome più lungo di 256 caratteri.");
        QTest::newRow("an identifier code too long")
            << head + "$var wire 1 " + QByteArray(VcdMaxName + 1, 'c') + " PA0 $end\n" + tail
            << QStringLiteral("Riga 2: nome più lungo di 256 caratteri.");
        QTest::newRow("too many variables")
            << head + scope(8) + variables(VcdMaxVariables + 1, 8) + tail
            << QStringLiteral("Riga 4099: più di 4096 variabili.");
        QTest::newRow("scopes nested past the longest full name")
            << head + scope(250) + scope(250) + scope(250) + scope(250) + scope(250) +
                   variables(1, 8) + tail
            << QStringLiteral("Riga 6: nome completo più lungo di 1024 caratteri.");
        QTest::newRow("a full name too long at its variable")
            << head + scope(250) + scope(250) + scope(250) + scope(250) + variables(1, 30) + tail
            << QStringLiteral("Riga 6: nome completo più lungo di 1024 caratteri.");
        QTest::newRow("a value line too long")
            << head + variables(1, 8) + "$enddefinitions $end\n#0\nb" +
                   QByteArray(VcdMaxLine, '0') + " c0\n"
            << QStringLiteral("Riga 5: riga più lunga di 1048576 caratteri.");
        // One scope of VcdMaxName characters over 4096 variables of VcdMaxName characters gives
        // full names of 256 + 1 + 256 = 513, within every limit.
        QTest::newRow("the most variables, with the longest names")
            << head + scope(VcdMaxName) + variables(VcdMaxVariables, VcdMaxName) + tail
            << QString();
        // "$comment " takes 9 characters and " $end" takes 5, so VcdMaxLine - 14 filler characters
        // make the line exactly VcdMaxLine long; the megabyte of blank lines must still read.
        QTest::newRow("a line at the limit, and 1 MiB of blank lines")
            << head + variables(1, 8) + "$comment " + QByteArray(VcdMaxLine - 14, 'c') + " $end\n" +
                   QByteArray(1 << 20, '\n') + tail
            << QString();
    }
    void limits() {
        QFETCH(QByteArray, dump);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("big.vcd"));
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(dump), dump.size());
        file.close();
        // readVcdFile reads the file in pieces, and readVcd reads the same text whole; both must
        // give the same error, or none.
        const VcdDump read = readVcdFile(name);
        QCOMPARE(read.error, error);
        QCOMPARE(readVcd(dump).error, error);
        if (!error.isEmpty())
            return;
        QVERIFY(read.ok);
        // All variables hang under at most one scope, kept once rather than once per variable, and
        // the first variable's two changes come through.
        QVERIFY(read.scopes.size() <= 1);
        QCOMPARE(read.changesOf(read.variables[0]).size(), size_t(2));
    }

    // Read in pieces from a file, a dump gives what it gives read whole: words cut at every
    // place a piece may end, variables sharing their changes, a scope met again.
    void readingInPiecesGivesTheSameDump() {
        ScriptedPlatform platform;
        auto full = std::make_unique<SignalStore>(platform);
        // A fixed seed makes the random store and the blanks the same on every run.
        QRandomGenerator random(41);
        for (int i = 0; i < PinCount; ++i) {
            const int16_t type = int16_t(i % 3);
            int32_t t = 0;
            // Each pin is filled to MaxPoints with times growing by 1 to 150 each, so with 5000
            // points the last time is at most 4999 × 150 = 749850, inside the store's range.
            for (int k = 0; k < MaxPoints; ++k) {
                full->points[portOf(i)][bitOf(i)][k] = {
                    int16_t(type == Analog ? random.bounded(256) : random.bounded(2)), t};
                t += int32_t(1 + random.bounded(150));
            }
            full->pin(i) = {MaxPoints, type};
        }
        QByteArray dump = vcdText(*full, VcdTimescale::Nanosecond);
        // A second declaration of the first code in the scope met again, and blanks of every
        // length to move the words across the pieces' ends.
        dump.replace("$enddefinitions", "$scope module PORTA $end $var wire 1 ! again $end "
                                        "$upscope $end $enddefinitions");
        // Each line gets 0 to 2 trailing blanks, which shifts words to different offsets against
        // the ends of the pieces the file reader takes.
        QByteArray spaced;
        for (const QByteArray& line : dump.split('\n'))
            spaced += line + QByteArray(int(random.bounded(3)), ' ') + '\n';
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("full.vcd"));
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(spaced);
        file.close();
        const VcdDump whole = readVcd(spaced);
        const VcdDump pieces = readVcdFile(name);
        QVERIFY2(whole.ok, qPrintable(whole.error));
        QVERIFY2(pieces.ok, qPrintable(pieces.error));
        QCOMPARE(pieces.times, whole.times);
        // The extra declaration adds a variable but no trace, because it reuses PA0's code, and
        // reopening PORTA adds no scope, as PORTA.again and the fixed scope count show.
        QCOMPARE(pieces.variables.size(), size_t(PinCount + 1));
        QCOMPARE(pieces.scopes.size(), size_t(9));
        QCOMPARE(pieces.traces.size(), size_t(PinCount));
        QCOMPARE(pieces.fullName(pieces.variables.back()), QStringLiteral("PORTA.again"));
        const auto pa0 = std::find_if(pieces.variables.begin(), pieces.variables.end(),
                                      [](const VcdSignal& v) { return v.name == "PA0"; });
        QCOMPARE(pieces.variables.back().trace, pa0->trace);
        for (size_t i = 0; i < pieces.variables.size(); ++i) {
            QCOMPARE(pieces.fullName(pieces.variables[i]), whole.fullName(whole.variables[i]));
            const auto& a = pieces.changesOf(pieces.variables[i]);
            const auto& b = whole.changesOf(whole.variables[i]);
            QVERIFY(std::equal(a.begin(), a.end(), b.begin(), b.end(), [](auto x, auto y) {
                return x.time == y.time && x.value == y.value;
            }));
        }
        std::vector<int> pins = suggestedMapping(pieces);
        // The extra variable is kept off every pin, so only the exported signals are imported and
        // the result must equal the original store.
        pins.back() = -1;
        auto back = std::make_unique<SignalStore>(platform);
        QVERIFY(importVcd(pieces, pins, VcdTimescale::Nanosecond, *back).ok);
        QCOMPARE(pinFileText(*back), pinFileText(*full));
    }

    // Too many points, times past the end or two signals on one pin: refused, nothing changed.
    void refusals_data() {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QString>("warning");
        // Changes at times 0 to MaxPoints alternate between 1 and 0, making MaxPoints + 1 points,
        // one over the limit.
        QByteArray many = "$timescale 1us $end $var wire 1 ! PB2 $end $enddefinitions $end\n";
        for (int t = 0; t <= MaxPoints; ++t)
            many += '#' + QByteArray::number(t) + ' ' + char('0' + t % 2) + "!\n";
        QTest::newRow("too many points")
            << many
            << QStringLiteral(
                   "Il PIN B2 (PB2) avrebbe più di 5000 punti: nulla è stato importato.");
        // 1000000000 ns is 1000000 µs, one past 999999.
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
        // Every variable is forced onto pin B2, which already holds an analog point, so the
        // two-signal row collides and the other rows are refused for B2's own limits.
        pins.assign(pins.size(), pinIndexOf(1, 2));
        const VcdImport done = importVcd(read, pins, VcdTimescale::Microsecond, *store);
        QVERIFY(!done.ok);
        QCOMPARE(done.warning, warning);
        // A refusal must leave the prefilled lines exactly as they were.
        QCOMPARE(linesOf(*store), before);
    }

    // Damaged dumps never crash the reader or the import, nor overfill a pin.
    void damagedDumpsAreSafe() {
        ScriptedPlatform platform;
        const auto original = storeFromLines(platform, everyKind());
        const QByteArray dump = vcdText(*original, VcdTimescale::Microsecond);
        QRandomGenerator random(23);
        auto store = std::make_unique<SignalStore>(platform);
        // Each of 300 rounds overwrites 4 random bytes with characters from a set of values, time
        // and command marks and blanks, then cuts the text at a random length from empty to whole.
        for (int round = 0; round < 300; ++round) {
            QByteArray damaged = dump;
            for (int k = 0; k < 4; ++k) {
                const qsizetype at = random.bounded(damaged.size());
                damaged[at] = "01xzb#$! \n"[random.bounded(10)];
            }
            damaged.truncate(random.bounded(damaged.size() + 1));
            const VcdDump read = readVcd(damaged);
            // Counts are cleared every round, so the bound is checked against this round's import
            // alone.
            store->clearCounts();
            if (!read.ok) {
                QVERIFY(read.error.startsWith(QStringLiteral("Riga ")));
                continue;
            }
            // The import may refuse; only the per-pin bound of MaxPoints is checked.
            importVcd(read, suggestedMapping(read), VcdTimescale::Microsecond, *store);
            for (int pin = 0; pin < PinCount; ++pin)
                QVERIFY(store->pin(pin).pointCount <= MaxPoints);
        }
    }

    void suggestedPins_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pin");
        // A pin number is port × 8 + bit, so PORTB.7 is 15 and C7 is 23; port D, bit 8, a
        // two-digit bit and a whole-port range all give -1.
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
