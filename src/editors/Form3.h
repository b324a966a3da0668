#pragma once

#include "editors/EditorForm.h"

#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Adds points to a digital pin: one value (mode 0), a bit string at a fixed interval (mode 1)
// or a square-wave cycle over an interval (mode 2). Every point goes through insertPoint.
class Form3 : public EditorForm {
    Q_OBJECT
public:
    Form3(SignalStore& store, Platform& platform);

    void Form_Activate() override;
    void Option1_Click(int Index);
    void Command1_Click(); // "Aggiungi"
    void Command2_Click(); // "Chiudi"

    // The selected mode: the first selected Option1 button, 0 when none is.
    int mode() const;

    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    QButtonGroup* Option1Group = nullptr; // ids are the Option1 indices
    QLineEdit* Text1 = nullptr;           // mode 0: time
    QLineEdit* Text2 = nullptr;           // mode 0: value
    QLineEdit* Text3 = nullptr;           // mode 1: start time
    QLineEdit* Text4 = nullptr;           // mode 1: interval
    QLineEdit* Text5 = nullptr;           // mode 1: digit string or "D" + number
    QLineEdit* Text6 = nullptr;           // mode 2: first time
    QLineEdit* Text7 = nullptr;           // mode 2: last time the run may reach
    QLineEdit* Text11 = nullptr;          // mode 2: period
    QLineEdit* Text8 = nullptr;           // mode 2: time at 1 within each period
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void restoreDesign() override;

private:
    void addOneValue(int pin);
    void addBitRun(int pin);
    void addCycle(int pin);
};
