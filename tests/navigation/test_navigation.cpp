#include "geometry/TimeAxis.h"
#include "geometry/Traces.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1View.h"
#include "mainwindow/test_view_support.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

namespace {

// One input: a key (to the main window, or to the control named), or a wheel turn over the
// traces at x 300 with an angle delta.
struct Step {
    int key = 0;
    int delta = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    const char* target = nullptr;
};
using Inputs = QList<Step>;

Step key(int k, Qt::KeyboardModifiers m = Qt::NoModifier, const char* target = nullptr) {
    return {k, 0, m, target};
}
Step wheel(int delta, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return {0, delta, m, nullptr};
}

void send(Form1& w, const Step& input) {
    if (input.key != 0) {
        QWidget* target = input.target ? w.findChild<QWidget*>(QLatin1String(input.target)) : &w;
        QTest::keyClick(target, Qt::Key(input.key), input.modifiers);
        return;
    }
    const QPointF at(300, 200);
    QWheelEvent event(at, w.surface->mapToGlobal(at), QPoint(), QPoint(0, input.delta),
                      Qt::NoButton, input.modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.surface, &event);
}

} // namespace

Q_DECLARE_METATYPE(Inputs)

class NavigationTest : public QObject {
    Q_OBJECT
private slots:
    // On a plot from x 106 to 539 (inner width 555); the window starts at 0 … 10000 with the
    // scroll bar's design values (small change 10, large change 100).
    void inputsMoveTheWindow_data() {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("value");
        const auto shift = Qt::ShiftModifier;
        const auto ctrl = Qt::ControlModifier;
        QTest::newRow("Right") << Inputs{key(Qt::Key_Right)} << 1000 << 11000 << 10;
        QTest::newRow("Right Left")
            << Inputs{key(Qt::Key_Right), key(Qt::Key_Left)} << 0 << 10000 << 0;
        QTest::newRow("Left at the start") << Inputs{key(Qt::Key_Left)} << 0 << 10000 << 0;
        QTest::newRow("PageDown") << Inputs{key(Qt::Key_PageDown)} << 10000 << 20000 << 100;
        // The focused scroll bar would page the other way by itself.
        QTest::newRow("PageDown PageUp on HScroll1")
            << Inputs{key(Qt::Key_PageDown, {}, "HScroll1"), key(Qt::Key_PageDown, {}, "HScroll1"),
                      key(Qt::Key_PageUp, {}, "HScroll1")}
            << 10000 << 20000 << 100;
        QTest::newRow("End, empty document: nothing to show")
            << Inputs{key(Qt::Key_End)} << 0 << 10000 << 0;
        QTest::newRow("End Home") << Inputs{key(Qt::Key_End), key(Qt::Key_Home)} << 0 << 10000 << 0;
        QTest::newRow("+ around the centre") << Inputs{key(Qt::Key_Plus)} << 2500 << 7500 << 25;
        QTest::newRow("- around the centre, kept at 0")
            << Inputs{key(Qt::Key_Minus)} << 0 << 20000 << 0;
        QTest::newRow("+ -") << Inputs{key(Qt::Key_Plus), key(Qt::Key_Minus)} << 0 << 10000 << 0;
        QTest::newRow("+ on ZoomIn")
            << Inputs{key(Qt::Key_Plus, {}, "ZoomIn")} << 2500 << 7500 << 25;
        QTest::newRow("+ five times stops at the zoom limit")
            << Inputs(5, key(Qt::Key_Plus)) << 4700 << 5325 << 47;
        QTest::newRow("Ctrl+Right is not navigation")
            << Inputs{key(Qt::Key_Right, ctrl)} << 0 << 10000 << 0;

        QTest::newRow("wheel down") << Inputs{wheel(-120)} << 1000 << 11000 << 10;
        QTest::newRow("wheel down two notches") << Inputs{wheel(-240)} << 2000 << 12000 << 20;
        QTest::newRow("wheel up at the start") << Inputs{wheel(120)} << 0 << 10000 << 0;
        QTest::newRow("Shift+wheel down") << Inputs{wheel(-120, shift)} << 10000 << 20000 << 100;
        // The time under x 300 is 4480; it stays near x 300.
        QTest::newRow("Ctrl+wheel up") << Inputs{wheel(120, ctrl)} << 2200 << 7200 << 22;
        QTest::newRow("Ctrl+wheel down") << Inputs{wheel(-120, ctrl)} << 0 << 20000 << 0;
        QTest::newRow("fine wheel, four quarters") << Inputs(4, wheel(-30)) << 1000 << 11000 << 10;
        QTest::newRow("fine wheel, three quarters") << Inputs(3, wheel(-30)) << 0 << 10000 << 0;
        QTest::newRow("fine wheel, parts of another mode are dropped")
            << Inputs{wheel(-90, shift), wheel(-30)} << 0 << 10000 << 0;
    }
    void inputsMoveTheWindow() {
        QFETCH(Inputs, inputs);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, value);
        AppFixture f;
        Form1& w = f.app->form1();
        drawAt(w, 555, 400);
        for (const Step& input : inputs)
            send(w, input);
        QCOMPARE(w.viewFrom, from);
        QCOMPARE(w.viewTo, to);
        QCOMPARE(w.HScroll1->value(), value);
        // Every move was drawn: the labels show the window.
        QCOMPARE(w.Label1->text(), QStringLiteral("Da: %1").arg(from));
        QCOMPARE(w.Label3->text(), QStringLiteral("A : %1").arg(to));
    }

    void showAllFitsTheLastPoint_data() {
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("largeChange");
        QTest::newRow("empty document: the reset window") << -1 << 10000 << 100;
        // A twentieth of the window at least follows the last point.
        QTest::newRow("123456") << 123456 << 129954 << 1300;
        QTest::newRow("300: the narrowest window") << 300 << 500 << 5;
        QTest::newRow("950000: the end of the scale") << 950000 << 999999 << 10000;
        QTest::newRow("the end of the scale") << 999999 << 999999 << 10000;
    }
    void showAllFitsTheLastPoint() {
        QFETCH(int, last);
        QFETCH(int, to);
        QFETCH(int, largeChange);
        AppFixture f;
        Form1& w = f.app->form1();
        if (last >= 0) {
            putPin(*f.app, 3, Input, {{0, 1}, {last / 2, 0}}, false, QStringLiteral("1"));
            putPin(*f.app, 17, Analog, {{10, 3}, {last, 200}}, true, QStringLiteral("2"));
        }
        drawAt(w, 555, 400);
        send(w, key(Qt::Key_PageDown));
        QCOMPARE(w.mnuViewAll->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
        w.mnuViewAll->trigger();
        QCOMPARE(w.viewFrom, 0);
        QCOMPARE(w.viewTo, to);
        QCOMPARE(w.HScroll1->value(), 0);
        QCOMPARE(w.HScroll1->pageStep(), largeChange);
        QCOMPARE(w.Label3->text(), QStringLiteral("A : %1").arg(to));
    }

    // The window keeps its width of 10000 and shows the last point with a twentieth of it after.
    void endShowsTheLastPoint_data() {
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("from");
        QTest::newRow("far away") << 123456 << 114000;
        QTest::newRow("in the first window") << 5000 << 0;
        QTest::newRow("at the margin of the first window") << 9600 << 100;
        QTest::newRow("at the end of the scale, clamped") << 999999 << 989999;
    }
    void endShowsTheLastPoint() {
        QFETCH(int, last);
        QFETCH(int, from);
        AppFixture f;
        Form1& w = f.app->form1();
        putPin(*f.app, 3, Input, {{0, 1}, {last, 0}}, true, QStringLiteral("1"));
        drawAt(w, 555, 400);
        send(w, key(Qt::Key_End));
        QCOMPARE(w.viewFrom, from);
        QCOMPARE(w.viewTo, from + 10000);
        QVERIFY(last + 500 <= w.viewTo || w.viewTo == MaxTime);
    }

    // The pointer stays at x 300 over the traces while the window moves under it.
    void timeReadoutFollowsThePointer() {
        AppFixture f;
        Form1& w = f.app->form1();
        drawAt(w, 555, 400);
        const QPointF at(300, 200);
        QMouseEvent moved(QEvent::MouseMove, at, w.surface->mapToGlobal(at), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.surface, &moved);
        QCOMPARE(w.Label2->text(), QStringLiteral("4480"));
        for (const Step& input :
             {wheel(-120), key(Qt::Key_Right), key(Qt::Key_Plus), wheel(120, Qt::ControlModifier),
              key(Qt::Key_Home, {}, "HScroll1")}) {
            send(w, input);
            QCOMPARE(w.Label2->text(), QString::number(timeOfX(viewGeometryOf(w), 300)));
        }
        QCOMPARE(w.viewFrom, 0);
    }

    // With 15 rows in 400 pixels the row scroll bar shows; its wheel scrolls rows, never time.
    void wheelOverTheRowScrollBar() {
        AppFixture f;
        Form1& w = f.app->form1();
        for (int i = 0; i < 15; ++i)
            putPin(*f.app, i, Input, {{0, 1}}, true, QString::number(i + 1));
        drawAt(w, 555, 400);
        QVERIFY(!w.VScroll1->isHidden());
        const auto turn = [&w](int delta) {
            const QPointF at(w.VScroll1->width() / 2.0, 20);
            QWheelEvent event(at, w.VScroll1->mapToGlobal(at), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // As from the person's wheel (sendEvent would mark it as the program's, which
            // never goes on to the parent): what the scroll bar leaves goes on to the surface.
            QSpontaneKeyEvent::setSpontaneous(&event);
            qApp->notify(w.VScroll1, &event);
        };
        turn(120); // already at the top
        QCOMPARE(w.VScroll1->value(), 0);
        turn(-120);
        QVERIFY(w.VScroll1->value() > 0);
        for (int i = 0; i < 5; ++i)
            turn(-120); // on past the bottom
        QCOMPARE(w.VScroll1->value(), w.VScroll1->maximum());
        QCOMPARE(w.viewFrom, 0);
        QCOMPARE(w.HScroll1->value(), 0);
    }

    // The label of a row reaches 63 pixels below its number × 55 (its top 55 r + 30, 33 high).
    void verticalScrollBarWhenRowsOverflow_data() {
        QTest::addColumn<int>("traces");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("maximum");
        QTest::newRow("3 fit in 400") << 3 << 400 << 0;
        QTest::newRow("8 in 400") << 8 << 400 << 2;
        QTest::newRow("8 fit in 503") << 8 << 503 << 0;
        QTest::newRow("8 in 502") << 8 << 502 << 1;
        QTest::newRow("15 in 400") << 15 << 400 << 9;
        QTest::newRow("15 in 600") << 15 << 600 << 6;
        QTest::newRow("15 fit in 888") << 15 << 888 << 0;
    }
    void verticalScrollBarWhenRowsOverflow() {
        QFETCH(int, traces);
        QFETCH(int, height);
        QFETCH(int, maximum);
        AppFixture f;
        Form1& w = f.app->form1();
        for (int i = 0; i < traces; ++i)
            putPin(*f.app, i, Input, {{0, 1}}, true, QString::number(i + 1));
        drawAt(w, 555, height);
        QCOMPARE(!w.VScroll1->isHidden(), maximum > 0);
        QCOMPARE(w.VScroll1->maximum(), maximum);
        QCOMPARE(w.WaveInfo[size_t(traces)]->y(), labelTop(35, int16_t(traces)));
        if (maximum == 0)
            return;
        // Right of the traces, from the first row down.
        QVERIFY(w.VScroll1->x() > w.plotRight);
        QCOMPARE(w.VScroll1->geometry().bottom(), height - 1);

        // Scrolled to the end: the last row shows whole, the rows above the first shown are
        // neither drawn nor labelled.
        w.VScroll1->setValue(maximum);
        const int16_t shown = int16_t(traces - maximum);
        QCOMPARE(w.WaveInfo[size_t(traces)]->y(), labelTop(35, shown));
        QVERIFY(w.WaveInfo[size_t(traces)]->geometry().bottom() < height);
        for (int r = 1; r <= traces; ++r)
            QCOMPARE(!w.WaveInfo[size_t(r)]->isHidden(), r > maximum);
        const QList<QLineF> lines = linesIn(*w.surface, ColourBlack);
        QCOMPARE(lines.last(), QLineF(w.plotLeft, 55 * shown + 30, w.plotRight, 55 * shown + 30));
        // Only the shown rows' traces: one vertical and one horizontal line each.
        QCOMPARE(lines.size() - int(rulerLines(w)), 2 * (traces - maximum));

        // Rows that fit again bring it back to the top.
        drawAt(w, 555, 900);
        QVERIFY(w.VScroll1->isHidden());
        QCOMPARE(w.VScroll1->value(), 0);
        QCOMPARE(w.WaveInfo[1]->y(), labelTop(35, 1));
    }

private:
    static qsizetype rulerLines(const Form1& w) {
        qsizetype n = 1; // the ruler line itself
        rulerTicks(viewGeometryOf(w), float(w.surface->innerHeight()) / 100,
                   [&n](float, float, float) { ++n; });
        return n;
    }
};
VELKARO_TEST(NavigationTest);
#include "test_navigation.moc"
