// The pixels of step polylines drawn with a 1-pixel pen: what the painter sets, line ends,
// rounding, joins and skipped short lines, and the surface's own stepping giving the same.
#include "support/TestMain.h"
#include "ui/DrawingSurface.h"
#include "ui/StepPixels.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Points = std::vector<QPointF>;

std::vector<Primitive> linesThrough(const Points& points) {
    std::vector<Primitive> lines;
    for (size_t i = 1; i < points.size(); ++i)
        lines.push_back({Primitive::Kind::Line, false, ColourBlack, 1, float(points[i - 1].x()),
                         float(points[i - 1].y()), float(points[i].x()), float(points[i].y())});
    return lines;
}

Points pointsOf(const std::vector<Primitive>& lines) {
    Points points{{lines[0].x1, lines[0].y1}};
    for (const Primitive& line : lines)
        points.emplace_back(line.x2, line.y2);
    return points;
}

QImage blank(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The points in single precision, as the surface keeps them.
QImage painterPicture(const Points& points, QSize size) {
    const Points kept = pointsOf(linesThrough(points));
    QImage image = blank(size);
    QPainter painter(&image);
    QPen pen(Qt::black);
    pen.setWidth(1);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawPolyline(kept.data(), int(kept.size()));
    return image;
}

// The stepped pixels, or a null image when the polyline is not taken.
QImage steppedPicture(const Points& points, QSize size) {
    const std::vector<Primitive> lines = linesThrough(points);
    ColumnBits bits;
    bits.reset(size.width(), 0, size.height());
    if (!stepPixels(lines.data(), lines.size(), size, QPoint(), bits))
        return QImage();
    QImage image = blank(size);
    bits.forEachRun([&image](int x, int y, int length) {
        for (int k = 0; k < length; ++k)
            image.setPixel(x, y + k, qRgb(0, 0, 0));
    });
    return image;
}

// The set pixels row by row, equal rows together: "y2 x2-8; y3-7 x2,x8; y8 x2-8".
QString pixelText(const QImage& image) {
    QStringList rows;
    QString last;
    int lastFrom = 0, lastTo = -2;
    const auto flush = [&] {
        if (!last.isEmpty())
            rows << (lastFrom == lastTo ? QStringLiteral("y%1 ").arg(lastFrom)
                                        : QStringLiteral("y%1-%2 ").arg(lastFrom).arg(lastTo)) +
                        last;
    };
    for (int y = 0; y < image.height(); ++y) {
        QStringList runs;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                continue;
            int end = x;
            while (end + 1 < image.width() && image.pixel(end + 1, y) != qRgb(255, 255, 255))
                ++end;
            runs << (end == x ? QStringLiteral("x%1").arg(x)
                              : QStringLiteral("x%1-%2").arg(x).arg(end));
            x = end;
        }
        const QString row = runs.join(QLatin1Char(','));
        if (row == last && lastTo == y - 1) {
            lastTo = y;
            continue;
        }
        flush();
        last = row;
        lastFrom = lastTo = y;
    }
    flush();
    return rows.join(QStringLiteral("; "));
}

} // namespace

