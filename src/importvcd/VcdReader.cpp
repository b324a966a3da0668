/*
 * Parses a value change dump, held in memory or read in pieces from a device, into a VcdDump.
 * Words splits the text and keeps lines within VcdMaxLine. Reader walks the declarations first,
 * building scopes, variables and traces, and then the body, which fills one shared list of change
 * times and each trace's changes. Any failure stops reading with a message that names the line.
 * The free functions then suggest pins from the names and a unit from the timescale. importVcd
 * scales times to the chosen unit and checks the mapping and point limits. It writes into the
 * store only once every mapped signal has passed, so a refused import leaves the store as it was.
 */
#include "importvcd/VcdReader.h"

#include "files/SafeFile.h"
#include "signal/SignalStore.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace {

// Words of a dump, separated by white space, with the line each starts on. From a device the
// text comes in pieces: a word stays valid until the second word after it is asked for, so two
// words can be looked at together, and no more than about two lines are held at once.
class Words {
public:
    // With text already in memory, device_ stays null, so more() returns false and the end of the
    // text is the end of the words.
    explicit Words(QByteArrayView text) : text_(text) {}
    explicit Words(QIODevice& device) : device_(&device) {}
    // The next word; empty at the end, and when the text cannot go on (failed() says why).
    QByteArrayView next() {
        for (;;) {
            const char* p = text_.data();
            while (pos_ < text_.size() && isSpace(p[pos_])) {
                // column_ counts characters since the last newline, whitespace included. It is
                // checked both here and after the word, so a line that is only spaces still fails.
                column_ = p[pos_] == '\n' ? 0 : column_ + 1;
                if (p[pos_] == '\n')
                    ++line_;
                ++pos_;
            }
            if (column_ > VcdMaxLine)
                return stop(Failure::LongLine);
            if (pos_ < text_.size())
                break;
            // Only whitespace remains in the buffer, so nothing after the last word needs to be
            // kept: from is the buffer's end.
            qsizetype from = pos_;
            if (!more(from))
                return {};
        }
        qsizetype start = pos_;
        for (;;) {
            const char* p = text_.data();
            while (pos_ < text_.size() && !isSpace(p[pos_]))
                ++pos_;
            if (column_ + (pos_ - start) > VcdMaxLine)
                return stop(Failure::LongLine);
            // A word reaching the end of the buffer may go on in the next piece. more() keeps it
            // from start on, moves start, and the scan resumes at the old end.
            if (pos_ < text_.size() || !more(start))
                break;
        }
        column_ += pos_ - start;
        last_ = start;
        lastEnd_ = pos_;
        return text_.sliced(start, pos_ - start);
    }
    qint64 line() const { return line_; }
    enum class Failure { None, LongLine, Unreadable };
    Failure failed() const { return failure_; }

private:
    static constexpr qsizetype Piece = 64 * 1024;
    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
    // Moves pos_ to the end and drops the device, so every later next() returns empty at once.
    // After a long line, the column check repeats the stop.
    QByteArrayView stop(Failure why) {
        failure_ = why;
        pos_ = text_.size();
        device_ = nullptr;
        return {};
    }
    // Reads the next piece. Only the last word and what lies from `from` on are kept: `from`
    // then sits right after the last word.
    bool more(qsizetype& from) {
        if (!device_)
            return false;
        // Trace with the last word at 10..14, a partial word at 20 and 30 bytes held: removing
        // 14..20 leaves 24 bytes; from becomes 4; removing the first 10 leaves the last word at
        // 0..4 and the partial word at 4..14; pos_ becomes 14, where new bytes arrive.
        buffer_.remove(lastEnd_, from - lastEnd_);
        from = lastEnd_ - last_;
        buffer_.remove(0, last_);
        lastEnd_ -= last_;
        last_ = 0;
        pos_ = buffer_.size();
        const qsizetype size = buffer_.size();
        buffer_.resize(size + Piece);
        const qint64 n = device_->read(buffer_.data() + size, Piece);
        // A failed read (n < 0) adds no bytes and stops with Unreadable; n == 0 is the plain end
        // of the data.
        buffer_.resize(size + std::max<qint64>(n, 0));
        text_ = buffer_;
        if (n < 0)
            stop(Failure::Unreadable);
        return n > 0;
    }
    QIODevice* device_ = nullptr;
    QByteArray buffer_;
    QByteArrayView text_;
    qsizetype pos_ = 0;
    qsizetype last_ = 0; // where the last word starts and ends
    qsizetype lastEnd_ = 0;
    qsizetype column_ = 0;
    qint64 line_ = 1;
    Failure failure_ = Failure::None;
};

