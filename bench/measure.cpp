// Measuring: the value of a full pin at a time and the measurement under the pointer, each a
// binary search; and moving a cursor over a full document at 1920 x 1080, which repaints only
// the strips its marks leave and reach, over the picture of the traces painted before.
#include "measure/Measure.h"
#include "../tests/support/PaintedArea.h"
#include "BenchDocuments.h"
#include "OffscreenMain.h"
#include "measure/MeasureTool.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// A full digital pin (pin 1 of the documents) and a full analog one (pin 2).
void BM_ValueAtTime(benchmark::State& state) {
    SilentPlatform platform;
    const auto store = makeDocument(platform, 3, MaxPoints);
    const SignalPoint* points = store->points[0][1];
    int32_t t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pointAt(points, MaxPoints, t));
        t = (t + 7919) % MaxTime;
    }
}
BENCHMARK(BM_ValueAtTime);

void BM_HoverMeasure(benchmark::State& state) {
    SilentPlatform platform;
    const auto store = makeDocument(platform, 3, MaxPoints);
    const bool analog = state.range(0) == 1;
    const SignalPoint* points = store->points[0][analog ? 2 : 1];
    int32_t t = 0;
    for (auto _ : state) {
        if (analog)
            benchmark::DoNotOptimize(measureValue(points, MaxPoints, t));
        else
            benchmark::DoNotOptimize(measurePulse(points, MaxPoints, t));
        t = (t + 7919) % MaxTime;
    }
    state.SetLabel(analog ? "analog: value, time held" : "digital: level, pulse, period, duty");
}
BENCHMARK(BM_HoverMeasure)->Arg(0)->Arg(1);

// The main window shown (offscreen) at 1920 x 1080 with 15 full pins; each round moves A to
// another time, B standing, and lets the window paint what changed. Range 1: the whole surface
// repainted instead, over the same picture; range 2: the view drawn again as well.
void BM_MoveCursor(benchmark::State& state) {
    BenchView view(1920, 1080);
    Form1& w = view.form();
    MeasureTool& measure = view.app().measure();
    w.show();
    QApplication::processEvents();
    measure.cursors.setB(7000);
    QApplication::processEvents();
    PaintedArea area;
    w.surface->installEventFilter(&area);
    int32_t t = 1000;
    for (auto _ : state) {
        measure.cursors.setA(t);
        t = t == 1000 ? 4000 : 1000;
        if (state.range(0) == 1)
            w.surface->update();
        else if (state.range(0) == 2)
            w.surface->requestRedraw();
        QApplication::processEvents();
    }
    state.counters["pixels_per_paint"] = area.paints ? double(area.pixels) / area.paints : 0;
    state.counters["surface_pixels"] = double(w.surface->width()) * w.surface->height();
    const char* what[] = {"the marks that moved", "the whole surface, picture kept",
                          "the whole view drawn again"};
    state.SetLabel(what[state.range(0)]);
}
BENCHMARK(BM_MoveCursor)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
