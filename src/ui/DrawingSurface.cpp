#include "ui/DrawingSurface.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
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

void DrawingSurface::scheduleUpdate() {
    pictureStale_ = true;
    paintedStale_ = false;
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

namespace {

// Polylines of at least this many points are stepped here when the painter allows it.
constexpr size_t MinSteppedPoints = 16;

// Where the raster engine's device lies against the painted widget or image, when the line
// stepper can stand in for the engine: raster, no antialiasing, no transform, one device pixel
// per pixel, plain opaque painting. Nothing otherwise.
std::optional<std::pair<QRect, QPoint>> stepperDevice(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster ||
        painter.testRenderHint(QPainter::Antialiasing) || !painter.worldTransform().isIdentity() ||
        painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        device->devicePixelRatioF() != 1.0)
        return std::nullopt;
    if (device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap) {
        // Painted where it lies, not moved onto another device (as QWidget::render may do).
        if (!painter.deviceTransform().isIdentity())
            return std::nullopt;
        return std::pair{QRect(0, 0, device->width(), device->height()), QPoint()};
    }
    if (device->devType() == QInternal::Widget) {
        // A widget paints into its window's backing store, at its place in the window.
        const auto* widget = static_cast<const QWidget*>(device);
        const QWidget* window = widget->window();
        return std::pair{QRect(QPoint(), window->size()), widget->mapTo(window, QPoint())};
    }
    return std::nullopt;
}

} // namespace

// The pen of a primitive. At a device pixel ratio other than 1 the pens are cosmetic, so that a
// 1-pixel line is one device pixel wherever it falls and wider lines keep one width.
static QPen primitivePen(const Primitive& p, qreal ratio) {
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

bool DrawingSurface::paintStepped(QPainter& painter, const QColor& colour, size_t first,
                                  size_t count, float minY, float maxY) const {
    const auto device = stepperDevice(painter);
    const Primitive* lines = primitives_.data() + first;
    if (!device || count + 1 < MinSteppedPoints)
        return false;
    const int width = painter.device()->width();
    const int top = std::max(int(std::floor(minY)) - 2, -device->second.y());
    const int bottom =
        std::min(int(std::ceil(maxY)) + 2, device->first.height() - device->second.y() - 1);
    if (top > bottom)
        return true; // wholly outside the device: nothing to paint
    columnBits_.reset(width, top, bottom - top + 1);
    if (!stepPixels(lines, count, device->first.size(), device->second, columnBits_))
        return false;
    // Equal runs in neighbouring columns (a dense digital trace) become one rectangle.
    QRect pending;
    columnBits_.forEachRun([&painter, &colour, &pending](int x, int y, int length) {
        if (pending.top() == y && pending.height() == length && pending.right() + 1 == x) {
            pending.setRight(x);
            return;
        }
        if (!pending.isEmpty())
            painter.fillRect(pending, colour);
        pending = QRect(x, y, 1, length);
    });
    if (!pending.isEmpty())
        painter.fillRect(pending, colour);
    return true;
}

void DrawingSurface::paintPrimitives(QPainter& painter) const {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    steppedPolylines_ = 0;
    const size_t n = primitives_.size();
    size_t i = 0;
    while (i < n) {
        const Primitive& p = primitives_[i];
        const QPen pen = primitivePen(p, ratio);
        painter.setPen(pen);
        if (p.kind == Primitive::Kind::Box) {
            painter.drawRect(QRectF(QPointF(p.x1, p.y1), QPointF(p.x2, p.y2)).normalized());
            ++i;
            continue;
        }
        // Consecutive lines of the same pen that join end to start become one polyline: a
        // trace is thousands of such steps, and one call draws them much faster. Its extent,
        // and whether all of it is at sane coordinates, is gathered on the way.
        float minY = std::min(p.y1, p.y2), maxY = std::max(p.y1, p.y2);
        const auto inRange = [](float v) { return std::abs(v) < 1e6f; }; // false for NaN too
        bool sane = inRange(p.x1) && inRange(p.y1) && inRange(p.x2) && inRange(p.y2);
        size_t j = i + 1;
        while (j < n) {
            const Primitive& q = primitives_[j];
            if (q.kind != Primitive::Kind::Line || q.colour != p.colour || q.width != p.width ||
                q.dotted != p.dotted || q.x1 != primitives_[j - 1].x2 ||
                q.y1 != primitives_[j - 1].y2)
                break;
            minY = std::min(minY, q.y2);
            maxY = std::max(maxY, q.y2);
            sane = sane && inRange(q.x2) && inRange(q.y2);
            ++j;
        }
        // A long solid 1-pixel step polyline is reduced to its pixels, column by column, before
        // it reaches the painter; the picture is the one the painter would make of it.
        if (p.width == 1 && !p.dotted && sane &&
            paintStepped(painter, pen.color(), i, j - i, minY, maxY)) {
            ++steppedPolylines_;
        } else {
            polyline_.clear();
            polyline_.emplace_back(p.x1, p.y1);
            for (size_t k = i; k < j; ++k)
                polyline_.emplace_back(primitives_[k].x2, primitives_[k].y2);
            painter.drawPolyline(polyline_.data(), int(polyline_.size()));
        }
        i = j;
    }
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
