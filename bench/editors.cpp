// The modify-values dialog on a full pin of 5000 points: writing single-point edits back, clearing
// an interval and moving one, each from the click to the refreshed rows.
#include "OffscreenMain.h"
#include "SilentPlatform.h"
#include "editors/Form5.h"
#include "signal/SignalStore.h"
#include "ui/Platform.h"

#include <QLineEdit>
#include <QRadioButton>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Says Yes to the clear's confirmation, OK to everything else.
class AgreeingPlatform : public SilentPlatform {
public:
    int16_t messageBox(const QString&, MsgButtons buttons, MsgIcon, const QString&) override {
        return buttons == MsgButtons::YesNo ? AnswerYes : AnswerOk;
    }
};

constexpr int Pin = 0;
constexpr int32_t Spacing = 200; // times 0, 200, ..., 999800

// The dialog on pin A0, analog, holding MaxPoints points; `reset` puts the full pin back and
// activates the dialog again, outside the timed part.
class FullPin {
public:
    FullPin() : store(std::make_unique<SignalStore>(platform)), form(*store, platform) {
        for (int k = 0; k < MaxPoints; ++k)
            full[size_t(k)] = {int16_t((k * 37) % 256), k * Spacing};
        form.Tag = QString::number(Pin);
    }
    void reset(int mode) {
        std::copy(full.begin(), full.end(), store->points[0][0]);
        store->pin(Pin) = {MaxPoints, Analog};
        form.Form_Activate();
        form.Option1[size_t(mode)]->click();
    }
    int16_t count() const { return store->pin(Pin).pointCount; }

    AgreeingPlatform platform;
    std::unique_ptr<SignalStore> store;
    Form5 form;
    std::array<SignalPoint, MaxPoints> full{};
};

// Every tenth point edited: most get a time some thirty points later, every fiftieth is
// emptied, so the commit deletes 100 points and re-sorts 400 moved ones.
void BM_CommitModifiche(benchmark::State& state) {
    FullPin pin;
    for (auto _ : state) {
        state.PauseTiming();
        pin.reset(Form5::SingleMode);
        for (int k = 0; k < MaxPoints; k += 10) {
            SignalPoint& w = pin.form.workPoints[size_t(k)];
            w.time = k % 50 == 0 ? -1 : w.time + 30 * Spacing + 1;
            pin.form.pointEdited[size_t(k)] = true;
        }
        state.ResumeTiming();
        pin.form.CommitModifiche();
    }
    if (pin.count() != MaxPoints - 100)
        state.SkipWithError("unexpected point count");
}
BENCHMARK(BM_CommitModifiche)->Unit(benchmark::kMillisecond);

// Clearing the middle half of the pin, confirmation included.
void BM_Clear(benchmark::State& state) {
    FullPin pin;
    pin.form.Text1->setText(QStringLiteral("250000"));
    pin.form.Text2->setText(QStringLiteral("749999"));
    for (auto _ : state) {
        state.PauseTiming();
        pin.reset(Form5::ClearMode);
        state.ResumeTiming();
        pin.form.Command1_Click();
    }
    if (pin.count() != MaxPoints / 2)
        state.SkipWithError("unexpected point count");
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMillisecond);

// 0: half the pin moved later onto itself (0 ... 499999 to 300000), which stays in order.
// 1: the last fifth moved to the start, apart from itself: the sort brings 1000 points from the
// end to the front.
void BM_Move(benchmark::State& state) {
    FullPin pin;
    const bool toFront = state.range(0) == 1;
    pin.form.Text5->setText(toFront ? QStringLiteral("800000") : QStringLiteral("0"));
    pin.form.Text6->setText(toFront ? QStringLiteral("999999") : QStringLiteral("499999"));
    pin.form.Text7->setText(toFront ? QStringLiteral("0") : QStringLiteral("300000"));
    for (auto _ : state) {
        state.PauseTiming();
        pin.reset(Form5::MoveMode);
        state.ResumeTiming();
        pin.form.Command1_Click();
    }
    const SignalPoint* p = pin.store->points[0][0];
    if (pin.count() != (toFront ? 4000 : 3500) || p[0].time != (toFront ? 0 : 300000))
        state.SkipWithError("unexpected result");
}
BENCHMARK(BM_Move)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
