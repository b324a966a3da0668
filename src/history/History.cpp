/*
 * Records undo steps by snapshotting pins when a command or file command begins, then comparing
 * them when it ends. Begins and ends are counted, so only the outermost pair makes a step. undo
 * and redo move next_ through steps_ and write the kept before or after states back into the
 * store. record cuts off the redo branch and drops the oldest steps by their estimated size.
 * removed_ is a bit mask, one bit per pin, that marks pins an undo or redo left with zero points.
 */
#include "history/History.h"

#include <algorithm>

// Points count as equal when their time and value agree.
bool History::PinState::operator==(const PinState& other) const {
    return pointCount == other.pointCount && type == other.type &&
           points.size() == other.points.size() &&
           std::equal(points.begin(), points.end(), other.points.begin(),
                      [](const SignalPoint& a, const SignalPoint& b) {
                          return a.time == b.time && a.value == b.value;
                      });
}

bool History::DocumentState::operator==(const DocumentState& other) const {
    for (size_t i = 0; i < displays.size(); ++i)
        if (displays[i].visible != other.displays[i].visible ||
            displays[i].order != other.displays[i].order)
            return false;
    return orderMode == other.orderMode && caption == other.caption && modified == other.modified &&
           fileName == other.fileName && viewFrom == other.viewFrom && viewTo == other.viewTo &&
           scroll == other.scroll;
}

// An estimate of a step's memory that record weighs against MaxBytes. It counts the reserved
// capacity of strings and vectors, not their length, which is why the point vectors are shrunk
// before a step is recorded.
size_t History::Step::bytes() const {
    size_t total = sizeof(Step) + size_t(what.capacity()) * sizeof(QChar) +
                   changes.capacity() * sizeof(PinChange);
    for (const PinChange& c : changes)
        total += size_t(c.displayBefore.order.capacity() + c.displayAfter.order.capacity()) *
                     sizeof(QChar) +
                 (c.before.points.capacity() + c.after.points.capacity()) * sizeof(SignalPoint);
    return total;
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
    // The count is clamped to 0..MaxPoints, so a negative pointCount copies no point and an
    // oversized one copies at most MaxPoints.
    const SignalPoint* first = store_.points[portOf(pin)][bitOf(pin)];
    return {
        slot.pointCount, slot.type,
        std::vector<SignalPoint>(first, first + std::clamp<int>(slot.pointCount, 0, MaxPoints))};
}

void History::restore(int pin, const PinState& state) {
    PinSlot& slot = store_.pin(pin);
    slot.pointCount = state.pointCount;
    slot.type = state.type;
    // Only state.points.size() points are written; any points past them keep what they held, and
    // pointCount now leaves them out.
    std::copy(state.points.begin(), state.points.end(), store_.points[portOf(pin)][bitOf(pin)]);
    // A pin put back to zero points is marked so that removedByHistory stops an open editor from
    // recreating it; any other count clears the mark.
    if (state.pointCount == 0)
        removed_ |= 1U << pin;
    else
        removed_ &= ~(1U << pin);
}

const History::Step* History::undo() {
    if (!canUndo())
        return nullptr;
    // next_ is decremented first, so the step undone is the one just below the redo point. redo
    // reads steps_[next_] and then increments.
    const Step& step = steps_[--next_];
    for (const PinChange& c : step.changes)
        restore(c.pin, c.before);
    return &step;
}

const History::Step* History::redo() {
    if (!canRedo())
        return nullptr;
    const Step& step = steps_[next_++];
    for (const PinChange& c : step.changes)
        restore(c.pin, c.after);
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
    // Only the outermost command takes the snapshot; the changes of nested commands fall into the
    // same step.
    if (depth_++ > 0)
        return;
    pendingAll_ = pinIndex == AllPins;
    pending_ = {};
    pending_.what = what;
    // A command on the whole store keeps every pin as it was; only the changed ones stay.
    const int first = pendingAll_ ? 0 : pinIndex;
    const int last = pendingAll_ ? PinCount - 1 : pinIndex;
    for (int pin = first; pin <= last; ++pin) {
        // before and displayBefore are the pin as it is now; after and displayAfter are filled in
        // at commandEnds.
        PinChange c{pin, stateOf(pin), {}, {}, {}};
        if (display)
            c.displayBefore = display(pin);
        pending_.changes.push_back(std::move(c));
    }
}

