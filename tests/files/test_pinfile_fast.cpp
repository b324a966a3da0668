// The fast reader against the former one (ReferencePinReader) on many generated files: the
// same store, slot by slot, and the same error bits, whatever the lines hold. Also the reader's
// progress and cancel, and huge sparse files.
#include "ReferencePinReader.h"
#include "files/PinFile.h"
#include "mainwindow/Form1.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Builds pin files line by line from a seed: lines as the program writes them, and lines bent
// in every way the reader has a rule for.
class LineMaker {
public:
    explicit LineMaker(quint32 seed) : random_(seed) {}

    QByteArray file(int lines) {
        QByteArray text;
        if (chance(10))
            text += "\xEF\xBB\xBF";
        // Some files push one pin past its 5000 points.
        const int fullPin = chance(8) ? int(random_.bounded(PinCount)) : -1;
        for (int i = 0; i < lines; ++i) {
            text += chance(3) ? line() : writtenLine(fullPin);
            text += lineEnd();
        }
        if (fullPin >= 0) {
            for (int k = 0; k <= MaxPoints; ++k)
                text += writtenLine(fullPin) + "\r\n";
        }
        return text;
    }

    // A line as the program writes it, for the given pin (or any pin when below 0).
    QByteArray writtenLine(int pin = -1) {
        if (pin < 0)
            pin = int(random_.bounded(PinCount));
        const char* codes[] = {" -O ", " -I ", " -A "};
        const int type = int(random_.bounded(3));
        QByteArray text = "PIN P";
        text += char('A' + pin / BitCount);
        text += char('0' + pin % BitCount);
        text += codes[type];
        text += QByteArray::number(type == 2 ? random_.bounded(256) : random_.bounded(2));
        text += ' ';
        text += QByteArray::number(random_.bounded(MaxTime + 1));
        return text;
    }

    // A line with any of its parts bent.
    QByteArray line() {
        QByteArray text =
            pick({"PIN P", "PIN P", "PIN P", "pin p", "PIN Q", "XIN P", "PIN", "", "PI"});
        text += pick({"A", "B", "C", "a", "c", "D", "@", "\xC1", ""});
        text += pick({"0", "3", "7", "8", "9", "X", ""});
        text += pick({" -I ", " -O ", " -A ", " -i ", " -a ", " -X ", "-I  ", " -A", " - "});
        text += number(false);
        text += pick({" ", " ", " ", "  ", "\t", ""});
        text += number(true);
        if (chance(10))
            text += pick({" ", "\t \t", "x", "  7"});
        if (chance(20))
            text += QByteArray(int(random_.bounded(300)), chance(2) ? ' ' : 'z');
        if (chance(15))
            text = pick({"\"", ",", " \t", "\"\"", "\0"}) + text;
        if (chance(15))
            text.insert(int(random_.bounded(text.size() + 1)), pick({",", "\"", "\0", "\t"}));
        if (chance(20))
            text += pick({",", ", PIN PB2 -A 9 9", "\" tail", "\0"});
        if (chance(40)) {
            text.clear();
            for (int i = int(random_.bounded(40)); i > 0; --i)
                text += char(random_.bounded(256));
        }
        return text;
    }

    QByteArray number(bool time) {
        switch (random_.bounded(time ? 16 : 14)) {
        case 0:
            return "0";
        case 1:
            return "1";
        case 2:
            return QByteArray::number(random_.bounded(256));
        case 3:
            return QByteArray::number(random_.bounded(40000));
        case 4:
            return "-" + QByteArray::number(random_.bounded(40000));
        case 5:
            return pick({"2.5", "3.5", "-0.5", ".5", "1.", "+7", "&HFF", "&h1f", "&O17", "&X1"});
        case 6:
            return pick({"1E2", "1e3", "2E+1", "5E-1", "1E9", "9E99", "1E", "E5", "-"});
        case 7:
            return "";
        case 8:
            return pick({"123456789", "32767", "32768", "-32768", "-32769", "000000001"});
        case 9:
            return pick({"1 0", "2\t5", " 3", "4 "});
        case 10:
            return pick({"12x", "7,5", "9\"", "x1"});
        case 11:
            return QByteArray::number(random_.bounded(MaxTime + 1));
        case 12:
            return pick({"999999", "1000000", "-1", "2147483647", "2147483648", "99999999999"});
        case 13:
            return "0000" + QByteArray::number(random_.bounded(1000));
        default:
            return QByteArray::number(random_.bounded(MaxTime + 1)) +
                   pick({"", " 00", "9", ".49", "e0"});
        }
    }

    QByteArray lineEnd() {
        if (chance(20))
            return pick({"\r\n\r\n", "\n \t\n", ",\r\n", "\r\n,,"});
        return pick({"\r\n", "\r\n", "\r\n", "\n", "\r", "\r\r\n"});
    }

