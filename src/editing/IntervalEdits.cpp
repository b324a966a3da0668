/*
 * Implements the interval commands as edits of one pin's point vector. Most writers build a piece
 * of new points for the interval and hand it to replaceInterval, which splices it between the
 * untouched points before and after, drops repeated values and restores the old value at the
 * interval's end. clearInterval and moveEdge work in place on a raw array instead. clipText and
 * pointsOfText go through a scratch SignalStore so that the pin-file writer and reader can be used
 * on a single pin.
 */
#include "editing/IntervalEdits.h"

#include "editors/Intervals.h"
#include "editors/Runs.h"
#include "files/PinFile.h"
#include "ui/NumberText.h"

#include <QBuffer>
#include <algorithm>
#include <memory>

namespace {

// Comparator for lower_bound: finds the first point at or after t.
bool earlier(const SignalPoint& p, int32_t t) {
    return p.time < t;
}

// Appends a point to a piece being built in time order; a point at the last one's time takes
// its place.
void addToPiece(Points& piece, int32_t time, int16_t value) {
    if (!piece.empty() && piece.back().time == time)
        piece.back().value = value;
    else
        piece.push_back({value, time});
}

// The clip's points shifted to start at `at`, appended to a piece.
void placeClip(Points& piece, const Clip& clip, int32_t at) {
    for (const SignalPoint& p : clip.points)
        addToPiece(piece, at + p.time, p.value);
}

} // namespace

bool samePoints(const Points& a, const Points& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const SignalPoint& p, const SignalPoint& q) {
                          return p.time == q.time && p.value == q.value;
                      });
}

int16_t valueAt(const Points& points, int32_t t) {
    if (points.empty())
        return 0;
    // after is the first point later than t; e.g. with points (0,1),(10,0), t=5 gives 1 and t=10
    // gives 0.
    const auto after =
        std::upper_bound(points.begin(), points.end(), t,
                         [](int32_t time, const SignalPoint& p) { return time < p.time; });
    return after == points.begin() ? points.front().value : std::prev(after)->value;
}

bool replaceInterval(Points& points, Interval s, const Points& piece) {
    // Read before any change, since the restored value must be the old one.
    const int16_t valueAtEnd = valueAt(points, s.to);
    // [first, last) are the old points inside the interval, all dropped; points at from or at to
    // bound it.
    const auto first = std::lower_bound(points.begin(), points.end(), s.from, earlier);
    const auto last = std::lower_bound(first, points.end(), s.to, earlier);
    // Example: points (0,0),(10,1),(20,0), interval [5,15), piece (5,1): the value at 15 is 1,
    // (10,1) is dropped, (5,1) is added, and since the value at the end is already 1 the result is
    // (0,0),(5,1),(20,0).
    Points inside; // the piece, one point per time
    for (const SignalPoint& p : piece)
        addToPiece(inside, p.time, p.value);
    Points out;
    out.reserve(size_t(std::distance(points.begin(), first) + std::distance(last, points.end())) +
                inside.size() + 1);
    out.insert(out.end(), points.begin(), first);
    // Before the first point the trace shows the first point's value: a piece that begins the
    // pin keeps its first point whatever it holds.
    for (const SignalPoint& p : inside)
        if (out.empty() || out.back().value != p.value)
            out.push_back(p);
    // From `to` on, the value the pin had there, unless a point there says so already.
    const bool pointAtEnd = last != points.end() && last->time == s.to;
    // A point at MaxTime + 1 would lie past the range, so an interval reaching the end restores
    // nothing.
    if (s.to <= MaxTime && !pointAtEnd && !out.empty() && out.back().value != valueAtEnd)
        out.push_back({valueAtEnd, s.to});
    out.insert(out.end(), last, points.end());
    // Checked on the finished copy, so a refused edit leaves points unchanged.
    if (out.size() > size_t(MaxPoints))
        return false;
    points = std::move(out);
    return true;
}

bool setLevel(Points& points, Interval s, int16_t value) {
    return replaceInterval(points, s, {{value, s.from}});
}

bool invert(Points& points, Interval s) {
    const auto flip = [](int16_t v) { return int16_t(v == 0 ? 1 : 0); };
    // The first point flips the value in effect at from; points strictly after from follow, since
    // one at from is already covered.
    Points piece{{flip(valueAt(points, s.from)), s.from}};
    const auto first = std::upper_bound(points.begin(), points.end(), s.from,
                                        [](int32_t t, const SignalPoint& p) { return t < p.time; });
    for (auto p = first; p != points.end() && p->time < s.to; ++p)
        piece.push_back({flip(p->value), p->time});
    return replaceInterval(points, s, piece);
}

