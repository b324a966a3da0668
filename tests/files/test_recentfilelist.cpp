/*
 * Checks the recent-file list format: a count line, then one name per line, each ended by CR LF.
 * Writes go through writeRecentFileList, and reads go through readRecentFileList from a path or
 * from any QIODevice. The tests compare the bytes on disk, the names and count read back, and how
 * much a reader pulls from a device that never ends. Names made of bytes that are no UTF-8 are
 * created with raw POSIX calls, round-tripped through decodeFileName and encodeFileName, and
 * removed by a scope guard. One test drives the whole application through AppFixture across
 * repeated exits and restarts.
 */
#include "files/RecentFileList.h"
#include "files/SafeFile.h"
#include "mainwindow/Form1.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"

#include <QAction>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A device that never ends: its pattern over and over, counting what a reader takes.
class EndlessDevice : public QIODevice {
public:
    // Head bytes come out first, then the pattern repeats forever. The pattern must not be empty,
    // since readData takes a modulo by its size.
    explicit EndlessDevice(QByteArray head, QByteArray pattern)
        : head_(std::move(head)), pattern_(std::move(pattern)) {}
    // Total bytes handed out so far, which is also the read position. The endless-read test bounds
    // it by MaxRecentFileBytes.
    qint64 taken = 0;
    // Sequential, so the device offers no end or size a reader could rely on. A reader that stops
    // must stop by its own limit.
    bool isSequential() const override { return true; }

protected:
    // Every requested byte is filled and end of data is never reported. With head " 2" and pattern
    // " ", positions 0 and 1 give " 2", and from position 2 on, (taken - 2) % 1 picks index 0, a
    // blank, every time.
    qint64 readData(char* data, qint64 maxSize) override {
        for (qint64 i = 0; i < maxSize; ++i, ++taken) {
            data[i] = taken < head_.size()
                          ? head_[taken]
                          : pattern_[qsizetype((taken - head_.size()) % pattern_.size())];
        }
        // Always the full request, so the stream never runs dry.
        return maxSize;
    }
    // Writing fails; the tests only open the device read-only.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray head_;
    QByteArray pattern_;
};

// Names of files that are no UTF-8, each a different way: a Latin-1 letter, a character cut
// short, lone continuation bytes, an encoded surrogate, valid and invalid side by side.
const QList<QByteArray> OddNames{"caff\xe8.in",         "cut\xe2\x82.in",
                                 "\x80\xff lone.out",   "\xed\xb2\x80 surrogate.in",
                                 "mix \xc3\xa8\xe8.in", "plain più.in"};
// Content of every odd file. Opening one through the program must load one point onto pin 0, as
// oddNamesSurviveEveryExit checks.
const QByteArray OddContent("PIN PA0 -I 1 10\r\n");

// Makes a real file of each odd name in the directory; returns their full names as bytes.
QList<QByteArray> makeOddFiles(const QString& directory) {
    QList<QByteArray> made;
    for (const QByteArray& bare : OddNames) {
        // Bytes are joined directly so the bare name reaches the file system unchanged; only the
        // directory passes through Qt's file-name encoding.
        const QByteArray full = QFile::encodeName(directory) + '/' + bare;
        // O_TRUNC overwrites a leftover of the same name; O_CLOEXEC keeps the descriptor out of
        // any child process.
        const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // Any failed open or short write returns an empty list, which makes the callers' size
        // comparison fail.
        if (fd < 0 || ::write(fd, OddContent.constData(), size_t(OddContent.size())) !=
                          ssize_t(OddContent.size()))
            return {};
        ::close(fd);
        made << full;
    }
    return made;
}

