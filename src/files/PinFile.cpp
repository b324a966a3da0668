#include "files/PinFile.h"

#include "files/SafeFile.h"
#include "signal/SignalStore.h"
#include "ui/NumberText.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <charconv>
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
    Loader(SignalStore& store, PinFileLineObserver* details) : store_(store), details_(details) {}

    void feed(const char* data, qint64 size) {
        for (qint64 i = 0; i < size; ++i)
            take(data[i]);
    }
    void finish() {
        if (state_ == State::Plain || state_ == State::Quoted)
            endItem();
        state_ = State::BeforeItem;
        endLine();
    }
    uint16_t errors() const { return errors_ | lineErrors_; }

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
        step(c, lineEnd);
        if (lineEnd)
            endLine();
        else if (details_ && lineLength_ <= PinFileLineObserver::TextKept)
            lineText_[size_t(lineLength_++)] = c;
    }

    void step(char c, bool lineEnd) {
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

    // The line's errors join the file's; the details hear of a line that raised any.
    void endLine() {
        if (details_ && lineErrors_ != 0) {
            const qsizetype kept = std::min<qsizetype>(lineLength_, PinFileLineObserver::TextKept);
            details_->wrongLine(lineNumber_, QByteArrayView(lineText_.data(), kept),
                                lineLength_ > PinFileLineObserver::TextKept, lineErrors_);
        }
        errors_ |= lineErrors_;
        lineErrors_ = 0;
        lineLength_ = 0;
        ++lineNumber_;
    }

    void endItem() {
        if (!item_.empty())
            storeLine();
    }

    void storeLine() {
        // A line that cannot be decoded changes nothing: not the store, not the carried type.
        const std::optional<LineFields> f = decodeColumns(item_);
        if (!f) {
            lineErrors_ |= ErrBadFormat;
            return;
        }
        bool notStored = false;
        if (!f->prefixOk) {
            lineErrors_ |= ErrBadFormat;
            notStored = true;
        }
        if (f->type) {
            lineType_ = *f->type;
        } else {
            lineErrors_ |= ErrUnknownType;
            notStored = true;
        }
        if (f->time < 0 || f->time > MaxTime) {
            lineErrors_ |= ErrTimeOverflow;
            notStored = true;
        }

        // Type checks run for lines not stored too, so such a line can still retype its pin.
        PinSlot& slot = store_.pins[f->port][f->bit];
        if (f->value > 1 && lineType_ != Analog) {
            slot.type = Analog;
            lineType_ = Analog;
            lineErrors_ |= ErrAnalogValue;
        } else if (f->value < 0 || f->value > 255) {
            lineErrors_ |= ErrValueOverflow;
        }
        if (slot.pointCount == 0)
            slot.type = lineType_;
        else if (slot.type != lineType_)
            lineErrors_ |= ErrTypeMismatch;

        const int n = slot.pointCount;
        if (notStored || n < 0 || n > MaxPoints)
            return;
        // The point after the 5000th lands in the spare slot and is dropped with it.
        store_.points[f->port][f->bit][n] = {f->value, f->time};
        if (n + 1 > MaxPoints) {
            lineErrors_ |= ErrTooManyPoints;
            return;
        }
        slot.pointCount = int16_t(n + 1);
    }

    SignalStore& store_;
    Item item_;
    State state_ = State::BeforeItem;
    bool afterCR_ = false;
    int16_t lineType_ = Output; // carried from one decoded line to the next
    uint16_t errors_ = 0;
    uint16_t lineErrors_ = 0; // raised by the items of the current line
    PinFileLineObserver* details_;
    qint64 lineNumber_ = 1;
    // The current line's first characters, and one more to tell that it was cut.
    std::array<char, PinFileLineObserver::TextKept + 1> lineText_{};
    int lineLength_ = 0;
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

// Decimal text of a number into out; returns the end.
template <typename Int> char* writeNumber(char* out, Int value) {
    return std::to_chars(out, out + 12, value).ptr;
}

} // namespace

PinFileLoad readPinFile(SignalStore& store, QIODevice& device, PinFileLineObserver* details) {
    PinFileLoad load;
    Loader loader(store, details);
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

PinFileLoad readPinFile(SignalStore& store, const QString& fileName, PinFileLineObserver* details) {
    QFile file;
    if (!openRegularFile(file, fileName))
        return {};
    return readPinFile(store, file, details);
}

QString pinFileReport(uint16_t errors) {
    static const std::array<std::pair<uint16_t, const char*>, 7> texts{{
        {ErrAnalogValue, "Valore analogico per un tipo definito digitale."},
        {ErrTypeMismatch, "Incongruenza tra tipo utilizzato e quello definito."},
        {ErrTimeOverflow, "Overflow nei tempi (<0 o >999999)."},
        {ErrUnknownType, "Tipo di dati non gestito (Sono validi solo I,O,A)."},
        {ErrBadFormat, "Formato non riconosciuto (PIN Pxn -t v t)."},
        {ErrTooManyPoints, "Troppi dati per un solo pin (Max 5000)."},
        {ErrValueOverflow, "Overflow nei valori."},
    }};
    QString report;
    for (const auto& [bit, text] : texts)
        if (errors & bit)
            report += QString::fromUtf8(text) + QLatin1Char('\r');
    return report;
}

void sortPins(SignalStore& store) {
    const auto byTime = [](const SignalPoint& a, const SignalPoint& b) { return a.time < b.time; };
    for (int port = 0; port < PortCount; ++port) {
        for (int bit = 0; bit < BitCount; ++bit) {
            const int n = std::clamp<int>(store.pins[port][bit].pointCount, 0, MaxPoints);
            SignalPoint* first = store.points[port][bit];
            if (!std::is_sorted(first, first + n, byTime))
                std::stable_sort(first, first + n, byTime);
        }
    }
}

QByteArray pinFileText(const SignalStore& store) {
    // "PIN PA3 -I " + value + " " + time + CR LF: at most 11 + 6 + 1 + 11 + 2 characters.
    constexpr qsizetype MaxLine = 31;
    qsizetype total = 0;
    for (int i = 0; i < PinCount; ++i)
        total += std::clamp<int>(store.pin(i).pointCount, 0, MaxPoints);
    QByteArray text(total * MaxLine, Qt::Uninitialized);
    char* out = text.data();
    for (int port = 0; port < PortCount; ++port) {
        for (int bit = 0; bit < BitCount; ++bit) {
            const PinSlot& slot = store.pins[port][bit];
            const int n = std::min<int>(slot.pointCount, MaxPoints);
            if (n <= 0)
                continue;
            char prefix[] = "PIN PA0 -A ";
            prefix[5] = char(65 + port);
            prefix[6] = char(48 + bit);
            prefix[9] = slot.type == Output ? 'O' : slot.type == Input ? 'I' : 'A';
            for (int k = 0; k < n; ++k) {
                const SignalPoint& point = store.points[port][bit][k];
                out = std::copy_n(prefix, 11, out);
                out = writeNumber(out, point.value);
                *out++ = ' ';
                out = writeNumber(out, point.time);
                *out++ = '\r';
                *out++ = '\n';
            }
        }
    }
    text.truncate(out - text.data());
    return text;
}

bool writePinFile(const SignalStore& store, const QString& fileName) {
    return saveFile(fileName, pinFileText(store));
}
