/*
 * Maps between time units and plot pixels, lays out the top strip, and moves, zooms and
 * scroll-fits the visible window. timeOfX inverts xOfTime using the pixelsPerUnit computed by
 * pixelsPerUnitFor, and the window functions edit viewFrom and viewTo in place, with clampEnd
 * keeping the window inside MaxTime.
 */
#include "geometry/TimeAxis.h"

#include "signal/SignalStore.h"
#include "ui/NumberText.h"

#include <algorithm>
#include <cmath>

float pixelsPerUnitFor(int16_t plotWidth, int32_t viewFrom, int32_t viewTo) {
    return static_cast<float>(double(plotWidth) / double(viewTo - viewFrom));
}

int32_t timeOfX(const ViewGeometry& g, float x) {
    // For example, with plotLeft 100, 0.5 pixels per unit and viewFrom 1000, an x of 150 gives 100
    // units, which maps to time 1100.
    const float units = (x - float(g.plotLeft)) * (1.0f / g.pixelsPerUnit);
    return roundToInt32(double(units) + g.viewFrom);
}

bool inReadoutArea(const ViewGeometry& g, float X, float Y) {
    // The readout area includes the plot's edge columns. The selection area excludes them and
    // starts below the long ticks.
    return g.plotLeft <= X && X <= g.plotRight && Y > g.rulerY;
}

bool inSelectionArea(const ViewGeometry& g, float heightUnit, float X, float Y) {
    return g.plotLeft < X && X < g.plotRight && Y > g.rulerY + 2 * heightUnit;
}

StripLayout stripLayout(int innerWidth, int innerHeight, int zoomInWidth) {
    StripLayout s{};
    s.widthUnit = float(innerWidth) / 100;
    s.heightUnit = float(innerHeight) / 100;
    // For example, with an inner width of 1000 and zoom buttons 30 wide: plot 110 to 980 (width
    // 870), scroll bar 750 wide, zoom in at 880, zoom out at 930.
    s.plotLeft = roundToInt16(100 + s.widthUnit);
    s.plotRight = roundToInt16(float(innerWidth) - (10 + s.widthUnit));
    s.plotWidth = int16_t(s.plotRight - s.plotLeft);
    s.hScrollLeft = s.plotLeft;
    s.hScrollWidth =
        std::max(0, roundToInt32(float(s.plotWidth) - 2 * float(zoomInWidth) - 6 * s.widthUnit));
    s.zoomInLeft = roundToInt32(float(s.plotLeft + s.hScrollWidth) + 2 * s.widthUnit);
    s.zoomOutLeft = roundToInt32(float(s.zoomInLeft + zoomInWidth) + 2 * s.widthUnit);
    return s;
}

void clampEnd(int32_t& viewFrom, int32_t& viewTo) {
    if (viewTo > MaxTime) {
        viewFrom = MaxTime - (viewTo - viewFrom);
        viewTo = MaxTime;
    }
}

void zoomInWindow(int32_t viewFrom, int32_t& viewTo) {
    const int32_t w = viewTo - viewFrom;
    // No window is halved below 1000 units.
    if (w > 1000)
        viewTo = viewFrom + w / 2;
}

void zoomOutWindow(int32_t viewFrom, int32_t& viewTo) {
    const int32_t w = viewTo - viewFrom;
    // Doubling happens only when the doubled width stays under MaxTime.
    if (w < MaxTime / 2.0)
        viewTo = viewFrom + 2 * w;
}

void scrollWindow(int scrollValue, int32_t& viewFrom, int32_t& viewTo) {
    const int32_t w = viewTo - viewFrom;
    viewFrom = scrollValue * ScrollUnit;
    viewTo = viewFrom + w;
    clampEnd(viewFrom, viewTo);
}

int scrollValueOf(int32_t viewFrom) {
    return roundToInt32(double(viewFrom) / ScrollUnit);
}

ScrollFit scrollFit(int32_t width) {
    ScrollFit fit{};
    // The page is the window's share of MaxTime in ten-thousandths of the scroll range. For
    // example, a width of MaxTime / 10 gives a page of 1000, a maximum of 9000 and a step of 100.
    fit.largeChange = roundToInt32(double(width) / MaxTime * 10000);
    fit.max = 10000 - fit.largeChange;
    const float s = float(fit.largeChange) / 10;
    // The step is a tenth of the page, but at least 1 when that tenth truncates to 0.
    fit.smallChange = std::trunc(s) == 0 ? 1 : roundToInt32(s);
    return fit;
}
