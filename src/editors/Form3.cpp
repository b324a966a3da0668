/*
 * Adds points to a digital pin in one of three modes picked by the Option1 buttons: AddingForm's
 * single value, a bit string laid out at a fixed interval, or a repeating high and low cycle.
 * Option1_Click enables only the fields of the chosen mode. addPoints dispatches on mode() to a
 * routine that checks its fields in a fixed order, warns on the first bad one and stops, then
 * hands the run to the Runs.h generators. Each generated point goes through addPoint, whose false
 * return ends the run once the pin is full.
 */
#include "editors/Form3.h"

#include "editors/Runs.h"
#include "editors/Warnings.h"
#include "signal/SignalStore.h"
#include "ui/NumberText.h"
#include "ui/Twips.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <vector>

namespace {

const QString NumberTooLarge = QStringLiteral("Valori errati, numero troppo grande!");

} // namespace

Form3::Form3(SignalStore& store, Platform& platform)
    : AddingForm(store, platform, 3975, 2760, 1, Warning::DigitalValueWrong) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Aggiungi valore digitale"));
    setGeometry(px(2325), px(2355), px(5295), px(4200));

    // Button 0 and its fields Text1 and Text2 come from AddingForm, so only the pointer is fetched
    // here; modes 1 and 2 are added below.
    Option1[0] = qobject_cast<QRadioButton*>(Option1Group->button(0));
    Option1[1] = addOption(1, QStringLiteral("Aggiungi valori ad intervalli fissi"), 1320);
    addLabel("Label4", QStringLiteral("Da:"), 720, 1680, 360);
    Text3 = editorField(Frame1, QStringLiteral("Text3"), 1080, 1680);
    addLabel("Label3", QStringLiteral("ogni:"), 1920, 1680, 480);
    Text4 = editorField(Frame1, QStringLiteral("Text4"), 2400, 1680);
    addLabel("Label5", QStringLiteral("Valori:"), 720, 2040, 480);
    Text5 = editorField(Frame1, QStringLiteral("Text5"), 1200, 2040, 1935);
    Option1[2] = addOption(2, QStringLiteral("Agguingi un ciclo nell'intervallo"), 2520);
    addLabel("Label6", QStringLiteral("Da:"), 720, 2880, 360);
    Text6 = editorField(Frame1, QStringLiteral("Text6"), 1080, 2880);
    addLabel("Label7", QStringLiteral("a:"), 1920, 2880, 480);
    Text7 = editorField(Frame1, QStringLiteral("Text7"), 2400, 2880);
    addLabel("Label8", QStringLiteral("con il periodo di :"), 720, 3240, 1680);
    Text11 = editorField(Frame1, QStringLiteral("Text11"), 2400, 3240);
    addLabel("Label9", QStringLiteral("di cui:"), 720, 3600, 600);
    Text8 = editorField(Frame1, QStringLiteral("Text8"), 1320, 3600, 495);
    addLabel("Label10", QStringLiteral("alto."), 1920, 3600, 735);
}

void Form3::Option1_Click(int Index) {
    // Index must be 0, 1 or 2, as it picks one of these groups directly.
    const std::array<std::vector<QLineEdit*>, 3> fields{
        {{Text1, Text2}, {Text3, Text4, Text5}, {Text6, Text7, Text8, Text11}}};
    // Every field is disabled first, so exactly the chosen group ends up enabled.
    for (const auto& group : fields)
        for (QLineEdit* field : group)
            field->setEnabled(false);
    for (QLineEdit* field : fields[size_t(Index)])
        field->setEnabled(true);
}

int Form3::mode() const {
    for (int i = 0; i < 3; ++i)
        if (Option1[size_t(i)]->isChecked())
            return i;
    return 0;
}

void Form3::addPoints(int pin) {
    switch (mode()) {
    case 0:
        addOneValue(pin);
        break;
    case 1:
        addBitRun(pin);
        break;
    default:
        addCycle(pin);
        break;
    }
}

void Form3::addBitRun(int pin) {
    const std::optional<int16_t> interval = toInt16(valueOfText(Text4->text()));
    const std::optional<int32_t> start = toInt32(valueOfText(Text3->text()));
    // The interval is checked before the start, though read after it, so with both wrong the
    // warning lands on Text4.
    if (!interval || *interval < 1)
        return warn(Warning::IntervalWrong, Text4);
    if (!start || *start < 0 || *start > MaxTime)
        return warn(TimeWrong, Text3);
    const std::optional<QString> digits = digitString(Text5->text());
    if (!digits)
        return warn(NumberTooLarge, Text5);
    // Every time of the run must be a valid time, not only the first.
    const int n = bitRunLength(*digits);
    // The last point falls at start + interval × (n − 1), computed in 64 bits; e.g. start 999990,
    // interval 5 and four digits end at 1000005, past the 999999 of TimeWrong, so nothing is
    // added.
    if (n > 0 && int64_t(*start) + int64_t(*interval) * (n - 1) > MaxTime)
        return warn(TimeWrong, Text3);
    forEachBitPoint(*start, *interval, *digits,
                    [&](int32_t t, int16_t v) { return addPoint(pin, t, v); });
}

void Form3::addCycle(int pin) {
    const std::optional<int32_t> from = toInt32(valueOfText(Text6->text()));
    const std::optional<int32_t> to = toInt32(valueOfText(Text7->text()));
    const std::optional<int16_t> period = toInt16(valueOfText(Text11->text()));
    if (!period || *period < 2)
        return warn(Warning::PeriodWrong, Text11);
    const double highValue = valueOfText(Text8->text());
    const std::optional<int16_t> high = toInt16(highValue);
    // A high time too large for int16 but positive is longer than any period; otherwise it must
    // stay below the period, e.g. period 10 allows 0 to 9.
    if ((!high && highValue > 0) || (high && *high >= *period))
        return warn(Warning::HighTooLong, Text8);
    // A negative time at 1 would put each cycle's 0 before its 1, even before time 0.
    if (!high || *high < 0)
        return warn(Warning::HighNegative, Text8);
    // The ends of the cycle are checked only after its shape, so the warnings go period, high
    // time, first time, last time.
    if (!from || *from < 0 || *from > MaxTime)
        return warn(TimeWrong, Text6);
    if (!to || *to < 0 || *to > MaxTime)
        return warn(TimeWrong, Text7);
    forEachCyclePoint(*from, *to, *period, *high,
                      [&](int32_t t, int16_t v) { return addPoint(pin, t, v); });
}
