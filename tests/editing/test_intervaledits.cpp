/*
 * Tests the editors that work on one pin's Points: setting a level over a half-open interval,
 * invert, clock, ramp, clear, copy and paste, repeat, and moving one edge. They also cover the pin
 * text that clips are written as and read back from. pointsOf and textOf turn points into
 * "time:value" strings, so expected results read as lists of changes. Editors that can fail return
 * false when the result would not fit, and the tests check that the list is then left as it was.
 */
#include "editing/IntervalEdits.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"

#include <QStringList>
#include <QTest>

namespace {

// Points written "time:value time:value ...".
Points pointsOf(const QString& text) {
    Points points;
    for (const QString& item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char(':'));
        // SignalPoint is built value first and time second, the reverse of the text.
        points.push_back({int16_t(parts[1].toInt()), parts[0].toInt()});
    }
    return points;
}

QString textOf(const Points& points) {
    QStringList items;
    for (const SignalPoint& p : points)
        items << QStringLiteral("%1:%2").arg(p.time).arg(p.value);
    return items.join(QLatin1Char(' '));
}

// 0 until 100, 1 until 200, 0 until 300, and 1 from 300 on; most rows start from it.
const QString Base = QStringLiteral("0:0 100:1 200:0 300:1");

// A full pin: 5000 points every 10 units, alternating 0 and 1.
Points fullPin() {
    Points points;
    for (int k = 0; k < MaxPoints; ++k)
        points.push_back({int16_t(k % 2), k * 10});
    return points;
}

} // namespace

