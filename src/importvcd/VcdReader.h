#pragma once

#include "export/Export.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QIODevice;
class SignalStore;

// Reading a value change dump as simulators and logic analysers write it: $timescale, $scope and
// $upscope, $var wire|reg|logic, #time, scalar and vector changes, $dumpvars and the other
// $dump sections. Variables of 1 ... 8 bits can become pins; others are read past and listed.
// The file is read in pieces, and what is kept grows only with the variables and their changes:
// a dump past the limits below is refused, naming the line.

// The longest name of a scope or a variable, and identifier code, in bytes.
constexpr int VcdMaxName = 256;
// The longest full name, scopes included.
constexpr int VcdMaxFullName = 1024;
// The most $var declarations of a dump, pins or not.
constexpr int VcdMaxVariables = 4096;
// The longest line, in bytes.
constexpr qsizetype VcdMaxLine = qsizetype(1) << 20;

// A scope of the dump: its name and the scope around it (-1: none). Variables share them.
struct VcdScope {
    QString name;
    int parent = -1;
};

// One variable's changes. Variables declared with one identifier code and one width share them.
struct VcdTrace {
    // Changes in the dump's order: the index of their time in VcdDump::times, and the value.
    // Values holding x or z bits before the first known value are left out (nothing is known
    // yet); after it their x and z bits read as 0, and `unknown` counts them.
    struct Change {
        int32_t time;
        int16_t value;
    };
    std::vector<Change> changes;
    int unknown = 0;
    int width = 1;
};

// One variable: of 1 ... 8 bits in VcdDump::variables, any other in VcdDump::skipped.
struct VcdSignal {
    QString name;   // the reference with its bit select, if any: "PA3", "PORTA[3]"
    QString range;  // the declared bit range of a vector, apart from the name: "[7:0]"
    int scope = -1; // the innermost scope around it, in VcdDump::scopes; -1 at the top
    int width = 1;
    bool output = false; // declared in a scope named "outputs": a response of the device
    int trace = -1;      // its changes, in VcdDump::traces
};

struct VcdDump {
    bool ok = false;
    QString error; // why the dump cannot be read, with the line: "Riga 12: ..."
    // The dump's time unit: timescaleFactor × 10^timescaleExponent seconds (factor 1, 10, 100).
    int timescaleFactor = 1;
    int timescaleExponent = -9;
    std::vector<int64_t> times; // the times at which a variable changes, rising
    std::vector<VcdScope> scopes;
    std::vector<VcdTrace> traces;
    std::vector<VcdSignal> variables;
    std::vector<VcdSignal> skipped; // variables that cannot become pins

    // "top.PORTA.outputs.PA3": the scopes around a variable, outermost first, and its name.
    QString fullName(const VcdSignal& signal) const;
    // The full name and the range, as the messages show a variable: "top.C7[7:0]".
    QString label(const VcdSignal& signal) const;
    // Whether a text names the variable: its name or its full name, with or without its range.
    bool names(const VcdSignal& signal, const QString& text) const;
    const std::vector<VcdTrace::Change>& changesOf(const VcdSignal& signal) const;
};

VcdDump readVcd(QByteArrayView text);
// Reads a dump from a device in pieces.
VcdDump readVcd(QIODevice& device);
// Reads a regular file only (links followed); anything else gives an error, never opened.
VcdDump readVcdFile(const QString& fileName);

// The pin a signal's name suggests (PA3, PORTA[3], A3, porta_3, PORTA.3 ...), or -1.
int suggestedPin(const VcdSignal& signal);
// A pin for each signal as its name suggests; a pin suggested twice goes to the first signal
// only, the others are ignored (-1).
std::vector<int> suggestedMapping(const VcdDump& dump);

// The time unit of the dialog and the command line that a dump's own timescale is, or -1.
int timescaleChoice(const VcdDump& dump);

// What an import did, or why it was refused.
struct VcdImport {
    bool ok = false;
    QString warning;       // refused: the reason, naming the pin; nothing was changed
    QStringList report;    // done: one line per imported pin, and the variables left out
    std::vector<int> pins; // the pins written
};

// Gives every signal mapped to a pin (`pins[i]` for signal i, -1: ignored) to that pin, replacing
// what the pin held: a 1-bit signal as a digital input (an output when the dump says so), a wider
// one as an analog input. Times are converted to `unit` and rounded, halves to even; changes
// falling on one time unit keep the last value; every other change is a point, also one to the
// value the pin already has (a dump written by the program holds one per point). Refused, with
// nothing changed, when a pin would get more than MaxPoints points or a time past MaxTime, when
// two variables go to one pin, or when none goes to any.
VcdImport importVcd(const VcdDump& dump, const std::vector<int>& pins, VcdTimescale unit,
                    SignalStore& store);
