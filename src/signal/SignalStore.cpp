/*
 * Implements the store's tables and edits, along with helpers that name pins and size the
 * whole-document view. The point table is allocated zeroed on the heap and freed by the
 * destructor. insertPoint keeps each pin's points sorted by time. StoreCommand and DocumentCommand
 * call their watcher's begin on construction and its end on destruction, so one scope brackets one
 * command.
 */
#include "signal/SignalStore.h"

#include "ui/NumberText.h"
#include "ui/Platform.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

SignalStore::PointTable& zeroedPointTable() {
    // calloc returns zeroed memory, which std::free in the destructor releases. A failed
    // allocation throws std::bad_alloc, as new would.
    void* memory = std::calloc(1, sizeof(SignalStore::PointTable));
    if (!memory)
        throw std::bad_alloc();
    return *static_cast<SignalStore::PointTable*>(memory);
}

} // namespace

SignalStore::SignalStore(Platform& platform) : points(zeroedPointTable()), platform_(platform) {}

SignalStore::~SignalStore() {
    std::free(&points);
}

QString fullPinMessage() {
    return QStringLiteral("Fine un pin non può contenere più di ") + formatSigned(MaxPoints) +
           QStringLiteral(" punti");
}

void SignalStore::insertPoint(int16_t port, int16_t bit, int32_t time, int16_t value) {
    PinSlot& slot = pins[port][bit];
    SignalPoint* pts = points[port][bit];
    const int n = slot.pointCount;
    if (n >= MaxPoints) {
        platform_.messageBox(fullPinMessage(), MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    // Runs add in time order: a time past the last point's is appended without the scan.
    if (n == 0 || pts[n - 1].time < time) {
        pts[n] = {value, time};
        slot.pointCount = int16_t(n + 1);
        return;
    }
    // This scan is reached only when time is not after the last point. The first point at that
    // time is overwritten, or else the points from the first later one move up a slot. With times
    // 10, 20 and 30, inserting 15 moves 20 and 30 to slots 2 and 3 and puts 15 in slot 1.
    for (int k = 0; k < n; ++k) {
        if (pts[k].time == time) {
            pts[k].value = value;
            return;
        }
        if (pts[k].time > time) {
            // Slot n exists because n < MaxPoints at this point.
            for (int j = n; j > k; --j)
                pts[j] = pts[j - 1];
            pts[k] = {value, time};
            slot.pointCount = int16_t(n + 1);
            return;
        }
    }
    pts[n] = {value, time};
    slot.pointCount = int16_t(n + 1);
}

void SignalStore::clearCounts() {
    for (auto& port : pins)
        for (PinSlot& slot : port)
            slot.pointCount = 0;
    if (watcher)
        watcher->storeEmptied();
}

StoreCommand::StoreCommand(SignalStore& store, const QString& what, int pinIndex)
    : watcher_(store.watcher) {
    if (watcher_)
        watcher_->commandBegins(
            pinIndex == AllPins ? what : what + QStringLiteral(" PIN ") + pinLetterDigit(pinIndex),
            pinIndex);
}

StoreCommand::~StoreCommand() {
    if (watcher_)
        watcher_->commandEnds();
}

DocumentCommand::DocumentCommand(SignalStore& store, const QString& what)
    : watcher_(store.watcher) {
    if (watcher_)
        watcher_->documentBegins(what);
}

DocumentCommand::~DocumentCommand() {
    if (watcher_)
        watcher_->documentEnds();
}

QChar portLetter(int port) {
    return QChar(char16_t(65 + port));
}
QChar bitDigit(int bit) {
    return QChar(char16_t(48 + bit));
}

int32_t lastPointTime(const SignalStore& store) {
    int32_t last = -1;
    for (int i = 0; i < PinCount; ++i) {
        // The count is clamped into 0 ... MaxPoints, and every point is compared, not only each
        // pin's last one.
        const int n = std::clamp<int>(store.pin(i).pointCount, 0, MaxPoints);
        const SignalPoint* points = store.points[portOf(i)][bitOf(i)];
        for (int k = 0; k < n; ++k)
            last = std::max(last, points[k].time);
    }
    return last;
}

int32_t wholeViewEnd(int32_t last) {
    constexpr int32_t MinWindow = 500;
    constexpr int32_t EmptyWindow = 10000;
    constexpr int32_t EndMarginShare = 20;
    if (last < 0)
        return EmptyWindow;
    // The smallest width whose margin still follows the last point.
    const int32_t width =
        int32_t((int64_t(last) * EndMarginShare + EndMarginShare - 2) / (EndMarginShare - 1));
    return std::clamp(width, MinWindow, MaxTime);
}

QString pinTitle(int pinIndex) {
    return QStringLiteral("PIN ") + pinLetterDigit(pinIndex);
}

QString pinLetterDigit(int pinIndex) {
    return QString(portLetter(portOf(pinIndex))) + bitDigit(bitOf(pinIndex));
}
