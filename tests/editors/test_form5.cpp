/*
 * Exercises the value-editing window Form5 through a Dialog helper that opens it on a pin's
 * points, switches its three modes, types into rows and reads them back, while a scripted platform
 * answers and records the message boxes. Single-value edits wait in a working copy (workPoints,
 * pointEdited) and reach the store only through "Chiudi", or when a clear or move that finds
 * pending edits is answered OK. "Annulla", the close box and activation of the window drop them.
 * The tests cover the layout against design coordinates, scrolling ten rows over the points, field
 * validation with focus returned to the field, clearing and moving intervals, and how focus loss,
 * clicks, real message boxes and window switches interact.
 */
#include "editors/Form5.h"
#include "editors/Form5Dialog.h"
#include "mainwindow/Form1.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"
#include "support/Windows.h"
#include "ui/FormEvents.h"
#include "ui/QtPlatform.h"
#include "ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

namespace {

// Builds the expected pixel rectangle from design coordinates by passing each one through px.
QRect twipsRect(int left, int top, int width, int height) {
    return {px(left), px(top), px(width), px(height)};
}

} // namespace

class Form5Test : public QObject {
    Q_OBJECT
private slots:
    // The window is top level, with no parent, and its frame and controls sit where the design
    // coordinates put them.
    void layout() {
        Dialog d;
        Form5& f = d.form;
        QCOMPARE(f.windowTitle(), QStringLiteral("Modifica valori"));
        QVERIFY(f.isWindow() && !f.parentWidget());
        QCOMPARE(f.geometry(), twipsRect(1830, 840, 5310, 6000));
        auto* frame = f.findChild<QGroupBox*>(QStringLiteral("Frame1"));
        QVERIFY(frame);
        QCOMPARE(frame->title(), QStringLiteral("Tipo di modifica"));
        QCOMPARE(frame->geometry(), twipsRect(120, 120, 3375, 5775));

        // One expected control inside the frame: object name, design position and size, and
        // caption.
        struct Placed {
            const char* name;
            int left, top, width, height;
            const char* caption;
        };
        // Inside the frame; width -1 where the design gives none.
        const Placed inFrame[] = {
            {"Option1(0)", 240, 480, -1, -1, "Svuota l'intervallo"},
            {"Option1(2)", 240, 1440, -1, -1, "Sposta l'intervallo"},
            {"Option1(1)", 240, 2520, -1, -1, "Modifica singoli valori"},
            {"Label1", 720, 960, -1, -1, "Da:"},
            {"Text1", 1080, 960, 735, 285, ""},
            {"Label2", 1920, 960, -1, -1, "a "},
            {"Text2", 2160, 960, 735, 285, ""},
            {"Label7", 720, 1800, -1, -1, "Da:"},
            {"Text5", 1080, 1800, 735, 285, ""},
            {"Label6", 1920, 1800, -1, -1, "a "},
            {"Text6", 2160, 1800, 735, 285, ""},
            {"Label8", 720, 2160, -1, -1, "In:"},
            {"Text7", 1080, 2160, 735, 285, ""},
            {"Label3", 1080, 2880, -1, -1, "Tempo"},
            {"Label4", 2040, 2880, -1, -1, "Valore"},
            {"Label5(0)", 720, 3120, 375, -1, ""},
            {"Label5(3)", 720, 3840, 375, -1, ""},
            {"Text3(0)", 1080, 3120, 735, 285, ""},
            {"Text3(9)", 1080, 5280, 735, 285, ""},
            {"Text4(0)", 2040, 3120, 495, 285, ""},
            {"Text4(9)", 2040, 5280, 495, 285, ""},
            {"VScroll1", 2760, 3000, 255, 2655, ""},
        };
        // Every control must be a direct child of the frame. Size is compared only where the table
        // gives one.
        for (const Placed& p : inFrame) {
            auto* w = f.findChild<QWidget*>(QLatin1String(p.name));
            QVERIFY2(w, p.name);
            QCOMPARE(w->parentWidget(), frame);
            QCOMPARE(w->pos(), QPoint(px(p.left), px(p.top)));
            if (p.width > 0)
                QCOMPARE(w->width(), px(p.width));
            if (p.height > 0)
                QCOMPARE(w->height(), px(p.height));
            const QString caption = QString::fromUtf8(p.caption);
            // Labels with an empty caption skip the text check, while buttons always compare their
            // caption.
            if (auto* label = qobject_cast<QLabel*>(w); label && !caption.isEmpty())
                QCOMPARE(label->text(), caption);
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                QCOMPARE(button->text(), caption);
        }
        QCOMPARE(f.Command1->objectName(), QStringLiteral("Command1"));
        QCOMPARE(f.Command1->geometry(), twipsRect(3720, 4560, 1455, 495));
        QCOMPARE(f.Command2->objectName(), QStringLiteral("Command2"));
        QCOMPARE(f.Command2->geometry(), twipsRect(3720, 5400, 1455, 495));
        QCOMPARE(f.Command2->text(), QStringLiteral("Chiudi"));
        // A page step of 10 matches the ten rows, so one page shows the next ten points.
        QCOMPARE(f.VScroll1->minimum(), 0);
        QCOMPARE(f.VScroll1->singleStep(), 1);
        QCOMPARE(f.VScroll1->pageStep(), 10);
    }