class IntervalEditsTest : public QObject {
    Q_OBJECT
private slots:
    // Setting [from, to) to a level: the level inside, the old value from `to` on, nothing else
    // changed, no point equal to the one before it added.
    void setLevel_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("after");
        QTest::newRow("before the first change")
            << Base << 20 << 50 << 1 << QStringLiteral("0:0 20:1 50:0 100:1 200:0 300:1");
        QTest::newRow("inside a stretch")
            << Base << 120 << 150 << 0 << QStringLiteral("0:0 100:1 120:0 150:1 200:0 300:1");
        QTest::newRow("across points")
            << Base << 150 << 250 << 1 << QStringLiteral("0:0 100:1 250:0 300:1");
        QTest::newRow("equal neighbours: no point") << Base << 120 << 180 << 1 << Base;
        // The point at `to` is kept even though it now equals the level before it.
        QTest::newRow("ending on a point, kept")
            << Base << 150 << 200 << 0 << QStringLiteral("0:0 100:1 150:0 200:0 300:1");
        // 100:1 goes, and since 0 equals the value before, nothing replaces it.
        QTest::newRow("covering a point exactly")
            << Base << 100 << 200 << 0 << QStringLiteral("0:0 200:0 300:1");
        // 0:0 becomes 0:1 and 100:1 goes. At 150 the old 1 equals the new level, so no point is
        // added there.
        QTest::newRow("from 0") << Base << 0 << 150 << 1 << QStringLiteral("0:1 200:0 300:1");
        // A `to` of MaxTime + 1 lies past the range, so no point restores the old value.
        QTest::newRow("the whole range") << Base << 0 << MaxTime + 1 << 1 << QStringLiteral("0:1");
        QTest::newRow("to the last time unit") << Base << 999990 << MaxTime + 1 << 0
                                               << QStringLiteral("0:0 100:1 200:0 300:1 999990:0");
        // A `to` of MaxTime still restores the old 1, at 999999.
        QTest::newRow("up to 999999") << Base << 500 << MaxTime << 0
                                      << QStringLiteral("0:0 100:1 200:0 300:1 500:0 999999:1");
        // Before its first point the pin counts as holding its first value, 1, which returns at
        // 50. The point 100:1 is kept.
        QTest::newRow("before a pin that starts late")
            << QStringLiteral("100:1 200:0") << 0 << 50 << 0
            << QStringLiteral("0:0 50:1 100:1 200:0");
        // Analog levels are not limited to 0 and 1.
        QTest::newRow("analog level") << QStringLiteral("0:10 100:200") << 50 << 150 << 128
                                      << QStringLiteral("0:10 50:128 150:200");
    }
    void setLevel() {
        QFETCH(QString, before);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, value);
        QFETCH(QString, after);
        Points points = pointsOf(before);
        QVERIFY(::setLevel(points, {from, to}, int16_t(value)));
        QCOMPARE(textOf(points), after);
    }

    void commands_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("after");
        // Over [50, 250) the levels flip: 1 from 50, 0 from 100, 1 from 200, and 250 restores the
        // old 0.
        QTest::newRow("invert") << QStringLiteral("invert") << 50 << 250
                                << QStringLiteral("0:0 50:1 100:0 200:1 250:0 300:1");
        // The cycle of the digital adding editor from 1000 to 1010, period 4, 1 high; its first
        // 1 follows a 1 and is no point.
        QTest::newRow("clock") << QStringLiteral("clock 4 1") << 1000 << 1011
                               << Base +
                                      QStringLiteral(" 1001:0 1004:1 1005:0 1008:1 1009:0 1011:1");
        QTest::newRow("clock with nothing high")
            << QStringLiteral("clock 4 0") << 150 << 180
            << QStringLiteral("0:0 100:1 150:0 180:1 200:0 300:1");
        // Samples fall every 10 units and climb from 0 to 255 in three steps of 85. Then 440
        // restores the 1 held since 300.
        QTest::newRow("ramp") << QStringLiteral("ramp 0 255 10") << 400 << 440
                              << Base + QStringLiteral(" 400:0 410:85 420:170 430:255 440:1");
        // The step of 100 is longer than the 40-unit interval, so only the start value 7 is
        // written.
        QTest::newRow("ramp of one sample") << QStringLiteral("ramp 7 9 100") << 400 << 440
                                            << Base + QStringLiteral(" 400:7 440:1");
        // As the modify dialog's clear of 100 ... 249.
        QTest::newRow("clear") << QStringLiteral("clear") << 100 << 250
                               << QStringLiteral("0:0 300:1");
        QTest::newRow("clear ending on a point")
            << QStringLiteral("clear") << 100 << 200 << QStringLiteral("0:0 200:0 300:1");
        // The clip of [50, 250) is 0, then 1 from 50, then 0 from 150, and is 200 long. Pasted at
        // 1000 it replaces the held 1, which 1200 restores.
        QTest::newRow("copy to 1000") << QStringLiteral("paste 1000") << 50 << 250
                                      << Base + QStringLiteral(" 1000:0 1050:1 1150:0 1200:1");
        QTest::newRow("copy onto itself") << QStringLiteral("paste 50") << 50 << 250 << Base;
        // The interval is written twice from `from`. That makes [100, 300) all 1, so 200:0 goes,
        // and the existing 300:1 equals it.
        QTest::newRow("repeat twice, same value")
            << QStringLiteral("repeat 2") << 100 << 200 << QStringLiteral("0:0 100:1");
        // [50, 150) holds 0 then 1. Written twice it covers 50 to 250, and 250 takes back the old
        // 0.
        QTest::newRow("repeat across points")
            << QStringLiteral("repeat 2") << 50 << 150
            << QStringLiteral("0:0 100:1 150:0 200:1 250:0 300:1");
    }
    void commands() {
        QFETCH(QString, command);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, after);
        const QStringList words = command.split(QLatin1Char(' '));
        const auto arg = [&words](int i) { return int16_t(words[i].toInt()); };
        const Interval s{from, to};
        Points points = pointsOf(Base);
        bool done = true;
        if (words[0] == QLatin1String("invert"))
            done = ::invert(points, s);
        else if (words[0] == QLatin1String("clock"))
            done = ::clock(points, s, arg(1), arg(2));
        else if (words[0] == QLatin1String("ramp"))
            done = ::ramp(points, s, arg(1), arg(2), arg(3));
        else if (words[0] == QLatin1String("clear"))
            clearInterval(points, s);
        else if (words[0] == QLatin1String("paste"))
            done = ::paste(points, arg(1), copyInterval(points, s));
        else
            done = ::repeat(points, s, arg(1));
        QVERIFY(done);
        QCOMPARE(textOf(points), after);
    }

    void copyKeepsTheValueAtTheStartAndTheLength() {
        // At 150 the value is 1, so the clip starts 0:1. The points at 200 and 300 become 50 and
        // 150, and the length is 320 − 150 = 170.
        const Clip clip = copyInterval(pointsOf(Base), {150, 320});
        QCOMPARE(textOf(clip.points), QStringLiteral("0:1 50:0 150:1"));
        QCOMPARE(clip.length, 170);
    }

    void tooManyPointsChangeNothing() {
        const Points full = fullPin();
        Points points = full;
        // Fewer points fit; more do not.
        QVERIFY(!::clock(points, {60000, 60100}, 4, 1));
        // This would add 49995:0 and a restoring 60000:1, two points more than fit.
        QVERIFY(!::setLevel(points, {49995, 60000}, 0));
        // The 15-unit pattern repeated over [0, 150) holds more edges than the 10-unit points it
        // replaces.
        QVERIFY(!::repeat(points, {0, 15}, 10));
        QCOMPARE(points.size(), full.size());
        QVERIFY(samePoints(points, full));
        // Setting 1 over [0, 1000) removes the 100 points from 0 to 990 and adds 0:1. The point
        // 1000:0 still differs and stays, so the list ends 99 points shorter.
        QVERIFY(::setLevel(points, {0, 1000}, 1));
        QCOMPARE(points.size(), full.size() - 99);
    }

    void moveEdge_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("moved");
        // The new time is clamped between the neighbouring points: past 200 it stops at 199,
        // before 0 at 1, and the last point stops at MaxTime, the first at 0.
        QTest::newRow("within") << Base << 1 << 150 << 150;
        QTest::newRow("past the next point") << Base << 1 << 500 << 199;
        QTest::newRow("before the point before") << Base << 1 << -5 << 1;
        QTest::newRow("the last point to the end") << Base << 3 << 2000000 << MaxTime;
        QTest::newRow("the first point to 0") << Base << 0 << -1 << 0;
        // With both neighbours at 100 the only room left is 100 itself.
        QTest::newRow("no room between equal times")
            << QStringLiteral("0:0 100:1 100:0 100:1") << 2 << 150 << 100;
    }
    void moveEdge() {
        QFETCH(QString, before);
        QFETCH(int, k);
        QFETCH(int, time);
        QFETCH(int, moved);
        Points points = pointsOf(before);
        // The call returns the clamped time and also writes it into the point.
        QCOMPARE(::moveEdge(points.data(), int(points.size()), k, time), moved);
        QCOMPARE(points[size_t(k)].time, moved);
    }

    void clipTextReadsBack() {
        ScriptedPlatform platform;
        const Clip clip = copyInterval(pointsOf(Base), {50, 250});
        // Pin 11 is written as PB3, with times relative to the clip's start, one CRLF-ended line
        // per point.
        const QByteArray text = clipText(clip, 11, Input, platform);
        QCOMPARE(text, QByteArray("PIN PB3 -I 0 0\r\nPIN PB3 -I 1 50\r\nPIN PB3 -I 0 150\r\n"));
        const std::optional<Points> back = pointsOfText(text, platform);
        QVERIFY(back);
        QCOMPARE(textOf(*back), textOf(clip.points));
        // Out of order and in lower case, as a text editor may leave them.
        const std::optional<Points> typed =
            pointsOfText("pin pa0 -a 7 30\nPIN PA0 -A 200 10\n", platform);
        QVERIFY(typed);
        QCOMPARE(textOf(*typed), QStringLiteral("10:200 30:7"));
        QVERIFY(platform.boxes.isEmpty());
    }

    void wrongTextIsRefused_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("prose") << QByteArray("ciao\n");
        QTest::newRow("two pins") << QByteArray("PIN PA0 -I 1 0\r\nPIN PA1 -I 1 0\r\n");
        // 1000000 lies past the time range.
        QTest::newRow("time past the range") << QByteArray("PIN PA0 -I 1 1000000\r\n");
        // A single wrong line refuses the whole text.
        QTest::newRow("one good line, one wrong") << QByteArray("PIN PA0 -I 1 0\r\nPIN\r\n");
    }
    void wrongTextIsRefused() {
        QFETCH(QByteArray, text);
        ScriptedPlatform platform;
        QVERIFY(!pointsOfText(text, platform));
        QVERIFY(platform.boxes.isEmpty()); // the caller warns
    }
};
VELKARO_TEST(IntervalEditsTest);
#include "test_intervaledits.moc"
