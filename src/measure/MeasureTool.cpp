/*
 * Adds measuring cursors to the main view. A menu, keys and the mouse on the ruler put, drag, hide
 * and step cursors A and B, and a status-bar label shows their times, their difference and its
 * inverse. As an input filter, it sees the view's events before the view's own handlers; as a
 * layer, it draws on the surface. Both the label and the drawing follow the cursors' changed
 * signal and the document's changes. Pointer positions become times through the view's geometry,
 * and they may be snapped to the nearest transition, either of the pin under the pointer or, on
 * the ruler, of every shown pin.
 */
#include "measure/MeasureTool.h"

#include "geometry/TimeAxis.h"
#include "geometry/Traces.h"
#include "measure/Measure.h"
#include "ui/DrawingSurface.h"
#include "view/Document.h"
#include "view/MainView.h"
#include "view/TimeUnit.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// Pixels above the ruler line that still count as the ruler.
constexpr float AboveRuler = 8;
// Pixels either side of a cursor's line where a press on the ruler takes hold of it.
constexpr float HandleReach = 4;

} // namespace

MeasureTool::MeasureTool(MainView& view, Document& document)
    : store_(document.store()), document_(document), view_(view) {
    createMenu(view);
    readout = new QLabel(&view.window());
    readout->setObjectName(QStringLiteral("measureReadout"));
    readout->hide();
    // Qt calls slots in the order they were connected, so the readout text is brought up to date
    // before the redraw that follows the same signal.
    connect(&cursors, &Cursors::changed, this, &MeasureTool::updateReadout);
    connect(&cursors, &Cursors::changed, this, &MeasureTool::refresh);
    connect(&document, &Document::changed, this, &MeasureTool::refresh);
    // The readout and the box show seconds and hertz once the time unit is known.
    connect(&document, &Document::timeUnitChanged, this, &MeasureTool::updateReadout);
    connect(&document, &Document::timeUnitChanged, this, &MeasureTool::refresh);
    // Registering comes last, so the menu and the readout label already exist when the first event
    // or paint reaches this tool.
    view.addInputFilter(this);
    view.addLayer(this);
}

MeasureTool::~MeasureTool() {
    view_.removeLayer(this);
}

void MeasureTool::createMenu(MainView& view) {
    mnuMeasure =
        view.addMenu(MenuPlace::Measure, QStringLiteral("M&isura"), QStringLiteral("mnuMeasure"));
    // The keys work over the traces (through the input filter); the menu only names them.
    const auto item = [this](const char* name, const QString& caption, auto handler) {
        // The text after the tab is only shown beside the caption; the key itself is handled in
        // key().
        QAction* a = mnuMeasure->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    mnuMeasureA =
        item("mnuMeasureA", QStringLiteral("Cursore &A qui\tA"), [this] { putCursor(Cursors::A); });
    mnuMeasureB =
        item("mnuMeasureB", QStringLiteral("Cursore &B qui\tB"), [this] { putCursor(Cursors::B); });
    mnuMeasureHide = item("mnuMeasureHide", QStringLiteral("&Nascondi i cursori\tEsc"),
                          [this] { cursors.hideAll(); });
    mnuMeasure->addSeparator();
    mnuMeasureNext = item("mnuMeasureNext", QStringLiteral("Vai al fronte &successivo\t."),
                          [this] { stepToTransition(true, false); });
    mnuMeasurePrevious = item("mnuMeasurePrevious", QStringLiteral("Vai al fronte &precedente\t,"),
                              [this] { stepToTransition(false, false); });
}

// Key presses from any watched widget go to key(). Mouse events are used only when they come from
// the surface, so clicks on the scroll bar or the zoom buttons pass on. A true result consumes the
// event.
bool MeasureTool::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        return key(k->key(), k->modifiers());
    }
    if (watched == &view_.surface())
        return mouse(event);
    return false;
}

bool MeasureTool::mouse(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* e = static_cast<QMouseEvent*>(event);
        // The last pointer position lets a key or a menu item put a cursor where the mouse is.
        // Leave clears it, so those then fall back to the middle of the window.
        pointer_ = e->position();
        if (dragging_)
            cursors.set(*dragging_, cursorTime(float(pointer_->x()), float(pointer_->y()),
                                               !(e->modifiers() & Qt::AltModifier)));
        refresh();
        return false; // the time readout follows as designed
    }
    case QEvent::Leave:
        pointer_.reset();
        refresh();
        return false;
    case QEvent::MouseButtonPress: {
        const auto* e = static_cast<QMouseEvent*>(event);
        const float x = float(e->position().x()), y = float(e->position().y());
        if (e->button() != Qt::LeftButton)
            return false;
        // A press on a cursor's flag, or within HandleReach of its line in the ruler strip, grabs
        // that cursor without moving it. With A at x = 200, a press at x = 203 drags A. Any other
        // press in the strip places A, or B with Shift, and drags it.
        if (const std::optional<Cursors::Which> held = handleAt(x, y)) {
            dragging_ = held;
            return true;
        }
        if (!inRulerStrip(x, y))
            return false;
        // The press sets a cursor and holds it until the button comes up.
        dragging_ = (e->modifiers() & Qt::ShiftModifier) ? Cursors::B : Cursors::A;
        cursors.set(*dragging_, cursorTime(x, y, !(e->modifiers() & Qt::AltModifier)));
        return true;
    }
    case QEvent::MouseButtonRelease:
        // A release is consumed only when it ends a drag this tool started.
        if (!dragging_)
            return false;
        dragging_.reset();
        return true;
    default:
        return false;
    }
}

