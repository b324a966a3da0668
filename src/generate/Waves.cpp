/*
 * Builds the timed level changes that the signal generators put on pins, then merges them into the
 * pins stored in a SignalStore. uartWave, spiWaves and portWaves each produce PinWave values whose
 * points go through PinWave::add, so every wave holds only real level changes in time order.
 * planGeneration turns each wave into a PinWrite by splicing it into the pin's existing points,
 * and refuses the whole batch if any stretch passes MaxTime or any pin would exceed MaxPoints.
 * applyGeneration copies an unrefused plan into the store, and previewText and replacedText
 * describe a plan before it is applied.
 */
#include "generate/Waves.h"

#include "ui/NumberText.h"

#include <QStringList>
#include <algorithm>

void PinWave::add(int64_t time, int16_t value) {
    // Drop a point at the same time first, so the level compared next is the one before it. For
    // example, with points (0,1),(5,0), add(5,1) pops (5,0), finds level 1 already in effect and
    // leaves just (0,1).
    if (!points.empty() && points.back().time == time)
        points.pop_back();
    if (!points.empty() && points.back().value == value)
        return;
    points.push_back({time, value});
}

PinWave uartWave(int pin, const UartSettings& s, const std::vector<uint8_t>& bytes) {
    PinWave wave;
    wave.pin = pin;
    wave.idle = 1;
    const int frameBits = 1 + s.dataBits + (s.parity == Parity::None ? 0 : 1) + s.stopBits;
    // One point per frame bit at most, plus the idle lead.
    wave.points.reserve(bytes.size() * size_t(frameBits) + 1);
    // The idle-high lead starts one rounded bit time before the first start bit, clamped at 0.
    wave.add(std::max<int64_t>(0, int64_t(s.start) - uartEarliestStart(s)), 1);
    // Each boundary is computed from the frame index and the running bit count rather than by
    // adding bitTime step by step, so rounding errors never accumulate. For example, with start 0,
    // gap 0 and bitTime 2.4, the boundaries fall at 0, 2, 5 and 7.
    const auto edge = [&s](size_t frame, int64_t bit) {
        return int64_t(roundHalfEven(double(s.start) + double(frame) * double(s.gap) +
                                     double(bit) * s.bitTime));
    };
    int64_t bit = 0; // bits sent before the current one, over all frames
    for (size_t j = 0; j < bytes.size(); ++j) {
        const unsigned byte = bytes[j];
        int ones = 0;
        wave.add(edge(j, bit++), 0);
        for (int k = 0; k < s.dataBits; ++k) {
            const int16_t level = int16_t((byte >> k) & 1U);
            ones += level;
            wave.add(edge(j, bit++), level);
        }
        if (s.parity != Parity::None) {
            // Even parity makes the number of ones even, odd parity odd.
            const int16_t level = int16_t((ones % 2) ^ (s.parity == Parity::Odd ? 1 : 0));
            wave.add(edge(j, bit++), level);
        }
        // The stop bits and the following gap are all high, so one point covers them. The gap
        // itself enters through edge()'s frame term.
        wave.add(edge(j, bit), 1);
        bit += s.stopBits;
        // Overwritten for each frame, so it ends as the end of the last frame's stop bits.
        wave.end = edge(j, bit);
    }
    return wave;
}

int32_t uartEarliestStart(const UartSettings& s) {
    // One rounded bit time, never less than 1, so there is always at least one unit of high line
    // before the start bit.
    return int32_t(std::max(1.0, roundHalfEven(s.bitTime)));
}

