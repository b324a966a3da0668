/*
 * Adapts the main window to the CompareWindow interface used while going through differences. The
 * adapter holds references to Form1 and the lazily built Form2 and forwards each request to
 * Form1's time window, scroll bars, row labels and status bar. Time windows are written to
 * viewFrom/viewTo, clamped, mirrored in the horizontal scroll bar with its signals blocked, and
 * redrawn by PrintBar. A pin's row comes from traceRowsOf(form2), where 0 means the pin has no
 * row.
 */
#include "compare/CompareWindow.h"

#include "mainwindow/Form1.h"
#include "mainwindow/Form1View.h"
#include "mainwindow/TimeAxis.h"
#include "mainwindow/Traces.h"
#include "mainwindow/ViewExtensions.h"
#include "ui/DrawingSurface.h"

#include <QDockWidget>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSizeGrip>
#include <QStatusBar>
#include <algorithm>

namespace {

class Form1CompareWindow : public CompareWindow {
public:
    Form1CompareWindow(Form1& form1, LazyForm<Form2>& form2) : form1_(form1), form2_(form2) {}

    int32_t viewFrom() const override { return form1_.viewFrom; }
    int32_t viewTo() const override { return form1_.viewTo; }

    // Clamping comes before fitting the scroll bar, so the bar and the redraw both see the final
    // window.
    void showTimes(int32_t from, int32_t to) override {
        form1_.viewFrom = from;
        form1_.viewTo = to;
        clampEnd(form1_.viewFrom, form1_.viewTo);
        {
            // The scroll bar only follows: its Change would snap the start to a scroll unit.
            const QSignalBlocker blocker(form1_.HScroll1);
            fitScrollBar(form1_);
            form1_.HScroll1->setValue(scrollValueOf(form1_.viewFrom));
        }
        form1_.PrintBar();
    }

    // A row r shows whole when value < r <= value + page; e.g. value 5 and page 10 show rows 6 to
    // 15, so row 3 scrolls to 2 (row 3 first) and row 20 scrolls to 10 (row 20 last).
    bool showPinRow(int pin) override {
        const int16_t row = traceRowsOf(form2_)[size_t(pin)];
        if (row == 0)
            return false;
        QScrollBar* rows = form1_.VScroll1;
        // PrintBar fits the rows' scroll bar: its page is the rows that show whole.
        const int page = std::max(1, rows->pageStep());
        if (row <= rows->value())
            rows->setValue(row - 1);
        else if (row > rows->value() + page)
            rows->setValue(row - page);
        return true;
    }

    QRect pinLabel(int pin) const override {
        const int16_t row = traceRowsOf(form2_)[size_t(pin)];
        // Rows at or above the scroll value are scrolled out of sight, so they have no label to
        // point at.
        if (row == 0 || row <= form1_.VScroll1->value())
            return {};
        const QLabel* label = form1_.WaveInfo[size_t(row)];
        return label->isHidden() ? QRect() : label->geometry();
    }

    // The label is made on the first call, parented to the bar, and reused through status_ after
    // that.
    void showStatus(const QString& text) override {
        QStatusBar* bar = quietStatusBar(form1_);
        if (!status_) {
            status_ = new QLabel(bar);
            status_->setObjectName(QStringLiteral("compareStatus"));
            bar->addWidget(status_);
        }
        status_->setText(text);
        status_->setVisible(!text.isEmpty());
        if (!text.isEmpty()) {
            bar->show();
            return;
        }
        // The bar goes too unless it shows something else.
        for (QWidget* w : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!qobject_cast<QSizeGrip*>(w) && !w->isHidden())
                return;
        // Reached only with an empty text and no visible child but a size grip; a temporary
        // message still keeps the bar up.
        if (bar->currentMessage().isEmpty())
            bar->hide();
    }

    void addDock(QDockWidget* dock) override {
        form1_.addDockWidget(Qt::BottomDockWidgetArea, dock);
    }

private:
    Form1& form1_;
    LazyForm<Form2>& form2_;
    QLabel* status_ = nullptr;
};

} // namespace

std::unique_ptr<CompareWindow> compareWindowOf(Form1& form1, LazyForm<Form2>& form2) {
    return std::make_unique<Form1CompareWindow>(form1, form2);
}
