/*
 * Checks the number helpers through data-driven slots. Reading a number from text drops blanks
 * anywhere, stops at the first character that cannot continue it, reads &H and &O as hexadecimal
 * and octal, ignores the locale, and clamps values past a double's range to plus or minus the
 * largest double or to zero. Rounding sends ties to the even integer, and the 16- and 32-bit
 * conversions round that way and give no value when the result does not fit. The formatting and
 * file-filter helpers are compared against fixed texts.
 */
#include "support/TestMain.h"
#include "ui/NumberText.h"
#include "ui/Platform.h"

#include <QLocale>
#include <QTest>
#include <clocale>
#include <cmath>
#include <limits>

class NumberTextTest : public QObject {
    Q_OBJECT

private slots:
    void valueOfText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Text that holds no number reads as 0 rather than failing.
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("no number") << QStringLiteral("abc") << 0.0;
        QTest::newRow("integer") << QStringLiteral("1000") << 1000.0;
        // Space, tab and newline are dropped even between digits, so this reads as 1000; a
        // carriage return is not dropped but ends the number.
        QTest::newRow("blanks anywhere") << QStringLiteral(" 1 0\t0\n0 ") << 1000.0;
        QTest::newRow("blank after the sign") << QStringLiteral("- 5") << -5.0;
        QTest::newRow("plus") << QStringLiteral("+7") << 7.0;
        QTest::newRow("decimal point") << QStringLiteral("2.75") << 2.75;
        QTest::newRow("point first") << QStringLiteral(".5") << 0.5;
        QTest::newRow("exponent") << QStringLiteral("1.5E3") << 1500.0;
        QTest::newRow("exponent lower, signed") << QStringLiteral("25e-1") << 2.5;
        QTest::newRow("exponent spread out") << QStringLiteral("1 e + 2") << 100.0;
        // An exponent mark with no digits is ignored and the mantissa kept: "3E" gives 3.
        QTest::newRow("exponent without digits") << QStringLiteral("3E") << 3.0;
        QTest::newRow("other character ends it") << QStringLiteral("12abc") << 12.0;
        // Only a point is a decimal mark, so the comma stops the reading at 1.
        QTest::newRow("comma ends it") << QStringLiteral("1,5") << 1.0;
        QTest::newRow("second point ends it") << QStringLiteral("1.2.3") << 1.2;
        QTest::newRow("sign after digits ends it") << QStringLiteral("5-3") << 5.0;
        // A second sign makes the whole text no number, giving 0 rather than 5.
        QTest::newRow("two signs") << QStringLiteral("--5") << 0.0;
        QTest::newRow("carriage return ends it") << QStringLiteral("1\r2") << 1.0;
        QTest::newRow("hexadecimal") << QStringLiteral("&HFF") << 255.0;
        QTest::newRow("hexadecimal lower case") << QStringLiteral("&hff") << 255.0;
        // The hexadecimal digits are read as an unsigned value, so FFFF gives 65535, not -1.
        QTest::newRow("hexadecimal unsigned") << QStringLiteral("&HFFFF") << 65535.0;
        QTest::newRow("hexadecimal stops at other") << QStringLiteral("&H1G") << 1.0;
        QTest::newRow("octal") << QStringLiteral("&O17") << 15.0;
        // Octal reading stops at the first digit above 7: "78" stops at 8, giving 7.
        QTest::newRow("octal stops at 8") << QStringLiteral("&o78") << 7.0;
        QTest::newRow("ampersand alone") << QStringLiteral("&") << 0.0;
        // An ampersand not followed by H or O gives 0; the digits after it are not read.
        QTest::newRow("ampersand other") << QStringLiteral("&X1") << 0.0;
        QTest::newRow("tiny") << QStringLiteral("1E-999") << 0.0;
        // Out of a double's range, the direction of the overflow decides, not the text's form.
        QTest::newRow("tiny without exponent")
            << QStringLiteral("0.") + QString(323, QLatin1Char('0')) + QStringLiteral("1") << 0.0;
        // Worked example: a 1 and 310 zeros is 1e310, and e-1 brings it to 1e309, still above the
        // largest double of about 1.8e308, so the value clamps to that largest double.
        QTest::newRow("huge with negative exponent")
            << QStringLiteral("1") + QString(310, QLatin1Char('0')) + QStringLiteral("e-1")
            << std::numeric_limits<double>::max();
        // A negative overflow clamps to the negative largest double, keeping its sign.
        QTest::newRow("huge negative") << QStringLiteral("-1") + QString(400, QLatin1Char('0'))
                                       << -std::numeric_limits<double>::max();
        QTest::newRow("tiny with leading zeros and exponent")
            << QStringLiteral("000.") + QString(20, QLatin1Char('0')) + QStringLiteral("5e-300")
            << 0.0;
        // Leading zeros do not shift the magnitude: 12.5e308 is 1.25e309, past the range, giving
        // the largest double.
        QTest::newRow("huge after leading zeros")
            << QStringLiteral("00012.5e308") << std::numeric_limits<double>::max();
        // Leading zeros in the exponent are skipped, so the exponent reads as 2, giving 100.
        QTest::newRow("exponent leading zeros") << QStringLiteral("1E0000000002") << 100.0;
        QTest::newRow("negative exponent leading zeros") << QStringLiteral("1E-00000000001") << 0.1;
        // Only ASCII digits count; the following non-ASCII digit ends the number at 1.
        QTest::newRow("non-ASCII digit ends it") << QStringLiteral("1\u0663") << 1.0;
    }
    void valueOfText() {
        QFETCH(QString, text);
        QFETCH(double, value);
        // The :: prefix calls the free function; unqualified, the name would find this slot of the
        // same name.
        QCOMPARE(::valueOfText(text), value);
    }

    // A number too large for a double still reads as one that fits no integer.
    void hugeNumberFitsNoInteger() {
        // Clamped overflows must still report no fit rather than wrap, including a hexadecimal
        // text far beyond 64 bits.
        QVERIFY(!::toInt32(::valueOfText(QStringLiteral("1E999"))));
        QVERIFY(!::toInt16(::valueOfText(QStringLiteral("-1E99999"))));
        QVERIFY(!::toInt32(::valueOfText(QStringLiteral("&H") + QString(400, QLatin1Char('F')))));
    }

    void valueOfTextIgnoresLocale() {
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The name is copied because the text setlocale returns may be overwritten by the next
        // setlocale call.
        const std::string cLocale = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing; the Qt default is changed anyway
        const double point = ::valueOfText(QStringLiteral("1.5"));
        const double comma = ::valueOfText(QStringLiteral("1,5"));
        // Both locales are restored before comparing, so a failing QCOMPARE, which returns at
        // once, cannot leave the German locale set for later tests.
        std::setlocale(LC_ALL, cLocale.c_str());
        QLocale::setDefault(previous);
        QCOMPARE(point, 1.5);
        // Under the German locale the comma would be the decimal mark, yet "1,5" must still read
        // as 1.
        QCOMPARE(comma, 1.0);
    }

    void roundHalfEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // Ties go to the even neighbour: 0.5 gives 0, 2.5 gives 2, 3.5 gives 4; a value that is
        // not a tie goes to the nearest integer, so -0.6 gives -1.
        QTest::newRow("0.5") << 0.5 << 0.0;
        QTest::newRow("1.5") << 1.5 << 2.0;
        QTest::newRow("2.5") << 2.5 << 2.0;
        QTest::newRow("3.5") << 3.5 << 4.0;
        QTest::newRow("-2.5") << -2.5 << -2.0;
        QTest::newRow("-3.5") << -3.5 << -4.0;
        QTest::newRow("2.49") << 2.49 << 2.0;
        QTest::newRow("2.51") << 2.51 << 3.0;
        QTest::newRow("-0.6") << -0.6 << -1.0;
    }
    void roundHalfEven() {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(::roundHalfEven(value), rounded);
    }

    void toInt16_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<int>("result");
        QTest::newRow("largest") << 32767.0 << true << 32767;
        QTest::newRow("rounds down to largest") << 32767.4 << true << 32767;
        // Rounding comes before the range check: 32767.5 ties to the even 32768, which is out of
        // range, while -32768.5 ties to the even -32768, which fits.
        QTest::newRow("half rounds up out") << 32767.5 << false << 0;
        QTest::newRow("smallest") << -32768.0 << true << -32768;
        QTest::newRow("half rounds to even smallest") << -32768.5 << true << -32768;
        QTest::newRow("below smallest") << -32768.6 << false << 0;
        QTest::newRow("far below") << -1e9 << false << 0;
        QTest::newRow("half to even") << 2.5 << true << 2;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false << 0;
        // Infinity and NaN never give a value.
        QTest::newRow("not a number") << std::nan("") << false << 0;
    }
    void toInt16() {
        QFETCH(double, value);
        QFETCH(bool, fits);
        QFETCH(int, result);
        const std::optional<int16_t> r = ::toInt16(value);
        QCOMPARE(r.has_value(), fits);
        if (fits)
            QCOMPARE(int(*r), result);
    }

    void toInt32_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<qint64>("result");
        QTest::newRow("largest") << 2147483647.0 << true << qint64(2147483647);
        // 2147483647.5 rounds to the even 2147483648, one past the largest, so no value;
        // 2147483646.5 rounds down to 2147483646.
        QTest::newRow("half rounds up out") << 2147483647.5 << false << qint64(0);
        QTest::newRow("half rounds to even inside") << 2147483646.5 << true << qint64(2147483646);
        QTest::newRow("smallest") << -2147483648.0 << true << qint64(-2147483648LL);
        QTest::newRow("half to even smallest") << -2147483648.5 << true << qint64(-2147483648LL);
        QTest::newRow("below smallest") << -2147483649.0 << false << qint64(0);
        // 999999.5 lies between 999999 and 1000000 and ties to the even one, 1000000.
        QTest::newRow("time") << 999999.5 << true << qint64(1000000);
    }
    void toInt32() {
        QFETCH(double, value);
        QFETCH(bool, fits);
        QFETCH(qint64, result);
        const std::optional<int32_t> r = ::toInt32(value);
        QCOMPARE(r.has_value(), fits);
        if (fits)
            QCOMPARE(qint64(*r), result);
    }

    void formats_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("signedForm");
        // The signed form puts a blank where a minus would be for zero and positive values; a
        // negative value keeps only its minus.
        QTest::newRow("zero") << qint64(0) << QStringLiteral("0") << QStringLiteral(" 0");
        QTest::newRow("positive") << qint64(5000) << QStringLiteral("5000")
                                  << QStringLiteral(" 5000");
        QTest::newRow("negative") << qint64(-5) << QStringLiteral("-5") << QStringLiteral("-5");
        QTest::newRow("large") << qint64(999999) << QStringLiteral("999999")
                               << QStringLiteral(" 999999");
    }
    void formats() {
        QFETCH(qint64, value);
        QFETCH(QString, plain);
        QFETCH(QString, signedForm);
        QCOMPARE(formatPlain(value), plain);
        QCOMPARE(formatSigned(value), signedForm);
    }

    void qtFilterFromDesign_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qtFilter");
        // Each name|patterns pair becomes "name (patterns)" with the semicolons between patterns
        // turned into blanks, and the pairs are joined by ";;".
        QTest::newRow("open")
            << QStringLiteral("Pin File|*.in;*.out|Pin Input File|*.in|Pin Output File|*.out")
            << QStringLiteral(
                   "Pin File (*.in *.out);;Pin Input File (*.in);;Pin Output File (*.out)");
        QTest::newRow("save") << QStringLiteral("Pin Input File|*.in|Pin Output File|*.out")
                              << QStringLiteral("Pin Input File (*.in);;Pin Output File (*.out)");
        // An empty filter gives an empty Qt filter.
        QTest::newRow("empty") << QString() << QString();
    }
    void qtFilterFromDesign() {
        QFETCH(QString, filter);
        QFETCH(QString, qtFilter);
        QCOMPARE(::qtFilterFromDesign(filter), qtFilter);
    }
};
VELKARO_TEST(NumberTextTest);
#include "test_numbertext.moc"
