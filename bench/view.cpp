// Redrawing the view: PrintBar with 15 visible pins of 5000 points each, all inside the window,
// recorded on the drawing surface and painted into an image, beside its floor: the same step
// lines painted with one drawPolyline per trace.
#include "OffscreenMain.h"
#include "SilentPlatform.h"
#include "app/Application.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1View.h"
#include "mainwindow/Traces.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "ui/DrawingSurface.h"
#include "ui/Platform.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

// Counts the program's heap allocations (malloc, calloc and realloc, which operator new and Qt's
// containers use), so that a redraw can show that it allocates nothing per point: glibc lets
// the program's own malloc stand in front of its own.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
}
static std::atomic<long> allocations{0};

extern "C" void* malloc(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

namespace {

constexpr int DrawnPins = 15;

// The application in a scratch directory, with 15 full pins of all three types drawn over the
// initial window 0 ... 10000, the main window (hidden) at the given outer size.
class View {
public:
    View(int width, int height, int16_t pointsPerPin = MaxPoints) {
        QDir::setCurrent(dir_.path());
        app_ = std::make_unique<Application>(platform_);
        SignalStore& store = app_->store();
        for (int i = 0; i < DrawnPins; ++i) {
            PinSlot& slot = store.pin(i);
            slot = {pointsPerPin, int16_t(i % 3)};
            for (int k = 0; k < pointsPerPin; ++k)
                store.points[portOf(i)][bitOf(i)][k] = {
                    int16_t(slot.type == Analog ? (k * 37) % 256 : k % 2), 2 * k + 1};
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

    Form1& form() { return app_->form1(); }
    const SignalStore& store() { return app_->store(); }
    QSize surfaceSize() { return form().surface->size(); }

private:
    SilentPlatform platform_;
    QTemporaryDir dir_;
    std::unique_ptr<Application> app_;
};

const QSize sizes[] = {{555, 354}, {1920, 1080}};

QPen tracePen(int16_t colour) {
    QPen pen(paletteColour(colour));
    pen.setWidth(1);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void label(benchmark::State& state, View& view) {
    const QSize s = view.surfaceSize();
    state.SetLabel(std::to_string(s.width()) + "x" + std::to_string(s.height()) + " surface");
}

void BM_PrintBarAndPaint(benchmark::State& state) {
    const QSize size = sizes[state.range(0)];
    View view(size.width(), size.height());
    Form1& w = view.form();
    QImage image(view.surfaceSize(), QImage::Format_RGB32);
    long allocated = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        const long before = allocations.load();
        w.PrintBar();
        allocated = allocations.load() - before;
        QPainter painter(&image);
        w.surface->paintPrimitives(painter);
    }
    state.counters["lines"] = double(w.surface->primitives().size());
    state.counters["allocs_per_PrintBar"] = double(allocated);
    label(state, view);
}
BENCHMARK(BM_PrintBarAndPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The recording alone, with few and with full pins: the allocations stay the same.
void BM_PrintBar(benchmark::State& state) {
    const QSize size = sizes[state.range(0)];
    View view(size.width(), size.height(), int16_t(state.range(1)));
    Form1& w = view.form();
    long allocated = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        w.PrintBar();
        allocated = allocations.load() - before;
    }
    state.counters["allocs_per_PrintBar"] = double(allocated);
    label(state, view);
}
BENCHMARK(BM_PrintBar)
    ->Args({0, 10})
    ->Args({0, MaxPoints})
    ->Args({1, MaxPoints})
    ->Unit(benchmark::kMillisecond);

// The floor: the traces' polylines, built beforehand, each painted with one call.
void BM_PaintTracesFloor(benchmark::State& state) {
    const QSize size = sizes[state.range(0)];
    View view(size.width(), size.height());
    const ViewGeometry g = viewGeometryOf(view.form());
    struct Trace {
        int16_t colour;
        std::vector<QPointF> points;
    };
    std::vector<Trace> traces;
    for (int i = 0; i < DrawnPins; ++i) {
        const PinSlot& slot = view.store().pin(i);
        Trace t{traceColour(slot.type), {}};
        traceLines(view.store().points[portOf(i)][bitOf(i)], slot.pointCount, slot.type, g,
                   int16_t(i + 1), [&t](float x1, float y1, float x2, float y2) {
                       if (t.points.empty())
                           t.points.emplace_back(x1, y1);
                       t.points.emplace_back(x2, y2);
                   });
        traces.push_back(std::move(t));
    }
    QImage image(view.surfaceSize(), QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        for (const Trace& t : traces) {
            painter.setPen(tracePen(t.colour));
            painter.drawPolyline(t.points.data(), int(t.points.size()));
        }
    }
    label(state, view);
}
BENCHMARK(BM_PaintTracesFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
