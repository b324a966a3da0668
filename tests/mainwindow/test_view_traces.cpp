/*
 * Checks the traces the view draws and how visible pins are placed in rows with WaveInfo labels.
 * traceLines turns a pin's points into horizontal and vertical segments, each handed to a
 * callback; traceOf runs it alone for row 1 of a fixed geometry so the step cases can list exact
 * coordinates. The row and appearance cases put pins into the store with putPin, draw a 555 x 335
 * surface and read back its primitives and labels. A level rises above its row's baseline by up to
 * 25 pixels: a digital high takes the full height and an analog value value / 255 of it.
 */
#include "geometry/Traces.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1View.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"
#include "test_view_support.h"

#include <QLabel>
#include <QTest>
#include <map>
#include <set>

namespace {

using Points = QList<QPoint>; // (time, value)

// Row 1 of a plot from x 100 to 600 over a window 10000 units wide: 0.05 pixels per unit,
// baseline at y 110, digital high at y 85.
QList<QLineF> traceOf(const Points& points, int16_t type, int32_t from, int32_t to) {
    std::vector<SignalPoint> pts;
    for (const QPoint& p : points)
        pts.push_back({int16_t(p.y()), p.x()});
    // pixelsPerUnitFor gives 0.05 for 500 pixels over 10000 units, so time t lies at x 100 + (t -
    // from) * 0.05.
    const ViewGeometry g{from, to, pixelsPerUnitFor(500, from, to), 100, 600, 35};
    QList<QLineF> lines;
    // Row 1 is passed, and the lambda collects the segments in drawing order.
    traceLines(pts.data(), int(pts.size()), type, g, 1,
               [&](float x1, float y1, float x2, float y2) {
                   lines.append({x1, y1, x2, y2});
               });
    return lines;
}

} // namespace

class ViewTracesTest : public QObject {
    Q_OBJECT
private slots:
    // In the first case the point at 1000 lies before the window start 2000, so its low level
    // fills x 100 to 150, where 3000 lies at (3000 - 2000) * 0.05 + 100. Each later point adds a
    // vertical at its x, and the last level runs to 600.
    void stepTraceAroundTheWindow_data() {
        QTest::addColumn<Points>("points");
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<QLineF>>("lines");
        QTest::newRow("inside") << Points{{1000, 0}, {3000, 1}, {7000, 0}} << 2000
                                << QList<QLineF>{{100, 110, 150, 110},
                                                 {150, 110, 150, 85},
                                                 {150, 85, 350, 85},
                                                 {350, 85, 350, 110},
                                                 {350, 110, 600, 110}};
        // Point 0 inside the window: the level before it is its own.
        QTest::newRow("first point inside")
            << Points{{5000, 1}} << 0
            << QList<QLineF>{{100, 85, 350, 85}, {350, 85, 350, 85}, {350, 85, 600, 85}};
        // A point exactly on the window start gets no lead-in line: only its vertical, here of
        // zero length, and its level to 600.
        QTest::newRow("point 0 at the start")
            << Points{{0, 1}} << 0 << QList<QLineF>{{100, 85, 100, 85}, {100, 85, 600, 85}};
        // The vertical at x 100 rises from the level of the point at 0 to the level of the point
        // at 2000; the point at 20000 lies past the window and draws nothing.
        QTest::newRow("later point at the start")
            << Points{{0, 0}, {2000, 1}, {20000, 0}} << 2000
            << QList<QLineF>{{100, 110, 100, 85}, {100, 85, 600, 85}};
        // A point on the window end still gets its vertical at x 600, followed by a zero-length
        // line.
        QTest::newRow("at the end") << Points{{0, 0}, {10000, 1}} << 0
                                    << QList<QLineF>{{100, 110, 100, 110},
                                                     {100, 110, 600, 110},
                                                     {600, 110, 600, 85},
                                                     {600, 85, 600, 85}};
        // With no point inside the window, one line spans the plot: at the last point's level when
        // all points are before, and at the first point's own level when all are after.
        QTest::newRow("all before")
            << Points{{0, 1}, {1000, 0}} << 20000 << QList<QLineF>{{100, 110, 600, 110}};
        QTest::newRow("all after")
            << Points{{50000, 1}, {60000, 0}} << 0 << QList<QLineF>{{100, 85, 600, 85}};
        QTest::newRow("around") << Points{{1000, 1}, {50000, 0}} << 20000
                                << QList<QLineF>{{100, 85, 600, 85}};
        // No points give no lines.
        QTest::newRow("empty") << Points{} << 0 << QList<QLineF>{};
    }
    void stepTraceAroundTheWindow() {
        QFETCH(Points, points);
        QFETCH(int, from);
        QFETCH(QList<QLineF>, lines);
        QCOMPARE(traceOf(points, Input, from, from + 10000), lines);
    }

