/*
 * Checks the main window's time strip: the layout of ruler, scroll bar, zoom buttons and bound
 * labels for an inner width, the tick sets from rulerTicks, the scroll bar's fit from scrollFit,
 * and how zoom clicks and scroll values move viewFrom and viewTo. Layout and zoom tests draw Form1
 * at a fixed size with drawAt, then read its fields and the surface's recorded primitives. Tick
 * tests call rulerTicks directly on a ViewGeometry built by window. The last test uses a shown
 * window to check that paints and resizes draw the store again.
 */
#include "geometry/TimeAxis.h"
#include "mainwindow/Form1.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"
#include "test_view_support.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Turns each tick rulerTicks reports into a vertical line from y1 to y2 at x, keeping the order in
// which the ticks are drawn.
QList<QLineF> ticksOf(const ViewGeometry& g, float heightUnit) {
    QList<QLineF> lines;
    rulerTicks(g, heightUnit, [&](float x, float y1, float y2) { lines.append({x, y1, x, y2}); });
    return lines;
}

// A window over a plot from x 100 to 100 + plotWidth.
ViewGeometry window(int32_t from, int32_t to, int16_t plotWidth) {
    // The ruler sits at y 35, and pixelsPerUnitFor spreads from..to over plotWidth; 0 to 10000
    // over 1000 pixels gives 0.1 pixel per unit.
    return {from, to, pixelsPerUnitFor(plotWidth, from, to), 100, int16_t(100 + plotWidth), 35};
}

} // namespace

