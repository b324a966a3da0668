#include "importvcd/VcdReader.h"

#include "files/SafeFile.h"
#include "signal/SignalStore.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace {

// Words of a dump, separated by white space, with the line each starts on.
class Words {
public:
    explicit Words(QByteArrayView text) : text_(text) {}
    // The next word, empty at the end.
    QByteArrayView next() {
        const qsizetype n = text_.size();
        const char* p = text_.data();
        while (pos_ < n && isSpace(p[pos_])) {
            if (p[pos_] == '\n')
                ++line_;
            ++pos_;
        }
        const qsizetype start = pos_;
        while (pos_ < n && !isSpace(p[pos_]))
            ++pos_;
        return text_.sliced(start, pos_ - start);
    }
    qint64 line() const { return line_; }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
    QByteArrayView text_;
    qsizetype pos_ = 0;
    qint64 line_ = 1;
};

// Powers of ten of the second for the units a timescale names.
int exponentOf(QByteArrayView unit) {
    static const std::array<std::pair<const char*, int>, 6> units{
        {{"s", 0}, {"ms", -3}, {"us", -6}, {"ns", -9}, {"ps", -12}, {"fs", -15}}};
    for (const auto& [name, exponent] : units)
        if (unit == name)
            return exponent;
    return 1; // no unit
}

