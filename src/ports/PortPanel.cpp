/*
 * Draws each port's byte as a bus under the traces, inside a dock that the view menu toggles. On
 * each paint, PortBytesView takes the main view's current geometry and moves its x range by the
 * offset between the drawing surface and itself. It then draws one row per port whose portBits is
 * non-zero, turning byteStretches into bus outlines, grey busy blocks and cached hex texts.
 * PortPanel owns the menu item, makes the dock and view the first time they are shown, and
 * repaints them after every clearing of the surface.
 */
#include "ports/PortPanel.h"

#include "ports/PortBytes.h"
#include "ui/DrawingSurface.h"
#include "view/Document.h"
#include "view/MainView.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <vector>

namespace {

constexpr int TopMargin = 4;
constexpr float Slant = 3;      // pixels of a bus's slanted edge at a change of value
constexpr float MinStretch = 2; // narrower stretches are shown as one busy block

} // namespace

PortBytesView::PortBytesView(const SignalStore& store, MainView& view, QWidget* parent)
    : QWidget(parent), store_(store), view_(view) {
    setObjectName(QStringLiteral("portBytesView"));
    // Leaves room for every port's row: 4 * 2 + 34 * 3 = 110 pixels, though a port without digital
    // pins draws no row.
    setMinimumHeight(TopMargin * 2 + RowHeight * PortCount);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void PortBytesView::prepareTexts(const QFont& font) {
    // The 256 layouts are rebuilt only when the painter's font differs from the one they were laid
    // out for.
    if (textsReady_ && font == textFont_)
        return;
    for (int v = 0; v < 256; ++v) {
        const QString text = QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
        hexTexts_[size_t(v)].setText(text);
        hexTexts_[size_t(v)].prepare(QTransform(), font);
    }
    textFont_ = font;
    textsReady_ = true;
}

int PortBytesView::xShift() const {
    const QWidget* window = &view_.window();
    // Both origins are mapped into the same top-level window, so the difference holds wherever the
    // dock sits. A surface at window x 100 and this widget at 20 give 80, so a trace at x 150 is
    // drawn here at 230.
    return view_.surface().mapTo(window, QPoint(0, 0)).x() - mapTo(window, QPoint(0, 0)).x();
}

void PortBytesView::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    paintRows(painter, xShift());
}

void PortBytesView::paintRows(QPainter& painter, int xShift) {
    ViewGeometry g = view_.geometry();
    if (g.pixelsPerUnit <= 0)
        return;
    g.plotLeft = int16_t(g.plotLeft + xShift);
    g.plotRight = int16_t(g.plotRight + xShift);
    prepareTexts(painter.font());
    const QColor ink = paletteColour(ColourBlack);
    const QColor busy(160, 160, 160);
    std::vector<QLineF> lines;
    int row = 0;
    for (int port = 0; port < PortCount; ++port) {
        const uint8_t bits = portBits(store_, port);
        if (bits == 0)
            continue;
        // row counts only the ports that are drawn, so the rows close up over ports without
        // digital pins.
        const float top = float(TopMargin + RowHeight * row++);
        const float bottom = top + BusHeight;
        const float middle = (top + bottom) / 2;
        painter.setPen(ink);
        painter.drawText(QRectF(4, top - 2, std::max(0, g.plotLeft - 8), RowHeight),
                         Qt::AlignLeft | Qt::AlignTop, portLabel(port, bits));
        lines.clear();
        // Busy blocks are filled as soon as they arrive, while the bus outlines gather in lines
        // and are drawn with one call per port.
        byteStretches(store_, port, bits, g, MinStretch, [&](float x1, float x2, int value) {
            if (value < 0) {
                painter.fillRect(QRectF(x1, top, x2 - x1, BusHeight), busy);
                return;
            }
            // A stretch narrower than two slants gets half its width per side: a 4-pixel stretch
            // gets slants of 2 that meet in the middle.
            const float s = std::min(Slant, (x2 - x1) / 2);
            // The left edge slants only where the value changes, not at the plot's ends.
            const float l = x1 > g.plotLeft ? s : 0;
            const float r = x2 < g.plotRight ? s : 0;
            lines.emplace_back(x1, middle, x1 + l, top);
            lines.emplace_back(x1, middle, x1 + l, bottom);
            lines.emplace_back(x1 + l, top, x2 - r, top);
            lines.emplace_back(x1 + l, bottom, x2 - r, bottom);
            lines.emplace_back(x2 - r, top, x2, middle);
            lines.emplace_back(x2 - r, bottom, x2, middle);
            // The value may reach into the slanted edges, not past them.
            const QStaticText& text = hexTexts_[size_t(value)];
            const QSizeF size = text.size();
            // The stretch must fit the text plus one slant and a pixel: a 14-pixel text needs at
            // least 18 pixels.
            if (x2 - x1 >= float(size.width()) + Slant + 1)
                painter.drawStaticText(
                    QPointF((x1 + x2 - size.width()) / 2, middle - size.height() / 2), text);
        });
        painter.drawLines(lines.data(), int(lines.size()));
    }
}

PortPanel::PortPanel(MainView& mainView, Document& document)
    : store_(document.store()), view_(mainView), document_(document) {
    mnuViewPorts = new QAction(QStringLiteral("Porte come &byte"), this);
    mnuViewPorts->setObjectName(QStringLiteral("mnuViewPorts"));
    mnuViewPorts->setCheckable(true);
    mainView.addAction(MenuPlace::View, mnuViewPorts, MenuSection::ViewPanels);
    connect(mnuViewPorts, &QAction::toggled, this, [this](bool shown) {
        // Hiding before the first show creates nothing. Any other toggle makes the dock if needed
        // and gives it the item's state.
        if (!shown && !dock)
            return;
        makeDock();
        dock->setVisible(shown);
    });
    // Every redraw of the traces redraws the rows; a repaint of the layers alone does not.
    connect(&mainView.surface(), &DrawingSurface::cleared, this, [this] {
        if (view && view->isVisible())
            view->update();
    });
}

void PortPanel::makeDock() {
    if (dock)
        return;
    dock = new QDockWidget(QStringLiteral("Porte come byte"), &view_.window());
    dock->setObjectName(QStringLiteral("portDock"));
    dock->setFeatures(QDockWidget::DockWidgetClosable);
    view = new PortBytesView(store_, view_, dock);
    dock->setWidget(view);
    dock->hide();
    view_.addDock(dock);
    // The item follows the dock's close box too.
    connect(dock->toggleViewAction(), &QAction::toggled, mnuViewPorts, &QAction::setChecked);
    // A change to the document repaints the rows even when the traces are not redrawn.
    connect(&document_, &Document::changed, view, qOverload<>(&QWidget::update));
}
