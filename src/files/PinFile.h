#pragma once

#include "files/SafeFile.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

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
    // Read by name: the file read, when it stood the same when it was opened and when the read
    // ended, with its contents when it was read to its end; nothing when it changed meanwhile or
    // could not be opened.
    std::optional<FileIdentity> file;
    // A hash of every byte read, whatever pieces they came in; set once the device was read to
    // its end.
    std::optional<quint64> contents;
};

// Hears of every line of a load that raised errors, in file order, once the line has ended.
class PinFileLineObserver {
public:
    // How many characters of a line's text are passed on.
    static constexpr int TextKept = 80;
    virtual ~PinFileLineObserver() = default;
    // `number` counts the file's lines from 1 (CR LF, LF or CR each end one); `text` holds the
    // line's first characters (Latin-1 bytes, at most TextKept), `cut` is true when more
    // followed; `errors` holds the PinFileError bits its items raised.
    virtual void wrongLine(qint64 number, QByteArrayView text, bool cut, uint16_t errors) = 0;
    // The load was stopped inside line `number`: that line and the ones after it were not
    // examined.
    virtual void stopped(qint64 number) { (void)number; }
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
// Only a regular file is read (links followed as `kind` says); anything else is unreadable,
// never opened. `details`, when given, hears of every wrong line; the load's results are the
// same with or without it. The file is read in pieces sized to it, at most a mebibyte, into a
// buffer kept for the next load, so a small file costs no large allocation.
PinFileLoad readPinFile(SignalStore& store, const QString& fileName,
                        const LoadProgress& progress = {}, PinFileLineObserver* details = nullptr,
                        FileKind kind = FileKind::Chosen);
// The same from a device already open for reading, read from its current position to its end.
PinFileLoad readPinFile(SignalStore& store, QIODevice& device, const LoadProgress& progress = {},
                        PinFileLineObserver* details = nullptr);

// The report of an error set: each raised kind's text in bit order, each ended by a carriage
// return. Empty when no bit is raised.
QString pinFileReport(uint16_t errors);

// Sorts every pin's points by time, keeping points with equal times in their order.
void sortPins(SignalStore& store);

// The text of a pin file holding the store: one line per point, pins in pin order, each line
// ended by carriage return and line feed.
QByteArray pinFileText(const SignalStore& store);
// The most bytes pinFileText gives for any store: every pin full, every line as long as its
// numbers can make it. A longer file holds no document the program wrote.
qint64 longestPinFileText();

// Writes the store's text to the file as saveFile does: the file is either replaced by the
// whole text or left byte for byte as it was, and then the result is false. A target that is
// not a regular file is refused; a link is written through and stays a link.
bool writePinFile(const SignalStore& store, const QString& fileName);
