/*
 * Builds the main window and handles its start and its end. The constructor lays out the drawing
 * surface with its labels, scroll bar and zoom buttons, then the menus, where each of the seven
 * pin lists gets only item 0. Form_Load must run after that: it adds the remaining pin items
 * before ResetData, because ResetData touches every slot from 0 to PinCount-1. Closing goes
 * through closeEvent and endProgram, which share the ending_ flag so that the program's own
 * closing of the window is let through.
 */
#include "mainwindow/Form1.h"

#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "ui/DrawingSurface.h"
#include "ui/Platform.h"
#include "ui/Twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Positions and sizes are given in the form's design units and pass through px. The white palette
// with auto-fill makes the label opaque over the surface, and its text starts at the top left.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                  int width, int height) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(px(left), px(top), px(width), px(height));
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, Qt::white);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

// Only references to the other forms are kept, and none of them is made here. Controls come before
// menus, and both are built before Form_Load runs.
Form1::Form1(SignalStore& store, Platform& platform, LazyForm<Form2>& form2, LazyForm<Form3>& form3,
             LazyForm<Form4>& form4, LazyForm<Form5>& form5)
    : store_(store), platform_(platform), form2_(form2), form3_(form3), form4_(form4),
      form5_(form5) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AppTitle);
    setGeometry(px(810), px(1380), px(8325), px(5310));
    createControls();
    createMenus();
}

Form1::~Form1() = default;

void Form1::createControls() {
    surface = new DrawingSurface(this);
    surface->setObjectName(QStringLiteral("surface"));
    setCentralWidget(surface);
    connect(surface, &DrawingSurface::redrawRequested, this, &Form1::Form_Paint);
    connect(surface, &DrawingSurface::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) {
                Form_MouseDown(int(button), int(shift), x, y);
            });
    connect(surface, &DrawingSurface::mouseMoved, this,
            [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, float x, float y) {
                Form_MouseMove(int(buttons), int(shift), x, y);
            });
    connect(surface, &DrawingSurface::mouseReleased, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) {
                Form_MouseUp(int(button), int(shift), x, y);
            });

    // Label2 is restyled after makeLabel has set it up, so its yellow background, box frame and
    // 12-point font replace the white default.
    Label2 = makeLabel(surface, QStringLiteral("Label2"), QString(), 120, 120, 975, 375);
    {
        QPalette pal = Label2->palette();
        pal.setColor(QPalette::Window, QColor(255, 255, 128));
        Label2->setPalette(pal);
        Label2->setFrameShape(QFrame::Box);
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPointSize(12);
        Label2->setFont(font);
    }
    Label1 =
        makeLabel(surface, QStringLiteral("Label1"), QStringLiteral("Label1"), 120, 480, 975, 255);
    Label3 =
        makeLabel(surface, QStringLiteral("Label3"), QStringLiteral("Label3"), 120, 720, 975, 255);
    // Label i is placed at 1080 + 240·i, so label 3 sits at 1800. Each is 495 high, which makes
    // neighbours overlap. Labels 11 to 15 are narrower (855 instead of 975). All start hidden.
    for (int i = 0; i < 16; ++i) {
        WaveInfo[size_t(i)] =
            makeLabel(surface, QStringLiteral("WaveInfo(%1)").arg(i), QStringLiteral("WaveInfo"),
                      120, 1080 + 240 * i, i <= 10 ? 975 : 855, 495);
        WaveInfo[size_t(i)]->hide();
    }

    HScroll1 = new QScrollBar(Qt::Horizontal, surface);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(px(1200), px(120), px(5055), px(255));
    // With the range top at 9900 and a page step of 100, a full page at the end reaches 10000, the
    // same as ResetData's default viewTo.
    HScroll1->setRange(0, 9900);
    HScroll1->setSingleStep(10);
    HScroll1->setPageStep(100);
    HScroll1->setValue(0);
    connect(HScroll1, &QScrollBar::valueChanged, this, &Form1::HScroll1_Change);

    ZoomIn = new QPushButton(QStringLiteral("Zoom In"), surface);
    ZoomIn->setObjectName(QStringLiteral("ZoomIn"));
    ZoomIn->setGeometry(px(6360), px(120), px(855), px(255));
    connect(ZoomIn, &QPushButton::clicked, this, &Form1::ZoomIn_Click);
    ZoomOut = new QPushButton(QStringLiteral("Zoom Out"), surface);
    ZoomOut->setObjectName(QStringLiteral("ZoomOut"));
    ZoomOut->setGeometry(px(7320), px(120), px(855), px(255));
    connect(ZoomOut, &QPushButton::clicked, this, &Form1::ZoomOut_Click);
    createNavigation();
}

