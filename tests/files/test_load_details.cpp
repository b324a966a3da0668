/*
 * Tests the per-line error details that PinFileDetails gathers while readPinFile runs. Each wrong
 * line is listed as "Riga n: text" followed by one indented line for each error kind, with CR as
 * the separator. After 1000 listed lines the rest are only counted. Long lines are cut at 80
 * characters followed by " ...", and control characters show as "?". The tests also check that
 * attaching the details leaves the store and the error bits unchanged. Through the application,
 * the designed report stays in the message box while the details come from a second read. That
 * read lists nothing when the file changed in between, and it says where it stopped when
 * cancelled.
 */
#include "files/LoadDetails.h"
#include "files/PinFile.h"
#include "mainwindow/Form1.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QFile>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

// Rewrites the file in place with other bytes as many as before, and sets its times back, as a
// rewrite within one tick of the file system's clock leaves them.
void rewriteKeepingSizeAndTime(const QString& name) {
    // Changes every "PIN" to "NIP", which has the same length, so the size stays the same. It then
    // restores the access and modification times and checks that the inode and size match, so only
    // the content can show the change.
    const QByteArray path = QFile::encodeName(name);
    struct stat before {};
    QCOMPARE(::stat(path.constData(), &before), 0);
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    bytes.replace("PIN", "NIP");
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    file.close();
    // utimensat takes the access time first and the modification time second.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    struct stat after {};
    QCOMPARE(::stat(path.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_size, before.st_size);
}

struct Loaded {
    std::unique_ptr<SignalStore> store;
    PinFileLoad load;
};

Loaded loadBytes(ScriptedPlatform& platform, const QByteArray& bytes,
                 PinFileLineObserver* details) {
    // QBuffer needs a non-const QByteArray pointer, so it reads a local copy.
    Loaded result{std::make_unique<SignalStore>(platform), {}};
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    result.load = readPinFile(*result.store, buffer, {}, details);
    return result;
}

// Field by field: the padding inside a point is no part of it.
bool sameStore(const SignalStore& a, const SignalStore& b) {
    // Every one of SlotsPerPin slots is compared, not only the first pointCount, so a differing
    // value past the count also counts as a difference.
    for (int port = 0; port < PortCount; ++port) {
        for (int bit = 0; bit < BitCount; ++bit) {
            const PinSlot& pa = a.pins[port][bit];
            const PinSlot& pb = b.pins[port][bit];
            if (pa.pointCount != pb.pointCount || pa.type != pb.type)
                return false;
            for (int k = 0; k < SlotsPerPin; ++k) {
                const SignalPoint& x = a.points[port][bit][k];
                const SignalPoint& y = b.points[port][bit][k];
                if (x.value != y.value || x.time != y.time)
                    return false;
            }
        }
    }
    return true;
}

// One line of every kind, in a file whose lines end in CR LF, LF and CR, with a blank line and a
// line of two items.
const QByteArray EveryKind = "PIN PA0 -I 1 10\r\n"         // 1: fine
                             "PIN PB0 -I 2 50\n"           // 2: analog value
                             "PIN PB0 -I 1 60\r"           // 3: type mismatch
                             "\r\n"                        // 4: blank
                             "PIN PA1 -I 1 1000000\r\n"    // 5: time overflow
                             "pin pa2 -x 1 10\r\n"         // 6: unknown type
                             "XIN PA3 -I 1 10,garbage\r\n" // 7: two items, both bad format
                             "PIN PC0 -A 300 10\r\n";      // 8: value overflow

} // namespace

