/*
 * Tests the pin-file reader, writer, sorter and error report against a SignalStore built on a
 * ScriptedPlatform. init gives each test a fresh store, and cleanup requires that no message box
 * was raised through the platform. Most load tests write their bytes to a file in the temporary
 * directory and pass it to readPinFile. describe then renders the store as text, so a whole
 * expected result fits in one data-row string. Data-driven rows cover line ends, quoting, commas,
 * number forms, and which error bits each bent line raises.
 */
#include "files/PinFile.h"
#include "signal/SignalStore.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Bytes of a literal, embedded NUL bytes included.
template <size_t N> QByteArray bytes(const char (&text)[N]) {
    // N - 1 drops the literal's own terminating NUL while keeping any embedded ones; for example,
    // bytes("a\0b") gives three bytes. Building from a bare const char* would stop at the first
    // NUL and cut the NUL-byte rows short.
    return QByteArray(text, N - 1);
}

// The pins that hold points, in pin order: "A3 I 1@1000 0@2000; B0 A 2@50".
QString describe(const SignalStore& store) {
    QStringList pins;
    // Walks pin indexes in order and reaches each point through portOf and bitOf, so the text
    // lists pins in pin order, whatever the port/bit layout of the arrays.
    for (int i = 0; i < PinCount; ++i) {
        const PinSlot& slot = store.pin(i);
        // Pins with a zero or negative count are left out, so an empty store describes as an empty
        // string.
        if (slot.pointCount <= 0)
            continue;
        QString text = pinLetterDigit(i) + QLatin1Char(' ');
        switch (slot.type) {
        case Output:
            text += QLatin1Char('O');
            break;
        case Input:
            text += QLatin1Char('I');
            break;
        case Analog:
            text += QLatin1Char('A');
            break;
        default:
            // A type outside the three known ones prints as its number.
            text += QString::number(slot.type);
        }
        for (int k = 0; k < slot.pointCount; ++k) {
            const SignalPoint& p = store.points[portOf(i)][bitOf(i)][k];
            text += QStringLiteral(" %1@%2").arg(p.value).arg(p.time);
        }
        pins << text;
    }
    return pins.join(QStringLiteral("; "));
}

// A device that hands out some bytes and then fails, as a disk might part-way through a file.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(QByteArray good) : good_(std::move(good)) {}

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // Once the good bytes are spent it returns -1, which QIODevice takes as a read error
        // rather than end of file (that would be 0), so the reader sees a failure part-way
        // through.
        if (pos_ >= good_.size())
            return -1;
        // Clamps the copy to the bytes still left, so a large maxSize never reads past good_.
        const qint64 n = std::min(maxSize, qint64(good_.size()) - pos_);
        memcpy(data, good_.constData() + pos_, size_t(n));
        pos_ += n;
        return n;
    }
    // Writing always fails; the device is only ever opened read-only.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray good_;
    qint64 pos_ = 0;
};

} // namespace

class PinFileTest : public QObject {
    Q_OBJECT

    ScriptedPlatform platform_;
    // Rebuilt by init before each test, so no test sees points or types left by another.
    std::unique_ptr<SignalStore> store_;
    QTemporaryDir dir_;

