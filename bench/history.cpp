// Undo and redo of one step on a full pin, and recording it.
#include "history/History.h"
#include "SilentPlatform.h"
#include "signal/SignalStore.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Refills pin 0 as a full analog pin: value k % 256 at time k * 100 + shift, so shift 1 gives
// times 1, 101, 201 and so on, and each new shift yields different times.
void fillPin(SignalStore& store, int shift) {
    store.pin(0) = {MaxPoints, Analog};
    for (int k = 0; k < MaxPoints; ++k)
        store.points[0][0][k] = {int16_t(k % 256), k * 100 + shift};
}

void BM_UndoRedoFullPin(benchmark::State& state) {
    SilentPlatform platform;
    auto store = std::make_unique<SignalStore>(platform);
    History history(*store);
    store->watcher = &history;
    fillPin(*store, 0);
    {
        // The command is made before the refill and ends with this block, so the refill falls
        // inside its lifetime.
        const StoreCommand command(*store, QStringLiteral("modifica valori"), 0);
        fillPin(*store, 1);
    }
    for (auto _ : state) {
        history.undo();
        history.redo();
    }
    // Each round does two operations, an undo and a redo.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_UndoRedoFullPin)->Unit(benchmark::kMicrosecond);

void BM_RecordFullPinStep(benchmark::State& state) {
    SilentPlatform platform;
    auto store = std::make_unique<SignalStore>(platform);
    History history(*store);
    store->watcher = &history;
    int shift = 0;
    for (auto _ : state) {
        const StoreCommand command(*store, QStringLiteral("modifica valori"), 0);
        // The incremented shift makes every recorded step differ from the one before.
        fillPin(*store, ++shift);
    }
}
BENCHMARK(BM_RecordFullPinStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
