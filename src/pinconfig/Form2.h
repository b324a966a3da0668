#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class Platform;
class SignalStore;

// The pin configuration dialog: one row per pin with its name, type, visibility and order number.
// Its controls are the program's only record of which pins are drawn and in which order.
class Form2 : public QWidget {
    Q_OBJECT
public:
    Form2(SignalStore& store, Platform& platform);

    void InizializzaForm2();
    void Form_Activate() { InizializzaForm2(); }
    void Ordina(int16_t mode);

    std::array<QLabel*, 24> Label1{};
    std::array<QLabel*, 24> Tipo{};
    std::array<QCheckBox*, 24> Check1{};
    std::array<QLineEdit*, 24> Text1{};

private:
    SignalStore& store_;
    Platform& platform_;
};
