/*
 * Runs the script commands without a display. runCommandLine matches the first argument against a
 * table of commands, split separates the rest into plain words and the options that command
 * accepts, and the chosen handler loads pin files into SignalStore instances driven by a NoScreen
 * platform. Results go to the out stream and diagnostics to err, and each path returns ExitOk,
 * ExitDifferent or ExitFailed. Commands that write check their output name against their inputs
 * before loading anything, so a refused run writes nothing.
 */
#include "cli/CommandLine.h"

#include "cli/NoScreen.h"
#include "compare/Compare.h"
#include "compare/CompareReport.h"
#include "export/Export.h"
#include "files/LoadDetails.h"
#include "files/PinFile.h"
#include "files/SafeFile.h"
#include "importvcd/VcdReader.h"
#include "signal/SignalStore.h"

#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

// Printed in full after every usage error and on --help.
const QString Usage = QStringLiteral(
    "Uso / Usage:\n"
    "  velkaro [FILE]\n"
    "      apre la finestra, con FILE se dato / opens the window, with FILE if given\n"
    "  velkaro --check FILE...\n"
    "      elenca le righe errate di ogni file / lists each file's wrong lines\n"
    "  velkaro --export vcd|csv [--timescale 1ns|1us|1ms] FILE OUT\n"
    "      esporta FILE in OUT (1us se non detto) / exports FILE to OUT (1us unless given)\n"
    "  velkaro --import-vcd IN.vcd OUT.in [--map SEGNALE=PIN ...] [--unit 1ns|1us|1ms]\n"
    "      importa un VCD (PIN: PA3, o - per ignorare) / imports a VCD (PIN: PA3, or - to ignore)\n"
    "  velkaro --compare ATTESO EFFETTIVO [--tolerance N] [--format text|csv|junit]\n"
    "                   [--output FILE]\n"
    "      elenca le differenze: pin, da, a, atteso, effettivo; N perdona solo i cambi\n"
    "      spostati di al massimo N unità; csv con intestazione, junit un caso per pin;\n"
    "      FILE mai uno dei confrontati /\n"
    "      lists the differences: pin, from, to, expected, actual; N forgives only changes\n"
    "      moved by at most N units; csv with a header, junit one test case per pin;\n"
    "      FILE never one of the compared files\n"
    "  velkaro --help | --version\n"
    "Uscita / Exit: 0 bene, uguali, senza errori / ok, equal, clean;\n"
    "  1 diversi, righe errate / different, wrong lines;\n"
    "  2 uso errato, file illeggibile, rifiutato o non scritto /\n"
    "    usage error, file unreadable, refused or not written\n");

// Bundles both streams so the handlers and helpers take a single parameter.
struct Streams {
    QTextStream& out;
    QTextStream& err;
};

// Every usage error exits with ExitFailed, not ExitDifferent.
int usageError(Streams io, const QString& what) {
    io.err << "velkaro: " << what << '\n' << Usage;
    return ExitFailed;
}

// A report's lines, which the program separates by carriage returns.
void writeLines(QTextStream& to, const QString& text) {
    // SkipEmptyParts drops empty pieces, so consecutive or trailing carriage returns print no
    // blank lines.
    for (const QString& line : text.split(QLatin1Char('\r'), Qt::SkipEmptyParts))
        to << line << '\n';
}

// Loads a pin file as "&Apri file ..." does; a file with wrong lines is read a second time to
// list them. 0: clean, 1: wrong lines (listed to `report`), 2: not readable.
int loadPinFile(SignalStore& store, const QString& name, QTextStream& report, QTextStream& err) {
    const PinFileLoad load = readPinFile(store, name);
    if (!load.readable) {
        err << QStringLiteral("Impossibile leggere il file ") << name << ".\n";
        return ExitFailed;
    }
    // Pins are sorted even for a file with wrong lines, since the caller's store keeps what was
    // read.
    sortPins(store);
    if (load.errors == 0)
        return ExitOk;
    NoScreen platform;
    PinFileDetails details;
    // The second read goes into a throwaway store, so only the details are gathered and the
    // caller's store is read once.
    readPinFile(*std::make_unique<SignalStore>(platform), name, {}, &details);
    report << name << ":\n";
    writeLines(report, pinFileReport(load.errors));
    writeLines(report, details.text());
    return ExitDifferent;
}

