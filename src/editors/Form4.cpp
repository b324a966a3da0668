#include "editors/Form4.h"

#include "editors/Runs.h"
#include "signal/SignalStore.h"
#include "ui/Controls.h"
#include "ui/NumberText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString TimeWrong = QStringLiteral("Tempo errato, valore scorretto!");
const QString ValueWrong = QStringLiteral("Valore errato, il segnale è ad 8bit!");
const QString IntervalWrong = QStringLiteral("Intervallo errato, deve essere successivo al primo!");
const QString PeriodWrong = QStringLiteral("Periodo errato, minimo 10.");
const QString StepZero = QStringLiteral("Passo errato, deve essere diverso da 0.");
const QString StepWrong = QStringLiteral("Passo errato, valore scorretto!");
const QString NoComponent = QStringLiteral("Segnale errato, scegliere almeno un componente.");

} // namespace

Form4::Form4(SignalStore& store, Platform& platform) : EditorForm(store, platform) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Aggiungi valore analagico"));
    setGeometry(px(1830), px(2100), px(5295), px(4425));

    Frame1 = place(new QGroupBox(QStringLiteral("Tipo di aggiunta"), this),
                   QStringLiteral("Frame1"), 120, 120, 3375, 4215);
    Option1Group = new QButtonGroup(this);
    Option1[0] = place(new QRadioButton(QStringLiteral("Aggiungi un solo valore"), Frame1),
                       indexed("Option1", 0), 240, 480, 3015, 255);
    Option1[1] = place(new QRadioButton(QStringLiteral("Aggiungi la somma dei segnali"), Frame1),
                       indexed("Option1", 1), 240, 1200, 3015, 255);
    for (int i = 0; i < 2; ++i)
        Option1Group->addButton(Option1[size_t(i)], i);
    const auto label = [this](const char* name, const char* caption, int left, int top, int width) {
        place(new QLabel(QString::fromUtf8(caption), Frame1), QLatin1String(name), left, top, width,
              255);
    };
    label("Label1", "Tempo:", 720, 840, 600);
    Text1 = editorField(Frame1, QStringLiteral("Text1"), 1320, 840);
    label("Label2", "Valore:", 2160, 840, 600);
    Text2 = editorField(Frame1, QStringLiteral("Text2"), 2760, 840, 375);
    label("Label6", "Da:", 720, 1560, 360);
    Text3 = editorField(Frame1, QStringLiteral("Text3"), 1080, 1560);
    label("Label7", "a:", 1920, 1560, 480);
    Text4 = editorField(Frame1, QStringLiteral("Text4"), 2400, 1560);
    label("Label9", "ogni:", 720, 1920, 480);
    Text8 = editorField(Frame1, QStringLiteral("Text8"), 1200, 1920, 615);
    const char* const checks[] = {"Sinusoide", "Sinusoide", "Rampa"};
    const int checkTops[] = {2400, 3000, 3600};
    for (int i = 0; i < 3; ++i)
        Check1[size_t(i)] = place(new QCheckBox(QString::fromUtf8(checks[i]), Frame1),
                                  indexed("Check1", i), 720, checkTops[i], 1935, 255);
    label("Label3", "con periodo di:", 1200, 2640, 1200);
    Text5 = editorField(Frame1, QStringLiteral("Text5"), 2400, 2640);
    label("Label5", "con periodo di:", 1200, 3240, 1200);
    Text6 = editorField(this, QStringLiteral("Text6"), 2520, 3360);
    label("Label8", "con periodo di:", 1200, 3840, 1200);
    Text7 = editorField(Frame1, QStringLiteral("Text7"), 2400, 3840);

    Command1 = place(new QPushButton(QStringLiteral("Aggiungi"), this), QStringLiteral("Command1"),
                     3720, 3000, 1455, 495);
    Command2 = place(new QPushButton(QStringLiteral("Chiudi"), this), QStringLiteral("Command2"),
                     3720, 3840, 1455, 495);

    connect(Option1Group, &QButtonGroup::idClicked, this, &Form4::Option1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
}

void Form4::Form_Activate() {
    Option1[0]->setChecked(true);
    Option1_Click(0);
}

void Form4::Option1_Click(int Index) {
    const bool sum = Index == 1;
    for (QWidget* control : std::initializer_list<QWidget*>{
             Text3, Text4, Text8, Check1[0], Check1[1], Check1[2], Text5, Text6, Text7})
        control->setEnabled(sum);
    Text1->setEnabled(!sum);
    Text2->setEnabled(!sum);
}

void Form4::Command1_Click() {
    const int pin = pinIndex();
    if (pin < 0)
        return;
    if (Option1[0]->isChecked())
        addOneValue(pin);
    else
        addSum(pin);
}

void Form4::Command2_Click() {
    hideToMainWindow();
}

void Form4::addOneValue(int pin) {
    const std::optional<int32_t> time = toInt32(valueOfText(Text1->text()));
    const std::optional<int16_t> value = toInt16(valueOfText(Text2->text()));
    if (!time || *time < 0 || *time > MaxTime)
        return warn(TimeWrong, Text1);
    if (!value || *value < 0 || *value > 255)
        return warn(ValueWrong, Text2);
    addPoint(pin, *time, *value);
    Text1->clear();
    Text2->clear();
}

void Form4::addSum(int pin) {
    const std::optional<int32_t> from = toInt32(valueOfText(Text3->text()));
    if (!from || *from < 0 || *from > MaxTime)
        return warn(TimeWrong, Text3);
    const std::optional<int32_t> to = toInt32(valueOfText(Text4->text()));
    if (!to || *to < 0 || *to > MaxTime)
        return warn(TimeWrong, Text4);
    if (*to < *from)
        return warn(IntervalWrong, Text4);
    // A step of 0 would sample the same time for ever.
    const std::optional<int16_t> step = toInt16(valueOfText(Text8->text()));
    if (!step)
        return warn(StepWrong, Text8);
    if (*step == 0)
        return warn(StepZero, Text8);

    SignalSum sum;
    const std::array<QLineEdit*, 3> periodFields{Text5, Text6, Text7};
    std::array<double, 3> periods{};
    int n = 0;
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
    sum.share = roundToInt16(256.0 / n);
    sum.sine0 = Check1[0]->isChecked();
    sum.sine1 = Check1[1]->isChecked();
    sum.ramp = Check1[2]->isChecked();
    sum.period0 = periods[0];
    sum.period1 = periods[1];
    sum.rampPeriod = roundToInt16(periods[2]);

    forEachSampleTime(*from, *to, *step,
                      [&](int32_t t) { return addPoint(pin, t, sampleOf(sum, t - *from)); });
}

void Form4::restoreDesign() {
    for (QLineEdit* field : {Text1, Text2, Text3, Text4, Text8, Text5, Text6, Text7}) {
        field->clear();
        field->setEnabled(true);
    }
    for (QCheckBox* check : Check1) {
        check->setChecked(false);
        check->setEnabled(true);
    }
    Option1Group->setExclusive(false);
    for (QRadioButton* option : Option1)
        option->setChecked(false);
    Option1Group->setExclusive(true);
}
