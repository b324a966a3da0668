// Loading, saving, exporting and sorting the largest legal document: 24 pins of 5000 points each.
#include "files/PinFile.h"
#include "BenchDocuments.h"
#include "SilentPlatform.h"
#include "export/Export.h"
#include "files/LoadDetails.h"
#include "signal/SignalStore.h"
#include "ui/Platform.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int64_t DocumentPoints = int64_t(PinCount) * MaxPoints;

std::unique_ptr<SignalStore> largestDocument(Platform& platform, bool falling) {
    return makeDocument(platform, PinCount, MaxPoints, falling);
}

// Writes a file for a benchmark to read; the benchmark is skipped when it cannot.
void writeInput(benchmark::State& state, const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        state.SkipWithError("cannot write the file");
}

void BM_SavePinFile(benchmark::State& state) {
    SilentPlatform platform;
    const auto store = largestDocument(platform, false);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largest.out"));
    for (auto _ : state) {
        if (!writePinFile(*store, path))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * DocumentPoints);
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_SavePinFile)->Unit(benchmark::kMillisecond);

void BM_LoadPinFile(benchmark::State& state) {
    SilentPlatform platform;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largest.in"));
    writePinFile(*largestDocument(platform, false), path);
    auto store = std::make_unique<SignalStore>(platform);
    for (auto _ : state) {
        store->clearCounts();
        PinFileDetails details;
        const PinFileLoad load = readPinFile(*store, path, {}, state.range(0) ? &details : nullptr);
        if (!load.readable || load.errors != 0)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(store->points);
    }
    state.SetItemsProcessed(state.iterations() * DocumentPoints);
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
// Arg 1: listening for wrong lines, as opening a file does.
BENCHMARK(BM_LoadPinFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Exporting, text and file: arg 0 a value change dump, arg 1 a table of every pin.
void BM_Export(benchmark::State& state) {
    SilentPlatform platform;
    const auto store = largestDocument(platform, false);
    std::vector<int> pins(PinCount);
    for (int i = 0; i < PinCount; ++i)
        pins[size_t(i)] = i;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largest.export"));
    for (auto _ : state) {
        const QByteArray text = state.range(0) == 0 ? vcdText(*store, VcdTimescale::Microsecond)
                                                    : csvText(*store, pins);
        if (!writeExportFile(path, text))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * DocumentPoints);
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_Export)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Files far beyond any legal document must still load in time linear in their size: 50 MB of
// lines (most beyond the 5000 a pin holds) and one line of 10 MB.
void BM_LoadOversizedFile(benchmark::State& state) {
    SilentPlatform platform;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("oversized.in"));
    const qsizetype size = qsizetype(state.range(1)) << 20;
    QByteArray content;
    if (state.range(0) == 0) {
        while (content.size() < size)
            content += "PIN PC7 -A 200 " + QByteArray::number(content.size() % 999983) + "\r\n";
    } else {
        content = "PIN PC7 -A 200 10" + QByteArray(size, 'x');
    }
    writeInput(state, path, content);
    auto store = std::make_unique<SignalStore>(platform);
    for (auto _ : state) {
        store->clearCounts();
        benchmark::DoNotOptimize(readPinFile(*store, path));
    }
    state.SetBytesProcessed(state.iterations() * content.size());
}
// Arguments: 0 = many lines, 1 = one line; size in MiB.
BENCHMARK(BM_LoadOversizedFile)->Args({0, 50})->Args({1, 10})->Unit(benchmark::kMillisecond);

// A sparse file of 4 GiB holding one line: the reader passes over the columns past the decoded
// ones at the speed of memory.
void BM_LoadSparseFile(benchmark::State& state) {
    SilentPlatform platform;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sparse.in"));
    if (!makeSparseFile(path))
        state.SkipWithError("cannot make the file");
    auto store = std::make_unique<SignalStore>(platform);
    for (auto _ : state) {
        store->clearCounts();
        benchmark::DoNotOptimize(readPinFile(*store, path));
    }
    state.SetBytesProcessed(state.iterations() * (qint64(4) << 30));
}
BENCHMARK(BM_LoadSparseFile)->Iterations(2)->Unit(benchmark::kMillisecond);

// Small files, as most pin files and every fuzz input are: arg 0 from a buffer in memory (the
// fuzz targets' way), arg 1 from a file on disk; the second argument is the size in bytes.
void BM_LoadSmallPinFile(benchmark::State& state) {
    SilentPlatform platform;
    QByteArray content;
    for (int k = 0; content.size() < state.range(1); ++k)
        content += "PIN PA" + QByteArray::number(k % 8) + " -I " + QByteArray::number(k % 2) + " " +
                   QByteArray::number(k * 10) + "\r\n";
    content.truncate(qsizetype(state.range(1)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("small.in"));
    writeInput(state, path, content);
    auto store = std::make_unique<SignalStore>(platform);
    for (auto _ : state) {
        store->clearCounts();
        if (state.range(0) == 0) {
            QBuffer buffer(&content);
            buffer.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(readPinFile(*store, buffer));
        } else {
            benchmark::DoNotOptimize(readPinFile(*store, path));
        }
    }
    state.SetBytesProcessed(state.iterations() * content.size());
}
BENCHMARK(BM_LoadSmallPinFile)
    ->Args({0, 100})
    ->Args({0, 4096})
    ->Args({1, 100})
    ->Args({1, 4096})
    ->Unit(benchmark::kMicrosecond);

// The sort after a load; arg 1: every pin in falling time order, arg 0: already in order.
void BM_SortPins(benchmark::State& state) {
    SilentPlatform platform;
    const auto source = largestDocument(platform, state.range(0) != 0);
    auto store = std::make_unique<SignalStore>(platform);
    for (auto _ : state) {
        state.PauseTiming();
        std::copy_n(&source->points[0][0][0], PinCount * SlotsPerPin, &store->points[0][0][0]);
        std::copy_n(&source->pins[0][0], PinCount, &store->pins[0][0]);
        state.ResumeTiming();
        sortPins(*store);
        benchmark::DoNotOptimize(store->points);
    }
    state.SetItemsProcessed(state.iterations() * DocumentPoints);
}
BENCHMARK(BM_SortPins)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
