#pragma once

#include "measure/Cursors.h"
#include "signal/SignalStore.h"
#include "ui/DrawingSurface.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class Document;
class MainView;

// Measuring on the traces: the cursors A and B on the ruler with the values of every shown pin
// at them, their times and distance in the status bar, the pulse or value under the pointer in
// a box that follows it, and stepping A from transition to transition. Everything is painted as
// an overlay layer of the main window's surface and reaches its input through an input filter;
// the designed view is left as it is.
class MeasureTool : public QObject, public ViewLayer {
    Q_OBJECT
public:
    MeasureTool(MainView& view, Document& document);
    ~MeasureTool() override;

    Cursors cursors;

    // Puts a cursor at the time under the pointer (snapped to a transition of the pin under
    // it unless `snap` is false); with the pointer off the plot, at the middle of the window.
    void putCursor(Cursors::Which which, bool snap = true);
    // Moves A to the next or the previous transition (from A, else from the pointer's time)
    // of the pin under the pointer, or of every drawn pin when `anyPin` or when no pin is under
    // it, and scrolls the window to show it. False when there is none.
    bool stepToTransition(bool forward, bool anyPin);

    // What is shown, as text.
    QString readoutText() const;
    QString hoverText() const; // empty when the pointer is over nothing measurable
    // The values at the cursors beside the label of a pin's row (empty with no cursor); in
    // hexadecimal for an analog pin while the pointer is over them.
    QString valuesText(int pinIndex) const;

    QMenu* mnuMeasure = nullptr;
    QAction* mnuMeasureA = nullptr;
    QAction* mnuMeasureB = nullptr;
    QAction* mnuMeasureHide = nullptr;
    QAction* mnuMeasureNext = nullptr;
    QAction* mnuMeasurePrevious = nullptr;
    QLabel* readout = nullptr; // in the main window's status bar while a cursor is shown

    void paintLayer(QPainter& painter) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Something the layer paints: a cursor's line, its time on the ruler, the values beside a
    // label, or the box under the pointer.
    struct Mark {
        enum class Kind { Line, Flag, Values, Box } kind;
        QRect rect;
        QColor colour;
        QString text;
        Cursors::Which cursor = Cursors::A; // of a line or a time on the ruler
        float x = 0;                        // of a line
    };

    void createMenu(MainView& view);
    bool mouse(QEvent* event);
    bool key(int keyCode, Qt::KeyboardModifiers modifiers);
    // Repaints the layer where its marks were and where they are now.
    void refresh();
    void updateReadout();

    // The pin drawn in each shown row (index 1 ... 15 from the top of the plot), or -1.
    std::array<int, 16> shownPins() const;
    // The pin whose trace row lies under y, or -1.
    int pinAtY(float y) const;
    // Under the pointer, or -1.
    int pinUnderPointer() const;
    std::optional<int32_t> pointerTime() const;
    bool inRulerStrip(float x, float y) const;
    // The cursor whose line or time on the ruler lies under (x, y).
    std::optional<Cursors::Which> handleAt(float x, float y) const;
    // The time for a cursor put at x with the pointer at y: snapped to the nearest transition
    // of the pin under y (every drawn pin on the ruler) within reach.
    int32_t cursorTime(float x, float y, bool snap) const;
    const SignalPoint* pointsOf(int pinIndex) const;
    int countOf(int pinIndex) const;

    // Where the values beside the label of a shown row go.
    QRect valuesArea(int shownRow) const;
    QString valuesAt(int pinIndex, bool hexadecimal) const;
    std::vector<Mark> marks() const;
    static QRegion regionOf(const std::vector<Mark>& marks);

    SignalStore& store_;
    Document& document_;
    MainView& view_;
    std::optional<QPointF> pointer_; // over the surface, in its pixels
    std::optional<Cursors::Which> dragging_;
    QRegion painted_;          // where the last paint put marks
    bool statusShown_ = false; // the status bar was shown for the readout
};
