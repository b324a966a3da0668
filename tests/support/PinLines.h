#pragma once

#include "files/PinFile.h"
#include "signal/SignalStore.h"

#include <QBuffer>
#include <QByteArray>
#include <memory>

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
