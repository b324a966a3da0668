#pragma once

#include "signal/SignalStore.h"

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

class Platform;

// The commands on a stretch of one pin's trace, as plain functions on the pin's points (in time
// order, times in time units). One rule holds for all that write values: the interval [from, to)
// takes the new values, and from `to` on the pin keeps the value it had there before; nothing
// outside [from, to) changes and no point equal to the value before it is added. A function that
// would leave more than MaxPoints points changes nothing and returns false.

using Points = std::vector<SignalPoint>;

// A half-open interval of time units: from <= t < to, with 0 <= from < to <= MaxTime + 1.
struct Interval {
    int32_t from = 0;
    int32_t to = 0;
    int32_t length() const { return to - from; }
    bool operator==(const Interval&) const = default;
};

// A copied stretch: its points with times relative to its start (the first at 0 holds the value
// in effect there), and its length in time units.
struct Clip {
    Points points;
    int32_t length = 0;
};

// Whether two lists hold the same times and values.
bool samePoints(const Points& a, const Points& b);

// The value in effect at t: that of the last point at or before t; before the first point, the
// first point's value, as the trace shows it. 0 for a pin without points.
int16_t valueAt(const Points& points, int32_t t);

// Replaces [s.from, s.to) by `piece` (points in time order within the interval; at equal times
// the later one counts) under the rule above.
bool replaceInterval(Points& points, Interval s, const Points& piece);

bool setLevel(Points& points, Interval s, int16_t value);
// Digital values: every 0 in the interval becomes 1 and every 1 becomes 0.
bool invert(Points& points, Interval s);
// The square wave of the digital adding editor's cycle over from ... to - 1: a 1 every `period`
// units from `from`, a 0 `high` units after each. Expects period >= 2 and 0 <= high < period.
bool clock(Points& points, Interval s, int16_t period, int16_t high);
// Samples every `step` units from `from`, going evenly from `first` at the first sample to
// `last` at the last one, halves rounded to even. Expects step >= 1.
bool ramp(Points& points, Interval s, int16_t first, int16_t last, int32_t step);
// The points of the interval removed, as the modify dialog's clear of from ... to - 1 does.
void clearInterval(Points& points, Interval s);

Clip copyInterval(const Points& points, Interval s);
// The clip at `at`, replacing [at, at + clip.length). Expects that interval within the range.
bool paste(Points& points, int32_t at, const Clip& clip);
// `copies` copies of the interval placed one after another from s.to on. Expects them within
// the range.
bool repeat(Points& points, Interval s, int copies);

// The times point k may take: strictly between its neighbours, within 0 ... MaxTime. Empty
// (first > last) when its neighbours leave no room.
struct EdgeRange {
    int32_t first = 0;
    int32_t last = -1;
};
EdgeRange edgeRange(const SignalPoint* points, int count, int k);
// Moves point k to `time` kept within its range; returns the time it got (its own when there is
// no room).
int32_t moveEdge(SignalPoint* points, int count, int k, int32_t time);

// A clip as pin-file lines for pin `pinIndex` of `type`, times relative to the clip's start.
QByteArray clipText(const Clip& clip, int pinIndex, int16_t type, Platform& platform);
// The points of pin-file lines naming one pin, in time order, read by the pin-file reader:
// nothing when the text holds a wrong line, no point, or points of several pins.
std::optional<Points> pointsOfText(const QByteArray& text, Platform& platform);
