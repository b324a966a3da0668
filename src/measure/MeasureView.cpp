#include "measure/MeasureTool.h"

#include "geometry/Traces.h"
#include "measure/Measure.h"
#include "ui/DrawingSurface.h"
#include "ui/NumberText.h"
#include "view/Document.h"
#include "view/MainView.h"
#include "view/TimeUnit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <algorithm>
#include <cmath>

// What the layer paints, laid out from the cursors, the pointer and the view as the last
// PrintBar left it; painting and the repaint of what changed both start from here.

namespace {

// Cursor A in red, B in green: neither is a trace colour.
QColor cursorColour(Cursors::Which which) {
    return which == Cursors::A ? paletteColour(12) : paletteColour(2);
}

// The box under the pointer keeps this far from it, and the time readout's yellow.
constexpr int BoxOffset = 14;
const QColor BoxColour(255, 255, 128);
// Shown for a pin without a value yet at a cursor.
const QString NoValue = QStringLiteral("–");

QString percentText(double share) {
    return QString::number(share * 100, 'g', 4) + QLatin1Char('%');
}

// A period, with its frequency once the user has said what a time unit is.
QString periodText(int32_t period, std::optional<double> secondsPerUnit) {
    QString text = formatPlain(period);
    if (const std::optional<double> s = secondsPerUnit)
        text += QStringLiteral(" (") + siText(period * *s, QStringLiteral("s")) +
                QStringLiteral(", ") + siText(1.0 / (period * *s), QStringLiteral("Hz")) +
                QLatin1Char(')');
    return text;
}

} // namespace

QString MeasureTool::hoverText() const {
    const std::optional<int32_t> t = pointerTime();
    const int pin = pinUnderPointer();
    if (!t || pin < 0)
        return {};
    QStringList lines;
    if (store_.pin(pin).type == Analog) {
        const std::optional<ValueMeasure> m = measureValue(pointsOf(pin), countOf(pin), *t);
        if (!m)
            return {};
        lines << QStringLiteral("Valore: ") + formatPlain(m->value)
              << QStringLiteral("Dall'ultimo cambio: ") +
                     timeUnitsText(m->held, document_.timeUnit());
        return lines.join(QLatin1Char('\n'));
    }
    const std::optional<PulseMeasure> m = measurePulse(pointsOf(pin), countOf(pin), *t);
    if (!m)
        return {};
    lines << QStringLiteral("Livello: ") + formatPlain(m->level);
    if (m->width)
        lines << QStringLiteral("Impulso: ") + timeUnitsText(*m->width, document_.timeUnit());
    if (m->period)
        lines << QStringLiteral("Periodo: ") + periodText(*m->period, document_.secondsPerUnit());
    if (m->duty)
        lines << QStringLiteral("Duty cycle: ") + percentText(*m->duty);
    return lines.join(QLatin1Char('\n'));
}

QString MeasureTool::valuesAt(int pinIndex, bool hexadecimal) const {
    QStringList parts;
    for (const Cursors::Which which : {Cursors::A, Cursors::B}) {
        const std::optional<int32_t> t = cursors.time(which);
        if (!t)
            continue;
        const int k = pointAt(pointsOf(pinIndex), countOf(pinIndex), *t);
        QString value = NoValue;
        if (k >= 0) {
            const int16_t v = pointsOf(pinIndex)[k].value;
            value = hexadecimal ? QStringLiteral("&H") + QString::number(v, 16).toUpper()
                                : formatPlain(v);
        }
        parts << QString::fromLatin1(which == Cursors::A ? "A " : "B ") + value;
    }
    return parts.join(QStringLiteral("  "));
}

QString MeasureTool::valuesText(int pinIndex) const {
    const std::array<int, 16> pins = shownPins();
    bool hexadecimal = false;
    if (store_.pin(pinIndex).type == Analog && pointer_)
        for (size_t row = 1; row < pins.size(); ++row)
            if (pins[row] == pinIndex && valuesArea(int(row)).contains(pointer_->toPoint()))
                hexadecimal = true;
    return valuesAt(pinIndex, hexadecimal);
}

QRect MeasureTool::valuesArea(int shownRow) const {
    // Below the row's label, in the room left before the next one.
    const QRect label = view_.labelArea(shownRow);
    const int top = label.y() + label.height() + 1;
    const int height = QFontMetrics(view_.surface().font()).height();
    return QRect(label.x(), top, std::max(0, view_.geometry().plotLeft - label.x() - 2), height);
}

