// The longest runs of the adding editors, through the real forms: a square wave of period 2 over
// 0 ... 9998 and 5000 analog samples, each into an empty pin.
#include "OffscreenMain.h"
#include "SilentPlatform.h"
#include "editors/Form3.h"
#include "editors/Form4.h"
#include "signal/SignalStore.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <benchmark/benchmark.h>

namespace {

// Builds a fresh store and editor on pin 11, activates the form, then applies `setup` once,
// outside the timed loop, so only the clicks are measured.
template <class Editor, class Setup> void runEditor(benchmark::State& state, Setup setup) {
    SilentPlatform platform;
    auto store = std::make_unique<SignalStore>(platform);
    Editor form(*store, platform);
    form.Tag = QStringLiteral("11");
    form.Form_Activate();
    setup(form);
    for (auto _ : state) {
        // Emptying pin 11 before each click makes every run add into an empty pin. Without it,
        // later runs would add onto the points left by the run before.
        store->pin(11).pointCount = 0;
        form.Command1->click();
    }
    // Holds the count left by the last click, so a wrong setup that adds nothing shows up here.
    state.counters["points"] = store->pin(11).pointCount;
}

void BM_DigitalCycle(benchmark::State& state) {
    runEditor<Form3>(state, [](Form3& f) {
        f.Option1[2]->click();
        f.Text6->setText(QStringLiteral("0"));
        f.Text7->setText(QStringLiteral("9998"));
        f.Text11->setText(QStringLiteral("2"));
        f.Text8->setText(QStringLiteral("1"));
    });
}
BENCHMARK(BM_DigitalCycle)->Unit(benchmark::kMillisecond);

void BM_AnalogSamples(benchmark::State& state) {
    runEditor<Form4>(state, [](Form4& f) {
        f.Option1[1]->click();
        for (QCheckBox* c : f.Check1)
            c->setChecked(true);
        for (QLineEdit* p : {f.Text5, f.Text6, f.Text7})
            p->setText(QStringLiteral("100"));
        f.Text3->setText(QStringLiteral("0"));
        f.Text4->setText(QStringLiteral("4999"));
        f.Text8->setText(QStringLiteral("1"));
    });
}
BENCHMARK(BM_AnalogSamples)->Unit(benchmark::kMillisecond);

} // namespace

// The benchmark library takes its own arguments before QApplication is built, and QApplication
// runs on the offscreen platform.
int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
