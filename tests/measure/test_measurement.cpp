/*
 * Tests the functions that measure a signal held as a list of time-sorted points, where each value
 * holds until the next point. The functions cover pulses under a pointer time, analog values and
 * how long they held, the point at a time, neighbouring transitions, snapping a pixel x to a
 * transition, SI-prefixed text, and the document's time-unit choice. Most cases are Qt
 * data-driven: each `_data` slot adds rows, and its partner fetches them. `pointsOf` turns the
 * tables' (time, value) pairs into `SignalPoint` arrays passed as pointer plus count.
 */
#include "measure/Measure.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"
#include "view/Document.h"
#include "view/TimeUnit.h"

#include <QSignalSpy>
#include <QTest>
#include <vector>

namespace {

using Points = QList<QPair<int, int>>; // (time, value)

// Builds each `SignalPoint` with the value first and the time second, the reverse of the tables'
// (time, value) pairs. Points keep the list's order, so equal times stay in the order written.
std::vector<SignalPoint> pointsOf(const Points& list) {
    std::vector<SignalPoint> points;
    for (const auto& [time, value] : list)
        points.push_back({int16_t(value), int32_t(time)});
    return points;
}

// Times 0 ... 10000 over x 100 ... 600: 20 time units a pixel.
const ViewGeometry Plot{0, 10000, 0.05f, 100, 600, 35};

// A clock: low, high at 1000, low at 3000, high again at 5000 and low at 9000.
const Points Clock{{0, 0}, {1000, 1}, {3000, 0}, {5000, 1}, {9000, 0}};

} // namespace

class MeasurementTest : public QObject {
    Q_OBJECT
private slots:
    // -1 stands for a quantity not shown.
    void pulseUnderThePointer_data() {
        // In each row, -1 for width or period and a negative duty mean the measure lacks that
        // quantity; a level of -1 means no measure at all.
        QTest::addColumn<Points>("points");
        QTest::addColumn<int>("t");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("period");
        QTest::addColumn<double>("duty");
        // At 2000 the clock is high from 1000 to 3000, giving width 2000. The period runs to the
        // next rise at 5000, so it is 4000, and 2000 high of 4000 gives 0.5.
        QTest::newRow("high pulse") << Clock << 2000 << 1 << 2000 << 4000 << 0.5;
        // Low from 300 to 1000 gives width 700. The period from 300 to 1300 is 1000, of which 300
        // are high, so the duty is 0.3, not the low share 0.7.
        QTest::newRow("low pulse: duty is the high share")
            << Points{{0, 1}, {300, 0}, {1000, 1}, {1300, 0}} << 500 << 0 << 700 << 1000 << 0.3;
        // At exactly 3000 the pulse is the low one from 3000 to 5000. Its period ends at 9000, so
        // it is 6000, with 4000 high, giving a duty of two thirds.
        QTest::newRow("at a transition, the pulse it begins")
            << Clock << 3000 << 0 << 2000 << 6000 << 2.0 / 3;
        // The low stretch from 0 to 1000 counts as a pulse although 0 is no transition. Its period
        // is 0 to 3000, with 2000 high.
        QTest::newRow("pulse at the start runs from the first point")
            << Clock << 500 << 0 << 1000 << 3000 << 2.0 / 3;
        // The high from 5000 to 9000 is whole, but no transition after 9000 closes a period.
        QTest::newRow("the last whole pulse has no period")
            << Clock << 6000 << 1 << 4000 << -1 << -1.0;
        QTest::newRow("after the last point: the level alone")
            << Clock << 9500 << 0 << -1 << -1 << -1.0;
        // `Clock.mid(1)` drops the point at 0, so the series starts at 1000.
        QTest::newRow("before the first point: nothing")
            << Clock.mid(1) << 999 << -1 << -1 << -1 << -1.0;
        QTest::newRow("a single point") << Points{{300, 1}} << 300 << 1 << -1 << -1 << -1.0;
        QTest::newRow("no points") << Points{} << 300 << -1 << -1 << -1 << -1.0;
        // The last value at a time counts: 100 holds 0 as before, no transition.
        QTest::newRow("equal times")
            << Points{{0, 0}, {100, 1}, {100, 0}, {200, 1}, {300, 0}, {600, 1}} << 150 << 0 << 200
            << 300 << 1.0 / 3;
        // The point at 100 repeats 1, so the high pulse runs from 0 to 300 and the period from 0
        // to 600.
        QTest::newRow("a repeated value is no transition")
            << Points{{0, 1}, {100, 1}, {300, 0}, {600, 1}} << 50 << 1 << 300 << 600 << 0.5;
    }
    void pulseUnderThePointer() {
        QFETCH(Points, points);
        QFETCH(int, t);
        QFETCH(int, level);
        QFETCH(int, width);
        QFETCH(int, period);
        QFETCH(double, duty);
        const std::vector<SignalPoint> p = pointsOf(points);
        const std::optional<PulseMeasure> m = measurePulse(p.data(), int(p.size()), t);
        // The presence check comes first, so the field comparisons below run only on an existing
        // measure.
        QCOMPARE(m.has_value(), level >= 0);
        if (!m)
            return;
        QCOMPARE(m->level, level);
        QCOMPARE(m->width.value_or(-1), width);
        QCOMPARE(m->period.value_or(-1), period);
        // Duty is compared only when present, because an absent duty has no value to match against
        // -1.
        QCOMPARE(m->duty.has_value(), duty >= 0);
        if (m->duty)
            QCOMPARE(*m->duty, duty);
    }

