// The pictures the drawing surface paints: every step trace shown as a person expects it, column
// by column (support/TracePicture.h), at any density and scale, in the view and on the screen;
// other lines painted as lines; lines of one device pixel at any scale.
#include "app/Application.h"
#include "mainwindow/Form1.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"
#include "support/TracePicture.h"
#include "ui/DrawingSurface.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegion>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The surface's list painted into an image of `size` pixels at a device pixel ratio.
QImage surfacePicture(const DrawingSurface& surface, QSize size, qreal ratio = 1) {
    QImage image(QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    surface.paintPrimitives(painter);
    return image;
}

// The pixels of a picture that are not white, as one bit each.
std::vector<bool> inked(const QImage& image) {
    std::vector<bool> bits(size_t(image.width()) * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            bits[size_t(y) * size_t(image.width()) + size_t(x)] =
                (image.pixel(x, y) & 0xffffffu) != 0xffffffu;
    return bits;
}

// A step trace in a band of rows from `base` up: `changes` changes, each `spacing` pixels on
// average after the one before, from x0 on; digital levels or analog ones between.
void drawTrace(DrawingSurface& surface, QRandomGenerator& random, int16_t colour, float x0,
               float base, int changes, double spacing, bool analog) {
    const auto level = [&] {
        return float(analog ? base - 25 * random.generateDouble() : base - 25 * random.bounded(2));
    };
    float x = x0;
    float y = level();
    for (int k = 0; k < changes; ++k) {
        const float x2 = float(x + random.generateDouble() * 2 * spacing);
        const float y2 = level();
        surface.line(x, y, x2, y, colour);
        surface.line(x2, y, x2, y2, colour);
        x = x2;
        y = y2;
    }
    surface.line(x, y, float(x + 1 + random.generateDouble() * 40), y, colour);
}

// The rows of a table over the usual desktop scale factors.
void scaleFactors() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

} // namespace

class SurfacePictureTest : public QObject {
    Q_OBJECT

    ScriptedPlatform platform_;

    // The application with `pins` visible pins of `points` points each, every type in turn,
    // over the initial window; analog values in a pattern or at random.
    std::unique_ptr<Application> viewApp(int pins, int points, bool analogNoise) {
        auto app = std::make_unique<Application>(platform_);
        SignalStore& store = app->store();
        QRandomGenerator random(uint(pins * 7919 + points));
        for (int i = 0; i < pins; ++i) {
            PinSlot& slot = store.pin(i);
            slot = {int16_t(points), int16_t(i % 3)};
            for (int k = 0; k < points; ++k) {
                const int16_t value =
                    slot.type == Analog
                        ? int16_t(analogNoise ? random.bounded(256) : (k * 37) % 256)
                        : int16_t(k % 2);
                store.points[portOf(i)][bitOf(i)][k] = {value, int32_t(k * (10000 / points) + 1)};
            }
            app->form2().Check1[size_t(i)]->setEnabled(true);
            app->form2().Check1[size_t(i)]->setChecked(true);
            app->form2().Text1[size_t(i)]->setEnabled(true);
            app->form2().Text1[size_t(i)]->setText(QString::number(i + 1));
        }
        return app;
    }

    // The main window's traces as shown on the screen: the window grabbed, its controls left
    // out. Grabbed once after the paint that draws the list straight onto the window and once
    // after a repaint from the surface's kept picture.
    void checkOnScreen(Form1& w) {
        const qreal ratio = w.devicePixelRatioF();
        const QPointF at = w.surface->mapTo(&w, QPoint());
        QRegion skip;
        for (const QWidget* child : w.surface->findChildren<QWidget*>())
            if (child->isVisible()) {
                const QRectF r(QPointF(child->mapTo(&w, QPoint())) * ratio,
                               QSizeF(child->size()) * ratio);
                skip += r.toAlignedRect().adjusted(-1, -1, 1, 1);
            }
        const auto listed = listedTraces(w.surface->primitives());
        QVERIFY(!listed.empty());
        QCOMPARE(w.surface->reducedPolylines() >= int(listed.size()), true);
        QImage window = w.screen()->grabWindow(w.winId()).toImage();
        if (window.isNull())
            QSKIP("the platform cannot grab a window");
        // A platform that grabs only the window's first pixels at a scale factor: the window
        // paints itself into a picture of its device pixels instead.
        if (window.width() != qRound(w.width() * ratio))
            window = w.grab().toImage();
        QCOMPARE(window.width(), qRound(w.width() * ratio));
        QCOMPARE(tracesFault(window, w.surface->primitives(), ratio, at, skip), QString());
    }

private slots:
    // The view as the program draws it, painted at scale factors 1, 1.5 and 2.
    void viewPictures_data() {
        QTest::addColumn<int>("pins");
        QTest::addColumn<int>("points");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<bool>("analogNoise");
        QTest::addColumn<qreal>("ratio");
        for (const QSize outer : {QSize(555, 354), QSize(1920, 1080)}) {
            const QByteArray size =
                QByteArray::number(outer.width()) + "x" + QByteArray::number(outer.height());
            for (const qreal ratio : {1.0, 1.5, 2.0}) {
                const QByteArray scaled = size + " at " + QByteArray::number(ratio);
                QTest::newRow("15 x 5000, " + scaled) << 15 << 5000 << outer << false << ratio;
                QTest::newRow("15 x 5000 analog noise, " + scaled)
                    << 15 << 5000 << outer << true << ratio;
            }
            QTest::newRow("6 x 300, " + size) << 6 << 300 << outer << true << 1.0;
            QTest::newRow("4 x 20, " + size) << 4 << 20 << outer << false << 1.0;
            QTest::newRow("3 x 3, " + size) << 3 << 3 << outer << false << 1.0;
        }
    }
    void viewPictures() {
        QFETCH(int, pins);
        QFETCH(int, points);
        QFETCH(QSize, outer);
        QFETCH(bool, analogNoise);
        QFETCH(qreal, ratio);
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        auto app = viewApp(pins, points, analogNoise);
        Form1& w = app->form1();
        w.resize(outer);
        w.layout()->activate();
        w.PrintBar();
        const QImage got = surfacePicture(*w.surface, w.surface->size(), ratio);
        const auto listed = listedTraces(w.surface->primitives());
        QCOMPARE(int(listed.size()), pins);
        QCOMPARE(w.surface->reducedPolylines() >= pins, true);
        QCOMPARE(tracesFault(got, w.surface->primitives(), ratio), QString());
        app.reset();
        QDir::setCurrent(previous);
    }

    // On screen the surface paints into its window's backing store, below the menu bar, at the
    // screen's scale factor (the tests run again at 1.5 and 2).
    void onScreenPicture() {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        auto app = viewApp(15, MaxPoints, false);
        Form1& w = app->form1();
        w.resize(700, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(!w.surface->redrawPending());
        checkOnScreen(w);
        if (!QTest::currentTestFailed()) {
            w.surface->repaint();
            checkOnScreen(w);
        }
        app.reset();
        QDir::setCurrent(previous);
    }

    // Random step traces of every density, from several changes a column to one every few dozen,
    // at fractional places, partly off the picture, over random sizes and scale factors: each
    // shown column by column, nothing painted that no trace explains.
    void randomTraces() {
        DrawingSurface surface;
        for (quint32 seed = 1; seed <= 600; ++seed) {
            QRandomGenerator random(seed);
            const QSize size(40 + int(random.bounded(400)), 100 + int(random.bounded(100)));
            const qreal ratio = std::array{1.0, 1.5, 2.0, 1.25}[random.bounded(4)];
            surface.clear();
            const int traces = 1 + int(random.bounded(3));
            for (int t = 0; t < traces; ++t) {
                const double spacing = random.bounded(2) ? 0.05 + random.generateDouble()
                                                         : 1 + random.generateDouble() * 30;
                drawTrace(surface, random, int16_t(1 + t * 4), float(-10 + random.bounded(30.0)),
                          float(30 + 55 * t + random.bounded(10.0)), int(random.bounded(800)),
                          spacing, random.bounded(3) == 0);
            }
            const QImage image = surfacePicture(surface, size, ratio);
            std::vector<bool> accounted(size_t(image.width()) * size_t(image.height()));
            const auto listed = listedTraces(surface.primitives());
            QCOMPARE(int(listed.size()), traces);
            for (const ListedTrace& trace : listed) {
                const QString fault =
                    traceFault(image, trace, ratio, QPointF(), QRegion(), &accounted);
                QVERIFY2(fault.isEmpty(),
                         qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(fault)));
            }
            QVERIFY2(inked(image) == accounted, qPrintable(QStringLiteral("seed %1").arg(seed)));
        }
    }

    // A pulse far narrower than a pixel column, alone on a long level: one vertical line in one
    // column, from the low level's row to the high level's, at every scale factor.
    void narrowPulseShows_data() { scaleFactors(); }
    void narrowPulseShows() {
        QFETCH(qreal, ratio);
        DrawingSurface surface;
        surface.line(10, 60, 150.3f, 60, ColourBlack);
        surface.line(150.3f, 60, 150.3f, 35, ColourBlack);
        surface.line(150.3f, 35, 150.31f, 35, ColourBlack);
        surface.line(150.31f, 35, 150.31f, 60, ColourBlack);
        surface.line(150.31f, 60, 290, 60, ColourBlack);
        const QImage image = surfacePicture(surface, QSize(300, 100), ratio);
        int columns = 0;
        for (int x = 0; x < image.width(); ++x) {
            int dark = 0;
            for (int y = 0; y < int(55 * ratio); ++y)
                dark += (image.pixel(x, y) & 0xffffffu) == 0 ? 1 : 0;
            if (dark == 0)
                continue;
            ++columns;
            QCOMPARE(x, int(std::floor(150.3 * ratio)));
            QCOMPARE(dark, int(std::floor(55 * ratio)) - int(std::floor(35 * ratio)));
        }
        QCOMPARE(columns, 1);
        QCOMPARE(tracesFault(image, surface.primitives(), ratio), QString());
    }

    // Dotted and wide lines and boxes keep the painter's own drawing, in the list's order: a box
    // drawn after a trace covers it.
    void otherLinesArePaintedAsLines() {
        DrawingSurface surface;
        surface.setDotted(true);
        surface.line(5, 10, 200, 10, ColourBlack);
        surface.line(200, 10, 200, 30, ColourBlack);
        surface.setDotted(false);
        surface.setDrawWidth(3);
        surface.line(5, 40, 200, 40, ColourLightMagenta);
        surface.setDrawWidth(1);
        surface.line(5, 70, 100, 70, ColourLightBlue);
        surface.line(100, 70, 100, 50, ColourLightBlue);
        surface.line(100, 50, 200, 50, ColourLightBlue);
        surface.box(90, 45, 110, 75, ColourBlack);
        const QImage got = surfacePicture(surface, QSize(220, 90));
        QCOMPARE(surface.reducedPolylines(), 1);
        QImage expected(got.size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            QPen pen(Qt::black);
            pen.setCapStyle(Qt::FlatCap);
            pen.setStyle(Qt::DotLine);
            painter.setPen(pen);
            const QPointF dotted[] = {{5, 10}, {200, 10}, {200, 30}};
            painter.drawPolyline(dotted, 3);
            pen = QPen(paletteColour(ColourLightMagenta), 3);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(5, 40), QPointF(200, 40));
        }
        // Above the trace's band the pictures are the same.
        QCOMPARE(got.copy(0, 0, 220, 44), expected.copy(0, 0, 220, 44));
        // The box's outline lies over the trace where they cross.
        QCOMPARE(got.pixelColor(90, 70), paletteColour(ColourBlack));
        QCOMPARE(got.pixelColor(110, 50), paletteColour(ColourBlack));
    }

    // At scale factors 1, 1.5 and 2 a 1-pixel line is one device pixel thick wherever it falls.
    void linesAreOneDevicePixel_data() { scaleFactors(); }
    void linesAreOneDevicePixel() {
        QFETCH(qreal, ratio);
        DrawingSurface surface;
        const std::vector<float> at = {10, 17, 23.5f, 30.25f, 41, 52.75f, 60.5f, 71, 83};
        for (float y : at)
            surface.line(5, y, 95, y, ColourBlack);
        for (float x : at)
            surface.line(x + 100, 5, x + 100, 95, ColourLightBlue);
        const QImage image = surfacePicture(surface, QSize(200, 100), ratio);
        const auto dark = [&image](int x, int y) {
            return image.pixel(x, y) != qRgb(255, 255, 255);
        };
        // Down one device column through the horizontal lines, across one row through the
        // vertical ones: every line is a single pixel, none is missing.
        int lines = 0;
        for (int y = 0; y < image.height(); ++y) {
            if (!dark(int(50 * ratio), y))
                continue;
            ++lines;
            QVERIFY2(!dark(int(50 * ratio), y + 1), qPrintable(QStringLiteral("row %1").arg(y)));
        }
        QCOMPARE(lines, int(at.size()));
        lines = 0;
        for (int x = int(100 * ratio); x < image.width(); ++x) {
            if (!dark(x, int(50 * ratio)))
                continue;
            ++lines;
            QVERIFY2(!dark(x + 1, int(50 * ratio)), qPrintable(QStringLiteral("column %1").arg(x)));
        }
        QCOMPARE(lines, int(at.size()));
    }
};
VELKARO_TEST(SurfacePictureTest);
#include "test_surfacepicture.moc"