// Loads a file that a command works on: one with wrong lines is refused, with its lines.
bool loadWhole(SignalStore& store, const QString& name, Streams io) {
    // Both the wrong-line listing and the read error go to err, since a refused input is an error
    // here rather than a result.
    return loadPinFile(store, name, io.err, io.err) == ExitOk;
}

// True when both names lead to one file, links followed: the same device and inode.
bool sameFile(const QString& a, const QString& b) {
    struct stat first {
    }, second{};
    // Gives false when either name cannot be stat'ed, so an output that does not exist yet never
    // counts as an input.
    return ::stat(encodeFileName(a).constData(), &first) == 0 &&
           ::stat(encodeFileName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// A command never writes over a file it reads, under whatever name: refused, nothing written.
bool outputIsInput(const QString& output, const QString& input, Streams io) {
    if (!sameFile(output, input))
        return false;
    io.err << QStringLiteral("Impossibile salvare il file ") << output
           << QStringLiteral(": è lo stesso file di ") << input << ".\n";
    return true;
}

bool writeFile(const QString& name, const QByteArray& bytes, Streams io) {
    if (writeExportFile(name, bytes))
        return true;
    io.err << QStringLiteral("Impossibile salvare il file ") << name << ".\n";
    return false;
}

// Unknown text gives nullopt, and each caller turns that into a usage error.
std::optional<VcdTimescale> timescaleOf(const QString& text) {
    if (text == QLatin1String("1ns"))
        return VcdTimescale::Nanosecond;
    if (text == QLatin1String("1us"))
        return VcdTimescale::Microsecond;
    if (text == QLatin1String("1ms"))
        return VcdTimescale::Millisecond;
    return std::nullopt;
}

// "PA3", "A3" in any case, or "-" for none; -2 when it names no pin.
int pinOf(const QString& text) {
    if (text == QLatin1String("-"))
        return -1;
    // For example, "pa3" becomes "PA3" and then "A3", which passes the range test and gives
    // pinIndexOf(0, 3). "PD1", "A8" and "PA" all give -2.
    QString t = text.toUpper();
    if (t.size() == 3 && t.startsWith(QLatin1Char('P')))
        t = t.mid(1);
    if (t.size() != 2 || t[0] < QLatin1Char('A') || t[0] > QLatin1Char('C') ||
        t[1] < QLatin1Char('0') || t[1] > QLatin1Char('7'))
        return -2;
    return pinIndexOf(t[0].unicode() - 'A', t[1].unicode() - '0');
}

// The arguments of one command: its plain words and its options with their values.
struct Arguments {
    QStringList plain;
    QList<std::pair<QString, QString>> options;
    QString error;
};

// Splits the arguments after the command; `valued` are the options this command takes.
Arguments split(const QStringList& arguments, const QStringList& valued) {
    Arguments a;
    // Starts at 1 to skip the command word. An unknown or valueless option records an error and
    // parsing goes on, so the last such error is the one reported.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& w = arguments[i];
        // Only a double dash marks an option, so a word such as "-x" is taken as a plain file
        // name.
        if (!w.startsWith(QLatin1String("--"))) {
            a.plain << w;
        } else if (!valued.contains(w)) {
            a.error = QStringLiteral("opzione sconosciuta qui: ") + w;
        } else if (i + 1 >= arguments.size()) {
            a.error = QStringLiteral("manca il valore di ") + w;
        } else {
            // The value is consumed even if it starts with "--", and a repeated option is stored
            // once per occurrence.
            a.options.push_back({w, arguments[++i]});
        }
    }
    return a;
}

int check(const Arguments& a, Streams io) {
    if (a.plain.isEmpty())
        return usageError(io, QStringLiteral("--check vuole almeno un file"));
    int result = ExitOk;
    NoScreen platform;
    auto store = std::make_unique<SignalStore>(platform);
    for (const QString& name : a.plain) {
        // Counts are cleared per file so each file's wrong lines are counted on their own. Taking
        // the max makes any unreadable file give 2 over any file with wrong lines giving 1.
        store->clearCounts();
        const int code = loadPinFile(*store, name, io.out, io.err);
        if (code == ExitOk)
            io.out << name << ": nessun errore\n";
        result = std::max(result, code);
    }
    return result;
}

int exportFile(const Arguments& a, Streams io) {
    if (a.plain.size() != 3 ||
        (a.plain[0] != QLatin1String("vcd") && a.plain[0] != QLatin1String("csv")))
        return usageError(io, QStringLiteral("--export vuole vcd o csv, FILE e OUT"));
    const bool vcd = a.plain[0] == QLatin1String("vcd");
    VcdTimescale timescale = VcdTimescale::Microsecond;
    for (const auto& [option, value] : a.options) {
        const std::optional<VcdTimescale> chosen = timescaleOf(value);
        // Only --timescale reaches here, and any value with csv is refused. When the option is
        // repeated, the last valid value wins.
        if (!vcd || !chosen)
            return usageError(io, QStringLiteral("--timescale vale 1ns, 1us o 1ms, solo per vcd"));
        timescale = *chosen;
    }
    // Done before loading, so a refused run reads and writes nothing.
    if (outputIsInput(a.plain[2], a.plain[1], io))
        return ExitFailed;
    NoScreen platform;
    auto store = std::make_unique<SignalStore>(platform);
    if (!loadWhole(*store, a.plain[1], io))
        return ExitFailed;
    std::vector<int> pins;
    // Only pins that have points are passed to the CSV writer. The VCD writer takes the whole
    // store.
    for (int i = 0; i < PinCount; ++i)
        if (store->pin(i).pointCount > 0)
            pins.push_back(i);
    if (pins.empty()) {
        io.err << QStringLiteral("Nessun pin da esportare.\n");
        return ExitFailed;
    }
    const QByteArray bytes = vcd ? vcdText(*store, timescale) : csvText(*store, pins);
    return writeFile(a.plain[2], bytes, io) ? ExitOk : ExitFailed;
}

int importFile(const Arguments& a, Streams io) {
    if (a.plain.size() != 2)
        return usageError(io, QStringLiteral("--import-vcd vuole IN.vcd e OUT.in"));
    VcdTimescale unit = VcdTimescale::Microsecond;
    QList<std::pair<QString, int>> map;
    for (const auto& [option, value] : a.options) {
        if (option == QLatin1String("--unit")) {
            const std::optional<VcdTimescale> chosen = timescaleOf(value);
            if (!chosen)
                return usageError(io, QStringLiteral("--unit vale 1ns, 1us o 1ms"));
            unit = *chosen;
            continue;
        }
        // The last '=' splits the entry, so a signal name may contain '='. Requiring equals > 0
        // rejects an empty name and a missing '=' alike.
        const qsizetype equals = value.lastIndexOf(QLatin1Char('='));
        const int pin = equals > 0 ? pinOf(value.mid(equals + 1)) : -2;
        if (pin == -2)
            return usageError(io, QStringLiteral("--map vuole SEGNALE=PIN (PA3, o -): ") + value);
        // A pin of -1 comes from "-" and leaves that signal unimported.
        map.push_back({value.left(equals), pin});
    }
    if (outputIsInput(a.plain[1], a.plain[0], io))
        return ExitFailed;
    const VcdDump dump = readVcdFile(a.plain[0]);
    if (!dump.ok) {
        io.err << a.plain[0] << ": " << dump.error << '\n';
        return ExitFailed;
    }
    // Each entry of pins is taken as the pin of the variable at the same index in dump.variables,
    // and the map entries overwrite the suggestions.
    std::vector<int> pins = suggestedMapping(dump);
    for (const auto& [signal, pin] : map) {
        bool found = false;
        for (size_t i = 0; i < dump.variables.size(); ++i) {
            // One map entry can name several variables, and every variable it names takes its pin.
            if (dump.names(dump.variables[i], signal)) {
                pins[i] = pin;
                found = true;
            }
        }
        if (!found) {
            io.err << a.plain[0] << QStringLiteral(": nessun segnale ") << signal << ".\n";
            return ExitFailed;
        }
    }
    // A pin the map gives away is no longer suggested for a signal the map leaves alone; two
    // signals the map itself puts on one pin are refused by the import.
    const auto mapped = [&](const VcdSignal& s) {
        return std::any_of(map.begin(), map.end(),
                           [&](const auto& entry) { return dump.names(s, entry.first); });
    };
    // For example, "--map clk=PA3" where PA3 was suggested for another, unmapped signal sets that
    // signal to -1, so the two are not put on one pin.
    for (const auto& [signal, pin] : map)
        for (size_t i = 0; i < dump.variables.size(); ++i)
            if (pin >= 0 && pins[i] == pin && !mapped(dump.variables[i]))
                pins[i] = -1;
    NoScreen platform;
    auto store = std::make_unique<SignalStore>(platform);
    const VcdImport done = importVcd(dump, pins, unit, *store);
    if (!done.ok) {
        io.err << done.warning << '\n';
        return ExitFailed;
    }
    for (const QString& line : done.report)
        io.out << line << '\n';
    // The output is written only after a successful import, so a failed import leaves OUT
    // untouched.
    if (!writePinFile(*store, a.plain[1])) {
        io.err << QStringLiteral("Impossibile salvare il file ") << a.plain[1] << ".\n";
        return ExitFailed;
    }
    return ExitOk;
}

int compareFiles(const Arguments& a, Streams io) {
    if (a.plain.size() != 2)
        return usageError(io, QStringLiteral("--compare vuole ATTESO ed EFFETTIVO"));
    int32_t tolerance = 0;
    ReportFormat format = ReportFormat::Text;
    QString output;
    for (const auto& [option, value] : a.options) {
        if (option == QLatin1String("--format")) {
            if (value == QLatin1String("text"))
                format = ReportFormat::Text;
            else if (value == QLatin1String("csv"))
                format = ReportFormat::Csv;
            else if (value == QLatin1String("junit"))
                format = ReportFormat::JUnit;
            else
                return usageError(io, QStringLiteral("--format vale text, csv o junit"));
            continue;
        }
        if (option == QLatin1String("--output")) {
            output = value;
            continue;
        }
        bool ok = false;
        // Only --tolerance reaches here, because split accepts no other option for this command.
        tolerance = value.toInt(&ok);
        if (!ok || tolerance < 0 || tolerance > MaxTime)
            return usageError(io, QStringLiteral("--tolerance vuole un numero da 0 a 999999"));
    }
    for (const QString& input : a.plain) {
        // The report name is checked against both inputs, and a missing report file passes.
        if (!output.isEmpty() && sameFile(output, input)) {
            io.err << QStringLiteral("Il rapporto non va scritto sul file confrontato ") << input
                   << ".\n";
            return ExitFailed;
        }
    }
    NoScreen platform;
    auto expected = std::make_unique<SignalStore>(platform);
    auto actual = std::make_unique<SignalStore>(platform);
    // The expected file is loaded first, and if it is refused the actual file is not read.
    if (!loadWhole(*expected, a.plain[0], io) || !loadWhole(*actual, a.plain[1], io))
        return ExitFailed;
    const std::vector<Difference> differences = compareStores(*expected, *actual, tolerance);
    const QByteArray report = compareReport(
        differences, format, {a.plain[0], a.plain[1], tolerance, pinsInEither(*expected, *actual)});
    // Without --output the report goes to out, decoded as UTF-8.
    if (output.isEmpty()) {
        io.out << QString::fromUtf8(report);
    } else if (!writeFile(output, report, io)) {
        return ExitFailed;
    }
    // Differences decide the exit code even when the report was written to a file.
    return differences.empty() ? ExitOk : ExitDifferent;
}

} // namespace

