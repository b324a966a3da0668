#include "ui/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

bool skipped(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// Walks a text character by character, passing over the characters that do not count.
class Cursor {
public:
    explicit Cursor(QStringView text) : text_(text) {}
    QChar peek() {
        while (pos_ < text_.size() && skipped(text_[pos_]))
            ++pos_;
        return pos_ < text_.size() ? text_[pos_] : QChar();
    }
    void next() { ++pos_; }

private:
    QStringView text_;
    qsizetype pos_ = 0;
};

int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

double readRadix(Cursor& cur, int radix) {
    double value = 0;
    for (int d = digitValue(cur.peek()); d >= 0 && d < radix; d = digitValue(cur.peek())) {
        value = value * radix + d;
        cur.next();
    }
    return value;
}

// The power of ten of the first significant digit of an unsigned decimal number ("120" gives 2,
// "0.05" gives -2, "3e-4" gives -4). Only its sign matters to the caller, and only for numbers
// far outside a double's range, so it saturates instead of overflowing.
long long leadingDigitExponent(std::string_view number) {
    const size_t e = number.find('e');
    const std::string_view mantissa = number.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        const std::string_view digits = number.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        for (const char c : digits)
            if (c >= '0' && c <= '9')
                exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
        if (negative)
            exponent = -exponent;
    }
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t firstSignificant = mantissa.find_first_of("123456789");
    if (firstSignificant == std::string_view::npos)
        return 0;
    const auto pointAt = static_cast<long long>(point);
    const auto digit = static_cast<long long>(firstSignificant);
    const long long place = digit < pointAt ? pointAt - digit - 1 : pointAt - digit;
    return exponent + place;
}

} // namespace

double valueOfText(QStringView text) {
    Cursor cur(text);
    if (cur.peek() == QLatin1Char('&')) {
        cur.next();
        const QChar kind = cur.peek().toUpper();
        if (kind == QLatin1Char('H')) {
            cur.next();
            return readRadix(cur, 16);
        }
        if (kind == QLatin1Char('O')) {
            cur.next();
            return readRadix(cur, 8);
        }
        return 0;
    }

    // Collect the digits into plain text and let from_chars do the correctly rounded work,
    // independent of the locale.
    std::string number;
    if (cur.peek() == QLatin1Char('+') || cur.peek() == QLatin1Char('-')) {
        number += char(cur.peek().unicode());
        cur.next();
    }
    bool anyDigit = false;
    while (cur.peek().isDigit() && cur.peek().unicode() < 128) {
        number += char(cur.peek().unicode());
        anyDigit = true;
        cur.next();
    }
    if (cur.peek() == QLatin1Char('.')) {
        number += '.';
        cur.next();
        while (cur.peek().isDigit() && cur.peek().unicode() < 128) {
            number += char(cur.peek().unicode());
            anyDigit = true;
            cur.next();
        }
    }
    if (!anyDigit)
        return 0;
    if (cur.peek().toUpper() == QLatin1Char('E')) {
        cur.next();
        std::string exponent = "e";
        if (cur.peek() == QLatin1Char('+') || cur.peek() == QLatin1Char('-')) {
            exponent += char(cur.peek().unicode());
            cur.next();
        }
        bool expDigit = false;
        while (cur.peek().isDigit() && cur.peek().unicode() < 128) {
            // A huge exponent only needs to stay huge; keep the text short. Leading zeros
            // carry nothing.
            const bool leadingZero = cur.peek() == QLatin1Char('0') &&
                                     (exponent == "e" || exponent == "e+" || exponent == "e-");
            if (!leadingZero && exponent.size() < 8)
                exponent += char(cur.peek().unicode());
            expDigit = true;
            cur.next();
        }
        if (expDigit)
            number += exponent;
    }
    const bool negative = number.front() == '-';
    const char* first = number.data() + ((negative || number.front() == '+') ? 1 : 0);
    double value = 0;
    const auto [end, error] = std::from_chars(first, number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too large: keep it far out of every range; too small: it is 0.
        value = leadingDigitExponent(std::string_view(first, number.data() + number.size())) > 0
                    ? std::numeric_limits<double>::max()
                    : 0.0;
    }
    return negative ? -value : value;
}

double roundHalfEven(double value) {
    // nearbyint rounds in the current mode, which is round-to-nearest-even unless changed.
    return std::nearbyint(value);
}

template <typename Int> static std::optional<Int> toInt(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = roundHalfEven(value);
    if (r < double(std::numeric_limits<Int>::min()) || r > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(r);
}

std::optional<int16_t> toInt16(double value) {
    return toInt<int16_t>(value);
}
std::optional<int32_t> toInt32(double value) {
    return toInt<int32_t>(value);
}

QString formatPlain(qint64 value) {
    return QString::number(value);
}

QString formatSigned(qint64 value) {
    return value >= 0 ? QLatin1Char(' ') + QString::number(value) : QString::number(value);
}