class LoadDetailsTest : public QObject {
    Q_OBJECT
private slots:
    void everyKindIsListedInFileOrder() {
        ScriptedPlatform platform;
        PinFileDetails details;
        const Loaded loaded = loadBytes(platform, EveryKind, &details);
        QCOMPARE(details.text(),
                 QStringLiteral("Riga 2: PIN PB0 -I 2 50\r"
                                "    Valore analogico per un tipo definito digitale.\r"
                                "Riga 3: PIN PB0 -I 1 60\r"
                                "    Incongruenza tra tipo utilizzato e quello definito.\r"
                                "Riga 5: PIN PA1 -I 1 1000000\r"
                                "    Overflow nei tempi (<0 o >999999).\r"
                                "Riga 6: pin pa2 -x 1 10\r"
                                "    Tipo di dati non gestito (Sono validi solo I,O,A).\r"
                                "Riga 7: XIN PA3 -I 1 10,garbage\r"
                                "    Formato non riconosciuto (PIN Pxn -t v t).\r"
                                "Riga 8: PIN PC0 -A 300 10\r"
                                "    Overflow nei valori.\r"));
        QCOMPARE(details.wrongLines(), qint64(6));
        // The six kinds set six separate bits; bit 16 is ErrBadFormat.
        QCOMPARE(loaded.load.errors, uint16_t(1 | 2 | 4 | 8 | 16 | 64));
    }

    // Bit 32 and a line raising two kinds, listed in bit order.
    void tooManyPointsAndTwoKindsOnALine() {
        // MaxPoints + 1 points for PA0 at times 0 ... MaxPoints, so the last of them overflows the
        // pin, shown as "Riga 5001" in the expected text.
        QByteArray bytes;
        for (int k = 0; k < MaxPoints + 1; ++k)
            bytes += "PIN PA0 -I 1 " + QByteArray::number(k) + "\n";
        // Value 7 on a digital line raises the analog-value kind and turns the line and the pin
        // analog, so no type mismatch follows. The pin is already full, so too-many-points is
        // raised as well.
        bytes += "PIN PA0 -O 7 1\n";
        ScriptedPlatform platform;
        PinFileDetails details;
        loadBytes(platform, bytes, &details);
        QCOMPARE(details.text(),
                 QStringLiteral("Riga 5001: PIN PA0 -I 1 5000\r"
                                "    Troppi dati per un solo pin (Max 5000).\r"
                                "Riga 5002: PIN PA0 -O 7 1\r"
                                "    Valore analogico per un tipo definito digitale.\r"
                                "    Troppi dati per un solo pin (Max 5000).\r"));
    }

    void longLinesAreCutAndControlCharactersShown() {
        // 16 + 100 = 116 characters, and port Q lies beyond the ports, so the line is a bad format
        // and is cut to its first 80 characters.
        const QByteArray longLine = "PIN PQ0 -I 1 10 " + QByteArray(100, 'z');
        ScriptedPlatform platform;
        PinFileDetails details;
        // The tab and the 0x01 byte in the second line are both shown as "?".
        loadBytes(platform, longLine + "\nPIN\tPA0 \x01\n", &details);
        QCOMPARE(details.text(),
                 QStringLiteral("Riga 1: ") + QString::fromLatin1(longLine.left(80)) +
                     QStringLiteral(" ...\r    Formato non riconosciuto (PIN Pxn -t v t).\r"
                                    "Riga 2: PIN?PA0 ?\r"
                                    "    Formato non riconosciuto (PIN Pxn -t v t).\r"));
    }

    void beyondTheFirstThousandLinesOnlyACount_data() {
        QTest::addColumn<int>("wrong");
        QTest::addColumn<QString>("last");
        // At exactly 1000 every wrong line is listed; 1001 leaves one line for the singular
        // sentence, and 1003 leaves a count of 3.
        QTest::newRow("1000")
            << 1000
            << QStringLiteral("Riga 1000: bad\r    Formato non riconosciuto (PIN Pxn -t v t).\r");
        QTest::newRow("1001") << 1001
                              << QStringLiteral("Un'altra riga con errori non è elencata.\r");
        QTest::newRow("1003") << 1003
                              << QStringLiteral("Altre 3 righe con errori non sono elencate.\r");
    }
    void beyondTheFirstThousandLinesOnlyACount() {
        QFETCH(int, wrong);
        QFETCH(QString, last);
        ScriptedPlatform platform;
        PinFileDetails details;
        loadBytes(platform, QByteArray("bad\n").repeated(wrong), &details);
        QVERIFY(details.text().endsWith(last));
        // One "Riga " per listed line, and never more than 1000.
        QCOMPARE(details.text().count(QStringLiteral("Riga ")), std::min(wrong, 1000));
    }

