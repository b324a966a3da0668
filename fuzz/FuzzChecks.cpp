/*
 * Runs the bytes of one fuzz input through one of four readers (the pin file, the recent-file
 * list, number text and the value change dump with its import) and returns the text of the first
 * invariant broken, or an empty text. Readers get a NoPlatform, whose messageBox counts calls
 * instead of asking anyone. The pin-file and dump checks keep static stores that are made once,
 * reused for every input and cleared before each load. The round trips compare the whole path:
 * load, write as text, read back and sort for pin files; import, export, read and import again for
 * dumps.
 */
#include "FuzzChecks.h"

#include "export/Export.h"
#include "files/PinFile.h"
#include "files/RecentFileList.h"
#include "importvcd/VcdReader.h"
#include "signal/SignalStore.h"
#include "ui/NumberText.h"
#include "ui/Platform.h"

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The readers meet no person: a box would be a fault of its own, caught by the checks.
class NoPlatform : public Platform {
public:
    // Answers Ok so the reader carries on as if a person had confirmed; checkPinFileInput fails on
    // any counted box.
    int16_t messageBox(const QString&, MsgButtons, MsgIcon, const QString&) override {
        ++boxes;
        return AnswerOk;
    }
    void beep() override {}
    FileChoice openFileDialog(const QString&, int) override { return {}; }
    FileChoice saveFileDialog(const QString&, int) override { return {}; }
    void endProgram() override {}
    int boxes = 0;
};

// The seven bits a reader may report; checkPinFileInput fails on any other bit in its result.
constexpr uint16_t DefinedErrors = ErrAnalogValue | ErrTypeMismatch | ErrTimeOverflow |
                                   ErrUnknownType | ErrBadFormat | ErrTooManyPoints |
                                   ErrValueOverflow;

// Reads the bytes into an emptied store through a buffer, as from a file.
PinFileLoad load(SignalStore& store, QByteArrayView data, bool& consumedAll) {
    // The store is static and reused, so it is emptied first; otherwise the previous input's
    // points would still be there.
    store.clearCounts();
    // fromRawData wraps the caller's bytes without copying them, so they must outlive the buffer,
    // which they do within this call.
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const PinFileLoad result = readPinFile(store, buffer);
    // Tells the caller whether the reader stopped before the end of the input.
    consumedAll = buffer.atEnd();
    return result;
}

// The count is clamped so a count out of range never reads past the pin's array; a count of -3
// gives an empty vector.
std::vector<SignalPoint> pointsOf(const SignalStore& store, int pin) {
    const SignalPoint* first = store.points[portOf(pin)][bitOf(pin)];
    return {first, first + std::clamp<int>(store.pin(pin).pointCount, 0, MaxPoints)};
}

// The four-iterator std::equal also returns false when the lengths differ; fields other than time
// and value are not compared.
bool samePoints(const std::vector<SignalPoint>& a, const std::vector<SignalPoint>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const SignalPoint& p, const SignalPoint& q) {
                          return p.time == q.time && p.value == q.value;
                      });
}

std::string pinName(int pin) {
    return pinLetterDigit(pin).toStdString();
}

} // namespace

