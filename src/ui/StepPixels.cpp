#include "ui/StepPixels.h"

#include "ui/DrawingSurface.h"

#include <QPointF>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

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

namespace {

// What the painter's pixels show (the table of cases in tests/ui/test_steppixels.cpp):
// - The ends of a line count in 64ths of a pixel, cut towards zero.
// - A line is stepped along the axis on which it moves further (along x on a tie), one pixel
//   per column or row: from the pixel nearest its start to the one before the pixel nearest its
//   end, halves rounding up. A line whose two ends are nearest to one pixel sets none.
// - Across, each pixel takes the line's position at the pixel's centre (at its near edge when
//   the line falls back across), in 65536ths of a pixel, the slope cut towards zero: the pixel
//   whose span holds it.
// - Where two lines meet, a pixel of the last line is not set twice: the new line leaves it out
//   (a line whose only pixel that was still sets one: running forwards, the next one along).
//   A line heading another way than the last one gets one more pixel at its start when it
//   starts further than a pixel from where the last one ended, or diagonally next to it with
//   both lines nearly straight (less than a quarter pixel across per pixel along). A line
//   heading the same way that starts more than a row above or below the last one's end, and
//   at most a column aside, is placed across as if half a pixel further along.
// - A line turning back over the last one on the same axis starts half a pixel further back.
// - A line that neither sets a pixel nor moves a whole pixel (the distances along x and y
//   added) is skipped: the next line starts where it started. The first line never is.

struct Pixel {
    int x, y;
    bool operator==(const Pixel&) const = default;
};

// Which way a line is stepped: along x or along y, towards higher or lower coordinates.
struct Heading {
    bool alongY;
    bool backwards;
    bool operator==(const Heading&) const = default;
};

int sixtyFourths(double v) {
    return int(v * 64.);
}

// The pixel nearest to a position along a line, halves rounding up.
int nearestPixel(int sixtyFourths) {
    return (sixtyFourths + 32) >> 6;
}

class StepTracer {
public:
    StepTracer(QSize device, QPoint offset, ColumnBits& bits)
        : device_(device), offset_(offset), bits_(bits) {}

    // False as soon as a line is not one taken (see stepPixels).
    bool polyline(const Primitive* lines, size_t count) {
        const Primitive& last = lines[count - 1];
        const QPointF shift(offset_);
        QPointF from = QPointF(lines[0].x1, lines[0].y1) + shift;
        // The painter starts a closed polyline as if its last line had come before: left to it,
        // and so are ends a hair apart, lest it tell them apart less finely.
        if (!onDevice(from) ||
            (std::abs(last.x2 - lines[0].x1) < 1e-6f && std::abs(last.y2 - lines[0].y1) < 1e-6f))
            return false;
        for (size_t i = 0; i < count && kept_; ++i) {
            const Primitive& p = lines[i];
            const QPointF to = QPointF(p.x2, p.y2) + shift;
            if ((p.x1 != p.x2 && p.y1 != p.y2) || !onDevice(to))
                return false;
            const bool moved = std::abs(to.x() - from.x()) + std::abs(to.y() - from.y()) >= 1.;
            if (line(from, to) || moved || i == 0)
                from = to;
        }
        return kept_;
    }

private:
    // Where the last line that set pixels ended, and how it went.
    struct Joint {
        Pixel pixel;
        Heading heading;
        bool nearlyStraight;
    };

