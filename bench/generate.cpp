// The generators and the ports' rows: 1000 UART bytes generated and planned into a pin (about
// 10,000 edges, more than a pin holds, so the plan is refused), and the ports' rows painted for
// three full ports on a 1920 x 1080 main window.
#include "OffscreenMain.h"
#include "SilentPlatform.h"
#include "app/Application.h"
#include "generate/Waves.h"
#include "mainwindow/Form1.h"
#include "ports/PortPanel.h"
#include "signal/SignalStore.h"
#include "ui/DrawingSurface.h"

#include <QDir>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void BM_Uart1000Bytes(benchmark::State& state) {
    SilentPlatform platform;
    auto store = std::make_unique<SignalStore>(platform);
    const std::vector<uint8_t> bytes(1000, 0x55);
    UartSettings s;
    s.bitTime = bitTimeOfBaud(9600, 1e-6);
    size_t edges = 0;
    bool refused = false;
    for (auto _ : state) {
        const PinWave wave = uartWave(9, s, bytes);
        const GenerationPlan plan = planGeneration(*store, {wave});
        edges = wave.points.size();
        refused = !plan.refusal.isEmpty();
        benchmark::DoNotOptimize(plan);
    }
    state.counters["edges"] = double(edges);
    state.counters["refused"] = refused ? 1 : 0;
}
BENCHMARK(BM_Uart1000Bytes)->Unit(benchmark::kMillisecond);

// All 24 pins digital inputs of 5000 points each over the whole time range, every port's byte
// changing at every point of each of its pins (40,000 changes a port); the window shows the
// whole document (range 0: the changes gathered into busy blocks) or 0 ... 1000 (range 1: about
// 40 bytes a row, each with its value written).
void BM_PortRowsPaint(benchmark::State& state) {
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    SilentPlatform platform;
    Application app(platform);
    SignalStore& store = app.store();
    for (int i = 0; i < PinCount; ++i) {
        store.pin(i) = {MaxPoints, Input};
        for (int k = 0; k < MaxPoints; ++k)
            store.points[portOf(i)][bitOf(i)][k] = {int16_t(k % 2), k * 199 + bitOf(i) * 24};
    }
    Form1& w = app.form1();
    w.resize(1920, 1080);
    w.layout()->activate();
    if (state.range(0) == 0) {
        w.viewFrom = 0;
        w.viewTo = MaxTime;
    } else {
        w.viewFrom = 0;
        w.viewTo = 1000;
    }
    w.PrintBar();
    PortBytesView& view = *app.portPanel().view;
    QImage image(w.surface->width(), PortBytesView::RowHeight * PortCount + 8,
                 QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        view.paintRows(painter, 0);
    }
    state.SetLabel(std::to_string(w.viewTo - w.viewFrom + 1) + " units shown on " +
                   std::to_string(w.surface->width()) + " pixels");
}
BENCHMARK(BM_PortRowsPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
