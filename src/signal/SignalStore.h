#pragma once

#include <QString>
#include <cstdint>

class Platform;
class StoreWatcher;

// What kind a pin is. The pin table's `type` field is a plain 16-bit code and may hold other
// values; these are the three the program gives meaning to.
enum PinType : int16_t { Output = 0, Input = 1, Analog = 2 };

// One element of the pin table.
struct PinSlot {
    int16_t pointCount; // 0 ... MaxPoints; 0 means the pin is absent
    int16_t type;       // a PinType; meaningless while pointCount is 0
};

// One element of the point table.
struct SignalPoint {
    int16_t value; // level from this time on: 0/1 digital, 0 ... 255 analog
    int32_t time;  // time units, 0 ... MaxTime
};

inline constexpr int16_t MaxPoints = 5000;
inline constexpr int32_t MaxTime = 999999;
inline constexpr int PortCount = 3;
inline constexpr int BitCount = 8;
inline constexpr int PinCount = PortCount * BitCount;
// A pin's points use slots 0 ... MaxPoints - 1; the extra slot takes the loader's excess point.
inline constexpr int SlotsPerPin = MaxPoints + 1;

// The one document: the pin table and the point table, fixed in size for the whole run.
// Every window reads and writes the tables directly.
class SignalStore {
public:
    using PointTable = SignalPoint[PortCount][BitCount][SlotsPerPin];

    explicit SignalStore(Platform& platform);
    ~SignalStore();
    SignalStore(const SignalStore&) = delete;
    SignalStore& operator=(const SignalStore&) = delete;

    PinSlot pins[PortCount][BitCount]{};
    // All zero at first. About 1 MB taken from the system already zeroed, so that its pages cost
    // nothing until points are written there: a store that holds little stays small.
    PointTable& points;

    // Adds (time, value) to the pin keeping time order, or replaces the value of the first point
    // at that time. A pin already holding MaxPoints points refuses with a warning box, also for
    // a time it holds. Checks no range of its arguments.
    void insertPoint(int16_t port, int16_t bit, int32_t time, int16_t value);

    // Every pin absent; types and points stay in the tables, unreachable.
    void clearCounts();

    PinSlot& pin(int pinIndex) { return pins[pinIndex / BitCount][pinIndex % BitCount]; }
    const PinSlot& pin(int pinIndex) const {
        return pins[pinIndex / BitCount][pinIndex % BitCount];
    }

    // Told of user commands and of the store being emptied; none by default.
    StoreWatcher* watcher = nullptr;

private:
    Platform& platform_;
};

// Follows the user's commands on the store, so that their changes can be taken back.
class StoreWatcher {
public:
    virtual ~StoreWatcher() = default;
    // A user command is about to change pin `pinIndex`, or any pin when it is AllPins; `what`
    // names it ("eliminazione PIN B3").
    virtual void commandBegins(const QString& what, int pinIndex) = 0;
    virtual void commandEnds() = 0;
    // Every pin became absent: a new document begins.
    virtual void storeEmptied() = 0;
    // A file command is about to replace the whole document (New, Open, a recent file); `what`
    // names it ("apertura"). Until it ends, an emptied store belongs to it.
    virtual void documentBegins(const QString& what) { (void)what; }
    virtual void documentEnds() {}
};

// Stands for every pin where a command may change more than one.
inline constexpr int AllPins = -1;

// Brackets one user command that may change one pin; `what` names the action ("eliminazione"),
// the pin's name follows it. With AllPins the command may change any pins and `what` is its
// whole name ("seriale UART PIN B1"). A command inside another counts as part of the outer one.
class StoreCommand {
public:
    StoreCommand(SignalStore& store, const QString& what, int pinIndex);
    ~StoreCommand();
    StoreCommand(const StoreCommand&) = delete;
    StoreCommand& operator=(const StoreCommand&) = delete;

private:
    StoreWatcher* watcher_;
};

// Brackets a file command that replaces the whole document, so that it can be taken back.
class DocumentCommand {
public:
    DocumentCommand(SignalStore& store, const QString& what);
    ~DocumentCommand();
    DocumentCommand(const DocumentCommand&) = delete;
    DocumentCommand& operator=(const DocumentCommand&) = delete;

private:
    StoreWatcher* watcher_;
};

inline constexpr int pinIndexOf(int port, int bit) {
    return port * BitCount + bit;
}
inline constexpr int portOf(int pinIndex) {
    return pinIndex / BitCount;
}
inline constexpr int bitOf(int pinIndex) {
    return pinIndex % BitCount;
}

// The warning of a pin that holds MaxPoints points and is asked for one more.
QString fullPinMessage();

// "A", "B", "C" for ports 0 ... 2 and "0" ... "7" for bits.
QChar portLetter(int port);
QChar bitDigit(int bit);
// The pin's letter and digit: pin index 11 gives "B3".
QString pinLetterDigit(int pinIndex);
// The latest time of any point in the store; -1 when it holds none.
int32_t lastPointTime(const SignalStore& store);
// The end of the window that shows a document whole ("Mostra tutto"), for its last point's time:
// a twentieth of the window left after that time, so that every last level shows; at least 500
// units, at most MaxTime; 10000 for an empty document (last < 0).
int32_t wholeViewEnd(int32_t last);
// "PIN A3": the pin as messages and lists name it.
QString pinTitle(int pinIndex);