// Made once for the whole fuzzing run; each load clears the store it fills.
std::string checkPinFileInput(QByteArrayView data) {
    static NoPlatform platform;
    static const auto loaded = std::make_unique<SignalStore>(platform);
    static const auto reread = std::make_unique<SignalStore>(platform);

    bool consumedAll = false;
    const PinFileLoad result = load(*loaded, data, consumedAll);
    // A load that is not readable fails here, and so does one that leaves bytes unread.
    if (!result.readable || !consumedAll)
        return "a buffer was not read to its end";
    if (result.errors & ~DefinedErrors)
        return "error bits beyond the seven defined ones: " + std::to_string(result.errors);
    if (platform.boxes != 0)
        return "the reader showed a box";

    // Each pin's points as loaded, before sorting, kept to build the order sortPins must give.
    std::vector<std::vector<SignalPoint>> before(PinCount);
    for (int pin = 0; pin < PinCount; ++pin) {
        const PinSlot& slot = loaded->pin(pin);
        if (slot.pointCount < 0 || slot.pointCount > MaxPoints)
            return "pin " + pinName(pin) + " holds " + std::to_string(slot.pointCount) + " points";
        // Only pins holding points need a type between Output and Analog.
        if (slot.pointCount > 0 && (slot.type < Output || slot.type > Analog))
            return "pin " + pinName(pin) + " has type " + std::to_string(slot.type);
        before[size_t(pin)] = pointsOf(*loaded, pin);
        for (const SignalPoint& p : before[size_t(pin)])
            if (p.time < 0 || p.time > MaxTime)
                return "pin " + pinName(pin) + " stored time " + std::to_string(p.time);
    }

    // The expected order is the loaded points stable-sorted by time: (5,a),(3,b),(5,c) must become
    // (3,b),(5,a),(5,c), so equal times keep their load order.
    sortPins(*loaded);
    const auto byTime = [](const SignalPoint& a, const SignalPoint& b) { return a.time < b.time; };
    for (int pin = 0; pin < PinCount; ++pin) {
        std::vector<SignalPoint> expected = before[size_t(pin)];
        std::stable_sort(expected.begin(), expected.end(), byTime);
        if (!samePoints(pointsOf(*loaded, pin), expected))
            return "pin " + pinName(pin) + " is not sorted stably by time";
    }

    // What was loaded is written and read back with the same points. Only values out of their
    // range are reported again, except on a digital pin that an analog line of a mismatched
    // type gave a value above 1: that pin comes back analog.
    uint16_t allowed = ErrValueOverflow;
    // The type each pin should have after the written text is read back.
    std::vector<int16_t> types(PinCount);
    for (int pin = 0; pin < PinCount; ++pin) {
        types[size_t(pin)] = loaded->pin(pin).type;
        const auto& pts = before[size_t(pin)];
        // A non-Analog pin holding the value 2 is expected back Analog, and the reread may then
        // report ErrAnalogValue and ErrTypeMismatch.
        if (types[size_t(pin)] != Analog &&
            std::any_of(pts.begin(), pts.end(), [](const SignalPoint& p) { return p.value > 1; })) {
            types[size_t(pin)] = Analog;
            allowed |= ErrAnalogValue | ErrTypeMismatch;
        }
    }
    const QByteArray text = pinFileText(*loaded);
    const PinFileLoad again = load(*reread, text, consumedAll);
    // Any error bit outside the allowed set fails the check.
    if ((again.errors & ~allowed) != 0)
        return "the written text reads back with errors " + std::to_string(again.errors);
    // Sorted like the loaded store so the two compare point for point.
    sortPins(*reread);
    for (int pin = 0; pin < PinCount; ++pin) {
        const PinSlot& a = loaded->pin(pin);
        const PinSlot& b = reread->pin(pin);
        // Types are compared only on pins with points, since an empty pin's type is not checked.
        if (a.pointCount != b.pointCount || (a.pointCount > 0 && types[size_t(pin)] != b.type) ||
            !samePoints(pointsOf(*loaded, pin), pointsOf(*reread, pin)))
            return "pin " + pinName(pin) + " reads back differently from its written text";
    }
    return {};
}

