/*
 * Checks that pinsInOrder returns each pin exactly once, sorted by the pin's order number with
 * ties broken by PinIndex. Each data row sets the order of a few pins and leaves the others at 0.
 * It also lists the pins expected at the front; the rest of the result is checked only for being a
 * permutation of 0..PinCount-1.
 */
#include "geometry/Traces.h"
#include "support/TestMain.h"

#include <QTest>
#include <algorithm>
#include <array>
#include <vector>

using Orders = std::vector<std::pair<int, double>>;
// Q_DECLARE_METATYPE lets QTest carry an Orders value in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(Orders)

// The order the rows and the exports' columns follow: by order number, ties by PinIndex.
class PinOrderTest : public QObject {
    Q_OBJECT
private slots:
    void pinsInOrder_data() {
        QTest::addColumn<Orders>("orders"); // pin, order number; every other pin has 0
        QTest::addColumn<QList<int>>("first");
        QTest::newRow("all equal: PinIndex order") << Orders{} << QList<int>{0, 1, 2, 3};
        // Pins 3 and 5 share -2, so PinIndex puts 3 before 5, and 20 at -1 follows. Pin 0 is the
        // lowest of the pins left at 0.
        QTest::newRow("numbers first, ties by PinIndex")
            << Orders{{5, -2}, {3, -2}, {20, -1}} << QList<int>{3, 5, 20, 0};
        // Only pin 7 is negative, so it leads. Pins 0, 1 and 2 have positive orders, so the
        // zero-order pins 3, 4 and 5 come next in PinIndex order.
        QTest::newRow("fractions and large numbers")
            << Orders{{0, 1e9}, {1, 0.5}, {2, 0.25}, {7, -0.5}} << QList<int>{7, 3, 4, 5};
    }
    void pinsInOrder() {
        QFETCH(Orders, orders);
        QFETCH(QList<int>, first);
        // Value-initialised, so every pin not named in the row keeps the default order the column
        // comment calls 0.
        std::array<PinDisplay, PinCount> pins{};
        for (const auto& [pin, order] : orders)
            pins[size_t(pin)].order = order;
        const std::vector<int> got = ::pinsInOrder(pins);
        QCOMPARE(int(got.size()), PinCount);
        // Only the first first.size() entries are compared in order; the sort below covers the
        // rest.
        QCOMPARE(QList<int>(got.begin(), got.begin() + first.size()), first);
        // Every pin once.
        std::vector<int> sorted = got;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < PinCount; ++i)
            QCOMPARE(sorted[size_t(i)], i);
    }
};

VELKARO_TEST(PinOrderTest);
#include "test_pinorder.moc"
