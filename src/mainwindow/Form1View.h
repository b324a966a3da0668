#pragma once

#include "geometry/TimeAxis.h"
#include "geometry/Traces.h"
#include "mainwindow/Form1.h"
#include "signal/SignalStore.h"

#include <array>
#include <cstdint>

class Form2;
class QLabel;
class QString;

// Helpers shared by the view's source files of Form1 (time axis, traces, mouse).

// The geometry the last PrintBar left in the window's members.
inline ViewGeometry viewGeometryOf(const Form1& form) {
    return {form.viewFrom, form.viewTo,    form.pixelsPerUnit,
            form.plotLeft, form.plotRight, form.rulerY};
}

// Whether each pin by PinIndex is drawn, and its order, as the configuration dialog says now.
std::array<PinDisplay, PinCount> pinDisplaysOf(const Form2& form2);
// The row of each pin by PinIndex as PrintCurve places it, from what the configuration dialog
// says now; 0 for a pin not drawn.
std::array<int16_t, PinCount> traceRowsOf(const Form2& form2);
std::array<int16_t, PinCount> traceRowsOf(const LazyForm<Form2>& form2);

// Fits HScroll1's page, maximum and step to the current window; its value is left alone. A
// maximum lowered below the value makes the scroll bar pull the value down, which runs
// HScroll1_Change (and a redraw) before this returns.
void fitScrollBar(Form1& form);

// A label caption may hold a carriage return, which stands for a line break. The caption
// itself is kept in the label's "caption" property; the label shows it on two lines.
void setLabelCaption(QLabel* label, const QString& caption);
QString labelCaption(const QLabel* label);