// Removes them again: a temporary directory cannot remove names it cannot decode.
void removeOddFiles(const QList<QByteArray>& made) {
    // Each name is unlinked by its exact bytes; errors are ignored.
    for (const QByteArray& full : made)
        ::unlink(full.constData());
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    // A marker instead of empty bytes, so an unreadable file cannot pass a comparison with an
    // empty expectation.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class RecentFileListTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Every test here uses this one name in the temporary directory, and cleanup removes it.
    QString path() const { return dir_.filePath(QStringLiteral("Velkaro.dat")); }
    // Writes raw bytes past the list writer, so the reader can be fed content the writer would
    // never produce.
    void writeBytes(const QByteArray& content) {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

private slots:
    // Runs after each test function and each data row, so no list file carries over from one to
    // the next.
    void cleanup() { QFile::remove(path()); }

    void writesCountLineThenNames() {
        QVERIFY(writeRecentFileList(
            path(), {QStringLiteral("/home/u/a.in"), QStringLiteral("C:\\pin\\b.out")}));
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The count line is a blank, the number, a blank, then CR LF. Names follow unchanged,
        // backslashes included.
        QCOMPARE(file.readAll(), QByteArray(" 2 \r\n/home/u/a.in\r\nC:\\pin\\b.out\r\n"));
    }

    void writesEmptyList() {
        QVERIFY(writeRecentFileList(path(), {}));
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // An empty list still writes its count line.
        QCOMPARE(file.readAll(), QByteArray(" 0 \r\n"));
    }

    void namesComeBackWhole() {
        // Commas, leading and trailing blanks, quotes and non-ASCII letters must come back
        // untouched: no trimming and no quoting.
        const std::vector<QString> names{
            QStringLiteral("/tmp/a,b.in"), QStringLiteral("  /tmp/lead.out"),
            QStringLiteral("/tmp/\"quoted\" & più.in"), QStringLiteral("/tmp/tail .in ")};
        QVERIFY(writeRecentFileList(path(), names));
        const RecentFileList list = readRecentFileList(path());
        QCOMPARE(list.names, names);
        QCOMPARE(list.count, int16_t(4));
    }

    // Expected names are the first min(count, lines present, 7) lines, so a count of 5 over two
    // names gives two. The count read back equals the number of names, except that seven names
    // report 6, as the rows for 7, 9 and 99999999999 show.
    void countIsTrustedOnlyAsFarAsItGoes_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("count");
        const QStringList nine{"n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9"};
        // Nine names, "n1\r\n" through "n9\r\n", so any count up to nine has lines behind it.
        const QByteArray nineLines = nine.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";

        QTest::newRow("as written") << QByteArray(" 2 \r\nn1\r\nn2\r\n") << nine.mid(0, 2) << 2;
        QTest::newRow("fewer than the names") << " 3 \r\n" + nineLines << nine.mid(0, 3) << 3;
        QTest::newRow("more than the names")
            << QByteArray(" 5 \r\nn1\r\nn2\r\n") << nine.mid(0, 2) << 2;
        QTest::newRow("last name without line end")
            << QByteArray(" 2 \r\nn1\r\nn2") << nine.mid(0, 2) << 2;
        QTest::newRow("seven slots, counter 6") << " 7 \r\n" + nineLines << nine.mid(0, 7) << 6;
        QTest::newRow("above seven") << " 9 \r\n" + nineLines << nine.mid(0, 7) << 6;
        QTest::newRow("huge") << "99999999999 \r\n" + nineLines << nine.mid(0, 7) << 6;
        // A negative or non-numeric count yields nothing, even with names present.
        QTest::newRow("negative") << " -1 \r\n" + nineLines << QStringList() << 0;
        QTest::newRow("not a number") << "abc\r\n" + nineLines << QStringList() << 0;
        QTest::newRow("empty file") << QByteArray() << QStringList() << 0;
        // A lone LF and a lone CR each end a line, and a count without blanks still parses.
        QTest::newRow("LF and CR line ends") << QByteArray("2\nn1\rn2\n") << nine.mid(0, 2) << 2;
    }
    void countIsTrustedOnlyAsFarAsItGoes() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, names);
        QFETCH(int, count);
        writeBytes(content);
        const RecentFileList list = readRecentFileList(path());
        // The names vector is turned into a QStringList to match the row's column type.
        QCOMPARE(QStringList(list.names.begin(), list.names.end()), names);
        QCOMPARE(list.count, count);
    }

    void missingFileGivesEmptyList() {
        // A file that does not exist reads as an empty list with count 0, not as an error.
        const RecentFileList list = readRecentFileList(dir_.filePath(QStringLiteral("none.dat")));
        QVERIFY(list.names.empty());
        QCOMPARE(list.count, int16_t(0));
    }

    // An endless or huge file is read only as far as the list can use it.
    void readsNoMoreThanItCanUse_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QStringList>("names");
        // A line with no end never completes the count line, so no names come back.
        QTest::newRow("one endless line") << QByteArray() << QByteArray("x") << QStringList();
        QTest::newRow("NUL bytes") << QByteArray() << QByteArray(1, '\0') << QStringList();
        // The count " 2" never gets its line end, because blanks follow forever.
        QTest::newRow("endless blanks") << QByteArray(" 2") << QByteArray(" ") << QStringList();
        // Only the completed name survives; the endless second line is dropped.
        QTest::newRow("endless name")
            << QByteArray(" 2 \r\nfirst\r\n") << QByteArray("y") << QStringList{"first"};
        // Names never stop, so the seven-name cap is what ends the read.
        QTest::newRow("endless short lines") << QByteArray(" 9 \r\n") << QByteArray("n\r\n")
                                             << QStringList{"n", "n", "n", "n", "n", "n", "n"};
        // Empty lines count as names: three empty names fill a count of 3.
        QTest::newRow("endless line ends")
            << QByteArray(" 3 \n") << QByteArray("\n") << QStringList{"", "", ""};
    }
    void readsNoMoreThanItCanUse() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, pattern);
        QFETCH(QStringList, names);
        EndlessDevice device(head, pattern);
        QVERIFY(device.open(QIODevice::ReadOnly));
        const RecentFileList list = readRecentFileList(device);
        QCOMPARE(QStringList(list.names.begin(), list.names.end()), names);
        // A reader may take at most one byte past MaxRecentFileBytes, whatever the stream holds.
        QVERIFY(device.taken <= MaxRecentFileBytes + 1);
    }

    // Lines up to the longest usable name come back whole, even when every line is that long;
    // a longer line ends the list.
    void longLines_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("names");
        // A name of exactly MaxRecentNameBytes bytes, the longest that still comes back.
        const QByteArray longest(MaxRecentNameBytes, 'a');
        // The count line is padded to exactly MaxRecentNameBytes bytes before its CR LF: "7" plus
        // MaxRecentNameBytes - 1 blanks.
        const QByteArray countLine = "7" + QByteArray(MaxRecentNameBytes - 1, ' ') + "\r\n";
        QByteArray seven = countLine;
        for (int i = 0; i < 7; ++i)
            seven += longest + "\r\n";
        QTest::newRow("all lines at the limit") << seven << 7;
        // A line after the seventh name is ignored.
        QTest::newRow("all lines at the limit, more after") << seven + "more\r\n" << 7;
        // Drops the final CR LF, so the last name ends at end of file.
        seven.chop(2);
        QTest::newRow("all at the limit, no last line end") << seven << 7;
        // One extra byte makes the last name too long, so the list stops at six.
        QTest::newRow("all at the limit, cut short") << seven + "b" << 6;
        // The second name is MaxRecentNameBytes + 1 bytes and ends the list, so "third" is never
        // read.
        QTest::newRow("a name one byte too long") << " 3 \r\nfirst\r\n" + longest + "b\r\nthird\r\n"
                                                  << 1;
        // " 1" plus MaxRecentNameBytes - 1 blanks makes MaxRecentNameBytes + 1 bytes, so no count
        // is read and no names follow.
        QTest::newRow("a count line one byte too long")
            << " 1" + QByteArray(MaxRecentNameBytes - 1, ' ') + "\r\nfirst\r\n"
            << 0;
    }
    void longLines() {
        QFETCH(QByteArray, content);
        QFETCH(int, names);
        writeBytes(content);
        const RecentFileList list = readRecentFileList(path());
        QCOMPARE(int(list.names.size()), names);
        for (const QString& name : list.names)
            QVERIFY(name == QStringLiteral("first") || name.size() == MaxRecentNameBytes);
    }

    // Names are bytes: names of real files that are no UTF-8 are written as they are, read back
    // the same however often, and still name their files.
    void namesOfAnyBytesComeBackExactly() {
        const QList<QByteArray> files = makeOddFiles(dir_.path());
        // The guard removes the files even when a comparison returns early, since QTemporaryDir
        // cannot remove names it cannot decode.
        const auto removeLater = qScopeGuard([&files] { removeOddFiles(files); });
        QCOMPARE(files.size(), OddNames.size());
        std::vector<QString> names;
        QByteArray expected = " 6 \r\n";
        for (const QByteArray& full : files) {
            names.push_back(decodeFileName(full));
            // Decoding must be exactly undone by encoding for every odd name.
            QCOMPARE(encodeFileName(names.back()), full);
            expected += full + "\r\n";
        }
        // Three rounds show that writing what was read changes no byte.
        for (int round = 0; round < 3; ++round) {
            QVERIFY(writeRecentFileList(path(), names));
            QCOMPARE(readBytes(path()), expected);
            const RecentFileList list = readRecentFileList(path());
            QCOMPARE(list.names, names);
        }
        for (const QString& name : names) {
            // Decoded names still reach their files through the regular-file checks and open
            // calls.
            QVERIFY(isRegularFile(name));
            QFile file;
            QVERIFY(openRegularFile(file, name));
            QCOMPARE(file.readAll(), OddContent);
        }
    }

    // The same through the program: any number of starts and ends keeps the list's bytes, and
    // an odd name opens its file.
    void oddNamesSurviveEveryExit() {
        // A directory of its own for the odd files, apart from the fixture's files.
        QTemporaryDir files;
        const QList<QByteArray> made = makeOddFiles(files.path());
        const auto removeLater = qScopeGuard([&made] { removeOddFiles(made); });
        QByteArray dat = " 6 \r\n";
        for (const QByteArray& full : made)
            dat += full + "\r\n";
        AppFixture f(&dat);
        // Each run exits through the menu action, compares the written list byte for byte, then
        // builds a new Application on the same platform.
        for (int run = 0; run < 3; ++run) {
            f.app->form1().mnuFileExit->trigger();
            QCOMPARE(readBytes(f.path(QStringLiteral("Velkaro.dat"))), dat);
            f.app.reset();
            f.app = std::make_unique<Application>(f.platform);
        }
        Form1& w = f.app->form1();
        // Six names read back as a count of 6.
        QCOMPARE(w.recentCount, int16_t(6));
        // Opening the recent entry at index 1 must raise no message box and must load the single
        // point from OddContent.
        w.mnuFileOld_Click(1);
        QVERIFY(f.platform.boxes.isEmpty());
        QCOMPARE(f.app->store().pin(0).pointCount, int16_t(1));
    }

    void failedWriteIsReported() {
        // The parent directory does not exist, so the write must report failure.
        QVERIFY(!writeRecentFileList(dir_.filePath(QStringLiteral("missing/Velkaro.dat")),
                                     {QStringLiteral("a.in")}));
    }
};
VELKARO_TEST(RecentFileListTest);
#include "test_recentfilelist.moc"