std::vector<PinWave> spiWaves(const SpiSettings& s, const std::vector<uint8_t>& bytes) {
    const int16_t cpol = int16_t(s.mode / 2);
    const bool cpha = s.mode % 2 == 1;
    const int64_t h = s.halfPeriod;
    // The brace order is pin, idle level, points, end. MOSI gets no lead point, because each bit's
    // level is added where it is set.
    PinWave sck{s.sck, cpol, {}, 0}, mosi{s.mosi, 0, {}, 0}, cs{s.cs, 1, {}, 0};
    sck.points.reserve(bytes.size() * 16 + 1);
    mosi.points.reserve(bytes.size() * 8);
    // The idle lead of one half-period is clamped at 0, as in the UART case.
    const int64_t idleFrom = std::max<int64_t>(0, s.start - spiEarliestStart(s));
    sck.add(idleFrom, cpol);
    cs.add(idleFrom, 1);
    cs.add(s.start, 0);
    // b is the start of the current byte's first bit slot. Each byte spans 16 half-periods, and
    // the next one begins `gap` units after its last clock edge.
    int64_t b = s.start + h;
    int64_t lastEdge = b;
    for (size_t j = 0; j < bytes.size(); ++j) {
        for (int i = 0; i < 8; ++i) {
            const int shift = s.msbFirst ? 7 - i : i;
            const int16_t level = int16_t((bytes[j] >> shift) & 1U);
            // For example, with h 1 and start 1 in mode 0: CS falls at 1, the first byte's bit 0
            // has MOSI at 2, SCK high at 3 and low at 4. The last edge is at 18, CS rises at 19
            // and the stretch ends at 20.
            const int64_t slot = b + 2 * h * i;
            mosi.add(cpha ? slot + h : slot, level);
            sck.add(slot + h, int16_t(1 - cpol));
            sck.add(slot + 2 * h, cpol);
        }
        lastEdge = b + 16 * h;
        b = lastEdge + s.gap;
    }
    // With no bytes, lastEdge stays at start + h, so CS rises a half-period after that.
    cs.add(lastEdge + h, 1);
    // Every point lies before the stretch's end: CS stays high for a half-period in it.
    sck.end = mosi.end = cs.end = lastEdge + 2 * h;
    return {std::move(sck), std::move(mosi), std::move(cs)};
}

std::vector<PinWave> portWaves(int port, uint8_t bits, int32_t start, int32_t interval,
                               const std::vector<uint8_t>& bytes) {
    std::vector<PinWave> waves;
    for (int k = 0; k < BitCount; ++k) {
        // Only the pins whose bit is set in `bits` get a wave.
        if (!((bits >> k) & 1U))
            continue;
        PinWave wave{pinIndexOf(port, k), 0, {}, 0};
        for (size_t i = 0; i < bytes.size(); ++i)
            wave.add(int64_t(start) + int64_t(interval) * int64_t(i),
                     int16_t((bytes[i] >> k) & 1U));
        wave.end = int64_t(start) + int64_t(interval) * int64_t(bytes.size());
        waves.push_back(std::move(wave));
    }
    return waves;
}

namespace {

// The pin keeps its old points before the wave's first time and from its end on, with the wave's
// points placed in between. A pin with no points is treated as one holding the idle level from
// time 0.
PinWrite writeWave(const SignalStore& store, const PinWave& wave) {
    PinWrite w;
    w.pin = wave.pin;
    w.end = wave.end;
    const PinSlot& slot = store.pin(wave.pin);
    const SignalPoint created{wave.idle, 0};
    w.created = slot.pointCount <= 0;
    const SignalPoint* old = w.created ? &created : store.points[portOf(wave.pin)][bitOf(wave.pin)];
    const int count = w.created ? 1 : std::min<int>(slot.pointCount, MaxPoints);
    const auto before = [](const SignalPoint& p, int64_t t) { return p.time < t; };
    const int64_t first = wave.points.empty() ? wave.end : wave.points.front().time;
    // head is the first old point at or after the wave's start, and tail is the first at or after
    // its end. Both are found by binary search on time, so the old points must be in increasing
    // time order.
    const SignalPoint* head = std::lower_bound(old, old + count, first, before);
    const SignalPoint* tail = std::lower_bound(head, old + count, wave.end, before);
    w.from = first;
    // A created pin drops only its synthetic starting point, so it reports nothing replaced.
    w.replaced = w.created ? 0 : int(tail - head);

    w.points.reserve(size_t((head - old) + (old + count - tail)) + wave.points.size());
    w.points.assign(old, head);
    for (const WavePoint& p : wave.points) {
        // A wave level equal to the kept level before it adds no point and counts as no edge.
        if (!w.points.empty() && w.points.back().value == p.value)
            continue;
        if (w.edges++ == 0)
            w.firstEdge = p.time;
        w.points.push_back({p.value, int32_t(p.time)});
    }
    // After the stretch an existing pin goes back to the level it had there.
    const bool tailAtEnd = tail != old + count && tail->time == wave.end;
    // The level of tail - 1 is the old level in effect at the end. It is restored unless an old
    // point already sits exactly at the end. For example, with old points 0(1), 100(0), 500(1) and
    // a wave 200(0), 300(1) ending at 400, the point at 200 is skipped, 300(1) is added, 400(0)
    // restores the old level, and 500(1) follows.
    if (!w.created && tail != old && !tailAtEnd && !w.points.empty() &&
        w.points.back().value != (tail - 1)->value)
        w.points.push_back({(tail - 1)->value, int32_t(wave.end)});
    w.points.insert(w.points.end(), tail, old + count);
    return w;
}

} // namespace

