/*
 * Filters events of the modify-values dialog and of its row widgets. A wheel turn over a row is
 * re-sent to VScroll1, and plain Up or Down in a row's field moves the focus between rows or
 * scrolls one point at either end. Focus, show, activation, scroll, option and button changes each
 * schedule one deferred pass that bolds the edited rows. Every move first gives VScroll1 the focus
 * and checks that it got it, so the dialog's focus-out check on the row being left runs and can
 * stop the move.
 */
#include "browsing/Form5Browsing.h"

#include "editors/Form5.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <initializer_list>

namespace {

// Skips setFont when the weight already matches, so repeated passes over the rows leave unchanged
// widgets alone.
void setBold(QWidget* w, bool bold) {
    if (w->font().bold() == bold)
        return;
    QFont font = w->font();
    font.setBold(bold);
    w->setFont(font);
}

} // namespace

Form5Browsing::Form5Browsing(Form5& form) : QObject(&form), form_(form) {
    for (int i = 0; i < Form5::Rows; ++i) {
        const size_t r = size_t(i);
        form.Label5[r]->installEventFilter(this);
        // The dialog's own filter stays first on its fields: a press it swallows after a refused
        // row swallows a wheel turn here too.
        for (QLineEdit* field : {form.Text3[r], form.Text4[r]}) {
            // Removing and then reinstalling the dialog's filter puts it after this one, and Qt
            // runs the filter installed last first.
            field->removeEventFilter(&form);
            field->installEventFilter(this);
            field->installEventFilter(&form);
        }
    }
    form.installEventFilter(this);
    // Whatever may change the edits pending or the points the rows show.
    connect(form.VScroll1, &QScrollBar::valueChanged, this, &Form5Browsing::scheduleMarks);
    connect(form.Option1Group, &QButtonGroup::idToggled, this, &Form5Browsing::scheduleMarks);
    for (QPushButton* button : {form.Command1, form.Command2})
        connect(button, &QPushButton::clicked, this, &Form5Browsing::scheduleMarks);
}

int Form5Browsing::rowOf(QObject* watched, bool& timeColumn) const {
    for (int i = 0; i < Form5::Rows; ++i) {
        const size_t r = size_t(i);
        // Assigned on every pass, so timeColumn is false when the widget is a Text4 field, a label
        // or no row at all.
        timeColumn = watched == form_.Text3[r];
        if (timeColumn || watched == form_.Text4[r] || watched == form_.Label5[r])
            return i;
    }
    return -1;
}

bool Form5Browsing::eventFilter(QObject* watched, QEvent* event) {
    bool timeColumn = false;
    switch (event->type()) {
    case QEvent::Wheel:
        if (rowOf(watched, timeColumn) >= 0)
            return wheel(*static_cast<QWheelEvent*>(event));
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int row = rowOf(watched, timeColumn);
        // Labels take the wheel but not the arrows. The keypad bit is masked off so that keypad
        // arrows count as plain arrows, while any other modifier leaves the key to the field.
        if (row >= 0 && watched != form_.Label5[size_t(row)] &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down))
            return arrow(row, timeColumn, key->key() == Qt::Key_Up);
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Show:
    case QEvent::WindowActivate:
        scheduleMarks();
        break;
    default:
        break;
    }
    return false;
}

bool Form5Browsing::focusScrollBar() {
    QScrollBar* bar = form_.VScroll1;
    if (QApplication::focusWidget() != bar)
        bar->setFocus(Qt::MouseFocusReason);
    // Checked after setFocus, because the dialog can refuse the row being left and keep the focus
    // where it was.
    return QApplication::focusWidget() == bar;
}

bool Form5Browsing::wheel(QWheelEvent& event) {
    QScrollBar* bar = form_.VScroll1;
    // Outside the single-values mode the rows are still, as the scroll bar is.
    if (!bar->isEnabled() || !form_.isActiveWindow())
        return false;
    // Accepted before the focus test, so a turn stopped by a refused row is still consumed and
    // does not reach the parent.
    event.accept();
    if (!focusScrollBar())
        return true;
    // The copy keeps the deltas, phase and source but takes its position in VScroll1's
    // coordinates, since the original position is relative to the row widget.
    QWheelEvent turned(bar->mapFromGlobal(event.globalPosition()), event.globalPosition(),
                       event.pixelDelta(), event.angleDelta(), event.buttons(), event.modifiers(),
                       event.phase(), event.inverted(), event.source());
    QCoreApplication::sendEvent(bar, &turned);
    return true;
}

bool Form5Browsing::arrow(int row, bool timeColumn, bool up) {
    const auto& column = timeColumn ? form_.Text3 : form_.Text4;
    const int target = row + (up ? -1 : 1);
    if (target >= 0 && target < Form5::Rows) {
        // A row past the pin's last point is disabled: the focus stays.
        if (column[size_t(target)]->isEnabled())
            column[size_t(target)]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // At the first or last row the points move under the field by one.
    QScrollBar* bar = form_.VScroll1;
    const int value = bar->value() + (up ? -1 : 1);
    // At the top or bottom of the scroll range the key is still consumed, but nothing moves.
    if (!bar->isEnabled() || value < bar->minimum() || value > bar->maximum())
        return true;
    QLineEdit* field = column[size_t(row)];
    if (!focusScrollBar())
        return true;
    // The scroll bar takes the focus first, so the row's check runs before the points shift.
    // Afterwards the same field gets the focus back, now showing the neighbouring point.
    bar->setValue(value);
    field->setFocus(Qt::OtherFocusReason);
    return true;
}

void Form5Browsing::scheduleMarks() {
    if (marksScheduled_)
        return;
    marksScheduled_ = true;
    // Many triggers in one event-loop turn cost one pass, which runs after the widgets have
    // settled. Clearing the flag before the pass lets later changes schedule again.
    QTimer::singleShot(0, this, [this] {
        marksScheduled_ = false;
        markEditedRows();
    });
}

void Form5Browsing::markEditedRows() {
    for (int i = 0; i < Form5::Rows; ++i) {
        const size_t r = size_t(i);
        // A row's label holds the index of the point it shows, or nothing.
        bool shown = false;
        // Empty or non-numeric label text sets shown to false, so that row is drawn normal. An
        // index beyond pointEdited is also treated as not edited.
        const int k = form_.Label5[r]->text().toInt(&shown);
        const bool edited =
            shown && k >= 0 && size_t(k) < form_.pointEdited.size() && form_.pointEdited[size_t(k)];
        for (QWidget* w :
             std::initializer_list<QWidget*>{form_.Label5[r], form_.Text3[r], form_.Text4[r]})
            setBold(w, edited);
    }
}