bool MeasureTool::key(int keyCode, Qt::KeyboardModifiers modifiers) {
    // Combinations with Ctrl or Meta are left to the window's shortcuts, such as Ctrl+0.
    if (modifiers & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    switch (keyCode) {
    case Qt::Key_A:
    case Qt::Key_B:
        if (modifiers & Qt::AltModifier)
            return false; // the menus' access keys
        // A and B are taken only while the pointer is over the plot; otherwise the key passes on.
        // The menu items, by contrast, fall back to the middle of the window.
        if (!pointerTime())
            return false;
        putCursor(keyCode == Qt::Key_A ? Cursors::A : Cursors::B);
        return true;
    case Qt::Key_Escape:
        // Escape is consumed only when it actually hides a cursor.
        if (!cursors.anyShown())
            return false;
        cursors.hideAll();
        return true;
    // With Shift the keys give other characters on most layouts.
    case Qt::Key_Period:
    case Qt::Key_Greater:
    case Qt::Key_Colon:
        // Shift widens the step from the pin under the pointer to every shown pin.
        stepToTransition(true, shift);
        return true;
    case Qt::Key_Comma:
    case Qt::Key_Less:
    case Qt::Key_Semicolon:
        stepToTransition(false, shift);
        return true;
    default:
        return false;
    }
}

// Without a pointer over the plot, the cursor goes to the middle of the window: for a window of
// 1000 to 3000, that is 2000.
void MeasureTool::putCursor(Cursors::Which which, bool snap) {
    if (pointer_ && pointerTime()) {
        cursors.set(which, cursorTime(float(pointer_->x()), float(pointer_->y()), snap));
        return;
    }
    const ViewGeometry g = view_.geometry();
    cursors.set(which, g.viewFrom + (g.viewTo - g.viewFrom) / 2);
}

// The step starts from cursor A, else from the pointer's time, else from the window's near edge.
// Going back searches before start - 1, so a cursor that already sits on a transition moves to an
// earlier one instead of staying put. Forward needs no such offset, since nextTransition looks
// strictly after start.
bool MeasureTool::stepToTransition(bool forward, bool anyPin) {
    const std::optional<int32_t> from = cursors.a() ? cursors.a() : pointerTime();
    const ViewGeometry g = view_.geometry();
    const int32_t start = from.value_or(forward ? g.viewFrom : g.viewTo);
    const int under = anyPin ? -1 : pinUnderPointer();
    const std::array<int16_t, PinCount> rows = view_.rows();
    std::optional<int32_t> found;
    for (int i = 0; i < PinCount; ++i) {
        // Only the pin under the pointer is searched, or, with none, every pin that has a row. The
        // nearest result across pins wins.
        if (under >= 0 ? i != under : rows[size_t(i)] == 0)
            continue;
        const std::optional<int32_t> t =
            forward ? nextTransition(pointsOf(i), countOf(i), start)
                    : previousTransition(pointsOf(i), countOf(i), start - 1);
        if (t && (!found || (forward ? *t < *found : *t > *found)))
            found = t;
    }
    if (!found)
        return false;
    cursors.setA(*found);
    // For example, with a window 1000 wide and a transition at 5000, the view is scrolled to start
    // at 4500, clamped so that the window stays within 0 to MaxTime.
    if (*found < g.viewFrom || *found > g.viewTo) {
        // The window keeps its width and comes to show the transition in its middle.
        const int32_t width = g.viewTo - g.viewFrom;
        view_.showFrom(std::clamp(*found - width / 2, int32_t(0), MaxTime - width));
    }
    return true;
}

// The label is added to the status bar once and shown while any cursor is shown. The bar is hidden
// again only if this tool was what showed it, so a bar put up by something else stays.
void MeasureTool::updateReadout() {
    readout->setText(readoutText());
    QStatusBar* bar = view_.statusBar();
    if (cursors.anyShown()) {
        if (!readout->isVisibleTo(bar)) {
            bar->addWidget(readout);
            readout->show();
        }
        if (bar->isHidden()) {
            bar->show();
            statusShown_ = true;
        }
        return;
    }
    bar->removeWidget(readout);
    readout->hide();
    if (statusShown_) {
        bar->hide();
        statusShown_ = false;
    }
}

QString MeasureTool::readoutText() const {
    const std::optional<int32_t> a = cursors.a(), b = cursors.b();
    QStringList parts;
    if (a)
        parts << QStringLiteral("A: ") + timeUnitsText(*a, document_.timeUnit());
    if (b)
        parts << QStringLiteral("B: ") + timeUnitsText(*b, document_.timeUnit());
    if (a && b) {
        // The difference is taken in 64 bits, so B - A cannot overflow. For example, A = 1000 and
        // B = 1250 give Δt = 250 and 1/Δt = 0.004. With 1e-6 seconds per unit, the frequency is 1
        // / (250 × 1e-6) = 4000 Hz.
        const int64_t dt = int64_t(*b) - *a;
        parts << QStringLiteral("Δt: ") + timeUnitsText(dt, document_.timeUnit());
        if (dt != 0) {
            QString inverse = QStringLiteral("1/Δt: ") + QString::number(1.0 / double(dt), 'g', 4);
            if (const std::optional<double> s = document_.secondsPerUnit())
                inverse += QStringLiteral(" (") +
                           siText(1.0 / (double(dt) * *s), QStringLiteral("Hz")) + QLatin1Char(')');
            parts << inverse;
        }
    }
    return parts.join(QStringLiteral("    "));
}

std::array<int, 16> MeasureTool::shownPins() const {
    return view_.shownPins();
}

int MeasureTool::pinAtY(float y) const {
    return view_.pinAt(y);
}

int MeasureTool::pinUnderPointer() const {
    // -1 while the pointer is off the plot. stepToTransition then searches every shown pin.
    if (!pointer_ || !pointerTime())
        return -1;
    return pinAtY(float(pointer_->y()));
}

std::optional<int32_t> MeasureTool::pointerTime() const {
    if (!pointer_)
        return std::nullopt;
    const ViewGeometry g = view_.geometry();
    const float x = float(pointer_->x());
    // Only x within the plot counts, and y no more than AboveRuler pixels above the ruler; the
    // time is kept within the window.
    if (x < g.plotLeft || x > g.plotRight || pointer_->y() < g.rulerY - AboveRuler)
        return std::nullopt;
    return std::clamp(timeOfX(g, x), g.viewFrom, g.viewTo);
}

bool MeasureTool::inRulerStrip(float x, float y) const {
    const ViewGeometry g = view_.geometry();
    // The strip reaches two hundredths of the surface's height below the ruler. With an inner
    // height of 500, it runs from rulerY - 8 to rulerY + 10.
    const float heightUnit = float(view_.surface().innerHeight()) / 100;
    return x >= g.plotLeft && x <= g.plotRight && y >= g.rulerY - AboveRuler &&
           y <= g.rulerY + 2 * heightUnit;
}

std::optional<Cursors::Which> MeasureTool::handleAt(float x, float y) const {
    const ViewGeometry g = view_.geometry();
    // Flags are matched anywhere on the surface, before the ruler strip is checked. A is tried
    // before B, so A wins where the two lines lie within reach of each other.
    for (const Mark& m : marks())
        if (m.kind == Mark::Kind::Flag && m.rect.contains(QPoint(int(x), int(y))))
            return m.cursor;
    if (!inRulerStrip(x, y))
        return std::nullopt;
    for (const Cursors::Which which : {Cursors::A, Cursors::B})
        if (const std::optional<int32_t> t = cursors.time(which);
            t && std::abs(xOfTime(g, *t) - x) <= HandleReach)
            return which;
    return std::nullopt;
}

// x is clamped to the plot and the time to the window. Snapping tries the pin under y, or, if
// there is none, every shown pin while in the ruler strip; elsewhere it finds nothing. best starts
// just beyond SnapReach, so any snap result can win. The strict comparison keeps the earlier pin
// on a tie.
int32_t MeasureTool::cursorTime(float x, float y, bool snap) const {
    const ViewGeometry g = view_.geometry();
    const float onPlot = std::clamp(x, float(g.plotLeft), float(g.plotRight));
    int32_t t = std::clamp(timeOfX(g, onPlot), g.viewFrom, g.viewTo);
    if (!snap)
        return t;
    std::array<int, 16> pins;
    pins.fill(-1);
    if (const int under = pinAtY(y); under >= 0)
        pins[0] = under;
    else if (inRulerStrip(onPlot, y))
        pins = shownPins();
    float best = SnapReach + 1;
    for (const int i : pins) {
        if (i < 0)
            continue;
        if (const std::optional<int32_t> s = snapTransition(pointsOf(i), countOf(i), g, onPlot)) {
            const float distance = std::abs(xOfTime(g, *s) - onPlot);
            if (distance < best) {
                best = distance;
                t = *s;
            }
        }
    }
    return t;
}

const SignalPoint* MeasureTool::pointsOf(int pinIndex) const {
    return store_.points[portOf(pinIndex)][bitOf(pinIndex)];
}

int MeasureTool::countOf(int pinIndex) const {
    // Clamping keeps the count handed to the binary searches within 0 to MaxPoints, so a negative
    // count reads as a pin without points.
    return std::clamp<int>(store_.pin(pinIndex).pointCount, 0, MaxPoints);
}
