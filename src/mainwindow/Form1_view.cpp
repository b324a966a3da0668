/*
 * Redraws the main window's time strip and keeps the horizontal scroll bar matched to the window
 * of times shown (viewFrom to viewTo). PrintBar lays out the strip, the scroll bar and the zoom
 * buttons, writes the window's bounds in the two labels, draws the ruler and its ticks, and then
 * has PrintCurve draw the traces. Painting, zooming and scrolling all end in PrintBar. Zooming
 * changes the window's width, so it refits the scroll bar before redrawing; scrolling keeps the
 * width and only moves the window to the scroll value.
 */
#include "mainwindow/Form1.h"

#include "geometry/TimeAxis.h"
#include "mainwindow/Form1View.h"
#include "ui/DrawingSurface.h"
#include "ui/NumberText.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

// The page, maximum and single step all follow from the window's width, so this must run after any
// change of width, as both zooms do, before the scroll value is next read.
void fitScrollBar(Form1& form) {
    const ScrollFit fit = scrollFit(form.viewTo - form.viewFrom);
    form.HScroll1->setPageStep(fit.largeChange);
    form.HScroll1->setMaximum(fit.max);
    form.HScroll1->setSingleStep(fit.smallChange);
}

void Form1::PrintBar() {
    // The outer width counts the window frame once the window is shown (before that the frame
    // is empty). Too narrow a window is widened; the resize that follows draws it again.
    const int outerWidth = frameGeometry().width();
    if (twips(outerWidth) < MinOuterWidthTwips) {
        // The frame's thickness (outer minus inner width) is taken off the minimum outer width to
        // get the inner width to ask for. For example, an outer width of 300 px around an inner
        // 290 px gives a 10 px frame, so the new inner width is px(MinOuterWidthTwips) - 10.
        resize(px(MinOuterWidthTwips) - (outerWidth - width()), height());
        return;
    }

    surface->clear();
    const StripLayout strip =
        stripLayout(surface->innerWidth(), surface->innerHeight(), ZoomIn->width());
    surface->setDrawWidth(3);
    plotLeft = strip.plotLeft;
    plotRight = strip.plotRight;
    rulerY = RulerY;

    HScroll1->setGeometry(strip.hScrollLeft, HScroll1->y(), strip.hScrollWidth, HScroll1->height());
    ZoomIn->move(strip.zoomInLeft, ZoomIn->y());
    ZoomOut->move(strip.zoomOutLeft, ZoomOut->y());

    Label1->move(Label1->x(), rulerY);
    Label1->setText(QStringLiteral("Da:") + formatSigned(viewFrom));
    Label3->move(Label3->x(), Label1->y() + Label1->height());
    Label3->setText(QStringLiteral("A :") + formatSigned(viewTo));

    surface->line(plotLeft, rulerY, plotRight, rulerY, ColourBlack);
    surface->setDrawWidth(1);

    pixelsPerUnit = pixelsPerUnitFor(strip.plotWidth, viewFrom, viewTo);
    rulerTicks(viewGeometryOf(*this), strip.heightUnit,
               [this](float x, float y1, float y2) { surface->line(x, y1, x, y2, ColourBlack); });

    PrintCurve();
}

void Form1::Form_Paint() {
    PrintBar();
}

void Form1::ZoomIn_Click() {
    zoomInWindow(viewFrom, viewTo);
    // The zoomed window is brought back within the scale before the scroll bar is fitted to its
    // width.
    clampEnd(viewFrom, viewTo);
    fitScrollBar(*this);
    PrintBar();
}

void Form1::ZoomOut_Click() {
    zoomOutWindow(viewFrom, viewTo);
    clampEnd(viewFrom, viewTo);
    fitScrollBar(*this);
    PrintBar();
}

void Form1::HScroll1_Change() {
    scrollWindow(HScroll1->value(), viewFrom, viewTo);
    PrintBar();
}