class ViewAxisTest : public QObject {
    Q_OBJECT
private slots:
    void stripLayoutForInnerSize_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("plotLeft");
        QTest::addColumn<int>("plotRight");
        QTest::addColumn<int>("hScrollWidth");
        QTest::addColumn<int>("zoomInLeft");
        QTest::addColumn<int>("zoomOutLeft");
        QTest::newRow("555") << 555 << 106 << 539 << 286 << 403 << 471;
        // 105.5 and 534.5: halves go to the even neighbour, up and down.
        QTest::newRow("550 halves") << 550 << 106 << 534 << 281 << 398 << 466;
        QTest::newRow("1920") << 1920 << 119 << 1891 << 1543 << 1700 << 1795;
    }
    void stripLayoutForInnerSize() {
        QFETCH(int, width);
        QFETCH(int, plotLeft);
        QFETCH(int, plotRight);
        QFETCH(int, hScrollWidth);
        QFETCH(int, zoomInLeft);
        QFETCH(int, zoomOutLeft);
        AppFixture f;
        Form1& w = f.app->form1();
        // drawAt lays the window out at the given inner size and draws it, which fills plotLeft,
        // plotRight and the surface's primitives.
        drawAt(w, width, 400);
        QCOMPARE(w.plotLeft, plotLeft);
        QCOMPARE(w.plotRight, plotRight);
        QCOMPARE(w.rulerY, int16_t(35));
        QCOMPARE(w.HScroll1->geometry(), QRect(plotLeft, 8, hScrollWidth, 17));
        QCOMPARE(w.ZoomIn->geometry(), QRect(zoomInLeft, 8, 57, 17));
        QCOMPARE(w.ZoomOut->geometry(), QRect(zoomOutLeft, 8, 57, 17));
        QCOMPARE(w.Label1->geometry(), QRect(8, 35, 65, 17));
        QCOMPARE(w.Label3->geometry(), QRect(8, 52, 65, 17));
        // With the initial window of 10000 units, pixelsPerUnit is the plot width over 10000, for
        // example 433 / 10000 at width 555.
        QCOMPARE(w.pixelsPerUnit, float(double(plotRight - plotLeft) / 10000));

        // The ruler comes first, 3 pixels wide; every tick after it is 1 pixel wide.
        const std::vector<Primitive>& drawn = w.surface->primitives();
        QVERIFY(drawn.size() > 1);
        QCOMPARE(drawn[0], (Primitive{Primitive::Kind::Line, false, ColourBlack, 3, float(plotLeft),
                                      35, float(plotRight), 35}));
        QCOMPARE(drawn[1].width, int16_t(1));
        QCOMPARE(w.surface->drawWidth(), int16_t(1));
    }

    void boundLabelsKeepOneBlankBeforeTheNumber() {
        AppFixture f;
        Form1& w = f.app->form1();
        drawAt(w, 555, 335);
        // Both bound labels leave one blank before the number; scrollFit(10000) gives the page
        // step of 100, maximum of 9900 and single step of 10 seen below.
        QCOMPARE(w.Label1->text(), QStringLiteral("Da: 0"));
        QCOMPARE(w.Label3->text(), QStringLiteral("A : 10000"));
        QCOMPARE(w.HScroll1->maximum(), 9900);
        QCOMPARE(w.HScroll1->pageStep(), 100);
        QCOMPARE(w.HScroll1->singleStep(), 10);
    }

    void narrowWindowIsWidenedWithoutDrawing() {
        AppFixture f;
        Form1& w = f.app->form1();
        drawAt(w, 555, 335);
        const size_t before = w.surface->primitives().size();
        w.resize(399, 354); // 5985 twips
        // PrintBar on a frame 5985 twips wide resizes it to 6000 and returns without drawing.
        w.PrintBar();
        QCOMPARE(w.frameGeometry().width(), 400); // 6000 twips
        QCOMPARE(w.surface->primitives().size(), before);
        QCOMPARE(w.height(), 354);

        // With the surface cleared, a second PrintBar at the widened size must draw.
        w.surface->clear();
        w.PrintBar(); // 6000 twips is wide enough
        QVERIFY(!w.surface->primitives().empty());
    }

    void tickSets_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("plotWidth");
        QTest::addColumn<int>("shortTicks");
        QTest::addColumn<int>("longTicks");
        QTest::addColumn<float>("firstLongX");
        QTest::addColumn<float>("lastLongX");
        // 10 pixels per 100 units: short every 100, long every 1000.
        QTest::newRow("fine") << 0 << 10000 << 1000 << 90 << 11 << 100.0f << 1100.0f;
        // Exactly 5 pixels per 100 units is not fine: short every 1000, long at each 10000.
        QTest::newRow("thousands") << 0 << 10000 << 500 << 11 << 2 << 100.0f << 600.0f;
        // The widest window: a long tick every 10000 units, nothing else.
        QTest::newRow("widest") << 0 << 999999 << 433 << 0 << 100 << 100.0f
                                << float(100 + double(float(433.0 / 999999)) * 990000);
    }
    // In the fine row, the 101 positions from 0 to 10000 in steps of 100 split into 11 long ticks
    // at each 1000 and 90 short ones. In thousands, each of the 11 thousands gets a short tick,
    // and 0 and 10000 also get a long one. In widest, long ticks at 0, 10000 up to 990000 make
    // 100.
    void tickSets() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, plotWidth);
        QFETCH(int, shortTicks);
        QFETCH(int, longTicks);
        QFETCH(float, firstLongX);
        QFETCH(float, lastLongX);
        // Short ticks reach 35 + h and long ones 35 + 2h, so with h = 4 their lower ends are 39
        // and 43; any other length fails.
        const float h = 4;
        QList<QLineF> longs;
        int shorts = 0;
        for (const QLineF& l : ticksOf(window(from, to, int16_t(plotWidth)), h)) {
            QCOMPARE(l.x1(), l.x2());
            QCOMPARE(l.y1(), 35.0);
            if (l.y2() == 35 + 2 * h)
                longs.append(l);
            else if (l.y2() == 35 + h)
                ++shorts;
            else
                QFAIL("tick of neither length");
        }
        QCOMPARE(shorts, shortTicks);
        QCOMPARE(longs.size(), longTicks);
        QCOMPARE(longs.first().x1(), double(firstLongX));
        QCOMPARE(longs.last().x1(), double(lastLongX));
    }

    void thousandTicksDrawLongOverShortAtTenThousands() {
        // At 0.05 pixel per unit, 1000 units are 50 pixels, so 1000 is at x 150; 0 and 10000 each
        // give a short tick followed by a long one, making 11 + 2 = 13 ticks.
        const QList<QLineF> ticks = ticksOf(window(0, 10000, 500), 4);
        QCOMPARE(ticks.size(), 13);
        QCOMPARE(ticks[0], QLineF(100, 35, 100, 39));
        QCOMPARE(ticks[1], QLineF(100, 35, 100, 43));
        QCOMPARE(ticks[2], QLineF(150, 35, 150, 39));
        QCOMPARE(ticks[11], QLineF(600, 35, 600, 39));
        QCOMPARE(ticks[12], QLineF(600, 35, 600, 43));
    }

    void firstCandidateLeftOfTheWindowStaysOffTheSurface() {
        // Candidates start at 1200 for a window from 1250; its x is not moved by plotLeft.
        const QList<QLineF> ticks = ticksOf(window(1250, 11250, 1000), 4);
        // (1200 - 1250) × 0.1 gives -5 with no plotLeft added, while 1300 gives 100 + 5 = 105.
        QCOMPARE(ticks[0], QLineF(-5, 35, -5, 39));
        QCOMPARE(ticks[1], QLineF(105, 35, 105, 39));
        QCOMPARE(ticks[8], QLineF(175, 35, 175, 43)); // 2000
    }

    void scrollFitting_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("largeChange");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("smallChange");
        // The page step is the width over 100 and the maximum is 10000 minus it; the single step
        // is a tenth of the page step, halves going to the even neighbour and never below 1 in
        // these rows. So 4444 gives 44, 9956 and 4, and 999998 gives 10000 and a maximum of 0.
        QTest::newRow("initial") << 10000 << 100 << 9900 << 10;
        QTest::newRow("narrowest") << 500 << 5 << 9995 << 1;
        QTest::newRow("below ten") << 900 << 9 << 9991 << 1;
        QTest::newRow("widest") << 999998 << 10000 << 0 << 1000;
        QTest::newRow("selection") << 4444 << 44 << 9956 << 4;
        QTest::newRow("2.5 to even") << 2500 << 25 << 9975 << 2;
        QTest::newRow("3.5 to even") << 3500 << 35 << 9965 << 4;
    }
    void scrollFitting() {
        QFETCH(int, width);
        QFETCH(int, largeChange);
        QFETCH(int, max);
        QFETCH(int, smallChange);
        QCOMPARE(scrollFit(width), (ScrollFit{largeChange, max, smallChange}));
    }

    void zoom_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("in");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("endFrom");
        QTest::addColumn<int>("endTo");
        // Zoom in halves the width and keeps viewFrom: 10000 comes down to 625, where a fifth
        // click toward 312 changes nothing; from 1001 the first click gives 500, and a second
        // toward 250 does nothing.
        QTest::newRow("in to the limit")
            << 0 << 10000 << true << 5 << QList<int>{5000, 2500, 1250, 625, 625} << 0 << 625;
        QTest::newRow("in from 1001")
            << 3000 << 4001 << true << 2 << QList<int>{500, 500} << 3000 << 3500;
        // Zoom out doubles the width up to 640000, where a further doubling would pass 999999;
        // 499999 doubles to 999998, while 500000 would reach 1000000 and stays as it is.
        QTest::newRow("out to the limit")
            << 0 << 10000 << false << 7
            << QList<int>{20000, 40000, 80000, 160000, 320000, 640000, 640000} << 0 << 640000;
        QTest::newRow("out from 499999")
            << 0 << 499999 << false << 1 << QList<int>{999998} << 0 << 999998;
        QTest::newRow("out from 500000")
            << 100000 << 600000 << false << 1 << QList<int>{500000} << 100000 << 600000;
        // 995000 + 9998 would pass 999999, so the doubled window is moved back to end there,
        // starting at 990001.
        QTest::newRow("out past the end")
            << 995000 << 999999 << false << 1 << QList<int>{9998} << 990001 << 999999;
    }
    void zoom() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, in);
        QFETCH(int, clicks);
        QFETCH(QList<int>, widths);
        QFETCH(int, endFrom);
        QFETCH(int, endTo);
        AppFixture f;
        Form1& w = f.app->form1();
        drawAt(w, 555, 335);
        w.viewFrom = from;
        w.viewTo = to;
        for (int i = 0; i < clicks; ++i) {
            (in ? w.ZoomIn : w.ZoomOut)->click();
            QCOMPARE(w.viewTo - w.viewFrom, widths[i]);
            // Every click refits the scroll bar to the new width through scrollFit.
            const ScrollFit fit = scrollFit(widths[i]);
            QCOMPARE(w.HScroll1->pageStep(), fit.largeChange);
            QCOMPARE(w.HScroll1->maximum(), fit.max);
            QCOMPARE(w.HScroll1->singleStep(), fit.smallChange);
        }
        QCOMPARE(w.viewFrom, endFrom);
        QCOMPARE(w.viewTo, endTo);
        QCOMPARE(w.HScroll1->value(), 0); // a zoom leaves the value alone
        QCOMPARE(w.Label3->text(), QStringLiteral("A : ") + QString::number(endTo));
    }

    void scroll_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // In these rows each scroll step moves the window 100 units and keeps its width of 10000:
        // 50 gives 5000 to 15000, and 9900 would end at 1000000, so the window is pulled back to
        // end at 999999.
        QTest::newRow("middle") << 50 << 5000 << 15000;
        QTest::newRow("end clamp") << 9900 << 989999 << 999999;
    }
    void scroll() {
        QFETCH(int, value);
        QFETCH(int, from);
        QFETCH(int, to);
        AppFixture f;
        Form1& w = f.app->form1();
        drawAt(w, 555, 335);
        w.HScroll1->setValue(value);
        QCOMPARE(w.viewFrom, from);
        QCOMPARE(w.viewTo, to);
        QCOMPARE(w.Label1->text(), QStringLiteral("Da: ") + QString::number(from));
        QCOMPARE(w.Label3->text(), QStringLiteral("A : ") + QString::number(to));
    }

    // The scroll bar pulls its value down to a lowered maximum and reports the change, which
    // moves the window there like a user scroll would.
    void zoomOutBelowTheScrollValueMovesTheWindow() {
        AppFixture f;
        Form1& w = f.app->form1();
        drawAt(w, 555, 335);
        w.HScroll1->setValue(9900);
        w.viewFrom = 0; // as after a reset, which leaves the scroll bar alone
        w.viewTo = 10000;
        // Zooming out to 20000 makes scrollFit give a page step of 200 and a maximum of 9800,
        // below the value 9900; the lowered value then scrolls the window to 980000, which is
        // pulled back to end at 999999.
        w.ZoomOut->click();
        QCOMPARE(w.HScroll1->maximum(), 9800);
        QCOMPARE(w.HScroll1->value(), 9800);
        QCOMPARE(w.viewFrom, 979999);
        QCOMPARE(w.viewTo, 999999);
    }

    void paintAndResizeDrawTheStoreAgain() {
        AppFixture f;
        Form1& w = f.app->form1();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Waits for the first paint to finish; with an empty store there are no light magenta
        // lines yet.
        QTRY_VERIFY(!w.surface->redrawPending());
        QVERIFY(linesIn(*w.surface, ColourLightMagenta).isEmpty());

        // An editor changes the store behind the view's back; the next paint shows it.
        putPin(*f.app, 0, Output, {{0, 1}}, true, QStringLiteral("1"));
        // putPin changed the store without repainting, so a redraw is requested, and the output's
        // point then shows as two light magenta lines.
        w.surface->requestRedraw();
        QTRY_COMPARE(linesIn(*w.surface, ColourLightMagenta).size(), 2);

        const int widened = w.surface->innerWidth() + 100;
        // Widening by 100 widens the surface's inner area by 100; plotRight must match stripLayout
        // at the new size, and the last magenta line reaching it shows the store was drawn again.
        w.resize(w.width() + 100, w.height());
        QTRY_COMPARE(w.surface->innerWidth(), widened);
        QTRY_COMPARE(w.plotRight, stripLayout(widened, w.surface->innerHeight(), 57).plotRight);
        QCOMPARE(linesIn(*w.surface, ColourLightMagenta).last().x2(), double(w.plotRight));
    }
};
VELKARO_TEST(ViewAxisTest);
#include "test_view_axis.moc"
