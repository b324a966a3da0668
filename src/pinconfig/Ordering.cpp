#include "pinconfig/Ordering.h"

#include <algorithm>

namespace {

// The pins of one group, kept sorted by the order values they had before the ordering.
class Group {
public:
    // Inserts pin p in front of the first entry whose order value is strictly greater, so equal
    // values keep the scan order (PinIndex order) and an empty field (0) comes first.
    void insert(int p, const OrderPins& pins) {
        const auto end = pins_.begin() + length_;
        const auto at = std::upper_bound(
            pins_.begin(), end, pins[size_t(p)].value,
            [&pins](double key, int16_t entry) { return key < pins[size_t(entry)].value; });
        std::move_backward(at, end, end + 1);
        *at = int16_t(p);
        ++length_;
    }

    // Gives the group's pins the numbers n, n + 1, ... in list order.
    void number(std::array<int16_t, PinCount>& numbers, int16_t& n) const {
        for (int16_t k = 0; k < length_; ++k)
            numbers[size_t(pins_[size_t(k)])] = n++;
    }

private:
    std::array<int16_t, PinCount> pins_{};
    int16_t length_ = 0;
};

} // namespace

std::array<int16_t, PinCount> orderNumbers(int16_t mode, const OrderPins& pins) {
    std::array<int16_t, PinCount> numbers{};
    int16_t n = 1;
    switch (mode) {
    case ByType: {
        // Inputs first, then the analog pins, then the outputs. Every analog pin gets its own
        // number, in the order of its previous order value, so a file declaring several analog
        // pins still leaves no two present pins with the same number.
        Group inputs, analogs, outputs;
        for (int p = 0; p < PinCount; ++p) {
            if (!pins[size_t(p)].holdsPoints)
                continue;
            switch (pins[size_t(p)].type) {
            case Input:
                inputs.insert(p, pins);
                break;
            case Analog:
                analogs.insert(p, pins);
                break;
            case Output:
                outputs.insert(p, pins);
                break;
            default:
                break; // a type code the program does not know: left unnumbered
            }
        }
        inputs.number(numbers, n);
        analogs.number(numbers, n);
        outputs.number(numbers, n);
        break;
    }
    case ByPort: {
        std::array<Group, PortCount> ports;
        for (int p = 0; p < PinCount; ++p)
            if (pins[size_t(p)].holdsPoints)
                ports[size_t(portOf(p))].insert(p, pins);
        for (const Group& port : ports)
            port.number(numbers, n);
        break;
    }
    case Ascending:
        for (int p = 0; p < PinCount; ++p)
            if (pins[size_t(p)].rowPresent)
                numbers[size_t(p)] = n++;
        break;
    default:
        break;
    }
    return numbers;
}

int moveNeighbour(const OrderPins& pins, int Index, bool up) {
    const double cur = pins[size_t(Index)].value;
    int found = -1;
    for (int j = 0; j < PinCount; ++j) {
        const OrderPin& row = pins[size_t(j)];
        if (j == Index || !row.rowPresent)
            continue;
        const double v = row.value;
        const bool qualifies = up ? (v < cur && v > 0) : (v > cur && v < MoveDownBound);
        if (!qualifies)
            continue;
        // Strictly nearer only, so among equal values the lowest PinIndex stays.
        if (found < 0 || (up ? v > pins[size_t(found)].value : v < pins[size_t(found)].value))
            found = j;
    }
    return found;
}

QString orderText(double value) {
    return QString::number(value, 'f', 0);
}
