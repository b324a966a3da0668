// Comparing: two largest documents in process, the whole --compare process beside cmp of the
// same files and the program's bare start, the list of differences filled with 10 000 of them,
// and one step of the walk through the differences in the shown main window.
#include "compare/Compare.h"
#include "BenchDocuments.h"
#include "OffscreenMain.h"
#include "compare/CompareView.h"
#include "compare/DifferenceList.h"
#include "files/PinFile.h"

#include <QApplication>
#include <QProcess>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The largest document and a copy whose pin 1 lags by 3 units at every change and whose pin 4
// has every 500th point inverted: the tolerance pairs thousands of changes, ten stay.
struct LargestPair {
    SilentPlatform platform;
    std::unique_ptr<SignalStore> expected = makeDocument(platform, PinCount, MaxPoints);
    std::unique_ptr<SignalStore> actual = makeDocument(platform, PinCount, MaxPoints);
    LargestPair() {
        for (int k = 1; k < MaxPoints; ++k)
            actual->points[0][1][k].time += 3;
        for (int k = 0; k < MaxPoints; k += 500)
            actual->points[0][4][k].value = int16_t(1 - actual->points[0][4][k].value);
    }
};

// compareStores in process; range: the tolerance.
void BM_CompareStores(benchmark::State& state) {
    LargestPair pair;
    size_t found = 0;
    for (auto _ : state)
        found = compareStores(*pair.expected, *pair.actual, int32_t(state.range(0))).size();
    state.counters["differences"] = double(found);
}
BENCHMARK(BM_CompareStores)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Whole processes on the same two files: range 0 `velkaro --compare --tolerance 5`, 1 `cmp`,
// 2 `velkaro --version` (the program's bare start). The budget: 0 within 1.5 x (1 + 2).
void BM_CompareProcess(benchmark::State& state) {
    LargestPair pair;
    QTemporaryDir dir;
    const QString expected = dir.filePath(QStringLiteral("expected.out"));
    const QString actual = dir.filePath(QStringLiteral("actual.out"));
    if (!writePinFile(*pair.expected, expected) || !writePinFile(*pair.actual, actual))
        state.SkipWithError("cannot write the files");
    const QString program = QStringLiteral(VELKARO_PROGRAM);
    const std::pair<QString, QStringList> runs[] = {
        {program,
         {QStringLiteral("--compare"), expected, actual, QStringLiteral("--tolerance"),
          QStringLiteral("5")}},
        {QStringLiteral("cmp"), {QStringLiteral("-s"), expected, actual}},
        {program, {QStringLiteral("--version")}},
    };
    const auto& [name, arguments] = runs[state.range(0)];
    for (auto _ : state) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(name, arguments);
        if (!process.waitForFinished(60000))
            state.SkipWithError("did not end");
        process.readAllStandardOutput();
    }
    const char* what[] = {"velkaro --compare", "cmp", "velkaro --version"};
    state.SetLabel(what[state.range(0)]);
}
BENCHMARK(BM_CompareProcess)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The dock shown and filled with 10 000 differences, laid out and painted.
void BM_FillList(benchmark::State& state) {
    std::vector<Difference> differences;
    for (int i = 0; i < 10000; ++i)
        differences.push_back({i % PinCount, i * 90, i * 90 + 1 + i % 7, i % 2, 1 - i % 2});
    DifferenceDock dock;
    dock.resize(500, 700);
    dock.show();
    QApplication::processEvents();
    for (auto _ : state) {
        dock.setDifferences(&differences, 0);
        dock.list->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FillList)->Unit(benchmark::kMillisecond)->UseRealTime();

// One N in the main window, shown at 1920 x 1080 with 15 full pins, compared with a copy that
// differs on pin 1 in 2500 places: the zoom, the row, the outline and the status bar, painted.
void BM_WalkStep(benchmark::State& state) {
    BenchView view(1920, 1080);
    Form1& w = view.form();
    QTemporaryDir dir;
    SilentPlatform platform;
    auto reference = std::make_unique<SignalStore>(platform);
    const QString name = dir.filePath(QStringLiteral("reference.out"));
    writePinFile(view.store(), name);
    readPinFile(*reference, name);
    for (int k = 0; k < MaxPoints; k += 2)
        reference->points[0][1][k].time += 1;
    writePinFile(*reference, name);
    w.show();
    QApplication::processEvents();
    CompareView& compare = view.app().compareView();
    compare.compareWith(name);
    QApplication::processEvents();
    for (auto _ : state) {
        compare.mnuViewCompareNext_Click();
        QApplication::processEvents();
    }
    state.counters["differences"] = double(compare.differences().size());
}
BENCHMARK(BM_WalkStep)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
