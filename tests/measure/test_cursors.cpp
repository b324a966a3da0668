#include "../mainwindow/test_view_support.h"
#include "export/ExportMenu.h"
#include "mainwindow/Form1.h"
#include "measure/MeasureTool.h"
#include "support/AppFixture.h"
#include "support/PaintedArea.h"
#include "support/TestMain.h"
#include "view/Document.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

namespace {

// One input over the surface: a press, move or release at (x, y), or a key with the pointer
// where the last move left it.
struct Gesture {
    QEvent::Type type = QEvent::None;
    float x = 0, y = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    Qt::MouseButton button = Qt::LeftButton;
    int key = 0;
};
using Inputs = QList<Gesture>;

Gesture press(float x, float y, Qt::KeyboardModifiers m = {}, Qt::MouseButton b = Qt::LeftButton) {
    return {QEvent::MouseButtonPress, x, y, m, b, 0};
}
Gesture move(float x, float y, Qt::KeyboardModifiers m = {}) {
    return {QEvent::MouseMove, x, y, m, Qt::NoButton, 0};
}
Gesture release(float x, float y, Qt::KeyboardModifiers m = {},
                Qt::MouseButton b = Qt::LeftButton) {
    return {QEvent::MouseButtonRelease, x, y, m, b, 0};
}
Gesture key(int k, Qt::KeyboardModifiers m = {}) {
    return {QEvent::KeyPress, 0, 0, m, Qt::NoButton, k};
}
Inputs click(float x, float y, Qt::KeyboardModifiers m = {}, Qt::MouseButton b = Qt::LeftButton) {
    return {press(x, y, m, b), release(x, y, m, b)};
}

void send(Form1& w, const Gesture& input) {
    if (input.type == QEvent::KeyPress) {
        QTest::keyClick(&w, Qt::Key(input.key), input.modifiers);
        return;
    }
    const QPointF at(input.x, input.y);
    const Qt::MouseButtons held =
        input.type == QEvent::MouseButtonPress ? input.button : Qt::NoButton;
    QMouseEvent event(input.type, at, w.surface->mapToGlobal(at), input.button, held,
                      input.modifiers);
    QApplication::sendEvent(w.surface, &event);
}

// The surface 622 x 400: plot from x 106 to 606 at 0.05 pixels a time unit over 0 ... 10000,
// so time t lies at x 106 + t / 20; the ruler strip reaches down to y 43. Row 1 (y 70 ... 125)
// holds the digital A0, low, high at 1000 (x 156), low at 3000 (x 256), high at 5000 (x 356);
// row 2 (y 125 ... 180) the analog B0, 10, then 200 at 2000, then 50 at 60000; row 3 the
// digital C0 from 1500 on.
struct View {
    AppFixture f;
    Form1& w = f.app->form1();
    MeasureTool& measure = f.app->measure();

    View() {
        putPin(*f.app, 0, Input, {{0, 0}, {1000, 1}, {3000, 0}, {5000, 1}}, true,
               QStringLiteral("1"));
        putPin(*f.app, 8, Analog, {{0, 10}, {2000, 200}, {60000, 50}}, true, QStringLiteral("2"));
        putPin(*f.app, 16, Input, {{1500, 1}}, true, QStringLiteral("3"));
        drawAt(w, 622, 400);
    }
    void run(const Inputs& inputs) {
        for (const Gesture& input : inputs)
            send(w, input);
    }
};

} // namespace

Q_DECLARE_METATYPE(Inputs)