// Powers of ten of the second for the units a timescale names.
int exponentOf(QByteArrayView unit) {
    // A unit matches only when it is written exactly like one of these, in lower case.
    static const std::array<std::pair<const char*, int>, 6> units{
        {{"s", 0}, {"ms", -3}, {"us", -6}, {"ns", -9}, {"ps", -12}, {"fs", -15}}};
    for (const auto& [name, exponent] : units)
        if (unit == name)
            return exponent;
    // Anything unlisted, including an empty unit, gives 1, which timescale() rejects because it is
    // above 0.
    return 1; // no unit
}

// Exponent of a VcdTimescale.
int exponentOf(VcdTimescale unit) {
    // Nanosecond gives -9 and Microsecond -6; every other value is treated as milliseconds.
    return unit == VcdTimescale::Nanosecond ? -9 : unit == VcdTimescale::Microsecond ? -6 : -3;
}

// A value's bits for a width: the number they make with x and z as 0, and whether any was x or
// z. Fewer digits than the width extend with 0, or with x or z when the first one is.
struct Bits {
    int16_t value = 0;
    bool unknown = false;
    bool ok = true;
};
Bits bitsOf(QByteArrayView digits, int width) {
    Bits bits;
    // Empty digits, or more digits than the width, fail outright.
    if (digits.isEmpty() || digits.size() > width)
        return {0, false, false};
    // Or-ing with 0x20 lowercases X and Z and leaves '0' and '1' as they are.
    const char first = char(digits[0] | 0x20);
    if (digits.size() < width && (first == 'x' || first == 'z'))
        bits.unknown = true;
    // Digits are read most significant first. For example, "101" at width 8 gives 5, and "x1" at
    // width 4 gives 1 with unknown set, since the leading x fills the missing high bits.
    for (char c : digits) {
        const char d = char(c | 0x20);
        bits.value = int16_t(bits.value << 1);
        if (d == '1')
            bits.value = int16_t(bits.value | 1);
        else if (d == 'x' || d == 'z')
            bits.unknown = true;
        else if (d != '0')
            return {0, false, false};
    }
    return bits;
}

// A declared bit range at the end of a reference: "[7:0]".
qsizetype rangeStart(QByteArrayView reference) {
    // A range is recognised only as "[digits:digits]" at the end, after at least one name
    // character. "data[7:0]" gives 4, while "bit[3]" and "[7:0]" give -1, so they stay whole in
    // the name.
    if (!reference.endsWith(']'))
        return -1;
    const qsizetype open = reference.lastIndexOf('[');
    if (open <= 0)
        return -1;
    const QByteArrayView inside = reference.sliced(open + 1, reference.size() - open - 2);
    const qsizetype colon = inside.indexOf(':');
    const auto number = [](QByteArrayView digits) {
        return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(),
                                                [](char c) { return c >= '0' && c <= '9'; });
    };
    return colon >= 0 && number(inside.first(colon)) && number(inside.sliced(colon + 1)) ? open
                                                                                         : -1;
}

struct Reader {
    VcdDump dump;
    Words words;
    // Identifier code -> the traces declared with it, one per width (-1: not a pin). Codes of
    // one or two characters, the usual ones, are found in a table; longer ones in a hash.
    std::vector<std::vector<int>> codeSlots;
    // Short codes use the 94 printable characters from '!' to '~'. Single characters take 0..93
    // and pairs take 94 onward; for example "!" is 0, "!!" is 94 and "~~" is 8929, the table's
    // last entry.
    std::vector<int> shortCodes = std::vector<int>(94 + 94 * 94, -1);
    QHash<QByteArray, int> longCodes;
    // The scopes open now: their names and, once a variable needs it, their place in
    // dump.scopes. A scope met again under the same parent is the same one.
    struct Open {
        QByteArray name;
        int index = -1;
    };
    std::vector<Open> open;
    qsizetype openLength = 0; // the open scopes' names joined by "."
    // Keyed by the parent's index (-1 for the top) and the name.
    QHash<std::pair<int, QByteArray>, int> scopeIndex;
    int declared = 0;
    QStringList traceNames; // the name of each trace's first variable, for the messages
    // The last #time, not yet in dump.times until a variable changes at it.
    int64_t time = -1;

