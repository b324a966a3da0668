// Editing on the traces of the largest document (24 pins of 5000 points, 15 drawn) at 1920 x 1080:
// a command on a full pin with the redraw that follows it, and one step of dragging a transition
// with its redraw. The redraw is PrintBar and the painting of its list, as a paint runs them.
#include "BenchDocuments.h"
#include "OffscreenMain.h"
#include "editing/TraceEditing.h"

#include <QImage>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

namespace {

constexpr int Pin = 1; // a digital input: times 1, 3, ..., 9999, values 0, 1, 0, ...

void BM_CommandAndRedraw(benchmark::State& state) {
    BenchView view(1920, 1080, PinCount);
    TraceEditing& e = view.app().traceEditing();
    e.setModeOn(true);
    // Every point but the last inverted: the pin stays full, and two runs give it back.
    e.select(Pin, {1, 9999});
    QImage image(view.surfaceSize(), QImage::Format_RGB32);
    for (auto _ : state) {
        e.invert();
        view.redrawInto(image);
    }
    if (view.store().pin(Pin).pointCount != MaxPoints)
        state.SkipWithError("the pin did not stay full");
}
BENCHMARK(BM_CommandAndRedraw)->Unit(benchmark::kMillisecond);

void BM_EdgeDragStep(benchmark::State& state) {
    BenchView view(1920, 1080, PinCount);
    Form1& w = view.form();
    TraceEditing& e = view.app().traceEditing();
    e.setModeOn(true);
    const ViewGeometry g = viewGeometryOf(w);
    const int32_t t = view.store().points[0][Pin][2501].time;
    const QPointF at(xOfTime(g, t), e.rowTop(e.shownRows()[Pin]) + 28);
    const auto send = [&w](QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, w.surface->mapToGlobal(pos), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(w.surface, &event);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    QImage image(view.surfaceSize(), QImage::Format_RGB32);
    const SignalPoint* points = view.store().points[0][Pin];
    int side = 1;
    int moved = 0;
    for (auto _ : state) {
        // Two pixels either way: the point goes to one neighbour's side and back.
        const int32_t before = points[2501].time;
        send(QEvent::MouseMove, at + QPointF(2 * side, 0), Qt::LeftButton);
        view.redrawInto(image);
        moved += points[2501].time != before;
        side = -side;
    }
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    if (moved == 0)
        state.SkipWithError("no transition was dragged");
}
BENCHMARK(BM_EdgeDragStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
