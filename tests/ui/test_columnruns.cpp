// A step trace reduced to what each pixel column shows, against a plain model of the rule: in a
// column, the rows from the lowest to the highest level the trace takes over the column's x.
#include "support/TestMain.h"
#include "ui/ColumnRuns.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A step trace: level levels[0] from `from`, levels[k] from changes[k - 1] on, up to `to`.
struct StepTrace {
    double from = 0, to = 0;
    std::vector<double> changes;
    std::vector<double> levels;
};

// The pieces the trace is drawn with, in order: each held level, then each change.
std::vector<ColumnRun> reduce(const StepTrace& t, int first, int last) {
    ColumnReducer reducer;
    reducer.begin(first, last);
    double x = t.from;
    for (size_t k = 0; k < t.changes.size(); ++k) {
        reducer.add(x, t.levels[k], t.changes[k], t.levels[k]);
        reducer.add(t.changes[k], t.levels[k], t.changes[k], t.levels[k + 1]);
        x = t.changes[k];
    }
    reducer.add(x, t.levels.back(), t.to, t.levels.back());
    return reducer.finish();
}

// The model: the lowest and highest row of the levels the trace takes over [c, c + 1), by
// looking at every held stretch and every change; nothing when it takes none.
std::optional<std::pair<int, int>> modelColumn(const StepTrace& t, int c) {
    double low = INFINITY, high = -INFINITY;
    const auto take = [&low, &high](double level) {
        low = std::min(low, level);
        high = std::max(high, level);
    };
    for (size_t k = 0; k < t.levels.size(); ++k) {
        const double start = k == 0 ? t.from : t.changes[k - 1];
        const double end = k == t.changes.size() ? t.to : t.changes[k];
        if (start < end && start < c + 1 && end > c)
            take(t.levels[k]);
    }
    for (size_t k = 0; k < t.changes.size(); ++k)
        if (t.changes[k] >= c && t.changes[k] < c + 1) {
            take(t.levels[k]);
            take(t.levels[k + 1]);
        }
    if (low > high)
        return std::nullopt;
    return std::pair{int(std::floor(low)), int(std::floor(high))};
}

// The runs spread out over the columns first ... last.
std::vector<std::optional<std::pair<int, int>>> perColumn(const std::vector<ColumnRun>& runs,
                                                          int first, int last) {
    std::vector<std::optional<std::pair<int, int>>> columns(size_t(last - first + 1));
    for (const ColumnRun& r : runs)
        for (int c = r.left; c <= r.right; ++c)
            columns[size_t(c - first)] = std::pair{r.top, r.bottom};
    return columns;
}

StepTrace randomTrace(QRandomGenerator& random) {
    StepTrace t;
    t.from = -10 + random.generateDouble() * 40;
    // From several changes a column to one every few dozen columns.
    const double spacing =
        random.bounded(2) ? random.generateDouble() * 0.8 : 0.5 + random.generateDouble() * 30;
    const bool analog = random.bounded(3) == 0;
    const double base = random.generateDouble() * 100;
    const auto level = [&] {
        return analog ? base - 25 * random.generateDouble() : base - 25 * random.bounded(2);
    };
    t.levels.push_back(level());
    double x = t.from;
    for (int k = int(random.bounded(400)); k > 0; --k) {
        // Now and then two changes at one x, or a change on a column's edge.
        const int kind = int(random.bounded(10));
        x = kind == 0 ? x : kind == 1 ? std::ceil(x) : x + random.generateDouble() * spacing;
        t.changes.push_back(x);
        t.levels.push_back(level());
    }
    t.to = x + random.generateDouble() * 40;
    return t;
}

} // namespace

class ColumnRunsTest : public QObject {
    Q_OBJECT

private slots:
    // Random traces of any density, at fractional positions, partly outside the columns kept.
    void runsFollowTheModel() {
        for (quint32 seed = 1; seed <= 2000; ++seed) {
            QRandomGenerator random(seed);
            const StepTrace t = randomTrace(random);
            const int first = int(random.bounded(20));
            const int last = first + int(random.bounded(300));
            const std::vector<ColumnRun> runs = reduce(t, first, last);
            const auto got = perColumn(runs, first, last);
            for (int c = first; c <= last; ++c) {
                const auto want = modelColumn(t, c);
                QVERIFY2(got[size_t(c - first)] == want,
                         qPrintable(QStringLiteral("seed %1, column %2").arg(seed).arg(c)));
            }
            // Neighbouring runs always differ: nothing left to join.
            for (size_t k = 1; k < runs.size(); ++k)
                QVERIFY(runs[k - 1].right + 1 != runs[k].left || runs[k - 1].top != runs[k].top ||
                        runs[k - 1].bottom != runs[k].bottom);
        }
    }

    // How a trace comes out: few changes give the step lines themselves, a change in every
    // column one block, a pulse narrower than a column one vertical line.
    void shapes_data() {
        QTest::addColumn<StepTrace>("trace");
        QTest::addColumn<QList<ColumnRun>>("runs");
        QTest::newRow("level held")
            << StepTrace{2.5, 50, {}, {10}} << QList<ColumnRun>{{2, 49, 10, 10}};
        QTest::newRow("sparse changes: the step lines")
            << StepTrace{0, 40, {10.5, 20}, {30, 5.5, 30}}
            << QList<ColumnRun>{{0, 9, 30, 30},
                                {10, 10, 5, 30},
                                {11, 19, 5, 5},
                                {20, 20, 5, 30},
                                {21, 39, 30, 30}};
        QTest::newRow("pulse narrower than a column")
            << StepTrace{0, 30, {12.2, 12.6}, {30, 5, 30}}
            << QList<ColumnRun>{{0, 11, 30, 30}, {12, 12, 5, 30}, {13, 29, 30, 30}};
        QTest::newRow("a change in every column: one block")
            << StepTrace{0,
                         10,
                         {0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5},
                         {30, 5, 30, 5, 30, 5, 30, 5, 30, 5, 30}}
            << QList<ColumnRun>{{0, 9, 5, 30}};
        QTest::newRow("out of the columns kept")
            << StepTrace{-100, 1000, {5}, {30, 5}}
            << QList<ColumnRun>{{0, 4, 30, 30}, {5, 5, 5, 30}, {6, 99, 5, 5}};
    }
    void shapes() {
        QFETCH(StepTrace, trace);
        QFETCH(QList<ColumnRun>, runs);
        const std::vector<ColumnRun> got = reduce(trace, 0, 99);
        QCOMPARE(QList<ColumnRun>(got.begin(), got.end()), runs);
    }
};

VELKARO_TEST(ColumnRunsTest);
#include "test_columnruns.moc"
