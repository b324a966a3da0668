#pragma once

#include "editors/AddingForm.h"

#include <array>

class QCheckBox;

// Adds points to an analog pin: one value, or samples at a fixed step of the sum of up to two
// sinusoids and a ramp. Every point goes through insertPoint.
class Form4 : public AddingForm {
    Q_OBJECT
public:
    Form4(SignalStore& store, Platform& platform);

    void Option1_Click(int Index) override;

    std::array<QRadioButton*, 2> Option1{};
    QLineEdit* Text3 = nullptr;         // sum: time of the first sample
    QLineEdit* Text4 = nullptr;         // sum: last time a sample may take
    QLineEdit* Text8 = nullptr;         // sum: step between samples
    std::array<QCheckBox*, 3> Check1{}; // sinusoid 1, sinusoid 2, ramp
    QLineEdit* Text5 = nullptr;         // period of sinusoid 1
    QLineEdit* Text6 = nullptr;         // period of sinusoid 2 (on the window, not the frame)
    QLineEdit* Text7 = nullptr;         // period of the ramp

protected:
    void addPoints(int pin) override;
};
