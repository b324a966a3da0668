#pragma once

#include "geometry/TimeAxis.h"
#include "signal/SignalStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// A port read as the byte its firmware sees: bit k is pin k's level when pin k is a present
// digital pin (input or output), 0 otherwise. Plain arithmetic over the store, in the traces'
// time-to-x mapping.

// The bits of a port that take part in its byte: its present digital pins.
uint8_t portBits(const SignalStore& store, int port);

// The label of a port's row: "Porta C", then the bits taking part ("bit 0 1 2 7", "bit 0-7").
QString portLabel(int port, uint8_t bits);

// Calls out(x1, x2, value) for each stretch of the window over which the port's byte holds a
// value, left to right from plotLeft to plotRight, x in the traces' pixels. Stretches narrower
// than `minWidth` pixels are gathered into one stretch with value -1: the byte changes too often
// there to show its values. A pin's level before its first point is the level of that point,
// as on its trace.
template <class Out>
void byteStretches(const SignalStore& store, int port, uint8_t bits, const ViewGeometry& g,
                   float minWidth, Out&& out);

// ---- implementation

namespace portbytes {
// Walks the points of the port's pins inside the window in time order.
class Walk {
public:
    Walk(const SignalStore& store, int port, uint8_t bits, int32_t from, int32_t to);
    uint8_t value() const { return value_; }
    // Moves to the next time inside the window at which a pin has a point; false at the end.
    bool next(int32_t& time);
    // Passes every point up to time t at once; false when there was none, else `last` is the
    // latest of them.
    bool skipTo(int32_t t, int32_t& last);

private:
    const SignalPoint* points_[BitCount]{};
    int count_[BitCount]{};
    int index_[BitCount]{};
    int pins_[BitCount]{};
    int pinCount_ = 0;
    int32_t to_ = 0;
    uint8_t value_ = 0;
};
} // namespace portbytes

template <class Out>
void byteStretches(const SignalStore& store, int port, uint8_t bits, const ViewGeometry& g,
                   float minWidth, Out&& out) {
    portbytes::Walk walk(store, port, bits, g.viewFrom, g.viewTo);
    float start = g.plotLeft;
    int value = walk.value();
    float denseFrom = -1; // start of the stretches gathered so far, -1: none
    int32_t t = 0;
    for (;;) {
        if (denseFrom >= 0) {
            // Inside a busy block every change less than minWidth after the last one joins it:
            // they are passed in one step rather than one by one.
            const double limit = g.viewFrom + (start + minWidth - g.plotLeft) / g.pixelsPerUnit;
            int32_t last = 0;
            if (walk.skipTo(int32_t(std::min<double>(std::ceil(limit) - 1, g.viewTo)), last)) {
                start = xOfTime(g, last);
                value = walk.value();
                continue;
            }
        }
        if (!walk.next(t))
            break;
        if (walk.value() == value)
            continue;
        const float x = xOfTime(g, t);
        if (x - start < minWidth) {
            if (denseFrom < 0)
                denseFrom = start;
        } else {
            if (denseFrom >= 0)
                out(denseFrom, start, -1);
            denseFrom = -1;
            out(start, x, value);
        }
        start = x;
        value = walk.value();
    }
    const float right = g.plotRight;
    if (denseFrom >= 0 && right - start < minWidth) {
        out(denseFrom, right, -1);
        return;
    }
    if (denseFrom >= 0)
        out(denseFrom, start, -1);
    // A change at the window's very end leaves no stretch after it.
    if (right > start)
        out(start, right, value);
}
