/*
 * Reads a port's digital pins as one byte and turns the byte's history into time-ordered changes.
 * portBits picks the bits and portLabel names them. Walk keeps one cursor per chosen pin into the
 * store's points, which are sorted by time. Its constructor sets the byte at the window's start;
 * next and skipTo only ever move the cursors forward, so one Walk serves a single left-to-right
 * pass.
 */
#include "ports/PortBytes.h"

#include <QString>
#include <algorithm>

uint8_t portBits(const SignalStore& store, int port) {
    uint8_t bits = 0;
    for (int k = 0; k < BitCount; ++k) {
        const PinSlot& slot = store.pins[port][k];
        // An analog pin, or a type code other than input and output, leaves its bit 0, so a port
        // holding only such pins gives 0.
        if (slot.pointCount > 0 && (slot.type == Input || slot.type == Output))
            bits = uint8_t(bits | (1U << k));
    }
    return bits;
}

QString portLabel(int port, uint8_t bits) {
    QString text = QStringLiteral("Porta ") + portLetter(port) + QStringLiteral("\nbit");
    if (bits == 0xFF)
        return text + QStringLiteral(" 0-7");
    for (int k = 0; k < BitCount; ++k)
        if ((bits >> k) & 1U)
            text += QLatin1Char(' ') + bitDigit(k);
    return text;
}

namespace portbytes {

Walk::Walk(const SignalStore& store, int port, uint8_t bits, int32_t from, int32_t to) : to_(to) {
    const auto after = [](int32_t t, const SignalPoint& p) { return t < p.time; };
    for (int k = 0; k < BitCount; ++k) {
        const PinSlot& slot = store.pins[port][k];
        // The pins kept are packed into the first pinCount_ entries, and pins_ maps each entry
        // back to its bit.
        if (!((bits >> k) & 1U) || slot.pointCount <= 0)
            continue;
        const SignalPoint* points = store.points[port][k];
        const int count = std::min<int>(slot.pointCount, MaxPoints);
        // The first point after the window's start; the level at the start is the point before
        // it, or the first point when every point lies later.
        const int first = int(std::upper_bound(points, points + count, from, after) - points);
        const int16_t level = points[first > 0 ? first - 1 : 0].value;
        if (level != 0)
            value_ = uint8_t(value_ | (1U << k));
        points_[pinCount_] = points;
        count_[pinCount_] = count;
        index_[pinCount_] = first;
        pins_[pinCount_] = k;
        ++pinCount_;
    }
}

bool Walk::skipTo(int32_t t, int32_t& last) {
    const auto after = [](int32_t time, const SignalPoint& p) { return time < p.time; };
    bool any = false;
    for (int i = 0; i < pinCount_; ++i) {
        const SignalPoint* from = points_[i] + index_[i];
        const SignalPoint* to = std::upper_bound(from, points_[i] + count_[i], t, after);
        if (to == from)
            continue;
        const uint8_t bit = uint8_t(1U << pins_[i]);
        // Only the last point passed sets the bit. last is the greatest time any pin passed: pins
        // reaching 40 and 47 give 47.
        value_ = to[-1].value != 0 ? uint8_t(value_ | bit) : uint8_t(value_ & ~bit);
        last = any ? std::max(last, to[-1].time) : to[-1].time;
        any = true;
        index_[i] = int(to - points_[i]);
    }
    return any;
}

bool Walk::next(int32_t& time) {
    int32_t soonest = to_;
    bool any = false;
    for (int i = 0; i < pinCount_; ++i) {
        // soonest starts at to_, so a point after the window's end is never taken, and the walk
        // ends there.
        if (index_[i] < count_[i] && points_[i][index_[i]].time <= soonest) {
            soonest = points_[i][index_[i]].time;
            any = true;
        }
    }
    if (!any)
        return false;
    // Every point at that time, of every pin: the last of a pin's equal times is its level.
    for (int i = 0; i < pinCount_; ++i) {
        const uint8_t bit = uint8_t(1U << pins_[i]);
        while (index_[i] < count_[i] && points_[i][index_[i]].time == soonest) {
            if (points_[i][index_[i]].value != 0)
                value_ = uint8_t(value_ | bit);
            else
                value_ = uint8_t(value_ & ~bit);
            ++index_[i];
        }
    }
    time = soonest;
    return true;
}

} // namespace portbytes