bool clock(Points& points, Interval s, int16_t period, int16_t high) {
    Points piece;
    forEachCyclePoint(s.from, s.to - 1, period, high, [&piece](int32_t t, int16_t v) {
        addToPiece(piece, t, v);
        return true;
    });
    return replaceInterval(points, s, piece);
}

bool ramp(Points& points, Interval s, int16_t first, int16_t last, int32_t step) {
    // Rounded up: e.g. length 10 with step 3 gives 4 samples at from, +3, +6, +9, and values 0 to
    // 9 give 0, 3, 6, 9; a single sample takes `first`.
    const int64_t samples = (int64_t(s.length()) + step - 1) / step;
    Points piece;
    for (int64_t k = 0; k < samples; ++k) {
        const double share = samples > 1 ? double(k) / double(samples - 1) : 0.0;
        piece.push_back(
            {int16_t(roundHalfEven(first + (last - first) * share)), int32_t(s.from + k * step)});
    }
    return replaceInterval(points, s, piece);
}

void clearInterval(Points& points, Interval s) {
    auto count = int16_t(points.size());
    // markInterval takes the inclusive bounds from and to - 1.
    removeMarked(points.data(), count, markInterval(points.data(), count, s.from, s.to - 1));
    points.resize(size_t(count));
}

Clip copyInterval(const Points& points, Interval s) {
    // The first clip point at 0 carries the value in effect at from; only points strictly inside
    // follow, shifted by from.
    Clip clip{{{valueAt(points, s.from), 0}}, s.length()};
    for (const SignalPoint& p : points)
        if (s.from < p.time && p.time < s.to)
            clip.points.push_back({p.value, p.time - s.from});
    return clip;
}

bool paste(Points& points, int32_t at, const Clip& clip) {
    Points piece;
    placeClip(piece, clip, at);
    return replaceInterval(points, {at, at + clip.length}, piece);
}

bool repeat(Points& points, Interval s, int copies) {
    // Copied before any edit; e.g. [10,14) with 2 copies fills [14,22) with copies starting at 14
    // and 18.
    const Clip clip = copyInterval(points, s);
    Points piece;
    for (int i = 0; i < copies; ++i)
        placeClip(piece, clip, s.to + i * s.length());
    return replaceInterval(points, {s.to, s.to + copies * s.length()}, piece);
}

EdgeRange edgeRange(const SignalPoint* points, int count, int k) {
    // E.g. neighbours at 5 and 9 give 6 ... 8; the first point may go down to 0 and the last up to
    // MaxTime.
    return {k > 0 ? points[k - 1].time + 1 : 0, k + 1 < count ? points[k + 1].time - 1 : MaxTime};
}

int32_t moveEdge(SignalPoint* points, int count, int k, int32_t time) {
    const EdgeRange range = edgeRange(points, count, k);
    // With an empty range the point keeps its time.
    if (range.first <= range.last)
        points[k].time = std::clamp(time, range.first, range.last);
    return points[k].time;
}

QByteArray clipText(const Clip& clip, int pinIndex, int16_t type, Platform& platform) {
    // The pin-file writer writes a store: a scratch one holding the clip alone.
    auto scratch = std::make_unique<SignalStore>(platform);
    // At most MaxPoints points are copied into the scratch store.
    const size_t n = std::min(clip.points.size(), size_t(MaxPoints));
    std::copy_n(clip.points.begin(), n, scratch->points[portOf(pinIndex)][bitOf(pinIndex)]);
    scratch->pin(pinIndex) = {int16_t(n), type};
    return pinFileText(*scratch);
}

std::optional<Points> pointsOfText(const QByteArray& text, Platform& platform) {
    auto scratch = std::make_unique<SignalStore>(platform);
    // QBuffer needs a non-const array, hence the copy.
    QByteArray bytes = text;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    const PinFileLoad load = readPinFile(*scratch, buffer);
    if (!load.readable || load.errors != 0)
        return std::nullopt;
    sortPins(*scratch);
    int found = -1;
    // Accepts exactly one pin with points; a second one makes the text ambiguous.
    for (int i = 0; i < PinCount; ++i) {
        if (scratch->pin(i).pointCount <= 0)
            continue;
        if (found >= 0)
            return std::nullopt;
        found = i;
    }
    if (found < 0)
        return std::nullopt;
    const SignalPoint* first = scratch->points[portOf(found)][bitOf(found)];
    return Points(first, first + scratch->pin(found).pointCount);
}