    // qFatal stops the whole run when the file cannot be written in full, so no test ever runs
    // against a short file.
    QString writeFile(const QString& name, const QByteArray& content) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write the test file %s", qPrintable(path));
        return path;
    }
    QByteArray readBack(const QString& path) {
        QFile file(path);
        // The marker text makes a failed open compare unequal to every expected content, the empty
        // one included.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    // Every load reuses the one name "load.in", overwriting the file of the previous load.
    PinFileLoad load(const QByteArray& content) {
        return readPinFile(*store_, writeFile(QStringLiteral("load.in"), content));
    }

private slots:
    void init() { store_ = std::make_unique<SignalStore>(platform_); }
    void cleanup() { QVERIFY(platform_.boxes.isEmpty()); }

    // Each row gives the file bytes, the OR of the error bits expected, and the describe text of
    // the resulting store.
    void readsLines_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("errors");
        QTest::addColumn<QString>("pins");

        const QString a3 = QStringLiteral("A3 I 1@1000");
        QTest::newRow("written form") << bytes("PIN PA3 -I 1 1000\r\n") << 0 << a3;
        QTest::newRow("lower case") << bytes("pin pa3 -i 1 1000\r\n") << 0 << a3;
        // Blanks inside a number are skipped, so "10 00" reads as 1000.
        QTest::newRow("blanks inside the time") << bytes("PIN PA3 -I 1 10 00\r\n") << 0 << a3;
        QTest::newRow("blanks before and after the item")
            << bytes(" \t PIN PA3 -I 1 1000 \t \r\n") << 0 << a3;
        QTest::newRow("no line end at the end") << bytes("PIN PA3 -I 1 1000") << 0 << a3;
        // The empty value column between the two blanks reads as 0.
        QTest::newRow("two blanks: value 0")
            << bytes("PIN PA3 -I  1000\r\n") << 0 << QStringLiteral("A3 I 0@1000");
        QTest::newRow("blank lines anywhere")
            << bytes("\r\n  \r\nPIN PA3 -I 1 1000\r\n\r\n\t\r\n\r\n") << 0 << a3;
        // 2.5 rounds to 2 and 10.5 to 10 (half to even); &HFF reads as 255 and &H10 as 16.
        QTest::newRow("value and time rounded half to even, hex")
            << bytes("PIN PC7 -A 2.5 10.5\r\nPIN PC7 -A &HFF &H10\r\n") << 0
            << QStringLiteral("C7 A 2@10 255@16");
        QTest::newRow("bit not a digit reads as 0")
            << bytes("PIN PBX -O 1 10\r\n") << 0 << QStringLiteral("B0 O 1@10");
        // 32767 and -32768 decode as values but lie outside 0..255 on an analog pin, so they raise
        // ErrValueOverflow and are still stored. 2147483647 decodes as a time, but it is past
        // 999999, so it raises ErrTimeOverflow and is not stored.
        QTest::newRow("boundaries that decode")
            << bytes(
                   "PIN PA0 -A 32767 0\r\nPIN PA0 -A -32768 999999\r\nPIN PA0 -A 1 2147483647\r\n")
            << (ErrValueOverflow | ErrTimeOverflow) << QStringLiteral("A0 A 32767@0 -32768@999999");

        QTest::newRow("LF line ends")
            << bytes("PIN PA0 -O 1 10\nPIN PA0 -O 0 20\n") << 0 << QStringLiteral("A0 O 1@10 0@20");
        QTest::newRow("CR line ends")
            << bytes("PIN PA0 -O 1 10\rPIN PA0 -O 0 20\r") << 0 << QStringLiteral("A0 O 1@10 0@20");
        // "\r\r\n" and "\n\r" read as line ends with blank lines between, which are ignored, so
        // three points result.
        QTest::newRow("mixed line ends")
            << bytes("PIN PA0 -O 1 10\r\r\nPIN PA0 -O 0 20\n\rPIN PA0 -O 1 30") << 0
            << QStringLiteral("A0 O 1@10 0@20 1@30");
        // After a comma the next item starts on the same line, and the empty items made by ",,"
        // add nothing.
        QTest::newRow("comma ends an item") << bytes("PIN PA0 -O 1 10,  PIN PA1 -O 0 20,\r\n,,\r\n")
                                            << 0 << QStringLiteral("A0 O 1@10; A1 O 0@20");
        // Inside the quotes the comma is kept and ends the time at 1. Everything after the closing
        // quote, up to the next comma, is dropped, so PB0 is never read.
        QTest::newRow("quoted item keeps its comma, drops what follows")
            << bytes("\"PIN PA0 -A 7 1,5\" PIN PB0 -A 1 1, PIN PA1 -O 0 20\r\n") << 0
            << QStringLiteral("A0 A 7@1; A1 O 0@20");
        // An unclosed quote ends with its line, and the next line reads as usual.
        QTest::newRow("quote unclosed at the line end")
            << bytes("\"PIN PA0 -O 1 10\r\nPIN PA1 -O 0 20\r\n") << 0
            << QStringLiteral("A0 O 1@10; A1 O 0@20");
        QTest::newRow("byte-order mark at the start")
            << bytes("\xEF\xBB\xBFPIN PA0 -O 1 10\r\n") << 0 << QStringLiteral("A0 O 1@10");
        // The mark is skipped only at the file's start; elsewhere its bytes stop the line from
        // reading as PIN P.
        QTest::newRow("byte-order mark elsewhere")
            << bytes("PIN PA0 -O 1 10\r\n\xEF\xBB\xBFPIN PA1 -O 1 10\r\n") << int(ErrBadFormat)
            << QStringLiteral("A0 O 1@10");
        // The all-NUL line and the line that starts with NUL are bad formats that store nothing;
        // in "2\0 0" the time reads as 2.
        QTest::newRow("NUL bytes are characters")
            << bytes("PIN PA0 -O 1 10\r\n\0\0\0\r\nPIN PA1 -O 1 2\0 0\r\n\0PIN PA2 -O 1 5\r\n")
            << int(ErrBadFormat) << QStringLiteral("A0 O 1@10; A1 O 1@2");

        // Value 2 on an input line raises ErrAnalogValue and retypes B0 as analog, so the later -I
        // line mismatches that type and is stored anyway.
        QTest::newRow("analog value makes the pin analog")
            << bytes("PIN PB0 -I 0 10\r\nPIN PB0 -I 2 50\r\nPIN PB0 -I 1 60\r\n")
            << (ErrAnalogValue | ErrTypeMismatch) << QStringLiteral("B0 A 0@10 2@50 1@60");
        QTest::newRow("value above 255 on a digital line is only analog")
            << bytes("PIN PC0 -O 300 5\r\n") << int(ErrAnalogValue) << QStringLiteral("C0 A 300@5");
        // Values outside 0..255 raise the overflow bit yet are stored, on the analog C7 and the
        // output C6 alike.
        QTest::newRow("value overflow stored")
            << bytes("PIN PC7 -A 256 5\r\nPIN PC7 -A -1 6\r\nPIN PC6 -O -1 7\r\n")
            << int(ErrValueOverflow) << QStringLiteral("C6 O -1@7; C7 A 256@5 -1@6");
        // Only times in 0..999999 are kept: 1000000 and -1 raise ErrTimeOverflow and store
        // nothing.
        QTest::newRow("time limits")
            << bytes("PIN PA0 -O 1 999999\r\nPIN PA0 -O 1 1000000\r\nPIN PA0 -O 1 -1\r\n")
            << int(ErrTimeOverflow) << QStringLiteral("A0 O 1@999999");
        // Type codes are matched without regard to case; the unknown -X stores nothing.
        QTest::newRow("unknown type not stored")
            << bytes("PIN PA0 -X 1 10\r\nPIN PA1 -o 1 10\r\n") << int(ErrUnknownType)
            << QStringLiteral("A1 O 1@10");
        // The -X line is checked against the type carried from the line before (Analog, from B0),
        // which differs from A0's Input, so it raises a mismatch as well.
        QTest::newRow("line type carried past an unknown type")
            << bytes("PIN PA0 -I 1 10\r\nPIN PB0 -A 7 10\r\nPIN PA0 -X 1 20\r\n")
            << (ErrUnknownType | ErrTypeMismatch) << QStringLiteral("A0 I 1@10; B0 A 7@10");
        QTest::newRow("type mismatch stored")
            << bytes("PIN PA0 -I 1 10\r\nPIN PA0 -O 0 20\r\n") << int(ErrTypeMismatch)
            << QStringLiteral("A0 I 1@10 0@20");
        // "PIN Q" is a bad format and stores nothing, yet value 5 still makes B0 analog.
        QTest::newRow("not PIN P: not stored, still retypes")
            << bytes("PIN PB0 -I 1 5\r\nPIN QB0 -I 5 10\r\n") << (ErrBadFormat | ErrAnalogValue)
            << QStringLiteral("B0 A 1@5");
        QTest::newRow("time overflow: not stored, still retypes")
            << bytes("PIN PB0 -I 1 5\r\nPIN PB0 -I 5 2000000\r\n")
            << (ErrTimeOverflow | ErrAnalogValue) << QStringLiteral("B0 A 1@5");
        // The blank after the value ends it, but no time follows, so the line is a bad format and
        // the store stays empty.
        QTest::newRow("missing time after a trailing blank")
            << bytes("PIN PA3 -I 1 \r\n") << int(ErrBadFormat) << QString();
    }
    void readsLines() {
        QFETCH(QByteArray, content);
        QFETCH(int, errors);
        QFETCH(QString, pins);
        const PinFileLoad result = load(content);
        // Each row's bytes, however bent, leave the file readable; only the error bits and the
        // store differ.
        QVERIFY(result.readable);
        QCOMPARE(result.errors, errors);
        QCOMPARE(describe(*store_), pins);
    }

    // A line the columns cannot decode raises the format error and nothing else: it stores
    // nothing, retypes no pin and leaves the carried type as the line before set it.
    void undecodableLineChangesNothing_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("three characters") << bytes("PIN");
        QTest::newRow("five characters") << bytes("PIN P");
        QTest::newRow("port D") << bytes("PIN PD0 -A 5 10");
        QTest::newRow("port below A") << bytes("PIN P@0 -A 5 10");
        // A byte above ASCII stands where the port letter goes.
        QTest::newRow("port a Latin-1 letter") << bytes("PIN P\xC1\x30 -A 5 10");
        QTest::newRow("bit 8") << bytes("PIN PA8 -A 5 10");
        QTest::newRow("bit 9") << bytes("PIN PA9 -A 5 10");
        // Without a blank after the value there is no time column.
        QTest::newRow("no blank after the value") << bytes("PIN PA0 -A 1234567890");
        QTest::newRow("no time") << bytes("PIN PA0 -A 5");
        QTest::newRow("no time, blanks after") << bytes("PIN PA0 -A 5 \t ");
        QTest::newRow("value too large") << bytes("PIN PA0 -A 32768 10");
        QTest::newRow("value too small") << bytes("PIN PA0 -A -32769 10");
        // 32767.5 rounds to 32768, one past the 16-bit range.
        QTest::newRow("value rounds out of range") << bytes("PIN PA0 -A 32767.5 10");
        QTest::newRow("value hex above 16 bits") << bytes("PIN PA0 -A &HFFFF 10");
        QTest::newRow("value exponent") << bytes("PIN PA0 -A 1E9 10");
        QTest::newRow("time too large") << bytes("PIN PA0 -A 5 2147483648");
        QTest::newRow("time too small") << bytes("PIN PA0 -A 5 -9E10");
        QTest::newRow("time exponent") << bytes("PIN PA0 -A 5 9E99");
        // Both the prefix and the time are wrong, yet a line the columns cannot decode still
        // raises only the format error.
        QTest::newRow("not PIN P as well") << bytes("XIN PA0 -A 5 99999999999");
    }
    void undecodableLineChangesNothing() {
        QFETCH(QByteArray, line);
        // A decoded "-A 5" line would make A0 analog, carry Analog to the "-X" line and so
        // raise a type mismatch there.
        const PinFileLoad result =
            load("PIN PA0 -I 1 10\r\n" + line + "\r\nPIN PA0 -X 0 20\r\nPIN PA1 -X 0 20\r\n");
        QVERIFY(result.readable);
        // The unknown-type lines raise no mismatch, which shows the carried type is still the
        // Input set by the first line.
        QCOMPARE(result.errors, ErrBadFormat | ErrUnknownType);
        QCOMPARE(describe(*store_), QStringLiteral("A0 I 1@10"));
        // A1 holds no points, yet its type reads Input, the type carried from the first line; a
        // decoded middle line would have carried Analog instead.
        QCOMPARE(store_->pins[0][1].type, int16_t(Input));
    }

    void fullPinKeepsTheFirst5000() {
        // Times fall, so the kept points show file order before sorting.
        QByteArray content;
        // Writes MaxPoints + 2 lines whose times fall by 10, from 10 * (MaxPoints + 2) down to 10.
        // The kept first MaxPoints therefore end at time 30.
        for (int k = 0; k <= MaxPoints + 1; ++k)
            content += "PIN PA0 -O 0 " + QByteArray::number(10 * (MaxPoints + 2 - k)) + "\r\n";
        content += "PIN PA1 -O 1 7\r\n";
        const PinFileLoad result = load(content);
        // The two extra points only raise ErrTooManyPoints; the A1 line after them is still read.
        QCOMPARE(result.errors, ErrTooManyPoints);
        QCOMPARE(store_->pins[0][0].pointCount, MaxPoints);
        QCOMPARE(store_->points[0][0][0].time, 10 * (MaxPoints + 2));
        QCOMPARE(store_->points[0][0][MaxPoints - 1].time, 30);
        QCOMPARE(store_->pins[0][1].pointCount, int16_t(1));

        // Sorting puts the kept times in ascending order, so 30 comes first and the largest last.
        sortPins(*store_);
        QCOMPARE(store_->points[0][0][0].time, 30);
        QCOMPARE(store_->points[0][0][MaxPoints - 1].time, 10 * (MaxPoints + 2));
    }

    void sortKeepsFileOrderOfEqualTimes() {
        load("PIN PA0 -A 1 30\r\nPIN PA0 -A 2 10\r\nPIN PA0 -A 3 20\r\nPIN PA0 -A 4 10\r\n"
             "PIN PA0 -A 5 5\r\nPIN PA0 -A 6 30\r\nPIN PA0 -A 7 10\r\n");
        sortPins(*store_);
        // Equal times keep their file order: the points at 10 stay in the order 2, 4, 7, and those
        // at 30 in the order 1, 6.
        QCOMPARE(describe(*store_), QStringLiteral("A0 A 5@5 2@10 4@10 7@10 3@20 1@30 6@30"));
    }

    // Random pins with many equal times, against the insertion sort that defines the order.
    void sortMatchesInsertionSort() {
        QRandomGenerator random(1234);
        std::vector<std::vector<SignalPoint>> expected(PinCount);
        for (int i = 0; i < PinCount; ++i) {
            // The first three pins are filled to MaxPoints; the others get 0 to 199 points.
            const int n = i < 3 ? MaxPoints : int(random.bounded(200));
            store_->pin(i).pointCount = int16_t(n);
            // Pin 1 falls strictly (written newest first), pin 2 falls with equal neighbours.
            for (int k = 0; k < n; ++k)
                store_->points[portOf(i)][bitOf(i)][k] = {int16_t(k),
                                                          int32_t(i == 1   ? n - k
                                                                  : i == 2 ? (n - k) / 2
                                                                           : random.bounded(50))};
            // Each value is the point's file position, so the comparison also catches equal-time
            // points that swap places.
            std::vector<SignalPoint> pts(store_->points[portOf(i)][bitOf(i)],
                                         store_->points[portOf(i)][bitOf(i)] + n);
            for (int k = 1; k < n; ++k) {
                // A point not below its predecessor is already in place.
                if (pts[size_t(k)].time >= pts[size_t(k - 1)].time)
                    continue;
                int l = 0;
                // Finds the first point whose time is strictly greater, so the moved point lands
                // after every equal time, which is what keeps the sort stable. The loop ends by k
                // - 1 at the latest, since that point's time is greater.
                while (!(pts[size_t(k)].time < pts[size_t(l)].time))
                    ++l;
                const SignalPoint moved = pts[size_t(k)];
                for (int j = k; j > l; --j)
                    pts[size_t(j)] = pts[size_t(j - 1)];
                pts[size_t(l)] = moved;
            }
            expected[size_t(i)] = pts;
        }
        sortPins(*store_);
        for (int i = 0; i < PinCount; ++i) {
            for (int k = 0; k < store_->pin(i).pointCount; ++k) {
                const SignalPoint& p = store_->points[portOf(i)][bitOf(i)][k];
                QCOMPARE(p.time, expected[size_t(i)][size_t(k)].time);
                QCOMPARE(p.value, expected[size_t(i)][size_t(k)].value);
            }
        }
    }

    void reportListsEachKindOnceInBitOrder_data() {
        QTest::addColumn<int>("errors");
        QTest::addColumn<QString>("report");
        // One text per error bit, from bit 1 up to bit 64, each ending in a bare "\r".
        const QString texts[] = {
            QStringLiteral("Valore analogico per un tipo definito digitale.\r"),
            QStringLiteral("Incongruenza tra tipo utilizzato e quello definito.\r"),
            QStringLiteral("Overflow nei tempi (<0 o >999999).\r"),
            QStringLiteral("Tipo di dati non gestito (Sono validi solo I,O,A).\r"),
            QStringLiteral("Formato non riconosciuto (PIN Pxn -t v t).\r"),
            QStringLiteral("Troppi dati per un solo pin (Max 5000).\r"),
            QStringLiteral("Overflow nei valori.\r"),
        };
        QTest::newRow("none") << 0 << QString();
        for (int b = 0; b < 7; ++b)
            QTest::addRow("bit %d", 1 << b) << (1 << b) << texts[b];
        // 65 is bits 1 and 64, listed lowest bit first.
        QTest::newRow("64 and 1") << 65 << texts[0] + texts[6];
        QTest::newRow("all") << 127
                             << texts[0] + texts[1] + texts[2] + texts[3] + texts[4] + texts[5] +
                                    texts[6];
    }
    void reportListsEachKindOnceInBitOrder() {
        QFETCH(int, errors);
        QFETCH(QString, report);
        QCOMPARE(pinFileReport(uint16_t(errors)), report);
    }

    void writesLinesInPinOrder() {
        // PinSlot braces are {pointCount, type}, as the writes below show.
        store_->pins[2][7] = {1, 5}; // a type the program does not know is written as analog
        store_->points[2][7][0] = {-3, 0};
        store_->pins[0][0] = {2, Output};
        store_->points[0][0][0] = {0, 0};
        store_->points[0][0][1] = {1, 999999};
        store_->pins[1][3] = {1, Input};
        // A negative time is written as it stands, with no range check on writing.
        store_->points[1][3][0] = {1, -20};
        store_->pins[0][5] = {-1, Input}; // no points: not written
        store_->pins[1][4] = {1, Analog};
        store_->points[1][4][0] = {-32768, 2147483647};
        const QString path = dir_.filePath(QStringLiteral("out.out"));
        QVERIFY(writePinFile(*store_, path));
        // Each point becomes "PIN P", the port letter and bit, the type code, the value and the
        // time, ending in CRLF, in pin order.
        QCOMPARE(readBack(path), QByteArray("PIN PA0 -O 0 0\r\n"
                                            "PIN PA0 -O 1 999999\r\n"
                                            "PIN PB3 -I 1 -20\r\n"
                                            "PIN PB4 -A -32768 2147483647\r\n"
                                            "PIN PC7 -A -3 0\r\n"));
    }

    void emptyStoreWritesEmptyFile() {
        // The target already holds a line, so the test shows that writing replaces it.
        const QString path = writeFile(QStringLiteral("old.in"), "PIN PA0 -O 1 10\r\n");
        QVERIFY(writePinFile(*store_, path));
        QVERIFY(QFileInfo(path).isFile());
        // An empty store still writes the file, and it ends up empty.
        QCOMPARE(readBack(path), QByteArray());
    }

    void emptyFileLoadsNothing() {
        const PinFileLoad result = load(QByteArray());
        QVERIFY(result.readable);
        QCOMPARE(result.errors, 0);
        QCOMPARE(describe(*store_), QString());
    }

    void writeThenReadGivesTheSameStore() {
        // The largest document, with every type and the extreme values and times in range.
        auto stored = std::make_unique<SignalStore>(platform_);
        SignalStore& written = *stored;
        QRandomGenerator random(99);
        for (int i = 0; i < PinCount; ++i) {
            PinSlot& slot = written.pin(i);
            slot.type = int16_t(i % 3);
            // Pin 5 is left empty, so the round trip also covers pins that are not written.
            slot.pointCount = i == 5 ? 0 : MaxPoints;
            // Values stay in the range each type accepts (0..1 digital, 0..255 analog), so reading
            // raises no error.
            const int top = slot.type == Analog ? 256 : 2;
            for (int k = 0; k < MaxPoints; ++k)
                written.points[portOf(i)][bitOf(i)][k] = {int16_t(random.bounded(top)),
                                                          int32_t(k * 199)};
        }
        written.points[0][0][MaxPoints - 1].time = MaxTime;
        const QString path = dir_.filePath(QStringLiteral("round.in"));
        QVERIFY(writePinFile(written, path));
        const PinFileLoad result = readPinFile(*store_, path);
        QVERIFY(result.readable);
        QCOMPARE(result.errors, 0);
        sortPins(*store_);
        QCOMPARE(describe(*store_), describe(written));
    }

    void unreadableFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("missing.in");
        QTest::newRow("directory") << QStringLiteral("folder.in");
    }
    void unreadableFile() {
        QFETCH(QString, name);
        // Made for every row, so the "directory" row finds a folder named like a pin file.
        QDir(dir_.path()).mkdir(QStringLiteral("folder.in"));
        QVERIFY(!readPinFile(*store_, dir_.filePath(name)).readable);
        QCOMPARE(describe(*store_), QString());
    }

    void readErrorPartWay() {
        // Two full lines arrive before the failure, yet the load as a whole reports unreadable.
        FailingDevice device("PIN PA0 -O 1 10\r\nPIN PA0 -O 0 20\r\nPIN PA");
        QVERIFY(device.open(QIODevice::ReadOnly));
        QVERIFY(!readPinFile(*store_, device).readable);
    }

    void failedWriteLeavesTargetAlone_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("existing");
        // No row sets existing, so the check on an old target's content never runs here.
        QTest::newRow("missing directory") << QStringLiteral("nowhere/out.in") << false;
        QTest::newRow("parent is a file") << QStringLiteral("plain/out.in") << false;
        QTest::newRow("target is a directory") << QStringLiteral("folder.in") << false;
    }
    void failedWriteLeavesTargetAlone() {
        QFETCH(QString, target);
        QFETCH(bool, existing);
        writeFile(QStringLiteral("plain"), "keep");
        QDir(dir_.path()).mkpath(QStringLiteral("folder.in/inside"));
        if (existing)
            writeFile(target, "PIN PA0 -O 1 10\r\n");
        // Hidden entries are listed too, so any file left behind by the failed write would show in
        // the comparison.
        const QStringList before = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden);
        store_->pins[0][1] = {1, Input};
        store_->points[0][1][0] = {1, 5};

        // The store holds one point, so the write has content to lose when it fails.
        QVERIFY(!writePinFile(*store_, dir_.filePath(target)));
        QCOMPARE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
        QCOMPARE(readBack(dir_.filePath(QStringLiteral("plain"))), QByteArray("keep"));
        QVERIFY(QFileInfo(dir_.filePath(QStringLiteral("folder.in/inside"))).isDir());
        if (existing)
            QCOMPARE(readBack(dir_.filePath(target)), QByteArray("PIN PA0 -O 1 10\r\n"));
    }

    // Whatever the bytes, loading ends, keeps every pin within its slots and picks the reading
    // up again at the next line.
    void anyBytesLoad_data() {
        QTest::addColumn<QByteArray>("junk");
        QRandomGenerator random(7);
        // One MiB of bytes from a fixed seed, so every run sees the same junk.
        QByteArray binary(1 << 20, Qt::Uninitialized);
        for (char& c : binary)
            c = char(random.bounded(256));
        QTest::newRow("random bytes") << binary;
        QTest::newRow("random bytes with PIN lines")
            << binary.replace(QByteArray("\n"), QByteArray("\nPIN PA0 -A 1 "));
        QTest::newRow("10 MB line") << "PIN PB1 -O 1 10" + QByteArray(10 << 20, 'x');
        QTest::newRow("10 MB of blanks after a line")
            << "PIN PB1 -O 1 10" + QByteArray(10 << 20, ' ');
        QTest::newRow("10 MB quoted") << "\"PIN PB1 -O 1 10" + QByteArray(10 << 20, '\t');
        QTest::newRow("NUL bytes") << QByteArray(1 << 20, '\0');
        QTest::newRow("line ends only") << QByteArray(1 << 20, '\r');
        QTest::newRow("commas only") << QByteArray(1 << 20, ',');
    }
    void anyBytesLoad() {
        QFETCH(QByteArray, junk);
        // The line after the junk shows that reading picks up again: C7 must hold exactly that one
        // point.
        const PinFileLoad result = load(junk + "\r\nPIN PC7 -A 9 99\r\n");
        QVERIFY(result.readable);
        for (int i = 0; i < PinCount; ++i) {
            QVERIFY(store_->pin(i).pointCount >= 0);
            QVERIFY(store_->pin(i).pointCount <= MaxPoints);
        }
        QCOMPARE(store_->pins[2][7].pointCount, int16_t(1));
        QCOMPARE(store_->points[2][7][0].value, int16_t(9));
        // Sorting whatever the junk left must also end.
        sortPins(*store_);
    }

    void longLineDecodesItsColumns() {
        const PinFileLoad result = load("PIN PB1 -O 1 10" + QByteArray(10 << 20, 'x') +
                                        "\r\nPIN PB2 -O 0 20" + QByteArray(10 << 20, ' '));
        // The trailing letters and blanks after each time raise no error, even 10 MB of them.
        QCOMPARE(result.errors, 0);
        QCOMPARE(describe(*store_), QStringLiteral("B1 O 1@10; B2 O 0@20"));
    }
};
VELKARO_TEST(PinFileTest);
#include "test_pinfile.moc"
