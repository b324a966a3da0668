// A plain reading of the pin-file format, one byte and one step at a time: the yardstick of the
// fast reader's tests. It shares no code with the reader it checks.
#include "ReferencePinReader.h"

#include "signal/SignalStore.h"
#include "ui/NumberText.h"

#include <QIODevice>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

// The file is read in pieces of this size, so neither a huge file nor a huge line is ever held
// whole.
constexpr qint64 ChunkSize = 64 * 1024;

// Every field of a line lies within its first 31 columns: the value starts at column 12, the
// blank after it is at column 21 at the latest, and the time takes ten characters after it.
constexpr int DecodedColumns = 31;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// One text item as decoding needs it: its first columns, upper-cased, and its length without the
// blanks at its end. The rest of a long item is counted, not kept.
class Item {
public:
    void clear() {
        kept_ = 0;
        total_ = 0;
        length_ = 0;
    }
    void append(char c) {
        ++total_;
        if (kept_ < DecodedColumns)
            text_[size_t(kept_++)] = upper(c);
        if (!isBlank(c))
            length_ = total_;
    }
    bool empty() const { return total_ == 0; }
    // The length once blanks at the end are removed: "PIN PA3 -I 1 " then lacks its time
    // instead of reading one.
    qint64 length() const { return length_; }
    // Column col (1-based) of the kept text, as a character of the file's one-byte encoding.
    char16_t column(int col) const { return char16_t(uchar(text_[size_t(col - 1)])); }

private:
    // Only ASCII letters take part in decoding, so the other bytes can stay as they are.
    static char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

    std::array<char, DecodedColumns> text_{};
    int kept_ = 0;
    qint64 total_ = 0;
    qint64 length_ = 0;
};

// What the fixed columns of a line say, when they can be read at all.
struct LineFields {
    bool prefixOk;               // columns 1 - 5 are "PIN P"
    int port;                    // 0 ... 2
    int bit;                     // 0 ... 7
    std::optional<int16_t> type; // from columns 8 - 10; nothing for an unknown code
    int16_t value;
    int32_t time;
};

// Reads the columns of an item; nothing when they cannot be decoded into a pin of the store and
// numbers of the store's widths.
std::optional<LineFields> decodeColumns(const Item& item) {
    const qint64 length = item.length();
    if (length < 6)
        return std::nullopt;
    const int kept = int(std::min<qint64>(length, DecodedColumns));
    std::array<char16_t, DecodedColumns> text{};
    for (int col = 1; col <= kept; ++col)
        text[size_t(col - 1)] = item.column(col);
    const auto columns = [&text](int from, int count) {
        return QStringView(text.data() + from - 1, count);
    };

    LineFields f{};
    f.port = text[5] - u'A';
    if (f.port < 0 || f.port >= PortCount)
        return std::nullopt;
    // Column 7 alone is the bit; a character that is not a digit reads as 0.
    if (kept >= 7 && text[6] >= u'0' && text[6] <= u'9')
        f.bit = text[6] - u'0';
    if (f.bit >= BitCount)
        return std::nullopt;

    // The value ends at the first blank among columns 12 - 21. A blank here is a space: a tab
    // is no separator the program writes.
    int p = 0;
    for (int col = 12; col <= std::min(21, kept); ++col) {
        if (text[size_t(col - 1)] == u' ') {
            p = col - 11;
            break;
        }
    }
    if (p == 0)
        return std::nullopt;
    const std::optional<int16_t> value = toInt16(valueOfText(columns(12, p - 1)));
    // The item ends on a character that is not blank, so at least one follows the blank.
    const int timeStart = 12 + p;
    const std::optional<int32_t> time =
        toInt32(valueOfText(columns(timeStart, std::min(10, kept - timeStart + 1))));
    if (!value || !time)
        return std::nullopt;
    f.value = *value;
    f.time = *time;

    f.prefixOk = columns(1, 5) == QLatin1StringView("PIN P");
    const QStringView code = columns(8, 3);
    if (code == QLatin1StringView(" -I"))
        f.type = Input;
    else if (code == QLatin1StringView(" -O"))
        f.type = Output;
    else if (code == QLatin1StringView(" -A"))
        f.type = Analog;
    return f;
}

// Splits the bytes into items and stores each item's point. Bytes arrive in pieces of any size;
// a line end (CR LF, LF or CR alone) may fall across two pieces.
class Loader {
public:
    explicit Loader(SignalStore& store) : store_(store) {}

    void feed(const char* data, qint64 size) {
        for (qint64 i = 0; i < size; ++i)
            take(data[i]);
    }
    void finish() {
        if (state_ == State::Plain || state_ == State::Quoted)
            endItem();
        state_ = State::BeforeItem;
    }
    uint16_t errors() const { return errors_; }

private:
    enum class State { BeforeItem, Plain, Quoted, AfterQuote };

