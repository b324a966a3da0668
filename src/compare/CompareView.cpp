/*
 * Compares the document's own store against a reference pin file and shows the result in the main
 * window. compareWith reads the reference into a new store, watches its file, makes the dock once,
 * and recompute runs compareStores; differencesChanged then rebuilds the walk order, the dock's
 * list and the status text. Document changes, new tolerances and rewrites of the file all end in
 * recompute, the first and last through single-shot timers so a burst of signals is handled once.
 * step and goTo move through the differences via walk_, walkStep_ and current_, which is -1 or an
 * index into differences_, and paintLayer draws the reference's traces, the shading and the
 * outline as a layer of the view. comparing_ gates navigation, keys, painting and recomputing.
 */
#include "compare/CompareView.h"

#include "compare/DifferenceList.h"
#include "files/LoadDetails.h"
#include "files/PinFile.h"
#include "geometry/Traces.h"
#include "signal/SignalStore.h"
#include "ui/Platform.h"
#include "view/Document.h"
#include "view/MainView.h"
#include "view/TimeUnit.h"

#include <QAction>
#include <QDockWidget>
#include <QFileSystemWatcher>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <numeric>

namespace {

// How long a file written again is left before it is read: a writer may write it in pieces.
constexpr int ReloadDelay = 100; // ms

const QString OpenFilter =
    QStringLiteral("Pin File|*.in;*.out|Pin Input File|*.in|Pin Output File|*.out");

} // namespace

// store_ refers to the document's store; reference_ starts as an empty store so reference() and
// paintLayer have an object before the first comparison.
CompareView::CompareView(MainView& view, Document& document, Platform& platform)
    : store_(document.store()), document_(document), platform_(platform), view_(view),
      reference_(std::make_unique<SignalStore>(platform)) {
    auto* bar = new QAction(this);
    bar->setSeparator(true);
    bar->setObjectName(QStringLiteral("mnuViewCompareSpaceBar"));
    view.addAction(MenuPlace::View, bar, MenuSection::ViewCompare);
    // Makes one item, names it, connects it to its handler and puts it in the View menu's compare
    // section.
    const auto item = [this](const char* name, const QString& caption,
                             void (CompareView::*handler)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        view_.addAction(MenuPlace::View, a, MenuSection::ViewCompare);
        return a;
    };
    mnuViewCompare = item("mnuViewCompare", QStringLiteral("Con&fronta con ..."),
                          &CompareView::mnuViewCompare_Click);
    // The keys are taken by the input filter; the captions show them.
    mnuViewCompareNext = item("mnuViewCompareNext", QStringLiteral("Differenza &successiva\tN"),
                              &CompareView::mnuViewCompareNext_Click);
    mnuViewComparePrevious =
        item("mnuViewComparePrevious", QStringLiteral("Differenza p&recedente\tShift+N"),
             &CompareView::mnuViewComparePrevious_Click);
    mnuViewCompareTolerance =
        item("mnuViewCompareTolerance", QStringLiteral("&Tolleranza del confronto ..."),
             &CompareView::mnuViewCompareTolerance_Click);
    mnuViewCompareList = item("mnuViewCompareList", QStringLiteral("&Elenco delle differenze"),
                              &CompareView::mnuViewCompareList_Click);
    // Checkable so its check mark can follow whether the dock is shown.
    mnuViewCompareList->setCheckable(true);
    mnuViewCompareClose = item("mnuViewCompareClose", QStringLiteral("Chi&udi confronto"),
                               &CompareView::mnuViewCompareClose_Click);
    // Asks for a whole number from 0 to MaxTime in steps of 1; a cancelled dialog gives nothing.
    // Being a public member, it can be replaced by a caller.
    askTolerance = [this](int32_t current) -> std::optional<int32_t> {
        bool ok = false;
        const int value = QInputDialog::getInt(
            &view_.window(), AppTitle,
            QStringLiteral("Differenze ignorate a ogni cambio (unità di tempo):"), current, 0,
            MaxTime, 1, &ok);
        return ok ? std::optional<int32_t>(value) : std::nullopt;
    };
    // The filter lets N and Shift+N reach eventFilter; the layer lets the view call paintLayer.
    view.addInputFilter(this);
    view.addLayer(this);
    // A document change only schedules the comparison, which then runs after the change is
    // complete.
    connect(&document, &Document::changed, this, &CompareView::scheduleRecompute);
    connect(&document, &Document::timeUnitChanged, this, &CompareView::timeUnitChanged);
    // comparing_ is still false here, so Next, Previous, List and Close start disabled.
    updateActions();
}