QStringList commandLineArguments(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << decodeFileName(QByteArrayView(argv[i]));
    return arguments;
}

bool wantsCommandLine(const QStringList& arguments) {
    // Only the first argument decides, so a later "--" word with a file first still opens the
    // window.
    return !arguments.isEmpty() &&
           (arguments[0].startsWith(QLatin1String("--")) || arguments[0] == QLatin1String("-h"));
}

int runCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const Streams io{out, err};
    // With no arguments the command is empty, matches nothing and ends in the unknown-option
    // error.
    const QString command = arguments.value(0);
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << Usage;
        return ExitOk;
    }
    if (command == QLatin1String("--version")) {
        out << "velkaro " << QStringLiteral(VELKARO_VERSION) << '\n';
        return ExitOk;
    }
    struct Command {
        const char* name;
        QStringList valued;
        int (*run)(const Arguments&, Streams);
    };
    // Each entry lists the options its command takes with a value. Any other "--" word after the
    // command is refused by split.
    const Command commands[] = {
        {"--check", {}, check},
        {"--export", {QStringLiteral("--timescale")}, exportFile},
        {"--import-vcd", {QStringLiteral("--map"), QStringLiteral("--unit")}, importFile},
        {"--compare",
         {QStringLiteral("--tolerance"), QStringLiteral("--format"), QStringLiteral("--output")},
         compareFiles},
    };
    for (const Command& c : commands) {
        if (command != QLatin1String(c.name))
            continue;
        const Arguments a = split(arguments, c.valued);
        if (!a.error.isEmpty())
            return usageError(io, a.error);
        return c.run(a, io);
    }
    return usageError(io, QStringLiteral("opzione sconosciuta: ") + command);
}