    void take(char c) {
        if (afterCR_) {
            afterCR_ = false;
            if (c == '\n')
                return;
        }
        const bool lineEnd = c == '\r' || c == '\n';
        if (c == '\r')
            afterCR_ = true;
        switch (state_) {
        case State::BeforeItem:
            // A blank line or a comma right away is an empty item, skipped.
            if (isBlank(c) || lineEnd || c == ',')
                return;
            item_.clear();
            if (c == '"') {
                state_ = State::Quoted;
                return;
            }
            item_.append(c);
            state_ = State::Plain;
            return;
        case State::Plain:
            if (lineEnd || c == ',') {
                endItem();
                state_ = State::BeforeItem;
                return;
            }
            item_.append(c);
            return;
        case State::Quoted:
            // A quoted item ends at its closing quote, and also at the end of the line: a stray
            // quote then costs one line instead of swallowing every line after it.
            if (c == '"') {
                endItem();
                state_ = State::AfterQuote;
                return;
            }
            if (lineEnd) {
                endItem();
                state_ = State::BeforeItem;
                return;
            }
            item_.append(c);
            return;
        case State::AfterQuote:
            // What follows the closing quote on its line, up to a comma, is dropped.
            if (lineEnd || c == ',')
                state_ = State::BeforeItem;
            return;
        }
    }

    void endItem() {
        if (!item_.empty())
            storeLine();
    }

    // One decoded line, in the order the format describes the steps of reading it.
    void storeLine() {
        // Columns that cannot be read at all are a line of unrecognised form: bit 16, and
        // neither the store nor the carried type changes.
        const std::optional<LineFields> line = decodeColumns(item_);
        if (!line) {
            errors_ |= ErrBadFormat;
            return;
        }
        const LineFields& f = *line;
        bool keep = true;
        // Not "PIN P": reported, and decoding goes on.
        if (!f.prefixOk) {
            errors_ |= ErrBadFormat;
            keep = false;
        }
        // The type code sets the line's type; an unknown one leaves the previous line's type.
        if (!f.type) {
            errors_ |= ErrUnknownType;
            keep = false;
        } else {
            lineType_ = *f.type;
        }
        const bool timeInRange = f.time >= 0 && f.time <= MaxTime;
        if (!timeInRange) {
            errors_ |= ErrTimeOverflow;
            keep = false;
        }
        // The value and the pin's type are checked on every decoded line, kept or not.
        PinSlot& pin = store_.pins[f.port][f.bit];
        const bool digitalLine = lineType_ != Analog;
        if (digitalLine && f.value > 1) {
            errors_ |= ErrAnalogValue;
            pin.type = Analog;
            lineType_ = Analog;
        } else if (f.value > 255 || f.value < 0) {
            errors_ |= ErrValueOverflow;
        }
        const bool firstPoint = pin.pointCount == 0;
        if (firstPoint)
            pin.type = lineType_;
        if (!firstPoint && pin.type != lineType_)
            errors_ |= ErrTypeMismatch;
        if (!keep)
            return;
        // Slot pointCount takes the point; past the last slot the spare one takes it, and the
        // count falls back to the most a pin holds.
        SignalPoint& slot = store_.points[f.port][f.bit][pin.pointCount];
        slot.time = f.time;
        slot.value = f.value;
        ++pin.pointCount;
        if (pin.pointCount > MaxPoints) {
            pin.pointCount = MaxPoints;
            errors_ |= ErrTooManyPoints;
        }
    }

    SignalStore& store_;
    Item item_;
    State state_ = State::BeforeItem;
    bool afterCR_ = false;
    int16_t lineType_ = Output; // carried from one decoded line to the next
    uint16_t errors_ = 0;
};

// Reads until the buffer is full or the device ends; -1 on a read error.
qint64 readFull(QIODevice& device, char* buffer, qint64 size) {
    qint64 got = 0;
    while (got < size) {
        const qint64 n = device.read(buffer + got, size - got);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

} // namespace

PinFileLoad referenceReadPinFile(SignalStore& store, QIODevice& device) {
    PinFileLoad load;
    Loader loader(store);
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    bool first = true;
    for (;;) {
        const qint64 got = readFull(device, chunk.data(), ChunkSize);
        if (got < 0) {
            load.errors = loader.errors();
            return load;
        }
        if (got == 0)
            break;
        qint64 from = 0;
        // A UTF-8 byte-order mark at the start is no part of the first line.
        if (first && got >= 3 && std::memcmp(chunk.constData(), "\xEF\xBB\xBF", 3) == 0)
            from = 3;
        first = false;
        loader.feed(chunk.constData() + from, got - from);
    }
    loader.finish();
    load.readable = true;
    load.errors = loader.errors();
    return load;
}
