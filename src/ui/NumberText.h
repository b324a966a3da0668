#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

// The number a text begins with. Blanks, tabs and line feeds anywhere in it are skipped; then an
// optional sign, digits, an optional decimal point with digits and an optional exponent (E),
// or "&H" / "&O" followed by hexadecimal or octal digits, read unsigned. The first other
// character ends the number; a text without one reads as 0.
double valueOfText(QStringView text);

// The nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);

// The nearest whole number of the target width, or nothing when it does not fit.
std::optional<int16_t> toInt16(double value);
std::optional<int32_t> toInt32(double value);

// Same conversions, for the many places that clamp nothing and know the value fits.
inline int16_t roundToInt16(double value) {
    return toInt16(value).value_or(0);
}
inline int32_t roundToInt32(double value) {
    return toInt32(value).value_or(0);
}

// Decimal text without blanks: 5 -> "5", -5 -> "-5".
QString formatPlain(qint64 value);
// Decimal text with one leading blank in place of the sign of a non-negative number:
// 5 -> " 5", -5 -> "-5".
QString formatSigned(qint64 value);
