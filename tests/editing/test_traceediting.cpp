/*
 * Tests the main window's trace-editing mode end to end, driving it with real keys, mouse events,
 * context-menu actions and the clipboard. Each test builds its own Shown, so nothing carries over
 * between tests. Shown starts the application fixture, places four pins with known points and
 * waits until the view is drawn. After each command a test reads the pin back as "time:value"
 * text, and checks the undo item's text, which names the last history step. It also checks the
 * message boxes and dialogs that the fixture's scripted platform recorded.
 */
#include "editing/TraceEditing.h"
#include "editors/Form3.h"
#include "geometry/TimeAxis.h"
#include "geometry/Traces.h"
#include "history/EditMenu.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1View.h"
#include "mainwindow/test_view_support.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"
#include "support/Windows.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Pin indices passed to the store, to shownRows and to select; Shown puts A3, A4, A5 and A6 in
// rows 1 to 4.
constexpr int A3 = 3, A4 = 4, A5 = 5, A6 = 6;

// Reads the pin's point array through portOf and bitOf up to pointCount, so an empty pin gives an
// empty string, and a comparison checks the order and count of the points as well as their values.
QString pointsText(const SignalStore& store, int pin) {
    QStringList items;
    const SignalPoint* points = store.points[portOf(pin)][bitOf(pin)];
    for (int k = 0; k < store.pin(pin).pointCount; ++k)
        items << QStringLiteral("%1:%2").arg(points[k].time).arg(points[k].value);
    return items.join(QLatin1Char(' '));
}

// The points Shown's constructor gives each pin, used to prove that an undo or a refused command
// leaves the pin as it started.
const QString A3Points = QStringLiteral("0:0 2000:1 4000:0");
const QString A4Points = QStringLiteral("0:10 5000:200");
const QString A6Points = QStringLiteral("0:0");
// The warning expected when a command would add points to a pin that already holds MaxPoints.
const QString FullPin = QStringLiteral("Fine un pin non può contenere più di  5000 punti");

// The main window shown over 0 ... 10000 with a digital input A3 in row 1, an analog input A4
// in row 2, an output A5 in row 3 and a digital input A6 in row 4.
class Shown {
public:
    // The window is resized and activated before the first wait, and the wait on redrawPending
    // ensures the view geometry that xOf and timeAt read matches what is on screen.
    Shown() : w(f.app->form1()), e(f.app->traceEditing()), edit(f.app->editMenu()) {
        Application& app = *f.app;
        putPin(app, A3, Input, {{0, 0}, {2000, 1}, {4000, 0}}, true, QStringLiteral("1"));
        putPin(app, A4, Analog, {{0, 10}, {5000, 200}}, true, QStringLiteral("2"));
        putPin(app, A5, Output, {{0, 1}}, true, QStringLiteral("3"));
        putPin(app, A6, Input, {{0, 0}}, true, QStringLiteral("4"));
        w.resize(900, 500);
        showActive(w);
        QTRY_VERIFY(!w.surface->redrawPending());
    }

    // A point of pin's row, at x, half-way between its levels.
    QPoint at(int pin, int x) const {
        // shownRows is indexed by pin number and gives the pin's row, so the pin must be one of
        // those placed by the constructor.
        const int row = e.shownRows()[size_t(pin)];
        return {x, int(e.rowTop(row)) + 28};
    }
    // The x nearest to a time, and the time the view gives that x.
    int xOf(int32_t t) const { return qRound(xOfTime(viewGeometryOf(w), t)); }
    // The inverse of xOf. Tests compare against timeAt of a pixel rather than the time they asked
    // for, because rounding to a whole pixel can make xOf(1000) map back to a nearby time.
    int32_t timeAt(int x) const { return timeOfX(viewGeometryOf(w), float(x)); }

    // The move to the midpoint gives the surface motion between press and release, as a real drag
    // would, before the final move to the end point.
    void drag(int pin, int x1, int x2, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(w.surface, button, {}, at(pin, x1));
        QTest::mouseMove(w.surface, at(pin, (x1 + x2) / 2));
        QTest::mouseMove(w.surface, at(pin, x2));
        QTest::mouseRelease(w.surface, button, {}, at(pin, x2));
    }

    QString points(int pin) const { return pointsText(f.app->store(), pin); }

    AppFixture f;
    Form1& w;
    TraceEditing& e;
    EditMenu& edit;
};

