/*
 * Adds points to an analog pin: either AddingForm's single value, or samples at a fixed step over
 * a time interval of a sum of the checked components, two sinusoids and a ramp. addPoints checks
 * the interval, the step and the period of each checked component in that order, stopping at the
 * first warning. It then fills a SignalSum and lets forEachSampleTime call sampleOf at each time,
 * adding points until the run ends or the pin is full.
 */
#include "editors/Form4.h"

#include "editors/Runs.h"
#include "editors/Warnings.h"
#include "signal/SignalStore.h"
#include "ui/Controls.h"
#include "ui/NumberText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const QString IntervalWrong = QStringLiteral("Intervallo errato, deve essere successivo al primo!");
const QString PeriodWrong = QStringLiteral("Periodo errato, minimo 10.");
const QString StepZero = QStringLiteral("Passo errato, deve essere diverso da 0.");
const QString StepWrong = QStringLiteral("Passo errato, valore scorretto!");
const QString NoComponent = QStringLiteral("Segnale errato, scegliere almeno un componente.");

} // namespace

Form4::Form4(SignalStore& store, Platform& platform)
    : AddingForm(store, platform, 4215, 3000, 255, Warning::AnalogValueWrong) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Aggiungi valore analagico"));
    setGeometry(px(1830), px(2100), px(5295), px(4425));

    Option1[0] = qobject_cast<QRadioButton*>(Option1Group->button(0));
    Option1[1] = addOption(1, QStringLiteral("Aggiungi la somma dei segnali"), 1200);
    addLabel("Label6", QStringLiteral("Da:"), 720, 1560, 360);
    Text3 = editorField(Frame1, QStringLiteral("Text3"), 1080, 1560);
    addLabel("Label7", QStringLiteral("a:"), 1920, 1560, 480);
    Text4 = editorField(Frame1, QStringLiteral("Text4"), 2400, 1560);
    addLabel("Label9", QStringLiteral("ogni:"), 720, 1920, 480);
    Text8 = editorField(Frame1, QStringLiteral("Text8"), 1200, 1920, 615);
    const char* const checks[] = {"Sinusoide", "Sinusoide", "Rampa"};
    const int checkTops[] = {2400, 3000, 3600};
    for (int i = 0; i < 3; ++i)
        Check1[size_t(i)] = place(new QCheckBox(QString::fromUtf8(checks[i]), Frame1),
                                  indexed("Check1", i), 720, checkTops[i], 1935, 255);
    addLabel("Label3", QStringLiteral("con periodo di:"), 1200, 2640, 1200);
    Text5 = editorField(Frame1, QStringLiteral("Text5"), 2400, 2640);
    addLabel("Label5", QStringLiteral("con periodo di:"), 1200, 3240, 1200);
    // Parented to the window, so 2520 and 3360 are window twips, not frame twips like the
    // coordinates of Text5 and Text7.
    Text6 = editorField(this, QStringLiteral("Text6"), 2520, 3360);
    addLabel("Label8", QStringLiteral("con periodo di:"), 1200, 3840, 1200);
    Text7 = editorField(Frame1, QStringLiteral("Text7"), 2400, 3840);
}

void Form4::Option1_Click(int Index) {
    const bool sum = Index == 1;
    // The period fields follow the mode, not their check boxes: an unchecked component's period
    // stays enabled but is never read.
    for (QWidget* control : std::initializer_list<QWidget*>{
             Text3, Text4, Text8, Check1[0], Check1[1], Check1[2], Text5, Text6, Text7})
        control->setEnabled(sum);
    Text1->setEnabled(!sum);
    Text2->setEnabled(!sum);
}

void Form4::addPoints(int pin) {
    if (Option1[0]->isChecked())
        return addOneValue(pin);

    const std::optional<int32_t> from = toInt32(valueOfText(Text3->text()));
    if (!from || *from < 0 || *from > MaxTime)
        return warn(TimeWrong, Text3);
    const std::optional<int32_t> to = toInt32(valueOfText(Text4->text()));
    if (!to || *to < 0 || *to > MaxTime)
        return warn(TimeWrong, Text4);
    // Equal ends pass; only a last time before the first is refused.
    if (*to < *from)
        return warn(IntervalWrong, Text4);
    // A step of 0 would sample the same time for ever.
    const std::optional<int16_t> step = toInt16(valueOfText(Text8->text()));
    if (!step)
        return warn(StepWrong, Text8);
    if (*step == 0)
        return warn(StepZero, Text8);

    const std::array<QLineEdit*, 3> periodFields{Text5, Text6, Text7};
    std::array<double, 3> periods{};
    int n = 0;
    // Only checked components are read and validated; the period of an unchecked one stays 0 in
    // periods.
    for (size_t i = 0; i < 3; ++i) {
        if (!Check1[i]->isChecked())
            continue;
        ++n;
        periods[i] = valueOfText(periodFields[i]->text());
        const std::optional<int16_t> period = toInt16(periods[i]);
        if (!period || *period < 10)
            return warn(PeriodWrong, periodFields[i]);
    }
    // Without a component there is nothing to share the range among.
    if (n == 0)
        return warn(NoComponent, Check1[0]);
    SignalSum sum;
    // The 256 levels are shared evenly among the checked components: one gets 256, two get 128,
    // three get 85 (256 / 3 ≈ 85.3).
    sum.share = roundToInt16(256.0 / n);
    sum.sine0 = Check1[0]->isChecked();
    sum.sine1 = Check1[1]->isChecked();
    sum.ramp = Check1[2]->isChecked();
    // The sinusoid periods pass as read, fractions included; only the ramp's period is rounded to
    // int16.
    sum.period0 = periods[0];
    sum.period1 = periods[1];
    sum.rampPeriod = roundToInt16(periods[2]);
    // sampleOf gets the time since the first sample, so the summed waveform does not depend on
    // where the interval starts.
    forEachSampleTime(*from, *to, *step,
                      [&](int32_t t) { return addPoint(pin, t, sampleOf(sum, t - *from)); });
}
