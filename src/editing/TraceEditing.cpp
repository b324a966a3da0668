/*
 * Turns the main window into an editor of input pins' traces while a checkable mode is on. As an
 * event filter it takes mouse presses, moves and releases on the drawing surface and key presses,
 * and as a view layer it paints a frame and the selection band. A left drag either selects an
 * interval on one pin or, near a transition, moves that point live in the store until release.
 * Every command edits a copy of the pin's points through the interval functions and writes it back
 * under one StoreCommand. Store changes arrive through Document::changed and drop a selection or
 * drag that no longer fits.
 */
#include "editing/TraceEditing.h"

#include "editors/Warnings.h"
#include "geometry/Traces.h"
#include "signal/SignalStore.h"
#include "ui/NumberText.h"
#include "ui/Platform.h"
#include "view/Document.h"
#include "view/MainView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString CopiesWrong = QStringLiteral("Numero di copie errato, minimo 1.");
const QString ClipWrong =
    QStringLiteral("Gli appunti non contengono le righe di un file pin per un solo pin.");

// The clipboard keeps a copied interval's length beside its lines: text from elsewhere has none.
const QString LengthFormat = QStringLiteral("application/x-velkaro-interval-length");

// How near to a transition, in pixels, the pointer grabs it.
constexpr float EdgeReach = 3;
// A row's band on the surface around its baseline, in pixels: rows are RowPitch apart.
constexpr float RowAbove = 40;
// RowBelow is whatever remains of RowPitch below the baseline, so the two parts always add up to
// one row's pitch.
constexpr float RowBelow = RowPitch - RowAbove;

const QColor ModeFrame(255, 140, 0);
const QColor SelectionFill(0, 120, 215, 60);
const QColor SelectionText(0, 60, 140);

// The pin's points from its first up to its count, the count clamped to 0..MaxPoints so a stray
// count never reads outside the pin's array.
Points pointsOf(const SignalStore& store, int pin) {
    const SignalPoint* first = store.points[portOf(pin)][bitOf(pin)];
    return Points(first, first + std::clamp<int>(store.pin(pin).pointCount, 0, MaxPoints));
}

std::optional<int32_t> numberOf(const QString& text) {
    return toInt32(valueOfText(text));
}

} // namespace

// The separator and the checkable mode item go into the Edit menu's modes section; toggling calls
// setModeOn, store changes call storeChanged, and the object registers as both input filter and
// layer of the view.
TraceEditing::TraceEditing(MainView& view, Document& document, Platform& platform)
    : store_(document.store()), platform_(platform), view_(view), document_(document) {
    auto* bar = new QAction(this);
    bar->setSeparator(true);
    bar->setObjectName(QStringLiteral("mnuEditTracesBar"));
    view.addAction(MenuPlace::Edit, bar, MenuSection::EditModes);
    mnuEditTraces = new QAction(QStringLiteral("Modifica sulle &tracce"), this);
    mnuEditTraces->setObjectName(QStringLiteral("mnuEditTraces"));
    mnuEditTraces->setCheckable(true);
    mnuEditTraces->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    view.addAction(MenuPlace::Edit, mnuEditTraces, MenuSection::EditModes);
    connect(mnuEditTraces, &QAction::toggled, this, &TraceEditing::setModeOn);
    connect(&document, &Document::changed, this, &TraceEditing::storeChanged);
    createContextMenu();
    view.addInputFilter(this);
    view.addLayer(this);
}

TraceEditing::~TraceEditing() {
    view_.removeLayer(this);
}

