#pragma once

#include "editors/EditorForm.h"
#include "editors/Intervals.h"
#include "signal/SignalStore.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The modify-values dialog: clears or moves a time interval of the pin named by Tag, or edits
// its points ten rows at a time. Single-point edits collect in a working copy and reach the
// store only through CommitModifiche ("Chiudi", or before a clear or a move when the user
// agrees). Writes the pin's points and count directly; never redraws the main window.
class Form5 : public EditorForm {
    Q_OBJECT
public:
    // Rows of the single-values table.
    static constexpr int Rows = 10;
    // The modes, as the Option1 indices: the buttons run 0, 2, 1 from top to bottom.
    static constexpr int ClearMode = 0;
    static constexpr int SingleMode = 1;
    static constexpr int MoveMode = 2;

    Form5(SignalStore& store, Platform& platform);

    // Takes a fresh working copy of the pin, selects the clear mode and shows the first rows.
    void Form_Activate() override;
    // Refreshes the ten rows from the scroll position: edited points from the working copy,
    // the others from the store.
    void AggiornaInfoPin();
    // Writes the pending edits into the store and sorts the pin; the working copy then equals
    // the store again, with no edit pending.
    void CommitModifiche();

    // Events.
    void Option1_Click(int Index);
    void Command1_Click(); // "Svuota", "Sposta" or "Annulla", by mode
    void Command2_Click(); // "Chiudi"
    void Text3_LostFocus(int Index);
    void Text4_LostFocus(int Index);
    void VScroll1_Change();

    QGroupBox* Frame1 = nullptr;            // "Tipo di modifica"
    std::array<QRadioButton*, 3> Option1{}; // indexed by mode
    QButtonGroup* Option1Group = nullptr;   // ids are the Option1 indices
    QLabel* Label1 = nullptr;               // "Da:" of the clear
    QLabel* Label2 = nullptr;               // "a " of the clear
    QLineEdit* Text1 = nullptr;             // first time to clear
    QLineEdit* Text2 = nullptr;             // last time to clear
    QLabel* Label7 = nullptr;               // "Da:" of the move
    QLabel* Label6 = nullptr;               // "a " of the move
    QLabel* Label8 = nullptr;               // "In:"
    QLineEdit* Text5 = nullptr;             // first time to move
    QLineEdit* Text6 = nullptr;             // last time to move
    QLineEdit* Text7 = nullptr;             // where the moved interval starts
    QLabel* Label3 = nullptr;               // "Tempo"
    QLabel* Label4 = nullptr;               // "Valore"
    std::array<QLabel*, Rows> Label5{};     // index of the point a row shows
    std::array<QLineEdit*, Rows> Text3{};   // a row's time
    std::array<QLineEdit*, Rows> Text4{};   // a row's value
    QScrollBar* VScroll1 = nullptr;         // the point shown in row 0
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr; // "Chiudi"

    // The working copy of the pin's slots; -1 as a time or value marks an emptied field, whose
    // point the next commit deletes.
    std::array<SignalPoint, SlotsPerPin> workPoints{};
    // Slots whose row the user changed since the working copy was taken.
    std::array<bool, SlotsPerPin> pointEdited{};
    // Greatest value of the pin's type: 255 analog, 1 digital.
    int16_t maxValue = 1;

protected:
    void restoreDesign() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createRow(int i);
    void wireEvents();

    SignalPoint* pinPoints(int pin);
    void takeWorkingCopy(int pin);
    void setScrollRange(int pin);
    bool anyEditPending(int pin) const;
    void selectOption(int Index);
    void setRowsEnabled(bool enabled);

    void validateRow(int Index);
    void refuseRow(const QString& text, QLineEdit* field);
    // The time in `field`, or nothing after the time warning with the focus on the field.
    std::optional<int32_t> readTime(QLineEdit* field);
    bool commitPendingEdits(int pin, const QString& question);
    // The first steps of a clear or a move: the pending edits, then the interval from ... to
    // in the two fields; nothing after a Cancel or a warning.
    std::optional<std::pair<int32_t, int32_t>>
    readInterval(int pin, const QString& question, QLineEdit* fromField, QLineEdit* toField);
    void clearInterval(int pin);
    void moveInterval(int pin);
    void removeBlock(int pin, MarkedPoints marked);
    void rebuildAfterOperation(int pin);

    // Row LostFocus is ignored while a row is being validated (its warning moves the focus
    // again) and while the program itself disables the rows.
    bool rowEventsBlocked_ = false;
    // A click moved the focus out of a row that was refused: that click does not act.
    bool swallowPress_ = false;
};
