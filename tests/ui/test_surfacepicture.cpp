// The pictures the drawing surface paints: the same pixels as the painter's own lines would
// give, however the traces are reduced on their way, and lines of one device pixel at any scale.
#include "app/Application.h"
#include "mainwindow/Form1.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"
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
#include <memory>
#include <vector>

namespace {

// The surface's list painted line by line as the painter draws it: each run of joined lines of
// one pen as one polyline, 1 pixel wide with flat ends.
QImage referencePicture(const std::vector<Primitive>& primitives, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    std::vector<QPointF> polyline;
    for (size_t i = 0; i < primitives.size();) {
        const Primitive& p = primitives[i];
        QPen pen(paletteColour(p.colour));
        pen.setWidth(p.width);
        pen.setStyle(p.dotted ? Qt::DotLine : Qt::SolidLine);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        if (p.kind == Primitive::Kind::Box) {
            painter.drawRect(QRectF(QPointF(p.x1, p.y1), QPointF(p.x2, p.y2)).normalized());
            ++i;
            continue;
        }
        polyline = {{p.x1, p.y1}, {p.x2, p.y2}};
        size_t j = i + 1;
        for (; j < primitives.size(); ++j) {
            const Primitive& q = primitives[j];
            if (q.kind != Primitive::Kind::Line || q.colour != p.colour || q.width != p.width ||
                q.dotted != p.dotted || q.x1 != primitives[j - 1].x2 ||
                q.y1 != primitives[j - 1].y2)
                break;
            polyline.emplace_back(q.x2, q.y2);
        }
        painter.drawPolyline(polyline.data(), int(polyline.size()));
        i = j;
    }
    return image;
}

QImage surfacePicture(const DrawingSurface& surface, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    surface.paintPrimitives(painter);
    return image;
}

// Where two pictures differ first, or empty.
QString firstDifference(const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("%1,%2: %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 0, 16)
                    .arg(b.pixel(x, y), 0, 16);
    return QString();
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

    // The view as the program draws it, at an outer size.
    void compareView(int pins, int points, QSize outer, bool analogNoise) {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        auto app = viewApp(pins, points, analogNoise);
        Form1& w = app->form1();
        w.resize(outer);
        w.layout()->activate();
        w.PrintBar();
        const QSize size = w.surface->size();
        const QImage got = surfacePicture(*w.surface, size);
        QCOMPARE(firstDifference(got, referencePicture(w.surface->primitives(), size)), QString());
        if (points >= 16)
            QVERIFY(w.surface->steppedPolylines() > 0);
        app.reset();
        QDir::setCurrent(previous);
    }

private slots:
    void viewPicturesAreUnchanged_data() {
        QTest::addColumn<int>("pins");
        QTest::addColumn<int>("points");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<bool>("analogNoise");
        for (const QSize outer : {QSize(555, 354), QSize(1920, 1080), QSize(700, 500)}) {
            const QByteArray size =
                QByteArray::number(outer.width()) + "x" + QByteArray::number(outer.height());
            QTest::newRow("15 x 5000, " + size) << 15 << 5000 << outer << false;
            QTest::newRow("15 x 5000 analog noise, " + size) << 15 << 5000 << outer << true;
            QTest::newRow("6 x 300, " + size) << 6 << 300 << outer << true;
            QTest::newRow("4 x 20, " + size) << 4 << 20 << outer << false;
            QTest::newRow("3 x 3, " + size) << 3 << 3 << outer << false;
        }
    }
    void viewPicturesAreUnchanged() {
        QFETCH(int, pins);
        QFETCH(int, points);
        QFETCH(QSize, outer);
        QFETCH(bool, analogNoise);
        compareView(pins, points, outer, analogNoise);
    }

    // On screen the surface paints into its window's backing store, below the menu bar: the
    // same picture there, wherever no control covers it.
    void onScreenPictureIsUnchanged() {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        auto app = viewApp(15, MaxPoints, false);
        Form1& w = app->form1();
        w.resize(700, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.surface->repaint();
        QVERIFY(w.surface->steppedPolylines() > 0);
        const QImage window =
            w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        if (window.isNull())
            QSKIP("the platform cannot grab a window");
        const QPoint at = w.surface->mapTo(&w, QPoint());
        const QImage shown = window.copy(QRect(at, w.surface->size()));
        const QImage expected = referencePicture(w.surface->primitives(), w.surface->size());
        QRegion covered;
        for (const QWidget* child : w.surface->findChildren<QWidget*>())
            if (child->isVisible())
                covered += QRect(child->mapTo(w.surface, QPoint()), child->size());
        int compared = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                if (covered.contains(QPoint(x, y)))
                    continue;
                ++compared;
                QVERIFY2(shown.pixel(x, y) == expected.pixel(x, y),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        QVERIFY(compared > shown.width() * shown.height() / 2);
        app.reset();
        QDir::setCurrent(previous);
    }

    // Step traces of any density at any fractional position, partly off the picture, beside
    // lines the reduction leaves alone (dotted, wide, boxes), all drawn over one another.
    void randomTracesAreUnchanged() {
        DrawingSurface surface;
        const QSize size(300, 160);
        for (quint32 seed = 1; seed <= 400; ++seed) {
            QRandomGenerator random(seed);
            surface.clear();
            for (int trace = 0; trace < 4; ++trace) {
                surface.setDotted(random.bounded(8) == 0);
                surface.setDrawWidth(random.bounded(8) == 0 ? 3 : 1);
                const int16_t colour = int16_t(random.bounded(16));
                const double density = random.bounded(2) ? 0.02 + random.generateDouble() * 0.4
                                                         : 0.5 + random.generateDouble() * 6;
                const double base = -20 + random.generateDouble() * 200;
                float x = float(-4 + random.generateDouble() * 20);
                float y = float(base);
                for (int k = int(random.bounded(600)) + 1; k > 0; --k) {
                    const float x2 = float(x + random.generateDouble() * density * 2);
                    const float y2 =
                        random.bounded(4) == 0
                            ? y
                            : float(base - 25 * (random.bounded(3) == 0 ? random.generateDouble()
                                                                        : random.bounded(2)));
                    surface.line(x, y, x2, y, colour);
                    surface.line(x2, y, x2, y2, colour);
                    x = x2;
                    y = y2;
                }
                if (random.bounded(5) == 0)
                    surface.box(10, 10, 40.5f, 30.5f, colour);
            }
            QCOMPARE(firstDifference(surfacePicture(surface, size),
                                     referencePicture(surface.primitives(), size)),
                     QString());
        }
    }

    // At scale factors 1, 1.5 and 2 a 1-pixel line is one device pixel thick wherever it falls.
    void linesAreOneDevicePixel_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("2") << 2.0;
    }
    void linesAreOneDevicePixel() {
        QFETCH(qreal, ratio);
        DrawingSurface surface;
        const std::vector<float> at = {10, 17, 23.5f, 30.25f, 41, 52.75f, 60.5f, 71, 83};
        for (float y : at)
            surface.line(5, y, 95, y, ColourBlack);
        for (float x : at)
            surface.line(x + 100, 5, x + 100, 95, ColourLightBlue);
        QImage image(QSize(200, 100) * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            surface.paintPrimitives(painter);
        }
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
