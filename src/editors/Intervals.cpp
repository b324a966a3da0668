#include "editors/Intervals.h"

#include <algorithm>

namespace {

// The points whose time satisfies `marked`. Points in time order make any time interval one
// run of consecutive points.
template <class Test> MarkedPoints markWhere(const SignalPoint* points, int count, Test marked) {
    MarkedPoints m;
    for (int k = 0; k < count; ++k) {
        if (!marked(points[k].time))
            continue;
        if (m.first < 0)
            m.first = k;
        ++m.count;
    }
    return m;
}

} // namespace

MarkedPoints markInterval(const SignalPoint* points, int count, int32_t from, int32_t to) {
    return markWhere(points, count, [=](int32_t t) { return from <= t && t <= to; });
}

MarkedPoints markMoveTarget(const SignalPoint* points, int count, int32_t from, int32_t to,
                            int32_t dest) {
    const int32_t end = dest + (to - from);
    return markWhere(points, count,
                     [=](int32_t t) { return dest <= t && t <= end && !(from <= t && t <= to); });
}

void removeMarked(SignalPoint* points, int16_t& count, MarkedPoints marked) {
    if (marked.count == 0)
        return;
    std::copy(points + marked.first + marked.count, points + count, points + marked.first);
    count = int16_t(count - marked.count);
}

void shiftInterval(SignalPoint* points, int count, int32_t from, int32_t to, int32_t dest) {
    const int32_t by = dest - from;
    for (int k = 0; k < count; ++k)
        if (from <= points[k].time && points[k].time <= to)
            points[k].time += by;
}

void sortByTime(SignalPoint* points, int count) {
    std::stable_sort(points, points + count,
                     [](const SignalPoint& a, const SignalPoint& b) { return a.time < b.time; });
}

void commitEdits(SignalPoint* points, int16_t& count, const SignalPoint* work, const bool* edited) {
    // One pass keeping the surviving points in their order: the same result as deleting the
    // emptied points one by one, without moving the tail once per deletion.
    int kept = 0;
    for (int k = 0; k < count; ++k) {
        if (!edited[k]) {
            points[kept++] = points[k];
        } else if (work[k].time != -1 && work[k].value != -1) {
            points[kept++] = work[k];
        }
    }
    count = int16_t(kept);
    sortByTime(points, count);
}
