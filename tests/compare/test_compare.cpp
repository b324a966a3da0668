#include "compare/Compare.h"
#include "files/PinFile.h"
#include "signal/SignalStore.h"
#include "support/PinLines.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"

#include <QTest>
#include <memory>

namespace {

QString listing(const std::vector<Difference>& differences) {
    QStringList lines;
    for (const Difference& d : differences)
        lines << differenceLine(d);
    return lines.join(QLatin1Char(';'));
}

} // namespace

class CompareTest : public QObject {
    Q_OBJECT
private slots:
    void differences_data() {
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<QString>("differences");
        const QByteArray clock = "PIN PA0 -I 0 0;PIN PA0 -I 1 100;PIN PA0 -I 0 200";
        QTest::newRow("equal") << clock << clock << 0 << QString();
        QTest::newRow("repeated value and equal times count as one change")
            << clock
            << QByteArray("PIN PA0 -I 0 0;PIN PA0 -I 0 50;PIN PA0 -I 1 100;"
                          "PIN PA0 -I 1 200;PIN PA0 -I 0 200")
            << 0 << QString();
        QTest::newRow("one pin differs")
            << clock + ";PIN PB1 -O 1 0"
            << QByteArray("PIN PA0 -I 0 0;PIN PA0 -I 1 100;PIN PA0 -I 0 150;PIN PB1 -O 1 0") << 0
            << QStringLiteral("PA0 150 200 1 0");
        QTest::newRow("analog value to the end")
            << QByteArray("PIN PC0 -A 10 0;PIN PC0 -A 200 1200")
            << QByteArray("PIN PC0 -A 10 0;PIN PC0 -A 199 1200") << 0
            << QStringLiteral("PC0 1200 1000000 200 199");
        QTest::newRow("lag within tolerance")
            << clock << QByteArray("PIN PA0 -I 0 0;PIN PA0 -I 1 105;PIN PA0 -I 0 203") << 5
            << QString();
        QTest::newRow("lag beyond tolerance")
            << clock << QByteArray("PIN PA0 -I 0 0;PIN PA0 -I 1 105;PIN PA0 -I 0 203") << 4
            << QStringLiteral("PA0 100 105 1 0");
        QTest::newRow("early change within tolerance")
            << clock << QByteArray("PIN PA0 -I 0 0;PIN PA0 -I 1 97;PIN PA0 -I 0 200") << 5
            << QString();
        QTest::newRow("glitch stays however short")
            << clock << clock + ";PIN PA0 -I 1 300;PIN PA0 -I 0 302" << 5
            << QStringLiteral("PA0 300 302 0 1");
        QTest::newRow("wrong value at a change stays")
            << QByteArray("PIN PC0 -A 10 0;PIN PC0 -A 20 100")
            << QByteArray("PIN PC0 -A 10 0;PIN PC0 -A 30 100;PIN PC0 -A 20 102") << 5
            << QStringLiteral("PC0 100 102 20 30");
        QTest::newRow("pin in the expected file only")
            << clock + ";PIN PB1 -O 1 10;PIN PB1 -O 0 20" << clock << 0
            << QStringLiteral("PB1 10 20 1 -;PB1 20 1000000 0 -");
        QTest::newRow("pin in the actual file only, pins in order")
            << clock << clock + ";PIN PA7 -I 1 50;PIN PA1 -I 0 0" << 0
            << QStringLiteral("PA1 0 1000000 - 0;PA7 50 1000000 - 1");
        QTest::newRow("late start")
            << clock << QByteArray("PIN PA0 -I 0 3;PIN PA0 -I 1 100;PIN PA0 -I 0 200") << 0
            << QStringLiteral("PA0 0 3 0 -");
    }
    void differences() {
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, actual);
        QFETCH(int, tolerance);
        QFETCH(QString, differences);
        ScriptedPlatform platform;
        QCOMPARE(listing(compareStores(*storeFromLines(platform, expected),
                                       *storeFromLines(platform, actual), tolerance)),
                 differences);
    }

    void summary_data() {
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<QString>("summary");
        QTest::newRow("equal") << QByteArray("PIN PA0 -I 0 0") << QByteArray("PIN PA0 -I 0 0")
                               << QStringLiteral("Nessuna differenza.");
        QTest::newRow("several")
            << QByteArray("PIN PA0 -I 0 0;PIN PA0 -I 1 1500;PIN PC0 -O 0 0;PIN PC0 -O 1 100;"
                          "PIN PC0 -O 0 3000")
            << QByteArray("PIN PA0 -I 0 0;PIN PC0 -O 0 0;PIN PC0 -O 1 1200;PIN PC0 -O 0 2000;"
                          "PIN PB1 -I 1 5000")
            << QStringLiteral("3 pin diversi, 4 differenze, la prima a 100 su PIN C0\r"
                              "Presenti in un solo file: PIN B1");
        QTest::newRow("one") << QByteArray("PIN PA0 -I 0 0") << QByteArray("PIN PA0 -I 1 0")
                             << QStringLiteral(
                                    "1 pin diverso, 1 differenza, la prima a 0 su PIN A0");
    }
    void summary() {
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, actual);
        QFETCH(QString, summary);
        ScriptedPlatform platform;
        const auto e = storeFromLines(platform, expected);
        const auto a = storeFromLines(platform, actual);
        QCOMPARE(compareSummary(compareStores(*e, *a), pinsInOneOnly(*e, *a)), summary);
    }
};

VELKARO_TEST(CompareTest);
#include "test_compare.moc"
