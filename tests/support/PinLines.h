#pragma once

#include "files/PinFile.h"
#include "signal/SignalStore.h"

#include <QBuffer>
#include <QByteArray>
#include <initializer_list>
#include <memory>
#include <utility>

// A document read from pin-file lines separated by ";", sorted as a load sorts it.
inline std::unique_ptr<SignalStore> storeFromLines(Platform& platform, QByteArray lines) {
    auto store = std::make_unique<SignalStore>(platform);
    lines.replace(';', "\r\n");
    QBuffer buffer(&lines);
    buffer.open(QIODevice::ReadOnly);
    readPinFile(*store, buffer);
    sortPins(*store);
    return store;
}

// Puts `points` (time, value) into a pin of `store` as they are, unsorted, with its type.
inline void setPin(SignalStore& store, int pin, int16_t type,
                   std::initializer_list<std::pair<int32_t, int16_t>> points) {
    store.pin(pin) = {int16_t(points.size()), type};
    int k = 0;
    for (const auto& [t, v] : points)
        store.points[portOf(pin)][bitOf(pin)][k++] = {v, t};
}
