#include "mainwindow/Form1.h"

#include "geometry/Traces.h"
#include "mainwindow/Form1View.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "ui/DrawingSurface.h"
#include "ui/NumberText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVariant>
#include <algorithm>

void setLabelCaption(QLabel* label, const QString& caption) {
    label->setProperty("caption", caption);
    QString shown = caption;
    label->setText(shown.replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

QString labelCaption(const QLabel* label) {
    return label->property("caption").toString();
}

std::array<int16_t, PinCount> traceRowsOf(const LazyForm<Form2>& form2) {
    // Until it is made no box is ticked, and an unticked pin has no row.
    const Form2* made = form2.ifMade();
    return made ? traceRowsOf(*made) : std::array<int16_t, PinCount>{};
}

std::array<PinDisplay, PinCount> pinDisplaysOf(const Form2& form2) {
    // Which pins are drawn, and their order, live only in the configuration dialog.
    std::array<PinDisplay, PinCount> pins;
    for (size_t i = 0; i < pins.size(); ++i)
        pins[i] = {form2.Check1[i]->isEnabled(), form2.Check1[i]->isChecked(),
                   valueOfText(form2.Text1[i]->text())};
    return pins;
}

std::array<int16_t, PinCount> traceRowsOf(const Form2& form2) {
    return traceRows(pinDisplaysOf(form2));
}

void Form1::PrintCurve() {
    const std::array<int16_t, PinCount> rows = traceRowsOf(form2_);
    // Rows scrolled off the top by VScroll1 are not drawn.
    const int16_t hiddenRows = fitRowScroll(*std::max_element(rows.begin(), rows.end()));

    std::array<bool, 16> used{};
    for (int i = 0; i < PinCount; ++i) {
        const int16_t r = rows[size_t(i)];
        if (r == 0 || r <= hiddenRows)
            continue;
        PrintPin(int16_t(portOf(i)), int16_t(bitOf(i)), r);
        used[size_t(r)] = true;
    }
    // Every label is hidden but those of used rows; setting each once spares a hide and show.
    for (size_t r = 0; r < used.size(); ++r)
        WaveInfo[r]->setVisible(used[r]);
}

void Form1::PrintPin(int16_t PortN, int16_t PinN, int16_t IndexPinWind) {
    const PinSlot& slot = store_.pins[PortN][PinN];
    const int16_t colour = traceColour(slot.type);

    // The row's place on the surface, once VScroll1 has scrolled rows off the top.
    const int16_t shownRow = int16_t(IndexPinWind - VScroll1->value());
    QLabel* label = WaveInfo[size_t(IndexPinWind)];
    label->move(label->x(), labelTop(rulerY, shownRow));
    setLabelCaption(label, waveCaption(PortN, PinN, slot.type));

    traceLines(store_.points[PortN][PinN], slot.pointCount, slot.type, viewGeometryOf(*this),
               shownRow, [this, colour](float x1, float y1, float x2, float y2) {
                   surface->line(x1, y1, x2, y2, colour);
               });
}
