#include "compare/Compare.h"

#include "signal/SignalStore.h"

#include <QStringList>
#include <algorithm>

namespace {

// A stretch over which both values stay the same.
struct Run {
    int32_t from, to;
    int32_t expected, actual;
};

// Walks the points of one pin: the value in effect, moved on to a time.
class Cursor {
public:
    Cursor(const SignalStore& store, int pin)
        : points_(store.points[portOf(pin)][bitOf(pin)]),
          count_(std::clamp<int>(store.pin(pin).pointCount, 0, MaxPoints)) {}
    int32_t nextTime() const { return next_ < count_ ? points_[next_].time : EndOfTime; }
    // Takes every point at `t`; the last of them holds.
    void moveTo(int32_t t) {
        while (next_ < count_ && points_[next_].time <= t)
            value_ = points_[next_++].value;
    }
    int32_t value() const { return value_; }

private:
    const SignalPoint* points_;
    int count_;
    int next_ = 0;
    int32_t value_ = NoValue;
};

// A change of a pin's value: at `time` the pin goes from `before` to `value`.
struct Transition {
    int32_t time;
    int32_t before;
    int32_t value;
};

// Both files' stretches of one pin from time 0 to the end, neighbours with equal values joined,
// and each file's changes after time 0. The values at time 0 are where both files start.
struct PinCourse {
    std::vector<Run> runs;
    std::vector<Transition> expected, actual;
};

PinCourse courseOf(const SignalStore& expected, const SignalStore& actual, int pin) {
    PinCourse c;
    Cursor e(expected, pin), a(actual, pin);
    int32_t t = 0;
    // Points before time 0 lie outside the document: they only give the value at 0.
    e.moveTo(0);
    a.moveTo(0);
    while (t < EndOfTime) {
        const int32_t next = std::min({e.nextTime(), a.nextTime(), EndOfTime});
        if (!c.runs.empty() && c.runs.back().expected == e.value() &&
            c.runs.back().actual == a.value())
            c.runs.back().to = next;
        else
            c.runs.push_back({t, next, e.value(), a.value()});
        t = next;
        const int32_t wasExpected = e.value(), wasActual = a.value();
        e.moveTo(t);
        a.moveTo(t);
        if (t < EndOfTime && e.value() != wasExpected)
            c.expected.push_back({t, wasExpected, e.value()});
        if (t < EndOfTime && a.value() != wasActual)
            c.actual.push_back({t, wasActual, a.value()});
    }
    return c;
}

// A stretch [from, to) that only the timing of one change explains: between an expected change
// and the actual change to the same value that it is paired with.
struct Shift {
    int32_t from, to;
};

// Pairs the two files' changes, each at most once and in order, and returns the stretches
// between partners. Two changes pair when they go from the same value to the same value at most
// `tolerance` apart and the earlier of them is the last change of its file before the later one:
// a partner never reaches over another change, so between partners the files differ only by the
// pair's own change, and every other change (a pulse, a wrong value) keeps its difference. The walk
// treats the two files alike: swapped, they give the same stretches.
std::vector<Shift> shiftsOf(const std::vector<Transition>& expected,
                            const std::vector<Transition>& actual, int32_t tolerance) {
    std::vector<Shift> shifts;
    size_t i = 0, j = 0;
    while (i < expected.size() && j < actual.size()) {
        const Transition& e = expected[i];
        const Transition& a = actual[j];
        if (e.time == a.time) {
            // At one time the same value makes no difference, and different ones pair with
            // nothing.
            ++i;
            ++j;
            continue;
        }
        const bool expectedFirst = e.time < a.time;
        const Transition& earlier = expectedFirst ? e : a;
        const Transition& later = expectedFirst ? a : e;
        const std::vector<Transition>& earlierFile = expectedFirst ? expected : actual;
        const size_t afterEarlier = (expectedFirst ? i : j) + 1;
        const bool nothingBetween =
            afterEarlier >= earlierFile.size() || earlierFile[afterEarlier].time >= later.time;
        if (e.before == a.before && e.value == a.value &&
            int64_t(later.time) - earlier.time <= tolerance && nothingBetween) {
            shifts.push_back({earlier.time, later.time});
            ++i;
            ++j;
        } else if (expectedFirst) {
            ++i; // the earlier change has no partner
        } else {
            ++j;
        }
    }
    return shifts;
}

bool present(const SignalStore& store, int pin) {
    return store.pin(pin).pointCount > 0;
}

} // namespace

