/*
 * Turns Qt events into form-level callbacks through event filters. FormActivation calls a
 * registered form's handler when that form becomes the active window, but only when it differs
 * from the form it last activated. FocusEvents reports a control's own focus gains and losses,
 * while skipping the pair caused by switching windows or opening a pop-up.
 */
#include "ui/FormEvents.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

void FormActivation::registerForm(QWidget* form, std::function<void()> onActivate) {
    forms_.push_back({form, std::move(onActivate)});
    form->installEventFilter(this);
}

bool FormActivation::eventFilter(QObject* watched, QEvent* event) {
    // If form A is active, another window is activated and then A again, A's handler is not called
    // a second time.
    if (event->type() == QEvent::WindowActivate && watched != lastActive_) {
        for (const Entry& e : forms_) {
            if (e.form == watched) {
                lastActive_ = e.form;
                e.onActivate();
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

FocusEvents::FocusEvents(QWidget* control, std::function<void()> gotFocus,
                         std::function<void()> lostFocus)
    : QObject(control), gotFocus_(std::move(gotFocus)), lostFocus_(std::move(lostFocus)) {
    control->installEventFilter(this);
}

bool FocusEvents::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool windowChange =
            reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        if (event->type() == QEvent::FocusOut) {
            if (windowChange) {
                // The matching FocusIn, when the window comes back, will not be reported as a new
                // gain.
                suspended_ = true;
            } else if (!inHandler_ && lostFocus_) {
                // While the loss handler runs, focus events it causes, including gains, are not
                // reported.
                inHandler_ = true;
                lostFocus_();
                inHandler_ = false;
            }
        } else {
            if (windowChange && suspended_) {
                suspended_ = false;
            } else if (!inHandler_ && gotFocus_) {
                suspended_ = false;
                gotFocus_();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
