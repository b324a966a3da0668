#pragma once

#include "editors/AddingForm.h"

#include <array>

// Adds points to a digital pin: one value (mode 0), a bit string at a fixed interval (mode 1)
// or a square-wave cycle over an interval (mode 2). Every point goes through insertPoint.
class Form3 : public AddingForm {
    Q_OBJECT
public:
    Form3(SignalStore& store, Platform& platform);

    void Option1_Click(int Index) override;
    // The selected mode: the first selected Option1 button, 0 when none is.
    int mode() const;

    std::array<QRadioButton*, 3> Option1{};
    QLineEdit* Text3 = nullptr;  // mode 1: start time
    QLineEdit* Text4 = nullptr;  // mode 1: interval
    QLineEdit* Text5 = nullptr;  // mode 1: digit string or "D" + number
    QLineEdit* Text6 = nullptr;  // mode 2: first time
    QLineEdit* Text7 = nullptr;  // mode 2: last time the run may reach
    QLineEdit* Text11 = nullptr; // mode 2: period
    QLineEdit* Text8 = nullptr;  // mode 2: time at 1 within each period

protected:
    void addPoints(int pin) override;

private:
    void addBitRun(int pin);
    void addCycle(int pin);
};