std::vector<MeasureTool::Mark> MeasureTool::marks() const {
    std::vector<Mark> out;
    const ViewGeometry g = view_.geometry();
    const QFontMetrics metrics(view_.surface().font());
    const int height = view_.surface().innerHeight();

    // The cursors: a line down the whole plot, their time on the ruler beside it.
    QRect firstFlag;
    for (const Cursors::Which which : {Cursors::A, Cursors::B}) {
        const std::optional<int32_t> t = cursors.time(which);
        if (!t || *t < g.viewFrom || *t > g.viewTo)
            continue;
        const float x = xOfTime(g, *t);
        const QColor colour = cursorColour(which);
        out.push_back({Mark::Kind::Line,
                       QRect(int(std::floor(x)) - 1, g.rulerY, 3, height),
                       colour,
                       {},
                       which,
                       x});
        const QString text = formatPlain(*t);
        QRect flag(0, g.rulerY + 2, metrics.horizontalAdvance(text) + 6, metrics.height());
        flag.moveLeft(x + 2 + flag.width() <= g.plotRight ? int(x) + 2 : int(x) - 1 - flag.width());
        if (flag.intersects(firstFlag))
            flag.moveTop(firstFlag.bottom() + 2);
        firstFlag = flag;
        out.push_back({Mark::Kind::Flag, flag, colour, text, which, x});
    }

    // The values at the cursors beside the labels.
    if (cursors.anyShown()) {
        const std::array<int, 16> pins = shownPins();
        for (size_t row = 1; row < pins.size(); ++row) {
            if (pins[row] < 0)
                continue;
            const QRect area = valuesArea(int(row));
            if (area.top() >= height)
                break;
            const bool hexadecimal = store_.pin(pins[row]).type == Analog && pointer_ &&
                                     area.contains(pointer_->toPoint());
            out.push_back({Mark::Kind::Values, area, Qt::black, valuesAt(pins[row], hexadecimal)});
        }
    }

    // The measurement under the pointer, beside it and kept on the surface.
    if (const QString text = hoverText(); !text.isEmpty()) {
        // Measured as the painter lays the lines out, leading included.
        const QRect lines =
            metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text);
        QRect box(0, 0, lines.width() + 10, lines.height() + 6);
        const QPoint at = pointer_->toPoint();
        box.moveTopLeft(at + QPoint(BoxOffset, BoxOffset));
        if (box.right() >= view_.surface().innerWidth())
            box.moveRight(at.x() - BoxOffset);
        if (box.bottom() >= height)
            box.moveBottom(at.y() - BoxOffset);
        out.push_back({Mark::Kind::Box, box, BoxColour, text});
    }
    return out;
}

QRegion MeasureTool::regionOf(const std::vector<Mark>& marks) {
    QRegion region;
    for (const Mark& m : marks)
        region += m.rect.adjusted(-1, -1, 1, 1);
    return region;
}

void MeasureTool::refresh() {
    // The time unit may have been chosen since: the readout is written afresh too.
    if (cursors.anyShown())
        readout->setText(readoutText());
    const std::vector<Mark> now = marks();
    view_.surface().updateLayers(painted_ + regionOf(now));
}

void MeasureTool::paintLayer(QPainter& painter) {
    const std::vector<Mark> now = marks();
    painted_ = regionOf(now);
    painter.setFont(view_.surface().font());
    for (const Mark& m : now) {
        switch (m.kind) {
        case Mark::Kind::Line:
            painter.setPen(QPen(m.colour, 1));
            painter.drawLine(QLineF(m.x, m.rect.top(), m.x, m.rect.bottom()));
            break;
        case Mark::Kind::Flag:
            painter.fillRect(m.rect, m.colour);
            painter.setPen(Qt::white);
            painter.drawText(m.rect, Qt::AlignCenter, m.text);
            break;
        case Mark::Kind::Values:
            painter.setPen(m.colour);
            painter.drawText(m.rect, Qt::AlignLeft | Qt::AlignVCenter, m.text);
            break;
        case Mark::Kind::Box:
            painter.fillRect(m.rect, m.colour);
            painter.setPen(Qt::black);
            painter.drawRect(m.rect.adjusted(0, 0, -1, -1));
            painter.drawText(m.rect.adjusted(5, 3, -5, -3), Qt::AlignLeft | Qt::AlignTop, m.text);
            break;
        }
    }
}
