/*
 * Adapts the designed main window and the pin configuration form for the features. The constructor
 * ranks the designed menus and items with a property, so that addMenu and addAction can insert
 * each new entry before the first one of a higher rank; menus_ holds the menu that each place's
 * items go to. Time-window calls forward to Form1, or set its viewFrom and viewTo with the scroll
 * bar's signals blocked. windowChanged is sent when the surface is cleared and the window differs
 * from the one last announced. Row queries turn the traces' rows into rows on the surface by
 * subtracting the row scroll bar's value.
 */
#include "view/MainView.h"

#include "mainwindow/Form1.h"
#include "mainwindow/Form1View.h"
#include "mainwindow/ViewExtensions.h"
#include "pinconfig/Form2.h"
#include "ui/DrawingSurface.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSizeGrip>
#include <QStatusBar>
#include <algorithm>
#include <cmath>

namespace {

// Where an item or a menu stands: its place on the menu bar, its section inside a menu.
const char* const RankProperty = "velkaroMenuRank";

// An item without the property ranks -1, which is never above a section or place rank, so it is
// never picked as an insertion point.
int rankOf(const QAction* action) {
    const QVariant rank = action->property(RankProperty);
    return rank.isValid() ? rank.toInt() : -1;
}

// Puts `action` into `actions`' owner before the first ranked item of a later rank.
QAction* placeBefore(const QList<QAction*>& actions, int rank) {
    // Equal ranks are passed over, so entries of one rank keep the order they were added in. When
    // no later rank exists, the result is null and the insert appends at the end.
    for (QAction* a : actions)
        if (rankOf(a) > rank)
            return a;
    return nullptr;
}

} // namespace

MainView::MainView(Form1& form1, LazyForm<Form2>& form2) : form1_(form1), form2_(form2) {
    // The designed menus hold File's place; the view menu is the window's own.
    for (QMenu* m : {form1.mnuFile, form1.mnuGest, form1.mnuSig})
        m->menuAction()->setProperty(RankProperty, int(MenuPlace::File));
    form1.mnuView->menuAction()->setProperty(RankProperty, int(MenuPlace::View));
    menus_[size_t(MenuPlace::File)] = form1.mnuFile;
    menus_[size_t(MenuPlace::View)] = form1.mnuView;
    // Items before Save As rank FileOpen; Save As and every item after it rank FileRest, so
    // FileSave items added later land between the two groups.
    bool rest = false;
    for (QAction* a : form1.mnuFile->actions()) {
        rest = rest || a == form1.mnuFileSaveAs;
        a->setProperty(RankProperty, rest ? MenuSection::FileRest : MenuSection::FileOpen);
    }
    for (QAction* a : form1.mnuView->actions())
        a->setProperty(RankProperty, MenuSection::ViewWindow);
    // shownFrom_ and shownTo_ start at -1, so the first clear announces any window that is not
    // exactly -1 to -1.
    connect(form1.surface, &DrawingSurface::cleared, this, [this] {
        if (form1_.viewFrom == shownFrom_ && form1_.viewTo == shownTo_)
            return;
        shownFrom_ = form1_.viewFrom;
        shownTo_ = form1_.viewTo;
        emit windowChanged(shownFrom_, shownTo_);
    });
}

MainView::~MainView() = default;

QMainWindow& MainView::window() {
    return form1_;
}

DrawingSurface& MainView::surface() {
    return *form1_.surface;
}

ViewGeometry MainView::geometry() const {
    return viewGeometryOf(form1_);
}

void MainView::showFrom(int32_t time) {
    // A negative time is raised to 0 before it becomes a scroll value.
    form1_.HScroll1->setValue(scrollValueOf(std::max(0, time)));
}

void MainView::showStart() {
    form1_.HScroll1->setValue(form1_.HScroll1->minimum());
}

void MainView::showEnd() {
    form1_.scrollToEnd();
}

void MainView::scrollTimeBy(int steps) {
    form1_.scrollTimeBy(steps);
}

