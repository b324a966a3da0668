#include "navigation/Navigation.h"

#include "geometry/TimeAxis.h"
#include "ui/DrawingSurface.h"
#include "ui/NumberText.h"
#include "view/MainView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// Angle delta of one notch of a wheel; finer wheels send parts of it.
constexpr int Notch = 120;

// Wheel over the traces and keys anywhere in the main window. Both reach the window only
// through HScroll1 and the zoom handlers, so their clamps, fitting and redraws apply.
class Navigation : public QObject {
public:
    explicit Navigation(MainView& view) : QObject(&view), view_(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The type first: the window's own events reach here while it is being destroyed.
        const bool onSurface = watched == &view_.surface();
        if (event->type() == QEvent::MouseMove && onSurface)
            pointer_ = static_cast<QMouseEvent*>(event)->position();
        if (event->type() == QEvent::Leave && onSurface)
            pointer_.reset();
        bool used = false;
        if (event->type() == QEvent::Wheel && onSurface)
            used = wheel(*static_cast<QWheelEvent*>(event));
        else if (event->type() == QEvent::KeyPress)
            used = key(*static_cast<QKeyEvent*>(event));
        // The window moved under a pointer that stayed: its time is another one now.
        if (used && pointer_) {
            const ViewGeometry g = view_.geometry();
            const float X = float(pointer_->x()), Y = float(pointer_->y());
            if (inReadoutArea(g, X, Y))
                view_.setReadout(formatPlain(timeOfX(g, X)));
        }
        return used;
    }

private:
    enum class WheelMode { Small, Large, Zoom };

    bool wheel(QWheelEvent& event) {
        pointer_ = event.position();
        // What the row scroll bar leaves of a turn at its end is no time scrolling.
        event.accept();
        if (view_.rowScrollArea().contains(event.position().toPoint()))
            return true;
        const QPoint angle = event.angleDelta();
        const int delta = angle.y() != 0 ? angle.y() : angle.x();
        const Qt::KeyboardModifiers m = event.modifiers();
        const WheelMode mode = (m & Qt::ControlModifier) ? WheelMode::Zoom
                               : (m & Qt::ShiftModifier) ? WheelMode::Large
                                                         : WheelMode::Small;
        // A fine wheel adds up its parts to whole notches; a change of mode starts afresh.
        if (mode != mode_)
            pending_ = 0;
        mode_ = mode;
        pending_ += delta;
        const int notches = pending_ / Notch;
        pending_ -= notches * Notch;
        if (notches == 0)
            return true;
        // Turning the wheel away from the user goes back in time, or zooms in.
        switch (mode) {
        case WheelMode::Small:
            view_.scrollTimeBy(-notches);
            break;
        case WheelMode::Large:
            view_.pageTimeBy(-notches);
            break;
        case WheelMode::Zoom: {
            const ViewGeometry g = view_.geometry();
            const int32_t t =
                std::clamp(timeOfX(g, float(event.position().x())), g.viewFrom, g.viewTo);
            for (int i = 0; i < std::abs(notches); ++i)
                view_.zoomAround(t, notches > 0);
            break;
        }
        }
        return true;
    }

    bool key(const QKeyEvent& event) {
        if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const ViewGeometry g = view_.geometry();
        const int32_t centre = g.viewFrom + (g.viewTo - g.viewFrom) / 2;
        switch (event.key()) {
        case Qt::Key_Left:
            view_.scrollTimeBy(-1);
            return true;
        case Qt::Key_Right:
            view_.scrollTimeBy(1);
            return true;
        case Qt::Key_PageUp:
            view_.pageTimeBy(-1);
            return true;
        case Qt::Key_PageDown:
            view_.pageTimeBy(1);
            return true;
        case Qt::Key_Home:
            view_.showStart();
            return true;
        case Qt::Key_End:
            view_.showEnd();
            return true;
        case Qt::Key_Plus:
            view_.zoomAround(centre, true);
            return true;
        case Qt::Key_Minus:
            view_.zoomAround(centre, false);
            return true;
        default:
            return false;
        }
    }

    MainView& view_;
    std::optional<QPointF> pointer_; // over the surface, as last seen
    WheelMode mode_ = WheelMode::Small;
    int pending_ = 0; // angle delta not yet a whole notch
};

} // namespace

void installNavigation(MainView& view) {
    view.addInputFilter(new Navigation(view));
}
