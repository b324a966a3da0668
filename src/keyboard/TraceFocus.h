#pragma once

#include "ui/DrawingSurface.h"

#include <QObject>

class MainView;

// The trace area as a stop of the main window's Tab order: Tab reaches it, and while it holds the
// keyboard a dotted frame runs inside its edge, so that the navigation keys are seen to act on it.
class TraceFocus : public QObject, public ViewLayer {
    Q_OBJECT
public:
    explicit TraceFocus(MainView& view);
    ~TraceFocus() override;

    void paintLayer(QPainter& painter) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainView& view_;
    // The focus came by the keyboard; the window's own first focus shows no frame.
    bool byKeyboard_ = false;
};