// Unlike the pin-file check, this one builds no store and keeps no state between inputs.
std::string checkRecentListInput(QByteArrayView data) {
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const RecentFileList list = readRecentFileList(buffer);
    // The list may hold seven names, but the counter stops at six: seven names need count 6, three
    // names need count 3.
    if (list.names.size() > 7)
        return std::to_string(list.names.size()) + " names";
    if (list.count != int16_t(std::min<size_t>(list.names.size(), 6)))
        return "counter " + std::to_string(list.count) + " for " +
               std::to_string(list.names.size()) + " names";
    // One byte past the limit is allowed; reading further would mean taking bytes the list cannot
    // use.
    if (buffer.pos() > MaxRecentFileBytes + 1)
        return "read " + std::to_string(buffer.pos()) + " bytes";
    for (const QString& name : list.names) {
        if (name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')))
            return "a name holds a line end";
        // size() counts UTF-16 units of the decoded name, compared here with the byte limit.
        if (name.size() > MaxRecentNameBytes)
            return "a name of " + std::to_string(name.size()) + " characters";
    }
    // Names are kept as their bytes, whatever they are: the list reads back unchanged however
    // often it is written.
    QByteArray text = recentFileListText(list.names);
    QBuffer again(&text);
    again.open(QIODevice::ReadOnly);
    // The QStringList comparison needs the same names in the same order.
    if (readRecentFileList(again).names != list.names)
        return "the list reads back differently from its written text";
    return {};
}

namespace {

std::string checkValue(const QString& text) {
    // A NaN from any input fails the check.
    const double value = valueOfText(text);
    if (std::isnan(value))
        return "NaN";
    // Removing spaces, tabs and newlines must leave the value unchanged; the != comparison also
    // holds for infinities.
    QString packed = text;
    packed.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QLatin1Char('\n'));
    if (valueOfText(packed) != value)
        return "blanks change the value";

    // The rounding is checked only on finite values: it must be whole and at most 0.5 away, and an
    // exact half must land on an even number, so 2.5 gives 2 and 3.5 gives 4.
    const double r = roundHalfEven(value);
    if (std::isfinite(value)) {
        if (std::fabs(r - value) > 0.5 || r != std::floor(r))
            return "rounding is not to the nearest whole number";
        if (std::fabs(r - value) == 0.5 && std::fmod(r, 2.0) != 0)
            return "a half is not rounded to the even neighbour";
    }
    // True when the rounded value is finite and within the given bounds.
    const auto fits = [&](double lowest, double highest) {
        return std::isfinite(value) && r >= lowest && r <= highest;
    };
    // A conversion must give a value exactly when the rounded value fits, and that value must
    // equal it: 32766.5 gives 32766, while 32767.5 rounds to 32768 and must give nothing.
    const std::optional<int16_t> narrow = toInt16(value);
    if (narrow.has_value() !=
            fits(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()) ||
        (narrow && double(*narrow) != r))
        return "the 16-bit conversion is wrong";
    const std::optional<int32_t> wide = toInt32(value);
    if (wide.has_value() !=
            fits(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()) ||
        (wide && double(*wide) != r))
        return "the 32-bit conversion is wrong";
    return {};
}

} // namespace

std::string checkNumberTextInput(QByteArrayView data) {
    // Input is capped at 4096 bytes and decoded as UTF-8 first; the first encoding that fails is
    // reported with its name.
    const qsizetype size = std::min<qsizetype>(data.size(), 4096);
    const std::string utf8 = checkValue(QString::fromUtf8(data.data(), size));
    if (!utf8.empty())
        return utf8 + " (UTF-8)";
    const std::string latin1 = checkValue(QString::fromLatin1(data.data(), size));
    return latin1.empty() ? latin1 : latin1 + " (Latin-1)";
}

