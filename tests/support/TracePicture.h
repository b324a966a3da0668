#pragma once

#include "ui/DrawingSurface.h"

#include <QImage>
#include <QPointF>
#include <QRegion>
#include <QString>
#include <vector>

// What a person expects to see of a step trace, checked on a painted picture. In every device
// pixel column, the pixels of the trace's colour are one vertical run covering the rows from the
// lowest to the highest level the trace takes over the column's x (one row more or less at
// either end, where a vertical edge meets a level); a column the trace does not reach holds
// none. The check looks at the trace's band of rows only, so traces of other colours or rows
// do not disturb it.

// A step trace as the surface's list holds it: its colour and its joined lines.
struct ListedTrace {
    int16_t colour;
    std::vector<Primitive> lines;
};

// The solid 1-pixel traces of a list: each run of lines of one such pen joined end to start
// that holds a level somewhere (a lone upright line, such as a ruler's tick, is no trace).
std::vector<ListedTrace> listedTraces(const std::vector<Primitive>& primitives);

// The first place where `picture` does not show `trace` as above, or an empty text. The list's
// pixel (x, y) lies at device pixel ((x + at.x) * ratio, (y + at.y) * ratio) of the picture;
// pixels inside `skip` (device pixels) are not looked at. `accounted`, when given, is the
// picture's size in pixels and gets every pixel the trace explains set to true.
QString traceFault(const QImage& picture, const ListedTrace& trace, double ratio,
                   QPointF at = QPointF(), const QRegion& skip = QRegion(),
                   std::vector<bool>* accounted = nullptr);

// The first fault of any of `primitives`' traces, or an empty text.
QString tracesFault(const QImage& picture, const std::vector<Primitive>& primitives, double ratio,
                    QPointF at = QPointF(), const QRegion& skip = QRegion());
