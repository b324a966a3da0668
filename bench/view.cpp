// Redrawing the view: PrintBar with 15 visible pins of 5000 points each, all inside the window,
// recorded on the drawing surface and painted into an image, beside its floor: the same step
// lines painted with one drawPolyline per trace.
#include "BenchDocuments.h"
#include "OffscreenMain.h"

#include <QImage>
#include <atomic>
#include <benchmark/benchmark.h>
#include <string>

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

const QSize sizes[] = {{555, 354}, {1920, 1080}};

void label(benchmark::State& state, BenchView& view) {
    const QSize s = view.surfaceSize();
    state.SetLabel(std::to_string(s.width()) + "x" + std::to_string(s.height()) + " surface");
}

void BM_PrintBarAndPaint(benchmark::State& state) {
    const QSize size = sizes[state.range(0)];
    BenchView view(size.width(), size.height());
    Form1& w = view.form();
    QImage image(view.surfaceSize(), QImage::Format_RGB32);
    long allocated = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        view.redrawInto(image);
        allocated = allocations.load() - before;
    }
    state.counters["lines"] = double(w.surface->primitives().size());
    state.counters["allocs_per_PrintBar"] = double(allocated);
    label(state, view);
}
BENCHMARK(BM_PrintBarAndPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The recording alone, with few and with full pins: the allocations stay the same.
void BM_PrintBar(benchmark::State& state) {
    const QSize size = sizes[state.range(0)];
    BenchView view(size.width(), size.height(), MaxRows, int(state.range(1)));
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
    BenchView view(size.width(), size.height());
    const PolylineFloor floor(view);
    QImage image(view.surfaceSize(), QImage::Format_RGB32);
    for (auto _ : state)
        floor.paintInto(image);
    label(state, view);
}
BENCHMARK(BM_PaintTracesFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