    // Rows show label, time and value, as the expected strings read, with a trailing '-' while the
    // row is disabled; rows past the last point are empty.
    void rowsAndScrollRange() {
        Dialog d;
        d.open(ramp(3));
        // Activation: clear mode, every row disabled, the scroll bar at 0 and disabled.
        QVERIFY(d.form.Option1[Form5::ClearMode]->isChecked());
        QVERIFY(!d.form.VScroll1->isEnabled());
        QCOMPARE(d.form.VScroll1->maximum(), 0);
        QCOMPARE(d.row(0), QStringLiteral("0 0 0-"));
        d.mode(Form5::SingleMode);
        QCOMPARE(d.row(0), QStringLiteral("0 0 0"));
        QCOMPARE(d.row(2), QStringLiteral("2 20 0"));
        for (int i = 3; i < Form5::Rows; ++i)
            QCOMPARE(d.row(i), QStringLiteral("  -"));

        d.open(ramp(25));
        // With 25 points and 10 rows the scroll maximum is 25 - 10 = 15; with 3 points it is 0.
        QCOMPARE(d.form.VScroll1->maximum(), 15);
        d.mode(Form5::SingleMode);
        QVERIFY(d.form.VScroll1->isEnabled());
        // At 15 the first row shows point 15 (time 150) and the last row shows point 24.
        d.form.VScroll1->setValue(15);
        QCOMPARE(d.row(0), QStringLiteral("15 150 1"));
        QCOMPARE(d.row(9), QStringLiteral("24 240 0"));
        d.form.VScroll1->setValue(0);
        // A page step from 0 lands on 10, so the first row shows point 10.
        d.form.VScroll1->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(d.form.VScroll1->value(), 10);
        QCOMPARE(d.row(0), QStringLiteral("10 100 0"));
    }

    void modes() {
        Dialog d;
        d.open(ramp(3));
        Form5& f = d.form;
        const auto enabled = [](std::initializer_list<QWidget*> ws) {
            QString out;
            for (QWidget* w : ws)
                out += w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            return out;
        };
        // Command1, Text1, Text2, Text5, Text6, Text7, the first row, VScroll1.
        const auto state = [&] {
            return f.Command1->text() + QLatin1Char(' ') +
                   enabled({f.Command1, f.Text1, f.Text2, f.Text5, f.Text6, f.Text7, f.Text3[0],
                            f.Text4[0], f.VScroll1});
        };
        // Clearing enables Command1 with Text1 and Text2; moving enables it with Text5 to Text7;
        // single values enable the rows and the scroll bar, with "Annulla" disabled until an edit.
        QCOMPARE(state(), QStringLiteral("Svuota 111000000"));
        d.mode(Form5::MoveMode);
        QCOMPARE(state(), QStringLiteral("Sposta 100111000"));
        d.mode(Form5::SingleMode);
        QCOMPARE(state(), QStringLiteral("Annulla 000000111"));

        // Retyping what a row shows marks nothing.
        d.editRow(1, QStringLiteral("10"), QStringLiteral("1"));
        QCOMPARE(d.edited(), 0);
        QVERIFY(!f.Command1->isEnabled());
        d.editRow(1, QStringLiteral("11"), QStringLiteral("1"));
        QVERIFY(f.Command1->isEnabled());
        // Coming back to the single values with edits pending enables "Annulla" at once.
        d.mode(Form5::ClearMode);
        d.mode(Form5::SingleMode);
        QCOMPARE(state(), QStringLiteral("Annulla 100000111"));
        QCOMPARE(d.row(1), QStringLiteral("1 11 1"));
        verifyBoxes(d.scripted, {});
    }

