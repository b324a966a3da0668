#include "files/PinFile.h"

#include "files/SafeFile.h"
#include "signal/SignalStore.h"
#include "ui/NumberText.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The file is read in pieces of at most this size: neither a huge file nor a huge line is ever
// held whole, and a piece is large enough for the reading to go at the speed of memory.
constexpr qint64 ChunkSize = 1 << 20;
// The least piece: a file that grows while it is read still goes in pieces of a useful size.
constexpr qint64 LeastChunkSize = 1 << 12;
// The longest line pinFileText writes: "PIN PA3 -I " + value + " " + time + CR LF, at most
// 11 + 6 + 1 + 11 + 2 characters.
constexpr qint64 MaxPinFileLine = 31;

// Every field of a line lies within its first 31 columns: the value starts at column 12, the
// blank after it is at column 21 at the latest, and the time takes ten characters after it.
constexpr int DecodedColumns = 31;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Byte searches over a piece of the file. Where the processor has 16-byte vectors they test 16
// bytes at once, so that long runs (a huge line, megabytes of blanks) pass at the speed of
// memory; each ends with the same test one byte at a time.
#if defined(__SSE2__)
__m128i equalTo(__m128i bytes, char c) {
    return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
}

// The first byte of [p, end) whose bit is set in matches(16 bytes), else the first for which
// match(byte) holds among the last few bytes, else end.
template <class Matches, class Match>
inline __attribute__((always_inline)) const char* findFirst(const char* p, const char* end,
                                                            Matches matches, Match match) {
    for (; end - p >= 16; p += 16) {
        const int mask =
            _mm_movemask_epi8(matches(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
        if (mask != 0)
            return p + __builtin_ctz(unsigned(mask));
    }
    while (p < end && !match(*p))
        ++p;
    return p;
}
#define VELKARO_MATCHES(body) [](__m128i v) { return body; }
#else
template <class Matches, class Match>
const char* findFirst(const char* p, const char* end, Matches, Match match) {
    while (p < end && !match(*p))
        ++p;
    return p;
}
#define VELKARO_MATCHES(body) 0
#endif

// The first of the three bytes A, B, C in [p, end), or end.
template <char A, char B, char C> const char* findAnyOf(const char* p, const char* end) {
    return findFirst(
        p, end,
        VELKARO_MATCHES(_mm_or_si128(_mm_or_si128(equalTo(v, A), equalTo(v, B)), equalTo(v, C))),
        [](char x) { return x == A || x == B || x == C; });
}

// The first byte in [p, end) that is not a blank, or end.
const char* findNotBlank(const char* p, const char* end) {
    return findFirst(p, end,
                     VELKARO_MATCHES(_mm_andnot_si128(
                         _mm_or_si128(equalTo(v, ' '), equalTo(v, '\t')), _mm_set1_epi8(-1))),
                     [](char x) { return !isBlank(x); });
}

// The first byte in [p, end) that can begin an item: not a blank, a line end or a comma.
const char* findItemStart(const char* p, const char* end) {
    return findFirst(
        p, end,
        VELKARO_MATCHES(_mm_andnot_si128(
            _mm_or_si128(_mm_or_si128(_mm_or_si128(equalTo(v, ' '), equalTo(v, '\t')),
                                      _mm_or_si128(equalTo(v, '\r'), equalTo(v, '\n'))),
                         equalTo(v, ',')),
            _mm_set1_epi8(-1))),
        [](char x) { return !isBlank(x) && x != '\r' && x != '\n' && x != ','; });
}
#undef VELKARO_MATCHES

// Only ASCII letters take part in decoding, so the other bytes can stay as they are.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// One text item as decoding needs it: its first columns, upper-cased, and its length without the
// blanks at its end, counted only up to the decoded columns. Beyond them an item is only
// searched for a character that is not blank, never copied.
class Item {
public:
    void clear() {
        kept_ = 0;
        any_ = false;
        lastNonBlank_ = 0;
        nonBlankBeyond_ = false;
    }
    // Takes the next piece of the item.
    void take(const char* p, const char* end) {
        if (p == end)
            return;
        any_ = true;
        for (; kept_ < DecodedColumns && p < end; ++p) {
            text_[size_t(kept_++)] = upper(*p);
            if (!isBlank(*p))
                lastNonBlank_ = kept_;
        }
        if (p < end && !nonBlankBeyond_)
            nonBlankBeyond_ = findNotBlank(p, end) != end;
    }
    bool empty() const { return !any_; }
    // The length once blanks at the end are removed ("PIN PA3 -I 1 " then lacks its time
    // instead of reading one), at most the decoded columns.
    int length() const { return nonBlankBeyond_ ? DecodedColumns : lastNonBlank_; }
    // The kept text: columns 1 ... length().
    const char* text() const { return text_.data(); }

private:
    std::array<char, DecodedColumns> text_{};
    int kept_ = 0;
    bool any_ = false;
    int lastNonBlank_ = 0;        // 1-based column of the last kept character not blank
    bool nonBlankBeyond_ = false; // a character not blank follows the kept columns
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

// The numeric value of a field of at most ten characters, rounded to Int; nothing when it does
// not fit. Plain digits, as the program writes them, are read directly; anything else (a sign, a
// point, an exponent, &H, blanks inside) takes the general rules of a number's text.
template <typename Int> std::optional<Int> fieldNumber(const char* field, int count) {
    if (count > 0) {
        uint64_t value = 0;
        int i = 0;
        for (; i < count; ++i) {
            const unsigned digit = unsigned(uchar(field[i])) - '0';
            if (digit > 9)
                break;
            value = value * 10 + digit;
        }
        if (i == count) {
            if (value > uint64_t(std::numeric_limits<Int>::max()))
                return std::nullopt;
            return Int(value);
        }
    }
    std::array<char16_t, DecodedColumns> wide{};
    for (int i = 0; i < count; ++i)
        wide[size_t(i)] = char16_t(uchar(upper(field[i])));
    const double value = valueOfText(QStringView(wide.data(), count));
    if constexpr (sizeof(Int) == 2)
        return toInt16(value);
    else
        return toInt32(value);
}

// The type of the letter after " -": I, O or A in upper case; nothing for any other.
std::optional<int16_t> typeOfCode(char letter) {
    switch (letter) {
    case 'I':
        return Input;
    case 'O':
        return Output;
    case 'A':
        return Analog;
    default:
        return std::nullopt;
    }
}

// The line exactly as the program writes it ("PIN PA3 -I 1 1000": upper case, plain digits that
// fit), read in one pass; false for anything else, which decodeColumns then reads by the general
// rules. Both give the same fields for such a line.
bool decodeWritten(const char* text, int kept, LineFields& f) {
    if (kept < 14 || std::memcmp(text, "PIN P", 5) != 0 || text[7] != ' ' || text[8] != '-' ||
        text[10] != ' ')
        return false;
    f.prefixOk = true;
    f.port = text[5] - 'A';
    f.bit = text[6] - '0';
    if (unsigned(f.port) >= unsigned(PortCount) || unsigned(f.bit) >= unsigned(BitCount))
        return false;
    f.type = typeOfCode(text[9]);
    if (!f.type)
        return false;
    // Value: one to nine digits ending at the first blank; time: up to ten digits to the end.
    const char* p = text + 11;
    const char* end = text + kept;
    int32_t value = 0;
    const char* valueEnd = std::min(p + 9, end);
    for (; p < valueEnd && *p != ' '; ++p) {
        const unsigned digit = unsigned(uchar(*p)) - '0';
        if (digit > 9)
            return false;
        value = value * 10 + int32_t(digit);
    }
    if (p == valueEnd || p == text + 11 || value > std::numeric_limits<int16_t>::max())
        return false;
    ++p;
    if (end - p > 10)
        return false;
    uint64_t time = 0;
    for (; p < end; ++p) {
        const unsigned digit = unsigned(uchar(*p)) - '0';
        if (digit > 9)
            return false;
        time = time * 10 + digit;
    }
    if (time > uint64_t(std::numeric_limits<int32_t>::max()))
        return false;
    f.value = int16_t(value);
    f.time = int32_t(time);
    return true;
}

// Reads the first `kept` columns of an item (its length without the blanks at its end, at most
// the decoded columns), in either case; nothing when they cannot be decoded into a pin of the
// store and numbers of the store's widths.
std::optional<LineFields> decodeColumns(const char* text, int kept) {
    if (kept < 6)
        return std::nullopt;
    // Column col (1-based) as a character code of the file's one-byte encoding, upper-cased.
    const auto column = [text](int col) { return int(uchar(upper(text[col - 1]))); };

    LineFields f{};
    f.port = column(6) - 'A';
    if (f.port < 0 || f.port >= PortCount)
        return std::nullopt;
    // Column 7 alone is the bit; a character that is not a digit reads as 0.
    if (kept >= 7 && column(7) >= '0' && column(7) <= '9')
        f.bit = column(7) - '0';
    if (f.bit >= BitCount)
        return std::nullopt;

    // The value ends at the first blank among columns 12 - 21. A blank here is a space: a tab
    // is no separator the program writes.
    int p = 0;
    for (int col = 12; col <= std::min(21, kept); ++col) {
        if (text[col - 1] == ' ') {
            p = col - 11;
            break;
        }
    }
    if (p == 0)
        return std::nullopt;
    const std::optional<int16_t> value = fieldNumber<int16_t>(text + 11, p - 1);
    // The item ends on a character that is not blank, so at least one follows the blank.
    const int timeStart = 12 + p;
    const std::optional<int32_t> time =
        fieldNumber<int32_t>(text + timeStart - 1, std::min(10, kept - timeStart + 1));
    if (!value || !time)
        return std::nullopt;
    f.value = *value;
    f.time = *time;

    f.prefixOk = column(1) == 'P' && column(2) == 'I' && column(3) == 'N' && column(4) == ' ' &&
                 column(5) == 'P';
    if (column(8) == ' ' && column(9) == '-')
        f.type = typeOfCode(char(column(10)));
    return f;
}

// Splits the bytes into items and stores each item's point. Bytes arrive in pieces of any size;
// an item or a line end (CR LF, LF or CR alone) may fall across two pieces. A line feed right
// after a carriage return needs no care of its own: both are line ends, and an empty line is
// skipped.
class Loader {
public:
    Loader(SignalStore& store, PinFileLineObserver* details) : store_(store), details_(details) {}

    void feed(const char* p, const char* end) {
        if (!details_)
            return feedItems(p, end);
        // With details, the bytes go through line by line, so that each line's errors can be
        // told with its number and text.
        while (p < end) {
            const char* eol = findAnyOf<'\r', '\n', '\n'>(p, end);
            keepLineText(p, eol);
            feedItems(p, eol == end ? end : eol + 1);
            if (eol == end)
                return;
            // A line feed right after a carriage return ends no line of its own.
            const bool secondHalf = *eol == '\n' && eol == p && afterCR_;
            afterCR_ = *eol == '\r';
            if (!secondHalf)
                endLine();
            p = eol + 1;
        }
    }
    void finish() {
        if (state_ == State::Plain || state_ == State::Quoted)
            endItem();
        state_ = State::BeforeItem;
        if (details_ && lineLength_ > 0)
            endLine();
    }
    uint16_t errors() const { return errors_ | lineErrors_; }
    // The line being read, counted from 1; counted only with details.
    qint64 lineNumber() const { return lineNumber_; }

private:
    void feedItems(const char* p, const char* end) {
        while (p < end) {
            switch (state_) {
            case State::BeforeItem:
                // A blank line or a comma right away is an empty item, skipped.
                p = findItemStart(p, end);
                if (p == end)
                    return;
                item_.clear();
                if (*p == '"') {
                    state_ = State::Quoted;
                    ++p;
                } else {
                    state_ = State::Plain;
                }
                break;
            case State::Plain: {
                const char* stop = findAnyOf<'\r', '\n', ','>(p, end);
                if (item_.empty() && stop != end && stop - p <= ShortItem) {
                    // The usual line, whole in this piece: decoded where it lies. It begins
                    // with a character that is not blank.
                    const char* last = stop;
                    while (isBlank(last[-1]))
                        --last;
                    if (last - p <= DecodedColumns) {
                        storeLine(p, int(last - p));
                        state_ = State::BeforeItem;
                        p = stop + 1;
                        break;
                    }
                }
                item_.take(p, stop);
                if (stop == end)
                    return;
                endItem();
                state_ = State::BeforeItem;
                p = stop + 1;
                break;
            }
            case State::Quoted: {
                // A quoted item ends at its closing quote, and also at the end of the line: a
                // stray quote then costs one line instead of swallowing every line after it.
                const char* stop = findAnyOf<'"', '\r', '\n'>(p, end);
                item_.take(p, stop);
                if (stop == end)
                    return;
                endItem();
                state_ = *stop == '"' ? State::AfterQuote : State::BeforeItem;
                p = stop + 1;
                break;
            }
            case State::AfterQuote: {
                // What follows the closing quote on its line, up to a comma, is dropped.
                const char* stop = findAnyOf<'\r', '\n', ','>(p, end);
                if (stop == end)
                    return;
                state_ = State::BeforeItem;
                p = stop + 1;
                break;
            }
            }
        }
    }
    enum class State { BeforeItem, Plain, Quoted, AfterQuote };

    // Items up to this length are decoded in place when they lie whole in one piece.
    static constexpr qint64 ShortItem = 64;

    void keepLineText(const char* p, const char* eol) {
        if (eol > p)
            afterCR_ = false;
        const qint64 room = PinFileLineObserver::TextKept + 1 - lineLength_;
        const qint64 n = std::min<qint64>(room, eol - p);
        if (n > 0) {
            std::memcpy(lineText_.data() + lineLength_, p, size_t(n));
            lineLength_ += int(n);
        }
    }

    // The line's errors join the file's; the details hear of a line that raised any.
    void endLine() {
        if (lineErrors_ != 0) {
            const int kept = std::min(lineLength_, PinFileLineObserver::TextKept);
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
            storeLine(item_.text(), item_.length());
    }

    void storeLine(const char* text, int kept) {
        LineFields written;
        if (decodeWritten(text, kept, written)) {
            storeFields(written);
            return;
        }
        // A line that cannot be decoded changes nothing: not the store, not the carried type.
        const std::optional<LineFields> f = decodeColumns(text, kept);
        if (!f) {
            lineErrors_ |= ErrBadFormat;
            return;
        }
        storeFields(*f);
    }

    void storeFields(const LineFields& line) {
        const LineFields* f = &line;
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
    int16_t lineType_ = Output; // carried from one decoded line to the next
    uint16_t errors_ = 0;       // raised by the lines already ended
    uint16_t lineErrors_ = 0;   // raised by the items of the current line
    PinFileLineObserver* details_;
    qint64 lineNumber_ = 1;
    bool afterCR_ = false;
    // The current line's first characters, and one more to tell that it was cut.
    std::array<char, PinFileLineObserver::TextKept + 1> lineText_{};
    int lineLength_ = 0;
};

// A hash of a stream of bytes that does not depend on the pieces they come in: whole words of
// eight bytes are mixed in as they complete.
class ContentHash {
public:
    void add(const char* data, qint64 size) {
        length_ += size;
        while (size > 0 && pendingBytes_ > 0) {
            addByte(uchar(*data++));
            --size;
        }
        for (; size >= 8; data += 8, size -= 8) {
            quint64 word;
            std::memcpy(&word, data, 8);
            mix(word);
        }
        while (size-- > 0)
            addByte(uchar(*data++));
    }
    quint64 value() const {
        const quint64 h = (hash_ ^ pending_ ^ quint64(length_)) * Multiplier;
        return h ^ (h >> 29);
    }

private:
    static constexpr quint64 Multiplier = 0x9E3779B97F4A7C15ULL;
    void mix(quint64 word) { hash_ = ((hash_ << 31 | hash_ >> 33) ^ word) * Multiplier; }
    void addByte(uchar byte) {
        pending_ |= quint64(byte) << (8 * pendingBytes_);
        if (++pendingBytes_ < 8)
            return;
        mix(pending_);
        pending_ = 0;
        pendingBytes_ = 0;
    }

    quint64 hash_ = 0;
    quint64 pending_ = 0; // the bytes of a word not yet complete, the first lowest
    int pendingBytes_ = 0;
    qint64 length_ = 0;
};

// Reads until the buffer is full or the device ends; -1 on a read error. Less than `size` means
// the device has ended.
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

PinFileLoad readPinFile(SignalStore& store, QIODevice& device, const LoadProgress& progress,
                        PinFileLineObserver* details) {
    PinFileLoad load;
    Loader loader(store, details);
    const qint64 total = device.isSequential() ? 0 : device.size();
    // A piece as large as the file and one byte more, so that a small file goes in one read
    // that finds its end; the buffer of the last load serves when it is large enough. A load
    // nested in another's progress finds none kept and makes its own.
    thread_local QByteArray kept;
    const qint64 wanted =
        total > 0 ? std::clamp(total - device.pos() + 1, LeastChunkSize, ChunkSize) : ChunkSize;
    QByteArray chunk = std::exchange(kept, QByteArray());
    if (chunk.size() < wanted)
        chunk = QByteArray(qsizetype(wanted), Qt::Uninitialized);
    const qint64 piece = chunk.size();
    const auto keep = [&chunk] {
        if (chunk.size() > kept.size())
            kept = std::move(chunk);
    };
    qint64 done = 0;
    bool first = true;
    ContentHash contents;
    for (;;) {
        const qint64 got = readFull(device, chunk.data(), piece);
        if (got < 0) {
            load.errors = loader.errors();
            keep();
            return load;
        }
        if (got == 0)
            break;
        // A piece not filled ended with the device: no further read is needed to find the end.
        const bool ended = got < piece;
        qint64 from = 0;
        // A UTF-8 byte-order mark at the start is no part of the first line.
        if (first && got >= 3 && std::memcmp(chunk.constData(), "\xEF\xBB\xBF", 3) == 0)
            from = 3;
        first = false;
        loader.feed(chunk.constData() + from, chunk.constData() + got);
        contents.add(chunk.constData(), got);
        done += got;
        if (progress && !progress(done, std::max(total, done))) {
            load.cancelled = true;
            load.errors = loader.errors();
            if (details)
                details->stopped(loader.lineNumber());
            keep();
            return load;
        }
        if (ended)
            break;
    }
    keep();
    loader.finish();
    load.readable = true;
    load.errors = loader.errors();
    load.contents = contents.value();
    return load;
}

PinFileLoad readPinFile(SignalStore& store, const QString& fileName, const LoadProgress& progress,
                        PinFileLineObserver* details, FileKind kind) {
    QFile file;
    FileIdentity opened;
    if (!openRegularFile(file, fileName, kind, &opened))
        return {};
    PinFileLoad load = readPinFile(store, file, progress, details);
    if (identityOf(file.handle()) == opened) {
        load.file = opened;
        load.file->contents = load.contents;
    }
    return load;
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
            if (std::is_sorted(first, first + n, byTime))
                continue;
            // A pin written newest first: with no two times equal, turning it round is the
            // stable order.
            const auto notFalling = [](const SignalPoint& a, const SignalPoint& b) {
                return a.time <= b.time;
            };
            if (std::adjacent_find(first, first + n, notFalling) == first + n)
                std::reverse(first, first + n);
            else
                std::stable_sort(first, first + n, byTime);
        }
    }
}

qint64 longestPinFileText() {
    return qint64(PinCount) * MaxPoints * MaxPinFileLine;
}

QByteArray pinFileText(const SignalStore& store) {
    constexpr qsizetype MaxLine = MaxPinFileLine;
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
