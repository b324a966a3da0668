#pragma once

#include "geometry/TimeAxis.h"
#include "signal/SignalStore.h"

#include <cstdint>
#include <optional>

// A pin's step signal read at a time, as plain arithmetic on its points (time order, as the
// store keeps them). A value holds from its point's time until the next point; several points
// at one time count as one change to the last of their values. Before the first point the
// signal has no value. A transition is a time at which the value in effect changes; the first
// point is none, since nothing comes before it. Every lookup is a binary search.

// The index of the point in effect at t (the last point with time ≤ t, the last of equal
// times); -1 before the first point or for a pin without points.
int pointAt(const SignalPoint* points, int count, int32_t t);

// The first transition after t, and the last one at or before t.
std::optional<int32_t> nextTransition(const SignalPoint* points, int count, int32_t t);
std::optional<int32_t> previousTransition(const SignalPoint* points, int count, int32_t t);

// What hovering a digital trace at a time shows: the level, the pulse it lies in (from the
// transition that began it, or the first point, to the next transition), the period (from that
// start to the next transition entering the same level) and the duty cycle (the share of the
// period spent at a level other than 0). A quantity without both of its ends is empty.
struct PulseMeasure {
    int16_t level = 0;
    std::optional<int32_t> width;
    std::optional<int32_t> period;
    std::optional<double> duty; // 0 ... 1
};
std::optional<PulseMeasure> measurePulse(const SignalPoint* points, int count, int32_t t);

// What hovering an analog trace shows: the value and how long it has held (since the last
// transition, or since the first point).
struct ValueMeasure {
    int16_t value = 0;
    int32_t held = 0;
};
std::optional<ValueMeasure> measureValue(const SignalPoint* points, int count, int32_t t);

// How close, in pixels, a transition pulls a cursor to itself.
inline constexpr float SnapReach = 5;

// The transition of the pin nearest to x, when one lies within SnapReach pixels of it.
std::optional<int32_t> snapTransition(const SignalPoint* points, int count, const ViewGeometry& g,
                                      float x);