std::vector<Difference> compareStores(const SignalStore& expected, const SignalStore& actual,
                                      int32_t tolerance) {
    std::vector<Difference> differences;
    for (int pin = 0; pin < PinCount; ++pin) {
        if (!present(expected, pin) && !present(actual, pin))
            continue;
        const PinCourse course = courseOf(expected, actual, pin);
        const std::vector<Shift> shifts = tolerance > 0
                                              ? shiftsOf(course.expected, course.actual, tolerance)
                                              : std::vector<Shift>{};
        // Stretches and shifts both run in time order; a stretch ends at every change, so it
        // lies wholly inside a shift or wholly outside.
        auto shift = shifts.begin();
        for (const Run& r : course.runs) {
            if (r.expected == r.actual)
                continue;
            while (shift != shifts.end() && shift->to <= r.from)
                ++shift;
            if (shift != shifts.end() && shift->from <= r.from && r.to <= shift->to)
                continue;
            differences.push_back({pin, r.from, r.to, r.expected, r.actual});
        }
    }
    return differences;
}

std::vector<int> pinsInOneOnly(const SignalStore& expected, const SignalStore& actual) {
    std::vector<int> pins;
    for (int pin = 0; pin < PinCount; ++pin)
        if (present(expected, pin) != present(actual, pin))
            pins.push_back(pin);
    return pins;
}

std::vector<int> pinsInEither(const SignalStore& expected, const SignalStore& actual) {
    std::vector<int> pins;
    for (int pin = 0; pin < PinCount; ++pin)
        if (present(expected, pin) || present(actual, pin))
            pins.push_back(pin);
    return pins;
}

QString compareSummary(const std::vector<Difference>& differences,
                       const std::vector<int>& inOneOnly) {
    QString text;
    if (differences.empty()) {
        text = QStringLiteral("Nessuna differenza.");
    } else {
        int pins = 0;
        for (size_t i = 0; i < differences.size(); ++i)
            if (i == 0 || differences[i].pin != differences[i - 1].pin)
                ++pins;
        // The first in time; on equal times the first pin.
        const Difference& first = *std::min_element(
            differences.begin(), differences.end(),
            [](const Difference& x, const Difference& y) { return x.from < y.from; });
        text = QStringLiteral("%1 %2, %3 %4, la prima a %5 su PIN %6")
                   .arg(pins)
                   .arg(pins == 1 ? QStringLiteral("pin diverso") : QStringLiteral("pin diversi"))
                   .arg(differences.size())
                   .arg(differences.size() == 1 ? QStringLiteral("differenza")
                                                : QStringLiteral("differenze"))
                   .arg(first.from)
                   .arg(pinLetterDigit(first.pin));
    }
    if (!inOneOnly.empty()) {
        QStringList names;
        for (int pin : inOneOnly)
            names << pinTitle(pin);
        text += QStringLiteral("\rPresenti in un solo file: ") + names.join(QStringLiteral(", "));
    }
    return text;
}

QString differenceLine(const Difference& d) {
    const auto value = [](int32_t v) {
        return v == NoValue ? QStringLiteral("-") : QString::number(v);
    };
    return QStringLiteral("P%1 %2 %3 %4 %5")
        .arg(pinLetterDigit(d.pin))
        .arg(d.from)
        .arg(d.to)
        .arg(value(d.expected), value(d.actual));
}
