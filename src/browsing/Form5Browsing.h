#pragma once

#include <QObject>

class QLineEdit;
class QWheelEvent;
class Form5;

// Browsing the points of the modify-values dialog from its rows: the wheel over the ten rows
// turns VScroll1 as it would over the scroll bar, Up and Down in a row's field go to the row
// above or below (scrolling one point at the ends), and the rows holding an edit not yet
// written are shown in bold. Every move goes through a real focus change, so the row being left
// is validated once, as the dialog's own LostFocus does it; a refused row stops the move.
class Form5Browsing : public QObject {
    Q_OBJECT
public:
    explicit Form5Browsing(Form5& form);

    // Shows the rows with a pending edit in bold.
    void markEditedRows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The row of a field of the table and whether it is the time column; -1 for other widgets.
    int rowOf(QObject* watched, bool& timeColumn) const;
    // Gives VScroll1 the focus, as a press or the wheel on it does; false when the row left was
    // refused and kept the focus.
    bool focusScrollBar();
    bool wheel(QWheelEvent& event);
    bool arrow(int row, bool timeColumn, bool up);
    void scheduleMarks();

    Form5& form_;
    bool marksScheduled_ = false;
};
