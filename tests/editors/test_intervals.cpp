#include "editors/Intervals.h"
#include "editors/form5_points.h"
#include "support/TestMain.h"

#include <QTest>
#include <array>

namespace {

// One pin's column with room for every slot, filled from "time:value ..." text.
struct Column {
    explicit Column(const QString& text) {
        const std::vector<SignalPoint> p = pointsOf(text);
        std::copy(p.begin(), p.end(), points.begin());
        count = int16_t(p.size());
    }
    QString text() const { return textOf(points.data(), count); }

    std::array<SignalPoint, SlotsPerPin> points{};
    int16_t count = 0;
};

} // namespace

class IntervalsTest : public QObject {
    Q_OBJECT
private slots:
    void markAndRemove_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("left");
        QTest::newRow("both ends included") << 10 << 20 << "5:1 25:1";
        QTest::newRow("first point") << 0 << 5 << "10:0 15:1 20:0 25:1";
        QTest::newRow("last point") << 25 << 999999 << "5:1 10:0 15:1 20:0";
        QTest::newRow("between points") << 11 << 14 << "5:1 10:0 15:1 20:0 25:1";
    }
    void markAndRemove() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, left);
        Column c(QStringLiteral("5:1 10:0 15:1 20:0 25:1"));
        removeMarked(c.points.data(), c.count, markInterval(c.points.data(), c.count, from, to));
        QCOMPARE(c.text(), left);
    }

    // What a move deletes: the destination's points outside the source, both ends of a
    // destination apart from the source included.
    void markMoveTarget_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("dest");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        // Points at 0, 10, 20, 30, 40, 50.
        QTest::newRow("later, overlapping") << 10 << 30 << 20 << 4 << 1;
        QTest::newRow("earlier, overlapping") << 30 << 40 << 20 << 2 << 1;
        QTest::newRow("later, apart") << 0 << 10 << 30 << 3 << 2;
        QTest::newRow("earlier, apart") << 40 << 50 << 10 << 1 << 2;
        QTest::newRow("later, touching the source") << 10 << 20 << 20 << 3 << 1;
        QTest::newRow("onto nothing") << 0 << 4 << 11 << -1 << 0;
    }
    void markMoveTarget() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, dest);
        QFETCH(int, first);
        QFETCH(int, count);
        const Column c(QStringLiteral("0:0 10:1 20:0 30:1 40:0 50:1"));
        const MarkedPoints m = ::markMoveTarget(c.points.data(), c.count, from, to, dest);
        QCOMPARE(m.first, first);
        QCOMPARE(m.count, count);
    }

    void sortKeepsEqualTimesInOrder() {
        Column c(QStringLiteral("30:1 10:0 20:1 10:1 0:0 20:0"));
        sortByTime(c.points.data(), c.count);
        QCOMPARE(c.text(), QStringLiteral("0:0 10:0 10:1 20:1 20:0 30:1"));
    }

    void shiftMovesOnlyTheInterval() {
        Column c(QStringLiteral("0:0 10:1 20:0 30:1"));
        shiftInterval(c.points.data(), c.count, 10, 20, 35);
        QCOMPARE(c.text(), QStringLiteral("0:0 35:1 45:0 30:1"));
    }

    // Emptied points go, edited ones take their copy, the rest stay; then time order, equal
    // times in their previous order.
    void commitEdits() {
        Column c(QStringLiteral("0:0 10:1 20:0 30:1 40:0 50:1"));
        std::array<SignalPoint, SlotsPerPin> work = c.points;
        std::array<bool, SlotsPerPin> edited{};
        const auto edit = [&](int k, int32_t time, int16_t value) {
            work[size_t(k)] = {value, time};
            edited[size_t(k)] = true;
        };
        edit(0, 45, 1);  // beyond its neighbours
        edit(1, -1, 1);  // time emptied
        edit(3, 30, -1); // value emptied
        edit(4, 20, 1);  // same time as point 2, which stays first
        // An edited copy equal to the store's point changes nothing.
        edited[5] = true;
        ::commitEdits(c.points.data(), c.count, work.data(), edited.data());
        QCOMPARE(c.text(), QStringLiteral("20:0 20:1 45:1 50:1"));
        QCOMPARE(c.count, int16_t(4));
    }
};
VELKARO_TEST(IntervalsTest);
#include "test_intervals.moc"
