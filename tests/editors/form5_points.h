/*
 * Converts between SignalPoint arrays and "time:value" text, so that tests can write expected
 * points as strings and compare them.
 */
#pragma once

#include "signal/SignalStore.h"

#include <QString>
#include <QStringList>
#include <vector>

// Points written as "time:value time:value ...", the way the interval tests state them.
inline std::vector<SignalPoint> pointsOf(const QString& text) {
    std::vector<SignalPoint> points;
    for (const QString& p : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList tv = p.split(QLatin1Char(':'));
        // The braces take the value first and then the time, the order every test here uses to
        // build a SignalPoint.
        points.push_back({int16_t(tv[1].toInt()), tv[0].toInt()});
    }
    return points;
}

inline QString textOf(const SignalPoint* points, int count) {
    QStringList out;
    for (int k = 0; k < count; ++k)
        out << QStringLiteral("%1:%2").arg(points[k].time).arg(points[k].value);
    return out.join(QLatin1Char(' '));
}
