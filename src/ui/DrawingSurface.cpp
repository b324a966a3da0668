#include "ui/DrawingSurface.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

QColor paletteColour(int16_t index) {
    static const std::array<QColor, 16> palette = {
        QColor(0, 0, 0),       QColor(128, 0, 0),   QColor(0, 128, 0),   QColor(128, 128, 0),
        QColor(0, 0, 128),     QColor(128, 0, 128), QColor(0, 128, 128), QColor(192, 192, 192),
        QColor(128, 128, 128), QColor(0, 0, 255),   QColor(0, 255, 0),   QColor(0, 255, 255),
        QColor(255, 0, 0),     QColor(255, 0, 255), QColor(255, 255, 0), QColor(255, 255, 255)};
    return palette[size_t(index) & 15u];
}

DrawingSurface::DrawingSurface(QWidget* parent) : QWidget(parent) {
    // Every paint covers its whole region, background included: nothing to fill before.
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    emit cleared();
}

void DrawingSurface::requestPaint() {
    updateScheduled_ = true;
    update();
}

void DrawingSurface::box(float x1, float y1, float x2, float y2, int16_t colour) {
    primitives_.push_back({Primitive::Kind::Box, dotted_, colour, drawWidth_, x1, y1, x2, y2});
    scheduleUpdate();
}

void DrawingSurface::requestRedraw() {
    redrawPending_ = true;
    update();
}