    bool chance(int oneIn) { return random_.bounded(oneIn) == 0; }

private:
    QByteArray pick(std::initializer_list<const char*> choices) {
        const char* choice = *(choices.begin() + random_.bounded(int(choices.size())));
        // "\0" stands for one NUL byte.
        return *choice == 0 ? QByteArray(1, '\0') : QByteArray(choice);
    }

    QRandomGenerator random_;
};

// Where two stores differ, slot by slot, or empty when they are the same.
QString difference(const SignalStore& a, const SignalStore& b) {
    for (int port = 0; port < PortCount; ++port) {
        for (int bit = 0; bit < BitCount; ++bit) {
            const PinSlot& x = a.pins[port][bit];
            const PinSlot& y = b.pins[port][bit];
            if (x.pointCount != y.pointCount || x.type != y.type)
                return QStringLiteral("pin %1%2: %3/%4 against %5/%6")
                    .arg(QChar(u'A' + port))
                    .arg(bit)
                    .arg(x.pointCount)
                    .arg(x.type)
                    .arg(y.pointCount)
                    .arg(y.type);
            // The spare slot too: the point past the 5000th lands there in both.
            for (int k = 0; k < SlotsPerPin; ++k) {
                const SignalPoint& p = a.points[port][bit][k];
                const SignalPoint& q = b.points[port][bit][k];
                if (p.value != q.value || p.time != q.time)
                    return QStringLiteral("pin %1%2 slot %3: %4@%5 against %6@%7")
                        .arg(QChar(u'A' + port))
                        .arg(bit)
                        .arg(k)
                        .arg(p.value)
                        .arg(p.time)
                        .arg(q.value)
                        .arg(q.time);
            }
        }
    }
    return QString();
}

} // namespace

class PinFileFastTest : public QObject {
    Q_OBJECT

    ScriptedPlatform platform_;
    QTemporaryDir dir_;

