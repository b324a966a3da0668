#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRect>

// Counts the paints of the widgets it filters and the pixels they cover: a repaint of what
// changed shows as a small share of the widget. Shared by the tests and the benchmarks.
class PaintedArea : public QObject {
public:
    long pixels = 0;
    long paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += long(r.width()) * r.height();
        }
        return false;
    }
};
