#pragma once

#include "geometry/TimeAxis.h"
#include "signal/SignalStore.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The pin traces as plain arithmetic: which row each pin takes, where a row's levels and label
// lie, and the step lines of one pin's trace for a window. Pixels of the drawing surface.

// What the pin configuration dialog says about one pin.
struct PinDisplay {
    bool present = false; // its controls are enabled
    bool visible = false; // its check box is checked
    double order = 0;     // the number in its order field
};

inline constexpr int16_t MaxRows = 15;
inline constexpr int RowPitch = 55;   // pixels between rows
inline constexpr int LevelSwing = 25; // pixels from level 0 to level 1

// The row of each pin, by PinIndex: 1 + the number of drawn pins with a smaller order number,
// so equal numbers share a row; 0 for a pin not drawn (absent, hidden, or past row maxRows).
std::array<int16_t, PinCount> traceRows(const std::array<PinDisplay, PinCount>& pins,
                                        int maxRows = MaxRows);

// Top of the label of a row, level with the high level of its trace.
inline int labelTop(int16_t rulerY, int16_t row) {
    return rulerY + RowPitch * row + 20 - LevelSwing;
}

// Palette colour and label text of a pin type.
int16_t traceColour(int16_t type);
QString typeText(int16_t type);
// "PIN " + letter + digit, a carriage return, then the type text.
QString waveCaption(int port, int bit, int16_t type);

// Calls out(x1, y1, x2, y2) for each line of a pin's step trace in `row`, in drawing order: a
// horizontal line for every stretch a value holds and a vertical one at every point, from
// plotLeft to plotRight. Points outside the window are not drawn; they only give the level
// in effect at its start. A digital level is the value, an analog one the value ÷ 255.
template <class Out>
void traceLines(const SignalPoint* points, int count, int16_t type, const ViewGeometry& g,
                int16_t row, Out&& out) {
    if (count <= 0)
        return;
    const double base = g.rulerY + RowPitch * row + 20;
    const bool analog = type == Analog;
    const auto y = [base, analog](int16_t value) {
        const double level = analog ? value / 255.0 : double(value);
        return static_cast<float>(base - LevelSwing * level);
    };
    const float left = g.plotLeft;
    bool nothingDrawn = true;
    float lastX = left;
    float current = 0;  // y of the level in effect at lastX
    int lastBefore = 0; // the last point before the window, or point 0 when there is none
    for (int k = 0; k < count; ++k) {
        const int32_t t = points[k].time;
        if (g.viewFrom < t && t <= g.viewTo) {
            const float x = xOfTime(g, t);
            if (nothingDrawn) {
                nothingDrawn = false;
                current = y(points[k > 0 ? k - 1 : 0].value);
                out(left, current, x, current);
            } else {
                out(lastX, current, x, current);
            }
            const float next = y(points[k].value);
            out(x, current, x, next);
            lastX = x;
            current = next;
        } else if (t == g.viewFrom) {
            nothingDrawn = false;
            const float before = y(points[k > 0 ? k - 1 : 0].value);
            current = y(points[k].value);
            out(left, before, left, current);
            lastX = left;
        } else if (t < g.viewFrom) {
            lastBefore = k;
        }
    }
    const float right = g.plotRight;
    if (nothingDrawn) {
        const float level = y(points[lastBefore].value);
        out(left, level, right, level);
    } else {
        out(lastX, current, right, current);
    }
}

// Every pin by its order number, ties by PinIndex: the order of the rows and of the exports'
// columns.
std::vector<int> pinsInOrder(const std::array<PinDisplay, PinCount>& pins);
