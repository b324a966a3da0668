/*
 * Draws the document as a picture of the time ruler and one row per drawn pin, for saving as PNG
 * or SVG. pictureLayout fixes the width, each pin's row, the time-to-pixel geometry and the
 * height, and documentWindow can supply the whole document's time range to it first. paintPicture
 * fills the background, replays the ruler and traces recorded on a DrawingSurface, then sets the
 * font and draws the time values and pin labels on top. picturePng and pictureSvg run that same
 * painting on an image or an SVG generator and collect the result in a byte array.
 */
#include "export/Picture.h"

#include "signal/SignalStore.h"
#include "ui/DesktopLook.h"
#include "ui/DrawingSurface.h"
#include "ui/NumberText.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>

namespace {

constexpr float PictureTickUnit = 4; // the view's tick unit at its usual height
constexpr int LabelLeft = 8;         // where the view's pin labels start
constexpr int LabelGap = 16;         // least room between two time values
constexpr int BottomMargin = 40;     // below the last row's base line
constexpr int FontPixels = 11;       // the program's 8 points on a 96-dpi screen

// A pixel size rather than a point size keeps the text height independent of the resolution of the
// device being painted.
QFont pictureFont() {
    QFont font = programFont();
    font.setPixelSize(FontPixels);
    return font;
}

// The ruler and the traces, recorded as the view records them and painted by the same code.
void paintView(QPainter& painter, const SignalStore& store, const PictureLayout& layout) {
    const ViewGeometry& g = layout.geometry;
    DrawingSurface surface;
    // The ruler is drawn 3 pixels wide; the width goes back to 1 before the ticks, or ticks and
    // traces would be drawn 3 wide too.
    surface.setDrawWidth(3);
    surface.line(g.plotLeft, g.rulerY, g.plotRight, g.rulerY, ColourBlack);
    surface.setDrawWidth(1);
    rulerTicks(g, layout.tickUnit, [&surface](float x, float y1, float y2) {
        surface.line(x, y1, x, y2, ColourBlack);
    });
    for (int i = 0; i < PinCount; ++i) {
        const int16_t row = layout.rows[size_t(i)];
        const PinSlot& slot = store.pin(i);
        // Row 0 means the pin is not drawn; pins without points have nothing to trace.
        if (row == 0 || slot.pointCount <= 0)
            continue;
        const int16_t colour = traceColour(slot.type);
        traceLines(store.points[portOf(i)][bitOf(i)], std::min<int>(slot.pointCount, MaxPoints),
                   slot.type, g, row, [&surface, colour](float x1, float y1, float x2, float y2) {
                       surface.line(x1, y1, x2, y2, colour);
                   });
    }
    // The surface only recorded the lines; this replays them onto the painter.
    surface.paintPrimitives(painter);
}

void paintTexts(QPainter& painter, const SignalStore& store, const PictureLayout& layout) {
    const ViewGeometry& g = layout.geometry;
    const QFontMetrics metrics(painter.font());
    painter.setPen(paletteColour(ColourBlack));
    // Time values centred over their ticks, kept inside the picture.
    const int widest = metrics.horizontalAdvance(formatPlain(g.viewTo));
    const int baseline = g.rulerY - metrics.descent() - 4;
    for (const int32_t t : rulerLabelTimes(g, float(widest + LabelGap))) {
        const QString text = formatPlain(t);
        const int w = metrics.horizontalAdvance(text);
        // Example: a 30-pixel label over a tick at x = 5 would start at -10, so it is moved to 0.
        const int x = std::clamp(int(xOfTime(g, t)) - w / 2, 0, layout.width - w - 1);
        painter.drawText(x, baseline, text);
    }
    // Each row's label where the view puts it: the pin, then its type below.
    for (int i = 0; i < PinCount; ++i) {
        const int16_t row = layout.rows[size_t(i)];
        if (row == 0 || store.pin(i).pointCount <= 0)
            continue;
        const QString caption = waveCaption(portOf(i), bitOf(i), store.pin(i).type);
        const int top = labelTop(g.rulerY, row);
        // The box is two lines high because the caption holds the pin and then its type; '\r'
        // becomes '\n' so drawText breaks the line there.
        painter.drawText(QRect(LabelLeft, top, g.plotLeft - LabelLeft, 2 * metrics.height()),
                         Qt::AlignLeft | Qt::AlignTop,
                         QString(caption).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }
}

void paintPicture(QPainter& painter, const SignalStore& store, const PictureLayout& layout) {
    // The image is not initialised, so the background goes down first, and the texts come last so
    // they lie on top.
    painter.fillRect(QRect(0, 0, layout.width, layout.height), paletteColour(ColourBrightWhite));
    paintView(painter, store, layout);
    painter.setFont(pictureFont());
    paintTexts(painter, store, layout);
}

} // namespace

PictureLayout pictureLayout(const std::array<PinDisplay, PinCount>& pins, int32_t from, int32_t to,
                            int width) {
    PictureLayout layout;
    layout.width = std::clamp(width, MinPictureWidth, MaxPictureWidth);
    layout.rows = traceRows(pins, PinCount);
    // rowCount is the highest row number; with no drawn pin it is 0 and the height is RulerY +
    // BottomMargin.
    layout.rowCount = *std::max_element(layout.rows.begin(), layout.rows.end());
    const StripLayout strip = stripLayout(layout.width, 0, 0);
    layout.geometry = {from,
                       to,
                       pixelsPerUnitFor(strip.plotWidth, from, std::max(to, from + 1)),
                       strip.plotLeft,
                       strip.plotRight,
                       RulerY};
    layout.tickUnit = PictureTickUnit;
    layout.height = RulerY + RowPitch * layout.rowCount + BottomMargin;
    return layout;
}

void documentWindow(const SignalStore& store, int32_t& from, int32_t& to) {
    const int32_t last = lastPointTime(store);
    // As "Mostra tutto": an empty document shows the first 10000 units, a short one 500.
    from = 0;
    to = last < 0 ? 10000 : std::clamp<int32_t>(last, 500, MaxTime);
}

std::vector<int32_t> rulerLabelTimes(const ViewGeometry& g, float minSpacing) {
    std::vector<int32_t> times;
    // The negated test also rejects a NaN scale.
    if (!(g.pixelsPerUnit > 0))
        return times;
    // Tries steps 100, 200, 500, 1000, ... and keeps the first that is at least minSpacing pixels
    // wide. Example: at 0.1 pixel per unit and 60 pixels, 1000 is chosen, and viewFrom 1234 gives
    // a first label at 2000.
    for (int32_t decade = 100; decade <= MaxTime + 1; decade *= 10) {
        for (const int32_t factor : {1, 2, 5}) {
            const int32_t step = decade * factor;
            if (float(step) * g.pixelsPerUnit < minSpacing)
                continue;
            for (int32_t t = (g.viewFrom + step - 1) / step * step; t <= g.viewTo; t += step)
                times.push_back(t);
            return times;
        }
    }
    return times;
}

QImage pictureImage(const SignalStore& store, const PictureLayout& layout) {
    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    QPainter painter(&image);
    paintPicture(painter, store, layout);
    return image;
}

QByteArray picturePng(const SignalStore& store, const PictureLayout& layout) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pictureImage(store, layout).save(&buffer, "PNG");
    return bytes;
}

QByteArray pictureSvg(const SignalStore& store, const PictureLayout& layout) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(96);
    svg.setSize(QSize(layout.width, layout.height));
    svg.setViewBox(QRect(0, 0, layout.width, layout.height));
    svg.setTitle(QStringLiteral("Velkaro"));
    QPainter painter(&svg);
    paintPicture(painter, store, layout);
    // Ending the painter before the return makes the generator finish writing into bytes.
    painter.end();
    return bytes;
}