// Lists the menu, the item array and the click handler of each of the seven pin lists, so that
// adding and resetting treat them alike. The menu pointers are copied when this is called, so it
// is only useful once createMenus has made the submenus.
std::array<Form1::PinMenuArray, 7> Form1::pinMenus() {
    return {{{mnuGestAddD, &mnuGestAddDPin, &Form1::mnuGestAddDPin_Click},
             {mnuGestAddA, &mnuGestAddAPin, &Form1::mnuGestAddAPin_Click},
             {mnuGestDel, &mnuGestDelPin, &Form1::mnuGestDelPin_Click},
             {mnuGestMod, &mnuGestModPin, &Form1::mnuGestModPin_Click},
             {mnuSigAddD, &mnuSigAddDPin, &Form1::mnuSigAddDPin_Click},
             {mnuSigAddA, &mnuSigAddAPin, &Form1::mnuSigAddAPin_Click},
             {mnuSigMod, &mnuSigModPin, &Form1::mnuSigModPin_Click}}};
}

void Form1::addPinItem(const PinMenuArray& array, int k) {
    // Every item starts as a reset leaves it: item 0 "Nessuno", shown and disabled, the others
    // hidden. Set before the item joins its menu, so that the menu has nothing to redo.
    auto* item = new QAction(Nessuno, array.menu);
    item->setObjectName(array.menu->objectName() + QStringLiteral("Pin(%1)").arg(k));
    // A reset sets these same states, so an item made here already matches a reset.
    item->setEnabled(k > 0);
    item->setVisible(k == 0);
    const auto handler = array.handler;
    // The handler and k are captured by value, so each item calls its own list's handler with its
    // own index.
    connect(item, &QAction::triggered, this, [this, handler, k] { (this->*handler)(k); });
    array.menu->addAction(item);
    (*array.items)[size_t(k)] = item;
}

void Form1::createMenus() {
    auto action = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    auto separator = [](QMenu* menu, const char* name) {
        QAction* a = menu->addSeparator();
        a->setObjectName(QLatin1String(name));
        return a;
    };
    auto submenu = [](QMenu* parent, const char* name, const QString& caption) {
        QMenu* m = parent->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };

    mnuFile = menuBar()->addMenu(QStringLiteral("&Apri"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileNew = action(mnuFile, "mnuFileNew", QStringLiteral("&Nuovo file"));
    mnuFileOpen = action(mnuFile, "mnuFileOpen", QStringLiteral("&Apri file ..."));
    mnuFileSaveAs = action(mnuFile, "mnuFileSaveAs", QStringLiteral("&Salva con nome ..."));
    mnuFileSpaceBar1 = separator(mnuFile, "mnuFileSpaceBar1");
    mnuFileExit = action(mnuFile, "mnuFileExit", QStringLiteral("&Esci"));
    mnuFileSpaceBar2 = separator(mnuFile, "mnuFileSpaceBar2");
    // These are seven recent-file slots, hidden and without a caption. Each one calls
    // mnuFileOld_Click with its own index i.
    for (int i = 0; i < 7; ++i) {
        QAction* item = mnuFile->addAction(QString());
        item->setObjectName(QStringLiteral("mnuFileOld(%1)").arg(i));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, i] { mnuFileOld_Click(i); });
        mnuFileOld[size_t(i)] = item;
    }
    // The usual desktop keys; the captions and access keys stay as designed.
    mnuFileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Save As is the only save command, so both Ctrl+S and Ctrl+Shift+S lead to it.
    mnuFileSaveAs->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    mnuFileExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(mnuFileNew, &QAction::triggered, this, &Form1::mnuFileNew_Click);
    connect(mnuFileOpen, &QAction::triggered, this, &Form1::mnuFileOpen_Click);
    connect(mnuFileSaveAs, &QAction::triggered, this, &Form1::mnuFileSaveAs_Click);
    connect(mnuFileExit, &QAction::triggered, this, &Form1::mnuFileExit_Click);

    mnuGest = menuBar()->addMenu(QStringLiteral("&Gestione Pin"));
    mnuGest->setObjectName(QStringLiteral("mnuGest"));
    mnuGestPref = action(mnuGest, "mnuGestPref", QStringLiteral("&Preferenze ..."));
    connect(mnuGestPref, &QAction::triggered, this, &Form1::mnuGestPref_Click);
    mnuGestSpaceBar = separator(mnuGest, "mnuGestSpaceBar");
    mnuGestAdd = submenu(mnuGest, "mnuGestAdd", QStringLiteral("&Aggiungi Pin"));
    mnuGestAddD = submenu(mnuGestAdd, "mnuGestAddD", QStringLiteral("Ingresso &Digitale"));
    mnuGestAddA = submenu(mnuGestAdd, "mnuGestAddA", QStringLiteral("Ingresso &Analogico"));
    mnuGestDel = submenu(mnuGest, "mnuGestDel", QStringLiteral("&Cancella Pin"));
    mnuGestMod = submenu(mnuGest, "mnuGestMod", QStringLiteral("&Modifica Pin"));

    mnuSig = menuBar()->addMenu(QStringLiteral("Gestione &Segnali"));
    mnuSig->setObjectName(QStringLiteral("mnuSig"));
    mnuSigAddD = submenu(mnuSig, "mnuSigAddD", QStringLiteral("Aggiungi Valore Digitale"));
    mnuSigAddA = submenu(mnuSig, "mnuSigAddA", QStringLiteral("Aggiungi Valore Analogico"));
    mnuSigMod = submenu(mnuSig, "mnuSigMod", QStringLiteral("Modifica Valore"));

    createViewMenu();

    // Only item 0 of each pin list exists until start-up creates the others.
    for (const PinMenuArray& array : pinMenus())
        addPinItem(array, 0);
}