class CursorsTest : public QObject {
    Q_OBJECT
private slots:
    void gesturesPutTheCursors_data() {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        const auto shift = Qt::ShiftModifier;
        const auto alt = Qt::AltModifier;
        QTest::newRow("a click on the ruler sets A") << click(206, 40) << 2000 << -1;
        QTest::newRow("Shift+click sets B, snapped to a transition 3 pixels off")
            << click(253, 40, shift) << -1 << 3000;
        QTest::newRow("Alt keeps it where it is") << click(253, 40, shift | alt) << -1 << 2940;
        QTest::newRow("a drag moves the cursor it sets")
            << Inputs{press(206, 40), move(300, 40), release(300, 40)} << 3880 << -1;
        QTest::newRow("dragging A's handle, over a row: that row's transitions")
            << click(206, 40) + Inputs{press(208, 38), move(259, 97), release(259, 97)} << 3000
            << -1;
        QTest::newRow("dragging B's handle leaves A")
            << click(206, 40) + click(406, 40, shift) +
                   Inputs{press(404, 40), move(456, 300, alt), release(456, 300)}
            << 2000 << 7000;
        QTest::newRow("key A at the pointer, snapped on its row")
            << Inputs{move(160, 97), key(Qt::Key_A)} << 1000 << -1;
        QTest::newRow("key B at the pointer")
            << Inputs{move(400, 152), key(Qt::Key_B)} << -1 << 5880;
        QTest::newRow("keys off the plot set nothing")
            << Inputs{move(50, 97), key(Qt::Key_A)} << -1 << -1;
        QTest::newRow("Esc hides both")
            << click(206, 40) + click(406, 40, shift) + Inputs{key(Qt::Key_Escape)} << -1 << -1;
        QTest::newRow("a press below the ruler strip selects as before")
            << click(206, 60) << -1 << -1;
        QTest::newRow("the right button sets nothing")
            << click(206, 40, {}, Qt::RightButton) << -1 << -1;
    }
    void gesturesPutTheCursors() {
        QFETCH(Inputs, inputs);
        QFETCH(int, a);
        QFETCH(int, b);
        View v;
        QSignalSpy changed(&v.measure.cursors, &Cursors::changed);
        v.run(inputs);
        QCOMPARE(v.measure.cursors.a().value_or(-1), a);
        QCOMPARE(v.measure.cursors.b().value_or(-1), b);
        if (a >= 0 || b >= 0)
            QVERIFY(!changed.isEmpty());
        // The designed view stays as it was: no selection, the same window.
        QVERIFY(!v.w.selecting);
        QCOMPARE(v.w.viewFrom, 0);
        QCOMPARE(v.w.viewTo, 10000);
    }

    // A before every point of C0, B on A0's high and B0's 200.
    void valuesAndReadout() {
        View v;
        v.f.app->document().setTimeUnit(std::nullopt);
        v.measure.cursors.setA(500);
        QCOMPARE(v.measure.valuesText(0), QStringLiteral("A 0"));
        QCOMPARE(v.measure.readoutText(), QStringLiteral("A: 500"));
        QVERIFY(v.measure.readout->isVisibleTo(&v.w));
        QVERIFY(v.w.statusBar()->isVisibleTo(&v.w));
        v.measure.cursors.setB(2500);
        QCOMPARE(v.measure.valuesText(0), QStringLiteral("A 0  B 1"));
        QCOMPARE(v.measure.valuesText(8), QStringLiteral("A 10  B 200"));
        QCOMPARE(v.measure.valuesText(16), QStringLiteral("A –  B 1"));
        QCOMPARE(v.measure.readoutText(),
                 QStringLiteral("A: 500    B: 2500    Δt: 2000    1/Δt: 0.0005"));

        // Over the values of the analog row, below its label: hexadecimal.
        const QLabel* label = v.w.WaveInfo[2];
        v.run({move(label->x() + 5, label->geometry().bottom() + 6)});
        QCOMPARE(v.measure.valuesText(8), QStringLiteral("A &HA  B &HC8"));
        QCOMPARE(v.measure.valuesText(0), QStringLiteral("A 0  B 1"));

        // Once a time unit is chosen for a dump, the readout gives seconds and hertz.
        v.f.platform.choices.enqueue(2);
        v.f.platform.files.enqueue(v.f.path(QStringLiteral("d.vcd")));
        v.f.app->exportMenu().mnuViewExportVcd->trigger();
        QCOMPARE(v.f.app->document().timeUnit().value_or(-1), 2);
        QCOMPARE(v.measure.readoutText(),
                 QStringLiteral("A: 500 (500 ms)    B: 2500 (2.5 s)    Δt: 2000 (2 s)    "
                                "1/Δt: 0.0005 (500 mHz)"));
        // The label shown follows the choice without waiting for the cursors to move.
        QCOMPARE(v.measure.readout->text(), v.measure.readoutText());
        // The dialog offers the choice again.
        v.f.platform.choices.enqueue(-1);
        v.f.app->exportMenu().mnuViewExportVcd->trigger();
        QVERIFY(v.f.platform.optionDialogs.last().endsWith(QStringLiteral("|2")));

        v.measure.cursors.hideAll();
        QCOMPARE(v.measure.valuesText(0), QString());
        QVERIFY(!v.w.statusBar()->isVisibleTo(&v.w));
        v.f.app->document().setTimeUnit(std::nullopt);
    }

