#pragma once

#include "editors/EditorForm.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// What the digital and the analog adding editors share: the frame "Tipo di aggiunta" whose first
// option adds one value from Text1 (time) and Text2 (value), "Aggiungi" and "Chiudi" beside it,
// and activation selecting that first option.
class AddingForm : public EditorForm {
    Q_OBJECT
public:
    void Form_Activate() override;
    virtual void Option1_Click(int Index) = 0;
    void Command1_Click(); // "Aggiungi"
    void Command2_Click(); // "Chiudi"

    QGroupBox* Frame1 = nullptr;
    QButtonGroup* Option1Group = nullptr; // ids are the Option1 indices
    QLineEdit* Text1 = nullptr;           // one value: time
    QLineEdit* Text2 = nullptr;           // one value: value
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    // Window and frame sizes in twips; a single value above maxValue gets valueWarning.
    AddingForm(SignalStore& store, Platform& platform, int frameHeight, int commandsTop,
               int16_t maxValue, const QString& valueWarning);

    // Option button Index of the frame, at `top` twips.
    QRadioButton* addOption(int Index, const QString& caption, int top);
    // A label of the frame.
    void addLabel(const char* name, const QString& caption, int left, int top, int width);
    // Adds the points of the selected mode to the pin.
    virtual void addPoints(int pin) = 0;
    void addOneValue(int pin);
    void restoreDesign() override;

private:
    int16_t maxValue_;
    QString valueWarning_;
};