    // Edits wait in the working copy; "Chiudi" deletes the emptied points, writes the others and
    // puts the pin back in time order, equal times in their previous order.
    void editsAndChiudi() {
        Dialog d;
        d.open(QStringLiteral("0:0 10:1 20:0 30:1 40:0 50:1"));
        d.mode(Form5::SingleMode);
        d.editRow(0, QStringLiteral("45"), QStringLiteral("1")); // beyond its neighbours
        d.editRow(1, QString(), QStringLiteral("1"));            // time emptied
        d.editRow(3, QStringLiteral("30"), QStringLiteral(" ")); // value emptied
        d.editRow(4, QStringLiteral("20"), QStringLiteral("1")); // the time of point 2
        QCOMPARE(d.pin(), QStringLiteral("0:0 10:1 20:0 30:1 40:0 50:1"));
        QCOMPARE(d.edited(), 4);
        // Refreshing the rows from the working copy shows the emptied time and value as they were
        // typed.
        d.form.AggiornaInfoPin();
        QCOMPARE(d.row(1), QStringLiteral("1  1"));
        QCOMPARE(d.row(3), QStringLiteral("3 30 "));

        // Points 1 and 3 are deleted; 20:0 (point 2) stays ahead of 20:1 (point 4) because equal
        // times keep their previous order, then come 45:1 and 50:1.
        d.form.Command2->click();
        QCOMPARE(d.pin(), QStringLiteral("20:0 20:1 45:1 50:1"));
        QVERIFY(d.workMatchesStore());
        verifyBoxes(d.scripted, {});
    }

    void analogValues() {
        Dialog d;
        d.open(QStringLiteral("0:0 10:7"), Analog);
        d.mode(Form5::SingleMode);
        // On an analog pin the time 12.5 is written as 12 and 255 is accepted.
        d.editRow(1, QStringLiteral("12.5"), QStringLiteral("255"));
        d.form.Command2->click();
        QCOMPARE(d.pin(), QStringLiteral("0:0 12:255"));
        verifyBoxes(d.scripted, {});
    }