// Exponent of a VcdTimescale.
int exponentOf(VcdTimescale unit) {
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
    if (digits.isEmpty() || digits.size() > width)
        return {0, false, false};
    const char first = char(digits[0] | 0x20);
    if (digits.size() < width && (first == 'x' || first == 'z'))
        bits.unknown = true;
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

struct Reader {
    VcdDump dump;
    Words words;
    // Identifier code -> its variables (-1: not a pin), kept in `codeSlots`. Codes of one or two
    // characters, the usual ones, are found in a table; longer ones in a hash.
    std::vector<std::vector<int>> codeSlots;
    std::vector<int> shortCodes = std::vector<int>(94 + 94 * 94, -1);
    QHash<QByteArray, int> longCodes;

    // Where a short code sits in shortCodes, or -1.
    static int shortIndex(QByteArrayView code) {
        const auto ok = [](char c) { return c >= '!' && c <= '~'; };
        if (code.size() == 1 && ok(code[0]))
            return code[0] - '!';
        if (code.size() == 2 && ok(code[0]) && ok(code[1]))
            return 94 + (code[0] - '!') * 94 + (code[1] - '!');
        return -1;
    }
    // The variables of a code, or null when it was never declared.
    const std::vector<int>* find(QByteArrayView code) const {
        const int i = shortIndex(code);
        const int slot = i >= 0 ? shortCodes[size_t(i)] : longCodes.value(code.toByteArray(), -1);
        return slot >= 0 ? &codeSlots[size_t(slot)] : nullptr;
    }
    std::vector<int>& declare(QByteArrayView code) {
        const int i = shortIndex(code);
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
    QStringList scopes;

    explicit Reader(QByteArrayView text) : words(text) {}

    bool fail(const QString& what) {
        dump.ok = false;
        dump.error = QStringLiteral("Riga %1: %2").arg(words.line()).arg(what);
        return false;
    }
    // The words up to $end.
    bool section(QList<QByteArrayView>& out) {
        for (QByteArrayView w = words.next(); !w.isEmpty(); w = words.next()) {
            if (w == "$end")
                return true;
            out << w;
        }
        return fail(QStringLiteral("manca $end."));
    }

    bool timescale(const QList<QByteArrayView>& words_) {
        QByteArray text;
        for (QByteArrayView w : words_)
            text += w.toByteArray();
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

    bool variable(const QList<QByteArrayView>& w) {
        if (w.size() < 4)
            return fail(QStringLiteral("dichiarazione $var incompleta."));
        bool ok = false;
        const int width = w[1].toInt(&ok);
        QString name = QString::fromLatin1(w[3]);
        for (qsizetype i = 4; i < w.size(); ++i)
            name += QString::fromLatin1(w[i]);
        const QString scope = scopes.join(QLatin1Char('.'));
        std::vector<int>& variables = declare(w[2]);
        const bool kind = w[0] == "wire" || w[0] == "reg" || w[0] == "logic";
        if (!ok || !kind || width < 1 || width > 8) {
            dump.skipped << (scope.isEmpty() ? name : scope + QLatin1Char('.') + name);
            variables.push_back(-1);
            return true;
        }
        VcdSignal s;
        s.name = name;
        s.scope = scope;
        s.width = width;
        s.output = !scopes.isEmpty() &&
                   scopes.last().compare(QLatin1String("outputs"), Qt::CaseInsensitive) == 0;
        variables.push_back(int(dump.variables.size()));
        dump.variables.push_back(std::move(s));
        return true;
    }

    bool definitions() {
        for (QByteArrayView w = words.next(); !w.isEmpty(); w = words.next()) {
            QList<QByteArrayView> args;
            if (!w.startsWith('$'))
                return fail(QStringLiteral("dichiarazione non riconosciuta."));
            if (!section(args))
                return false;
            if (w == "$enddefinitions")
                return true;
            if (w == "$timescale") {
                if (!timescale(args))
                    return false;
            } else if (w == "$scope") {
                scopes << QString::fromLatin1(args.size() > 1 ? args[1] : QByteArrayView());
            } else if (w == "$upscope") {
                if (scopes.isEmpty())
                    return fail(QStringLiteral("$upscope senza $scope."));
                scopes.removeLast();
            } else if (w == "$var") {
                if (!variable(args))
                    return false;
            }
        }
        return fail(QStringLiteral("manca $enddefinitions."));
    }

    bool change(QByteArrayView code, QByteArrayView digits) {
        const std::vector<int>* found = find(code);
        if (!found)
            return fail(
                QStringLiteral("identificatore %1 non dichiarato.").arg(QString::fromLatin1(code)));
        if (dump.times.empty())
            return fail(QStringLiteral("valore prima del primo tempo."));
        for (int index : *found) {
            if (index < 0)
                continue;
            VcdSignal& s = dump.variables[size_t(index)];
            const Bits bits = bitsOf(digits, s.width);
            if (!bits.ok)
                return fail(QStringLiteral("valore non valido per %1.").arg(s.name));
            // Nothing is known of a signal until its first value without x or z.
            if (bits.unknown && s.changes.empty())
                continue;
            if (bits.unknown)
                ++s.unknown;
            s.changes.push_back({int32_t(dump.times.size() - 1), bits.value});
        }
        return true;
    }

    bool body() {
        for (QByteArrayView w = words.next(); !w.isEmpty(); w = words.next()) {
            const char c = w[0];
            if (c == '#') {
                bool ok = false;
                const qint64 t = w.sliced(1).toLongLong(&ok);
                if (!ok || t < 0 || (!dump.times.empty() && t < dump.times.back()))
                    return fail(QStringLiteral("tempo non valido."));
                if (dump.times.empty() || t != dump.times.back())
                    dump.times.push_back(t);
            } else if (c == '$') {
                // $dumpvars, $dumpall, $dumpon, $dumpoff and their $end hold plain changes;
                // a comment is skipped whole.
                if (w == "$comment") {
                    QList<QByteArrayView> skipped;
                    if (!section(skipped))
                        return false;
                }
            } else if (c == 'b' || c == 'B' || c == 'r' || c == 'R') {
                const QByteArrayView code = words.next();
                if (code.isEmpty())
                    return fail(QStringLiteral("manca l'identificatore."));
                if (c == 'r' || c == 'R') {
                    if (!find(code))
                        return fail(QStringLiteral("identificatore %1 non dichiarato.")
                                        .arg(QString::fromLatin1(code)));
                    continue; // a real number: never a pin
                }
                if (!change(code, w.sliced(1)))
                    return false;
            } else if (w.size() > 1 && QByteArrayView("01xXzZ").contains(c)) {
                if (!change(w.sliced(1), w.first(1)))
                    return false;
            } else {
                return fail(QStringLiteral("cambio di valore non riconosciuto."));
            }
        }
        return true;
    }
};

// n × factor × 10^shift rounded to a whole number, halves to even; -1 past MaxTime.
int32_t scaledTime(int64_t n, int factor, int shift) {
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
    if (2 * r > divisor || (2 * r == divisor && (q & 1)))
        ++q;
    return q > MaxTime ? -1 : int32_t(q);
}

} // namespace

VcdDump readVcd(QByteArrayView text) {
    Reader reader(text);
    if (reader.definitions() && reader.body())
        reader.dump.ok = true;
    return std::move(reader.dump);
}

VcdDump readVcdFile(const QString& fileName) {
    QFile file;
    VcdDump dump;
    if (!openRegularFile(file, fileName)) {
        dump.error = QStringLiteral("Impossibile leggere il file ") + fileName + QLatin1Char('.');
        return dump;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        dump.error = QStringLiteral("Impossibile leggere il file ") + fileName + QLatin1Char('.');
        return dump;
    }
    return readVcd(bytes);
}

int suggestedPin(const VcdSignal& signal) {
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
        if (pin >= 0 && taken[size_t(pin)])
            pin = -1;
        if (pin >= 0)
            taken[size_t(pin)] = true;
        pins.push_back(pin);
    }
    return pins;
}

int timescaleChoice(const VcdDump& dump) {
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
    const int shift = dump.timescaleExponent - exponentOf(unit);
    struct Pending {
        int pin;
        int16_t type;
        std::vector<SignalPoint> points;
    };
    std::vector<Pending> pending;
    std::array<int, PinCount> signalOf;
    signalOf.fill(-1);
    for (size_t i = 0; i < dump.variables.size() && i < pins.size(); ++i) {
        const int pin = pins[i];
        if (pin < 0 || pin >= PinCount)
            continue;
        const VcdSignal& s = dump.variables[i];
        if (signalOf[size_t(pin)] >= 0) {
            result.warning = QStringLiteral("%1 e %2 vanno entrambi al %3.")
                                 .arg(dump.variables[size_t(signalOf[size_t(pin)])].fullName(),
                                      s.fullName(), pinTitle(pin));
            return result;
        }
        signalOf[size_t(pin)] = int(i);
        Pending p{pin, s.width > 1 ? Analog : s.output ? Output : Input, {}};
        for (const VcdSignal::Change& c : s.changes) {
            const int32_t t = scaledTime(dump.times[size_t(c.time)], dump.timescaleFactor, shift);
            if (t < 0) {
                result.warning = QStringLiteral("Il %1 (%2) ha tempi oltre %3: nulla è stato "
                                                "importato.")
                                     .arg(pinTitle(pin), s.fullName())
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
                        .arg(pinTitle(pin), s.fullName())
                        .arg(MaxPoints);
                return result;
            }
        }
        pending.push_back(std::move(p));
    }
    for (const Pending& p : pending) {
        PinSlot& slot = store.pin(p.pin);
        std::copy(p.points.begin(), p.points.end(), store.points[portOf(p.pin)][bitOf(p.pin)]);
        slot = {int16_t(p.points.size()), p.type};
        result.pins.push_back(p.pin);
        const VcdSignal& s = dump.variables[size_t(signalOf[size_t(p.pin)])];
        QString line = QStringLiteral("%1 <- %2: ").arg(pinTitle(p.pin), s.fullName()) +
                       (p.points.size() == 1 ? QStringLiteral("1 punto")
                                             : QStringLiteral("%1 punti").arg(p.points.size()));
        if (s.unknown == 1)
            line += QStringLiteral(", 1 valore x o z letto come 0");
        else if (s.unknown > 1)
            line += QStringLiteral(", %1 valori x o z letti come 0").arg(s.unknown);
        result.report << line + QLatin1Char('.');
    }
    for (size_t i = 0; i < dump.variables.size(); ++i)
        if (i >= pins.size() || pins[i] < 0)
            result.report << dump.variables[i].fullName() + QStringLiteral(": ignorato.");
    for (const QString& name : dump.skipped)
        result.report << name + QStringLiteral(": non importabile.");
    std::sort(result.pins.begin(), result.pins.end());
    result.ok = true;
    return result;
}
