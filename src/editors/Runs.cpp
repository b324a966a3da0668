#include "editors/Runs.h"

#include "ui/NumberText.h"

#include <algorithm>
#include <cmath>

std::optional<QString> digitString(const QString& valuesText) {
    QString digits = valuesText.toUpper();
    qsizetype blanks = 0;
    while (blanks < digits.size() && digits[blanks] == QLatin1Char(' '))
        ++blanks;
    digits.remove(0, blanks);
    if (!digits.startsWith(QLatin1Char('D')))
        return digits;
    const std::optional<int32_t> number = toInt32(valueOfText(QStringView(digits).mid(1, 100)));
    if (!number)
        return std::nullopt;
    QString bits;
    int32_t N = *number;
    do {
        // The remainder keeps the sign of N, as the division truncates, and the loop stops after
        // one digit when N is not positive: an odd negative number gives a character that is no
        // digit, so the run is empty; an even one gives the single bit 0.
        bits += QChar(char16_t(u'0' + N % 2));
        N /= 2;
    } while (N > 0);
    return bits;
}

int bitRunLength(QStringView digits) {
    int n = 0;
    while (n < digits.size() && (digits[n] == QLatin1Char('0') || digits[n] == QLatin1Char('1')))
        ++n;
    return n;
}

int16_t sampleOf(const SignalSum& sum, int32_t dt) {
    // The design's constant is 6.28, not 2 pi: the waves repeat every 1.0005 periods.
    const double half = sum.share / 2.0;
    const auto sine = [&](bool on, double period) {
        return on ? roundHalfEven(half + half * std::sin(6.28 / period * dt)) : 0.0;
    };
    const double ramp =
        sum.ramp ? roundHalfEven(double(sum.share) * (dt % sum.rampPeriod) / sum.rampPeriod) : 0.0;
    const double value = sine(sum.sine0, sum.period0) + sine(sum.sine1, sum.period1) + ramp;
    return int16_t(std::clamp(value, 0.0, 255.0));
}
