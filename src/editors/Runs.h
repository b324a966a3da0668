#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

// The runs of points that the adding editors generate, as plain functions. A run hands its
// points in order to `add(time, value)`, which returns false to end the run early.

// The digit string of a values text: the text without its leading blanks, upper-cased; a text
// starting with "D" stands for the bits of the 32-bit number that follows (read from at most 100
// characters), least significant first: "D6" gives "011", "D0" and "D" give "0". Nothing when
// that number does not fit 32 bits.
std::optional<QString> digitString(const QString& valuesText);

// How many characters at the start of `digits` are 0 or 1: the points of a bit run.
int bitRunLength(QStringView digits);

// The bits of `digits` from start, one every `interval` time units, up to the first character
// that is not 0 or 1. Times are computed in 64 bits: callers check the last one.
template <class Add>
void forEachBitPoint(int32_t start, int16_t interval, QStringView digits, Add add) {
    const int n = bitRunLength(digits);
    for (int k = 0; k < n; ++k) {
        const auto time = int64_t(start) + int64_t(interval) * k;
        if (!add(int32_t(time), int16_t(digits[k] == QLatin1Char('1') ? 1 : 0)))
            return;
    }
}

// A square wave: for t = from, from + period, ... up to to, a 1 at t and then, if t + high is
// not past to, a 0 at t + high. Expects period >= 2 and from, to, high within 0 ... 999999.
template <class Add>
void forEachCyclePoint(int32_t from, int32_t to, int16_t period, int16_t high, Add add) {
    for (int64_t t = from; t <= to; t += period) {
        if (!add(int32_t(t), int16_t(1)))
            return;
        if (t + high <= to && !add(int32_t(t + high), int16_t(0)))
            return;
    }
}

// The times of a counted loop from `from` to `to` by `step`: upwards while t <= to for a positive
// step, downwards while t >= to for a negative one. Expects step != 0.
template <class Add> void forEachSampleTime(int32_t from, int32_t to, int16_t step, Add add) {
    for (int64_t t = from; step > 0 ? t <= to : t >= to; t += step)
        if (!add(int32_t(t)))
            return;
}

// The sum of up to two sinusoids and a ramp, each with its share A of the 0 ... 256 range.
struct SignalSum {
    int16_t share = 256; // A = 256 / number of components
    bool sine0 = false, sine1 = false, ramp = false;
    double period0 = 0, period1 = 0; // sinusoid periods, as typed (not rounded)
    int16_t rampPeriod = 0;          // whole time units
};

// The sample at dt time units after the run's start, each term rounded half to even on its own,
// clipped to 0 ... 255.
int16_t sampleOf(const SignalSum& sum, int32_t dt);
