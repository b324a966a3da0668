/*
 * Tests the picture export of a document view. Each test builds a SignalStore on a
 * ScriptedPlatform and asks pictureLayout for rows, geometry and height from the pin display
 * entries, a time window and a width. It then renders the store through that layout with
 * pictureImage or pictureSvg and inspects the result by pixel or by XML. labelTimes checks
 * rulerLabelTimes alone, with no store. denseTracesShowEveryColumn compares the raster against the
 * lines traceLines reports for the same layout.
 */
#include "export/Picture.h"
#include "signal/SignalStore.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"
#include "support/TracePicture.h"
#include "ui/DrawingSurface.h"

#include <QImage>
#include <QRandomGenerator>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>
#include <memory>

namespace {

// Only the low 24 colour bits are compared, so alpha is ignored and any pixel whose red, green and
// blue are all 0xff counts as white.
bool isWhite(QRgb p) {
    return (p & 0xffffffu) == 0xffffffu;
}

// Whether any pixel of `r` (clipped to the image) is dark, as text and black lines are.
bool anyDark(const QImage& image, QRect r) {
    // Clipping keeps image.pixel in bounds; when the rectangle misses the image entirely the loops
    // do not run and the answer is false.
    r &= image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

// The counterpart of anyDark: after the same clipping, an empty rectangle gives true.
bool allWhite(const QImage& image, QRect r) {
    r &= image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (!isWhite(image.pixel(x, y)))
                return false;
    return true;
}

// Pins 0 ... shown - 1 visible in PinIndex order, each held high from 0 on, their types taking
// turns; pin 23 present but hidden.
struct Document {
    // Declared before store because store is constructed from it, and members are initialised in
    // declaration order.
    ScriptedPlatform platform;
    std::unique_ptr<SignalStore> store = std::make_unique<SignalStore>(platform);
    // Indexed by pin index; entries that put never touches stay value-initialised.
    std::array<PinDisplay, PinCount> pins{};

    // Types follow i % 3, so Document(3) gives pins 0, 1 and 2 the types 0, 1 and 2. Pin 23 is put
    // last, so it ends up hidden.
    explicit Document(int shown) {
        for (int i = 0; i < shown; ++i)
            put(i, int16_t(i % 3), true);
        put(23, Input, false);
    }
    // Gives pin i a single point at slot 0 and time 0, sets its slot to one point of that type,
    // and writes its display entry with i + 1 as the third field.
    void put(int i, int16_t type, bool visible) {
        // An analog pin gets 255 and a digital one gets 1, so every trace sits at the top of its
        // swing from time 0 on, at the y that everyVisibleRowIsDrawn checks.
        store->points[portOf(i)][bitOf(i)][0] = {int16_t(type == Analog ? 255 : 1), 0};
        store->pin(i) = {1, type};
        pins[size_t(i)] = {true, visible, double(i + 1)};
    }
};

} // namespace

class PictureTest : public QObject {
    Q_OBJECT

private slots:
    void labelTimes_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<float>("pixelsPerUnit");
        QTest::addColumn<float>("minSpacing");
        QTest::addColumn<QList<int>>("times");
        // 1 pixel per unit puts labels 100 apart 100 pixels apart, well over 40, so the multiples
        // of 100 inside 150 ... 560 are listed.
        QTest::newRow("every 100 when there is room")
            << 150 << 560 << 1.0f << 40.0f << QList<int>{200, 300, 400, 500};
        // At 0.3 pixels per unit a step of 100 is 30 pixels, under 40; a step of 200 is 60 pixels.
        QTest::newRow("200: 100 is too close")
            << 0 << 1000 << 0.3f << 40.0f << QList<int>{0, 200, 400, 600, 800, 1000};
        // At 0.1 pixels per unit, steps of 100 and 200 give 10 and 20 pixels; 500 gives 50, the
        // first that reaches 40.
        QTest::newRow("500") << 0 << 2000 << 0.1f << 40.0f << QList<int>{0, 500, 1000, 1500, 2000};
        // 100000 units at 0.0009 give 90 pixels and 50000 give 45, under 60; 999999 stays below
        // the next multiple, so 900000 is the last label.
        QTest::newRow("whole scale") << 0 << 999999 << 0.0009f << 60.0f
                                     << QList<int>{0,      100000, 200000, 300000, 400000,
                                                   500000, 600000, 700000, 800000, 900000};
        // A step of 100 is exactly 1000 pixels here, but no multiple of 100 falls between 1010 and
        // 1090, so the list is empty.
        QTest::newRow("a window between two labels")
            << 1010 << 1090 << 10.0f << 1000.0f << QList<int>{};
    }
    void labelTimes() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(float, pixelsPerUnit);
        QFETCH(float, minSpacing);
        QFETCH(QList<int>, times);
        const ViewGeometry g{from, to, pixelsPerUnit, 100, 900, RulerY};
        const std::vector<int32_t> got = rulerLabelTimes(g, minSpacing);
        // The returned vector is copied into a QList so it can be compared with the data column.
        QCOMPARE(QList<int>(got.begin(), got.end()), times);
    }

    // Twenty visible rows, more than the window shows, each with its label and trace in its
    // type's colour; the hidden pin takes no row; the width is the one asked for.
    void everyVisibleRowIsDrawn() {
        const Document doc(20);
        for (int width : {640, 2000}) {
            // The same 0 ... 10000 window is used at the narrow width and at the wide one.
            const PictureLayout layout = pictureLayout(doc.pins, 0, 10000, width);
            const QImage image = pictureImage(*doc.store, layout);
            QCOMPARE(image.width(), width);
            QCOMPARE(layout.rowCount, int16_t(20));
            // The height is the ruler band, plus one RowPitch for each of the 20 rows, plus 40.
            QCOMPARE(image.height(), RulerY + RowPitch * 20 + 40);
            const ViewGeometry& g = layout.geometry;
            for (int i = 0; i < 20; ++i) {
                // Row numbers start at 1. The high level of row r lies at RulerY + RowPitch * r +
                // 20 - LevelSwing, and the plot's middle column falls inside the window where
                // every pin is high.
                const int row = i + 1;
                const int high = RulerY + RowPitch * row + 20 - LevelSwing;
                const int middle = (g.plotLeft + g.plotRight) / 2;
                QCOMPARE(QColor(image.pixel(middle, high)),
                         paletteColour(traceColour(int16_t(i % 3))));
                // Five pixels above the high level must be background, so the trace is a line and
                // not a filled band.
                QVERIFY(isWhite(image.pixel(middle, high - 5)));
                // The label box begins at x 8 and is 60 by 26 pixels from labelTop; any dark pixel
                // there counts as the row's text.
                QVERIFY2(anyDark(image, QRect(8, labelTop(RulerY, int16_t(row)), 60, 26)),
                         qPrintable(QStringLiteral("label of row %1").arg(row)));
            }
        }
        // A requested width of 10 is raised to MinPictureWidth.
        QCOMPARE(pictureImage(*doc.store, pictureLayout(doc.pins, 0, 10000, 10)).width(),
                 MinPictureWidth);
    }

    // The ruler line, its ticks as the view draws them, and the time values above it.
    void rulerShowsTimeValues() {
        const Document doc(1);
        const PictureLayout layout = pictureLayout(doc.pins, 0, 10000, 2000);
        const QImage image = pictureImage(*doc.store, layout);
        const ViewGeometry& g = layout.geometry;
        // A 1 by 3 strip across RulerY, just right of plotLeft, must contain the dark ruler line.
        QVERIFY(anyDark(image, QRect(g.plotLeft + 5, RulerY - 1, 1, 3)));
        // At this width a value every 500 units: one over each, nothing halfway between.
        const QRect band(0, RulerY - 18, image.width(), 14);
        // Each value gets a 9-pixel-wide window centred on its x; the point halfway to the next
        // value gets a 5-pixel window that must stay white.
        for (int t = 0; t <= 10000; t += 500) {
            const int x = int(xOfTime(g, t));
            QVERIFY2(anyDark(image, QRect(x - 4, band.top(), 9, band.height())),
                     qPrintable(QString::number(t)));
            if (t < 10000)
                QVERIFY2(allWhite(image, QRect(int(xOfTime(g, t + 250)) - 2, band.top(), 5,
                                               band.height())),
                         qPrintable(QString::number(t + 250)));
        }
    }

    // Every pin of a full document, far more changes than columns, shown column by column as
    // its trace lines in the picture's layout say, at the view's width and a wide one.
    void denseTracesShowEveryColumn() {
        // A document is built here with every pin full, rather than through Document, which puts
        // one point per pin.
        ScriptedPlatform platform;
        auto store = std::make_unique<SignalStore>(platform);
        std::array<PinDisplay, PinCount> pins{};
        QRandomGenerator random(7);
        for (int i = 0; i < PinCount; ++i) {
            const int16_t type = int16_t(i % 3);
            store->pin(i) = {MaxPoints, type};
            // Point k of every pin lies at k * 199 plus 0 ... 149, so times strictly increase: (k
            // + 1) * 199 is always above k * 199 + 149. The fixed seed 7 makes every run draw the
            // same values.
            for (int k = 0; k < MaxPoints; ++k)
                store->points[portOf(i)][bitOf(i)][k] = {
                    int16_t(type == Analog ? random.bounded(256) : k % 2),
                    int32_t(k * 199 + random.bounded(150))};
            pins[size_t(i)] = {true, true, double(i + 1)};
        }
        int32_t from = 0, to = 0;
        // documentWindow fills from and to with the store's time window, which then feeds the
        // layout at both widths.
        documentWindow(*store, from, to);
        for (int width : {555, 1920}) {
            const PictureLayout layout = pictureLayout(pins, from, to, width);
            const QImage image = pictureImage(*store, layout);
            std::vector<Primitive> lines;
            for (int i = 0; i < PinCount; ++i) {
                const int16_t colour = traceColour(store->pin(i).type);
                // The expected lines come from traceLines with the layout's geometry and each
                // pin's row, so the check follows whatever the layout decides.
                traceLines(
                    store->points[portOf(i)][bitOf(i)], MaxPoints, store->pin(i).type,
                    layout.geometry, layout.rows[size_t(i)],
                    [&lines, colour](float x1, float y1, float x2, float y2) {
                        lines.push_back({Primitive::Kind::Line, false, colour, 1, x1, y1, x2, y2});
                    });
            }
            // listedTraces must find one trace for each pin in the collected lines.
            QCOMPARE(int(listedTraces(lines).size()), PinCount);
            // The labels, left of the traces, are not looked at.
            const QRegion labels(0, 0, layout.geometry.plotLeft, image.height());
            // tracesFault returns an empty string when the image agrees with the lines; the label
            // strip is excluded through the region argument.
            QCOMPARE(tracesFault(image, lines, 1, QPointF(), labels), QString());
        }
    }

    // Three visible pins in a 900-wide SVG. The test collects the non-blank character data and
    // looks for any element stroked in #ff00ff.
    void svgParsesAndHoldsTheSameDrawing() {
        const Document doc(3);
        const PictureLayout layout = pictureLayout(doc.pins, 0, 10000, 900);
        const QByteArray svg = pictureSvg(*doc.store, layout);
        QXmlStreamReader xml(svg);
        QStringList texts;
        bool magenta = false;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::Characters && !xml.isWhitespace())
                texts << xml.text().toString().trimmed();
            if (xml.isStartElement() &&
                xml.attributes().value(QStringLiteral("stroke")) == QStringLiteral("#ff00ff"))
                magenta = true;
        }
        // The stream must end without a parse error, which confirms the output is well-formed XML.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // The texts include the pin labels, their type labels and a ruler value of 5000.
        for (const char* text : {"PIN A0", "Out/Binario", "PIN A2", "In/Analogico", "5000"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
        QVERIFY(magenta);
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        // QSvgRenderer must accept the bytes, and its view box must match the requested width and
        // the layout's height.
        QCOMPARE(renderer.viewBox(), QRect(0, 0, 900, layout.height));
    }
};

VELKARO_TEST(PictureTest);
#include "test_picture.moc"
