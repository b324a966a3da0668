#pragma once

#include "signal/SignalStore.h"

#include <QString>
#include <cstdint>
#include <vector>

// What the generators write, as plain functions: the levels each pin takes over a stretch of
// time, and how that stretch is written into a pin. Times are time units.

// A level from `time` on. Times are 64-bit so that a stretch running past MaxTime is seen and
// refused rather than wrapped.
struct WavePoint {
    int64_t time;
    int16_t value;
    bool operator==(const WavePoint&) const = default;
};

// The levels one pin takes over the stretch [points.front().time, end): each point a change of
// level from the one before, in increasing time, every one before `end`; the last level holds
// up to `end`.
struct PinWave {
    int pin = 0;
    int16_t idle = 0; // the level a pin created for the wave starts with at time 0
    std::vector<WavePoint> points;
    int64_t end = 0;
    // Adds a level from `time` on (not before the last point): a point at the last point's time
    // replaces it, a level equal to the one in effect adds nothing.
    void add(int64_t time, int16_t value);
};

enum class Parity { None, Even, Odd };

// Asynchronous serial frames on one line, idle high: a start bit (0), the data bits least
// significant first, the parity bit if any, the stop bits (1). Frame boundary k of frame j lies
// at round(start + j × gap + k' × bitTime), k' counting bits from the first frame's start bit,
// so that a bit time that is no whole number of units never drifts more than half a unit. The
// line is put high one bit time before the first start bit (at 0 at the earliest), so that the
// receiver sees the first start bit's edge.
struct UartSettings {
    double bitTime = 1; // time units, at least 1
    int dataBits = 8;   // 5 ... 8
    Parity parity = Parity::None;
    int stopBits = 1; // 1 or 2
    int32_t start = 0;
    int32_t gap = 0; // idle time units after each frame's stop bits
};
PinWave uartWave(int pin, const UartSettings& s, const std::vector<uint8_t>& bytes);
// The earliest start that leaves the line a bit time at its idle level before the first start
// bit: a start before it cuts the idle lead short (at 0, the line begins low and the first
// start bit has no edge).
int32_t uartEarliestStart(const UartSettings& s);

// The bit time for a baud rate with a time unit of `unitSeconds` seconds.
inline double bitTimeOfBaud(double baud, double unitSeconds) {
    return 1.0 / (baud * unitSeconds);
}

// One SPI transfer: CS goes low at `start` and stays low over every byte, each byte's eight bits
// are clocked on SCK with half-period h, `gap` units between bytes, and CS goes high one
// half-period after the last clock edge. The byte's clock starts one half-period after CS falls.
// Bit slot i of a byte starting at b runs from s = b + 2h·i: SCK leaves its idle level (CPOL) at
// s + h and comes back at s + 2h. Mode 0/2 (CPHA 0) set MOSI at s, to be read on the first edge;
// mode 1/3 (CPHA 1) set it at s + h, to be read on the second. Before `start` the lines are put
// idle (CS high, SCK at CPOL) one half-period early; the stretch ends a half-period after CS
// rises.
struct SpiSettings {
    int mode = 0;           // 0 ... 3: CPOL = mode / 2, CPHA = mode % 2
    int32_t halfPeriod = 1; // at least 1
    bool msbFirst = true;
    int32_t start = 0;
    int32_t gap = 0;
    int sck = 0, mosi = 1, cs = 2; // pin indices, all different
};
// The waves of SCK, MOSI and CS, in that order.
std::vector<PinWave> spiWaves(const SpiSettings& s, const std::vector<uint8_t>& bytes);
// The earliest start that leaves CS high and SCK idle for a half-period before CS falls.
inline int32_t spiEarliestStart(const SpiSettings& s) {
    return s.halfPeriod;
}

// Bytes on the bits of a port that `bits` marks (bit k for pin k), byte i from start +
// i × interval; the last byte holds for one interval.
std::vector<PinWave> portWaves(int port, uint8_t bits, int32_t start, int32_t interval,
                               const std::vector<uint8_t>& bytes);

// A wave written into a pin: the pin keeps its points before the stretch and from its end on,
// and takes the wave's levels inside it, one point where the level changes; an existing pin
// goes back at the end to the level it had there. An absent pin is first created as a digital
// input holding the wave's idle level from time 0.
struct PinWrite {
    int pin = 0;
    bool created = false;
    std::vector<SignalPoint> points; // the pin's points afterwards
    int edges = 0;                   // points the wave added
    int64_t firstEdge = 0;           // time of the first of them
    int64_t end = 0;                 // the stretch's end
    int64_t from = 0;                // the stretch's beginning
    int replaced = 0;                // points the pin had in the stretch, which the wave drops
};

// Every pin of a generation written, or why nothing may be: a stretch past MaxTime or a pin that
// would hold more than MaxPoints points (`refusal`, naming the pin).
struct GenerationPlan {
    std::vector<PinWrite> pins;
    QString refusal;
};
GenerationPlan planGeneration(const SignalStore& store, const std::vector<PinWave>& waves);

// Writes a plan that has no refusal into the store.
void applyGeneration(SignalStore& store, const GenerationPlan& plan);

// "sostituisce 12 punti di PIN A0 tra 0 e 2083": the points of existing pins that the plan
// drops, pin by pin; empty when it drops none.
QString replacedText(const GenerationPlan& plan);

// "24 fronti su PIN B1, da 1000 a 3604": the points added over all the pins, and the stretch,
// then what it replaces.
QString previewText(const GenerationPlan& plan);