    // Where a short code sits in shortCodes, or -1.
    static int shortIndex(QByteArrayView code) {
        const auto ok = [](char c) { return c >= '!' && c <= '~'; };
        if (code.size() == 1 && ok(code[0]))
            return code[0] - '!';
        if (code.size() == 2 && ok(code[0]) && ok(code[1]))
            return 94 + (code[0] - '!') * 94 + (code[1] - '!');
        return -1;
    }
    // The traces of a code, or null when it was never declared.
    const std::vector<int>* find(QByteArrayView code) const {
        const int i = shortIndex(code);
        // Long codes are copied to a QByteArray only for the hash lookup.
        const int slot = i >= 0 ? shortCodes[size_t(i)] : longCodes.value(code.toByteArray(), -1);
        return slot >= 0 ? &codeSlots[size_t(slot)] : nullptr;
    }
    std::vector<int>& declare(QByteArrayView code) {
        const int i = shortIndex(code);
        // A code declared again reuses its slot, so every variable sharing a code is found through
        // one lookup.
        int slot = i >= 0 ? shortCodes[size_t(i)] : longCodes.value(code.toByteArray(), -1);
        if (slot < 0) {
            slot = int(codeSlots.size());
            codeSlots.emplace_back();
            if (i >= 0)
                shortCodes[size_t(i)] = slot;
            else
                longCodes.insert(code.toByteArray(), slot);
        }
        return codeSlots[size_t(slot)];
    }

    template <class Text> explicit Reader(Text& text) : words(text) {}

    bool fail(const QString& what) {
        dump.ok = false;
        // Always returns false, so callers can end with return fail(...).
        dump.error = QStringLiteral("Riga %1: %2").arg(words.line()).arg(what);
        return false;
    }
    // The text ended: why, when it could not go on; otherwise `what` is missing.
    bool ended(const QString& what) {
        // A stop caused by Words takes priority over the caller's message. An empty what lets the
        // text end without error, as the body allows.
        switch (words.failed()) {
        case Words::Failure::LongLine:
            return fail(QStringLiteral("riga più lunga di %1 caratteri.").arg(VcdMaxLine));
        case Words::Failure::Unreadable:
            return fail(QStringLiteral("il file non si legge oltre."));
        case Words::Failure::None:
            break;
        }
        return what.isEmpty() || fail(what);
    }
    bool longName() {
        return fail(QStringLiteral("nome più lungo di %1 caratteri.").arg(VcdMaxName));
    }
    // The words up to $end; with `keep` they are kept (at most a few names long), otherwise
    // only read past.
    bool section(QList<QByteArray>* keep) {
        qsizetype kept = 0;
        for (QByteArrayView w = words.next(); !w.isEmpty(); w = words.next()) {
            if (w == "$end")
                return true;
            if (!keep)
                continue;
            kept += w.size();
            // A kept section is capped both per word and in total, so the joined arguments stay at
            // most twice VcdMaxName.
            if (w.size() > VcdMaxName || kept > 2 * VcdMaxName)
                return longName();
            keep->append(w.toByteArray());
        }
        return ended(QStringLiteral("manca $end."));
    }

    bool timescale(const QList<QByteArray>& args) {
        // Joined without separators, "1 ns" and "1ns" both read as "1ns": the number 1 with unit
        // "ns", giving factor 1 and exponent -9. "10 us" gives 10 and -6.
        const QByteArray text = args.join();
        qsizetype digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
            ++digits;
        const QByteArrayView number = QByteArrayView(text).first(digits);
        const int exponent = exponentOf(QByteArrayView(text).sliced(digits));
        if ((number != "1" && number != "10" && number != "100") || exponent > 0)
            return fail(QStringLiteral("scala dei tempi non valida."));
        dump.timescaleFactor = number.toInt();
        dump.timescaleExponent = exponent;
        return true;
    }

