/*
 * Checks a rendered picture against the line primitives that drew it. listedTraces groups joined
 * runs of lines of one style into traces; traceFault works out, column by column, which rows a
 * trace covers once shifted by at and scaled by ratio, then compares them with the pixels of the
 * trace's colour in a band around it. tracesFault runs that on each listed trace and reports the
 * first fault along with the trace's index.
 */
#include "support/TracePicture.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::vector<ListedTrace> listedTraces(const std::vector<Primitive>& primitives) {
    std::vector<ListedTrace> traces;
    for (size_t i = 0; i < primitives.size();) {
        const Primitive& p = primitives[i];
        size_t j = i + 1;
        while (j < primitives.size()) {
            const Primitive& q = primitives[j];
            // A run goes on while the next primitive is a line of the same colour, width and
            // dotting that starts where the previous one ended.
            if (q.kind != Primitive::Kind::Line || q.colour != p.colour || q.width != p.width ||
                q.dotted != p.dotted || q.x1 != primitives[j - 1].x2 ||
                q.y1 != primitives[j - 1].y2)
                break;
            ++j;
        }
        // A run with no horizontal stretch of nonzero length, only verticals or points, holds no
        // level and is not listed.
        const bool holdsLevel =
            std::any_of(primitives.begin() + long(i), primitives.begin() + long(j),
                        [](const Primitive& l) { return l.y1 == l.y2 && l.x2 != l.x1; });
        // Only solid lines one pixel wide are listed, and a run whose first primitive is not a
        // line is skipped whole.
        if (p.kind == Primitive::Kind::Line && p.width == 1 && !p.dotted && holdsLevel)
            traces.push_back(
                {p.colour, {primitives.begin() + long(i), primitives.begin() + long(j)}});
        i = j;
    }
    return traces;
}

QString traceFault(const QImage& picture, const ListedTrace& trace, double ratio, QPointF at,
                   const QRegion& skip, std::vector<bool>* accounted) {
    const int width = picture.width();
    const int height = picture.height();
    // The levels the trace takes over each column [c, c + 1): every level held over part of it,
    // both levels of every change inside it.
    constexpr double none = std::numeric_limits<double>::infinity();
    std::vector<double> low(size_t(width), none), high(size_t(width), -none);
    double lowest = none, highest = -none;
    for (const Primitive& l : trace.lines) {
        // Shift first, then scale: x 10 with at.x 5 and ratio 2 lands at 30.
        const double x1 = (l.x1 + at.x()) * ratio, x2 = (l.x2 + at.x()) * ratio;
        const double y1 = (l.y1 + at.y()) * ratio, y2 = (l.y2 + at.y()) * ratio;
        const double left = std::min(x1, x2), right = std::max(x1, x2);
        lowest = std::min({lowest, y1, y2});
        highest = std::max({highest, y1, y2});
        const int from = std::max(0, int(std::floor(left)));
        const int to = std::min(width - 1, int(std::floor(right)));
        for (int c = from; c <= to; ++c) {
            // A vertical segment takes only the column it lies in; any other takes each column it
            // overlaps by more than a point, so a line from 3.0 to 5.0 takes columns 3 and 4 but
            // not 5.
            const bool takes =
                left == right ? c <= left && left < c + 1 : left < c + 1 && right > c;
            if (takes) {
                low[size_t(c)] = std::min({low[size_t(c)], y1, y2});
                high[size_t(c)] = std::max({high[size_t(c)], y1, y2});
            }
        }
    }
    if (trace.lines.empty())
        return QString();
    // Alpha is masked off so only the RGB channels are compared.
    const QRgb colour = paletteColour(trace.colour).rgb() & 0xffffffu;
    // The band reaches two rows beyond the trace's extremes, so stray paint just outside the
    // levels is still seen.
    const int bandTop = std::max(0, int(std::floor(lowest)) - 2);
    const int bandBottom = std::min(height - 1, int(std::floor(highest)) + 2);
    std::vector<int> rows;
    for (int c = 0; c < width; ++c) {
        // Columns whose band meets the skipped region are not checked at all.
        if (!skip.isEmpty() && skip.intersects(QRect(c, bandTop, 1, bandBottom - bandTop + 1)))
            continue;
        rows.clear();
        for (int y = bandTop; y <= bandBottom; ++y)
            if ((picture.pixel(c, y) & 0xffffffu) == colour)
                rows.push_back(y);
        const auto fault = [&](const char* what) {
            QString got;
            if (!rows.empty())
                got = QStringLiteral("%1 ... %2").arg(rows.front()).arg(rows.back());
            return QStringLiteral("column %1: %2 (rows %3 ... %4 taken, %5 painted)")
                .arg(c)
                .arg(QLatin1String(what))
                .arg(std::floor(low[size_t(c)]))
                .arg(std::floor(high[size_t(c)]))
                .arg(got.isEmpty() ? QStringLiteral("none") : got);
        };
        // low above high means the trace took no level in this column, so any paint there is a
        // fault.
        if (low[size_t(c)] > high[size_t(c)]) {
            if (!rows.empty())
                return fault("painted where the trace is not");
            continue;
        }
        const int a = int(std::floor(low[size_t(c)]));
        const int b = int(std::floor(high[size_t(c)]));
        if (rows.empty()) {
            // Missing paint is reported only when the rows taken reach into the picture.
            if (a <= height - 1 && b >= 0)
                return fault("nothing painted");
            continue;
        }
        // Paint may stray one row past the levels taken, on either side.
        if (rows.front() < a - 1 || rows.back() > b + 1)
            return fault("painted beyond the levels taken");
        if (int(rows.size()) != rows.back() - rows.front() + 1)
            return fault("the span is broken");
        // Paint must reach within one row of each end, clamped to the picture: levels 10 to 20
        // accept a first row from 9 to 11 and a last row from 19 to 21.
        if (rows.front() > std::max(a + 1, 0) || rows.back() < std::min(b - 1, height - 1))
            return fault("the span falls short");
        if (accounted)
            for (int y : rows)
                (*accounted)[size_t(y) * size_t(width) + size_t(c)] = true;
    }
    return QString();
}

QString tracesFault(const QImage& picture, const std::vector<Primitive>& primitives, double ratio,
                    QPointF at, const QRegion& skip) {
    const std::vector<ListedTrace> traces = listedTraces(primitives);
    for (size_t k = 0; k < traces.size(); ++k) {
        const QString fault = traceFault(picture, traces[k], ratio, at, skip);
        if (!fault.isEmpty())
            return QStringLiteral("trace %1: %2").arg(k).arg(fault);
    }
    return QString();
}
