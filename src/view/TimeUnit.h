#pragma once

#include <QString>
#include <optional>

// How long one time unit lasts, for the whole run: the user tells it once, in the value change
// dump's dialog, and the measurements then show seconds and hertz beside time units. Until then
// a time unit is taken to be a microsecond, and only time units are shown.
// The document (view/Document.h) is where the program sets and reads the choice.

// The dialog's options, in its order: 1 ns, 1 µs, 1 ms.
inline constexpr int TimeUnitOptions = 3;
inline constexpr int DefaultTimeUnitOption = 1;

// Records the option chosen (0 ... 2); other values are ignored.
void rememberTimeUnit(int option);
// The option chosen in this run, if any.
std::optional<int> chosenTimeUnit();
// The option to offer first: the one chosen, else a microsecond.
int timeUnitOption();
// Seconds in one time unit once the user has chosen, else nothing.
std::optional<double> secondsPerUnit();
// Forgets the choice: a new run begins (each application object starts one).
void forgetTimeUnit();

// A duration in time units, followed by its length in seconds once the user has chosen what a
// time unit is: "2200", or "2200 (2.2 ms)".
QString timeUnitsText(qint64 units);

// A quantity with an SI prefix and up to four significant digits: 0.0022, "s" gives "2.2 ms".
QString siText(double value, const QString& unit);
