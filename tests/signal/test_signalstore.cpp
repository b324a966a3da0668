/*
 * Checks SignalStore::insertPoint on pin B5 (port 1, bit 5) by filling its slots directly through
 * the store's public pins and points arrays, then reading them back as "value@time" text. Each
 * test function and data row starts from a fresh store over a platform whose record init cleared,
 * so the warning boxes counted belong to that test alone. The cases cover placement by time,
 * replacement on an equal time, refusal by a full pin with its warning, and a neighbouring pin
 * left alone.
 */
#include "signal/SignalStore.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"

#include <QTest>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// "value@time" for each of the pin's points.
QString describePin(const SignalStore& store, int port, int bit) {
    QStringList points;
    // Only the first pointCount slots are read, so leftovers beyond the count never show.
    for (int k = 0; k < store.pins[port][bit].pointCount; ++k)
        points << QStringLiteral("%1@%2")
                      .arg(store.points[port][bit][k].value)
                      .arg(store.points[port][bit][k].time);
    return points.join(QLatin1Char(' '));
}

} // namespace

class SignalStoreTest : public QObject {
    Q_OBJECT

    ScriptedPlatform platform_;
    std::unique_ptr<SignalStore> store_;

    // Fills pin B5 with (value k, time from times) points.
    void fill(const std::vector<int32_t>& times) {
        // Each point's value is its slot index k, so after an insert the order of the values shows
        // where every old point went, and the inserted value 9 stands apart from them.
        store_->pins[1][5] = {int16_t(times.size()), Input};
        for (size_t k = 0; k < times.size(); ++k)
            store_->points[1][5][k] = {int16_t(k), times[k]};
    }

private slots:
    // Qt Test runs this before every test function and every data row, so boxes and points from an
    // earlier case cannot leak in.
    void init() {
        platform_.clearRecord();
        store_ = std::make_unique<SignalStore>(platform_);
    }

    void insertPoint_data() {
        QTest::addColumn<std::vector<int32_t>>("times");
        QTest::addColumn<int32_t>("time");
        QTest::addColumn<QString>("points");
        const std::vector<int32_t> three{10, 20, 30};
        QTest::newRow("into an empty pin") << std::vector<int32_t>{} << 15 << "9@15";
        QTest::newRow("before all") << three << 5 << "9@5 0@10 1@20 2@30";
        // 25 falls between 20 and 30, so 2@30 moves one slot right and the count grows from 3 to
        // 4.
        QTest::newRow("between") << three << 25 << "0@10 1@20 9@25 2@30";
        QTest::newRow("after all") << three << 40 << "0@10 1@20 2@30 9@40";
        QTest::newRow("equal time replaces") << three << 20 << "0@10 9@20 2@30";
        // With two points at 20 only the first takes the value 9; the count stays at 4.
        QTest::newRow("equal times: first replaced")
            << std::vector<int32_t>{10, 20, 20, 30} << 20 << "0@10 9@20 2@20 3@30";
        // -1 is smaller than every time, so it goes first like any other time; nothing refuses it
        // for being negative.
        QTest::newRow("negative time, no check") << three << -1 << "9@-1 0@10 1@20 2@30";
    }
    void insertPoint() {
        QFETCH(std::vector<int32_t>, times);
        QFETCH(int32_t, time);
        QFETCH(QString, points);
        fill(times);
        // 7 is a type no fill uses, so any retyping would show in the compare below.
        store_->pins[1][5].type = 7; // insertPoint never retypes a pin
        store_->insertPoint(1, 5, time, 9);
        QCOMPARE(describePin(*store_, 1, 5), points);
        QCOMPARE(store_->pins[1][5].type, int16_t(7));
        QVERIFY(platform_.boxes.isEmpty());
    }

    void fullPinRefuses_data() {
        QTest::addColumn<int32_t>("lastTime");
        QTest::addColumn<int32_t>("time");
        // Times 0, 10, ... in slots 0 ... 4998; the 5000th point is time lastTime.
        QTest::newRow("appended last") << 100000 << 200000;
        QTest::newRow("inserted first") << 100000 << -5;
        QTest::newRow("equal time of the last") << 100000 << 100000;
        // Even a time already present is refused, though replacing it would need no new slot.
        QTest::newRow("equal time inside") << 100000 << 50;
    }
    void fullPinRefuses() {
        QFETCH(int32_t, lastTime);
        QFETCH(int32_t, time);
        std::vector<int32_t> times;
        // 4999 points at times 0, 10, ..., 49980; lastTime 100000 is later than all of them, so it
        // lands in the last slot.
        for (int k = 0; k < MaxPoints - 1; ++k)
            times.push_back(10 * k);
        fill(times);

        // 4999 points take one more.
        store_->insertPoint(1, 5, lastTime, 1);
        QCOMPARE(store_->pins[1][5].pointCount, MaxPoints);
        QCOMPARE(store_->points[1][5][MaxPoints - 1].time, lastTime);
        QVERIFY(platform_.boxes.isEmpty());

        // 5000 take none, each call warns.
        std::vector<SignalPoint> before(store_->points[1][5], store_->points[1][5] + SlotsPerPin);
        const PinSlot slot = store_->pins[1][5];
        for (int call = 1; call <= 2; ++call) {
            store_->insertPoint(1, 5, time, 1);
            // The box count equals the call number: every refused call warns again.
            QCOMPARE(platform_.boxes.size(), call);
        }
        QCOMPARE(store_->pins[1][5].pointCount, slot.pointCount);
        QCOMPARE(store_->pins[1][5].type, slot.type);
        QVERIFY(std::memcmp(before.data(), store_->points[1][5],
                            sizeof(SignalPoint) * SlotsPerPin) == 0);
        const ScriptedPlatform::Box& box = platform_.boxes.constFirst();
        QCOMPARE(box.text, QStringLiteral("Fine un pin non può contenere più di  5000 punti"));
        QCOMPARE(box.buttons, MsgButtons::Ok);
        QCOMPARE(box.icon, MsgIcon::Warning);
        QCOMPARE(box.title, QStringLiteral("Velkaro"));
    }

    void otherPinsUntouched() {
        fill({10, 20});
        store_->pins[1][6] = {1, Analog};
        // B6 holds a point at the very time B5 gets, 15, so a write to the wrong pin would change
        // this text.
        store_->points[1][6][0] = {200, 15};
        store_->insertPoint(1, 5, 15, 1);
        QCOMPARE(describePin(*store_, 1, 6), QStringLiteral("200@15"));
        QCOMPARE(describePin(*store_, 1, 5), QStringLiteral("0@10 1@15 1@20"));
    }
};
VELKARO_TEST(SignalStoreTest);
#include "test_signalstore.moc"
