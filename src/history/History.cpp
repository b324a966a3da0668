#include "history/History.h"

#include <algorithm>

bool History::PinState::operator==(const PinState& other) const {
    return pointCount == other.pointCount && type == other.type &&
           points.size() == other.points.size() &&
           std::equal(points.begin(), points.end(), other.points.begin(),
                      [](const SignalPoint& a, const SignalPoint& b) {
                          return a.time == b.time && a.value == b.value;
                      });
}

size_t History::Step::bytes() const {
    return sizeof(Step) +
           size_t(what.capacity() + displayBefore.order.capacity() +
                  displayAfter.order.capacity()) *
               sizeof(QChar) +
           (before.points.capacity() + after.points.capacity()) * sizeof(SignalPoint);
}

History::History(SignalStore& store) : store_(store) {}

QString History::undoWhat() const {
    return canUndo() ? steps_[next_ - 1].what : QString();
}

QString History::redoWhat() const {
    return canRedo() ? steps_[next_].what : QString();
}

History::PinState History::stateOf(int pin) const {
    const PinSlot& slot = store_.pin(pin);
    const SignalPoint* first = store_.points[portOf(pin)][bitOf(pin)];
    return {
        slot.pointCount, slot.type,
        std::vector<SignalPoint>(first, first + std::clamp<int>(slot.pointCount, 0, MaxPoints))};
}

void History::restore(int pin, const PinState& state) {
    PinSlot& slot = store_.pin(pin);
    slot.pointCount = state.pointCount;
    slot.type = state.type;
    std::copy(state.points.begin(), state.points.end(), store_.points[portOf(pin)][bitOf(pin)]);
    if (state.pointCount == 0)
        removed_ |= 1U << pin;
    else
        removed_ &= ~(1U << pin);
}

const History::Step* History::undo() {
    if (!canUndo())
        return nullptr;
    const Step& step = steps_[--next_];
    restore(step.pin, step.before);
    return &step;
}

const History::Step* History::redo() {
    if (!canRedo())
        return nullptr;
    const Step& step = steps_[next_++];
    restore(step.pin, step.after);
    return &step;
}

void History::clear() {
    steps_.clear();
    next_ = 0;
    bytes_ = 0;
    removed_ = 0;
    if (changed)
        changed();
}

void History::commandBegins(const QString& what, int pinIndex) {
    if (depth_++ > 0)
        return;
    pending_ = {what, pinIndex, stateOf(pinIndex), {}, {}, {}};
    if (display)
        pending_.displayBefore = display(pinIndex);
}

void History::commandEnds() {
    if (--depth_ > 0)
        return;
    Step step = std::move(pending_);
    pending_ = {};
    step.after = stateOf(step.pin);
    if (step.after == step.before)
        return;
    if (display)
        step.displayAfter = display(step.pin);
    if (step.after.pointCount > 0)
        removed_ &= ~(1U << step.pin);
    // A new change ends the branch that could be redone.
    while (steps_.size() > next_) {
        bytes_ -= steps_.back().bytes();
        steps_.pop_back();
    }
    step.before.points.shrink_to_fit();
    step.after.points.shrink_to_fit();
    bytes_ += step.bytes();
    steps_.push_back(std::move(step));
    ++next_;
    while (bytes_ > MaxBytes && steps_.size() > 1) {
        bytes_ -= steps_.front().bytes();
        steps_.pop_front();
        --next_;
    }
    if (changed)
        changed();
}

void History::storeEmptied() {
    clear();
}