void History::commandEnds() {
    if (--depth_ > 0)
        return;
    // pending_ is emptied so the next command starts from a fresh step.
    Step step = std::move(pending_);
    pending_ = {};
    std::vector<PinChange> kept;
    for (PinChange& c : step.changes) {
        c.after = stateOf(c.pin);
        // A pin the command left unchanged is dropped. If no pin changed, nothing is recorded and
        // storeChanged is not called.
        if (c.after == c.before)
            continue;
        if (display)
            c.displayAfter = display(c.pin);
        if (c.after.pointCount > 0)
            removed_ &= ~(1U << c.pin);
        // bytes counts capacity, so the vectors are trimmed to their size before the step is
        // weighed.
        c.before.points.shrink_to_fit();
        c.after.points.shrink_to_fit();
        kept.push_back(std::move(c));
    }
    if (kept.empty())
        return;
    step.changes = std::move(kept);
    record(std::move(step));
    if (storeChanged)
        storeChanged();
}

void History::record(Step step) {
    // A new change ends the branch that could be redone.
    while (steps_.size() > next_) {
        bytes_ -= steps_.back().bytes();
        steps_.pop_back();
    }
    bytes_ += step.bytes();
    steps_.push_back(std::move(step));
    ++next_;
    // The newest step is never dropped, so one oversized step still stays. For example, with three
    // 30 MB steps the third brings bytes_ to 90 MB, above 64 MB, so the first goes: 60 MB, and
    // next_ drops from 3 to 2.
    while (bytes_ > MaxBytes && steps_.size() > 1) {
        bytes_ -= steps_.front().bytes();
        steps_.pop_front();
        --next_;
    }
    if (changed)
        changed();
}

void History::storeEmptied() {
    // Emptied by a file command: the steps before it stay, and the command becomes one itself.
    if (documentDepth_ > 0)
        return;
    clear();
    if (storeChanged)
        storeChanged();
}

void History::documentBegins(const QString& what) {
    if (documentDepth_++ > 0)
        return;
    if (documentReplacing)
        documentReplacing(true);
    // A whole step keeps every pin, changed or not, along with the document's state before the
    // command.
    pendingDocument_ = {what, {}, true, {}, {}};
    for (int pin = 0; pin < PinCount; ++pin)
        pendingDocument_.changes.push_back({pin, stateOf(pin), {}, {}, {}});
    if (documentState)
        pendingDocument_.documentBefore = documentState();
}

void History::documentEnds() {
    if (--documentDepth_ > 0)
        return;
    Step step = std::move(pendingDocument_);
    pendingDocument_ = {};
    bool same = true;
    for (PinChange& c : step.changes) {
        c.after = stateOf(c.pin);
        // Unlike commandEnds, unchanged pins stay in the step; same only notes whether any pin
        // differs.
        same = same && c.after == c.before;
        c.before.points.shrink_to_fit();
        if (c.after.pointCount > 0)
            removed_ &= ~(1U << c.pin);
    }
    if (documentState)
        step.documentAfter = documentState();
    // Taking back the first document of the run would only show the empty start again.
    const bool firstDocument =
        steps_.empty() && std::all_of(step.changes.begin(), step.changes.end(),
                                      [](const PinChange& c) { return c.before.pointCount <= 0; });
    // Example: the first Open of a run starts with no steps and every pin empty, so firstDocument
    // is true and nothing is recorded. A file command that changes neither pins nor state is
    // skipped too, yet storeChanged is still called.
    if (!firstDocument && (!same || !(step.documentAfter == step.documentBefore)))
        record(std::move(step));
    if (documentReplacing)
        documentReplacing(false);
    if (storeChanged)
        storeChanged();
}
