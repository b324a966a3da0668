#pragma once

#include "editing/IntervalEdits.h"
#include "ui/DrawingSurface.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QAction;
class QMenu;
class QMouseEvent;
class QKeyEvent;
class Document;
class MainView;
class Platform;
class SignalStore;

// Editing on the traces, a mode of the main window turned on and off by "Modifica sulle tracce"
// (Ctrl+E) in the "&Modifica" menu. While it is on, a drag over an input pin's row selects a
// time interval of that pin instead of zooming, commands from a context menu and from keys work
// on the selection, and a transition of an input can be dragged to another time. Off, the mouse
// and the keys are the main window's own. Each command and each drag is one step of the history.
class TraceEditing : public QObject, public ViewLayer {
    Q_OBJECT
public:
    TraceEditing(MainView& view, Document& document, Platform& platform);
    ~TraceEditing() override;

    bool modeOn() const;
    void setModeOn(bool on);

    // The selection: a pin (-1 for none) and its interval.
    int selectedPin() const { return pin_; }
    Interval selection() const { return selection_; }
    void select(int pin, Interval s);

    // The commands on the selection; each does nothing without one, or on a pin it does not
    // suit.
    void setLevel(int16_t value);
    void setLow();
    void setHigh();
    void invert();
    void clock();
    void setValue();
    void ramp();
    void clear();
    void copy();
    void cut();
    void paste();
    void repeat();

    // The pin whose row lies under y on the surface, or -1; only rows of drawn pins count.
    int pinAt(float y) const;
    // The row each pin is drawn in, counted on the surface from the top (rows scrolled off the
    // top by VScroll1 left out); 0 for a pin not drawn.
    std::array<int16_t, PinCount> shownRows() const;
    // The top of a row's band on the surface: the band reaches RowPitch pixels down from there.
    float rowTop(int row) const;

    void paintLayer(QPainter& painter) override;

    QAction* mnuEditTraces = nullptr; // "Modifica sulle tracce", checkable
    QMenu* contextMenu = nullptr;     // the commands, on a right click in the mode

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Drag { None, Selecting, Edge };

    bool mousePress(const QMouseEvent& event);
    bool mouseMove(const QMouseEvent& event);
    bool mouseRelease();
    bool key(const QKeyEvent& event);
    void createContextMenu();
    void showContextMenu(const QPoint& globalPos);
    // The point of an input pin's transition within a few pixels of x, or -1.
    int edgeAt(int pin, float x) const;
    bool editable(int pin) const;
    bool analog(int pin) const;
    // The time under x, kept within the visible window; the window's end counts as the end of
    // the time range when it is the last time unit.
    int32_t boundAt(float x) const;
    // The bounds of the selection, "from-to", and that text in the time readout.
    QString boundsText() const;
    void showBounds();
    // Runs `edit` on the selected pin's points as one step named `what`; a pin that would hold
    // too many points is refused with the store's warning, nothing changed, and gives false.
    bool command(const QString& what, const std::function<bool(Points&)>& edit);
    // The selection's points removed, as one step named `what`.
    void clearSelection(const QString& what);
    // Reads the fields of a number dialog; false when cancelled.
    bool ask(const QString& title, const QStringList& labels, QStringList& texts);
    void warn(const QString& text);
    void storeChanged();

    SignalStore& store_;
    Platform& platform_;
    MainView& view_;
    Document& document_;
    int pin_ = -1;
    Interval selection_;
    Drag drag_ = Drag::None;
    int32_t anchor_ = 0;     // selecting: the time where the drag began
    int edge_ = -1;          // edge drag: the point moved
    int32_t edgeStart_ = 0;  // edge drag: its time before the drag
    int32_t edgeNow_ = 0;    // edge drag: its time now
    QStringList clockTexts_; // what the number dialogs showed last
    QStringList valueTexts_;
    QStringList rampTexts_;
    QStringList repeatTexts_;
};
