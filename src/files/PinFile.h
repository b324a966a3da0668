#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QIODevice;
class SignalStore;

// The kinds of error a pin file can hold; one bit each in the set a load gathers.
enum PinFileError : uint16_t {
    ErrAnalogValue = 1,  // a value above 1 on a line whose type is not analog
    ErrTypeMismatch = 2, // the line's type differs from the type the pin already has
    ErrTimeOverflow = 4, // time below 0 or above MaxTime
    ErrUnknownType = 8,  // type code other than -I, -O, -A
    ErrBadFormat = 16,   // not "PIN P..." or not decodable at all
    ErrTooManyPoints = 32,
    ErrValueOverflow = 64,
};

struct PinFileLoad {
    bool readable = false;  // false: the file could not be opened or read to its end
    uint16_t errors = 0;    // PinFileError bits
    bool cancelled = false; // the progress callback stopped the load (readable is false)
};

// Told, after each piece read, how many bytes of how many a load has read; returns false to stop
// the load there.
using LoadProgress = std::function<bool(qint64 done, qint64 total)>;

// Reads a pin file's lines into the store, appending to the pins (the caller has emptied it).
// Does not sort and touches nothing outside the store. Bytes are read as Latin-1; a UTF-8
// byte-order mark at the start is skipped; lines end in CR LF, LF or CR. A line whose fixed
// columns do not decode into a pin of the store and numbers of its widths raises ErrBadFormat
// alone and has no other effect. Any bytes load, in time linear in the file's size: the columns
// past the 31 that hold the fields are searched for the item's end, never decoded.
PinFileLoad readPinFile(SignalStore& store, const QString& fileName,
                        const LoadProgress& progress = {});
// The same from a device already open for reading, read from its current position to its end.
PinFileLoad readPinFile(SignalStore& store, QIODevice& device, const LoadProgress& progress = {});

// The report of an error set: each raised kind's text in bit order, each ended by a carriage
// return. Empty when no bit is raised.
QString pinFileReport(uint16_t errors);

// Sorts every pin's points by time, keeping points with equal times in their order.
void sortPins(SignalStore& store);

// Writes the store to the file, replacing it only once the whole text is written. Returns false
// when the file could not be written; an existing file is then left as it was.
bool writePinFile(const SignalStore& store, const QString& fileName);
