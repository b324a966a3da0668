#pragma once

#include "geometry/TimeAxis.h"
#include "geometry/Traces.h"
#include "ui/LazyForm.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

enum class FileKind;
class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;
class QRect;
class QStatusBar;
class DrawingSurface;
class Form1;
class Form2;
class ViewLayer;

// The places of the menu bar that features add to, in their order on the bar. The designed
// menus ("&Apri", "&Gestione Pin", "Gestione &Segnali") stand in File's place.
enum class MenuPlace { File, Edit, View, Generate, Measure, Help };

// Sections inside a place's menu, in their order there; items of one section keep the order
// they were added in.
namespace MenuSection {
inline constexpr int FileOpen = 0;    // new and open
inline constexpr int FileSave = 1;    // saving to the document's own file
inline constexpr int FileRest = 2;    // save as, exit and the recent files
inline constexpr int EditHistory = 0; // undo and redo
inline constexpr int EditModes = 1;
inline constexpr int ViewWindow = 0; // the window of time
inline constexpr int ViewExport = 1;
inline constexpr int ViewImport = 2;
inline constexpr int ViewPanels = 3;
inline constexpr int ViewCompare = 4;
} // namespace MenuSection

// What the features see of the main window: the window of time shown and its mapping to pixels,
// the rows of the pins, the drawing surface's layers, the input filters, the menus by named
// place, and the designed steps that show the document again. Only this class and the
// application reach the main window's members.
class MainView : public QObject {
    Q_OBJECT
public:
    MainView(Form1& form1, LazyForm<Form2>& form2);
    ~MainView() override;

    // The main window, as a parent for dialogs and docks.
    QMainWindow& window();
    DrawingSurface& surface();

    // The window of time shown and how it maps to pixels, as the last PrintBar left it.
    ViewGeometry geometry() const;
    // Moves the window so that it begins at `time` (to the scroll bar's grain), keeping its
    // width; the window is drawn again.
    void showFrom(int32_t time);
    // The window at the document's start, or its end with a margin after the last point.
    void showStart();
    void showEnd();
    void scrollTimeBy(int steps);
    void pageTimeBy(int pages);
    void zoomAround(int32_t time, bool zoomIn);
    // Shows the time units from `from` to `to` across the plot, exactly (its end kept within
    // the largest time); the scroll bar follows and the window is drawn again.
    void showTimes(int32_t from, int32_t to);

    // The window and the scroll bar as a whole-document step keeps them.
    struct WindowState {
        int32_t viewFrom = 0, viewTo = 0;
        std::array<int, 4> scroll{}; // value, maximum, small and large change
    };
    WindowState windowState() const;
    // Puts a kept window back without drawing; the next PrintBar shows it.
    void restoreWindowState(const WindowState& state);

    // The pins' displays, as the configuration dialog says now (made if it was not): the one
    // place that the picture and the CSV columns read them from, as the traces do.
    std::array<PinDisplay, PinCount> pinDisplays() const;
    // Every pin, by order number, ties by PinIndex: the traces' order.
    std::vector<int> pinOrder() const;
    // The row of each pin by PinIndex as the traces place it; 0 for a pin not drawn.
    std::array<int16_t, PinCount> rows() const;
    // Rows scrolled off the top by the row scroll bar.
    int hiddenRows() const;
    // The row each pin is drawn in, counted on the surface from the top (rows scrolled off the
    // top left out); 0 for a pin not drawn.
    std::array<int16_t, PinCount> shownRows() const;
    // The pin drawn in each shown row (-1: none); of pins sharing a row, the one drawn last,
    // whose label shows.
    std::array<int, MaxRows + 1> shownPins() const;
    // The pin whose row lies under y on the surface (half a row pitch either side of the middle
    // of its trace), or -1.
    int pinAt(float y) const;
    // The row scroll bar's area on the surface while it shows; empty otherwise.
    QRect rowScrollArea() const;
    // Where the label of a shown row lies on the surface.
    QRect labelArea(int shownRow) const;
    // Scrolls the rows so that the pin's row shows whole; false when the pin has no row.
    bool showPinRow(int pin);
    // Where the pin's label is on the surface; empty when its row is not shown.
    QRect pinLabelArea(int pin) const;
    // The configuration dialog, made the first time it is asked for.
    LazyForm<Form2>& pinConfig() { return form2_; }

    // The time readout beside the ruler.
    void setReadout(const QString& text);
    // The window's status bar, hidden until something is put in it.
    QStatusBar* statusBar();
    // Hides the status bar unless something in it still shows.
    void hideIdleStatusBar();
    void addDock(QDockWidget* dock);

    // Extension points: a layer painted over the traces, after PrintBar's drawing; an input
    // filter that sees the window's mouse and key events before its own handlers (filters
    // added later see them first).
    void addLayer(ViewLayer* layer);
    void removeLayer(ViewLayer* layer);
    void addInputFilter(QObject* filter);

    // A menu of its own in a place of the menu bar.
    QMenu* addMenu(MenuPlace place, const QString& title, const QString& objectName);
    // An item in a place's menu, in its section. Its shortcuts are taken from the items
    // already there.
    void addAction(MenuPlace place, QAction* action, int section = 0);
    QMenu* menu(MenuPlace place) const;

    // The designed steps that show the document again.
    void redraw();        // PrintBar now
    void requestRedraw(); // PrintBar at the next paint
    void refreshMenus();  // InizializzaMenu
    void resetDocument(); // ResetData
    // The designed open of a file by its path ("Apri file ..." after the dialog).
    void openFile(const QString& path, FileKind kind);
    QString caption() const;
    void setCaption(const QString& caption);
    QString startDirectory() const;
    // "&Salva con nome ..." and its steps after the dialog.
    void saveAs();
    bool saveTo(const QString& N);

signals:
    // The window of time shown moved or changed its width.
    void windowChanged(int32_t viewFrom, int32_t viewTo);

private:
    void placeMenu(MenuPlace place, QMenu* menu);

    Form1& form1_;
    LazyForm<Form2>& form2_;
    std::array<QMenu*, 6> menus_{};
    int32_t shownFrom_ = -1, shownTo_ = -1;
};
