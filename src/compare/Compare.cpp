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

// The stretches of one pin from time 0 to the end, neighbours with equal values joined.
std::vector<Run> runsOf(const SignalStore& expected, const SignalStore& actual, int pin) {
    std::vector<Run> runs;
    Cursor e(expected, pin), a(actual, pin);
    int32_t t = 0;
    // Points before time 0 lie outside the document: they only give the value at 0.
    e.moveTo(0);
    a.moveTo(0);
    while (t < EndOfTime) {
        const int32_t next = std::min({e.nextTime(), a.nextTime(), EndOfTime});
        if (!runs.empty() && runs.back().expected == e.value() && runs.back().actual == a.value())
            runs.back().to = next;
        else
            runs.push_back({t, next, e.value(), a.value()});
        t = next;
        e.moveTo(t);
        a.moveTo(t);
    }
    return runs;
}

// A short difference that only shifts a change of the expected value.
bool onlyShifted(const std::vector<Run>& runs, size_t i, int32_t tolerance) {
    const Run& r = runs[i];
    if (int64_t(r.to) - r.from > tolerance)
        return false;
    const bool lags =
        i > 0 && runs[i - 1].expected != r.expected && r.actual == runs[i - 1].expected;
    const bool leads = i + 1 < runs.size() && runs[i + 1].expected != r.expected &&
                       r.actual == runs[i + 1].expected;
    return lags || leads;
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
        const std::vector<Run> runs = runsOf(expected, actual, pin);
        for (size_t i = 0; i < runs.size(); ++i) {
            const Run& r = runs[i];
            if (r.expected != r.actual && !(tolerance > 0 && onlyShifted(runs, i, tolerance)))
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
