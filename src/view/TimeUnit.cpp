/*
 * Converts the time-unit choice into seconds and formats durations. secondsPerUnit maps an option
 * index to a scale, siText picks an SI prefix for any value, and timeUnitsText adds that reading
 * after the plain count once a choice exists.
 */
#include "view/TimeUnit.h"

#include "ui/NumberText.h"

#include <array>
#include <cmath>

std::optional<double> secondsPerUnit(std::optional<int> option) {
    static constexpr std::array<double, TimeUnitOptions> seconds{1e-9, 1e-6, 1e-3};
    // Nothing when there is no choice or the index is outside 0 to 2.
    if (!option || *option < 0 || *option >= TimeUnitOptions)
        return std::nullopt;
    return seconds[size_t(*option)];
}

QString siText(double value, const QString& unit) {
    struct Prefix {
        double scale;
        const char* text;
    };
    static const std::array<Prefix, 9> prefixes{{{1e9, "G"},
                                                 {1e6, "M"},
                                                 {1e3, "k"},
                                                 {1, ""},
                                                 {1e-3, "m"},
                                                 {1e-6, "µ"},
                                                 {1e-9, "n"},
                                                 {1e-12, "p"},
                                                 {1e-15, "f"}}};
    const double magnitude = std::abs(value);
    // Zero keeps no prefix, giving "0 s"; a magnitude below 1e-15 ends on the last prefix, "f".
    const Prefix* prefix = &prefixes[3];
    if (magnitude > 0) {
        // The largest prefix that leaves at least 1 before the point, once rounded.
        for (const Prefix& p : prefixes) {
            prefix = &p;
            // Rounding to four digits comes before the test. For example, 999.96 / 1e3 gives
            // 0.99996, which rounds to 1, so the result is "1 k" rather than "1000".
            if (QString::number(magnitude / p.scale, 'g', 4).toDouble() >= 1)
                break;
        }
    }
    // The signed value is divided, so negatives keep their sign.
    return QString::number(value / prefix->scale, 'g', 4) + QLatin1Char(' ') +
           QString::fromUtf8(prefix->text) + unit;
}

QString timeUnitsText(qint64 units, std::optional<int> option) {
    QString text = formatPlain(units);
    if (const std::optional<double> s = secondsPerUnit(option))
        text += QStringLiteral(" (") + siText(double(units) * *s, QStringLiteral("s")) +
                QLatin1Char(')');
    return text;
}
