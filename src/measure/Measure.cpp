#include "measure/Measure.h"

#include <algorithm>
#include <cmath>

namespace {

// The index of the first point of the group of equal times that ends at k.
int groupStart(const SignalPoint* points, int k) {
    const int32_t t = points[k].time;
    return int(std::lower_bound(points, points + k, t,
                                [](const SignalPoint& p, int32_t v) { return p.time < v; }) -
               points);
}

// A group changes the value when the point before it holds another one.
bool changesValue(const SignalPoint* points, int first, int last) {
    return first > 0 && points[first - 1].value != points[last].value;
}

} // namespace

int pointAt(const SignalPoint* points, int count, int32_t t) {
    if (count <= 0)
        return -1;
    const SignalPoint* after = std::upper_bound(
        points, points + count, t, [](int32_t v, const SignalPoint& p) { return v < p.time; });
    return int(after - points) - 1;
}

std::optional<int32_t> nextTransition(const SignalPoint* points, int count, int32_t t) {
    // Group by group from the first point after t; each group ends at its last point.
    for (int first = pointAt(points, count, t) + 1; first >= 0 && first < count;) {
        int last = first;
        while (last + 1 < count && points[last + 1].time == points[first].time)
            ++last;
        if (changesValue(points, first, last))
            return points[first].time;
        first = last + 1;
    }
    return std::nullopt;
}

std::optional<int32_t> previousTransition(const SignalPoint* points, int count, int32_t t) {
    for (int last = pointAt(points, count, t); last > 0;) {
        const int first = groupStart(points, last);
        if (changesValue(points, first, last))
            return points[last].time;
        last = first - 1;
    }
    return std::nullopt;
}

std::optional<PulseMeasure> measurePulse(const SignalPoint* points, int count, int32_t t) {
    const int k = pointAt(points, count, t);
    if (k < 0)
        return std::nullopt;
    PulseMeasure m;
    m.level = points[k].value;
    const int32_t start = previousTransition(points, count, t).value_or(points[0].time);
    const std::optional<int32_t> end = nextTransition(points, count, t);
    if (!end)
        return m;
    m.width = *end - start;
    // The next transition that enters this pulse's level again ends the period.
    for (std::optional<int32_t> next = nextTransition(points, count, *end); next;
         next = nextTransition(points, count, *next)) {
        if (points[pointAt(points, count, *next)].value != m.level)
            continue;
        m.period = *next - start;
        const int32_t high = m.level != 0 ? *m.width : *m.period - *m.width;
        m.duty = double(high) / *m.period;
        break;
    }
    return m;
}

std::optional<ValueMeasure> measureValue(const SignalPoint* points, int count, int32_t t) {
    const int k = pointAt(points, count, t);
    if (k < 0)
        return std::nullopt;
    const int32_t since = previousTransition(points, count, t).value_or(points[0].time);
    return ValueMeasure{points[k].value, t - since};
}

std::optional<int32_t> snapTransition(const SignalPoint* points, int count, const ViewGeometry& g,
                                      float x) {
    // Times keep their order on the plot: the nearest transition is the one at or before the
    // time under x, or the one after it.
    const int32_t t = timeOfX(g, x);
    std::optional<int32_t> best;
    float bestDistance = SnapReach;
    for (const std::optional<int32_t> candidate :
         {previousTransition(points, count, t), nextTransition(points, count, t)}) {
        if (!candidate)
            continue;
        const float distance = std::abs(xOfTime(g, *candidate) - x);
        if (distance <= bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}