    // A refused field keeps its text and gets the focus back; nothing changes.
    void refusals_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("field");
        // The texts are split on spaces: time and value for a row, from and to for a clear, from,
        // to and destination for a move.
        const auto row = [](const char* name, int mode, int type, const char* texts,
                            const QString& warning, const char* field) {
            QTest::newRow(name) << mode << type << QString::fromUtf8(texts).split(QLatin1Char(' '))
                                << warning << QString::fromUtf8(field);
        };
        // Time and value of row 1.
        constexpr int Row = Form5::SingleMode;
        row("value 2 on a digital pin", Row, Input, "10 2", ValueWarning, "Text4(1)");
        row("negative value", Row, Input, "10 -1", ValueWarning, "Text4(1)");
        row("256 on the analog pin", Row, Analog, "10 256", ValueWarning, "Text4(1)");
        row("value beyond 32 bits", Row, Analog, "10 99999999999", ValueWarning, "Text4(1)");
        row("negative time", Row, Input, "-1 1", TimeWarning, "Text3(1)");
        row("time past the scale", Row, Input, "1000000 1", TimeWarning, "Text3(1)");
        // 4294967306 is 2^32 + 10; it is refused rather than read as 10.
        row("time beyond 32 bits", Row, Input, "4294967306 1", TimeWarning, "Text3(1)");
        // The time is refused first; the value is not looked at.
        row("time and value wrong", Row, Input, "1e7 5", TimeWarning, "Text3(1)");
        // From and to of the clear.
        constexpr int Clear = Form5::ClearMode;
        row("clear from negative", Clear, Input, "-1 20", TimeWarning, "Text1");
        row("clear from beyond 32 bits", Clear, Input, "99999999999 20", TimeWarning, "Text1");
        row("clear to past the scale", Clear, Input, "10 1000000", TimeWarning, "Text2");
        // An empty or reversed interval puts the focus on the from field, not on to.
        row("clear to equal to from", Clear, Input, "10 10", IntervalWarning, "Text1");
        row("clear to before from", Clear, Input, "20 10", IntervalWarning, "Text1");
        // From, to and destination of the move.
        constexpr int Move = Form5::MoveMode;
        row("move from negative", Move, Input, "-1 10 20", TimeWarning, "Text5");
        row("move to past the scale", Move, Input, "0 1000000 20", TimeWarning, "Text6");
        row("move to equal to from", Move, Input, "10 10 20", IntervalWarning, "Text5");
        row("destination past the scale", Move, Input, "0 10 1000000", TimeWarning, "Text7");
        row("destination beyond 32 bits", Move, Input, "0 10 -3000000000", TimeWarning, "Text7");
        // Moving 0..10 to 999990 would end at 1000000, one past the last valid time 999999, which
        // the move table reaches exactly from 999989.
        row("destination ending one past the scale", Move, Input, "0 10 999990", ScaleWarning,
            "Text7");
    }
    void refusals() {
        QFETCH(int, mode);
        QFETCH(int, type);
        QFETCH(QStringList, texts);
        QFETCH(QString, warning);
        QFETCH(QString, field);
        Dialog d;
        const QString points = QStringLiteral("0:1 10:0 20:1");
        d.open(points, int16_t(type));
        // The window must be active for the focus checks to mean anything.
        showActive(d.form);
        if (mode == Form5::SingleMode) {
            d.mode(mode);
            d.editRow(1, texts[0], texts[1]);
            QCOMPARE(d.form.Text3[1]->text(), texts[0]);
            QCOMPARE(d.form.Text4[1]->text(), texts[1]);
            // The refused row keeps what was typed and leaves "Annulla" disabled, since nothing
            // was accepted.
            QVERIFY(!d.form.Command1->isEnabled());
        } else if (mode == Form5::ClearMode) {
            d.clear(texts[0], texts[1]);
        } else {
            d.move(texts[0], texts[1], texts[2]);
        }
        verifyBoxes(d.scripted, {warning});
        QCOMPARE(focusName(), field);
        QCOMPARE(d.pin(), points);
        QVERIFY(d.workMatchesStore());
    }

    void annullaAndActivationDropEdits() {
        Dialog d;
        d.open(ramp(12));
        showActive(d.form);
        d.mode(Form5::SingleMode);
        d.form.VScroll1->setValue(2);
        d.editRow(0, QString(), QStringLiteral("1"));
        // "Annulla" hides the window without touching the store; the pending edit stays counted
        // until the next activation.
        d.form.Command1->click(); // "Annulla"
        QVERIFY(!d.form.isVisible());
        QCOMPARE(d.pin(), ramp(12));
        QCOMPARE(d.edited(), 1);

        // Activation resets the working copy to the store, the mode to clearing and the scroll bar
        // to 0.
        d.form.Form_Activate();
        QVERIFY(d.workMatchesStore());
        QVERIFY(d.form.Option1[Form5::ClearMode]->isChecked());
        QCOMPARE(d.form.VScroll1->value(), 0);
        QCOMPARE(d.row(0), QStringLiteral("0 0 0-"));
        d.form.Command2->click(); // "Chiudi" commits nothing
        QCOMPARE(d.pin(), ramp(12));
    }

    // The close box puts the controls back as designed; the next opening starts afresh.
    void closeBox() {
        Dialog d;
        d.open(ramp(3));
        showActive(d.form);
        d.form.Text1->setText(QStringLiteral("10"));
        d.mode(Form5::SingleMode);
        d.editRow(0, QStringLiteral("5"), QStringLiteral("1"));
        // close() returns true, so the close box is accepted, and the fields are emptied at once
        // rather than at the next opening.
        QVERIFY(d.form.close());
        QCOMPARE(d.form.Text1->text(), QString());
        QCOMPARE(d.form.Text3[0]->text(), QString());
        QVERIFY(!d.form.Option1[Form5::SingleMode]->isChecked());
        d.form.Form_Activate();
        QCOMPARE(d.edited(), 0);
        QCOMPARE(d.row(0), QStringLiteral("0 0 0-"));
        QCOMPARE(d.pin(), ramp(3));
    }

    // A tag that names no pin leaves every handler without effect on the store.
    void noPin() {
        Dialog d;
        d.open(ramp(3));
        // Each tag names no pin; every handler called directly must leave the pin unchanged and
        // show no box.
        for (const char* tag : {"", "24", "-1"}) {
            d.form.Tag = QLatin1String(tag);
            d.form.Form_Activate();
            d.form.Option1_Click(Form5::SingleMode);
            d.form.Text3_LostFocus(0);
            d.form.Command1_Click();
            d.form.Command2_Click();
            QCOMPARE(d.pin(), ramp(3));
        }
        verifyBoxes(d.scripted, {});
    }

    // Going to the main window and back drops the edits; the menu names the pin in the caption.
    void comingBackFromTheMainWindow() {
        AppFixture f;
        Form1& w = f.app->form1();
        Form5& form5 = f.app->form5();
        const std::vector<SignalPoint> p = pointsOf(ramp(12));
        // Puts twelve points into pin B3 of the store and marks it analog before the menu is
        // triggered.
        std::copy(p.begin(), p.end(), f.app->store().points[1][3]);
        f.app->store().pin(PinB3) = {12, Analog};
        w.InizializzaMenu();
        showActive(w);
        w.mnuSigModPin[PinB3]->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&form5));
        QCOMPARE(form5.windowTitle(), QStringLiteral("Modifica valori analogici (PIN B3)"));
        // An analog pin takes values up to 255.
        QCOMPARE(form5.maxValue, int16_t(255));
        form5.Option1[Form5::SingleMode]->click();
        // Scrolled by 2, row 1 shows point 3, so its edit marks pointEdited[3].
        form5.VScroll1->setValue(2);
        form5.Text4[1]->setText(QStringLiteral("200"));
        form5.Text4_LostFocus(1);
        QCOMPARE(form5.pointEdited[3], true);
        // Left typed in without leaving the field: going to another window validates nothing,
        // and neither does the activation that disables the rows on the way back.
        form5.Text4[0]->setFocus(Qt::TabFocusReason);
        form5.Text4[0]->setText(QStringLiteral("201"));

        // Leaving for the main window and coming back is an activation, which drops every edit and
        // resets mode, scroll and row labels.
        showActive(w);
        showActive(form5);
        QVERIFY(std::none_of(form5.pointEdited.begin(), form5.pointEdited.end(),
                             [](bool edited) { return edited; }));
        QVERIFY(form5.Option1[Form5::ClearMode]->isChecked());
        QCOMPARE(form5.VScroll1->value(), 0);
        QCOMPARE(form5.Label5[0]->text(), QStringLiteral("0"));
        form5.Command2->click();
        QVERIFY(!form5.isVisible());
        QTRY_VERIFY(w.isActiveWindow());
        // The store still holds the twelve original points, and the platform saw no unexpected
        // call.
        QCOMPARE(textOf(f.app->store().points[1][3], 12), ramp(12));
        QVERIFY(f.platform.unexpected.isEmpty());
    }

    void clear() {
        Dialog d;
        d.open(QStringLiteral("5:1 10:0 15:1 20:0 25:1"));
        d.scripted.answers << AnswerYes;
        // Both ends are inclusive: after Yes, clearing 10 to 20 removes 10, 15 and 20.
        d.clear(QStringLiteral("10"), QStringLiteral("20"));
        QCOMPARE(d.pin(), QStringLiteral("5:1 25:1"));
        QVERIFY(d.workMatchesStore());
        verifyBoxes(d.scripted, {ClearConfirmation});

        // No keeps the pin.
        d.scripted.clearRecord();
        // After No the pin stays as it was and the from field keeps its text.
        d.scripted.answers << AnswerNo;
        d.clear(QStringLiteral("0"), QStringLiteral("30"));
        QCOMPARE(d.pin(), QStringLiteral("5:1 25:1"));
        QCOMPARE(d.form.Text1->text(), QStringLiteral("0"));
        verifyBoxes(d.scripted, {ClearConfirmation});
    }

    // Removing points shows the pin from its first point again; clearing nothing keeps the
    // scroll position but still refreshes the rows from the store.
    void clearAndTheScrollBar() {
        Dialog d;
        d.open(ramp(25));
        d.mode(Form5::SingleMode);
        d.form.VScroll1->setValue(5);
        d.mode(Form5::ClearMode);
        d.scripted.answers << AnswerYes << AnswerYes;
        // Writes the store behind the window to prove that the next clear refreshes the rows from
        // the store.
        d.store->points[1][3][5].value = 0; // a change the rows do not show yet
        // No time lies between 11 and 19 among multiples of 10, so 25 points remain and the scroll
        // stays at 5.
        d.clear(QStringLiteral("11"), QStringLiteral("19"));
        QCOMPARE(d.store->pin(PinB3).pointCount, int16_t(25));
        QCOMPARE(d.form.VScroll1->value(), 5);
        QCOMPARE(d.row(0), QStringLiteral("5 50 0-"));

        // Clearing 0 to 50 removes six points, leaving 19; the maximum becomes 19 - 10 = 9 and the
        // first row shows the old point 6 at time 60.
        d.clear(QStringLiteral("0"), QStringLiteral("50"));
        QCOMPARE(d.store->pin(PinB3).pointCount, int16_t(19));
        QCOMPARE(d.form.VScroll1->maximum(), 9);
        QCOMPARE(d.form.VScroll1->value(), 0);
        QVERIFY(!d.form.VScroll1->isEnabled());
        QCOMPARE(d.row(0), QStringLiteral("0 60 0-"));
    }

    // After a move the destination holds exactly the moved points, in both directions.
    void move_data() {
        // Every column is a string: the pin's points, the move's from, to and destination, and the
        // expected points after the move.
        for (const char* column : {"points", "from", "to", "dest", "moved"})
            QTest::addColumn<QString>(column);
        const auto row = [](const char* name, const char* points, const char* from, const char* to,
                            const char* dest, const char* moved) {
            QTest::newRow(name) << points << from << to << dest << moved;
        };
        // 10:1 and 20:0 move to 15:1 and 25:0; the old 25:1 falls inside the destination 15..25
        // and is dropped.
        row("later, overlapping", "0:0 10:1 20:0 25:1 30:0", "10", "20", "15",
            "0:0 15:1 25:0 30:0");
        row("earlier, overlapping", "0:0 5:1 10:1 15:0 20:1", "10", "20", "5", "0:0 5:1 10:0 15:1");
        row("later, apart", "0:1 5:0 30:1 32:0 40:1", "0", "5", "31", "30:1 31:1 36:0 40:1");
        row("later, apart, points at both ends", "0:1 5:0 30:0 35:1 40:1", "0", "5", "30",
            "30:1 35:0 40:1");
        row("earlier, apart, points at both ends", "0:0 5:1 30:1 35:0 40:0", "30", "35", "0",
            "0:1 5:0 40:0");
        // 999989 + 10 = 999999, the last valid time, so this move is accepted.
        row("ending exactly at the end of the scale", "0:1 10:0 999999:1", "0", "10", "999989",
            "999989:1 999999:0");
        row("onto its own start", "0:1 10:0 20:1", "0", "10", "0", "0:1 10:0 20:1");
    }
    void move() {
        QFETCH(QString, points);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, dest);
        QFETCH(QString, moved);
        Dialog d;
        d.open(points);
        d.move(from, to, dest);
        QCOMPARE(d.pin(), moved);
        QVERIFY(d.workMatchesStore());
        verifyBoxes(d.scripted, {});
    }

    void pendingEditsCancel() {
        // Runs once with a clear and once with a move; each asks about the pending edit, and
        // Cancel leaves both the pin and the edit as they were.
        for (const bool clearing : {true, false}) {
            Dialog d;
            d.open(ramp(5));
            d.mode(Form5::SingleMode);
            d.editRow(1, QStringLiteral("35"), QStringLiteral("1"));
            d.scripted.answers << AnswerCancel;
            if (clearing) {
                d.mode(Form5::ClearMode);
                d.clear(QStringLiteral("0"), QStringLiteral("10"));
            } else {
                d.move(QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("100"));
            }
            QCOMPARE(d.pin(), ramp(5));
            QVERIFY(d.form.pointEdited[1]);
            d.mode(Form5::SingleMode);
            QCOMPARE(d.row(1), QStringLiteral("1 35 1"));
            verifyBoxes(d.scripted, {clearing ? ClearQuestion : MoveQuestion});
        }
    }

    // OK commits before the operation; the working copy follows the store from then on, so a
    // refused operation followed by "Chiudi" writes no stale row over a point the sort moved.
    void pendingEditsCommitted() {
        Dialog d;
        d.open(QStringLiteral("0:0 10:1 20:0"));
        d.mode(Form5::SingleMode);
        d.editRow(0, QStringLiteral("25"), QStringLiteral("0"));
        d.mode(Form5::ClearMode);
        // OK commits 0:0 -> 25:0 and sorts to 10:1 20:0 25:0; the clear of 20..20 is then refused
        // as an interval, and the store keeps the commit.
        d.scripted.answers << AnswerOk;
        d.clear(QStringLiteral("20"), QStringLiteral("20"));
        QCOMPARE(d.pin(), QStringLiteral("10:1 20:0 25:0"));
        QVERIFY(d.workMatchesStore());
        d.form.Command2->click();
        QCOMPARE(d.pin(), QStringLiteral("10:1 20:0 25:0"));
        verifyBoxes(d.scripted, {ClearQuestion, IntervalWarning});

        d.scripted.clearRecord();
        d.open(QStringLiteral("0:0 10:1 20:0 30:1"));
        d.mode(Form5::SingleMode);
        d.editRow(3, QString(), QStringLiteral("1"));
        // OK commits the deletion of 30:1; the move then takes 0:0 and 10:1 to 15:0 and 25:1,
        // dropping 20:0 inside 15..25.
        d.scripted.answers << AnswerOk;
        d.move(QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("15"));
        QCOMPARE(d.pin(), QStringLiteral("15:0 25:1"));
        QVERIFY(d.workMatchesStore());
        verifyBoxes(d.scripted, {MoveQuestion});
    }

    // A warning raised while leaving a row puts the focus back, which moves it out of the
    // field it was going to: that is no second validation.
    void tabOutOfRefusedRowWarnsOnce() {
        Dialog d;
        d.open(ramp(3));
        showActive(d.form);
        d.mode(Form5::SingleMode);
        d.editRow(2, QStringLiteral("25"), QStringLiteral("1"));
        QLineEdit* time = d.form.Text3[0];
        time->setFocus(Qt::TabFocusReason);
        time->setText(QStringLiteral("1000000"));
        // Tab out of a time of 1000000 warns once and puts the focus back with the text kept; the
        // earlier edit on point 2 stays pending.
        QTest::keyClick(time, Qt::Key_Tab);
        verifyBoxes(d.scripted, {TimeWarning});
        QCOMPARE(focusName(), QStringLiteral("Text3(0)"));
        QCOMPARE(time->text(), QStringLiteral("1000000"));
        QCOMPARE(d.form.pointEdited[2], true);

        // Corrected, the row goes through on the next move.
        time->setText(QStringLiteral("5"));
        // Corrected to 5, the next Tab accepts the row, moves on to the value field, and raises no
        // new box.
        QTest::keyClick(time, Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("Text4(0)"));
        QCOMPARE(d.form.workPoints[0].time, 5);
        QCOMPARE(d.scripted.boxes.size(), 1);
    }

    // A click that takes the focus out of a refused row does not act: "Chiudi" neither commits
    // nor hides. Scrolling by click validates the row it leaves first.
    void clicksOutOfRows() {
        Dialog d;
        d.open(ramp(12));
        showActive(d.form);
        d.mode(Form5::SingleMode);
        QLineEdit* time = d.form.Text3[0];
        time->setFocus(Qt::TabFocusReason);
        time->setText(QStringLiteral("-5"));
        QTest::mouseClick(d.form.Command2, Qt::LeftButton);
        verifyBoxes(d.scripted, {TimeWarning});
        QVERIFY(d.form.isVisible());
        QCOMPARE(focusName(), QStringLiteral("Text3(0)"));
        // Lets the focus events queued by the refusal run before the next click.
        QCoreApplication::processEvents();

        time->setText(QStringLiteral("7"));
        // A point three pixels above the bottom edge of the bar, on its down arrow.
        const QPoint downArrow(d.form.VScroll1->width() / 2, d.form.VScroll1->height() - 3);
        QTest::mouseClick(d.form.VScroll1, Qt::LeftButton, {}, downArrow);
        // The row it leaves is validated (time 7 goes to point 0) before the scroll, so row 0 now
        // shows point 1.
        QCOMPARE(d.form.VScroll1->value(), 1);
        QCOMPARE(d.form.workPoints[0].time, 7);
        QCOMPARE(d.form.pointEdited[0], true);
        QCOMPARE(d.row(0), QStringLiteral("1 10 1"));

        QTest::mouseClick(d.form.Command2, Qt::LeftButton);
        QVERIFY(!d.form.isVisible());
        // The committed pin starts with 7:0 and keeps every other point of the original.
        QCOMPARE(d.pin(), QStringLiteral("7:0 ") + ramp(12).section(QLatin1Char(' '), 1));
        QCOMPARE(d.scripted.boxes.size(), 1);
    }

    // With a real box: it takes the focus out of the window and gives it back, and its closing
    // is no activation, so the pending edits and the mode stay.
    void realWarningKeepsPendingEdits() {
        QtPlatform platform;
        Dialog d(&platform);
        // Registers both windows so that activation runs Form_Activate, as it would in the running
        // program.
        FormActivation activation;
        QWidget mainWindow;
        activation.registerForm(&mainWindow, [] {});
        activation.registerForm(&d.form, [&d] { d.form.Form_Activate(); });
        d.open(ramp(3));
        showActive(d.form);
        d.mode(Form5::SingleMode);
        d.editRow(2, QStringLiteral("25"), QStringLiteral("1"));
        QLineEdit* time = d.form.Text3[0];
        time->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focusName(), QStringLiteral("Text3(0)"));
        time->setText(QStringLiteral("1000000"));

        QStringList shown;
        QTimer answer;
        // keyClick blocks inside the modal box; every 10 ms the timer looks for the active box,
        // records its text and presses OK.
        connect(&answer, &QTimer::timeout, &d.form, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isActiveWindow())
                return;
            shown << box->text();
            box->button(QMessageBox::Ok)->click();
        });
        answer.start(10);
        QTest::keyClick(time, Qt::Key_Tab);
        // The timer is stopped once the key press returns, so it cannot touch a later box.
        answer.stop();
        QCOMPARE(shown, QStringList{TimeWarning});
        // The window system gives the window back its activation once the box is gone.
        showActive(d.form);
        QCOMPARE(focusName(), QStringLiteral("Text3(0)"));
        QVERIFY(d.form.Option1[Form5::SingleMode]->isChecked());
        QCOMPARE(d.form.pointEdited[2], true);
        QCOMPARE(d.row(2), QStringLiteral("2 25 1"));
        QCOMPARE(time->text(), QStringLiteral("1000000"));
    }
};
VELKARO_TEST(Form5Test);

#include "test_form5.moc"
