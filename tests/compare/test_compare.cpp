/*
 * Tests the signal comparison: compareStores, differenceLine, compareSummary and pinsInOneOnly. It
 * builds both stores with storeFromLines from pin-file lines joined by ';'. listing renders the
 * differences as one string of "pin from to expected actual" entries joined by ';', so a whole
 * result is checked with one comparison. Tolerance cases run in both directions and expect the
 * values swapped, and toleranceModel checks random digital pins against a brute-force model. The
 * summary rows check the text built from the differences and from the pins present in only one
 * file.
 */
#include "compare/Compare.h"
#include "files/PinFile.h"
#include "signal/SignalStore.h"
#include "support/PinLines.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"

#include <QRandomGenerator>
#include <QTest>
#include <memory>

namespace {

// An empty vector gives an empty string, which the rows use to mean "no differences".
QString listing(const std::vector<Difference>& differences) {
    QStringList lines;
    for (const Difference& d : differences)
        lines << differenceLine(d);
    return lines.join(QLatin1Char(';'));
}

// The same listing with expected and actual swapped: "PA0 10 20 1 0" becomes "PA0 10 20 0 1".
QString swapped(const QString& listing) {
    // SkipEmptyParts keeps an empty listing empty; fields 3 and 4 are expected and actual.
    QStringList lines = listing.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& line : lines) {
        QStringList w = line.split(QLatin1Char(' '));
        w.swapItemsAt(3, 4);
        line = w.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char(';'));
}

