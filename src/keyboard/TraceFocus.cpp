#include "keyboard/TraceFocus.h"

#include "view/MainView.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPen>

TraceFocus::TraceFocus(MainView& view) : view_(view) {
    DrawingSurface& surface = view.surface();
    // Tab only: a click on the traces selects time and leaves the focus where it was.
    surface.setFocusPolicy(Qt::TabFocus);
    surface.installEventFilter(this);
    view.addLayer(this);
}

TraceFocus::~TraceFocus() {
    view_.removeLayer(this);
}

bool TraceFocus::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    // Leaving and coming back with the window keeps the frame as it was.
    switch (static_cast<QFocusEvent*>(event)->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        byKeyboard_ = event->type() == QEvent::FocusIn;
        break;
    default:
        byKeyboard_ = false;
        break;
    }
    view_.surface().updateLayers();
    return false;
}

void TraceFocus::paintLayer(QPainter& painter) {
    if (!byKeyboard_ || !view_.surface().hasFocus())
        return;
    QPen pen(paletteColour(ColourBlack));
    pen.setStyle(Qt::DotLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(view_.surface().rect().adjusted(1, 1, -2, -2));
}
