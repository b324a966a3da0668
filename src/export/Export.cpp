#include "export/Export.h"

#include "files/SafeFile.h"

#include "signal/SignalStore.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace {

// One pin taking a value at a time: its position in the walked list and the value.
struct Change {
    int position;
    int16_t value;
};

// Calls out(time, changes, count) for every time at which one of `pins` takes a value other
// than the one it holds, in time order; with `everyPoint`, for every time a pin has a point,
// even one repeating its value. A pin's first point is always a change.
template <class Out>
void forEachChange(const SignalStore& store, const std::vector<int>& pins, Out&& out,
                   bool everyPoint = false) {
    const size_t n = std::min<size_t>(pins.size(), PinCount);
    std::array<int, PinCount> next{};
    std::array<int, PinCount> count{};
    std::array<int16_t, PinCount> current{};
    std::array<bool, PinCount> started{};
    std::array<Change, PinCount> changes{};
    std::array<const SignalPoint*, PinCount> pointsOf{};
    for (size_t j = 0; j < n; ++j) {
        count[j] = std::clamp<int>(store.pin(pins[j]).pointCount, 0, MaxPoints);
        pointsOf[j] = store.points[portOf(pins[j])][bitOf(pins[j])];
    }
    for (;;) {
        bool any = false;
        int32_t t = 0;
        for (size_t j = 0; j < n; ++j) {
            if (next[j] < count[j] && (!any || pointsOf[j][next[j]].time < t)) {
                t = pointsOf[j][next[j]].time;
                any = true;
            }
        }
        if (!any)
            return;
        int changed = 0;
        for (size_t j = 0; j < n; ++j) {
            const SignalPoint* points = pointsOf[j];
            if (next[j] >= count[j] || points[next[j]].time != t)
                continue;
            // Equal times: the last of them holds.
            while (next[j] + 1 < count[j] && points[next[j] + 1].time == t)
                ++next[j];
            const int16_t value = points[next[j]++].value;
            if (!started[j] || current[j] != value || everyPoint) {
                started[j] = true;
                current[j] = value;
                changes[size_t(changed++)] = {int(j), value};
            }
        }
        if (changed > 0)
            out(t, changes, changed);
    }
}

void append(QByteArray& text, long long number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(digits, end - digits);
}

// The name of a pin in the exports: "PA3".
QByteArray pinName(int pinIndex) {
    return QByteArray("P") + char('A' + portOf(pinIndex)) + char('0' + bitOf(pinIndex));
}

// What a dump shows of a pin's value: the value, or -1 (x) for one its width cannot hold.
int shownValue(bool analog, int16_t value) {
    if (analog)
        return value < 0 || value > 255 ? -1 : value;
    return value == 0 || value == 1 ? value : -1;
}

// A pin's shown value in a dump: one character for a wire, "b" and eight digits for a vector.
void appendVcdValue(QByteArray& text, bool analog, int shown, char code) {
    if (analog) {
        text.append('b');
        for (int b = 7; b >= 0; --b)
            text.append(shown < 0 ? 'x' : ((shown >> b) & 1) ? '1' : '0');
        text.append(' ');
    } else {
        text.append(shown == 0 ? '0' : shown == 1 ? '1' : 'x');
    }
    text.append(code).append('\n');
}

} // namespace

