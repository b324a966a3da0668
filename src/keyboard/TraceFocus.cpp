#include "keyboard/TraceFocus.h"

#include "mainwindow/Form1.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPen>

TraceFocus::TraceFocus(Form1& form1) : form1_(form1) {
    DrawingSurface* surface = form1.surface;
    // Tab only: a click on the traces selects time and leaves the focus where it was.
    surface->setFocusPolicy(Qt::TabFocus);
    surface->installEventFilter(this);
    surface->addLayer(this);
}

TraceFocus::~TraceFocus() {
    form1_.surface->removeLayer(this);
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
    form1_.surface->updateLayers();
    return false;
}

void TraceFocus::paintLayer(QPainter& painter) {
    if (!byKeyboard_ || !form1_.surface->hasFocus())
        return;
    QPen pen(paletteColour(ColourBlack));
    pen.setStyle(Qt::DotLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(form1_.surface->rect().adjusted(1, 1, -2, -2));
}
