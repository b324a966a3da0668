#pragma once

#include <cstdint>

// The time axis of the main window as plain arithmetic: the mapping between time units and
// pixels, the layout of the top strip, the ruler's ticks, the end clamp and the scroll-bar
// fitting. Times are whole time units (0 ... MaxTime); x and y are pixels of the drawing
// surface, y growing downwards.

inline constexpr int16_t RulerY = 35;      // y of the ruler line
inline constexpr int32_t ScrollUnit = 100; // time units per scroll-bar unit
inline constexpr int MinOuterWidthTwips = 6000;

// The visible window and how it maps to pixels, as PrintBar left it.
struct ViewGeometry {
    int32_t viewFrom = 0;
    int32_t viewTo = 10000;
    float pixelsPerUnit = 0;
    int16_t plotLeft = 0;
    int16_t plotRight = 0;
    int16_t rulerY = RulerY;
};

// plotWidth ÷ (viewTo − viewFrom), kept in single precision.
float pixelsPerUnitFor(int16_t plotWidth, int32_t viewFrom, int32_t viewTo);

// x of time t: plotLeft + pixelsPerUnit × (t − viewFrom). The ruler, the traces and the mouse
// all map through these two.
inline float xOfTime(const ViewGeometry& g, int32_t t) {
    return static_cast<float>(g.plotLeft + double(g.pixelsPerUnit) * double(t - g.viewFrom));
}
// The whole time unit under x, halves to even.
int32_t timeOfX(const ViewGeometry& g, float x);

// Where the pointer shows the time, and where a press or the rubber band counts; the strip
// between the ruler and the end of its long ticks starts nothing.
bool inReadoutArea(const ViewGeometry& g, float X, float Y);
bool inSelectionArea(const ViewGeometry& g, float heightUnit, float X, float Y);

// The layout grid and the top strip for an inner size in pixels; lefts and widths of the
// scroll bar and the zoom buttons in pixels.
struct StripLayout {
    float widthUnit;  // inner width ÷ 100
    float heightUnit; // inner height ÷ 100
    int16_t plotLeft;
    int16_t plotRight;
    int16_t plotWidth;
    int hScrollLeft;
    int hScrollWidth; // never negative: a narrow surface gets an empty scroll bar
    int zoomInLeft;
    int zoomOutLeft;
};
StripLayout stripLayout(int innerWidth, int innerHeight, int zoomInWidth);

// 100 time units span more than 5 pixels: a short tick every 100 units, a long one every 1000.
inline bool fineTicks(float pixelsPerUnit) {
    return pixelsPerUnit * 100.0f > 5.0f;
}
// 1000 time units span more than 5 pixels: ticks every 1000 units.
inline bool thousandTicks(float pixelsPerUnit) {
    return pixelsPerUnit * 1000.0f > 5.0f;
}

// Calls out(x, yTop, yBottom) for each tick line of the ruler, in drawing order. Candidates run
// every 100 units from the multiple of 100 at or before viewFrom; one left of the window keeps
// its negative x, off the surface. A long tick over a short one is a second line.
template <class Out> void rulerTicks(const ViewGeometry& g, float heightUnit, Out&& out) {
    const bool fine = fineTicks(g.pixelsPerUnit);
    const bool thousands = thousandTicks(g.pixelsPerUnit);
    const float top = g.rulerY;
    const float shortEnd = top + heightUnit;
    const float longEnd = top + 2 * heightUnit;
    for (int32_t i = g.viewFrom / 100 * 100; i <= g.viewTo; i += 100) {
        const double dx = double(g.pixelsPerUnit) * double(i - g.viewFrom);
        const float x = dx >= 0 ? xOfTime(g, i) : static_cast<float>(dx);
        if (i % 1000 == 0) {
            if (thousands)
                out(x, top, fine ? longEnd : shortEnd);
        } else if (fine) {
            out(x, top, shortEnd);
        }
        if (!fine && i % 10000 == 0)
            out(x, top, longEnd);
    }
}

// A window reaching past MaxTime keeps its width and moves left to end there.
void clampEnd(int32_t& viewFrom, int32_t& viewTo);

// Halves a window wider than 1000 units, keeping its left edge.
void zoomInWindow(int32_t viewFrom, int32_t& viewTo);
// Doubles a window narrower than half of MaxTime, keeping its left edge.
void zoomOutWindow(int32_t viewFrom, int32_t& viewTo);
// The window moved to a scroll value, keeping its width, end clamp included.
void scrollWindow(int scrollValue, int32_t& viewFrom, int32_t& viewTo);
// The scroll value nearest to a window's start.
int scrollValueOf(int32_t viewFrom);

// The scroll bar's page, maximum and step for a window width.
struct ScrollFit {
    int largeChange;
    int max;
    int smallChange;
    bool operator==(const ScrollFit&) const = default;
};
ScrollFit scrollFit(int32_t width);
