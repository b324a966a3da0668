/*
 * Tests Form5Browsing in the single-values mode of a Form5 dialog. There, the wheel and the arrow
 * keys move through the points shown in ten rows of time (Text3), value (Text4) and index (Label5)
 * under VScroll1. Each move first validates the row being left. A refused entry raises one warning
 * box, keeps the focus and leaves the rows where they are. Dialog supplies the form, its scripted
 * platform and row(). ramp builds the points to open.
 */
#include "browsing/Form5Browsing.h"
#include "editors/Form5Dialog.h"
#include "support/TestMain.h"
#include "support/Windows.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

// Browsing the points from the rows: the wheel and the arrow keys, each move leaving the row
// through one focus change, so one validation.
class Form5BrowsingTest : public QObject {
    Q_OBJECT

    // The single-values mode on `points`, shown and browsable.
    static void openBrowsing(Dialog& d, int points) {
        // The browsing helper is attached before the points are opened. The form is shown and
        // activated so that focus changes and key clicks reach it, and only then is the mode
        // switched.
        new Form5Browsing(d.form);
        d.open(ramp(points));
        showActive(d.form);
        d.mode(Form5::SingleMode);
    }
    static void turnWheel(QWidget* over, int delta) {
        const QPointF at(4, 4);
        // A vertical turn at local point (4, 4). 120 is one notch, and a negative delta scrolls
        // down. sendEvent delivers the event before returning.
        QWheelEvent turn(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &turn);
    }
    static void press(Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), key);
    }

private slots:
    void wheelOverTheRowsTurnsTheScrollBar() {
        Dialog d;
        openBrowsing(d, 25);
        QScrollBar* bar = d.form.VScroll1;
        // A row being typed in is validated before the rows move on.
        QLineEdit* time = d.form.Text3[2];
        time->setFocus(Qt::TabFocusReason);
        time->setText(QStringLiteral("77"));
        turnWheel(d.form.Text4[5], -120);
        // One notch moves the bar by the system's wheel lines times the bar's step. For example, 3
        // lines with a step of 1 give 3, and row 0 then shows point 3.
        const int lines = QApplication::wheelScrollLines() * bar->singleStep();
        QCOMPARE(bar->value(), lines);
        QCOMPARE(d.form.Label5[0]->text(), QString::number(lines));
        // The wheel first moves the focus to VScroll1, which validates the typed time 77 into
        // workPoints[2].
        QCOMPARE(d.form.workPoints[2].time, 77);
        QCOMPARE(focusName(), QStringLiteral("VScroll1"));
        turnWheel(d.form.Label5[0], 120);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(d.row(2), QStringLiteral("2 77 0"));
        // The font change comes after the scroll has settled, so QTRY waits for it.
        QTRY_VERIFY(d.form.Text3[2]->font().bold());
        QVERIFY(!d.form.Text3[1]->font().bold());

        // A refused row keeps the focus and the rows stay.
        QLineEdit* value = d.form.Text4[0];
        value->setFocus(Qt::TabFocusReason);
        value->setText(QStringLiteral("2"));
        turnWheel(d.form.Text3[4], -120);
        verifyBoxes(d.scripted, {ValueWarning});
        QCOMPARE(bar->value(), 0);
        QCOMPARE(focusName(), QStringLiteral("Text4(0)"));
        QVERIFY(d.scripted.unexpected.isEmpty());
    }

    void arrowKeysMoveByRowAndScrollAtTheEnds() {
        Dialog d;
        openBrowsing(d, 12);
        QScrollBar* bar = d.form.VScroll1;
        d.form.Text3[0]->setFocus(Qt::TabFocusReason);
        // Nine presses from row 0 reach the last visible row without scrolling. The next press
        // scrolls by one and keeps the focus there, so Label5[9] shows 1 + 9 = 10.
        press(Qt::Key_Down, 9);
        QCOMPARE(focusName(), QStringLiteral("Text3(9)"));
        QCOMPARE(bar->value(), 0);
        press(Qt::Key_Down);
        QCOMPARE(focusName(), QStringLiteral("Text3(9)"));
        QCOMPARE(bar->value(), 1);
        QCOMPARE(d.form.Label5[9]->text(), QStringLiteral("10"));
        // Past the last point nothing moves.
        press(Qt::Key_Down, 2);
        // With 12 points the bar stops at 12 - 10 = 2, so the extra press changes nothing.
        QCOMPARE(bar->value(), 2);
        QCOMPARE(focusName(), QStringLiteral("Text3(9)"));
        press(Qt::Key_Up, 9);
        QCOMPARE(focusName(), QStringLiteral("Text3(0)"));
        QCOMPARE(bar->value(), 2);
        d.form.Text4[0]->setFocus(Qt::TabFocusReason);
        // At row 0, Up scrolls back instead: two presses take the bar from 2 to 0, and the third
        // does nothing.
        press(Qt::Key_Up, 3);
        QCOMPARE(focusName(), QStringLiteral("Text4(0)"));
        QCOMPARE(bar->value(), 0);
        QCOMPARE(d.form.Label5[0]->text(), QStringLiteral("0"));

        // A pin of three points: Down stops at its last row.
        Dialog few;
        openBrowsing(few, 3);
        few.form.Text4[1]->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Down, 3);
        QCOMPARE(focusName(), QStringLiteral("Text4(2)"));
        QVERIFY(d.scripted.boxes.isEmpty() && few.scripted.boxes.isEmpty());
    }

    void aRefusedRowWarnsOnceAndKeepsTheFocus() {
        Dialog d;
        openBrowsing(d, 12);
        QLineEdit* time = d.form.Text3[1];
        time->setFocus(Qt::TabFocusReason);
        // A negative time is refused. It gives one time warning, and the focus stays on the row.
        time->setText(QStringLiteral("-5"));
        press(Qt::Key_Down);
        verifyBoxes(d.scripted, {TimeWarning});
        QCOMPARE(focusName(), QStringLiteral("Text3(1)"));
        time->setText(QStringLiteral("5"));
        press(Qt::Key_Down);
        QCOMPARE(focusName(), QStringLiteral("Text3(2)"));
        QCOMPARE(d.form.workPoints[1].time, 5);
        // The corrected row passes without raising another box.
        QCOMPARE(d.scripted.boxes.size(), 1);

        // At the last row the scroll waits for the row to pass.
        QLineEdit* value = d.form.Text4[9];
        value->setFocus(Qt::TabFocusReason);
        value->setText(QStringLiteral("2"));
        press(Qt::Key_Down);
        verifyBoxes(d.scripted, {TimeWarning, ValueWarning});
        QCOMPARE(d.form.VScroll1->value(), 0);
        QCOMPARE(focusName(), QStringLiteral("Text4(9)"));
        QTRY_VERIFY(d.form.Text4[1]->font().bold());
        QVERIFY(!d.form.Text4[9]->font().bold());
    }
};
VELKARO_TEST(Form5BrowsingTest);
#include "test_browsing.moc"