    bool scope(const QList<QByteArray>& args) {
        // The first argument is the scope's kind and the second its name. A scope with no name is
        // kept with an empty one.
        const QByteArray name = args.size() > 1 ? args[1] : QByteArray();
        // The check always counts a separating dot, but the running total adds one only below the
        // top scope; upscope removes exactly what was added.
        if (openLength + 1 + name.size() > VcdMaxFullName)
            return fail(
                QStringLiteral("nome completo più lungo di %1 caratteri.").arg(VcdMaxFullName));
        openLength += (open.empty() ? 0 : 1) + name.size();
        open.push_back({name, -1});
        return true;
    }
    bool upscope() {
        if (open.empty())
            return fail(QStringLiteral("$upscope senza $scope."));
        openLength -= (open.size() > 1 ? 1 : 0) + open.back().name.size();
        open.pop_back();
        return true;
    }
    // The open scopes put in dump.scopes; the index of the innermost, or -1.
    int innermostScope() {
        // Scopes enter dump.scopes only when a variable is declared in them, outermost first, so
        // scopes holding no kept or skipped variable never appear. Reopening the same name under
        // the same parent reuses its index.
        int parent = -1;
        for (Open& o : open) {
            if (o.index < 0) {
                const std::pair<int, QByteArray> key{parent, o.name};
                o.index = scopeIndex.value(key, -1);
                if (o.index < 0) {
                    o.index = int(dump.scopes.size());
                    dump.scopes.push_back({QString::fromLatin1(o.name), parent});
                    scopeIndex.insert(key, o.index);
                }
            }
            parent = o.index;
        }
        return parent;
    }

    bool variable(const QList<QByteArray>& w) {
        if (w.size() < 4)
            return fail(QStringLiteral("dichiarazione $var incompleta."));
        if (++declared > VcdMaxVariables)
            return fail(QStringLiteral("più di %1 variabili.").arg(VcdMaxVariables));
        if (w[2].size() > VcdMaxName)
            return longName();
        // The reference may be split over several words and is joined without spaces, so "data
        // [7:0]" becomes "data[7:0]".
        QByteArray reference = w.mid(3).join();
        if (reference.size() > VcdMaxName)
            return longName();
        if (openLength + 1 + reference.size() > VcdMaxFullName)
            return fail(
                QStringLiteral("nome completo più lungo di %1 caratteri.").arg(VcdMaxFullName));
        bool ok = false;
        const int width = w[1].toInt(&ok);
        // The code is declared even for a variable skipped below. Its later changes are then
        // accepted and dropped, because its slot lists no trace.
        std::vector<int>& traces = declare(w[2]);
        VcdSignal s;
        const qsizetype range = rangeStart(reference);
        if (range > 0) {
            s.range = QString::fromLatin1(reference.sliced(range));
            reference.truncate(range);
        }
        s.name = QString::fromLatin1(reference);
        s.scope = innermostScope();
        s.width = width;
        const bool kind = w[0] == "wire" || w[0] == "reg" || w[0] == "logic";
        // A width that is not an integer, a kind other than wire, reg or logic, or a width outside
        // 1..8 puts the variable in skipped, which appears only in the report.
        if (!ok || !kind || width < 1 || width > 8) {
            dump.skipped.push_back(std::move(s));
            return true;
        }
        // A 1-bit signal counts as an output only when its innermost open scope is named
        // "outputs", in any case.
        s.output = !open.empty() && open.back().name.compare("outputs", Qt::CaseInsensitive) == 0;
        // Variables of one code and width change together: their changes are kept once.
        for (int t : traces)
            if (dump.traces[size_t(t)].width == width)
                s.trace = t;
        if (s.trace < 0) {
            s.trace = int(dump.traces.size());
            dump.traces.push_back({{}, 0, width});
            traces.push_back(s.trace);
            traceNames.push_back(s.name);
        }
        dump.variables.push_back(std::move(s));
        return true;
    }

