#pragma once

#include <QString>
#include <cstdint>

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
    bool readable = false; // false: the file could not be opened or read to its end
    uint16_t errors = 0;   // PinFileError bits
};

// Reads a pin file's lines into the store, appending to the pins (the caller has emptied it).
// Does not sort and touches nothing outside the store. Bytes are read as Latin-1; a UTF-8
// byte-order mark at the start is skipped; lines end in CR LF, LF or CR. A line whose fixed
// columns do not decode into a pin of the store and numbers of its widths raises ErrBadFormat
// alone and has no other effect. Any bytes load, in time linear in the file's size.
// Only a regular file is read (links followed); anything else is unreadable, never opened.
PinFileLoad readPinFile(SignalStore& store, const QString& fileName);
// The same from a device already open for reading, read from its current position to its end.
PinFileLoad readPinFile(SignalStore& store, QIODevice& device);

// The report of an error set: each raised kind's text in bit order, each ended by a carriage
// return. Empty when no bit is raised.
QString pinFileReport(uint16_t errors);

// Sorts every pin's points by time, keeping points with equal times in their order.
void sortPins(SignalStore& store);

// The text of a pin file holding the store: one line per point, pins in pin order, each line
// ended by carriage return and line feed.
QByteArray pinFileText(const SignalStore& store);

// Writes the store's text to the file as saveFile does: the file is either replaced by the
// whole text or left byte for byte as it was, and then the result is false. A target that is
// not a regular file is refused; a link is written through and stays a link.
bool writePinFile(const SignalStore& store, const QString& fileName);
