#include "ui/DrawingSurface.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <climits>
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

// A trace of thousands of points reaches the painter as a few runs per pixel column instead of
// thousands of lines, and the picture stays the same pixel for pixel.
void ColumnBits::reset(int width, int top, int rows) {
    width_ = width;
    top_ = top;
    rows_ = rows;
    words_ = (rows + 63) / 64;
    bits_.assign(size_t(width) * size_t(words_), 0);
}

bool ColumnBits::set(int x, int y0, int y1) {
    if (x < 0 || x >= width_ || y0 >= y1)
        return true;
    if (y0 < top_ || y1 > top_ + rows_)
        return false;
    uint64_t* column = bits_.data() + size_t(x) * size_t(words_);
    for (int r = y0 - top_, end = y1 - top_; r < end;) {
        const int bit = r & 63;
        const int count = std::min(64 - bit, end - r);
        column[r >> 6] |= (count == 64 ? ~uint64_t(0) : ((uint64_t(1) << count) - 1)) << bit;
        r += count;
    }
    return true;
}

template <class Run> void ColumnBits::forEachRun(Run&& run) const {
    for (int x = 0; x < width_; ++x) {
        const uint64_t* column = bits_.data() + size_t(x) * size_t(words_);
        int start = -1; // first row of the run under way
        for (int w = 0; w < words_; ++w) {
            uint64_t word = column[w];
            int r = w * 64;
            // Runs inside the word, found a stretch of equal bits at a time.
            while (r < (w + 1) * 64) {
                if (start < 0) {
                    if (word == 0)
                        break;
                    const int skip = __builtin_ctzll(word);
                    r += skip;
                    word >>= skip;
                    start = r;
                } else {
                    const uint64_t zeros = ~word;
                    if (zeros == 0)
                        break;
                    const int ones = __builtin_ctzll(zeros);
                    r += ones;
                    word = ones == 64 ? 0 : word >> ones;
                    if (r < (w + 1) * 64) {
                        run(x, top_ + start, r - start);
                        start = -1;
                    }
                }
            }
        }
        if (start >= 0)
            run(x, top_ + start, rows_ - start);
    }
}

namespace {

// The raster engine's stepping of a polyline drawn with a solid 1-pixel pen, flat caps and no
// antialiasing (its cosmetic line stepper): coordinates in 26.6 fixed point, each line's first
// and last pixel, the pixel added or dropped where two lines meet, lines clipped a pixel or two
// beyond the device, and a line too short to move from its start (when it sets no pixel) leaving
// the next line to start where it started. Pixels go into a ColumnBits.
class LineStepper {
public:
    // `device`: the raster engine's device in its own pixels; `offset`: where the painted
    // widget's origin lies on it. Points are the widget's, and so are the pixels set.
    LineStepper(QRect device, QPoint offset, ColumnBits& bits)
        : device_(device), offset_(offset), bits_(bits) {
        xmin_ = device.left() - 1;
        xmax_ = device.right() + 2;
        ymin_ = device.top() - 1;
        ymax_ = device.bottom() + 2;
    }

    // The polyline through the starts of `lines` joined lines and the end of the last. False
    // when a pixel fell outside the rows the bits keep.
    bool polyline(const Primitive* lines, size_t count) {
        const QPointF shift(offset_);
        QPointF p = QPointF(lines[0].x1, lines[0].y1) + shift;
        for (size_t i = 1; i <= count; ++i) {
            const QPointF p2 = QPointF(lines[i - 1].x2, lines[i - 1].y2) + shift;
            // The first line always moves the start on.
            if (line(p.x(), p.y(), p2.x(), p2.y()) || i == 1)
                p = p2;
        }
        return inside_;
    }

private:
    enum Direction {
        NoDirection = 0,
        TopToBottom = 1,
        BottomToTop = 2,
        LeftToRight = 4,
        RightToLeft = 8,
        VerticalMask = 3,
        HorizontalMask = 12
    };
    enum { CapBegin = 1, CapEnd = 2 };
    struct Pixel {
        int x, y;
    };

    static int fixed(qreal v) { return int(v * 64.); } // 26.6
    static int ratio(int a, int b) {                   // 16.16
        return std::abs(a) > 0x7fff ? int((qlonglong(a) << 16) / b) : a * (1 << 16) / b;
    }

    void pixel(int x, int y) { run(x, y, 1); }
    void run(int x, int y0, int y1rows) {
        // Pixels outside the device are not drawn.
        const int from = std::max(y0, device_.top());
        const int to = std::min(y0 + y1rows, device_.bottom() + 1);
        if (x < device_.left() || x > device_.right() || from >= to)
            return;
        inside_ = bits_.set(x - offset_.x(), from - offset_.y(), to - offset_.y()) && inside_;
    }

