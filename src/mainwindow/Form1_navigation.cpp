#include "mainwindow/Form1.h"

#include "geometry/TimeAxis.h"
#include "geometry/Traces.h"
#include "mainwindow/Form1View.h"
#include "mainwindow/ViewExtensions.h"
#include "signal/SignalStore.h"
#include "ui/DrawingSurface.h"
#include "ui/Twips.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <array>

namespace {

// The narrowest window "Mostra tutto" gives, as narrow as any path may make it.
constexpr int32_t MinWindow = 500;
// The window of an empty document, as the reset leaves it.
constexpr int32_t EmptyWindow = 10000;
// After the document's last point the view leaves at least this share of its width, so that
// the last level shows.
constexpr int32_t EndMarginShare = 20;
int32_t endMargin(int32_t width) {
    return (width + EndMarginShare - 1) / EndMarginShare;
}
} // namespace

void installInputFilter(Form1& form, QObject* filter) {
    // Keys go to the control that has the focus; each of them passes them on to the filters
    // first, the one installed last first.
    const std::array<QWidget*, 5> controls{&form, form.surface, form.HScroll1, form.ZoomIn,
                                           form.ZoomOut};
    for (QWidget* w : controls)
        w->installEventFilter(filter);
}

QStatusBar* quietStatusBar(Form1& form) {
    if (auto* bar = form.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
        return bar;
    QStatusBar* bar = form.statusBar();
    bar->hide();
    return bar;
}

void Form1::createViewMenu() {
    mnuView = menuBar()->addMenu(QStringLiteral("&Visualizza"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewAll = mnuView->addAction(QStringLiteral("&Mostra tutto"));
    mnuViewAll->setObjectName(QStringLiteral("mnuViewAll"));
    mnuViewAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(mnuViewAll, &QAction::triggered, this, &Form1::mnuViewAll_Click);
    mnuViewSpaceBar = mnuView->addSeparator();
    mnuViewSpaceBar->setObjectName(QStringLiteral("mnuViewSpaceBar"));
}

void Form1::createNavigation() {
    VScroll1 = new QScrollBar(Qt::Vertical, surface);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setRange(0, 0);
    VScroll1->setFocusPolicy(Qt::NoFocus);
    VScroll1->hide();
    connect(VScroll1, &QScrollBar::valueChanged, this, &Form1::PrintBar);
}

void Form1::scrollTimeBy(int steps) {
    HScroll1->setValue(HScroll1->value() + steps * HScroll1->singleStep());
}

void Form1::pageTimeBy(int pages) {
    HScroll1->setValue(HScroll1->value() + pages * HScroll1->pageStep());
}

void Form1::zoomAround(int32_t time, bool zoomIn) {
    const int32_t from = viewFrom;
    const int32_t width = viewTo - viewFrom;
    if (zoomIn)
        ZoomIn_Click();
    else
        ZoomOut_Click();
    const int32_t zoomed = viewTo - viewFrom;
    if (zoomed == width)
        return;
    // The zoom kept the left edge; scrolling puts `time` back at its place on the plot, to the
    // scroll unit.
    const double share = double(time - from) / width;
    const int32_t start = std::clamp(int32_t(time - share * zoomed), 0, MaxTime - zoomed);
    HScroll1->setValue(scrollValueOf(start));
}

int32_t Form1::lastPointTime() const {
    return ::lastPointTime(store_);
}

void Form1::scrollToEnd() {
    const int32_t last = lastPointTime();
    if (last < 0)
        return;
    // The window keeps its width; it starts at the first scroll unit that leaves the margin.
    const int32_t width = viewTo - viewFrom;
    const int32_t start = std::max(0, last + endMargin(width) - width);
    HScroll1->setValue((start + ScrollUnit - 1) / ScrollUnit);
}

void Form1::mnuViewAll_Click() {
    const int32_t last = lastPointTime();
    viewFrom = 0;
    // The smallest width whose margin still follows the last point.
    const int32_t width =
        int32_t((int64_t(last) * EndMarginShare + EndMarginShare - 2) / (EndMarginShare - 1));
    viewTo = last < 0 ? EmptyWindow : std::clamp(width, MinWindow, MaxTime);
    // As a mouse selection sets the window: fitted scroll bar, value at the window's start.
    fitScrollBar(*this);
    HScroll1->setValue(0);
    PrintBar();
}

int16_t Form1::fitRowScroll(int16_t lastRow) {
    const int height = surface->innerHeight();
    const int top = labelTop(rulerY, 1);
    const auto bottomOf = [this](int row) {
        return labelTop(rulerY, int16_t(row)) + WaveInfo[0]->height();
    };
    // Rows that must scroll off the top so that the last used one shows whole.
    int hidden = 0;
    if (lastRow > 1 && bottomOf(lastRow) > height)
        hidden = std::min(lastRow - 1, (bottomOf(lastRow) - height + RowPitch - 1) / RowPitch);

    const QSignalBlocker blocker(VScroll1);
    VScroll1->setRange(0, hidden);
    VScroll1->setPageStep(std::max(1, (height - top) / RowPitch));
    const int extent = VScroll1->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int width = std::clamp(surface->innerWidth() - plotRight - 2, 8, std::max(8, extent));
    VScroll1->setGeometry(surface->innerWidth() - width, top, width, std::max(0, height - top));
    VScroll1->setVisible(hidden > 0);
    return int16_t(VScroll1->value());
}