// Adds items 1 to PinCount-1 to every pin list. It must run once, after createMenus has made item
// 0. A second call would add duplicate actions and overwrite the stored slots.
void Form1::createPinMenuItems() {
    for (const PinMenuArray& array : pinMenus())
        for (int k = 1; k < PinCount; ++k)
            addPinItem(array, k);
}

// The order matters here. createPinMenuItems must come before ResetData, which reads every item
// slot. readRecentFiles comes after startDirectory has been taken from the current directory.
void Form1::Form_Load() {
    recentCount = 0;
    documentModified = false;
    startDirectory = QDir::currentPath();
    createPinMenuItems();
    readRecentFiles();
    ResetData();
}

// Clearing bandX and selecting drops a rubber band whose mouse release may have happened while
// another window had the mouse.
void Form1::Form_Activate() {
    // Cancels a selection in progress; the view is drawn again because an editor may have
    // changed points while this window was inactive.
    bandX = -1;
    selecting = false;
    surface->requestRedraw();
}

// Puts the view back at 0 to 10000 and clears the store's counts. Every pin list goes back to a
// single disabled "Nessuno" item, and the hidden items are re-enabled so that they work once shown
// again.
void Form1::ResetData() {
    viewFrom = 0;
    viewTo = 10000;
    store_.clearCounts();
    for (const PinMenuArray& array : pinMenus()) {
        for (int k = 0; k < PinCount; ++k) {
            QAction* item = (*array.items)[size_t(k)];
            if (k > 0) {
                item->setVisible(false);
                item->setEnabled(true);
            } else {
                item->setVisible(true);
                item->setEnabled(false);
                item->setText(Nessuno);
            }
        }
    }
    // A configuration not made yet is made from the store when it is first needed.
    if (Form2* form2 = form2_.ifMade())
        form2->InizializzaForm2();
    InizializzaMenu();
    PrintBar();
}

// The first close calls endProgram. If endProgram went ahead, ending_ is still true and the close
// is accepted. If beforeEnd refused, endProgram has cleared ending_ and the close is ignored.
void Form1::closeEvent(QCloseEvent* event) {
    // Closing is refused only when unsaved changes could be kept nowhere and the person chose
    // to stay: otherwise the recent-file list is saved and the program ends. The program's own
    // end closes the window again; that close only passes through.
    if (!ending_)
        endProgram();
    if (ending_)
        event->accept();
    else
        event->ignore();
}

void Form1::endProgram() {
    // ending_ is set before beforeEnd runs, so any close that happens while it runs, or while
    // platform_.endProgram runs, passes straight through closeEvent. When beforeEnd is empty, the
    // program ends without asking.
    ending_ = true;
    if (beforeEnd && !beforeEnd()) {
        // The flag is cleared again so that a later close asks once more.
        ending_ = false;
        return;
    }
    // The recent-file list is written only on the path that really ends the program.
    writeRecentFiles();
    platform_.endProgram();
}
