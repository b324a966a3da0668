/*
 * Holds the two cursor times and emits changed only when a value really changes, so setting a
 * cursor to its own time, or hiding a hidden one, sends nothing.
 */
#include "measure/Cursors.h"

#include "signal/SignalStore.h"

#include <algorithm>

void Cursors::set(Which which, int32_t t) {
    update(which == A ? a_ : b_, std::clamp(t, int32_t(0), MaxTime));
}

void Cursors::hide(Which which) {
    update(which == A ? a_ : b_, std::nullopt);
}

void Cursors::hideAll() {
    const bool shown = anyShown();
    a_.reset();
    b_.reset();
    if (shown)
        emit changed();
}

void Cursors::update(std::optional<int32_t>& cursor, std::optional<int32_t> t) {
    if (cursor == t)
        return;
    cursor = t;
    emit changed();
}
