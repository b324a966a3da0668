#pragma once

#include "editors/EditorForm.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Adds points to an analog pin: one value, or samples at a fixed step of the sum of up to two
// sinusoids and a ramp. Every point goes through insertPoint.
class Form4 : public EditorForm {
    Q_OBJECT
public:
    Form4(SignalStore& store, Platform& platform);

    void Form_Activate() override;
    void Option1_Click(int Index);
    void Command1_Click(); // "Aggiungi"
    void Command2_Click(); // "Chiudi"

    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    QButtonGroup* Option1Group = nullptr; // ids are the Option1 indices
    QLineEdit* Text1 = nullptr;           // single value: time
    QLineEdit* Text2 = nullptr;           // single value: value
    QLineEdit* Text3 = nullptr;           // sum: time of the first sample
    QLineEdit* Text4 = nullptr;           // sum: last time a sample may take
    QLineEdit* Text8 = nullptr;           // sum: step between samples
    std::array<QCheckBox*, 3> Check1{};   // sinusoid 1, sinusoid 2, ramp
    QLineEdit* Text5 = nullptr;           // period of sinusoid 1
    QLineEdit* Text6 = nullptr;           // period of sinusoid 2 (on the window, not the frame)
    QLineEdit* Text7 = nullptr;           // period of the ramp
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void restoreDesign() override;

private:
    void addOneValue(int pin);
    void addSum(int pin);
};
