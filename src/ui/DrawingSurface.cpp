#include "ui/DrawingSurface.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <array>

QColor paletteColour(int16_t index) {
    static const std::array<QColor, 16> palette = {
        QColor(0, 0, 0),       QColor(128, 0, 0),   QColor(0, 128, 0),   QColor(128, 128, 0),
        QColor(0, 0, 128),     QColor(128, 0, 128), QColor(0, 128, 128), QColor(192, 192, 192),
        QColor(128, 128, 128), QColor(0, 0, 255),   QColor(0, 255, 0),   QColor(0, 255, 255),
        QColor(255, 0, 0),     QColor(255, 0, 255), QColor(255, 255, 0), QColor(255, 255, 255)};
    return palette[size_t(index) & 15u];
}

DrawingSurface::DrawingSurface(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMouseTracking(true);
    // A full view of 24 pins of 5000 points is about 240000 lines; reserve once.
    primitives_.reserve(1 << 16);
}

void DrawingSurface::clear() {
    primitives_.clear();
    scheduleUpdate();
}

void DrawingSurface::scheduleUpdate() {
    // One request per paint is enough; a redraw adds thousands of lines.
    if (!updateScheduled_) {
        updateScheduled_ = true;
        update();
    }
}

void DrawingSurface::line(float x1, float y1, float x2, float y2, int16_t colour) {
    primitives_.push_back({Primitive::Kind::Line, dotted_, colour, drawWidth_, x1, y1, x2, y2});
    scheduleUpdate();
}

void DrawingSurface::box(float x1, float y1, float x2, float y2, int16_t colour) {
    primitives_.push_back({Primitive::Kind::Box, dotted_, colour, drawWidth_, x1, y1, x2, y2});
    scheduleUpdate();
}

void DrawingSurface::requestRedraw() {
    redrawPending_ = true;
    update();
}

void DrawingSurface::paintPrimitives(QPainter& painter) const {
    const size_t n = primitives_.size();
    size_t i = 0;
    while (i < n) {
        const Primitive& p = primitives_[i];
        QPen pen(paletteColour(p.colour));
        pen.setWidth(p.width);
        pen.setStyle(p.dotted ? Qt::DotLine : Qt::SolidLine);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        if (p.kind == Primitive::Kind::Box) {
            painter.drawRect(QRectF(QPointF(p.x1, p.y1), QPointF(p.x2, p.y2)).normalized());
            ++i;
            continue;
        }
        // Consecutive lines of the same pen that join end to start become one polyline: a
        // trace is thousands of such steps, and one call draws them much faster.
        polyline_.clear();
        polyline_.emplace_back(p.x1, p.y1);
        polyline_.emplace_back(p.x2, p.y2);
        size_t j = i + 1;
        while (j < n) {
            const Primitive& q = primitives_[j];
            if (q.kind != Primitive::Kind::Line || q.colour != p.colour || q.width != p.width ||
                q.dotted != p.dotted || q.x1 != primitives_[j - 1].x2 ||
                q.y1 != primitives_[j - 1].y2)
                break;
            polyline_.emplace_back(q.x2, q.y2);
            ++j;
        }
        painter.drawPolyline(polyline_.data(), int(polyline_.size()));
        i = j;
    }
}

void DrawingSurface::paintEvent(QPaintEvent*) {
    updateScheduled_ = false;
    if (redrawPending_) {
        redrawPending_ = false;
        emit redrawRequested();
    }
    QPainter painter(this);
    paintPrimitives(painter);
}

void DrawingSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    requestRedraw();
}

void DrawingSurface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    requestRedraw();
}

void DrawingSurface::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), event->modifiers(), float(event->position().x()),
                      float(event->position().y()));
}

void DrawingSurface::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->buttons(), event->modifiers(), float(event->position().x()),
                    float(event->position().y()));
}

void DrawingSurface::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event->button(), event->modifiers(), float(event->position().x()),
                       float(event->position().y()));
}
