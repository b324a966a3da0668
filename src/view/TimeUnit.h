#pragma once

#include <QString>
#include <optional>

// How long one time unit lasts, as the user chose it in the value change dump's dialog: one of
// the options below, or nothing before the choice, when a time unit is taken to be a
// microsecond and only time units are shown. The document (view/Document.h) keeps the choice;
// these helpers only turn it into text.

// The dialog's options, in its order: 1 ns, 1 µs, 1 ms.
inline constexpr int TimeUnitOptions = 3;
inline constexpr int DefaultTimeUnitOption = 1;

// Seconds in one time unit of the option chosen, else nothing.
std::optional<double> secondsPerUnit(std::optional<int> option);

// A duration in time units, followed by its length in seconds once the user has chosen what a
// time unit is: "2200", or "2200 (2.2 ms)".
QString timeUnitsText(qint64 units, std::optional<int> option);

// A quantity with an SI prefix and up to four significant digits: 0.0022, "s" gives "2.2 ms".
QString siText(double value, const QString& unit);
