#pragma once

#include "ui/DrawingSurface.h"

#include <QObject>

class Form1;

// The trace area as a stop of the main window's Tab order: Tab reaches it, and while it holds the
// keyboard a dotted frame runs inside its edge, so that the navigation keys are seen to act on it.
class TraceFocus : public QObject, public ViewLayer {
    Q_OBJECT
public:
    explicit TraceFocus(Form1& form1);
    ~TraceFocus() override;

    void paintLayer(QPainter& painter) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form1& form1_;
    // The focus came by the keyboard; the window's own first focus shows no frame.
    bool byKeyboard_ = false;
};