CompareView::~CompareView() {
    view_.removeLayer(this);
}

// Compare and Tolerance stay enabled in every state; the others work only on a comparison in
// progress.
void CompareView::updateActions() {
    for (QAction* a :
         {mnuViewCompareNext, mnuViewComparePrevious, mnuViewCompareList, mnuViewCompareClose})
        a->setEnabled(comparing_);
}

void CompareView::mnuViewCompare_Click() {
    const FileChoice choice = platform_.openFileDialog(OpenFilter, DialogFileMustExist);
    if (!choice.cancelled())
        compareWith(choice.fullName);
}

// The file is read into a new store first, so a file that cannot be read leaves the current
// reference and comparison as they were.
bool CompareView::compareWith(const QString& fileName) {
    auto reference = std::make_unique<SignalStore>(platform_);
    PinFileDetails details;
    const PinFileLoad load = readPinFile(*reference, fileName, {}, &details);
    if (!load.readable) {
        platform_.messageBox(QStringLiteral("Impossibile leggere il file ") + fileName +
                                 QStringLiteral("."),
                             MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    // A readable file with wrong lines still becomes the reference after the warning.
    if (load.errors != 0) {
        // Its wrong lines are listed as the open command lists them; the rest is compared.
        platform_.beep();
        platform_.messageBoxWithDetails(pinFileReport(load.errors), details.text(), MsgButtons::Ok,
                                        MsgIcon::Warning);
    }
    // Sorted the same way as the store read again in referenceFileChanged.
    sortPins(*reference);
    reference_ = std::move(reference);
    comparing_ = true;
    // The old current index refers to the old differences, so it is dropped and recompute has
    // nothing to keep.
    current_ = -1;
    referenceName_ = fileName;
    // The watcher is made once; only the current reference's path stays in it, the earlier one
    // removed first.
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        connect(watcher_, &QFileSystemWatcher::fileChanged, this,
                &CompareView::referenceFileChanged);
    }
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    watcher_->addPath(fileName);
    // The dock and its connections are made at the first comparison only; later comparisons reuse
    // them.
    if (!dock_) {
        dock_ = new DifferenceDock(&view_.window());
        dock_->model.setTimeUnit(document_.timeUnit());
        view_.addDock(dock_);
        // The item follows the dock's close box too.
        connect(dock_->toggleViewAction(), &QAction::toggled, mnuViewCompareList,
                &QAction::setChecked);
        // A difference opened in the list is gone to, and a tolerance chosen there compares again.
        connect(dock_, &DifferenceDock::opened, this, &CompareView::goTo);
        connect(dock_, &DifferenceDock::toleranceChosen, this, &CompareView::setTolerance);
    }
    dock_->show();
    // Each new comparison shows the list again, even if it was hidden before.
    mnuViewCompareList->setChecked(true);
    recompute();
    updateActions();
    // The summary comes after recompute so it tells of the differences just found, plus the pins
    // in only one of the two stores.
    platform_.messageBox(compareSummary(differences_, pinsInOneOnly(*reference_, store_)),
                         MsgButtons::Ok, MsgIcon::Information);
    return true;
}

// Before the first comparison there is no dock and the item does nothing.
void CompareView::mnuViewCompareList_Click() {
    if (dock_)
        dock_->setVisible(mnuViewCompareList->isChecked());
}

void CompareView::mnuViewCompareTolerance_Click() {
    const std::optional<int32_t> chosen = askTolerance(tolerance_);
    if (!chosen)
        return;
    setTolerance(*chosen);
}

// The tolerance is kept even while not comparing, so the next comparison uses it.
void CompareView::setTolerance(int32_t tolerance) {
    tolerance_ = tolerance;
    if (comparing_)
        recompute();
}

// The reference store is kept; only the differences, the watch and the display go.
// differencesChanged sets current_ to -1 because the list is now empty and clears the list and
// status.
void CompareView::mnuViewCompareClose_Click() {
    comparing_ = false;
    differences_.clear();
    if (watcher_ && !watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    differencesChanged();
    if (dock_)
        dock_->hide();
    mnuViewCompareList->setChecked(false);
    updateActions();
    view_.surface().updateLayers();
}

void CompareView::scheduleRecompute() {
    // The store's change is announced inside the command: the comparison follows it after.
    if (!comparing_ || recomputePending_)
        return;
    // Several changes before the event loop runs give one recompute; comparing_ is checked again
    // because the comparison may have been closed meanwhile.
    recomputePending_ = true;
    QTimer::singleShot(0, this, [this] {
        recomputePending_ = false;
        if (comparing_)
            recompute();
    });
}

void CompareView::referenceFileChanged() {
    if (reloadPending_)
        return;
    // Signals arriving within ReloadDelay of the first give a single read.
    reloadPending_ = true;
    QTimer::singleShot(ReloadDelay, this, [this] {
        reloadPending_ = false;
        if (!comparing_)
            return;
        // A file replaced by a rename is no longer watched under its name.
        if (!watcher_->files().contains(referenceName_))
            watcher_->addPath(referenceName_);
        auto reference = std::make_unique<SignalStore>(platform_);
        // Gone or unreadable for now: the reference last read stays.
        if (!readPinFile(*reference, referenceName_).readable)
            return;
        sortPins(*reference);
        reference_ = std::move(reference);
        recompute();
    });
}

// The difference gone to survives only if an equal one, all five fields the same, is in the new
// list; a change elsewhere keeps it, a change that moves its `to` drops it to -1.
void CompareView::recompute() {
    // The reference is what is expected of the document; the difference gone to stays while
    // it is still there.
    const bool wasAt = current_ >= 0;
    // Copied before differences_ is replaced, since the index would then point into the new list.
    const Difference was = wasAt ? differences_[size_t(current_)] : Difference{};
    differences_ = compareStores(*reference_, store_, tolerance_);
    current_ = -1;
    if (wasAt) {
        const auto same = std::find(differences_.begin(), differences_.end(), was);
        if (same != differences_.end())
            current_ = int(same - differences_.begin());
    }
    differencesChanged();
    view_.surface().updateLayers();
}

// walk_ orders the indices by start time, then pin, and walkStep_ is its inverse: differences (pin
// 0, from 500), (pin 2, from 100), (pin 2, from 700) give walk_ 1, 0, 2 and walkStep_ 1, 0, 2.
void CompareView::differencesChanged() {
    walk_.resize(differences_.size());
    std::iota(walk_.begin(), walk_.end(), 0);
    std::sort(walk_.begin(), walk_.end(), [this](int a, int b) {
        const Difference& x = differences_[size_t(a)];
        const Difference& y = differences_[size_t(b)];
        return std::pair(x.from, x.pin) < std::pair(y.from, y.pin);
    });
    walkStep_.resize(differences_.size());
    for (size_t i = 0; i < walk_.size(); ++i)
        walkStep_[size_t(walk_[i])] = int(i);
    // An empty list can hold no current difference.
    if (differences_.empty())
        current_ = -1;
    if (dock_) {
        dock_->setDifferences(&differences_, tolerance_);
        dock_->select(current_);
    }
    showStatus(current_ >= 0 ? statusText(current_) : QString());
}

// Only the way times are shown changes; the differences are kept in time units and are not
// compared again.
void CompareView::timeUnitChanged() {
    if (dock_)
        dock_->model.setTimeUnit(document_.timeUnit());
    if (comparing_ && current_ >= 0)
        showStatus(statusText(current_));
}

// The label is made in the status bar when first needed; empty text hides it and leaves the bar to
// hideIdleStatusBar, other text shows the bar.
void CompareView::showStatus(const QString& text) {
    QStatusBar* bar = view_.statusBar();
    if (!status_) {
        status_ = new QLabel(bar);
        status_->setObjectName(QStringLiteral("compareStatus"));
        bar->addWidget(status_);
    }
    status_->setText(text);
    status_->setVisible(!text.isEmpty());
    if (text.isEmpty())
        view_.hideIdleStatusBar();
    else
        bar->show();
}

int32_t CompareView::marked() const {
    return current_ >= 0 ? differences_[size_t(current_)].from : -1;
}

// The length is worked out in 64 bits and left out for a stretch to EndOfTime: 4061–4064 shows
// "(3)", plus a length in seconds when the document has secondsPerUnit.
QString CompareView::statusText(int difference) const {
    const Difference& d = differences_[size_t(difference)];
    QString stretch = timeText(d.from) + QStringLiteral("–") + timeText(d.to);
    if (d.to != EndOfTime) {
        stretch += QStringLiteral(" (") + QString::number(int64_t(d.to) - d.from);
        if (const std::optional<double> s = document_.secondsPerUnit())
            stretch += QStringLiteral(", ") +
                       siText(double(int64_t(d.to) - d.from) * *s, QStringLiteral("s"));
        stretch += QLatin1Char(')');
    }
    // The number is the place in the walk plus one, not the index in differences_.
    return QStringLiteral("Differenza %1 di %2 · %3 · %4 · atteso %5, ottenuto %6")
        .arg(walkStep_[size_t(difference)] + 1)
        .arg(differences_.size())
        .arg(pinTitle(d.pin), stretch, differenceValueText(d.expected),
             differenceValueText(d.actual));
}

void CompareView::mnuViewCompareNext_Click() {
    step(true);
}

void CompareView::mnuViewComparePrevious_Click() {
    step(false);
}

// With a current difference it moves one place in walk_; without one it starts from the window
// shown.
void CompareView::step(bool forwards) {
    if (!comparing_)
        return;
    if (walk_.empty()) {
        platform_.beep();
        return;
    }
    const int count = int(walk_.size());
    int next = -1;
    if (current_ >= 0) {
        next = walkStep_[size_t(current_)] + (forwards ? 1 : -1);
    } else {
        // From the window: the first difference from its start on, or the last up to its end.
        const ViewGeometry g = view_.geometry();
        const int32_t from = g.viewFrom, to = g.viewTo;
        // Only one of the two loops runs: forwards takes the first in walk order starting at or
        // after viewFrom, backwards the last starting at or before viewTo.
        for (int i = 0; i < count && forwards && next < 0; ++i)
            if (differences_[size_t(walk_[size_t(i)])].from >= from)
                next = i;
        for (int i = count - 1; i >= 0 && !forwards && next < 0; --i)
            if (differences_[size_t(walk_[size_t(i)])].from <= to)
                next = i;
        // Nothing found puts `next` past the matching end, so the question below is asked.
        if (next < 0)
            next = forwards ? count : -1;
    }
    // Past either end it asks whether to wrap; Yes goes to the first or last difference, No leaves
    // current_ as it was.
    if (next >= count || next < 0) {
        const QString where =
            current_ >= 0 ? (forwards ? QStringLiteral("Non ci sono altre differenze dopo questa "
                                                       "(%1 di %1).")
                                            .arg(count)
                                      : QStringLiteral("Non ci sono altre differenze prima di "
                                                       "questa (1 di %1).")
                                            .arg(count))
                          : (forwards ? QStringLiteral("Non ci sono differenze da qui alla fine.")
                                      : QStringLiteral("Non ci sono differenze prima di qui."));
        const QString question = where + (forwards ? QStringLiteral("\rRicominciare dalla prima?")
                                                   : QStringLiteral("\rRicominciare dall'ultima?"));
        if (platform_.messageBox(question, MsgButtons::YesNo, MsgIcon::Question) != AnswerYes)
            return;
        next = forwards ? 0 : count - 1;
    }
    goTo(walk_[size_t(next)]);
}

// Keeps the window's width except for a short or long difference, which gets a window three times
// its length.
std::pair<int32_t, int32_t> CompareView::windowFor(const Difference& d) const {
    const ViewGeometry g = view_.geometry();
    const int32_t width = g.viewTo - g.viewFrom;
    // A difference 5000 to the end, in a window 900 wide, gives 4700 to 5600.
    if (d.to == EndOfTime) {
        // To the end of the document: its start a third into a window of the same width.
        const int32_t from = std::max(0, d.from - width / 3);
        return {from, from + width};
    }
    const int32_t length = d.to - d.from;
    // Already a readable part of a window that shows it whole with room around: only the
    // window moves, when it must. Otherwise the difference takes the middle third.
    if (length * 3 <= width && length * 12 >= width) {
        if (d.from - length >= g.viewFrom && d.to + length <= g.viewTo)
            return {g.viewFrom, g.viewTo};
        const int32_t from = std::max(0, d.from - (width - length) / 2);
        return {from, from + width};
    }
    // 4061–4064 gives 4058–4067, clamped at 0 and MaxTime.
    const int32_t from = std::max(0, d.from - length);
    return {from, std::min<int32_t>(MaxTime, from + 3 * length)};
}

// An index outside differences_ is ignored; showTimes is called only when the window must change.
void CompareView::goTo(int difference) {
    if (difference < 0 || size_t(difference) >= differences_.size())
        return;
    current_ = difference;
    const Difference& d = differences_[size_t(difference)];
    const auto [from, to] = windowFor(d);
    const ViewGeometry g = view_.geometry();
    if (from != g.viewFrom || to != g.viewTo)
        view_.showTimes(from, to);
    view_.showPinRow(d.pin);
    showStatus(statusText(difference));
    if (dock_)
        dock_->select(difference);
    view_.surface().updateLayers();
}

// Ctrl or Alt with N is passed on; other modifiers are masked out, and the handled key is
// consumed.
bool CompareView::eventFilter(QObject* watched, QEvent* event) {
    if (comparing_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (key->key() == Qt::Key_N && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
            if (mods == Qt::ShiftModifier)
                mnuViewComparePrevious_Click();
            else
                mnuViewCompareNext_Click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CompareView::paintLayer(QPainter& painter) {
    if (!comparing_)
        return;
    const ViewGeometry g = view_.geometry();
    // An empty window draws nothing.
    if (g.viewTo <= g.viewFrom)
        return;
    // The rows the traces take, as the traces themselves find them.
    const std::array<int16_t, PinCount> rows = view_.rows();
    const int hidden = view_.hiddenRows();
    // Times are clamped to the window and x to the plot, so a stretch partly outside is cut at the
    // edge.
    const auto xOf = [&g](int32_t t) {
        return std::clamp<double>(xOfTime(g, std::clamp(t, g.viewFrom, g.viewTo)), g.plotLeft,
                                  g.plotRight);
    };

    painter.setRenderHint(QPainter::Antialiasing, false);
    // The reference behind a veil: wide and pale, so the document's own line shows through.
    painter.setPen(QPen(ReferenceColour, 3));
    // A row of 0, or one among the hidden rows, is skipped; row - hidden is the row on screen.
    for (int pin = 0; pin < PinCount; ++pin) {
        const int16_t row = rows[size_t(pin)];
        const PinSlot& slot = reference_->pin(pin);
        if (row == 0 || row <= hidden || slot.pointCount <= 0)
            continue;
        traceLines(reference_->points[portOf(pin)][bitOf(pin)], slot.pointCount, slot.type, g,
                   int16_t(row - hidden), [&painter](float x1, float y1, float x2, float y2) {
                       painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
                   });
    }
    // Every difference in the window: shaded on its row, marked on the ruler.
    painter.setPen(Qt::NoPen);
    // Every difference in the window gets a ruler mark at least 2 pixels wide, even when its pin's
    // row is not shown.
    for (const Difference& d : differences_) {
        if (d.to <= g.viewFrom || d.from > g.viewTo)
            continue;
        const double x1 = xOf(d.from);
        const double w = std::max(2.0, xOf(d.to) - x1);
        painter.fillRect(QRectF(x1, g.rulerY - 6, w, 5), MarkColour);
        const int16_t row = rows[size_t(d.pin)];
        if (row == 0 || row <= hidden)
            continue;
        // The shade reaches 6 pixels past the trace's swing above and below.
        const double base = g.rulerY + RowPitch * (row - hidden) + 20;
        painter.fillRect(QRectF(x1, base - LevelSwing - 6, w, LevelSwing + 12), ShadeColour);
    }
    if (current_ < 0)
        return;
    // The difference gone to: outlined on its row, and its pin's label framed.
    const Difference& d = differences_[size_t(current_)];
    painter.setPen(QPen(CurrentColour, 2));
    painter.setBrush(Qt::NoBrush);
    // The label is framed whenever its area is not empty, even when the difference is outside the
    // window.
    const QRect label = view_.pinLabelArea(d.pin);
    if (!label.isEmpty())
        painter.drawRect(label.adjusted(-2, -2, 1, 1));
    const int16_t row = rows[size_t(d.pin)];
    if (d.to <= g.viewFrom || d.from > g.viewTo || row == 0 || row <= hidden)
        return;
    const double x1 = xOf(d.from);
    const double base = g.rulerY + RowPitch * (row - hidden) + 20;
    painter.drawRect(
        QRectF(x1 - 1, base - LevelSwing - 8, std::max(2.0, xOf(d.to) - x1) + 2, LevelSwing + 16));
}
