#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

#include "pinconfig/Ordering.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Platform;
class SignalStore;

// The pin configuration dialog: one row per PinIndex with its name, type, visibility and order
// number, and the order mode. Its controls are the program's only record of which pins are
// drawn and in which order; the main window reads Check1 and Text1 directly.
//
// One instance lives for the whole run, a top-level window without parent, created hidden.
// "Chiudi" and the close box only hide it.
class Form2 : public QWidget {
    Q_OBJECT
public:
    Form2(SignalStore& store, Platform& platform);

    // Refills the rows from the signal store and runs the ordering of the selected mode.
    void InizializzaForm2();
    // Assigns order numbers for mode (an OrderMode).
    void Ordina(int16_t mode);
    // Refills the rows; newly shown, it also puts the focus on the first present row.
    void Form_Activate();

    // The selected mode: the index of the first selected Option1 button, or -1.
    int16_t orderMode() const;

    // Events. KeyCode is 37 Left, 38 Up, 39 Right, 40 Down; other codes do nothing.
    void Option1_Click(int Index);
    void Command1_Click(int Index); // "Su"
    void Command2_Click(int Index); // "Giù"
    void Command5_Click();          // "Chiudi"
    void Check1_KeyDown(int Index, int KeyCode);
    void Command1_KeyDown(int Index, int KeyCode);
    void Command2_KeyDown(int Index, int KeyCode);
    void Text1_KeyDown(int Index, int KeyCode);
    void Text1_GotFocus(int Index);
    // Returns whether the typed character KeyAscii goes into the field.
    bool Text1_KeyPress(int Index, int KeyAscii);
    void Text1_LostFocus(int Index);

    QLabel* Label2 = nullptr; // "Nome Pin"
    QLabel* Label3 = nullptr; // "Visiblie"
    QLabel* Label4 = nullptr; // "Tipo"
    QLabel* Label5 = nullptr; // "Ordine"
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 4> Option1{}; // indexed by OrderMode
    QButtonGroup* Option1Group = nullptr;   // ids are the Option1 indices
    QPushButton* Command4 = nullptr;        // "Annulla": no action
    QPushButton* Command5 = nullptr;        // "Chiudi"

    // One row per PinIndex; a row is present when all its controls are enabled.
    std::array<QLabel*, PinCount> Label1{}; // pin name
    std::array<QLabel*, PinCount> Tipo{};   // pin type text
    std::array<QCheckBox*, PinCount> Check1{};
    std::array<QPushButton*, PinCount> Command1{};
    std::array<QPushButton*, PinCount> Command2{};
    std::array<QLineEdit*, PinCount> Text1{}; // order field: digits only, or empty

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createRow(int i);
    void wireEvents();

    double orderValue(int Index) const;
    OrderPins orderPins() const;
    void moveRow(int Index, bool up);
    bool askCustom();
    void selectOption(int Index);

    SignalStore& store_;
    Platform& platform_;
    // The tag of Text1(i): its text when it last received the focus.
    std::array<QString, PinCount> savedOrderText_;
    bool focusFirstRow_ = false; // shown since the last activation
};