void MainView::pageTimeBy(int pages) {
    form1_.pageTimeBy(pages);
}

void MainView::zoomAround(int32_t time, bool zoomIn) {
    form1_.zoomAround(time, zoomIn);
}

void MainView::showTimes(int32_t from, int32_t to) {
    form1_.viewFrom = from;
    form1_.viewTo = to;
    clampEnd(form1_.viewFrom, form1_.viewTo);
    {
        // The scroll bar only follows: its Change would snap the start to a scroll unit.
        const QSignalBlocker blocker(form1_.HScroll1);
        fitScrollBar(form1_);
        form1_.HScroll1->setValue(scrollValueOf(form1_.viewFrom));
    }
    form1_.PrintBar();
}

MainView::WindowState MainView::windowState() const {
    const QScrollBar& bar = *form1_.HScroll1;
    return {form1_.viewFrom,
            form1_.viewTo,
            {bar.value(), bar.maximum(), bar.singleStep(), bar.pageStep()}};
}

void MainView::restoreWindowState(const WindowState& state) {
    {
        // The scroll bar is set as a whole: its Change would move the window part way.
        const QSignalBlocker blocker(form1_.HScroll1);
        // The range is set before the value, so the value is not cut to the old maximum.
        form1_.HScroll1->setRange(0, state.scroll[1]);
        form1_.HScroll1->setSingleStep(state.scroll[2]);
        form1_.HScroll1->setPageStep(state.scroll[3]);
        form1_.HScroll1->setValue(state.scroll[0]);
    }
    form1_.viewFrom = state.viewFrom;
    form1_.viewTo = state.viewTo;
}

std::array<PinDisplay, PinCount> MainView::pinDisplays() const {
    return pinDisplaysOf(form2_.get());
}

std::vector<int> MainView::pinOrder() const {
    return pinsInOrder(pinDisplays());
}

std::array<int16_t, PinCount> MainView::rows() const {
    return traceRowsOf(form2_);
}

int MainView::hiddenRows() const {
    return form1_.VScroll1->value();
}

std::array<int16_t, PinCount> MainView::shownRows() const {
    std::array<int16_t, PinCount> shown = rows();
    const int hidden = hiddenRows();
    // A row at or above the number of hidden rows becomes 0. With 2 rows hidden, row 3 becomes 1
    // and row 2 becomes 0.
    for (int16_t& r : shown)
        r = int16_t(r > hidden ? r - hidden : 0);
    return shown;
}

std::array<int, MaxRows + 1> MainView::shownPins() const {
    std::array<int, MaxRows + 1> pins;
    pins.fill(-1);
    const std::array<int16_t, PinCount> shown = shownRows();
    // A later pin overwrites an earlier one in the same row, so the highest PinIndex sharing a row
    // wins. Slot 0 stays -1.
    for (int i = 0; i < PinCount; ++i)
        if (shown[size_t(i)] >= 1)
            pins[size_t(shown[size_t(i)])] = i;
    return pins;
}

int MainView::pinAt(float y) const {
    const double middle = form1_.rulerY + 20 - LevelSwing / 2.0;
    // Rounding puts each row's span half a pitch either side of middle + row × RowPitch. For
    // example, y = middle + 1.4 pitches gives floor(1.9) = 1.
    const int row = int(std::floor((y - middle) / RowPitch + 0.5));
    if (row < 1 || row > MaxRows)
        return -1;
    return shownPins()[size_t(row)];
}

QRect MainView::rowScrollArea() const {
    return form1_.VScroll1->isHidden() ? QRect() : form1_.VScroll1->geometry();
}

QRect MainView::labelArea(int shownRow) const {
    // Every label is taken to share the first label's x, width and height; only the top depends on
    // the row.
    const QLabel* label = form1_.WaveInfo[0];
    return QRect(label->x(), labelTop(form1_.rulerY, int16_t(shownRow)), label->width(),
                 label->height());
}

