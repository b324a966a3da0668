/*
 * Drives Form1's mouse handlers on a drawn view and checks the selection gesture end to end. A
 * press below the tick strip and strictly inside the plot starts a selection at an anchor. Each
 * move updates the time readout in Label2 and, while selecting, erases the previous rubber band
 * and draws the next. The release turns the last band corner into a new view window, whose start
 * is its scroll value times 100 and whose width is the selection's. Most cases call the handlers
 * directly on a hidden window sized by drawPlot500, while the last sends real right-button events
 * to the shown surface.
 */
#include "geometry/TimeAxis.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1View.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"
#include "test_view_support.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace {

// A surface 622 x 400: plotLeft 106, plotRight 606, 0.05 pixels per unit over 0 ... 10000,
// heightUnit 4, so a selection starts below y 43.
void drawPlot500(Form1& w) {
    drawAt(w, 622, 400);
    QCOMPARE(w.plotLeft, int16_t(106));
    QCOMPARE(w.plotRight, int16_t(606));
    QCOMPARE(w.pixelsPerUnit, 0.05f);
}

// The Box primitive a rubber band is expected to be, from (x1, y1) to (x2, y2) in the given
// colour.
Primitive band(float x1, float y1, float x2, float y2, int16_t colour) {
    return {Primitive::Kind::Box, true, colour, 1, x1, y1, x2, y2};
}

} // namespace

class ViewMouseTest : public QObject {
    Q_OBJECT
private slots:
    // x must lie strictly between plotLeft and plotRight and y strictly below 43: both plot edges
    // and y 43 itself are rejected, while y 43.5 is accepted.
    void pressStartsASelectionOnlyBelowTheTicks_data() {
        QTest::addColumn<float>("X");
        QTest::addColumn<float>("Y");
        QTest::addColumn<bool>("starts");
        QTest::newRow("at plotLeft") << 106.0f << 200.0f << false;
        QTest::newRow("at plotRight") << 606.0f << 200.0f << false;
        QTest::newRow("at the end of long ticks") << 107.0f << 43.0f << false;
        QTest::newRow("just below it") << 107.0f << 43.5f << true;
        QTest::newRow("inside") << 605.0f << 300.0f << true;
        QTest::newRow("on the ruler") << 300.0f << 35.0f << false;
    }
    void pressStartsASelectionOnlyBelowTheTicks() {
        QFETCH(float, X);
        QFETCH(float, Y);
        QFETCH(bool, starts);
        AppFixture f;
        Form1& w = f.app->form1();
        drawPlot500(w);
        w.Form_MouseDown(int(Qt::MiddleButton), 0, X, Y); // any button
        QCOMPARE(w.selecting, starts);
        if (starts) {
            QCOMPARE(w.anchorX, X);
            QCOMPARE(w.anchorY, Y);
        }
    }

    // The readout is (x - 106) / 0.05 rounded half to even: 106.125 gives 2.5, shown as 2, and
    // 106.375 gives 7.5, shown as 8. Unlike a press, both plot edges and the tick strip down to y
    // 36 update it; y 35 and x 105 leave the label as it was.
    void timeReadout_data() {
        QTest::addColumn<float>("X");
        QTest::addColumn<float>("Y");
        QTest::addColumn<QString>("text");
        QTest::newRow("plotLeft") << 106.0f << 100.0f << QStringLiteral("0");
        QTest::newRow("plotRight") << 606.0f << 100.0f << QStringLiteral("10000");
        QTest::newRow("middle, in the tick strip") << 356.0f << 36.0f << QStringLiteral("5000");
        QTest::newRow("2.5 units to even") << 106.125f << 100.0f << QStringLiteral("2");
        QTest::newRow("7.5 units to even") << 106.375f << 100.0f << QStringLiteral("8");
        QTest::newRow("on the ruler") << 356.0f << 35.0f << QStringLiteral("before");
        QTest::newRow("left of the plot") << 105.0f << 100.0f << QStringLiteral("before");
    }
    void timeReadout() {
        QFETCH(float, X);
        QFETCH(float, Y);
        QFETCH(QString, text);
        AppFixture f;
        Form1& w = f.app->form1();
        drawPlot500(w);
        w.Label2->setText(QStringLiteral("before"));
        const size_t drawn = w.surface->primitives().size();
        w.Form_MouseMove(0, 0, X, Y);
        QCOMPARE(w.Label2->text(), text);
        QCOMPARE(w.surface->primitives().size(), drawn); // no band without a selection
    }

    void rubberBandIsDrawnAndErased() {
        AppFixture f;
        Form1& w = f.app->form1();
        drawPlot500(w);
        const auto last = [&w](size_t back) {
            const std::vector<Primitive>& p = w.surface->primitives();
            return p[p.size() - back];
        };
        w.Form_MouseDown(1, 0, 206, 200);
        w.Form_MouseMove(1, 0, 231, 210);
        // A move while selecting draws a black band from the anchor to the pointer.
        QCOMPARE(last(1), band(206, 200, 231, 210, ColourBlack));
        w.Form_MouseMove(1, 0, 300, 250);
        // The next move first paints the old band over in bright white and then draws the new one,
        // so each move adds two boxes.
        QCOMPARE(last(2), band(206, 200, 231, 210, ColourBrightWhite));
        QCOMPARE(last(1), band(206, 200, 300, 250, ColourBlack));
        QVERIFY(!w.surface->dotted());

        // Outside the selection area the band stays, and so does its corner.
        const size_t drawn = w.surface->primitives().size();
        // y 40 lies above the selection area and x 700 right of plotRight.
        w.Form_MouseMove(1, 0, 300, 40);
        w.Form_MouseMove(1, 0, 700, 250);
        QCOMPARE(w.surface->primitives().size(), drawn);
        QCOMPARE(w.bandX, 300.0f);

        // The last drawn corner counts, not the release position: 2000 ... 3880.
        w.Form_MouseUp(1, 0, 700, 20);
        // (206 - 106) / 0.05 = 2000 and (300 - 106) / 0.05 = 3880.
        QCOMPARE(w.viewFrom, 2000);
        QCOMPARE(w.viewTo, 3880);
        // bandX -1 means no band is on the surface.
        QCOMPARE(w.bandX, -1.0f);
        QVERIFY(!w.selecting);
        for (const Primitive& p : w.surface->primitives())
            QCOMPARE(p.kind, Primitive::Kind::Line); // the redraw left no band behind
    }

