#pragma once

#include "signal/SignalStore.h"

#include <QString>
#include <cstdint>
#include <vector>

// Comparing two documents pin by pin: where the actual values differ from the expected ones.
// Times are time units; a stretch [from, to) starts at `from` and ends just before `to`, and a
// stretch lasting to the end of the document has `to` = EndOfTime.

inline constexpr int32_t EndOfTime = MaxTime + 1;
// The value of a pin where it holds none: before its first point, or everywhere when absent.
inline constexpr int32_t NoValue = INT32_MIN;

// One stretch of time over which a pin's expected and actual values differ and stay the same.
struct Difference {
    int pin;          // PinIndex
    int32_t from;     // first time unit that differs
    int32_t to;       // first time unit past the stretch
    int32_t expected; // the expected value, or NoValue
    int32_t actual;   // the actual value, or NoValue
    bool operator==(const Difference&) const = default;
};

// Every difference of the two stores, by pin, then by time. A pin present in only one of them
// differs wherever the other holds a value. Points at one time count as one change to the last
// of their values. With a `tolerance` of T units only timing is forgiven: the stretch between an
// expected change and an actual change between the same two values at most T apart is left out,
// each change paired at most once and in order, and never a pair that reaches over another change
// of either file. Everything else stays however short: a missing or extra pulse, a wrong value, a
// change with no partner. Swapping the stores swaps expected and actual and nothing else.
std::vector<Difference> compareStores(const SignalStore& expected, const SignalStore& actual,
                                      int32_t tolerance = 0);

// The pins present in one store and absent from the other, by PinIndex.
std::vector<int> pinsInOneOnly(const SignalStore& expected, const SignalStore& actual);
// The pins present in either store, by PinIndex.
std::vector<int> pinsInEither(const SignalStore& expected, const SignalStore& actual);

// "3 pin diversi, 12 differenze, la prima a 1200 su PIN C0", or "Nessuna differenza." Pins present
// in only one store are named on a second line.
QString compareSummary(const std::vector<Difference>& differences,
                       const std::vector<int>& inOneOnly);

// One line of the command line's listing: "PA3 1200 1300 0 1", "-" for NoValue.
QString differenceLine(const Difference& difference);