    // One line; false when it set no pixel.
    bool line(QPointF from, QPointF to) {
        const int x0 = sixtyFourths(from.x()), y0 = sixtyFourths(from.y());
        const int x1 = sixtyFourths(to.x()), y1 = sixtyFourths(to.y());
        if (x0 == x1 && y0 == y1)
            return true;
        const bool alongY = std::abs(x1 - x0) < std::abs(y1 - y0);
        // The line from its lower end to its higher one along the stepping axis.
        int low = alongY ? y0 : x0, high = alongY ? y1 : x1;
        int lowAcross = alongY ? x0 : y0, highAcross = alongY ? x1 : y1;
        const Heading heading{alongY, high < low};
        if (heading.backwards) {
            std::swap(low, high);
            std::swap(lowAcross, highAcross);
        }
        // Across per pixel along, and across at `low`, in 65536ths of a pixel.
        const int slope = int(int64_t(highAcross - lowAcross) * 65536 / (high - low));
        int64_t across = int64_t(lowAcross) * 1024;

        const bool turnsBack = joint_ && joint_->heading.alongY == alongY &&
                               joint_->heading.backwards != heading.backwards;
        if (turnsBack && heading.backwards) {
            high += 32;
        } else if (turnsBack) {
            low -= 32;
            across -= slope >> 1;
        }
        int begin = nearestPixel(low), end = nearestPixel(high);
        if (turnsBack && !heading.backwards &&
            (alongY ? joint_->pixel.y : joint_->pixel.x) == begin + 1)
            ++begin;
        if (begin == end)
            return false;
        across += (int64_t(begin) * 64 + (slope > 0 ? 32 : 0) - low) * slope >> 6;
        // `across` now belongs to pixel `begin`.
        const auto pixelAt = [&](int k) {
            const int a = int((across + int64_t(k - begin) * slope) >> 16);
            return alongY ? Pixel{a, k} : Pixel{k, a};
        };

        Pixel first = pixelAt(begin), last = pixelAt(end - 1);
        if (heading.backwards)
            std::swap(first, last);
        const bool nearlyStraight = std::abs(slope) < 65536 / 4;
        if (joint_) {
            const Pixel& joint = joint_->pixel;
            const int dx = std::abs(first.x - joint.x), dy = std::abs(first.y - joint.y);
            // 1 leaves out the first pixel in drawing order, -1 adds one before it.
            int startShift = 0;
            const bool apart = dx > 1 || dy > 1;
            const bool straightDiagonal =
                dx == 1 && dy == 1 && nearlyStraight && joint_->nearlyStraight;
            if (first == joint) {
                startShift = 1;
            } else if (heading != joint_->heading && (apart || straightDiagonal)) {
                startShift = -1;
            } else if (heading == joint_->heading && dx <= 1 && dy > 1) {
                across += slope >> 1;
                last = pixelAt(heading.backwards ? begin : end - 1);
            }
            if (heading.backwards) {
                end -= startShift;
            } else {
                begin += startShift;
                across += int64_t(startShift) * slope;
            }
        }
        joint_ = Joint{last, heading, nearlyStraight};
        put(alongY, begin, std::max(end - begin, 1), across, slope);
        return true;
    }

    // Sets `count` pixels from pixel `begin` along the axis, `across` being the first one's
    // position across.
    void put(bool alongY, int begin, int count, int64_t across, int slope) {
        if (!alongY) {
            for (int x = begin; x < begin + count; ++x, across += slope)
                column(x, int(across >> 16), 1);
            return;
        }
        // Along y the column changes only where the line crosses a pixel edge: one run each.
        for (int y = begin, end = begin + count; y < end;) {
            const int x = int(across >> 16);
            int64_t rows = end - y;
            if (slope > 0)
                rows = std::min(rows, ((int64_t(x + 1) << 16) - across + slope - 1) / slope);
            else if (slope < 0)
                rows = std::min(rows, (across - (int64_t(x) << 16)) / -slope + 1);
            column(x, y, int(rows));
            y += int(rows);
            across += rows * slope;
        }
    }

    bool onDevice(QPointF p) const {
        return p.x() >= 0 && p.x() <= device_.width() && p.y() >= 0 && p.y() <= device_.height();
    }

    // Rows [y, y + rows) of device column x, as far as they lie on the device.
    void column(int x, int y, int rows) {
        const int top = std::max(y, 0), bottom = std::min(y + rows, device_.height());
        if (x < 0 || x >= device_.width() || top >= bottom)
            return;
        kept_ = bits_.set(x - offset_.x(), top - offset_.y(), bottom - offset_.y()) && kept_;
    }

    QSize device_;
    QPoint offset_;
    ColumnBits& bits_;
    std::optional<Joint> joint_;
    bool kept_ = true;
};

} // namespace

bool stepPixels(const Primitive* lines, size_t count, QSize device, QPoint offset,
                ColumnBits& bits) {
    // Beyond 32767 pixels, positions in 65536ths of a pixel would outgrow 32 bits.
    if (count == 0 || device.width() >= 32768 || device.height() >= 32768)
        return false;
    return StepTracer(device, offset, bits).polyline(lines, count);
}
