#pragma once

#include "app/Application.h"
#include "mainwindow/Form1.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "ui/DrawingSurface.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLineF>
#include <QList>
#include <initializer_list>
#include <utility>

// Helpers for the view tests: a surface of a known size, pins put straight into the store and
// the configuration dialog's fields, and the drawn lines read back.

// Gives the drawing surface an inner size (the main window stays hidden, so no layout undoes
// it) and draws the view.
inline void drawAt(Form1& w, int width, int height) {
    w.surface->resize(width, height);
    w.PrintBar();
}

// Puts points into pin i and marks it present, visible or not, with an order number text. The
// dialog's fields are set directly, whatever its own ordering would have chosen.
inline void putPin(Application& app, int i, int16_t type,
                   std::initializer_list<std::pair<int32_t, int16_t>> points, bool visible,
                   const QString& order) {
    SignalStore& store = app.store();
    int16_t n = 0;
    for (const auto& [time, value] : points)
        store.points[portOf(i)][bitOf(i)][n++] = {value, time};
    store.pin(i) = {n, type};
    app.form2().Check1[size_t(i)]->setEnabled(true);
    app.form2().Text1[size_t(i)]->setEnabled(true);
    app.form2().Check1[size_t(i)]->setChecked(visible);
    app.form2().Text1[size_t(i)]->setText(order);
}

inline QLineF lineOf(const Primitive& p) {
    return QLineF(p.x1, p.y1, p.x2, p.y2);
}

// The lines drawn in one colour, in drawing order.
inline QList<QLineF> linesIn(const DrawingSurface& surface, int16_t colour) {
    QList<QLineF> lines;
    for (const Primitive& p : surface.primitives())
        if (p.kind == Primitive::Kind::Line && p.colour == colour)
            lines.append(lineOf(p));
    return lines;
}
