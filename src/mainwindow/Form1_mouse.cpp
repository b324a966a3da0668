#include "mainwindow/Form1.h"

#include "geometry/TimeAxis.h"
#include "mainwindow/Form1View.h"
#include "ui/DrawingSurface.h"
#include "ui/NumberText.h"

#include <QLabel>
#include <QScrollBar>
#include <utility>

namespace {

// A selection must span more than this many time units to become the window.
constexpr int32_t MinSelection = 500;

float heightUnitOf(const DrawingSurface& surface) {
    return float(surface.innerHeight()) / 100;
}

// The rubber band is a dotted outline; drawn in the background colour it erases the last one.
void drawBand(DrawingSurface& surface, float x1, float y1, float x2, float y2, int16_t colour) {
    surface.setDotted(true);
    surface.box(x1, y1, x2, y2, colour);
    surface.setDotted(false);
}

} // namespace

// Any button selects; Button and Shift are not looked at.
void Form1::Form_MouseDown(int, int, float X, float Y) {
    if (inSelectionArea(viewGeometryOf(*this), heightUnitOf(*surface), X, Y)) {
        anchorX = X;
        anchorY = Y;
        selecting = true;
    }
}

void Form1::Form_MouseMove(int, int, float X, float Y) {
    const ViewGeometry g = viewGeometryOf(*this);
    if (inReadoutArea(g, X, Y))
        Label2->setText(formatPlain(timeOfX(g, X)));
    if (!selecting || !inSelectionArea(g, heightUnitOf(*surface), X, Y))
        return;
    if (bandX >= 0)
        drawBand(*surface, anchorX, anchorY, bandX, bandY, ColourBrightWhite);
    bandX = X;
    bandY = Y;
    drawBand(*surface, anchorX, anchorY, X, Y, ColourBlack);
}

void Form1::Form_MouseUp(int, int, float, float) {
    if (selecting) {
        // The band's last drawn corner counts, not where the button comes up.
        if (bandX >= 0) {
            drawBand(*surface, anchorX, anchorY, bandX, bandY, ColourBrightWhite);
            const ViewGeometry g = viewGeometryOf(*this);
            int32_t a = timeOfX(g, anchorX);
            int32_t b = timeOfX(g, bandX);
            if (a > b)
                std::swap(a, b);
            if (b - a > MinSelection) {
                viewFrom = a;
                viewTo = b;
            }
        }
        clampEnd(viewFrom, viewTo);
        fitScrollBar(*this);
        // A different value runs HScroll1_Change at once, which snaps the window's start to
        // the scroll unit and draws.
        HScroll1->setValue(scrollValueOf(viewFrom));
        PrintBar();
        bandX = -1;
    }
    selecting = false;
}