    bool definitions() {
        for (QByteArrayView w = words.next(); !w.isEmpty(); w = words.next()) {
            // Every word here must be a keyword. Keywords other than $timescale, $scope, $var,
            // $upscope and $enddefinitions are read past up to their $end.
            if (!w.startsWith('$'))
                return fail(QStringLiteral("dichiarazione non riconosciuta."));
            const bool kept = w == "$timescale" || w == "$scope" || w == "$var";
            const QByteArray keyword = kept ? w.toByteArray() : QByteArray();
            const bool last = w == "$enddefinitions";
            const bool up = w == "$upscope";
            QList<QByteArray> args;
            if (!section(kept ? &args : nullptr))
                return false;
            if (last)
                return true;
            const bool done = keyword == "$timescale" ? timescale(args)
                              : keyword == "$scope"   ? scope(args)
                              : keyword == "$var"     ? variable(args)
                              : up                    ? upscope()
                                                      : true;
            if (!done)
                return false;
        }
        return ended(QStringLiteral("manca $enddefinitions."));
    }

    bool change(QByteArrayView code, QByteArrayView digits) {
        const std::vector<int>* found = find(code);
        if (!found)
            return fail(
                QStringLiteral("identificatore %1 non dichiarato.").arg(QString::fromLatin1(code)));
        if (time < 0)
            return fail(QStringLiteral("valore prima del primo tempo."));
        // Each trace of the code decodes the same digits at its own width.
        for (int index : *found) {
            VcdTrace& trace = dump.traces[size_t(index)];
            const Bits bits = bitsOf(digits, trace.width);
            if (!bits.ok)
                return fail(QStringLiteral("valore non valido per %1.").arg(traceNames[index]));
            // Nothing is known of a signal until its first value without x or z.
            if (bits.unknown && trace.changes.empty())
                continue;
            if (bits.unknown)
                ++trace.unknown;
            // A time enters dump.times only when some trace stores a change at it, and each change
            // refers to its time by index.
            if (dump.times.empty() || dump.times.back() != time)
                dump.times.push_back(time);
            trace.changes.push_back({int32_t(dump.times.size() - 1), bits.value});
        }
        return true;
    }

    bool body() {
        for (QByteArrayView w = words.next(); !w.isEmpty(); w = words.next()) {
            const char c = w[0];
            if (c == '#') {
                bool ok = false;
                const qint64 t = w.sliced(1).toLongLong(&ok);
                // Times must be non-negative and must not decrease; a repeated time is accepted.
                if (!ok || t < 0 || t < time)
                    return fail(QStringLiteral("tempo non valido."));
                time = t;
            } else if (c == '$') {
                // $dumpvars, $dumpall, $dumpon, $dumpoff and their $end hold plain changes;
                // a comment is skipped whole.
                if (w == "$comment" && !section(nullptr))
                    return false;
            } else if (c == 'b' || c == 'B' || c == 'r' || c == 'R') {
                // A vector or real value is followed by its code as the next word.
                const QByteArrayView code = words.next();
                if (code.isEmpty())
                    return ended(QStringLiteral("manca l'identificatore."));
                if (c == 'r' || c == 'R') {
                    if (!find(code))
                        return fail(QStringLiteral("identificatore %1 non dichiarato.")
                                        .arg(QString::fromLatin1(code)));
                    continue; // a real number: never a pin
                }
                if (!change(code, w.sliced(1)))
                    return false;
            } else if (w.size() > 1 && QByteArrayView("01xXzZ").contains(c)) {
                // A scalar change is one value character followed by the code. For a wider trace
                // it is extended like any short value: "1" gives 1 and "x" marks it unknown.
                if (!change(w.sliced(1), w.first(1)))
                    return false;
            } else {
                return fail(QStringLiteral("cambio di valore non riconosciuto."));
            }
        }
        return ended(QString());
    }
};

// n × factor × 10^shift rounded to a whole number, halves to even; -1 past MaxTime.
int32_t scaledTime(int64_t n, int factor, int shift) {
    // The 128-bit product keeps n × factor from overflowing; multiplying stops as soon as the
    // value passes MaxTime.
    __int128 t = __int128(n) * factor;
    if (shift >= 0) {
        for (int i = 0; i < shift && t <= MaxTime; ++i)
            t *= 10;
        return t > MaxTime ? -1 : int32_t(t);
    }
    __int128 divisor = 1;
    for (int i = 0; i < -shift; ++i)
        divisor *= 10;
    __int128 q = t / divisor;
    const __int128 r = t % divisor;
    // Half-way values round to even: 125 with shift -1 gives 12, 135 gives 14. 12340 with shift -3
    // gives 12, because the remainder 340 is below half.
    if (2 * r > divisor || (2 * r == divisor && (q & 1)))
        ++q;
    return q > MaxTime ? -1 : int32_t(q);
}