GenerationPlan planGeneration(const SignalStore& store, const std::vector<PinWave>& waves) {
    GenerationPlan plan;
    for (const PinWave& wave : waves) {
        // Checked before writeWave, so the int32 casts of wave times there stay in range.
        if (wave.end > MaxTime) {
            plan.refusal = QStringLiteral("Il segnale su ") + pinTitle(wave.pin) +
                           QStringLiteral(" arriverebbe a ") + formatPlain(wave.end) +
                           QStringLiteral(", oltre il tempo massimo 999999: nessun valore "
                                          "aggiunto.");
            // On a refusal no pin is written, including pins already planned.
            plan.pins.clear();
            return plan;
        }
        plan.pins.push_back(writeWave(store, wave));
        // The point count is known only after merging with the pin's old points, so it is checked
        // after writeWave.
        if (plan.pins.back().points.size() > size_t(MaxPoints)) {
            plan.refusal = pinTitle(wave.pin) + QStringLiteral(" avrebbe ") +
                           formatPlain(qint64(plan.pins.back().points.size())) +
                           QStringLiteral(" punti, ma un pin non può contenerne più di 5000: "
                                          "nessun valore aggiunto.");
            plan.pins.clear();
            return plan;
        }
    }
    return plan;
}

void applyGeneration(SignalStore& store, const GenerationPlan& plan) {
    for (const PinWrite& w : plan.pins) {
        PinSlot& slot = store.pin(w.pin);
        // A pin created by a generation becomes a digital input.
        if (w.created)
            slot.type = Input;
        // The size check in planGeneration keeps this copy within the pin's MaxPoints buffer,
        // which is why the plan must carry no refusal.
        std::copy(w.points.begin(), w.points.end(), store.points[portOf(w.pin)][bitOf(w.pin)]);
        slot.pointCount = int16_t(w.points.size());
    }
}

QString replacedText(const GenerationPlan& plan) {
    QStringList parts;
    // Lists only the pins that lose points, using singular or plural wording.
    for (const PinWrite& w : plan.pins)
        if (w.replaced > 0)
            parts << formatPlain(w.replaced) +
                         (w.replaced == 1 ? QStringLiteral(" punto di ")
                                          : QStringLiteral(" punti di ")) +
                         pinTitle(w.pin) + QStringLiteral(" tra ") + formatPlain(w.from) +
                         QStringLiteral(" e ") + formatPlain(w.end);
    return parts.isEmpty() ? QString()
                           : QStringLiteral("sostituisce ") + parts.join(QStringLiteral(", "));
}

QString previewText(const GenerationPlan& plan) {
    if (!plan.refusal.isEmpty())
        return plan.refusal;
    int edges = 0;
    int64_t first = 0, end = 0;
    QString names;
    for (const PinWrite& w : plan.pins) {
        // The first pin is named in full and later ones by letter and digit only.
        names += names.isEmpty() ? pinTitle(w.pin) : QStringLiteral(", ") + pinLetterDigit(w.pin);
        // first is the earliest firstEdge among the pins that add any edge, and end is the latest
        // stretch end.
        if (w.edges > 0 && (edges == 0 || w.firstEdge < first))
            first = w.firstEdge;
        edges += w.edges;
        end = std::max(end, w.end);
    }
    if (plan.pins.empty())
        return QStringLiteral("Nessun pin da generare.");
    const QString replaced = replacedText(plan);
    const QString tail = replaced.isEmpty() ? QString() : QStringLiteral("; ") + replaced;
    if (edges == 0)
        return QStringLiteral("Nessun fronte nuovo su ") + names + tail;
    return formatPlain(edges) +
           (edges == 1 ? QStringLiteral(" fronte su ") : QStringLiteral(" fronti su ")) + names +
           QStringLiteral(", da ") + formatPlain(first) + QStringLiteral(" a ") + formatPlain(end) +
           tail;
}