    QString writeFile(const QByteArray& content) {
        const QString path = dir_.filePath(QStringLiteral("generated.in"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write the test file %s", qPrintable(path));
        return path;
    }

    // Loads the bytes with both readers; returns the error bits, failing on any difference.
    uint16_t compareReaders(const QByteArray& content) {
        const QString path = writeFile(content);
        auto fast = std::make_unique<SignalStore>(platform_);
        auto reference = std::make_unique<SignalStore>(platform_);
        const PinFileLoad got = readPinFile(*fast, path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the test file back");
        const PinFileLoad expected = referenceReadPinFile(*reference, file);
        [&] {
            QCOMPARE(got.readable, expected.readable);
            QCOMPARE(got.errors, expected.errors);
            QCOMPARE(difference(*fast, *reference), QString());
        }();
        return got.errors;
    }

private slots:
    // Hundreds of files of good and bad lines; together they raise every kind of error.
    void sameResultsAsTheFormerReader() {
        uint16_t seen = 0;
        for (quint32 seed = 1; seed <= 300; ++seed) {
            LineMaker maker(seed);
            seen |= compareReaders(maker.file(int(maker.chance(4) ? 2000 : 60)));
            if (QTest::currentTestFailed()) {
                qWarning("seed %u", seed);
                return;
            }
        }
        QCOMPARE(seen, uint16_t(127));
    }

    // Every kind of line and item state falls on the boundary between two pieces the reader
    // reads (1 MiB), one byte further each time.
    void sameResultsAcrossPieceBoundaries() {
        LineMaker maker(4242);
        QByteArray tail;
        while (tail.size() < 600)
            tail += (maker.chance(2) ? maker.line() : maker.writtenLine()) + maker.lineEnd();
        tail += "\"PIN PA1 -A 5 5" + QByteArray(100, ' ') + "\"x\r\nPIN PA2 -O 1 1" +
                QByteArray(100, '\t') + "\r\n";
        for (int shift = 0; shift < 700; shift += 3) {
            compareReaders(QByteArray((1 << 20) - shift, '\n') + tail);
            if (QTest::currentTestFailed()) {
                qWarning("shift %d", shift);
                return;
            }
        }
    }

    // Long items: the columns past the 31 decoded ones are searched, never decoded, and blanks
    // at an item's end still do not count, however many.
    void sameResultsForLongItems_data() {
        QTest::addColumn<QByteArray>("content");
        const QByteArray many(3 << 20, ' ');
        QTest::newRow("blanks after a line") << "PIN PB1 -O 1 10" + many + "\r\nPIN PB2 -I 0 3";
        QTest::newRow("blanks, then one letter") << "PIN PB1 -O 1 10" + many + "x";
        QTest::newRow("blanks ending at column 31")
            << "PIN PB1 -O 1 10" + QByteArray(15, ' ') + "y" + many;
        QTest::newRow("tabs and blanks, quoted")
            << "\"PIN PB1 -O 1 10" + QByteArray(3 << 20, '\t') + "\"tail\r\nPIN PC0 -A 7 7";
        QTest::newRow("one huge line of letters") << "PIN PC7 -A 200 10" + QByteArray(3 << 20, 'x');
        QTest::newRow("NUL bytes") << QByteArray(3 << 20, '\0');
        QTest::newRow("commas and line ends")
            << QByteArray(1 << 20, ',') + QByteArray(1 << 20, '\r');
    }
    void sameResultsForLongItems() {
        QFETCH(QByteArray, content);
        compareReaders(content);
    }

    // The callback hears of every piece and of the file's size, and can stop the load.
    void progressAndCancel() {
        QByteArray content;
        LineMaker maker(5);
        while (content.size() < (3 << 20) + 100)
            content += maker.writtenLine() + "\r\n";
        const QString path = writeFile(content);

        auto store = std::make_unique<SignalStore>(platform_);
        QList<qint64> seen;
        PinFileLoad load = readPinFile(*store, path, [&seen, &content](qint64 done, qint64 total) {
            seen << done;
            return total == content.size();
        });
        QVERIFY(load.readable);
        QVERIFY(!load.cancelled);
        QCOMPARE(seen, (QList<qint64>{1 << 20, 2 << 20, 3 << 20, content.size()}));

        store = std::make_unique<SignalStore>(platform_);
        int calls = 0;
        load = readPinFile(*store, path, [&calls](qint64, qint64) { return ++calls < 2; });
        QVERIFY(!load.readable);
        QVERIFY(load.cancelled);
        QCOMPARE(calls, 2);
    }

    // A sparse file of 4 GiB as one line: the reader passes over it at the speed of memory
    // (what that speed is belongs to the benchmarks; here it only has to end and be right).
    void hugeSparseFile() {
        const QString path = dir_.filePath(QStringLiteral("sparse.in"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("PIN PA0 -O 1 10\r\nPIN PA1 -O 1 20") == 32);
        QVERIFY(file.resize(qint64(4) << 30));
        file.close();
        auto store = std::make_unique<SignalStore>(platform_);
        qint64 reachedTotal = 0;
        const PinFileLoad load = readPinFile(*store, path, [&](qint64 done, qint64 total) {
            reachedTotal = done == total ? total : 0;
            return true;
        });
        QVERIFY(load.readable);
        QCOMPARE(load.errors, 0);
        QCOMPARE(reachedTotal, qint64(4) << 30);
        QCOMPARE(store->pins[0][0].pointCount, int16_t(1));
        QCOMPARE(store->pins[0][1].pointCount, int16_t(1));
        QCOMPARE(store->points[0][1][0].time, 20);
    }
};
VELKARO_TEST(PinFileFastTest);

// Opening a file through the main window runs the load as a long task the person can stop.
class LoadProgressTest : public QObject {
    Q_OBJECT

    // Three full pieces and a bit: the task hears of the load four times.
    static QByteArray largeFile() {
        QByteArray content;
        LineMaker maker(11);
        while (content.size() < (3 << 20) + 100)
            content += maker.writtenLine() + "\r\n";
        return content;
    }

private slots:
    void loadRunsAsALongTask() {
        AppFixture f;
        f.platform.files << f.writeFile(QStringLiteral("large.in"), largeFile());
        f.app->form1().mnuFileOpen->trigger();
        // The file has wrong lines: it is read a second time to list them, a long task too.
        QCOMPARE(f.platform.progressTexts,
                 QStringList(2, QStringLiteral("Lettura del file in corso...")));
        QCOMPARE(f.platform.progressUpdates, 8);
        QCOMPARE(f.platform.progressOpen, 0);
        // The lines mix types and overfill the pins: the report, and the points kept.
        QCOMPARE(f.platform.boxes.size(), 1);
        QCOMPARE(f.platform.boxes[0].text, pinFileReport(ErrTypeMismatch | ErrTooManyPoints));
        QCOMPARE(f.app->store().pin(0).pointCount, MaxPoints);
        QVERIFY(f.app->form2().Check1[0]->isChecked());
    }

    // A cancelled load keeps nothing and says nothing; the views show the empty store.
    void cancelLeavesTheStoreEmpty() {
        AppFixture f;
        Form1& w = f.app->form1();
        f.platform.files << f.writeFile(QStringLiteral("large.in"), largeFile());
        f.platform.cancelProgressAt = 2;
        w.mnuFileOpen->trigger();
        QCOMPARE(f.platform.progressUpdates, 2);
        QCOMPARE(f.platform.progressOpen, 0);
        QVERIFY(f.platform.boxes.isEmpty());
        QCOMPARE(f.platform.beeps, 0);
        for (int i = 0; i < PinCount; ++i) {
            QCOMPARE(f.app->store().pin(i).pointCount, int16_t(0));
            QVERIFY(!f.app->form2().Check1[size_t(i)]->isChecked());
            QVERIFY(!f.app->form2().Check1[size_t(i)]->isEnabled());
        }
        QVERIFY(!w.documentModified);
        QVERIFY(f.platform.unexpected.isEmpty());
    }
};
VELKARO_TEST(LoadProgressTest);
#include "test_pinfile_fast.moc"