QByteArray vcdText(const SignalStore& store, VcdTimescale timescale) {
    std::vector<int> pins;
    for (int i = 0; i < PinCount; ++i)
        if (store.pin(i).pointCount > 0)
            pins.push_back(i);
    // Identifier codes are printable characters from "!" on, one per pin in pin order.
    const auto code = [](size_t position) { return char('!' + position); };
    const auto analog = [&](size_t position) { return store.pin(pins[position]).type == Analog; };
    const auto output = [&](size_t position) { return store.pin(pins[position]).type == Output; };

    QByteArray text;
    size_t points = 0;
    for (int i : pins)
        points += size_t(store.pin(i).pointCount);
    text.reserve(qsizetype(1024 + points * 20));
    text.append("$version Velkaro $end\n$timescale ");
    text.append(timescale == VcdTimescale::Nanosecond    ? "1ns"
                : timescale == VcdTimescale::Microsecond ? "1us"
                                                         : "1ms");
    text.append(" $end\n");
    // A scope per port, and in it the stimulus ("inputs") apart from the device's response
    // ("outputs"), so that a reader can tell them apart.
    for (int port = 0; port < PortCount; ++port) {
        bool portOpen = false;
        for (const bool outputs : {false, true}) {
            bool open = false;
            for (size_t j = 0; j < pins.size(); ++j) {
                if (portOf(pins[j]) != port || output(j) != outputs)
                    continue;
                if (!portOpen)
                    text.append("$scope module PORT").append(char('A' + port)).append(" $end\n");
                if (!open)
                    text.append(outputs ? "$scope module outputs $end\n"
                                        : "$scope module inputs $end\n");
                portOpen = open = true;
                text.append(analog(j) ? "$var wire 8 " : "$var wire 1 ")
                    .append(code(j))
                    .append(' ')
                    .append(pinName(pins[j]))
                    .append(" $end\n");
            }
            if (open)
                text.append("$upscope $end\n");
        }
        if (portOpen)
            text.append("$upscope $end\n");
    }
    text.append("$enddefinitions $end\n#0\n$dumpvars\n");

    // What each pin shows so far; a pin starts as x until its first point.
    std::vector<int> shown(pins.size(), -2);
    // The values at time 0 go into the initial dump; every pin without one starts unknown.
    bool dumped = false;
    const auto closeDump = [&] {
        for (size_t j = 0; j < pins.size(); ++j)
            if (store.points[portOf(pins[j])][bitOf(pins[j])][0].time > 0) {
                appendVcdValue(text, analog(j), -1, code(j));
                shown[j] = -1;
            }
        text.append("$end\n");
        dumped = true;
    };
    forEachChange(
        store, pins,
        [&](int32_t t, const auto& changes, int changed) {
            if (t > 0 && !dumped)
                closeDump();
            // Every point is written, so that a reader gets the document back, but x after x says
            // nothing new.
            bool timed = t == 0;
            for (int c = 0; c < changed; ++c) {
                const size_t j = size_t(changes[size_t(c)].position);
                const int value = shownValue(analog(j), changes[size_t(c)].value);
                if (value == -1 && shown[j] == -1)
                    continue;
                if (!timed) {
                    text.append('#');
                    append(text, t);
                    text.append('\n');
                    timed = true;
                }
                shown[j] = value;
                appendVcdValue(text, analog(j), value, code(j));
            }
        },
        true);
    if (!dumped)
        closeDump();
    // The dump lasts to the document's end, so that a viewer draws every pin's last level.
    if (!pins.empty()) {
        const int32_t last = lastPointTime(store);
        text.append('#');
        append(text, std::max(wholeViewEnd(last), last + 1));
        text.append('\n');
    }
    return text;
}

QByteArray csvText(const SignalStore& store, const std::vector<int>& pins) {
    QByteArray text("tempo");
    for (int i : pins)
        text.append(',').append(pinName(i));
    text.append("\r\n");

    // Each cell keeps its text from its pin's last change, so a row is copied together from
    // them. A row holds at least one point, so the points bound the rows.
    struct Cell {
        char text[8] = {','}; // "," and the value: at most ",-32768"
        int size = 1;
    };
    std::array<Cell, PinCount> cells{};
    size_t points = 0;
    for (int i : pins)
        points += size_t(std::clamp<int>(store.pin(i).pointCount, 0, MaxPoints));
    const qsizetype head = text.size();
    const qsizetype rowMax = qsizetype(11 + 2 + sizeof(Cell::text) * pins.size());
    text.resize(head + qsizetype(points) * rowMax);
    char* out = text.data() + head;
    forEachChange(store, pins, [&](int32_t t, const auto& changes, int changed) {
        for (int c = 0; c < changed; ++c) {
            Cell& cell = cells[size_t(changes[size_t(c)].position)];
            cell.size = int(
                std::to_chars(cell.text + 1, cell.text + sizeof cell.text, changes[size_t(c)].value)
                    .ptr -
                cell.text);
        }
        out = std::to_chars(out, out + 11, t).ptr;
        // Every cell is copied whole and the end moved by its size: no loop per character.
        for (size_t j = 0; j < pins.size(); ++j) {
            std::memcpy(out, cells[j].text, sizeof cells[j].text);
            out += cells[j].size;
        }
        *out++ = '\r';
        *out++ = '\n';
    });
    text.truncate(out - text.data());
    return text;
}

bool writeExportFile(const QString& fileName, const QByteArray& bytes) {
    return saveFile(fileName, bytes, DanglingLink::Refuse);
}
