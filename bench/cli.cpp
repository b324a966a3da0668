// The command line's work beyond the program's start: comparing the two largest documents,
// checking a huge sparse file, importing a large value change dump.
#include "BenchDocuments.h"
#include "SilentPlatform.h"
#include "cli/CommandLine.h"
#include "files/PinFile.h"
#include "importvcd/VcdReader.h"
#include "signal/SignalStore.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Runs an option as main does once QCoreApplication stands, its output kept in memory.
int run(const QStringList& arguments) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    return runCommandLine(arguments, outStream, errStream);
}

// --compare of two largest documents (24 pins x 5000 points) that differ on one pin in ten
// places: loading both, sorting, comparing and listing.
void BM_CompareLargest(benchmark::State& state) {
    SilentPlatform platform;
    QTemporaryDir dir;
    const QString expected = dir.filePath(QStringLiteral("expected.out"));
    const QString actual = dir.filePath(QStringLiteral("actual.out"));
    auto store = makeDocument(platform, PinCount, MaxPoints);
    writePinFile(*store, expected);
    for (int k = 0; k < MaxPoints; k += 500)
        store->points[0][1][k].value = int16_t(1 - store->points[0][1][k].value);
    writePinFile(*store, actual);
    for (auto _ : state)
        if (run({QStringLiteral("--compare"), expected, actual}) != 1)
            state.SkipWithError("compare failed");
}
BENCHMARK(BM_CompareLargest)->Unit(benchmark::kMillisecond);

// --check of the sparse 4 GiB file of one line; bench_pinfile's BM_LoadSparseFile is the load
// that "&Apri file ..." runs on it.
void BM_CheckSparse(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sparse.in"));
    if (!makeSparseFile(path))
        state.SkipWithError("cannot make the file");
    for (auto _ : state)
        if (run({QStringLiteral("--check"), path}) != 0)
            state.SkipWithError("check failed");
    state.SetBytesProcessed(state.iterations() * (qint64(4) << 30));
}
BENCHMARK(BM_CheckSparse)->Iterations(2)->Unit(benchmark::kMillisecond);

// A dump of about 10 MB as an analyser writes it: 24 pins named as the program names them,
// each changing 4700 times, among 40 other signals changing at every step.
QByteArray largeDump() {
    QByteArray text = "$timescale 1us $end\n$scope module top $end\n";
    const auto code = [](int i) { return QByteArray(1, char('!' + i)); };
    for (int i = 0; i < 64; ++i)
        text += "$var wire 1 " + code(i) + ' ' +
                (i < PinCount ? "P" + QByteArray(1, char('A' + i / 8)) + char('0' + i % 8)
                              : "s" + QByteArray::number(i)) +
                " $end\n";
    text += "$upscope $end\n$enddefinitions $end\n";
    for (int step = 0; text.size() < 10'000'000; ++step) {
        text += '#' + QByteArray::number(step * 10) + '\n';
        for (int i = 0; i < 64; ++i)
            if (i >= PinCount || step % 16 == 0)
                text += char('0' + (step / 16 + i) % 2) + code(i) + '\n';
    }
    return text;
}

// Reading and importing the dump (arg 0), and the whole --import-vcd with its pin file (arg 1).
void BM_ImportLargeDump(benchmark::State& state) {
    SilentPlatform platform;
    const QByteArray dump = largeDump();
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("large.vcd"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(dump) != dump.size())
        state.SkipWithError("cannot write the dump");
    file.close();
    auto store = std::make_unique<SignalStore>(platform);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            const VcdDump read = readVcd(dump);
            if (!importVcd(read, suggestedMapping(read), VcdTimescale::Microsecond, *store).ok)
                state.SkipWithError("import refused");
        } else if (run({QStringLiteral("--import-vcd"), in,
                        dir.filePath(QStringLiteral("large.in"))}) != 0) {
            state.SkipWithError("import failed");
        }
    }
    state.SetBytesProcessed(state.iterations() * dump.size());
}
BENCHMARK(BM_ImportLargeDump)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