template <class Text> VcdDump read(Text& text) {
    Reader reader(text);
    if (reader.definitions() && reader.body())
        reader.dump.ok = true;
    return std::move(reader.dump);
}

} // namespace

QString VcdDump::fullName(const VcdSignal& signal) const {
    QString name = signal.name;
    // Prefixes each enclosing scope, walking up through parents until -1 or an index outside
    // scopes: for example "top.cpu.clk".
    for (int i = signal.scope; i >= 0 && size_t(i) < scopes.size(); i = scopes[size_t(i)].parent)
        name = scopes[size_t(i)].name + QLatin1Char('.') + name;
    return name;
}

QString VcdDump::label(const VcdSignal& signal) const {
    return fullName(signal) + signal.range;
}

bool VcdDump::names(const VcdSignal& signal, const QString& text) const {
    const QString full = fullName(signal);
    // Any of the short name, the full name, or either one followed by the range counts as naming
    // the signal.
    return text == signal.name || text == full ||
           (!signal.range.isEmpty() &&
            (text == signal.name + signal.range || text == full + signal.range));
}

const std::vector<VcdTrace::Change>& VcdDump::changesOf(const VcdSignal& signal) const {
    static const std::vector<VcdTrace::Change> none;
    // Signals without a trace, such as skipped ones, get a shared empty list.
    return signal.trace >= 0 && size_t(signal.trace) < traces.size()
               ? traces[size_t(signal.trace)].changes
               : none;
}

VcdDump readVcd(QByteArrayView text) {
    return read(text);
}

VcdDump readVcd(QIODevice& device) {
    return read(device);
}

VcdDump readVcdFile(const QString& fileName) {
    QFile file;
    if (!openRegularFile(file, fileName)) {
        VcdDump dump;
        dump.error = QStringLiteral("Impossibile leggere il file ") + fileName + QLatin1Char('.');
        return dump;
    }
    return readVcd(file);
}