class StepPixelsTest : public QObject {
    Q_OBJECT

private slots:
    // On a picture of 20 x 14 pixels. `stepped`: whether the surface steps the polyline itself
    // (not when it leaves the picture).
    void pixelsOfStepLines_data() {
        QTest::addColumn<Points>("points");
        QTest::addColumn<QString>("pixels");
        QTest::addColumn<bool>("stepped");
        // One line: from the pixel nearest its start to the one before the pixel nearest its
        // end, halves up, whichever way it is drawn; across, the pixel holding it.
        QTest::newRow("whole pixels") << Points{{2, 5}, {8, 5}} << "y5 x2-7" << true;
        QTest::newRow("just below halves") << Points{{2.49, 5}, {8.49, 5}} << "y5 x2-7" << true;
        QTest::newRow("halves round up") << Points{{2.5, 5.5}, {8.5, 5.5}} << "y5 x3-8" << true;
        QTest::newRow("right to left") << Points{{8, 5}, {2, 5}} << "y5 x2-7" << true;
        QTest::newRow("row below the next") << Points{{2, 5.99}, {8, 5.99}} << "y5 x2-7" << true;
        QTest::newRow("downwards") << Points{{2, 0.5}, {2, 8.5}} << "y1-8 x2" << true;
        QTest::newRow("upwards") << Points{{2.99, 8}, {2.99, 1}} << "y1-7 x2" << true;
        QTest::newRow("no length between")
            << Points{{2, 5}, {5, 5}, {5, 5}, {8, 5}} << "y5 x2-7" << true;
        QTest::newRow("ends nearest one pixel") << Points{{2, 5}, {2.4, 5}} << "" << true;
        QTest::newRow("ends nearest two pixels") << Points{{2, 5}, {2.6, 5}} << "y5 x2" << true;
        // At the picture's edges, and beyond them (left to the painter).
        QTest::newRow("along the top") << Points{{0, 0}, {20, 0}} << "y0 x0-19" << true;
        QTest::newRow("last column") << Points{{19.9, 0}, {19.9, 14}} << "y0-13 x19" << true;
        QTest::newRow("right edge") << Points{{20, 3}, {20, 9}} << "" << true;
        QTest::newRow("bottom edge") << Points{{0, 14}, {5, 14}} << "" << true;
        QTest::newRow("out at the top") << Points{{3, 5}, {3, -2}} << "y0-4 x3" << false;
        // Joins: a corner pixel is set once; a diagonal step between two straight lines is
        // filled at the new line's start.
        QTest::newRow("corner") << Points{{2, 5}, {8, 5}, {8, 10}} << "y5 x2-8; y6-9 x8" << true;
        QTest::newRow("corner on a shared pixel")
            << Points{{2, 5}, {8.6, 5}, {8.6, 10}} << "y5 x2-8; y6-9 x8" << true;
        QTest::newRow("diagonal corner")
            << Points{{2, 5.6}, {8, 5.6}, {8, 10}} << "y5 x2-8; y6-9 x8" << true;
        QTest::newRow("diagonal corner upwards")
            << Points{{2, 5.6}, {8, 5.6}, {8, 2}} << "y2-4 x8; y5 x2-8" << true;
        QTest::newRow("step") << Points{{2, 5}, {8, 5}, {8, 10}, {12, 10}}
                              << "y5 x2-8; y6-9 x8; y10 x8-11" << true;
        QTest::newRow("square") << Points{{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2.01}}
                                << "y2 x2-8; y3-7 x2,x8; y8 x2-8" << true;
        // A line turning back over the last one starts half a pixel further back, yet never
        // before that line's last pixel.
        QTest::newRow("down and up")
            << Points{{2, 2}, {2, 10}, {2, 10}, {2, 6}} << "y2-10 x2" << true;
        QTest::newRow("right and left")
            << Points{{2, 5}, {8, 5}, {8, 5}, {4, 5}} << "y5 x2-8" << true;
        QTest::newRow("up and down")
            << Points{{2, 10}, {2, 2}, {2, 2}, {2, 9.4}} << "y2-9 x2" << true;
        QTest::newRow("up, short step, down")
            << Points{{2.6, 10}, {2.6, 2.6}, {2.7, 2.6}, {2.7, 10}} << "y3-9 x2" << true;
        // A line that sets no pixel and moves less than a pixel is skipped: the next line
        // starts where it started, here sloping across the row edge.
        QTest::newRow("short step skipped")
            << Points{{2, 5.9}, {8, 5.9}, {8, 6.2}, {12, 6.2}} << "y5 x2-8; y6 x9-11" << true;
        QTest::newRow("short step in a row")
            << Points{{2, 5}, {8, 5}, {8, 5.3}, {12, 5.3}} << "y5 x2-11" << true;
        // A closed polyline starts as if its last line had come before (left to the painter).
        QTest::newRow("closed") << Points{{2, 10}, {2, 2}, {2, 10}} << "y2-10 x2" << false;
        QTest::newRow("nearly closed") << Points{{2, 10}, {2, 2}, {2, 10.01}} << "y2-9 x2" << true;
        // Two short steps set no pixel; the next line, the same way as the last one drawn but
        // two pixels on, slopes from where they started.
        QTest::newRow("on after a gap") << Points{{4.703125, 10.265625},
                                                  {7.28125, 10.265625},
                                                  {7.28125, 9.71875},
                                                  {7.7655901908874512, 9.71875},
                                                  {7.7655901908874512, 10.102131843566895},
                                                  {9.2606086730957031, 10.102131843566895}}
                                        << "y9 x8; y10 x5-6" << true;
        // The same way as the last one drawn, more than a row below: placed half a pixel on.
        QTest::newRow("on a row further")
            << Points{{4.296875, 1.953125}, {3.3642847537994385, 1.953125},
                      {2.703125, 1.953125}, {2.703125, 2.5625},
                      {2.703125, 3.3125},   {1.53125, 3.3125}}
            << "y1 x3; y2 x2" << true;
        // A one-pixel line whose pixel the last line set sets the next one instead.
        QTest::newRow("one pixel after a corner")
            << Points{{5, 2}, {5, 8.6}, {5.6, 8.6}} << "y2-7 x5; y8 x5-6" << true;
    }
    void pixelsOfStepLines() {
        QFETCH(Points, points);
        QFETCH(QString, pixels);
        QFETCH(bool, stepped);
        const QSize size(20, 14);
        QCOMPARE(pixelText(painterPicture(points, size)), pixels);
        const QImage own = steppedPicture(points, size);
        QCOMPARE(!own.isNull(), stepped);
        if (stepped)
            QCOMPARE(pixelText(own), pixels);
    }