    // x maps to (x - 106) / 0.05, so 167.7 gives 1234 and 389.9 gives 5678. The width 4444 is
    // kept, so a start moved to 1200 ends at 5644. A band of 25 pixels (500 units) leaves the view
    // alone, while 26 pixels (520 units) is applied.
    void selection_data() {
        QTest::addColumn<float>("x1");
        QTest::addColumn<float>("x2");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("value");
        // 1234 ... 5678 fits to page 44; the value 12 moves the start to 1200.
        QTest::newRow("1234 to 5678") << 167.7f << 389.9f << true << 1200 << 5644 << 12;
        QTest::newRow("right to left") << 389.9f << 167.7f << true << 1200 << 5644 << 12;
        QTest::newRow("25 px is 500 units") << 206.0f << 231.0f << true << 0 << 10000 << 0;
        QTest::newRow("26 px is 520 units") << 206.0f << 232.0f << true << 2000 << 2520 << 20;
        // The value stays 0, so no scroll change: the exact start is kept.
        QTest::newRow("start kept") << 107.5f << 207.5f << true << 30 << 2030 << 0;
        // Without a move no band corner exists, so the release at x 300 changes nothing.
        QTest::newRow("no band") << 206.0f << 300.0f << false << 0 << 10000 << 0;
    }
    void selection() {
        QFETCH(float, x1);
        QFETCH(float, x2);
        QFETCH(bool, moved);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, value);
        AppFixture f;
        Form1& w = f.app->form1();
        drawPlot500(w);
        w.Form_MouseDown(1, 0, x1, 200);
        if (moved)
            w.Form_MouseMove(1, 0, x2, 250);
        w.Form_MouseUp(1, 0, x2, 250);
        QCOMPARE(w.viewFrom, from);
        QCOMPARE(w.viewTo, to);
        QCOMPARE(w.HScroll1->value(), value);
        // The scroll bar's page, maximum and small step must all match scrollFit of the new width.
        const ScrollFit fit = scrollFit(to - from);
        QCOMPARE(w.HScroll1->pageStep(), fit.largeChange);
        QCOMPARE(w.HScroll1->maximum(), fit.max);
        QCOMPARE(w.HScroll1->singleStep(), fit.smallChange);
        QCOMPARE(w.Label1->text(), QStringLiteral("Da: ") + QString::number(from));
        QCOMPARE(w.bandX, -1.0f);
        QVERIFY(!w.selecting);
    }

    // Scroll value 9900 gives 989999, not 990000, so that the 10000-wide window ends at 999999.
    // The press maps to 989999 + (428.6 - 106) / 0.05 = 996451.
    void selectionNearTheEndIsClamped() {
        AppFixture f;
        Form1& w = f.app->form1();
        drawPlot500(w);
        w.HScroll1->setValue(9900); // 989999 ... 999999
        QCOMPARE(w.viewFrom, 989999);
        // 996451 ... 999999 gives the value 9965, which would carry the window past MaxTime;
        // the scroll change pulls it back to end there.
        w.Form_MouseDown(1, 0, 428.6f, 200);
        w.Form_MouseMove(1, 0, 605.99f, 200);
        w.Form_MouseUp(1, 0, 0, 0);
        // 996451 / 100 rounds to 9965, and 996500 plus the width 3548 would pass 999999.
        QCOMPARE(w.HScroll1->value(), 9965);
        QCOMPARE(w.viewFrom, 996451);
        QCOMPARE(w.viewTo, 999999);
    }

    // Geometry comes from viewGeometryOf rather than fixed numbers, since the shown window sets
    // its own size; the redraw must finish before the press.
    void anyButtonDragsThroughTheSurface() {
        AppFixture f;
        Form1& w = f.app->form1();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(!w.surface->redrawPending());
        const ViewGeometry g = viewGeometryOf(w);
        const int y = w.surface->height() / 2;
        const QPoint start(g.plotLeft + 50, y);
        const QPoint end(g.plotLeft + 250, y + 20);
        const int32_t a = timeOfX(g, float(start.x()));
        const int32_t b = timeOfX(g, float(end.x()));

        QTest::mousePress(w.surface, Qt::RightButton, {}, start);
        QVERIFY(w.selecting);
        QTest::mouseMove(w.surface, end);
        QCOMPARE(w.bandX, float(end.x()));
        QCOMPARE(w.Label2->text(), QString::number(b));
        QTest::mouseRelease(w.surface, Qt::RightButton, {}, end);
        QVERIFY(!w.selecting);
        // The start snaps to its scroll value times 100, and the window keeps the dragged width b
        // - a.
        QCOMPARE(w.viewFrom, scrollValueOf(a) * 100);
        QCOMPARE(w.viewTo, w.viewFrom + (b - a));
    }
};
VELKARO_TEST(ViewMouseTest);
#include "test_view_mouse.moc"