    // Six lines result, a vertical and a horizontal per point. At x 300 (time 4000) the value 128
    // rises 25 * 128 / 255 pixels above baseline 110, and lines[4] is the vertical at 8000
    // reaching 85 for 255.
    void analogLevelsAreValueOver255() {
        const QList<QLineF> lines = traceOf({{0, 0}, {4000, 128}, {8000, 255}}, Analog, 0, 10000);
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[2], QLineF(300, 110, 300, float(110 - 25 * (128 / 255.0))));
        QCOMPARE(lines[4].y2(), 85.0);
    }

    // The expected rows rank the orders: a drawn pin's row is one plus the number of drawn pins
    // with a lower order. Orders 0, 1, 1, 2 on pins 10, 2, 7, 5 thus give rows 1, 2, 2, 4, and a
    // hidden pin takes no row.
    void rowsAndLabels_data() {
        // Per pin index: an order number, or -1 absent, -2 present but not visible.
        QTest::addColumn<QList<int>>("orders");
        QTest::addColumn<QList<int>>("rows"); // the expected row per pin index, 0 not drawn
        const QList<int> none(PinCount, -1);
        QTest::newRow("none") << none << QList<int>(PinCount, 0);
        QList<int> three = none;
        three[3] = 1, three[9] = 2, three[20] = 3;
        QList<int> threeRows(PinCount, 0);
        threeRows[3] = 1, threeRows[9] = 2, threeRows[20] = 3;
        QTest::newRow("1 2 3") << three << threeRows;
        QList<int> shared = none;
        shared[2] = 1, shared[5] = 2, shared[7] = 1, shared[8] = -2, shared[10] = 0;
        QList<int> sharedRows(PinCount, 0);
        sharedRows[2] = 2, sharedRows[5] = 4, sharedRows[7] = 2, sharedRows[10] = 1;
        QTest::newRow("shared, hidden, zero") << shared << sharedRows;
        // Orders 1 to 16 run from pin 23 downwards; only rows 1 to 15 are drawn, so pin 8, with
        // order 16, is left out.
        QList<int> sixteen = none;
        QList<int> sixteenRows(PinCount, 0);
        for (int i = 0; i < 16; ++i) {
            sixteen[23 - i] = i + 1;
            sixteenRows[23 - i] = i < 15 ? i + 1 : 0;
        }
        QTest::newRow("sixteen") << sixteen << sixteenRows;
    }
    void rowsAndLabels() {
        QFETCH(QList<int>, orders);
        QFETCH(QList<int>, rows);
        AppFixture f;
        Form1& w = f.app->form1();
        const int16_t types[] = {Output, Input, Analog};
        // Types cycle Output, Input, Analog by pin index. Each pin gets one point at time 0 at its
        // highest value, so a drawn pin gives one full-height line across the plot. Hidden pins
        // carry the order text 7 and still take no row.
        for (int i = 0; i < PinCount; ++i)
            if (orders[i] != -1)
                putPin(*f.app, i, types[i % 3], {{0, types[i % 3] == Analog ? 255 : 1}},
                       orders[i] != -2,
                       orders[i] >= 0 ? QString::number(orders[i]) : QStringLiteral("7"));
        drawAt(w, 555, 335);

        std::map<int, int> tracesInRow; // each drawn pin draws one high line across the plot
        for (const Primitive& p : w.surface->primitives())
            if (p.y1 == p.y2 && p.x1 == w.plotLeft && p.x2 == w.plotRight && p.y1 > 35) {
                const int y = int(p.y1);
                QCOMPARE((y - 30) % 55, 0);
                ++tracesInRow[(y - 30) / 55];
            }
        std::map<int, int> expectedInRow;
        std::map<int, int> lastPinInRow;
        for (int i = 0; i < PinCount; ++i)
            if (rows[i] != 0) {
                ++expectedInRow[rows[i]];
                // Pins are visited by ascending index, so a shared row keeps its highest pin
                // index, and its label shows that pin.
                lastPinInRow[rows[i]] = i;
            }
        QCOMPARE(tracesInRow, expectedInRow);

        // WaveInfo 0 stays hidden since rows start at 1, and each shown label's top matches its
        // row's high line.
        for (int r = 0; r < 16; ++r) {
            QLabel* label = w.WaveInfo[size_t(r)];
            QCOMPARE(label->objectName(), QStringLiteral("WaveInfo(%1)").arg(r));
            QCOMPARE(label->isVisibleTo(w.surface), lastPinInRow.count(r) == 1);
            if (lastPinInRow.count(r) == 0)
                continue;
            const int i = lastPinInRow[r];
            QCOMPARE(label->y(), 55 * r + 30);
            QCOMPARE(labelCaption(label), waveCaption(portOf(i), bitOf(i), types[i % 3]));
        }
    }

    void pinAppearanceByType() {
        AppFixture f;
        Form1& w = f.app->form1();
        putPin(*f.app, 3, Input, {{0, 1}}, true, QStringLiteral("1"));
        putPin(*f.app, 12, Output, {{0, 1}}, true, QStringLiteral("2"));
        putPin(*f.app, 23, Analog, {{0, 255}}, true, QStringLiteral("3"));
        drawAt(w, 555, 335);

        // The caption separates pin and type with \r while the label text shows \n; pin 3 is A3,
        // pin 12 B4 and pin 23 C7.
        QCOMPARE(labelCaption(w.WaveInfo[1]), QStringLiteral("PIN A3\rIn/Binario"));
        QCOMPARE(w.WaveInfo[1]->text(), QStringLiteral("PIN A3\nIn/Binario"));
        QCOMPARE(labelCaption(w.WaveInfo[2]), QStringLiteral("PIN B4\rOut/Binario"));
        QCOMPARE(labelCaption(w.WaveInfo[3]), QStringLiteral("PIN C7\rIn/Analogico"));
        QCOMPARE(w.WaveInfo[1]->y(), 85);
        QCOMPARE(w.WaveInfo[2]->y(), 140);
        QCOMPARE(w.WaveInfo[3]->y(), 195);

        const std::vector<Primitive>& drawn = w.surface->primitives();
        // Input is drawn black, Output light magenta and Analog light blue, and each line sits at
        // its row's high y, the analog 255 reaching full height.
        const std::map<int16_t, float> highOf = {
            {ColourBlack, 85}, {ColourLightMagenta, 140}, {ColourLightBlue, 195}};
        std::set<int16_t> seen;
        for (const Primitive& p : drawn) {
            if (p.y1 <= 43) // the ruler and its ticks
                continue;
            QCOMPARE(p.kind, Primitive::Kind::Line);
            QCOMPARE(p.width, int16_t(1));
            QVERIFY(!p.dotted);
            QVERIFY(highOf.count(p.colour));
            QCOMPARE(p.y1, highOf.at(p.colour));
            seen.insert(p.colour);
        }
        // All three pins drew, and nothing below the ruler used another colour, a box or a dotted
        // line.
        QCOMPARE(seen.size(), size_t(3));
    }
};
VELKARO_TEST(ViewTracesTest);
#include "test_view_traces.moc"
