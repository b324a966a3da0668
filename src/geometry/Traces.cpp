/*
 * Decides which row each pin's trace occupies and in what order pins are listed, and gives the
 * colour, type text and caption for a pin.
 */
#include "geometry/Traces.h"

#include "ui/DrawingSurface.h"

#include <algorithm>

std::array<int16_t, PinCount> traceRows(const std::array<PinDisplay, PinCount>& pins, int maxRows) {
    std::array<int16_t, PinCount> rows{};
    const auto drawn = [](const PinDisplay& p) { return p.present && p.visible; };
    for (size_t i = 0; i < pins.size(); ++i) {
        if (!drawn(pins[i]))
            continue;
        // Counting only strictly smaller order numbers makes ties share a row. For example, orders
        // 3, 1 and 1 give rows 3, 1 and 1.
        int r = 1;
        for (const PinDisplay& k : pins)
            if (drawn(k) && k.order < pins[i].order)
                ++r;
        // A pin whose row falls past maxRows keeps 0 and is not drawn.
        if (r <= maxRows)
            rows[i] = int16_t(r);
    }
    return rows;
}

int16_t traceColour(int16_t type) {
    switch (type) {
    case Output:
        return ColourLightMagenta;
    case Analog:
        return ColourLightBlue;
    default:
        // Input and any unknown type are drawn black.
        return ColourBlack;
    }
}

QString typeText(int16_t type) {
    switch (type) {
    case Output:
        return QStringLiteral("Out/Binario");
    case Input:
        return QStringLiteral("In/Binario");
    case Analog:
        return QStringLiteral("In/Analogico");
    default:
        return QString();
    }
}

QString waveCaption(int port, int bit, int16_t type) {
    // The carriage return splits the caption into two lines.
    return QStringLiteral("PIN ") + portLetter(port) + bitDigit(bit) + QLatin1Char('\r') +
           typeText(type);
}

std::vector<int> pinsInOrder(const std::array<PinDisplay, PinCount>& pins) {
    std::vector<int> order(PinCount);
    for (int i = 0; i < PinCount; ++i)
        order[size_t(i)] = i;
    // The sort is stable, so pins with equal order numbers keep their PinIndex order.
    std::stable_sort(order.begin(), order.end(), [&pins](int a, int b) {
        return pins[size_t(a)].order < pins[size_t(b)].order;
    });
    return order;
}