namespace {

// What a dump keeps of its names, in characters: every scope once, every variable's name.
qsizetype keptNameCharacters(const VcdDump& dump) {
    // Compared with the input size: every kept character has to come from at least one input byte.
    qsizetype n = 0;
    for (const VcdScope& scope : dump.scopes)
        n += scope.name.size();
    for (const auto* list : {&dump.variables, &dump.skipped})
        for (const VcdSignal& s : *list)
            n += s.name.size() + s.range.size();
    return n;
}

// The store an import gives with the pins the names suggest, in `unit`; empty when refused.
std::string importInto(const VcdDump& dump, VcdTimescale unit, SignalStore& store, bool& ok) {
    // Imports into a cleared store with the pins the dump's names suggest; a refused import must
    // leave every pin empty.
    store.clearCounts();
    const VcdImport done = importVcd(dump, suggestedMapping(dump), unit, store);
    ok = done.ok;
    for (int pin = 0; pin < PinCount; ++pin) {
        const PinSlot& slot = store.pin(pin);
        if (!done.ok && slot.pointCount != 0)
            return "a refused import changed pin " + pinName(pin);
        if (slot.pointCount < 0 || slot.pointCount > MaxPoints)
            return "pin " + pinName(pin) + " holds " + std::to_string(slot.pointCount) + " points";
        // Starting at -1 allows a first time of 0; each later time must be strictly greater, so a
        // repeated time fails.
        int32_t before = -1;
        for (const SignalPoint& p : pointsOf(store, pin)) {
            if (p.time <= before || p.time > MaxTime)
                return "pin " + pinName(pin) + " has time " + std::to_string(p.time) + " after " +
                       std::to_string(before);
            before = p.time;
            // Analog values must lie within 0 to 255, other pins' values within 0 to 1.
            if (p.value < 0 || p.value > (slot.type == Analog ? 255 : 1))
                return "pin " + pinName(pin) + " has value " + std::to_string(p.value);
        }
    }
    // An import reported as done must have filled at least one pin.
    if (done.ok && done.pins.empty())
        return "an import of no pin was done";
    return {};
}

} // namespace

std::string checkVcdImportInput(QByteArrayView data) {
    static NoPlatform platform;
    static const auto imported = std::make_unique<SignalStore>(platform);
    static const auto back = std::make_unique<SignalStore>(platform);

    // The same bytes are read whole and through a QBuffer; both reads must agree on ok, error,
    // times and variable count.
    const VcdDump dump = readVcd(data);
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const VcdDump streamed = readVcd(buffer);
    if (streamed.ok != dump.ok || streamed.error != dump.error || streamed.times != dump.times ||
        streamed.variables.size() != dump.variables.size())
        return "the dump reads differently from a device";
    // A failed read passes only when its error text starts with "Riga "; any other error text is
    // reported as an error without its line.
    if (!dump.ok)
        return dump.error.startsWith(QStringLiteral("Riga ")) ? std::string()
                                                              : "an error without its line";

    if (keptNameCharacters(dump) > data.size())
        return "names kept more than once";
    size_t changes = 0;
    for (const VcdTrace& trace : dump.traces) {
        // Each trace may hold at most one change for every two input bytes, so a 10-byte input
        // allows 5 changes.
        if (trace.changes.size() > size_t(data.size()) / 2)
            return "a trace with more changes than the input can hold";
        changes += trace.changes.size();
    }
    // There must be no more kept times than changes across all traces.
    if (dump.times.size() > changes)
        return "a time kept without a change";
    if (dump.variables.size() + dump.skipped.size() > size_t(VcdMaxVariables))
        return "more variables than the limit";

    // The same dump is imported once in each of the three units.
    for (const VcdTimescale unit :
         {VcdTimescale::Nanosecond, VcdTimescale::Microsecond, VcdTimescale::Millisecond}) {
        bool ok = false;
        if (std::string broken = importInto(dump, unit, *imported, ok); !broken.empty())
            return broken;
        // What the import gave comes back the same through the export, types included; signals
        // without a known value leave their pins empty, and an empty store exports no pin.
        if (!ok || lastPointTime(*imported) < 0)
            continue;
        // Exported in the same unit, read and imported again; equal pin-file texts show the same
        // points and types.
        const VcdDump again = readVcd(vcdText(*imported, unit));
        bool reimported = false;
        if (!again.ok)
            return "the export of an import does not read: " + again.error.toStdString();
        if (std::string broken = importInto(again, unit, *back, reimported); !broken.empty())
            return "again: " + broken;
        if (!reimported || pinFileText(*back) != pinFileText(*imported))
            return "an import does not come back the same through the export";
    }
    return {};
}
