/*
 * Tests the pin-ordering helpers with data-driven Qt tests. orderNumbers turns a mode and each
 * pin's type, value and presence into a table of order numbers. moveNeighbour picks the pin that
 * an entry would swap with when moved up or down. orderText formats an order value as text. pinsOf
 * and numbersOf build the input and expected arrays from short lists, and each _data slot's rows
 * are fed one by one into the slot of the same name, which compares the helper's result with the
 * expected column.
 */
#include "pinconfig/Ordering.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

using Numbers = std::array<int16_t, PinCount>;

// A present pin of the given type whose field reads value.
struct PinRow {
    int pin;
    int16_t type;
    // The field's current order value; 0 stands for an empty field.
    double value;
};

// Unlisted pins keep the value-initialised element, so both presence flags are false. If a pin is
// listed twice, the later row wins.
OrderPins pinsOf(std::initializer_list<PinRow> rows) {
    OrderPins pins{};
    for (const PinRow& s : rows)
        pins[size_t(s.pin)] = {true, true, s.type, s.value};
    return pins;
}

// Pin -> number for the numbered pins; every other pin must stay unnumbered (0).
Numbers numbersOf(std::initializer_list<std::pair<int, int16_t>> numbered) {
    // Zero-initialised, so any pin the helper should leave unnumbered must read 0 in the
    // comparison.
    Numbers n{};
    for (const auto& [pin, number] : numbered)
        n[size_t(pin)] = number;
    return n;
}

// Pin indices: PB0 is 8 and PC0 is 16, so ports are eight apart. The "each port's custom sequence"
// rows depend on PA pins sorting before PB ones.
constexpr int PA0 = 0, PA1 = 1, PA2 = 2, PA3 = 3, PB0 = 8, PB1 = 9, PC0 = 16, PC7 = 23;

} // namespace

// Needed before QTest::addColumn can hold these types. The Numbers alias keeps the comma inside
// std::array out of the macro argument.
Q_DECLARE_METATYPE(OrderPins)
Q_DECLARE_METATYPE(Numbers)

class OrderingTest : public QObject {
    Q_OBJECT
private slots:
    void orderNumbers_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<OrderPins>("pins");
        QTest::addColumn<Numbers>("expected");

        // Right after a load every field is empty.
        const OrderPins fresh =
            pinsOf({{PA0, Input, 0}, {PA1, Analog, 0}, {PA2, Output, 0}, {PB0, Input, 0}});
        QTest::newRow("ByType fresh: inputs, analog, outputs")
            << int(ByType) << fresh << numbersOf({{PA0, 1}, {PB0, 2}, {PA1, 3}, {PA2, 4}});
        QTest::newRow("ByPort fresh: PinIndex order")
            << int(ByPort) << fresh << numbersOf({{PA0, 1}, {PA1, 2}, {PA2, 3}, {PB0, 4}});
        QTest::newRow("Ascending fresh")
            << int(Ascending) << fresh << numbersOf({{PA0, 1}, {PA1, 2}, {PA2, 3}, {PB0, 4}});
        QTest::newRow("Custom numbers nothing") << int(Custom) << fresh << Numbers{};
        // 7 matches no mode, so like Custom every entry stays 0.
        QTest::newRow("unknown mode numbers nothing") << 7 << fresh << Numbers{};

        const OrderPins custom = pinsOf({{PB0, Input, 1}, {PA0, Input, 2}, {PA1, Input, 3}});
        QTest::newRow("ByPort keeps each port's custom sequence")
            << int(ByPort) << custom << numbersOf({{PA0, 1}, {PA1, 2}, {PB0, 3}});
        QTest::newRow("ByType keeps the custom sequence within a group")
            << int(ByType) << custom << numbersOf({{PB0, 1}, {PA0, 2}, {PA1, 3}});
        QTest::newRow("Ascending discards the custom sequence")
            << int(Ascending) << custom << numbersOf({{PA0, 1}, {PA1, 2}, {PB0, 3}});

        // Equal values keep PinIndex order; an empty field (0) comes before every number.
        QTest::newRow("ByPort ties and empty fields")
            << int(ByPort)
            << pinsOf({{PA0, Input, 5}, {PA1, Input, 5}, {PA2, Input, 0}, {PA3, Input, 2}})
            << numbersOf({{PA2, 1}, {PA3, 2}, {PA0, 3}, {PA1, 4}});

        // Several analog pins each get their own number between inputs and outputs, sorted by
        // their previous values.
        QTest::newRow("ByType several analog pins")
            << int(ByType)
            << pinsOf({{PA0, Analog, 9},
                       {PA1, Output, 1},
                       {PB1, Analog, 4},
                       {PC0, Analog, 6},
                       {PC7, Input, 8}})
            << numbersOf({{PC7, 1}, {PB1, 2}, {PC0, 3}, {PA0, 4}, {PA1, 5}});