void TraceEditing::createContextMenu() {
    contextMenu = new QMenu(&view_.window());
    contextMenu->setObjectName(QStringLiteral("mnuTraces"));
    // Adds one entry whose trigger calls `handler` on this object; the object names set here are
    // what showContextMenu matches to hide entries that do not suit the pin.
    const auto item = [this](const char* name, const QString& caption, const QKeySequence& keys,
                             void (TraceEditing::*handler)()) {
        QAction* a = contextMenu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        // The keys work in the main window through the input filter; here they only show.
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    item("mnuTracesZero", QStringLiteral("Imposta a 0"), QKeySequence(Qt::Key_0),
         &TraceEditing::setLow);
    item("mnuTracesOne", QStringLiteral("Imposta a 1"), QKeySequence(Qt::Key_1),
         &TraceEditing::setHigh);
    item("mnuTracesInvert", QStringLiteral("Inverti"), QKeySequence(Qt::Key_I),
         &TraceEditing::invert);
    item("mnuTracesClock", QStringLiteral("Clock ..."), {}, &TraceEditing::clock);
    item("mnuTracesValue", QStringLiteral("Imposta valore ..."), {}, &TraceEditing::setValue);
    item("mnuTracesRamp", QStringLiteral("Rampa ..."), {}, &TraceEditing::ramp);
    contextMenu->addSeparator();
    item("mnuTracesClear", QStringLiteral("Svuota"), QKeySequence(Qt::Key_Delete),
         &TraceEditing::clear);
    item("mnuTracesCopy", QStringLiteral("Copia"), QKeySequence::Copy, &TraceEditing::copy);
    item("mnuTracesCut", QStringLiteral("Taglia"), QKeySequence::Cut, &TraceEditing::cut);
    item("mnuTracesPaste", QStringLiteral("Incolla"), QKeySequence::Paste, &TraceEditing::paste);
    item("mnuTracesRepeat", QStringLiteral("Ripeti ..."), {}, &TraceEditing::repeat);
}

bool TraceEditing::modeOn() const {
    return mnuEditTraces->isChecked();
}

// The early return keeps the work below from running twice, once for this call and once for the
// call toggled makes.
void TraceEditing::setModeOn(bool on) {
    if (mnuEditTraces->isChecked() != on) {
        mnuEditTraces->setChecked(on); // comes back here through toggled
        return;
    }
    // Turning off: an edge drag has been writing its point's time into the store as it went, so
    // that time is put back to where the drag began, and the selection is dropped.
    if (!on) {
        if (drag_ == Drag::Edge)
            store_.points[portOf(pin_)][bitOf(pin_)][edge_].time = edgeStart_;
        drag_ = Drag::None;
        pin_ = -1;
        view_.surface().unsetCursor();
        view_.surface().requestRedraw();
    }
    view_.surface().updateLayers();
}

void TraceEditing::select(int pin, Interval s) {
    // A selection needs a non-empty interval on an editable pin; otherwise both are cleared, e.g.
    // select(5, {30, 30}) leaves pin -1 and an empty interval.
    pin_ = s.length() > 0 && editable(pin) ? pin : -1;
    selection_ = pin_ >= 0 ? s : Interval{};
    view_.surface().updateLayers();
}

bool TraceEditing::editable(int pin) const {
    // Editable means an Input or Analog pin in range that already holds at least one point.
    if (pin < 0 || pin >= PinCount || store_.pin(pin).pointCount <= 0)
        return false;
    const int16_t type = store_.pin(pin).type;
    return type == Input || type == Analog;
}

bool TraceEditing::analog(int pin) const {
    return store_.pin(pin).type == Analog;
}

std::array<int16_t, PinCount> TraceEditing::shownRows() const {
    return view_.shownRows();
}

float TraceEditing::rowTop(int row) const {
    // The row's baseline lies at rulerY + RowPitch × row + 20; the band starts RowAbove pixels
    // above it.
    return float(view_.geometry().rulerY + RowPitch * row + 20) - RowAbove;
}

int TraceEditing::pinAt(float y) const {
    // Pins sharing a row: the one drawn last, whose label shows.
    const std::array<int16_t, PinCount> rows = shownRows();
    int found = -1;
    // Every pin is checked, so with several pins on one row the highest index wins; a row of 0 is
    // a pin not drawn. A y exactly on a band's top belongs to the row above.
    for (int i = 0; i < PinCount; ++i) {
        const int row = rows[size_t(i)];
        if (row > 0 && y > rowTop(row) && y <= rowTop(row) + RowPitch)
            found = i;
    }
    return found;
}

int TraceEditing::edgeAt(int pin, float x) const {
    if (!editable(pin))
        return -1;
    const ViewGeometry g = view_.geometry();
    const SignalPoint* points = store_.points[portOf(pin)][bitOf(pin)];
    const int n = std::clamp<int>(store_.pin(pin).pointCount, 0, MaxPoints);
    // Only times within EdgeReach pixels either side of x, and inside the visible window, are
    // searched; lower_bound needs the points in time order.
    const int32_t from = std::max(g.viewFrom, timeOfX(g, x - EdgeReach));
    const int32_t to = std::min(g.viewTo, timeOfX(g, x + EdgeReach));
    const SignalPoint* k = std::lower_bound(
        points, points + n, from, [](const SignalPoint& p, int32_t t) { return p.time < t; });
    int best = -1;
    // Starting nearest at EdgeReach limits hits to that many pixels, and d <= nearest lets a later
    // point at equal distance win a tie.
    float nearest = EdgeReach;
    for (; k < points + n && k->time <= to; ++k) {
        const int i = int(k - points);
        // Only a change of value shows as a transition; the first point has none before it.
        if (i == 0 || points[i - 1].value == k->value)
            continue;
        const float d = std::abs(xOfTime(g, k->time) - x);
        if (d <= nearest) {
            nearest = d;
            best = i;
        }
    }
    return best;
}

int32_t TraceEditing::boundAt(float x) const {
    const ViewGeometry g = view_.geometry();
    const int32_t t = std::clamp(timeOfX(g, x), g.viewFrom, g.viewTo);
    // Example: with the window ending at MaxTime, a press at its right edge gives MaxTime + 1, so
    // a selection can take in the last time unit.
    return t == MaxTime ? MaxTime + 1 : t;
}

QString TraceEditing::boundsText() const {
    return formatPlain(selection_.from) + QLatin1Char('-') + formatPlain(selection_.to);
}

void TraceEditing::showBounds() {
    if (pin_ >= 0 || drag_ == Drag::Selecting)
        view_.setReadout(boundsText());
}

bool TraceEditing::eventFilter(QObject* watched, QEvent* event) {
    // Out of the mode every event goes on to the main window. Mouse events count only on the
    // surface, while keys are taken from any watched object.
    if (!modeOn())
        return false;
    const bool onSurface = watched == &view_.surface();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return onSurface && mousePress(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return onSurface && mouseMove(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return onSurface && mouseRelease();
    case QEvent::KeyPress:
        return key(*static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

bool TraceEditing::mousePress(const QMouseEvent& event) {
    const ViewGeometry g = view_.geometry();
    const auto X = float(event.position().x());
    const auto Y = float(event.position().y());
    const float heightUnit = float(view_.surface().innerHeight()) / 100;
    if (drag_ != Drag::None)
        return true; // a second button during a drag
    // The ruler's strip, and drags away from the inputs' rows, stay the main window's.
    if (!inSelectionArea(g, heightUnit, X, Y))
        return false;
    const int pin = pinAt(Y);
    // A right click shows the menu over an editable pin, or anywhere in the area while a selection
    // exists; the menu's commands then act on the selected pin, not on the one clicked.
    if (event.button() == Qt::RightButton && (editable(pin) || pin_ >= 0)) {
        showContextMenu(event.globalPosition().toPoint());
        return true;
    }
    if (!editable(pin))
        return false;
    // Other buttons over an editable pin are swallowed, so in the mode they do nothing there.
    if (event.button() != Qt::LeftButton)
        return true;
    const int k = edgeAt(pin, X);
    // Near a transition the press grabs it and drops the selection; elsewhere it starts a
    // zero-length selection at the anchor, which release turns into none unless the pointer moved.
    if (k >= 0) {
        drag_ = Drag::Edge;
        pin_ = pin;
        selection_ = {};
        edge_ = k;
        edgeStart_ = edgeNow_ = store_.points[portOf(pin)][bitOf(pin)][k].time;
    } else {
        drag_ = Drag::Selecting;
        anchor_ = boundAt(X);
        pin_ = pin;
        selection_ = {anchor_, anchor_};
        showBounds();
    }
    view_.surface().updateLayers();
    return true;
}

bool TraceEditing::mouseMove(const QMouseEvent& event) {
    const auto X = float(event.position().x());
    const auto Y = float(event.position().y());
    if (drag_ == Drag::Selecting) {
        const int32_t t = boundAt(X);
        // min and max keep from <= to whichever way the pointer goes, e.g. anchor 500 and pointer
        // at 200 give {200, 500}.
        selection_ = {std::min(anchor_, t), std::max(anchor_, t)};
        showBounds();
        view_.surface().updateLayers();
        return true;
    }
    if (drag_ == Drag::Edge) {
        SignalPoint* points = store_.points[portOf(pin_)][bitOf(pin_)];
        // moveEdge writes the new time into the store's array at once and returns it; the surface
        // is redrawn only when that time changed.
        const int32_t t =
            moveEdge(points, store_.pin(pin_).pointCount, edge_, timeOfX(view_.geometry(), X));
        view_.setReadout(formatPlain(t));
        if (t != edgeNow_) {
            edgeNow_ = t;
            view_.surface().requestRedraw();
        }
        return true;
    }
    // The pointer tells what a press would do; the time readout goes on as the window's own.
    const float heightUnit = float(view_.surface().innerHeight()) / 100;
    const int pin = inSelectionArea(view_.geometry(), heightUnit, X, Y) ? pinAt(Y) : -1;
    if (!editable(pin))
        view_.surface().unsetCursor();
    else
        view_.surface().setCursor(edgeAt(pin, X) >= 0 ? Qt::SizeHorCursor : Qt::IBeamCursor);
    // Returning false lets the main window handle the move as well.
    return false;
}

bool TraceEditing::mouseRelease() {
    const Drag drag = std::exchange(drag_, Drag::None);
    // select() checks the dragged interval again, so a click without movement leaves no selection.
    if (drag == Drag::Selecting) {
        select(pin_, selection_);
        showBounds();
    } else if (drag == Drag::Edge) {
        const int pin = std::exchange(pin_, -1);
        SignalPoint& point = store_.points[portOf(pin)][bitOf(pin)][edge_];
        if (edgeNow_ != edgeStart_) {
            // One step of the history from where the point was to where it ends.
            point.time = edgeStart_;
            // The command is made while the point holds its old time, and the new time is written
            // while the command is still in scope.
            const StoreCommand command(store_, QStringLiteral("spostamento fronte"), pin);
            point.time = edgeNow_;
            document_.setModified(true);
        }
    }
    // True for any drag that ended, so such a release never reaches the main window.
    return drag != Drag::None;
}

bool TraceEditing::key(const QKeyEvent& event) {
    // Keys act only with a selection and no drag in progress.
    if (pin_ < 0 || drag_ != Drag::None)
        return false;
    const std::pair<QKeySequence::StandardKey, void (TraceEditing::*)()> clipboardKeys[] = {
        {QKeySequence::Copy, &TraceEditing::copy},
        {QKeySequence::Cut, &TraceEditing::cut},
        {QKeySequence::Paste, &TraceEditing::paste}};
    // The clipboard keys carry Ctrl, so they are matched before the modifier check below turns
    // such keys away.
    for (const auto& [keys, handler] : clipboardKeys) {
        if (event.matches(keys)) {
            (this->*handler)();
            return true;
        }
    }
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool digital = !analog(pin_);
    switch (event.key()) {
    case Qt::Key_0:
        if (digital)
            setLow();
        return digital;
    case Qt::Key_1:
        if (digital)
            setHigh();
        return digital;
    case Qt::Key_I:
        if (digital)
            invert();
        return digital;
    case Qt::Key_Delete:
        clear();
        return true;
    default:
        return false;
    }
}

void TraceEditing::showContextMenu(const QPoint& globalPos) {
    // With no selection every entry shows, disabled; with one, the digital-only entries hide on
    // analog pins and the analog-only entries on digital pins.
    const bool any = pin_ >= 0;
    const bool digital = any && !analog(pin_);
    for (QAction* a : contextMenu->actions()) {
        const QString name = a->objectName();
        const bool digitalOnly =
            name == QLatin1String("mnuTracesZero") || name == QLatin1String("mnuTracesOne") ||
            name == QLatin1String("mnuTracesInvert") || name == QLatin1String("mnuTracesClock");
        const bool analogOnly =
            name == QLatin1String("mnuTracesValue") || name == QLatin1String("mnuTracesRamp");
        a->setVisible(!any || (digitalOnly ? digital : analogOnly ? !digital : true));
        a->setEnabled(any);
    }
    contextMenu->popup(globalPos);
}

// The edit works on a copy of the points, so a refused edit leaves the store untouched and only
// warns with fullPinMessage.
bool TraceEditing::command(const QString& what, const std::function<bool(Points&)>& edit) {
    if (pin_ < 0)
        return false;
    Points points = pointsOf(store_, pin_);
    if (!edit(points)) {
        warn(fullPinMessage());
        return false;
    }
    // An edit that changes nothing makes no history step and leaves the document's modified flag
    // alone, yet still counts as done.
    if (samePoints(points, pointsOf(store_, pin_)))
        return true;
    const StoreCommand command(store_, what, pin_);
    // The copy goes back into the store only after the StoreCommand exists, then the count,
    // narrowed to int16.
    std::copy(points.begin(), points.end(), store_.points[portOf(pin_)][bitOf(pin_)]);
    store_.pin(pin_).pointCount = int16_t(points.size());
    document_.setModified(true);
    return true;
}

void TraceEditing::setLow() {
    setLevel(0);
}

void TraceEditing::setHigh() {
    setLevel(1);
}

void TraceEditing::setLevel(int16_t value) {
    if (pin_ < 0 || analog(pin_))
        return;
    const Interval s = selection_;
    command(value ? QStringLiteral("imposta a 1") : QStringLiteral("imposta a 0"),
            [s, value](Points& p) { return ::setLevel(p, s, value); });
}

void TraceEditing::invert() {
    if (pin_ < 0 || analog(pin_))
        return;
    const Interval s = selection_;
    command(QStringLiteral("inverti"), [s](Points& p) { return ::invert(p, s); });
}

void TraceEditing::clock() {
    if (pin_ < 0 || analog(pin_) ||
        !ask(QStringLiteral("Clock"), {QStringLiteral("Periodo:"), QStringLiteral("di cui alto:")},
             clockTexts_))
        return;
    const std::optional<int16_t> period = toInt16(valueOfText(clockTexts_[0]));
    const double highValue = valueOfText(clockTexts_[1]);
    const std::optional<int16_t> high = toInt16(highValue);
    // The checks run in order: period, then a high part too long, then a negative one. Example:
    // period 10 with high 10 is too long, high -3 is negative, high 4 passes; a high too big for
    // int16 counts as too long.
    if (!period || *period < 2)
        return warn(Warning::PeriodWrong);
    if ((!high && highValue > 0) || (high && *high >= *period))
        return warn(Warning::HighTooLong);
    if (!high || *high < 0)
        return warn(Warning::HighNegative);
    const Interval s = selection_;
    command(QStringLiteral("clock"),
            [s, period, high](Points& p) { return ::clock(p, s, *period, *high); });
}

void TraceEditing::setValue() {
    if (pin_ < 0 || !analog(pin_) ||
        !ask(QStringLiteral("Imposta valore"), {QStringLiteral("Valore:")}, valueTexts_))
        return;
    const std::optional<int32_t> value = numberOf(valueTexts_[0]);
    // Analog values run from 0 to 255 inclusive.
    if (!value || *value < 0 || *value > 255)
        return warn(Warning::AnalogValueWrong);
    const Interval s = selection_;
    command(QStringLiteral("imposta valore"),
            [s, value](Points& p) { return ::setLevel(p, s, int16_t(*value)); });
}

void TraceEditing::ramp() {
    if (pin_ < 0 || !analog(pin_) ||
        !ask(QStringLiteral("Rampa"),
             {QStringLiteral("Da valore:"), QStringLiteral("A valore:"), QStringLiteral("Passo:")},
             rampTexts_))
        return;
    const std::optional<int32_t> first = numberOf(rampTexts_[0]);
    const std::optional<int32_t> last = numberOf(rampTexts_[1]);
    const std::optional<int32_t> step = numberOf(rampTexts_[2]);
    // Both ends are checked against 0..255 before the step; a step below 1 gets IntervalWrong.
    for (const std::optional<int32_t>& v : {first, last})
        if (!v || *v < 0 || *v > 255)
            return warn(Warning::AnalogValueWrong);
    if (!step || *step < 1)
        return warn(Warning::IntervalWrong);
    const Interval s = selection_;
    command(QStringLiteral("rampa"), [s, first, last, step](Points& p) {
        return ::ramp(p, s, int16_t(*first), int16_t(*last), *step);
    });
}

void TraceEditing::clear() {
    clearSelection(QStringLiteral("svuotamento intervallo"));
}

void TraceEditing::clearSelection(const QString& what) {
    const Interval s = selection_;
    // Clearing always reports success, so command never warns here.
    command(what, [s](Points& p) {
        clearInterval(p, s);
        return true;
    });
}

void TraceEditing::copy() {
    if (pin_ < 0)
        return;
    // The lines go as Latin-1 text and the interval's length as decimal bytes under LengthFormat;
    // the clipboard takes ownership of data.
    const Clip clip = copyInterval(pointsOf(store_, pin_), selection_);
    auto* data = new QMimeData;
    data->setText(QString::fromLatin1(clipText(clip, pin_, store_.pin(pin_).type, platform_)));
    data->setData(LengthFormat, QByteArray::number(clip.length));
    QApplication::clipboard()->setMimeData(data);
}

void TraceEditing::cut() {
    if (pin_ < 0)
        return;
    // copy runs first, so the clipboard holds the interval as it was; the clearing is the one
    // history step.
    copy();
    clearSelection(QStringLiteral("taglia"));
}

void TraceEditing::paste() {
    if (pin_ < 0)
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const std::optional<Points> points =
        data ? pointsOfText(data->text().toLatin1(), platform_) : std::nullopt;
    if (!points)
        return warn(ClipWrong);
    // Every value must fit the selected pin: 0..1 digital, 0..255 analog.
    const int16_t maxValue = analog(pin_) ? 255 : 1;
    for (const SignalPoint& p : *points)
        if (p.value < 0 || p.value > maxValue)
            return warn(analog(pin_) ? Warning::AnalogValueWrong : Warning::DigitalValueWrong);
    // Lines from elsewhere fill the selection, or reach just past their last point.
    Clip clip{*points, 0};
    const std::optional<int32_t> length =
        data->hasFormat(LengthFormat) ? numberOf(QString::fromLatin1(data->data(LengthFormat)))
                                      : std::nullopt;
    // Example: points ending at time 40 with no stored length take 100 from a selection of 100, or
    // 41 from a selection of 10; a stored length counts only when it is past time 40.
    clip.length = length && *length > points->back().time
                      ? *length
                      : std::max(selection_.length(), points->back().time + 1);
    const int32_t at = selection_.from;
    // The end is summed in 64 bits so a large length cannot wrap before the check against MaxTime
    // + 1.
    if (int64_t(at) + clip.length > int64_t(MaxTime) + 1)
        return warn(Warning::OutsideScale);
    // The pasted stretch becomes the selection.
    if (command(QStringLiteral("incolla"), [at, &clip](Points& p) { return ::paste(p, at, clip); }))
        select(pin_, {at, at + clip.length});
}

void TraceEditing::repeat() {
    if (pin_ < 0 || !ask(QStringLiteral("Ripeti"), {QStringLiteral("Copie:")}, repeatTexts_))
        return;
    const std::optional<int32_t> copies = numberOf(repeatTexts_[0]);
    if (!copies || *copies < 1)
        return warn(CopiesWrong);
    const Interval s = selection_;
    // Example: selection {100, 150} with 3 copies ends at 150 + 3 × 50 = 300, which must not pass
    // MaxTime + 1; 64-bit math keeps the product from wrapping.
    if (int64_t(s.to) + int64_t(*copies) * s.length() > int64_t(MaxTime) + 1)
        return warn(Warning::OutsideScale);
    command(QStringLiteral("ripeti"), [s, copies](Points& p) { return ::repeat(p, s, *copies); });
}

bool TraceEditing::ask(const QString& title, const QStringList& labels, QStringList& texts) {
    // texts gets one entry per label so the dialog opens filled with what was typed last; the
    // dialog edits a copy, so cancelling leaves texts as they were.
    while (texts.size() < labels.size())
        texts.append(QString());
    QStringList typed = texts;
    // Named like the editors' captions: the command and its pin.
    const QString caption =
        title + QStringLiteral(" (PIN ") + pinLetterDigit(pin_) + QLatin1Char(')');
    // A cancelled dialog, or one returning fewer fields than labels, gives false.
    if (!platform_.askTexts(caption, labels, typed) || typed.size() < labels.size())
        return false;
    texts = typed;
    return true;
}

void TraceEditing::warn(const QString& text) {
    platform_.messageBox(text, MsgButtons::Ok, MsgIcon::Warning);
}

void TraceEditing::storeChanged() {
    // An undo or a deletion may take the selected pin away, or change it under a drag.
    if (drag_ == Drag::Edge) {
        // An edge drag is abandoned without restoring the point's old time.
        drag_ = Drag::None;
        pin_ = -1;
    }
    // A selection on a pin that is no longer editable is dropped.
    if (pin_ >= 0 && !editable(pin_))
        pin_ = -1;
    view_.surface().updateLayers();
}

void TraceEditing::paintLayer(QPainter& painter) {
    if (!modeOn())
        return;
    // The mode shows as a 3-pixel frame just inside the surface; the band follows only for a
    // selection whose pin's row is drawn.
    const QRect area = view_.surface().rect();
    painter.setPen(QPen(ModeFrame, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(1, 1, -2, -2));
    if (pin_ < 0 || selection_.length() <= 0)
        return;
    const int row = shownRows()[size_t(pin_)];
    if (row == 0)
        return;
    const float top = rowTop(row);
    const ViewGeometry g = view_.geometry();
    // The band is clipped to the plot; a selection wholly outside it draws nothing, and one
    // narrower than a pixel is widened to 1.
    const float left = std::max(xOfTime(g, selection_.from), float(g.plotLeft));
    const float right = std::min(xOfTime(g, selection_.to), float(g.plotRight));
    if (right < left)
        return;
    const QRectF band(QPointF(left, top), QPointF(std::max(right, left + 1), top + RowPitch - 1));
    painter.fillRect(band, SelectionFill);
    // Large times do not fit the readout: the bounds show on the band too.
    painter.setPen(SelectionText);
    painter.drawText(QPointF(left + 2, top + float(painter.fontMetrics().ascent()) + 1),
                     boundsText());
}