bool MainView::showPinRow(int pin) {
    const int16_t row = rows()[size_t(pin)];
    if (row == 0)
        return false;
    QScrollBar* bar = form1_.VScroll1;
    // PrintBar fits the rows' scroll bar: its page is the rows that show whole.
    const int page = std::max(1, bar->pageStep());
    // Rows count from 1, and the bar's value is the number of hidden rows, so a row shows whole
    // when value < row ≤ value + page. With value 3 and page 5, row 2 sets the value to 1 (it
    // becomes the top row), and row 10 sets it to 5 (it becomes the bottom row).
    if (row <= bar->value())
        bar->setValue(row - 1);
    else if (row > bar->value() + page)
        bar->setValue(row - page);
    return true;
}

QRect MainView::pinLabelArea(int pin) const {
    const int16_t row = rows()[size_t(pin)];
    if (row == 0 || row <= hiddenRows())
        return {};
    // The labels are indexed by the traces' row, not by the shown row.
    const QLabel* label = form1_.WaveInfo[size_t(row)];
    return label->isHidden() ? QRect() : label->geometry();
}

void MainView::setReadout(const QString& text) {
    form1_.Label2->setText(text);
}

QStatusBar* MainView::statusBar() {
    return quietStatusBar(form1_);
}

void MainView::hideIdleStatusBar() {
    QStatusBar* bar = statusBar();
    // Any visible direct child other than the size grip keeps the bar showing; an empty message
    // alone is not enough to hide it.
    for (QWidget* w : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QSizeGrip*>(w) && !w->isHidden())
            return;
    if (bar->currentMessage().isEmpty())
        bar->hide();
}

void MainView::addDock(QDockWidget* dock) {
    form1_.addDockWidget(Qt::BottomDockWidgetArea, dock);
}

void MainView::addLayer(ViewLayer* layer) {
    form1_.surface->addLayer(layer);
}

void MainView::removeLayer(ViewLayer* layer) {
    form1_.surface->removeLayer(layer);
}

void MainView::addInputFilter(QObject* filter) {
    installInputFilter(form1_, filter);
}

QMenu* MainView::addMenu(MenuPlace place, const QString& title, const QString& objectName) {
    QMenuBar* bar = form1_.menuBar();
    auto* m = new QMenu(title, bar);
    m->setObjectName(objectName);
    m->menuAction()->setProperty(RankProperty, int(place));
    bar->insertMenu(placeBefore(bar->actions(), int(place)), m);
    // The first menu of a place is the one its items go to.
    if (!menus_[size_t(place)])
        menus_[size_t(place)] = m;
    return m;
}

void MainView::addAction(MenuPlace place, QAction* action, int section) {
    QMenu* m = menus_[size_t(place)];
    // An added item's keys are its own: the items already there give them up.
    for (const QKeySequence& key : action->shortcuts())
        for (QAction* other : m->actions()) {
            QList<QKeySequence> keys = other->shortcuts();
            if (keys.removeAll(key) > 0)
                other->setShortcuts(keys);
        }
    action->setProperty(RankProperty, section);
    m->insertAction(placeBefore(m->actions(), section), action);
}

QMenu* MainView::menu(MenuPlace place) const {
    return menus_[size_t(place)];
}

void MainView::redraw() {
    form1_.PrintBar();
}

void MainView::requestRedraw() {
    // The surface is cleared before the redraw is requested, so the next paint runs PrintBar from
    // scratch.
    form1_.surface->clear();
    form1_.surface->requestRedraw();
}

void MainView::refreshMenus() {
    form1_.InizializzaMenu();
}

void MainView::resetDocument() {
    form1_.ResetData();
}

void MainView::openFile(const QString& path, FileKind kind) {
    form1_.ApriFile(path, kind);
}

QString MainView::caption() const {
    return form1_.windowTitle();
}

void MainView::setCaption(const QString& caption) {
    form1_.setWindowTitle(caption);
}

QString MainView::startDirectory() const {
    return form1_.startDirectory;
}

void MainView::saveAs() {
    form1_.mnuFileSaveAs_Click();
}

bool MainView::saveTo(const QString& N) {
    return form1_.saveTo(N);
}