    // Step polylines of every kind: long and short lines at any fraction of a pixel, lines too
    // short to set a pixel, turning back, meeting the picture's edges, closed.
    void randomStepLinesAsThePainter() {
        const QSize size(24, 16);
        QRandomGenerator random(25);
        const auto position = [&random](double extent) {
            switch (random.bounded(8)) {
            case 0: // on an edge
                return random.bounded(2) ? extent : 0.0;
            case 1: // any position
                return random.generateDouble() * extent;
            default: // a 64th of a pixel
                return random.bounded(int(extent * 64) + 1) / 64.;
            }
        };
        const auto near = [&random](double from, double extent) {
            const double reach = random.bounded(3) ? (random.bounded(2) ? 0.7 : 1.5) : 12;
            const double to = from + (random.generateDouble() * 2 - 1) * reach;
            return std::clamp(random.bounded(3) ? std::round(to * 64) / 64 : to, 0., extent);
        };
        for (int round = 0; round < 50000; ++round) {
            Points points{{position(size.width()), position(size.height())}};
            for (int k = int(random.bounded(random.bounded(2) ? 5 : 30)) + 1; k > 0; --k) {
                QPointF p = points.back();
                if (random.bounded(2))
                    p.setX(random.bounded(6) ? near(p.x(), size.width()) : position(size.width()));
                else
                    p.setY(random.bounded(6) ? near(p.y(), size.height())
                                             : position(size.height()));
                points.push_back(p);
            }
            if (random.bounded(10) == 0) { // closed
                points.push_back({points.back().x(), points.front().y()});
                points.push_back(points.front());
            }
            points = pointsOf(linesThrough(points)); // in single precision, as the surface
            const QImage own = steppedPicture(points, size);
            // Only a polyline closed (to a hair) is left to the painter.
            if (own.isNull()) {
                QVERIFY(std::abs(points.front().x() - points.back().x()) < 1e-6 &&
                        std::abs(points.front().y() - points.back().y()) < 1e-6);
                continue;
            }
            const QImage painter = painterPicture(points, size);
            if (own != painter) {
                QStringList at;
                for (const QPointF& p : points)
                    at << QStringLiteral("%1,%2").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
                QFAIL(qPrintable(at.join(QLatin1Char(' ')) + QStringLiteral(": ") + pixelText(own) +
                                 QStringLiteral(" against ") + pixelText(painter)));
            }
        }
    }
};
VELKARO_TEST(StepPixelsTest);
#include "test_steppixels.moc"