    bool clip(qreal& x1, qreal& y1, qreal& x2, qreal& y2) {
        const qreal ox1 = x1, oy1 = y1, ox2 = x2, oy2 = y2;
        if (x1 < xmin_) {
            if (x2 <= xmin_)
                return clippedAway();
            y1 += (y2 - y1) / (x2 - x1) * (xmin_ - x1);
            x1 = xmin_;
        } else if (x1 > xmax_) {
            if (x2 >= xmax_)
                return clippedAway();
            y1 += (y2 - y1) / (x2 - x1) * (xmax_ - x1);
            x1 = xmax_;
        }
        if (x2 < xmin_) {
            y2 += (y2 - y1) / (x2 - x1) * (xmin_ - x2);
            x2 = xmin_;
        } else if (x2 > xmax_) {
            y2 += (y2 - y1) / (x2 - x1) * (xmax_ - x2);
            x2 = xmax_;
        }
        if (y1 < ymin_) {
            if (y2 <= ymin_)
                return clippedAway();
            x1 += (x2 - x1) / (y2 - y1) * (ymin_ - y1);
            y1 = ymin_;
        } else if (y1 > ymax_) {
            if (y2 >= ymax_)
                return clippedAway();
            x1 += (x2 - x1) / (y2 - y1) * (ymax_ - y1);
            y1 = ymax_;
        }
        if (y2 < ymin_) {
            x2 += (x2 - x1) / (y2 - y1) * (ymin_ - y2);
            y2 = ymin_;
        } else if (y2 > ymax_) {
            x2 += (x2 - x1) / (y2 - y1) * (ymax_ - y2);
            y2 = ymax_;
        }
        // A clipped line does not join the one before.
        if (ox1 != x1 || oy1 != y1 || ox2 != x2 || oy2 != y2)
            lastPixel_.x = INT_MIN;
        return false;
    }
    bool clippedAway() {
        lastPixel_.x = INT_MIN;
        return true;
    }

    // Returns whether the next line starts at this one's end.
    bool line(qreal rx1, qreal ry1, qreal rx2, qreal ry2) {
        bool moved = std::abs(rx2 - rx1) + std::abs(ry2 - ry1) >= 1.0;
        if (clip(rx1, ry1, rx2, ry2))
            return true;
        int x1 = fixed(rx1), y1 = fixed(ry1), x2 = fixed(rx2), y2 = fixed(ry2);
        if (std::abs(x2 - x1) < std::abs(y2 - y1))
            return steep(x1, y1, x2, y2) || moved;
        if (x1 == x2)
            return true;
        return flat(x1, y1, x2, y2) || moved;
    }

    // Lines closer to vertical: one pixel per row. True when it set pixels.
    bool steep(int x1, int y1, int x2, int y2) {
        int caps = 0;
        int dir = TopToBottom;
        const bool swapped = y1 > y2;
        if (swapped) {
            std::swap(y1, y2);
            std::swap(x1, x2);
            dir = BottomToTop;
        }
        const int xinc = ratio(x2 - x1, y2 - y1);
        int x = x1 * (1 << 10);
        if ((lastDir_ ^ VerticalMask) == dir)
            caps |= swapped ? CapEnd : CapBegin;
        if (caps & CapBegin) {
            y1 -= 32;
            x -= xinc >> 1;
        }
        if (caps & CapEnd)
            y2 += 32;
        int y = (y1 + 32) >> 6;
        int ys = (y2 + 32) >> 6;
        const int round = xinc > 0 ? 32 : 0;
        if ((caps & CapBegin) && lastPixel_.y == y + 1)
            ++y;
        if (y == ys)
            return false;
        x += ((y * (1 << 6)) + round - y1) * xinc >> 6;
        Pixel first{x >> 16, y};
        Pixel last{(x + (ys - y - 1) * xinc) >> 16, ys - 1};
        if (swapped)
            std::swap(first, last);
        const bool axisAligned = std::abs(xinc) < (1 << 14);
        if (lastPixel_.x > INT_MIN) {
            if (first.x == lastPixel_.x && first.y == lastPixel_.y) {
                if (swapped) {
                    --ys;
                } else {
                    ++y;
                    x += xinc;
                }
            } else if (lastDir_ != dir && (((axisAligned && lastAxisAligned_) &&
                                            lastPixel_.x != first.x && lastPixel_.y != first.y) ||
                                           std::abs(lastPixel_.x - first.x) > 1 ||
                                           std::abs(lastPixel_.y - first.y) > 1)) {
                if (swapped) {
                    ++ys;
                } else {
                    --y;
                    x -= xinc;
                }
            } else if (lastDir_ == dir && std::abs(lastPixel_.x - first.x) <= 1 &&
                       std::abs(lastPixel_.y - first.y) > 1) {
                x += xinc >> 1;
                last.x = swapped ? x >> 16 : (x + (ys - y - 1) * xinc) >> 16;
            }
        }
        lastDir_ = dir;
        lastAxisAligned_ = axisAligned;
        // The column changes only where x crosses a pixel edge: one run per column. At least
        // one pixel is set, also when joining the line before left none.
        if (y >= ys)
            pixel(x >> 16, y);
        while (y < ys) {
            const int column = x >> 16;
            int rows = ys - y;
            if (xinc > 0)
                rows =
                    int(std::min<qint64>(rows, ((qint64(column + 1) << 16) - x + xinc - 1) / xinc));
            else if (xinc < 0)
                rows = int(std::min<qint64>(rows, (x - (qint64(column) << 16)) / -xinc + 1));
            run(column, y, rows);
            y += rows;
            x += rows * xinc;
        }
        lastPixel_ = last;
        return true;
    }

