// What keeping the document costs the user-interface thread, and undoing a reset.
#include "history/Recovery.h"
#include "BenchDocuments.h"
#include "OffscreenMain.h"
#include "history/EditMenu.h"

#include <QAction>
#include <QFile>

namespace {

// The application in a scratch directory holding the largest document: 24 pins x 5000 points.
class LargestDocument {
public:
    LargestDocument() {
        QDir::setCurrent(dir_.path());
        qputenv("XDG_STATE_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("state"))));
        app_ = std::make_unique<Application>(platform_);
        fill(0);
    }
    // Every point of every pin, its times moved by `shift`.
    void fill(int shift) {
        const std::unique_ptr<SignalStore> document = makeDocument(platform_, PinCount, MaxPoints);
        SignalStore& store = app_->store();
        std::memcpy(store.pins, document->pins, sizeof store.pins);
        std::memcpy(store.points, document->points, sizeof store.points);
        for (int i = 0; i < PinCount; ++i)
            store.points[portOf(i)][bitOf(i)][0].time = shift;
    }
    Application& app() { return *app_; }

private:
    SilentPlatform platform_;
    QTemporaryDir dir_;
    std::unique_ptr<Application> app_;
};

// The user-interface thread's part of a write: the copy of the store handed to the writer.
void BM_KeepLargestDocumentUiThread(benchmark::State& state) {
    LargestDocument doc;
    Recovery& recovery = doc.app().recovery();
    int shift = 0;
    for (auto _ : state) {
        recovery.writeNow();
        state.PauseTiming();
        recovery.flush();
        doc.fill(++shift % 2);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KeepLargestDocumentUiThread)->Unit(benchmark::kMicrosecond);

// The whole write, on the writer's thread: text, comparison, safe write of the file.
void BM_KeepLargestDocumentWhole(benchmark::State& state) {
    LargestDocument doc;
    Recovery& recovery = doc.app().recovery();
    int shift = 0;
    for (auto _ : state) {
        doc.fill(++shift % 2);
        recovery.writeNow();
        recovery.flush();
    }
}
BENCHMARK(BM_KeepLargestDocumentWhole)->Unit(benchmark::kMillisecond);

// Undo of "Nuovo file" over the largest document, to the redrawn window, then its redo.
void BM_UndoRedoReset(benchmark::State& state) {
    LargestDocument doc;
    EditMenu& edit = doc.app().editMenu();
    doc.app().form1().mnuFileNew->trigger();
    for (auto _ : state) {
        edit.mnuEditUndo->trigger();
        edit.mnuEditRedo->trigger();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_UndoRedoReset)->Unit(benchmark::kMillisecond);

// Undo alone: the document comes back and is shown.
void BM_UndoReset(benchmark::State& state) {
    LargestDocument doc;
    EditMenu& edit = doc.app().editMenu();
    doc.app().form1().mnuFileNew->trigger();
    for (auto _ : state) {
        edit.mnuEditUndo->trigger();
        state.PauseTiming();
        edit.mnuEditRedo->trigger();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoReset)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