        // Type codes the program does not know are left alone by ByType, numbered by ByPort.
        const OrderPins odd = pinsOf({{PA0, 5, 3}, {PA1, Output, 0}});
        // Type code 5 is not a known type, so ByType gives PA0 no number.
        QTest::newRow("ByType skips unknown types") << int(ByType) << odd << numbersOf({{PA1, 1}});
        QTest::newRow("ByPort numbers unknown types")
            << int(ByPort) << odd << numbersOf({{PA1, 1}, {PA0, 2}});

        // ByType and ByPort read presence from the store, Ascending from the row.
        OrderPins split = pinsOf({{PA0, Input, 0}, {PA1, Input, 0}});
        // The two flags are cleared on different pins. ByPort still numbers PA0 but drops PA1,
        // while Ascending does the reverse; this shows which flag each mode reads.
        split[PA0].rowPresent = false;
        split[PA1].holdsPoints = false;
        QTest::newRow("ByPort reads the store") << int(ByPort) << split << numbersOf({{PA0, 1}});
        QTest::newRow("Ascending reads the rows")
            << int(Ascending) << split << numbersOf({{PA1, 1}});
    }
    void orderNumbers() {
        QFETCH(int, mode);
        QFETCH(OrderPins, pins);
        QFETCH(Numbers, expected);
        // Mode is carried as int so a row can pass an undefined value such as 7.
        QCOMPARE(::orderNumbers(int16_t(mode), pins), expected);
    }

    void moveNeighbour_data() {
        QTest::addColumn<OrderPins>("pins");
        QTest::addColumn<int>("Index");
        QTest::addColumn<bool>("up");
        // The expected neighbour's pin index, or -1 when no pin qualifies.
        QTest::addColumn<int>("expected");

        const OrderPins four =
            pinsOf({{PA0, Input, 1}, {PA1, Input, 2}, {PA2, Input, 3}, {PB0, Input, 4}});
        QTest::newRow("up takes the nearest smaller") << four << PA2 << true << PA1;
        QTest::newRow("down takes the nearest greater") << four << PA1 << false << PA2;
        QTest::newRow("up from the smallest") << four << PA0 << true << -1;
        QTest::newRow("down from the greatest") << four << PB0 << false << -1;

        const OrderPins gaps = pinsOf({{PA0, Input, 10}, {PA1, Input, 3}, {PB0, Input, 30}});
        // PB0 holds 30, so up picks PA0 (10), the largest value below 30, not the nearer PinIndex.
        QTest::newRow("up across a gap") << gaps << PB0 << true << PA0;
        QTest::newRow("down across a gap") << gaps << PA1 << false << PA0;

        const OrderPins ties = pinsOf(
            {{PA0, Input, 2}, {PB0, Input, 5}, {PA1, Input, 5}, {PC0, Input, 5}, {PA3, Input, 8}});
        QTest::newRow("tie up: lowest PinIndex") << ties << PA3 << true << PA1;
        QTest::newRow("tie down: lowest PinIndex") << ties << PA0 << false << PA1;
        // PB0, PA1 and PC0 all hold 5, so down from PB0 skips them and lands on PA3 (8).
        QTest::newRow("equal values are not neighbours") << ties << PB0 << false << PA3;

        const OrderPins zero = pinsOf({{PA0, Input, 0}, {PA1, Input, 0}, {PB0, Input, 4}});
        QTest::newRow("empty fields never qualify for up") << zero << PB0 << true << -1;
        // PA1 also holds 0 and so is not greater, leaving PB0 (4) as the nearest greater.
        QTest::newRow("down from an empty field") << zero << PA0 << false << PB0;

        const OrderPins high = pinsOf({{PA0, Input, 32000}, {PA1, Input, 32729}});
        // A value of 32729 or above is never a down target; the 32728 row shows the bound is
        // exclusive.
        QTest::newRow("down stops below 32729") << high << PA0 << false << -1;
        const OrderPins below = pinsOf({{PA0, Input, 32000}, {PA1, Input, 32728}});
        QTest::newRow("32728 qualifies") << below << PA0 << false << PA1;
        QTest::newRow("up from 32729") << high << PA1 << true << PA0;

        OrderPins absent = four;
        absent[PA1].rowPresent = false;
        // With PA1 absent, up from PA2 (3) passes over it to PA0 (1).
        QTest::newRow("absent rows are skipped") << absent << PA2 << true << PA0;
    }
    void moveNeighbour() {
        QFETCH(OrderPins, pins);
        QFETCH(int, Index);
        QFETCH(bool, up);
        QFETCH(int, expected);
        // Qualified with :: so the call reaches the free helper, not this slot of the same name.
        QCOMPARE(::moveNeighbour(pins, Index, up), expected);
    }

    void orderTextIsPlainDigits() {
        QCOMPARE(orderText(5), QStringLiteral("5"));
        QCOMPARE(orderText(32729), QStringLiteral("32729"));
        // A value far beyond int16_t must still print as whole digits, with no exponent or decimal
        // part.
        QCOMPARE(orderText(123456789012.0), QStringLiteral("123456789012"));
    }
};
VELKARO_TEST(OrderingTest);
#include "test_ordering.moc"
