#include "files/RecentFileList.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class RecentFileListTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString path() const { return dir_.filePath(QStringLiteral("Velkaro.dat")); }
    void writeBytes(const QByteArray& content) {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

private slots:
    void cleanup() { QFile::remove(path()); }

    void writesCountLineThenNames() {
        QVERIFY(writeRecentFileList(
            path(), {QStringLiteral("/home/u/a.in"), QStringLiteral("C:\\pin\\b.out")}));
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(" 2 \r\n/home/u/a.in\r\nC:\\pin\\b.out\r\n"));
    }

    void writesEmptyList() {
        QVERIFY(writeRecentFileList(path(), {}));
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(" 0 \r\n"));
    }

    void namesComeBackWhole() {
        const std::vector<QString> names{
            QStringLiteral("/tmp/a,b.in"), QStringLiteral("  /tmp/lead.out"),
            QStringLiteral("/tmp/\"quoted\" & più.in"), QStringLiteral("/tmp/tail .in ")};
        QVERIFY(writeRecentFileList(path(), names));
        const RecentFileList list = readRecentFileList(path());
        QCOMPARE(list.names, names);
        QCOMPARE(list.count, int16_t(4));
    }

    void countIsTrustedOnlyAsFarAsItGoes_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("count");
        const QStringList nine{"n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9"};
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
        QTest::newRow("negative") << " -1 \r\n" + nineLines << QStringList() << 0;
        QTest::newRow("not a number") << "abc\r\n" + nineLines << QStringList() << 0;
        QTest::newRow("empty file") << QByteArray() << QStringList() << 0;
        QTest::newRow("LF and CR line ends") << QByteArray("2\nn1\rn2\n") << nine.mid(0, 2) << 2;
    }
    void countIsTrustedOnlyAsFarAsItGoes() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, names);
        QFETCH(int, count);
        writeBytes(content);
        const RecentFileList list = readRecentFileList(path());
        QCOMPARE(QStringList(list.names.begin(), list.names.end()), names);
        QCOMPARE(list.count, count);
    }

    void missingFileGivesEmptyList() {
        const RecentFileList list = readRecentFileList(dir_.filePath(QStringLiteral("none.dat")));
        QVERIFY(list.names.empty());
        QCOMPARE(list.count, int16_t(0));
    }

    void failedWriteIsReported() {
        QVERIFY(!writeRecentFileList(dir_.filePath(QStringLiteral("missing/Velkaro.dat")),
                                     {QStringLiteral("a.in")}));
    }
};
VELKARO_TEST(RecentFileListTest);
#include "test_recentfilelist.moc"
