/*
 * Builds the shared part of the adding editors, placed in twips: a frame holding an exclusive
 * group of option buttons, the first adding a single time and value, plus the Aggiungi and Chiudi
 * buttons. Subclasses add their own options and supply Option1_Click and addPoints. Command1_Click
 * reads the pin from Tag, then runs addPoints inside one StoreCommand, so all a mode adds is one
 * history step. addOneValue checks its fields and warns on the first wrong one, moving the focus
 * there.
 */
#include "editors/AddingForm.h"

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

AddingForm::AddingForm(SignalStore& store, Platform& platform, int frameHeight, int commandsTop,
                       int16_t maxValue, const QString& valueWarning)
    : EditorForm(store, platform), maxValue_(maxValue), valueWarning_(valueWarning) {
    Frame1 = place(new QGroupBox(QStringLiteral("Tipo di aggiunta"), this),
                   QStringLiteral("Frame1"), 120, 120, 3375, frameHeight);
    Option1Group = new QButtonGroup(this);
    addOption(0, QStringLiteral("Aggiungi un solo valore"), 480);
    addLabel("Label1", QStringLiteral("Tempo:"), 720, 840, 600);
    Text1 = editorField(Frame1, QStringLiteral("Text1"), 1320, 840);
    addLabel("Label2", QStringLiteral("Valore:"), 2160, 840, 600);
    Text2 = editorField(Frame1, QStringLiteral("Text2"), 2760, 840, 375);
    Command1 = place(new QPushButton(QStringLiteral("Aggiungi"), this), QStringLiteral("Command1"),
                     3720, commandsTop, 1455, 495);
    Command2 = place(new QPushButton(QStringLiteral("Chiudi"), this), QStringLiteral("Command2"),
                     3720, commandsTop + 840, 1455, 495);

    connect(Option1Group, &QButtonGroup::idClicked, this, &AddingForm::Option1_Click);
    connect(Command1, &QPushButton::clicked, this, &AddingForm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &AddingForm::Command2_Click);
}

QRadioButton* AddingForm::addOption(int Index, const QString& caption, int top) {
    auto* option =
        place(new QRadioButton(caption, Frame1), indexed("Option1", Index), 240, top, 3015, 255);
    Option1Group->addButton(option, Index);
    return option;
}

void AddingForm::addLabel(const char* name, const QString& caption, int left, int top, int width) {
    place(new QLabel(caption, Frame1), QLatin1String(name), left, top, width, 255);
}

void AddingForm::Form_Activate() {
    // setChecked does not emit idClicked, so Option1_Click(0) is called directly to set the fields
    // up for the first option.
    Option1Group->button(0)->setChecked(true);
    Option1_Click(0);
}

void AddingForm::Command1_Click() {
    const int pin = pinIndex();
    if (pin < 0)
        return;
    // pinRemoved is optional; when set and it reports the pin gone, nothing is added and the focus
    // goes to Aggiungi.
    if (pinRemoved && pinRemoved(pin))
        return warn(QStringLiteral("Il Pin ") + pinLetterDigit(pin) +
                        QStringLiteral(" non esiste più, nessun valore aggiunto."),
                    Command1);
    const StoreCommand command(store_, QStringLiteral("aggiunta valori"), pin);
    addPoints(pin);
}

void AddingForm::Command2_Click() {
    hideToMainWindow();
}

void AddingForm::addOneValue(int pin) {
    const std::optional<int32_t> time = toInt32(valueOfText(Text1->text()));
    const std::optional<int16_t> value = toInt16(valueOfText(Text2->text()));
    // Time is checked first, 0 to MaxTime inclusive, then the value, 0 to maxValue_; a wrong one
    // warns and focuses its field, and both fields are cleared only after a point was added.
    if (!time || *time < 0 || *time > MaxTime)
        return warn(TimeWrong, Text1);
    if (!value || *value < 0 || *value > maxValue_)
        return warn(valueWarning_, Text2);
    addPoint(pin, *time, *value);
    Text1->clear();
    Text2->clear();
}

void AddingForm::restoreDesign() {
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        field->clear();
        field->setEnabled(true);
    }
    for (QCheckBox* check : findChildren<QCheckBox*>()) {
        check->setChecked(false);
        check->setEnabled(true);
    }
    // An exclusive group always keeps one button checked, so exclusivity is lifted while every
    // option is unchecked and set again afterwards.
    Option1Group->setExclusive(false);
    for (QAbstractButton* option : Option1Group->buttons())
        option->setChecked(false);
    Option1Group->setExclusive(true);
}
