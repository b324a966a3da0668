#pragma once

// The documents and views the benchmarks measure, shared by the Google Benchmark programs and
// the figures program.
#include "SilentPlatform.h"
#include "app/Application.h"
#include "geometry/Traces.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1View.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "ui/DrawingSurface.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>
#include <vector>

// `pins` pins of `pointsPerPin` points, every pin of its type in turn (output, input, analog),
// times rising (or falling) over the whole range.
inline std::unique_ptr<SignalStore> makeDocument(Platform& platform, int pins, int pointsPerPin,
                                                 bool falling = false) {
    auto store = std::make_unique<SignalStore>(platform);
    for (int i = 0; i < pins; ++i) {
        PinSlot& slot = store->pin(i);
        slot.pointCount = int16_t(pointsPerPin);
        slot.type = int16_t(i % 3);
        for (int k = 0; k < pointsPerPin; ++k) {
            const int step = falling ? pointsPerPin - 1 - k : k;
            store->points[portOf(i)][bitOf(i)][k] = {
                int16_t(slot.type == Analog ? (k * 37) % 256 : k % 2),
                int32_t(step * (MaxPoints * 199 / pointsPerPin) + i)};
        }
    }
    return store;
}

// A sparse file of 4 GiB holding one line, the rest zeros that take no disk; false when it
// cannot be made.
inline bool makeSparseFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("PIN PA0 -O 1 10") == 15 &&
           file.resize(qint64(4) << 30);
}

// The application in a scratch directory with `pins` visible pins (15 at most are drawn) of
// `pointsPerPin` points each, all inside the initial window 0 ... 10000, the main window (hidden)
// at the given outer size.
class BenchView {
public:
    BenchView(int width, int height, int pins = 15, int pointsPerPin = MaxPoints) {
        QDir::setCurrent(dir_.path());
        app_ = std::make_unique<Application>(platform_);
        SignalStore& store = app_->store();
        for (int i = 0; i < pins; ++i) {
            PinSlot& slot = store.pin(i);
            slot = {int16_t(pointsPerPin), int16_t(i % 3)};
            for (int k = 0; k < pointsPerPin; ++k)
                store.points[portOf(i)][bitOf(i)][k] = {
                    int16_t(slot.type == Analog ? (k * 37) % 256 : k % 2),
                    int32_t(k * (2 * MaxPoints / pointsPerPin) + 1)};
            Form2& form2 = app_->form2();
            form2.Check1[size_t(i)]->setEnabled(true);
            form2.Check1[size_t(i)]->setChecked(true);
            form2.Text1[size_t(i)]->setEnabled(true);
            form2.Text1[size_t(i)]->setText(QString::number(i + 1));
        }
        Form1& w = form();
        w.resize(width, height);
        w.layout()->activate(); // the central surface takes the inner size
        w.PrintBar();
    }

    Application& app() { return *app_; }
    Form1& form() { return app_->form1(); }
    const SignalStore& store() { return app_->store(); }
    QSize surfaceSize() { return form().surface->size(); }

    // PrintBar, then the recorded list painted into the image.
    void redrawInto(QImage& image) {
        image.fill(Qt::white);
        form().PrintBar();
        QPainter painter(&image);
        form().surface->paintPrimitives(painter);
    }

private:
    SilentPlatform platform_;
    QTemporaryDir dir_;
    std::unique_ptr<Application> app_;
};

// The floor of a redraw: each drawn trace's step lines, built beforehand as one polyline, painted
// with one drawPolyline call in a plain 1-pixel pen.
class PolylineFloor {
public:
    explicit PolylineFloor(BenchView& view) {
        const ViewGeometry g = viewGeometryOf(view.form());
        for (int i = 0; i < MaxRows; ++i) {
            const PinSlot& slot = view.store().pin(i);
            Trace t{traceColour(slot.type), {}};
            traceLines(view.store().points[portOf(i)][bitOf(i)], slot.pointCount, slot.type, g,
                       int16_t(i + 1), [&t](float x1, float y1, float x2, float y2) {
                           if (t.points.empty())
                               t.points.emplace_back(x1, y1);
                           t.points.emplace_back(x2, y2);
                       });
            traces_.push_back(std::move(t));
        }
    }
    void paintInto(QImage& image) const {
        image.fill(Qt::white);
        QPainter painter(&image);
        for (const Trace& t : traces_) {
            QPen pen(paletteColour(t.colour));
            pen.setWidth(1);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawPolyline(t.points.data(), int(t.points.size()));
        }
    }

private:
    struct Trace {
        int16_t colour;
        std::vector<QPointF> points;
    };
    std::vector<Trace> traces_;
};