int suggestedPin(const VcdSignal& signal) {
    // Accepts an optional "PORT" or "P", a port letter A to C, an optional '.', '_' or '[', a bit
    // 0 to 7 and an optional ']', in any case: "PA3", "portb_5" and "C[7]" all match. Only the
    // name is matched, so a range cut off by rangeStart plays no part.
    static const QRegularExpression form(
        QStringLiteral("^(?:PORT|P)?([ABC])(?:[._]|\\[)?([0-7])\\]?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(signal.name);
    if (!m.hasMatch())
        return -1;
    return pinIndexOf(m.captured(1).toUpper().at(0).unicode() - 'A', m.captured(2).toInt());
}

std::vector<int> suggestedMapping(const VcdDump& dump) {
    std::vector<int> pins;
    std::array<bool, PinCount> taken{};
    for (const VcdSignal& s : dump.variables) {
        int pin = suggestedPin(s);
        // The first signal suggesting a pin keeps it; later ones get -1, so the presets never put
        // two signals on one pin.
        if (pin >= 0 && taken[size_t(pin)])
            pin = -1;
        if (pin >= 0)
            taken[size_t(pin)] = true;
        pins.push_back(pin);
    }
    return pins;
}

int timescaleChoice(const VcdDump& dump) {
    // A factor of 10 or 100, or an exponent other than -9, -6 or -3 (for example "100 ps"), offers
    // no preset.
    if (dump.timescaleFactor != 1)
        return -1;
    for (VcdTimescale unit :
         {VcdTimescale::Nanosecond, VcdTimescale::Microsecond, VcdTimescale::Millisecond})
        if (exponentOf(unit) == dump.timescaleExponent)
            return int(unit);
    return -1;
}

VcdImport importVcd(const VcdDump& dump, const std::vector<int>& pins, VcdTimescale unit,
                    SignalStore& store) {
    VcdImport result;
    // The difference of exponents gives the scaling: a 1 ns dump imported in µs has shift -9 -
    // (-6) = -3, so times are divided by 1000 and rounded.
    const int shift = dump.timescaleExponent - exponentOf(unit);
    struct Pending {
        int pin;
        int16_t type;
        std::vector<SignalPoint> points;
    };
    std::vector<Pending> pending;
    std::array<int, PinCount> signalOf;
    signalOf.fill(-1);
    // Entries beyond the shorter of variables and pins are ignored, as are pins of -1 or out of
    // range.
    for (size_t i = 0; i < dump.variables.size() && i < pins.size(); ++i) {
        const int pin = pins[i];
        if (pin < 0 || pin >= PinCount)
            continue;
        const VcdSignal& s = dump.variables[i];
        // The first collision refuses the whole import, naming both signals and the pin.
        if (signalOf[size_t(pin)] >= 0) {
            result.warning = QStringLiteral("%1 e %2 vanno entrambi al %3.")
                                 .arg(dump.label(dump.variables[size_t(signalOf[size_t(pin)])]),
                                      dump.label(s), pinTitle(pin));
            return result;
        }
        signalOf[size_t(pin)] = int(i);
        // Wider signals become analog; 1-bit signals become output or input according to their
        // scope.
        Pending p{pin, s.width > 1 ? Analog : s.output ? Output : Input, {}};
        for (const VcdTrace::Change& c : dump.changesOf(s)) {
            const int32_t t = scaledTime(dump.times[size_t(c.time)], dump.timescaleFactor, shift);
            if (t < 0) {
                result.warning = QStringLiteral("Il %1 (%2) ha tempi oltre %3: nulla è stato "
                                                "importato.")
                                     .arg(pinTitle(pin), dump.label(s))
                                     .arg(MaxTime);
                return result;
            }
            // A later change at the same time unit holds.
            if (!p.points.empty() && p.points.back().time == t)
                p.points.pop_back();
            p.points.push_back({c.value, t});
            if (p.points.size() > size_t(MaxPoints)) {
                result.warning =
                    QStringLiteral("Il %1 (%2) avrebbe più di %3 punti: nulla è stato importato.")
                        .arg(pinTitle(pin), dump.label(s))
                        .arg(MaxPoints);
                return result;
            }
        }
        pending.push_back(std::move(p));
    }
    // A mapping that ignores every signal is refused as well.
    if (pending.empty()) {
        result.warning =
            QStringLiteral("Nessun segnale assegnato a un pin: nulla è stato importato.");
        return result;
    }
    for (const Pending& p : pending) {
        PinSlot& slot = store.pin(p.pin);
        // The check above keeps each list within MaxPoints before it is copied into the pin's
        // storage. Pins not in the mapping are left untouched.
        std::copy(p.points.begin(), p.points.end(), store.points[portOf(p.pin)][bitOf(p.pin)]);
        slot = {int16_t(p.points.size()), p.type};
        result.pins.push_back(p.pin);
        const VcdSignal& s = dump.variables[size_t(signalOf[size_t(p.pin)])];
        QString line = QStringLiteral("%1 <- %2: ").arg(pinTitle(p.pin), dump.label(s)) +
                       (p.points.size() == 1 ? QStringLiteral("1 punto")
                                             : QStringLiteral("%1 punti").arg(p.points.size()));
        // The count belongs to the trace, so variables sharing a code and width report the same
        // number. It includes x or z values whose points were later merged away.
        const int unknown = dump.traces[size_t(s.trace)].unknown;
        if (unknown == 1)
            line += QStringLiteral(", 1 valore x o z letto come 0");
        else if (unknown > 1)
            line += QStringLiteral(", %1 valori x o z letti come 0").arg(unknown);
        result.report << line + QLatin1Char('.');
    }
    // Report order is mapped pins first, then ignored variables, then undeclarable ones; the pins
    // are sorted only after the report is built.
    for (size_t i = 0; i < dump.variables.size(); ++i)
        if (i >= pins.size() || pins[i] < 0)
            result.report << dump.label(dump.variables[i]) + QStringLiteral(": ignorato.");
    for (const VcdSignal& s : dump.skipped)
        result.report << dump.label(s) + QStringLiteral(": non importabile.");
    std::sort(result.pins.begin(), result.pins.end());
    result.ok = true;
    return result;
}