    // Lines closer to horizontal: one pixel per column. True when it set pixels.
    bool flat(int x1, int y1, int x2, int y2) {
        int caps = 0;
        int dir = LeftToRight;
        const bool swapped = x1 > x2;
        if (swapped) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dir = RightToLeft;
        }
        const int yinc = ratio(y2 - y1, x2 - x1);
        int y = y1 * (1 << 10);
        if ((lastDir_ ^ HorizontalMask) == dir)
            caps |= swapped ? CapEnd : CapBegin;
        if (caps & CapBegin) {
            x1 -= 32;
            y -= yinc >> 1;
        }
        if (caps & CapEnd)
            x2 += 32;
        int x = (x1 + 32) >> 6;
        int xs = (x2 + 32) >> 6;
        const int round = yinc > 0 ? 32 : 0;
        if ((caps & CapBegin) && lastPixel_.x == x + 1)
            ++x;
        if (x == xs)
            return false;
        y += ((x * (1 << 6)) + round - x1) * yinc >> 6;
        Pixel first{x, y >> 16};
        Pixel last{xs - 1, (y + (xs - x - 1) * yinc) >> 16};
        if (swapped)
            std::swap(first, last);
        const bool axisAligned = std::abs(yinc) < (1 << 14);
        if (lastPixel_.x > INT_MIN) {
            if (first.x == lastPixel_.x && first.y == lastPixel_.y) {
                if (swapped) {
                    --xs;
                } else {
                    ++x;
                    y += yinc;
                }
            } else if (lastDir_ != dir && (((axisAligned && lastAxisAligned_) &&
                                            lastPixel_.x != first.x && lastPixel_.y != first.y) ||
                                           std::abs(lastPixel_.x - first.x) > 1 ||
                                           std::abs(lastPixel_.y - first.y) > 1)) {
                if (swapped) {
                    ++xs;
                } else {
                    --x;
                    y -= yinc;
                }
            } else if (lastDir_ == dir && std::abs(lastPixel_.x - first.x) > 1 &&
                       std::abs(lastPixel_.y - first.y) <= 1) {
                y += yinc >> 1;
                last.y = swapped ? y >> 16 : (y + (xs - x - 1) * yinc) >> 16;
            }
        }
        lastDir_ = dir;
        lastAxisAligned_ = axisAligned;
        do {
            pixel(x, y >> 16);
            y += yinc;
        } while (++x < xs);
        lastPixel_ = last;
        return true;
    }

    QRect device_;
    QPoint offset_;
    ColumnBits& bits_;
    qreal xmin_, xmax_, ymin_, ymax_;
    Pixel lastPixel_{INT_MIN, INT_MIN};
    int lastDir_ = NoDirection;
    bool lastAxisAligned_ = false;
    bool inside_ = true;
};

} // namespace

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
    pictureStale_ = true;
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
    // A closed polyline starts its stepping differently: left to the engine.
    if (!device || count + 1 < MinSteppedPoints ||
        (lines[0].x1 == lines[count - 1].x2 && lines[0].y1 == lines[count - 1].y2))
        return false;
    const int width = painter.device()->width();
    const int top = std::max(int(std::floor(minY)) - 2, -device->second.y());
    const int bottom =
        std::min(int(std::ceil(maxY)) + 2, device->first.height() - device->second.y() - 1);
    if (top > bottom)
        return true; // wholly outside the device: nothing to paint
    columnBits_.reset(width, top, bottom - top + 1);
    LineStepper stepper(device->first, device->second, columnBits_);
    if (!stepper.polyline(lines, count))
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
        // A long solid 1-pixel polyline is reduced to its pixels, column by column, before it
        // reaches the painter; the picture is the one the painter would make of it.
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

void DrawingSurface::paintEvent(QPaintEvent* event) {
    updateScheduled_ = false;
    if (redrawPending_) {
        redrawPending_ = false;
        emit redrawRequested();
    }
    // The list is painted into a picture once per change; a repaint for the layers alone copies
    // back only the part it covers.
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
    QPainter painter(this);
    for (const QRect& r : event->region())
        painter.drawImage(
            QRectF(r), picture_,
            QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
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