// Finds the action by object name among the menu's children; qFatal stops the run if it is
// missing, so a renamed item fails at once instead of through a null pointer.
QAction* contextItem(TraceEditing& e, const QString& name) {
    QAction* a = e.contextMenu->findChild<QAction*>(name);
    if (!a)
        qFatal("no item %s in the context menu", qPrintable(name));
    return a;
}

} // namespace

class TraceEditingTest : public QObject {
    Q_OBJECT
private slots:
    // Ctrl+E toggles the mode. In the mode a drag on an input selects without zooming; out of it
    // the same drag zooms the view and drops the selection.
    void dragSelectsInTheModeAndZoomsOutsideIt() {
        Shown s;
        const int x1 = s.xOf(1000), x2 = s.xOf(3000);
        QVERIFY(!s.e.modeOn());
        QTest::keyClick(&s.w, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(s.e.modeOn());
        QVERIFY(s.e.mnuEditTraces->isChecked());

        // Dragging from x2 back to x1 still gives from below to, and Label2 shows the two times
        // joined by a dash.
        s.drag(A3, x2, x1); // right to left: the same interval
        QCOMPARE(s.e.selectedPin(), A3);
        QCOMPARE(s.e.selection(), (Interval{s.timeAt(x1), s.timeAt(x2)}));
        QCOMPARE(s.w.Label2->text(),
                 QString::number(s.timeAt(x1)) + QLatin1Char('-') + QString::number(s.timeAt(x2)));
        // The view still spans 0 to 10000, which proves the drag in the mode did not zoom.
        QCOMPARE(s.w.viewFrom, 0);
        QCOMPARE(s.w.viewTo, 10000);
        QTest::mouseMove(s.w.surface, s.at(A3, x1 + 5));
        QCOMPARE(s.w.surface->cursor().shape(), Qt::IBeamCursor);

        // An output's row is read-only: no selection there, and the window's own drag goes on.
        QTest::mousePress(s.w.surface, Qt::LeftButton, {}, s.at(A5, x1));
        // selecting is the window's own drag state, set because the press in the output row is not
        // taken as a selection.
        QVERIFY(s.w.selecting);
        QTest::mouseRelease(s.w.surface, Qt::LeftButton, {}, s.at(A5, x1));
        QCOMPARE(s.e.selectedPin(), A3);

        // Off, the drag zooms as designed, whatever the button, and the selection is gone.
        QTest::keyClick(&s.w, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(!s.e.modeOn());
        QCOMPARE(s.e.selectedPin(), -1);
        QCOMPARE(s.w.surface->cursor().shape(), Qt::ArrowCursor);
        // The zoom width is the time span between the two pixels, computed before the drag changes
        // the view.
        const int32_t width = s.timeAt(x2) - s.timeAt(x1);
        s.drag(A3, x1, x2, Qt::RightButton);
        QCOMPARE(s.e.selectedPin(), -1);
        QCOMPARE(s.w.viewTo - s.w.viewFrom, width);
        // The fixture's platform recorded nothing in its unexpected list.
        QVERIFY(s.f.platform.unexpected.isEmpty());
    }

    void modeShowsAFrame() {
        Shown s;
        // Samples one pixel at x = 1, half-way down the surface; any colour other than white
        // counts as the frame.
        const auto frameShown = [&s] {
            const QImage image = s.w.surface->grab().toImage();
            return image.pixelColor(1, image.height() / 2) != QColor(Qt::white);
        };
        QVERIFY(!frameShown());
        s.e.mnuEditTraces->trigger();
        QVERIFY(frameShown());
    }

    // A selection and a key: the command, one step of the history named after it, and its undo.
    void keys_data() {
        // Each row gives the pin, the key pressed over the selection, the pin's points afterwards
        // and the undo item's text.
        QTest::addColumn<int>("pin");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("undo");
        // With A3 at 0:0 2000:1 4000:0 and selection 1000..3000, setting 1 moves the rise to 1000.
        // The level at 3000 is then 1 already, so no point is added there. Setting 0 moves the
        // rise to 3000.
        QTest::newRow("1") << A3 << int(Qt::Key_1) << QStringLiteral("0:0 1000:1 4000:0")
                           << QStringLiteral("&Annulla imposta a 1 PIN A3");
        QTest::newRow("0") << A3 << int(Qt::Key_0) << QStringLiteral("0:0 3000:1 4000:0")
                           << QStringLiteral("&Annulla imposta a 0 PIN A3");
        // Inverting adds 1000:1, turns the old rise at 2000 into 2000:0, and adds 3000:1 to
        // restore the level that held before 4000.
        QTest::newRow("I") << A3 << int(Qt::Key_I)
                           << QStringLiteral("0:0 1000:1 2000:0 3000:1 4000:0")
                           << QStringLiteral("&Annulla inverti PIN A3");
        // Delete drops the points inside the selection: 2000:1 goes and the 0 from 0:0 runs on to
        // 4000.
        QTest::newRow("Delete") << A3 << int(Qt::Key_Delete) << QStringLiteral("0:0 4000:0")
                                << QStringLiteral("&Annulla svuotamento intervallo PIN A3");
        // On A4 the selection is 4000..6000, so only 5000:200 lies inside it and is removed.
        QTest::newRow("Delete, analog") << A4 << int(Qt::Key_Delete) << QStringLiteral("0:10")
                                        << QStringLiteral("&Annulla svuotamento intervallo PIN A4");
        // A digital command on an analog pin changes nothing and records no step, so the undo text
        // stays bare.
        QTest::newRow("1 on an analog pin: nothing")
            << A4 << int(Qt::Key_1) << A4Points << QStringLiteral("&Annulla");
    }
    void keys() {
        QFETCH(int, pin);
        QFETCH(int, key);
        QFETCH(QString, after);
        QFETCH(QString, undo);
        Shown s;
        const QString before = s.points(pin);
        // A3 is selected over 1000..3000 and the other pins over 4000..6000; these intervals fix
        // the expected results in keys_data.
        s.e.setModeOn(true);
        s.e.select(pin, pin == A3 ? Interval{1000, 3000} : Interval{4000, 6000});
        QTest::keyClick(&s.w, Qt::Key(key));
        QCOMPARE(s.points(pin), after);
        QCOMPARE(s.edit.mnuEditUndo->text(), undo);
        // Waits until the redraw caused by the change has run.
        QTRY_VERIFY(!s.w.surface->redrawPending()); // the view follows
        s.edit.mnuEditUndo->trigger();
        QCOMPARE(s.points(pin), before);
        QVERIFY(s.f.platform.unexpected.isEmpty());
    }

    // The context menu on a right click in the selection; the commands that ask for numbers.
    void contextMenu_data() {
        // typed holds the answers queued for the command's input dialogs in order; warning is the
        // last message box text, or empty when none was shown.
        QTest::addColumn<int>("pin");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("warning");
        // The answers 4 and 1 give rises every 4 time units from 6000, each 1 unit long, at 6000,
        // 6004 and 6008 within 6000..6011. They are appended after A3's last point at 4000.
        QTest::newRow("clock") << A3 << 6000 << 6011 << QStringLiteral("mnuTracesClock")
                               << QStringList{QStringLiteral("4"), QStringLiteral("1")}
                               << A3Points + QStringLiteral(" 6000:1 6001:0 6004:1 6005:0 6008:1 "
                                                            "6009:0")
                               << QStringLiteral("&Annulla clock PIN A3") << QString();
        // Period 1 is refused with a warning and no history step.
        QTest::newRow("clock, period 1")
            << A3 << 6000 << 6011 << QStringLiteral("mnuTracesClock")
            << QStringList{QStringLiteral("1"), QStringLiteral("0")} << A3Points
            << QStringLiteral("&Annulla") << QStringLiteral("Periodo errato, minimo 2.");
        // 1000:128 starts the value, and 2000:10 restores the level A4 had before the selection.
        QTest::newRow("value") << A4 << 1000 << 2000 << QStringLiteral("mnuTracesValue")
                               << QStringList{QStringLiteral("128")}
                               << QStringLiteral("0:10 1000:128 2000:10 5000:200")
                               << QStringLiteral("&Annulla imposta valore PIN A4") << QString();
        // 256 does not fit in 8 bits, so the command warns and leaves A4 unchanged.
        QTest::newRow("value 256")
            << A4 << 1000 << 2000 << QStringLiteral("mnuTracesValue")
            << QStringList{QStringLiteral("256")} << A4Points << QStringLiteral("&Annulla")
            << QStringLiteral("Valore errato, il segnale è ad 8bit!");
        // From 0 to 255 with step 10 over 6000..6040, the points at 6000, 6010, 6020 and 6030 rise
        // by 85 each. Then 6040:200 restores the earlier level.
        QTest::newRow("ramp") << A4 << 6000 << 6040 << QStringLiteral("mnuTracesRamp")
                              << QStringList{QStringLiteral("0"), QStringLiteral("255"),
                                             QStringLiteral("10")}
                              << QStringLiteral("0:10 5000:200 6000:0 6010:85 6020:170 6030:255 "
                                                "6040:200")
                              << QStringLiteral("&Annulla rampa PIN A4") << QString();
        // The 1000..3000 segment, a 0 and then a rise 1000 later, is copied twice from 3000. This
        // gives 3000:0 4000:1 5000:0 6000:1, and 7000:0 restores the level that held after 4000.
        QTest::newRow("repeat") << A3 << 1000 << 3000 << QStringLiteral("mnuTracesRepeat")
                                << QStringList{QStringLiteral("2")}
                                << QStringLiteral("0:0 2000:1 3000:0 4000:1 5000:0 6000:1 7000:0")
                                << QStringLiteral("&Annulla ripeti PIN A3") << QString();
        // Five hundred copies of a 2000-long segment would run past the times the store handles,
        // so the command warns and changes nothing.
        QTest::newRow("repeat past the range")
            << A3 << 1000 << 3000 << QStringLiteral("mnuTracesRepeat")
            << QStringList{QStringLiteral("500")} << A3Points << QStringLiteral("&Annulla")
            << QStringLiteral("L'area in cui copiare fuoriesce dalla scala dei tempi gestiti !");
        // No answers queued counts as cancelling the dialog: no change, no step and no warning.
        QTest::newRow("cancelled")
            << A3 << 1000 << 3000 << QStringLiteral("mnuTracesRepeat") << QStringList() << A3Points
            << QStringLiteral("&Annulla") << QString();
        QTest::newRow("set to 1") << A3 << 1000 << 3000 << QStringLiteral("mnuTracesOne")
                                  << QStringList() << QStringLiteral("0:0 1000:1 4000:0")
                                  << QStringLiteral("&Annulla imposta a 1 PIN A3") << QString();
    }
    void contextMenu() {
        QFETCH(int, pin);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, item);
        QFETCH(QStringList, typed);
        QFETCH(QString, after);
        QFETCH(QString, undo);
        QFETCH(QString, warning);
        Shown s;
        const QString before = s.points(pin);
        s.e.setModeOn(true);
        s.e.select(pin, {from, to});
        // The right click falls at the selection's start, inside it, so the context menu opens
        // instead of a new selection starting.
        QTest::mouseClick(s.w.surface, Qt::RightButton, {}, s.at(pin, s.xOf(from)));
        QVERIFY(s.e.contextMenu->isVisible());
        // Only the commands of the pin's kind show.
        const bool analog = pin == A4;
        QCOMPARE(contextItem(s.e, QStringLiteral("mnuTracesOne"))->isVisible(), !analog);
        QCOMPARE(contextItem(s.e, QStringLiteral("mnuTracesRamp"))->isVisible(), analog);
        QVERIFY(contextItem(s.e, QStringLiteral("mnuTracesPaste"))->isVisible());
        QCOMPARE(s.e.selection(), (Interval{from, to})); // the right click keeps it
        s.e.contextMenu->hide();

        // Setting to 1 opens no dialog, so no answers are queued for it.
        if (item != QLatin1String("mnuTracesOne"))
            s.f.platform.typed << typed;
        contextItem(s.e, item)->trigger();
        QCOMPARE(s.points(pin), after);
        QCOMPARE(s.edit.mnuEditUndo->text(), undo);
        // Compares the last box shown, or an empty string when there was none, so the rows without
        // a warning also prove that no box appeared.
        QCOMPARE(s.f.platform.boxes.isEmpty() ? QString() : s.f.platform.boxes.last().text,
                 warning);
        // Each input dialog's prompt names the selected pin.
        if (!typed.isEmpty())
            QVERIFY(s.f.platform.textDialogs.last().contains(
                QStringLiteral(" (PIN %1)")
                    .arg(pin == A4 ? QStringLiteral("A4") : QStringLiteral("A3"))));
        QVERIFY(s.f.platform.unexpected.isEmpty());
        // Undo runs only when the command changed the points, because the failed and cancelled
        // rows record no step.
        if (after != before) {
            s.edit.mnuEditUndo->trigger();
            QCOMPARE(s.points(pin), before);
        }
    }

    // Within a couple of pixels of an edge the pointer shows a resize shape, further away a text
    // beam, and in the output row an arrow. A drag that starts on an edge moves that point.
    void dragAnEdge() {
        Shown s;
        s.e.setModeOn(true);
        const int edge = s.xOf(2000);
        // The pointer shows what a press would do.
        QTest::mouseMove(s.w.surface, s.at(A3, edge + 2));
        QCOMPARE(s.w.surface->cursor().shape(), Qt::SizeHorCursor);
        QTest::mouseMove(s.w.surface, s.at(A3, edge + 20));
        QCOMPARE(s.w.surface->cursor().shape(), Qt::IBeamCursor);
        QTest::mouseMove(s.w.surface, s.at(A5, edge));
        QCOMPARE(s.w.surface->cursor().shape(), Qt::ArrowCursor);

        QSignalSpy redraws(s.w.surface, &DrawingSurface::redrawRequested);
        // The press lands 1 pixel right of the edge at 2000, close enough to grab it.
        QTest::mousePress(s.w.surface, Qt::LeftButton, {}, s.at(A3, edge + 1));
        const int x = s.xOf(3000);
        QTest::mouseMove(s.w.surface, s.at(A3, x));
        // The trace follows at once; the history waits for the release.
        QCOMPARE(s.points(A3), QStringLiteral("0:0 %1:1 4000:0").arg(s.timeAt(x)));
        QTRY_COMPARE(redraws.count(), 1);
        QCOMPARE(s.edit.mnuEditUndo->text(), QStringLiteral("&Annulla"));
        // Never past a neighbour.
        QTest::mouseMove(s.w.surface, s.at(A3, s.xOf(6000)));
        // The next point is at 4000, so the dragged edge stops at 3999 however far the pointer
        // goes.
        QCOMPARE(s.points(A3), QStringLiteral("0:0 3999:1 4000:0"));
        QTest::mouseRelease(s.w.surface, Qt::LeftButton, {}, s.at(A3, s.xOf(6000)));
        // The release records the whole drag as one step and marks the document modified; undo and
        // redo move between the start and the clamped 3999.
        QCOMPARE(s.edit.mnuEditUndo->text(), QStringLiteral("&Annulla spostamento fronte PIN A3"));
        QVERIFY(s.w.documentModified);
        s.edit.mnuEditUndo->trigger();
        QCOMPARE(s.points(A3), A3Points);
        QCOMPARE(s.edit.mnuEditUndo->text(), QStringLiteral("&Annulla"));
        s.edit.mnuEditRedo->trigger();
        QCOMPARE(s.points(A3), QStringLiteral("0:0 3999:1 4000:0"));
    }

    // Ctrl+C copies the selection as pin-file lines. Ctrl+V pastes them into another pin's
    // selection, and Ctrl+X copies and then clears.
    void copyAndPasteBetweenPins() {
        Shown s;
        s.e.setModeOn(true);
        s.drag(A3, s.xOf(1000), s.xOf(3000));
        const Interval copied = s.e.selection();
        QTest::keyClick(&s.w, Qt::Key_C, Qt::ControlModifier);
        // Lines of a pin file, times from the selection's start.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("PIN PA3 -I 0 0\r\nPIN PA3 -I 1 %1\r\n").arg(2000 - copied.from));

        s.e.select(A6, {500, 600});
        QTest::keyClick(&s.w, Qt::Key_V, Qt::ControlModifier);
        // Pasting at 500 shifts each copied offset by 500. The rise lands at 500 plus its offset,
        // and the end point at 500 plus the copied length restores A6's 0.
        const int32_t rise = 500 + 2000 - copied.from;
        const int32_t end = 500 + copied.length();
        QCOMPARE(s.points(A6), QStringLiteral("0:0 %1:1 %2:0").arg(rise).arg(end));
        // After the paste the selection covers exactly what was pasted.
        QCOMPARE(s.e.selection(), (Interval{500, end}));
        QCOMPARE(s.edit.mnuEditUndo->text(), QStringLiteral("&Annulla incolla PIN A6"));
        const QString pasted = s.points(A6);

        // Text from elsewhere: it fills the selection, or reaches just past its last point.
        QApplication::clipboard()->setText(QStringLiteral("pin pc7 -i 1 0\npin pc7 -i 0 10\n"));
        s.e.select(A6, {6000, 6100});
        QTest::keyClick(&s.w, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(s.points(A6), pasted + QStringLiteral(" 6000:1 6010:0"));

        // Wrong text, or values a digital pin cannot hold: a warning, nothing changed.
        const QString kept = s.points(A6);
        // The first text is not pin-file lines, and the second carries value 200 for a digital
        // pin; each shows one warning and leaves A6 as it was.
        for (const QString& text : {QStringLiteral("ciao"), QStringLiteral("PIN PA0 -A 200 0")}) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(&s.w, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(s.points(A6), kept);
        }
        QCOMPARE(s.f.platform.boxes.size(), 2);
        QCOMPARE(
            s.f.platform.boxes[0].text,
            QStringLiteral("Gli appunti non contengono le righe di un file pin per un solo pin."));
        QCOMPARE(s.f.platform.boxes[1].text,
                 QStringLiteral("Valore errato, il segnale è digitale!"));

        // Cut: copied, then cleared.
        s.e.select(A3, {1000, 3000});
        QTest::keyClick(&s.w, Qt::Key_X, Qt::ControlModifier);
        // Cut leaves the pin as Delete would: the rise at 2000 goes and 0 runs to 4000.
        QCOMPARE(s.points(A3), QStringLiteral("0:0 4000:0"));
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("PIN PA3 -I 0 0\r\nPIN PA3 -I 1 1000\r\n"));
        QCOMPARE(s.edit.mnuEditUndo->text(), QStringLiteral("&Annulla taglia PIN A3"));
        s.edit.mnuEditUndo->trigger();
        QCOMPARE(s.points(A3), A3Points);
        // Two more undos reverse the two pastes that succeeded on A6; the refused ones recorded no
        // step.
        s.edit.mnuEditUndo->trigger(); // the two pastes on A6
        s.edit.mnuEditUndo->trigger();
        QCOMPARE(s.points(A6), A6Points);
    }

    void aFullPinRefusesWhatWouldAddPoints() {
        Shown s;
        SignalStore& store = s.f.app->store();
        // The pin is filled directly to MaxPoints, alternating 0 and 1 at times 0, 1, 2 and so on,
        // so any command that adds a point must fail.
        store.pin(A3).pointCount = MaxPoints;
        for (int k = 0; k < MaxPoints; ++k)
            store.points[0][3][k] = {int16_t(k % 2), k};
        const QString full = s.points(A3);
        s.e.setModeOn(true);
        s.e.select(A3, {6000, 6100});
        s.f.platform.typed << QStringList{QStringLiteral("4"), QStringLiteral("2")};
        // clock reads its two answers, period 4 and high time 2, from the queued answers.
        s.e.clock();
        QCOMPARE(s.points(A3), full);
        QCOMPARE(s.f.platform.boxes.size(), 1);
        QCOMPARE(s.f.platform.boxes[0].text, FullPin);
        QCOMPARE(s.f.platform.boxes[0].icon, MsgIcon::Warning);
        // A refused command records no step, so undo stays disabled.
        QVERIFY(!s.edit.mnuEditUndo->isEnabled());
    }

    // Every change of the store redraws the view, once per turn of the event loop, while the
    // window that made it keeps the focus.
    void viewFollowsTheStore() {
        // Form3 adds a point from its own window; the main view must redraw once, while Form3
        // stays the active window.
        Shown s;
        QSignalSpy redraws(s.w.surface, &DrawingSurface::redrawRequested);
        Form3& form3 = s.f.app->form3();
        // Form3 takes the pin to edit from Tag, written as the pin number.
        form3.Tag = QString::number(A6);
        showActive(form3);
        // Waits for the redraws caused by showing Form3, then clears the spy so that only the
        // edit's redraws are counted.
        QTRY_VERIFY(!s.w.surface->redrawPending());
        redraws.clear();
        form3.Text1->setText(QStringLiteral("5000"));
        form3.Text2->setText(QStringLiteral("1"));
        form3.Command1->click();
        QCOMPARE(s.points(A6), QStringLiteral("0:0 5000:1"));
        QTRY_COMPARE(redraws.count(), 1);
        QCOMPARE(QApplication::activeWindow(), &form3);
        // The rise at 5000 is drawn in A6's row.
        const float x = xOfTime(viewGeometryOf(s.w), 5000);
        bool rise = false;
        for (const QLineF& line : linesIn(*s.w.surface, ColourBlack))
            rise = rise || (line.x1() == x && line.x2() == x && line.length() == LevelSwing);
        QVERIFY(rise);

        // Three changes in a row are merged into one redraw. The 50 ms wait shows that no late
        // second redraw follows.
        for (int i = 0; i < 3; ++i)
            emit s.edit.storeChanged();
        QTRY_COMPARE(redraws.count(), 2);
        QTest::qWait(50);
        QCOMPARE(redraws.count(), 2);
    }
};
VELKARO_TEST(TraceEditingTest);
#include "test_traceediting.moc"
