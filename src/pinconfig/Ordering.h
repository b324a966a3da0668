#pragma once

#include "signal/SignalStore.h"

#include <QString>
#include <array>
#include <cstdint>

// How the order numbers of the pin configuration rows are assigned: the index of the selected
// `Option1` button.
enum OrderMode : int16_t { ByType = 0, ByPort = 1, Ascending = 2, Custom = 3 };

// A "Giù" never picks a row whose order value reaches this bound.
inline constexpr double MoveDownBound = 32729;

// One row of the pin configuration dialog as the orderings and the moves see it.
struct OrderPin {
    bool holdsPoints = false; // the store holds points for the pin (read by ByType and ByPort)
    bool rowPresent = false;  // the row's controls are enabled (read by Ascending and the moves)
    int16_t type = Output;    // the store's type code of the pin
    double value = 0;         // order value of the row's field: the number its text starts with
};
using OrderPins = std::array<OrderPin, PinCount>;

// The numbers `Ordina(mode)` writes, per PinIndex: 1, 2, ... for the rows it numbers, 0 for the
// rows whose field it leaves alone. Custom (and any unknown mode) numbers nothing.
std::array<int16_t, PinCount> orderNumbers(int16_t mode, const OrderPins& pins);

// The present row, other than Index, whose number a move of row Index up ("Su") or down ("Giù")
// takes: the nearest order value below (above 0) or above (below MoveDownBound) the row's own,
// the lowest PinIndex among equal values. -1 when no row qualifies.
int moveNeighbour(const OrderPins& pins, int Index, bool up);

// An order value written back into a field: whole decimal digits, no blanks, no leading zeros.
QString orderText(double value);