namespace {

// The pen of a primitive. At a device pixel ratio other than 1 the pens are cosmetic, so that a
// 1-pixel line is one device pixel wherever it falls and wider lines keep one width.
QPen primitivePen(const Primitive& p, qreal ratio) {
    QPen pen(paletteColour(p.colour));
    pen.setWidth(p.width);
    pen.setStyle(p.dotted ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    if (ratio != 1.0) {
        pen.setCosmetic(true);
        pen.setWidth(p.width <= 1 ? 1 : int(std::floor(p.width * ratio + 0.5)));
    }
    return pen;
}

// How the painter's coordinates reach the device's pixels, when traces can be reduced to the
// device's pixel columns: a device of pixels (a vector picture is zoomed later and keeps its
// lines), reached by a scale and a shift alone.
struct DeviceColumns {
    double scaleX, scaleY, dx, dy; // device x = scaleX * x + dx, likewise y
    int first, last;               // the device's columns, and one more on each side
    QTransform toDevice;           // the world transform that paints in device pixels
};

std::optional<DeviceColumns> deviceColumns(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    const QTransform& t = painter.deviceTransform();
    if (!device || !painter.paintEngine() ||
        painter.paintEngine()->type() != QPaintEngine::Raster || t.type() > QTransform::TxScale ||
        !(t.m11() > 0) || t.m22() == 0)
        return std::nullopt;
    const QRectF area = t.mapRect(QRectF(0, 0, device->width(), device->height()));
    if (!(std::abs(area.left()) < 1e7 && std::abs(area.right()) < 1e7))
        return std::nullopt;
    // The device transform is the world transform followed by the device's own scale; painting
    // with the world transform undoing the latter puts one unit on one device pixel.
    return DeviceColumns{t.m11(),
                         t.m22(),
                         t.dx(),
                         t.dy(),
                         int(std::floor(area.left())) - 1,
                         int(std::ceil(area.right())) + 1,
                         t.inverted() * painter.worldTransform()};
}

bool inRange(float v) {
    return std::abs(v) < 1e6f; // false for NaN too
}

// Gives the reducer one line of a trace in device pixels; false when it cannot be a piece of a
// step trace going forward: a line neither level nor upright, one going back, one far away.
bool reducePiece(ColumnReducer& reducer, const Primitive& l, const DeviceColumns& d) {
    if (!(inRange(l.x1) && inRange(l.y1) && inRange(l.x2) && inRange(l.y2)) ||
        (l.x1 != l.x2 && l.y1 != l.y2) || l.x2 < l.x1)
        return false;
    reducer.add(d.scaleX * l.x1 + d.dx, d.scaleY * l.y1 + d.dy, d.scaleX * l.x2 + d.dx,
                d.scaleY * l.y2 + d.dy);
    return true;
}

} // namespace

void DrawingSurface::paintPrimitives(QPainter& painter) const {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const std::optional<DeviceColumns> columns = deviceColumns(painter);
    const QTransform world = painter.worldTransform();
    bool inDevicePixels = false;
    const auto toWorld = [&painter, &world, &inDevicePixels] {
        if (inDevicePixels)
            painter.setWorldTransform(world);
        inDevicePixels = false;
    };
    reducedPolylines_ = 0;
    const size_t n = primitives_.size();
    size_t i = 0;
    while (i < n) {
        const Primitive& p = primitives_[i];
        if (p.kind == Primitive::Kind::Box) {
            toWorld();
            painter.setPen(primitivePen(p, ratio));
            painter.drawRect(QRectF(QPointF(p.x1, p.y1), QPointF(p.x2, p.y2)).normalized());
            ++i;
            continue;
        }
        // Consecutive lines of the same pen that join end to start make one polyline: a trace
        // is thousands of such steps. A solid 1-pixel one is reduced on the way to what each
        // device pixel column shows of it, and reaches the painter as a few rectangles however
        // many changes it holds.
        bool reduced = columns && p.width == 1 && !p.dotted;
        if (reduced) {
            reducer_.begin(columns->first, columns->last);
            reduced = reducePiece(reducer_, p, *columns);
        }
        size_t j = i + 1;
        while (j < n) {
            const Primitive& q = primitives_[j];
            if (q.kind != Primitive::Kind::Line || q.colour != p.colour || q.width != p.width ||
                q.dotted != p.dotted || q.x1 != primitives_[j - 1].x2 ||
                q.y1 != primitives_[j - 1].y2)
                break;
            reduced = reduced && reducePiece(reducer_, q, *columns);
            ++j;
        }
        if (reduced) {
            if (!inDevicePixels)
                painter.setWorldTransform(columns->toDevice);
            inDevicePixels = true;
            const QColor colour = paletteColour(p.colour);
            for (const ColumnRun& r : reducer_.finish())
                painter.fillRect(QRect(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1),
                                 colour);
            ++reducedPolylines_;
        } else {
            toWorld();
            painter.setPen(primitivePen(p, ratio));
            polyline_.clear();
            polyline_.emplace_back(p.x1, p.y1);
            for (size_t k = i; k < j; ++k)
                polyline_.emplace_back(primitives_[k].x2, primitives_[k].y2);
            painter.drawPolyline(polyline_.data(), int(polyline_.size()));
        }
        i = j;
    }
    toWorld();
}

namespace {

// A list this short (an empty document's ruler, a few traces) is painted about as fast as a
// picture of it is copied, and the picture would cost its memory.
constexpr size_t ShortList = 256;

} // namespace

void DrawingSurface::paintEvent(QPaintEvent* event) {
    updateScheduled_ = false;
    if (redrawPending_) {
        redrawPending_ = false;
        emit redrawRequested();
    }
    QPainter painter(this);
    const bool shortList = primitives_.size() <= ShortList;
    if ((pictureStale_ && !paintedStale_) || shortList) {
        // The first paint after a change draws the list straight onto the window: most changes
        // are followed by no repaint for the layers alone, and then a picture is not worth it.
        // Nor is it ever for a short list.
        painter.fillRect(rect(), palette().color(backgroundRole()));
        paintPrimitives(painter);
        paintedStale_ = true;
        if (shortList)
            picture_ = QImage();
    } else {
        // From the second paint on, the list is painted into a picture once; a repaint for the
        // layers alone copies back only the part it covers.
        const qreal ratio = devicePixelRatioF();
        const QSize device(qRound(width() * ratio), qRound(height() * ratio));
        if (pictureStale_ || picture_.size() != device) {
            if (picture_.size() != device)
                picture_ = QImage(device, QImage::Format_RGB32);
            picture_.setDevicePixelRatio(ratio);
            picture_.fill(palette().color(backgroundRole()));
            QPainter picturePainter(&picture_);
            paintPrimitives(picturePainter);
            pictureStale_ = false;
        }
        for (const QRect& r : event->region())
            painter.drawImage(
                QRectF(r), picture_,
                QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
    }
    for (ViewLayer* layer : layers_) {
        painter.save();
        layer->paintLayer(painter);
        painter.restore();
    }
}

void DrawingSurface::addLayer(ViewLayer* layer) {
    layers_.push_back(layer);
    update();
}

void DrawingSurface::removeLayer(ViewLayer* layer) {
    std::erase(layers_, layer);
    update();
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
