#pragma once

#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>

class Form1;
class Form2;
class QDockWidget;
template <class Form> class LazyForm;

// What going through the differences asks of the main window: its window of time, a pin's row
// and label, the status bar and a place for a dock. Times are time units, rectangles pixels of
// the drawing surface.
class CompareWindow {
public:
    virtual ~CompareWindow() = default;
    // The first and last time unit of the visible window.
    virtual int32_t viewFrom() const = 0;
    virtual int32_t viewTo() const = 0;
    // Shows the time units from `from` to `to` across the plot, exactly.
    virtual void showTimes(int32_t from, int32_t to) = 0;
    // Scrolls the rows so that the pin's row shows whole; false when the pin has no row.
    virtual bool showPinRow(int pin) = 0;
    // Where the pin's label is; empty when its row is not shown.
    virtual QRect pinLabel(int pin) const = 0;
    // Shows a text in the status bar until another one, or none when empty.
    virtual void showStatus(const QString& text) = 0;
    // Docks a panel under the traces.
    virtual void addDock(QDockWidget* dock) = 0;
};

// The main window as Form1 and the configuration dialog make it.
std::unique_ptr<CompareWindow> compareWindowOf(Form1& form1, LazyForm<Form2>& form2);
