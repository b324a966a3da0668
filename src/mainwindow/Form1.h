#pragma once

#include "files/SafeFile.h"
#include "ui/LazyForm.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class DrawingSurface;
class Platform;
class SignalStore;
class Form2;
class Form3;
class Form4;
class Form5;

using PinMenu = std::array<QAction*, 24>;

// The main window: menu bar, time strip, ruler and pin traces. Its code is split by concern:
// Form1.cpp (design, start-up, reset), Form1_files.cpp (file commands, recent files),
// Form1_menus.cpp (pin and signal menus), Form1_view.cpp (time axis, zoom, scroll),
// Form1_traces.cpp (pin traces), Form1_mouse.cpp (mouse selection).
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    // Caption of item 0 of a pin list while it stands for no pin.
    static inline const QString Nessuno = QStringLiteral("Nessuno");

    // The pin configuration and the value editors are made the first time they are needed.
    Form1(SignalStore& store, Platform& platform, LazyForm<Form2>& form2, LazyForm<Form3>& form3,
          LazyForm<Form4>& form4, LazyForm<Form5>& form5);
    ~Form1() override;

    // Start-up and reset.
    void Form_Load();
    void Form_Activate();
    void ResetData();

    // File commands and the recent-file list.
    // `kind`: the program's own kept document is read by the links rule of its own files.
    void ApriFile(const QString& Nome, FileKind kind = FileKind::Chosen);
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSaveAs_Click();
    // The steps of "&Salva con nome ..." after its dialog: writes the store to N, then lists it,
    // names it in the caption and clears documentModified. False, with a warning, when the
    // file could not be written; nothing is changed then.
    bool saveTo(const QString& N);
    void mnuFileExit_Click();
    void mnuFileOld_Click(int Index);
    void readRecentFiles();
    void writeRecentFiles();
    void addRecentFile(const QString& N);
    // The caption of recent entry i as the list compares it (the name itself).
    QString oldCaption(int i) const;

    // Pin and signal menus.
    void InizializzaMenu();
    void mnuGestPref_Click();
    void mnuGestAddDPin_Click(int Index);
    void mnuGestAddAPin_Click(int Index);
    void mnuGestDelPin_Click(int Index);
    void mnuGestModPin_Click(int Index);
    void mnuSigAddDPin_Click(int Index);
    void mnuSigAddAPin_Click(int Index);
    void mnuSigModPin_Click(int Index);

    // Time axis, zoom and scroll.
    void PrintBar();
    void Form_Paint();
    void ZoomIn_Click();
    void ZoomOut_Click();
    void HScroll1_Change();

    // Pin traces.
    void PrintCurve();
    void PrintPin(int16_t PortN, int16_t PinN, int16_t IndexPinWind);

    // Mouse selection; X and Y are pixels of the drawing surface.
    void Form_MouseDown(int Button, int Shift, float X, float Y);
    void Form_MouseMove(int Button, int Shift, float X, float Y);
    void Form_MouseUp(int Button, int Shift, float X, float Y);

    // Navigation beyond the designed controls (Form1_navigation.cpp): the wheel and keys move
    // the window through HScroll1 and the zoom handlers; VScroll1 scrolls the trace rows when
    // they do not fit the window's height.
    void scrollTimeBy(int steps);               // steps of HScroll1's small change, < 0: back
    void pageTimeBy(int pages);                 // steps of HScroll1's large change
    void zoomAround(int32_t time, bool zoomIn); // a zoom button, then `time` kept in its place
    void mnuViewAll_Click();
    void scrollToEnd(); // the document's last point shown, with a margin after it
    // Fits VScroll1 to the last used row and returns the rows scrolled off the top.
    int16_t fitRowScroll(int16_t lastRow);

    // Window-level state.
    bool documentModified = false;
    int16_t recentCount = 0;
    std::array<QString, 7> RecentFiles;
    int32_t viewFrom = 0;   // first time unit of the visible window
    int32_t viewTo = 10000; // last time unit of the visible window
    float pixelsPerUnit = 0;
    int16_t plotLeft = 0;
    int16_t plotRight = 0;
    int16_t rulerY = 35;
    float anchorX = 0, anchorY = 0;
    float bandX = -1, bandY = 0; // moving corner of the rubber band; bandX -1: none drawn
    bool selecting = false;
    QString startDirectory;
    // Runs when the program is about to end, before the recent-file list is written; false
    // keeps the program running.
    std::function<bool()> beforeEnd;

    // Controls, by their design names.
    DrawingSurface* surface = nullptr; // the client area that the view draws on
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    std::array<QLabel*, 16> WaveInfo{};
    QScrollBar* HScroll1 = nullptr;
    QPushButton* ZoomIn = nullptr;
    QPushButton* ZoomOut = nullptr;
    QScrollBar* VScroll1 = nullptr; // rows scrolled off the top; shown only when rows overflow

    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileSpaceBar1 = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuFileSpaceBar2 = nullptr;
    std::array<QAction*, 7> mnuFileOld{};
    QMenu* mnuGest = nullptr;
    QAction* mnuGestPref = nullptr;
    QAction* mnuGestSpaceBar = nullptr;
    QMenu* mnuGestAdd = nullptr;
    QMenu* mnuGestAddD = nullptr;
    QMenu* mnuGestAddA = nullptr;
    QMenu* mnuGestDel = nullptr;
    QMenu* mnuGestMod = nullptr;
    QMenu* mnuSig = nullptr;
    QMenu* mnuSigAddD = nullptr;
    QMenu* mnuSigAddA = nullptr;
    QMenu* mnuSigMod = nullptr;
    PinMenu mnuGestAddDPin{};
    PinMenu mnuGestAddAPin{};
    PinMenu mnuGestDelPin{};
    PinMenu mnuGestModPin{};
    PinMenu mnuSigAddDPin{};
    PinMenu mnuSigAddAPin{};
    PinMenu mnuSigModPin{};
    QMenu* mnuView = nullptr;
    QAction* mnuViewAll = nullptr;
    QAction* mnuViewSpaceBar = nullptr;

signals:
    // A file command is putting a new document in the store (sent at its end, inside it): N is
    // the file it came from, empty for New and for an Open cancelled at its dialog.
    void documentOpened(const QString& N);
    // The document was written to N by a save.
    void documentSaved(const QString& N);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createMenus();
    // One of the seven pin lists: its submenu, its items and the handler of their clicks.
    struct PinMenuArray {
        QMenu* menu;
        PinMenu* items;
        void (Form1::*handler)(int);
    };
    std::array<PinMenuArray, 7> pinMenus();
    void addPinItem(const PinMenuArray& array, int k);
    void createPinMenuItems();
    void createNavigation();
    void createViewMenu();
    // The discard question when there are unsaved changes; true: go on.
    bool askDiscard(const QString& question);
    // The time of the document's last point; -1 when no pin holds points.
    int32_t lastPointTime() const;
    void setOldCaption(int i, const QString& caption);
    void endProgram();

    SignalStore& store_;
    Platform& platform_;
    LazyForm<Form2>& form2_;
    LazyForm<Form3>& form3_;
    LazyForm<Form4>& form4_;
    LazyForm<Form5>& form5_;
    bool ending_ = false; // the program is ending; a second close only passes through
};