// A pin's changes as pin-file lines of PA0 starting at 0 from time 0: "1@1000 0@1020".
QByteArray digital(const QByteArray& changes) {
    // Every sequence starts at level 0 at time 0, so digital("") gives only that first line.
    QByteArray lines = "PIN PA0 -I 0 0";
    for (const QByteArray& change : changes.split(' ')) {
        const QList<QByteArray> vt = change.split('@');
        // A token without exactly one '@', such as the empty token from a trailing space, is
        // skipped.
        if (vt.size() == 2)
            lines += ";PIN PA0 -I " + vt[0] + ' ' + vt[1];
    }
    return lines;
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
        // The repeated 0 at 50 is no change, and of the two lines at 200 the later one, 0, is the
        // value compared.
        QTest::newRow("repeated value and equal times count as one change")
            << clock
            << QByteArray("PIN PA0 -I 0 0;PIN PA0 -I 0 50;PIN PA0 -I 1 100;"
                          "PIN PA0 -I 1 200;PIN PA0 -I 0 200")
            << 0 << QString();
        // Actual falls at 150 instead of 200, so from 150 to 200 expected is 1 and actual 0; PB1
        // matches and is not listed.
        QTest::newRow("one pin differs")
            << clock + ";PIN PB1 -O 1 0"
            << QByteArray("PIN PA0 -I 0 0;PIN PA0 -I 1 100;PIN PA0 -I 0 150;PIN PB1 -O 1 0") << 0
            << QStringLiteral("PA0 150 200 1 0");
        // A difference in the last value runs to 1000000, the end of the timeline.
        QTest::newRow("analog value to the end")
            << QByteArray("PIN PC0 -A 10 0;PIN PC0 -A 200 1200")
            << QByteArray("PIN PC0 -A 10 0;PIN PC0 -A 199 1200") << 0
            << QStringLiteral("PC0 1200 1000000 200 199");
        QTest::newRow("lag within tolerance")
            << clock << QByteArray("PIN PA0 -I 0 0;PIN PA0 -I 1 105;PIN PA0 -I 0 203") << 5
            << QString();
        // The lag of 5 at 100 exceeds the tolerance of 4, while the lag of 3 at 200 is still
        // forgiven.
        QTest::newRow("lag beyond tolerance")
            << clock << QByteArray("PIN PA0 -I 0 0;PIN PA0 -I 1 105;PIN PA0 -I 0 203") << 4
            << QStringLiteral("PA0 100 105 1 0");
        QTest::newRow("early change within tolerance")
            << clock << QByteArray("PIN PA0 -I 0 0;PIN PA0 -I 1 97;PIN PA0 -I 0 200") << 5
            << QString();
        // A pulse only 2 units wide, below the tolerance of 5, is still reported because the
        // expected signal has no pulse there.
        QTest::newRow("glitch stays however short")
            << clock << clock + ";PIN PA0 -I 1 300;PIN PA0 -I 0 302" << 5
            << QStringLiteral("PA0 300 302 0 1");
        // The change happens on time, but to 30 instead of 20, so 100 to 102 is reported even
        // though 20 follows within the tolerance.
        QTest::newRow("wrong value at a change stays")
            << QByteArray("PIN PC0 -A 10 0;PIN PC0 -A 20 100")
            << QByteArray("PIN PC0 -A 10 0;PIN PC0 -A 30 100;PIN PC0 -A 20 102") << 5
            << QStringLiteral("PC0 100 102 20 30");
        QTest::newRow("pin in the expected file only")
            << clock + ";PIN PB1 -O 1 10;PIN PB1 -O 0 20" << clock << 0
            << QStringLiteral("PB1 10 20 1 -;PB1 20 1000000 0 -");
        // PA1 is listed before PA7 although its line comes later: the differences follow pin
        // order.
        QTest::newRow("pin in the actual file only, pins in order")
            << clock << clock + ";PIN PA7 -I 1 50;PIN PA1 -I 0 0" << 0
            << QStringLiteral("PA1 0 1000000 - 0;PA7 50 1000000 - 1");
        // Before actual's first point at 3, its value is absent and printed as "-".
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

    // Only timing is forgiven: each case in both directions, swapping files swaps the values.
    void tolerance_data() {
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<QString>("differences");
        // A pulse from 1000 to 1100 shared by several rows.
        const QByteArray pulse = digital("1@1000 0@1100");
        QTest::newRow("lag") << pulse << digital("1@1010 0@1120") << 20 << QString();
        QTest::newRow("lead") << pulse << digital("1@980 0@1095") << 20 << QString();
        // The rising edge lags by 21, past 20; the falling edge is on time.
        QTest::newRow("lag beyond the tolerance")
            << pulse << digital("1@1021 0@1100") << 20 << QStringLiteral("PA0 1000 1021 1 0");
        QTest::newRow("missing pulse")
            << digital("1@1000 0@1020") << digital("") << 20 << QStringLiteral("PA0 1000 1020 1 0");
        QTest::newRow("missing pulse narrower than the tolerance")
            << digital("1@1000 0@1003") << digital("") << 20 << QStringLiteral("PA0 1000 1003 1 0");
        // A notch only 1 unit wide inside the pulse is reported even though it is narrower than
        // the tolerance.
        QTest::newRow("extra notch narrower than the tolerance")
            << pulse << digital("1@1000 0@1050 1@1051 0@1100") << 20
            << QStringLiteral("PA0 1050 1051 1 0");
        // A 3-unit lag, smaller than the pulse width of 5, lets each edge pair with its partner.
        QTest::newRow("narrow pulse lagging less than its width")
            << digital("1@1000 0@1005") << digital("1@1003 0@1008") << 20 << QString();
        // A 10-unit lag would move the rising edge past the expected falling edge at 1005, so both
        // whole pulses are reported.
        QTest::newRow("narrow pulse lagging past its width")
            << digital("1@1000 0@1005") << digital("1@1010 0@1015") << 20
            << QStringLiteral("PA0 1000 1005 1 0;PA0 1010 1015 0 1");
        // Only the rise at 1002 pairs with the rise at 1000; the fall at 998 lies between them, so
        // 996 to 998 stays reported.
        QTest::newRow("two edges within the tolerance of one partner")
            << digital("1@1000") << digital("1@996 0@998 1@1002") << 5
            << QStringLiteral("PA0 996 998 0 1");
        // 1000 to 1001 is a forgiven lag, but the expected fall at 1002 has no partner, so from
        // 1002 onward is reported.
        QTest::newRow("a pulse around a partner's edge")
            << digital("1@1000 0@1002") << digital("1@1001") << 5
            << QStringLiteral("PA0 1002 1000000 0 1");
        QTest::newRow("a level that never returns")
            << pulse << digital("1@1005") << 20 << QStringLiteral("PA0 1100 1000000 0 1");
        QTest::newRow("glitch inside a lag") << digital("1@1000") << digital("1@1004 0@1005 1@1006")
                                             << 10 << QStringLiteral("PA0 1005 1006 1 0");
        // The early change goes to 30, not to expected's new value 20, so 99 to 100 is not
        // forgiven either.
        QTest::newRow("wrong level at a change, analog")
            << QByteArray("PIN PC0 -A 10 0;PIN PC0 -A 20 100")
            << QByteArray("PIN PC0 -A 10 0;PIN PC0 -A 30 99;PIN PC0 -A 20 102") << 5
            << QStringLiteral("PC0 99 100 10 30;PC0 100 102 20 30");
        // Both signals start at time 0 with different values; the actual fall at 2 is within 5,
        // but a start value is never treated as a lag.
        QTest::newRow("a different start is never a lag")
            << digital("") << QByteArray("PIN PA0 -I 1 0;PIN PA0 -I 0 2") << 5
            << QStringLiteral("PA0 0 2 0 1");
    }
    void tolerance() {
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, actual);
        QFETCH(int, tolerance);
        QFETCH(QString, differences);
        ScriptedPlatform platform;
        const auto e = storeFromLines(platform, expected);
        const auto a = storeFromLines(platform, actual);
        QCOMPARE(listing(compareStores(*e, *a, tolerance)), differences);
        QCOMPARE(listing(compareStores(*a, *e, tolerance)), swapped(differences));
    }

    // Random digital pins against a plain model of the rule: whatever is left out lies between
    // two changes to one value at most T apart with no other change between them; the result
    // is the same both ways; and changes moved by at most T, never past a neighbour, compare
    // equal.
    void toleranceModel() {
        // A fixed seed makes each run draw the same 400 cases.
        QRandomGenerator random(32);
        ScriptedPlatform platform;
        // The levels are sampled once per time unit from 0 to End − 1.
        constexpr int32_t End = 300;
        // A change is recorded at t when the level differs from the one at t − 1; both signals
        // start at 0, so time 0 is never a change.
        const auto changesOf = [](const std::vector<int>& levels) {
            std::vector<std::pair<int32_t, int>> changes;
            for (int32_t t = 1; t < int32_t(levels.size()); ++t)
                if (levels[size_t(t)] != levels[size_t(t - 1)])
                    changes.push_back({t, levels[size_t(t)]});
            return changes;
        };
        const auto linesOf = [&changesOf](const std::vector<int>& levels) {
            QByteArray text;
            for (const auto& [t, v] : changesOf(levels))
                text += QByteArray::number(v) + '@' + QByteArray::number(t) + ' ';
            return digital(text);
        };
        for (int round = 0; round < 400; ++round) {
            const int32_t tolerance = random.bounded(1, 12);
            std::vector<int> e(End, 0), a(End, 0);
            // Even rounds shift each expected change by at most T; odd rounds build an unrelated
            // actual signal.
            const bool shifted = round % 2 == 0;
            // Changes at least 2T + 1 apart, so that a shift never passes a neighbour.
            int32_t t = 0;
            int level = 0;
            while (true) {
                // bounded(low, high) excludes high, so shifted gaps fall in [2T + 1, 4T + 3].
                t += shifted ? random.bounded(2 * tolerance + 1, 4 * tolerance + 4)
                             : random.bounded(1, 3 * tolerance + 2);
                // Stopping once t + T reaches End − 1 keeps every shifted time inside the vector.
                if (t + tolerance >= End - 1)
                    break;
                level ^= 1;
                const int32_t moved = shifted ? t + random.bounded(-tolerance, tolerance + 1)
                                              : random.bounded(1, End - 1);
                std::fill(e.begin() + t, e.end(), level);
                if (shifted)
                    std::fill(a.begin() + moved, a.end(), level);
                else if (random.bounded(2) == 0)
                    std::fill(a.begin() + moved, a.end(), int(random.bounded(2)));
            }
            const auto es = storeFromLines(platform, linesOf(e));
            const auto as = storeFromLines(platform, linesOf(a));
            const std::vector<Difference> found = compareStores(*es, *as, tolerance);
            // Swapping the stores must give the same differences with expected and actual
            // exchanged.
            QCOMPARE(listing(compareStores(*as, *es, tolerance)), swapped(listing(found)));
            if (shifted) {
                QCOMPARE(listing(found), QString());
                continue;
            }
            const auto ec = changesOf(e), ac = changesOf(a);
            std::vector<int32_t> all;
            for (const auto& c : ec)
                all.push_back(c.first);
            for (const auto& c : ac)
                all.push_back(c.first);
            // u is forgiven only if it lies in [lo, hi) between an expected and an actual change
            // to one value at most T apart, with no change from either signal strictly between
            // them.
            const auto explained = [&](int32_t u) {
                for (const auto& [te, ve] : ec)
                    for (const auto& [ta, va] : ac) {
                        const int32_t lo = std::min(te, ta), hi = std::max(te, ta);
                        if (ve != va || hi - lo > tolerance || u < lo || u >= hi)
                            continue;
                        if (std::none_of(all.begin(), all.end(),
                                         [&](int32_t c) { return c > lo && c < hi; }))
                            return true;
                    }
                return false;
            };
            for (int32_t u = 0; u < End; ++u) {
                const bool reported = std::any_of(found.begin(), found.end(), [u](const auto& d) {
                    return u >= d.from && u < d.to;
                });
                const bool differs = e[size_t(u)] != a[size_t(u)];
                // Each reported time must really differ, and each differing time must be reported
                // or forgiven by the model.
                QVERIFY2(!reported || differs, qPrintable(QString::number(u)));
                QVERIFY2(reported || !differs || explained(u),
                         qPrintable(QStringLiteral("round %1, time %2: %3")
                                        .arg(round)
                                        .arg(u)
                                        .arg(listing(found))));
            }
        }
    }

    void summary_data() {
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<QString>("summary");
        QTest::newRow("equal") << QByteArray("PIN PA0 -I 0 0") << QByteArray("PIN PA0 -I 0 0")
                               << QStringLiteral("Nessuna differenza.");
        // PA0 differs from 1500, PC0 from 100 to 1200 and from 2000 to 3000, and PB1 exists only
        // in actual from 5000: 3 pins, 4 differences, the first at 100 on C0; PB1 is also named on
        // the line after \r.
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
        // compareStores is called here without a tolerance argument.
        QCOMPARE(compareSummary(compareStores(*e, *a), pinsInOneOnly(*e, *a)), summary);
    }
};

VELKARO_TEST(CompareTest);
#include "test_compare.moc"
