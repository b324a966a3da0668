#include "editors/Form3.h"

#include "editors/Runs.h"
#include "signal/SignalStore.h"
#include "ui/Controls.h"
#include "ui/NumberText.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

namespace {

const QString TimeWrong = QStringLiteral("Tempo errato, valore scorretto!");
const QString ValueWrong = QStringLiteral("Valore errato, il segnale è digitale!");
const QString IntervalWrong = QStringLiteral("Intervallo errato, minimo 1.");
const QString PeriodWrong = QStringLiteral("Periodo errato, minimo 2.");
const QString HighTooLong = QStringLiteral("Permanenza ad 1 troppo lunga.");
const QString HighNegative = QStringLiteral("Permanenza ad 1 errata, minimo 0.");
const QString NumberTooLarge = QStringLiteral("Valori errati, numero troppo grande!");

} // namespace

Form3::Form3(SignalStore& store, Platform& platform) : EditorForm(store, platform) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Aggiungi valore digitale"));
    setGeometry(px(2325), px(2355), px(5295), px(4200));

    Frame1 = place(new QGroupBox(QStringLiteral("Tipo di aggiunta"), this),
                   QStringLiteral("Frame1"), 120, 120, 3375, 3975);
    Option1Group = new QButtonGroup(this);
    const char* const captions[] = {"Aggiungi un solo valore",
                                    "Aggiungi valori ad intervalli fissi",
                                    "Agguingi un ciclo nell'intervallo"};
    const int tops[] = {480, 1320, 2520};
    for (int i = 0; i < 3; ++i) {
        Option1[size_t(i)] = place(new QRadioButton(QString::fromUtf8(captions[i]), Frame1),
                                   indexed("Option1", i), 240, tops[i], 3015, 255);
        Option1Group->addButton(Option1[size_t(i)], i);
    }
    const auto label = [this](const char* name, const char* caption, int left, int top, int width) {
        place(new QLabel(QString::fromUtf8(caption), Frame1), QLatin1String(name), left, top, width,
              255);
    };
    label("Label1", "Tempo:", 720, 840, 600);
    Text1 = editorField(Frame1, QStringLiteral("Text1"), 1320, 840);
    label("Label2", "Valore:", 2160, 840, 600);
    Text2 = editorField(Frame1, QStringLiteral("Text2"), 2760, 840, 375);
    label("Label4", "Da:", 720, 1680, 360);
    Text3 = editorField(Frame1, QStringLiteral("Text3"), 1080, 1680);
    label("Label3", "ogni:", 1920, 1680, 480);
    Text4 = editorField(Frame1, QStringLiteral("Text4"), 2400, 1680);
    label("Label5", "Valori:", 720, 2040, 480);
    Text5 = editorField(Frame1, QStringLiteral("Text5"), 1200, 2040, 1935);
    label("Label6", "Da:", 720, 2880, 360);
    Text6 = editorField(Frame1, QStringLiteral("Text6"), 1080, 2880);
    label("Label7", "a:", 1920, 2880, 480);
    Text7 = editorField(Frame1, QStringLiteral("Text7"), 2400, 2880);
    label("Label8", "con il periodo di :", 720, 3240, 1680);
    Text11 = editorField(Frame1, QStringLiteral("Text11"), 2400, 3240);
    label("Label9", "di cui:", 720, 3600, 600);
    Text8 = editorField(Frame1, QStringLiteral("Text8"), 1320, 3600, 495);
    label("Label10", "alto.", 1920, 3600, 735);

    Command1 = place(new QPushButton(QStringLiteral("Aggiungi"), this), QStringLiteral("Command1"),
                     3720, 2760, 1455, 495);
    Command2 = place(new QPushButton(QStringLiteral("Chiudi"), this), QStringLiteral("Command2"),
                     3720, 3600, 1455, 495);

    connect(Option1Group, &QButtonGroup::idClicked, this, &Form3::Option1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);
}

void Form3::Form_Activate() {
    Option1[0]->setChecked(true);
    Option1_Click(0);
}

void Form3::Option1_Click(int Index) {
    const std::array<std::vector<QLineEdit*>, 3> fields{
        {{Text1, Text2}, {Text3, Text4, Text5}, {Text6, Text7, Text8, Text11}}};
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

void Form3::Command1_Click() {
    const int pin = pinIndex();
    if (pin < 0)
        return;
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

void Form3::Command2_Click() {
    hideToMainWindow();
}

void Form3::addOneValue(int pin) {
    const std::optional<int32_t> time = toInt32(valueOfText(Text1->text()));
    const std::optional<int16_t> value = toInt16(valueOfText(Text2->text()));
    if (!time || *time < 0 || *time > MaxTime)
        return warn(TimeWrong, Text1);
    if (!value || *value < 0 || *value > 1)
        return warn(ValueWrong, Text2);
    addPoint(pin, *time, *value);
    Text1->clear();
    Text2->clear();
}

void Form3::addBitRun(int pin) {
    const std::optional<int16_t> interval = toInt16(valueOfText(Text4->text()));
    const std::optional<int32_t> start = toInt32(valueOfText(Text3->text()));
    if (!interval || *interval < 1)
        return warn(IntervalWrong, Text4);
    if (!start || *start < 0 || *start > MaxTime)
        return warn(TimeWrong, Text3);
    const std::optional<QString> digits = digitString(Text5->text());
    if (!digits)
        return warn(NumberTooLarge, Text5);
    // Every time of the run must be a valid time, not only the first.
    const int n = bitRunLength(*digits);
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
        return warn(PeriodWrong, Text11);
    const double highValue = valueOfText(Text8->text());
    const std::optional<int16_t> high = toInt16(highValue);
    if (!high && highValue > 0)
        return warn(HighTooLong, Text8);
    if (high && *high >= *period)
        return warn(HighTooLong, Text8);
    // A negative time at 1 would put each cycle's 0 before its 1, even before time 0.
    if (!high || *high < 0)
        return warn(HighNegative, Text8);
    if (!from || *from < 0 || *from > MaxTime)
        return warn(TimeWrong, Text6);
    if (!to || *to < 0 || *to > MaxTime)
        return warn(TimeWrong, Text7);
    forEachCyclePoint(*from, *to, *period, *high,
                      [&](int32_t t, int16_t v) { return addPoint(pin, t, v); });
}

void Form3::restoreDesign() {
    for (QLineEdit* field : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text11}) {
        field->clear();
        field->setEnabled(true);
    }
    Option1Group->setExclusive(false);
    for (QRadioButton* option : Option1)
        option->setChecked(false);
    Option1Group->setExclusive(true);
}