    // The details only listen: the store and the error set are the same without them.
    void resultsDoNotChangeWithDetails_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The lines alternate between PB0 and PB1, cycle the value through 0, 1 and 2, and count
        // the time down from MaxTime.
        QByteArray full;
        for (int k = 0; k < MaxPoints + 3; ++k)
            full += "PIN PB" + QByteArray::number(k % 2) + " -I " + QByteArray::number(k % 3) +
                    " " + QByteArray::number(MaxTime - k) + "\r\n";
        QTest::newRow("every kind") << EveryKind;
        QTest::newRow("full pins") << full;
        // A quoted item and a plain item on one line, a quote left open until the line end, and a
        // last line with no line end.
        QTest::newRow("quotes and commas")
            << QByteArray("\"PIN PA0 -I 1 5\",PIN PA1 -I 1 6\n\"PIN PA2 -I 1 7\nPIN PA3 -O 0 1");
        QTest::newRow("no line end") << QByteArray("PIN PA0 -X 1 10");
    }
    void resultsDoNotChangeWithDetails() {
        QFETCH(QByteArray, bytes);
        ScriptedPlatform platform;
        PinFileDetails details;
        // Both loads share one platform, so the details are the only difference between them.
        const Loaded plain = loadBytes(platform, bytes, nullptr);
        const Loaded detailed = loadBytes(platform, bytes, &details);
        QCOMPARE(detailed.load.errors, plain.load.errors);
        QCOMPARE(detailed.load.readable, plain.load.readable);
        QVERIFY(sameStore(*detailed.store, *plain.store));
        // The details find wrong lines exactly when the plain load sets an error bit.
        QCOMPARE(details.wrongLines() > 0, plain.load.errors != 0);
    }

    // The designed report is unchanged; the details ride behind it.
    void openingShowsTheDetailsBehindTheReport() {
        AppFixture f;
        const QString name = f.writeFile(QStringLiteral("wrong.in"), EveryKind);
        f.platform.files.enqueue(name);
        // The platform hands the queued file name to the open command.
        f.app->form1().mnuFileOpen_Click();
        // One beep and one box: the warning report built from the error bits, with the listed
        // lines as its details.
        QCOMPARE(f.platform.beeps, 1);
        QCOMPARE(f.platform.boxes.size(), 1);
        const ScriptedPlatform::Box& box = f.platform.boxes.first();
        QCOMPARE(box.text, pinFileReport(1 | 2 | 4 | 8 | 16 | 64));
        QCOMPARE(box.icon, MsgIcon::Warning);
        QCOMPARE(box.buttons, MsgButtons::Ok);
        QCOMPARE(box.title, AppTitle);
        QVERIFY(box.details.startsWith(QStringLiteral("Riga 2: PIN PB0 -I 2 50\r")));
        // The scripted platform saw no call it was not scripted for.
        QVERIFY(f.platform.unexpected.isEmpty());
    }

    // The list comes from a second read of the file: when that read does not see the very file
    // the first one did, the details say so and list no line of another file.
    void aFileChangedBetweenTheReadsListsNothing_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("listed");
        QTest::newRow("unchanged") << QStringLiteral("none") << true;
        QTest::newRow("rewritten in place") << QStringLiteral("rewrite") << false;
        QTest::newRow("rewritten in place, as long, within one tick")
            << QStringLiteral("same size and time") << false;
        QTest::newRow("replaced by another file") << QStringLiteral("replace") << false;
        QTest::newRow("removed") << QStringLiteral("remove") << false;
    }
    void aFileChangedBetweenTheReadsListsNothing() {
        QFETCH(QString, change);
        QFETCH(bool, listed);
        AppFixture f;
        const QString name = f.writeFile(QStringLiteral("wrong.in"), EveryKind);
        const QString other = f.writeFile(QStringLiteral("other.in"), "bad\nworse\n");
        // The change is made when the progress start numbered 1 is reported, and not at any other
        // start.
        f.platform.whenProgressStarts = [&](int started) {
            if (started != 1)
                return;
            if (change == QLatin1String("rewrite"))
                f.writeFile(QStringLiteral("wrong.in"), "PIN PA0 -X 1 1\n");
            else if (change == QLatin1String("same size and time"))
                rewriteKeepingSizeAndTime(name);
            else if (change == QLatin1String("replace"))
                QVERIFY(::rename(QFile::encodeName(other).constData(),
                                 QFile::encodeName(name).constData()) == 0);
            else if (change == QLatin1String("remove"))
                QVERIFY(QFile::remove(name));
        };
        f.platform.files.enqueue(name);
        f.app->form1().mnuFileOpen_Click();
        // Two progress runs show that the file was read twice.
        QCOMPARE(f.platform.progressTexts.size(), 2);
        QCOMPARE(f.platform.boxes.size(), 1);
        // The report is the first read's, whatever happened after it.
        QCOMPARE(f.platform.boxes[0].text, pinFileReport(1 | 2 | 4 | 8 | 16 | 64));
        // Only an unchanged file gets its lines listed; every kind of change gives the single
        // changed-file sentence.
        if (listed)
            QVERIFY(f.platform.boxes[0].details.startsWith(QStringLiteral("Riga 2: ")));
        else
            QCOMPARE(f.platform.boxes[0].details,
                     QStringLiteral("Il file è cambiato durante la lettura: le righe con errori "
                                    "non sono elencate.\r"));
    }

    // Stopping the second read shows the lines up to the stop, counts only the wrong lines
    // before it, and says where it stopped.
    void aStoppedListSaysWhereItStopped_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("end");
        const auto stop = [](int line) {
            return QStringLiteral("Elenco interrotto alla riga %1: le righe da questa in poi non "
                                  "sono state esaminate.\r")
                .arg(line);
        };
        // The first mebibyte holds 262144 whole lines of four bytes: the stop comes in the next.
        QTest::newRow("every line wrong")
            << QByteArray("bad\n").repeated(300000)
            << QStringLiteral("Riga 1000: bad\r    Formato non riconosciuto (PIN Pxn -t v t).\r"
                              "Altre 261144 righe con errori prima della riga 262145 non sono "
                              "elencate.\r") +
                   stop(262145);
        // One wrong line, then blank lines: 1048572 of them end in the first mebibyte.
        QTest::newRow("one line wrong")
            << "bad\n" + QByteArray(1200000, '\n')
            << QStringLiteral("Riga 1: bad\r    Formato non riconosciuto (PIN Pxn -t v t).\r") +
                   stop(1048574);
    }
    void aStoppedListSaysWhereItStopped() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, end);
        AppFixture f;
        const QString name = f.writeFile(QStringLiteral("many.in"), bytes);
        f.platform.files.enqueue(name);
        // The first read takes two pieces; the second is stopped after its first.
        f.platform.cancelProgressAt = 3;
        f.app->form1().mnuFileOpen_Click();
        QCOMPARE(f.platform.boxes.size(), 1);
        // Blank lines raise nothing, so the report carries only ErrBadFormat.
        QCOMPARE(f.platform.boxes[0].text, pinFileReport(ErrBadFormat));
        QVERIFY2(f.platform.boxes[0].details.endsWith(end),
                 qPrintable(f.platform.boxes[0].details.right(300)));
    }
};
VELKARO_TEST(LoadDetailsTest);
#include "test_load_details.moc"