    void boxUnderThePointer_data() {
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<QString>("text");
        QTest::newRow("a high pulse of A0")
            << 206.0f << 97.0f << "Livello: 1\nImpulso: 2000\nPeriodo: 4000\nDuty cycle: 50%";
        QTest::newRow("its first pulse, from the first point")
            << 150.0f << 110.0f << "Livello: 0\nImpulso: 1000\nPeriodo: 3000\nDuty cycle: 66.67%";
        QTest::newRow("its last level") << 400.0f << 80.0f << "Livello: 1";
        QTest::newRow("B0 analog") << 300.0f << 152.0f << "Valore: 200\nDall'ultimo cambio: 1880";
        QTest::newRow("C0 before its first point") << 156.0f << 207.0f << "";
        QTest::newRow("an empty row") << 300.0f << 262.0f << "";
        QTest::newRow("left of the plot") << 100.0f << 97.0f << "";
    }
    void boxUnderThePointer() {
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(QString, text);
        View v;
        v.run({move(x, y)});
        QCOMPARE(v.measure.hoverText(), text);
        // The box leaves with the pointer.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(v.w.surface, &leave);
        QCOMPARE(v.measure.hoverText(), QString());
    }

    // Keys . and , with the pointer over A0 (x 300), from A at 2000.
    void steppingThroughTransitions_data() {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("from");
        QTest::newRow(".") << Inputs{key(Qt::Key_Period)} << 3000 << 0;
        QTest::newRow(". . ,") << Inputs{key(Qt::Key_Period), key(Qt::Key_Period),
                                         key(Qt::Key_Comma)}
                               << 3000 << 0;
        QTest::newRow(", reaches none before 1000")
            << Inputs{key(Qt::Key_Comma), key(Qt::Key_Comma)} << 1000 << 0;
        QTest::newRow("only the pin under the pointer")
            << Inputs(3, key(Qt::Key_Period)) << 5000 << 0;
        QTest::newRow("Shift: any drawn pin, scrolled into view")
            << Inputs{key(Qt::Key_Period), key(Qt::Key_Period),
                      key(Qt::Key_Period, Qt::ShiftModifier)}
            << 60000 << 55000;
        QTest::newRow("Shift+, on the layout's character")
            << Inputs{key(Qt::Key_Semicolon, Qt::ShiftModifier)} << 1000 << 0;
    }
    void steppingThroughTransitions() {
        QFETCH(Inputs, inputs);
        QFETCH(int, a);
        QFETCH(int, from);
        View v;
        v.measure.cursors.setA(2000);
        v.run({move(300, 97)});
        v.run(inputs);
        QCOMPARE(v.measure.cursors.a().value_or(-1), a);
        QCOMPARE(v.w.viewFrom, from);
    }

    // On screen a cursor that moves repaints the strips its marks leave and reach, over the
    // picture of the traces; the view is not drawn again.
    void movingACursorRepaintsOnlyItsMarks() {
        View v;
        v.w.resize(700, 500);
        v.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v.w));
        v.measure.cursors.setB(7000); // the status bar comes, the view is drawn again
        QTest::qWait(50);
        PaintedArea area;
        v.w.surface->installEventFilter(&area);
        const std::vector<Primitive> drawn = v.w.surface->primitives();
        v.measure.cursors.setA(2000);
        QApplication::processEvents();
        v.measure.cursors.setA(4000);
        QApplication::processEvents();
        QVERIFY(area.paints > 0);
        QVERIFY2(area.pixels / area.paints < v.w.surface->width() * v.w.surface->height() / 5,
                 qPrintable(QString::number(area.pixels / area.paints)));
        QVERIFY(v.w.surface->primitives() == drawn);
    }

    // From the menu, the pointer away: A hidden starts at the window's start, every pin counts.
    void menuItems() {
        View v;
        QCOMPARE(v.measure.mnuMeasureNext->text(), QStringLiteral("Vai al fronte &successivo\t."));
        v.measure.mnuMeasureNext->trigger();
        QCOMPARE(v.measure.cursors.a().value_or(-1), 1000);
        v.measure.mnuMeasureNext->trigger();
        QCOMPARE(v.measure.cursors.a().value_or(-1), 2000);
        v.measure.mnuMeasurePrevious->trigger();
        QCOMPARE(v.measure.cursors.a().value_or(-1), 1000);
        v.measure.mnuMeasureB->trigger();
        QCOMPARE(v.measure.cursors.b().value_or(-1), 5000); // the middle of the window
        v.measure.mnuMeasureHide->trigger();
        QVERIFY(!v.measure.cursors.anyShown());
    }
};
VELKARO_TEST(CursorsTest);
#include "test_cursors.moc"