    void analogValueAndHowLongItHeld_data() {
        QTest::addColumn<int>("t");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("held");
        QTest::newRow("before the first point") << 99 << -1 << -1;
        QTest::newRow("from the first point") << 150 << 10 << 50;
        QTest::newRow("a repeated value keeps counting") << 450 << 200 << 250;
        QTest::newRow("after the last point") << 900 << 50 << 400;
    }
    void analogValueAndHowLongItHeld() {
        QFETCH(int, t);
        QFETCH(int, value);
        QFETCH(int, held);
        // Hold times count from the point where the value last changed. At 150 the value 10 has
        // held since 100, so 50. At 450 the repeated 200 at 300 does not restart the count, so 250
        // since 200. At 900 the value 50 has held 400 since 500.
        const std::vector<SignalPoint> p = pointsOf({{100, 10}, {200, 200}, {300, 200}, {500, 50}});
        const std::optional<ValueMeasure> m = measureValue(p.data(), int(p.size()), t);
        QCOMPARE(m.has_value(), value >= 0);
        if (m) {
            QCOMPARE(m->value, value);
            QCOMPARE(m->held, held);
        }
    }

    void valueAtATime_data() {
        QTest::addColumn<int>("t");
        QTest::addColumn<int>("index");
        QTest::newRow("before the first point") << 99 << -1;
        QTest::newRow("at it") << 100 << 0;
        QTest::newRow("after it") << 199 << 0;
        QTest::newRow("equal times: the last of them") << 200 << 2;
        QTest::newRow("after the last point") << 999999 << 3;
    }
    void valueAtATime() {
        QFETCH(int, t);
        QFETCH(int, index);
        // Two points share time 200, so the one with index 2, the later, decides the value from
        // 200 on.
        const std::vector<SignalPoint> p = pointsOf({{100, 1}, {200, 0}, {200, 1}, {400, 0}});
        // `pointAt` gives the index of the last point at or before t, or -1 before the first
        // point.
        QCOMPARE(pointAt(p.data(), int(p.size()), t), index);
    }

    void transitionsAround_data() {
        QTest::addColumn<int>("t");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("next");
        QTest::newRow("before the first") << 500 << -1 << 1000;
        QTest::newRow("at one") << 3000 << 3000 << 5000;
        QTest::newRow("after the last") << 9500 << 9000 << -1;
    }
    void transitionsAround() {
        QFETCH(int, t);
        QFETCH(int, previous);
        QFETCH(int, next);
        const std::vector<SignalPoint> p = pointsOf(Clock);
        // The previous transition includes t itself, so at 3000 it is 3000, while the next one
        // lies strictly after t. The first point never counts as a transition, so at 500 there is
        // no previous one.
        QCOMPARE(previousTransition(p.data(), int(p.size()), t).value_or(-1), previous);
        QCOMPARE(nextTransition(p.data(), int(p.size()), t).value_or(-1), next);
    }

    // The clock's transition at 1000 lies at x 150, the one at 3000 at x 250.
    void snapping_data() {
        QTest::addColumn<float>("x");
        QTest::addColumn<int>("snapped");
        // `Plot` maps time t to x = 100 + t / 20, so 1000 lies at x 150. The reach is 5 pixels
        // either way, inclusive, which is why 155.5 misses.
        QTest::newRow("on it") << 150.0f << 1000;
        QTest::newRow("5 pixels before") << 145.0f << 1000;
        QTest::newRow("5 pixels after") << 155.0f << 1000;
        QTest::newRow("just beyond reach") << 155.5f << -1;
        // x 246 is time 2920. The transition at 3000 (x 250) is 4 pixels away and wins over 1000
        // (x 150).
        QTest::newRow("the nearer of two") << 246.0f << 3000;
        QTest::newRow("the first point is no transition") << 100.0f << -1;
    }
    void snapping() {
        QFETCH(float, x);
        QFETCH(int, snapped);
        const std::vector<SignalPoint> p = pointsOf(Clock);
        QCOMPARE(snapTransition(p.data(), int(p.size()), Plot, x).value_or(-1), snapped);
    }

    void siPrefixes_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");
        QTest::newRow("milli") << 0.0022 << "s"
                               << "2.2 ms";
        // The rounding to "1" happens before the prefix is chosen, so the text reads "1 s" rather
        // than "1000 ms".
        QTest::newRow("rounds up into the next prefix") << 0.99996 << "s"
                                                        << "1 s";
        // The rows expect at most four significant digits with trailing zeros dropped: 454.54545
        // gives 454.5.
        QTest::newRow("plain") << 454.54545 << "Hz"
                               << "454.5 Hz";
        QTest::newRow("micro") << 1e-6 << "s"
                               << "1 µs";
        QTest::newRow("kilo") << 250000.0 << "Hz"
                              << "250 kHz";
        QTest::newRow("negative") << -0.0015 << "s"
                                  << "-1.5 ms";
        QTest::newRow("zero") << 0.0 << "s"
                              << "0 s";
    }
    void siPrefixes() {
        QFETCH(double, value);
        QFETCH(QString, unit);
        QFETCH(QString, text);
        QCOMPARE(siText(value, unit), text);
    }

    void timeUnitsInSecondsOnceChosen() {
        AppFixture f;
        Document& document = f.app->document();
        QSignalSpy changed(&document, &Document::timeUnitChanged);
        document.setTimeUnit(std::nullopt);
        // With no unit chosen, the text is the bare count of time units, and the option index
        // reads 1.
        QCOMPARE(timeUnitsText(2200, document.timeUnit()), QStringLiteral("2200"));
        QCOMPARE(document.timeUnitOption(), 1);
        // An index outside the choices is ignored: the unit stays unset and no change signal is
        // sent.
        document.setTimeUnit(7); // no such option
        QVERIFY(!document.timeUnit());
        QCOMPARE(changed.count(), 0);
        document.setTimeUnit(2);
        // Option 2 turns 2200 units into 2.2 s, so each unit is a millisecond. Option 0 below
        // turns them into 2.2 µs, so each unit is a nanosecond.
        QCOMPARE(timeUnitsText(2200, document.timeUnit()), QStringLiteral("2200 (2.2 s)"));
        document.setTimeUnit(0);
        QCOMPARE(timeUnitsText(2200, document.timeUnit()), QStringLiteral("2200 (2.2 µs)"));
        QCOMPARE(document.timeUnitOption(), 0);
        document.setTimeUnit(0); // the same choice again
        // Only real changes signal: to 2 and to 0 count, the repeated 0 does not, and returning to
        // no unit makes the third.
        QCOMPARE(changed.count(), 2);
        document.setTimeUnit(std::nullopt);
        QCOMPARE(changed.count(), 3);
    }
};
VELKARO_TEST(MeasurementTest);
#include "test_measurement.moc"
