/*
 * Keeps the seven pin lists in step with the store and runs their commands. InizializzaMenu walks
 * every pin: an empty pin shows in the two add lists, a present pin in the delete and
 * signal-modify lists, and its type picks the modify-type or add-value list. It hides items only
 * while they are enabled, so item 0, which doubles as a disabled "Nessuno" placeholder, survives;
 * item 0 of each list is then settled. The create, delete and change-type commands make their
 * change inside a StoreCommand, rebuild the menus and mark the document modified. The value
 * commands only open an editor form.
 */
#include "mainwindow/Form1.h"

#include "editors/Form3.h"
#include "editors/Form4.h"
#include "editors/Form5.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "ui/DrawingSurface.h"
#include "ui/Platform.h"

#include <QAction>

namespace {

bool isPlaceholder(const QAction* item) {
    return item->text() == Form1::Nessuno;
}

void showItem(QAction* item, const QString& caption) {
    item->setText(caption);
    item->setVisible(true);
}

// Hides an item only while it is enabled, which spares a disabled placeholder.
void hideIfEnabled(QAction* item) {
    if (item->isEnabled())
        item->setVisible(false);
}

// The pin index goes into the editor's Tag as decimal text; for example, k 5 gives "5". The window
// is then shown, raised and given focus, so an editor that is already open comes to the front.
void showEditor(QWidget& editor, const QString& caption, int k, QString& tag) {
    editor.setWindowTitle(caption);
    tag = QString::number(k);
    editor.show();
    editor.raise();
    editor.activateWindow();
}

} // namespace

void Form1::InizializzaMenu() {
    bool anyAbsent = false, anyPresent = false, anyOutput = false, anyInput = false,
         anyAnalog = false;
    for (int k = 0; k < PinCount; ++k) {
        const size_t i = size_t(k);
        const QString C = pinTitle(k);
        const PinSlot& slot = store_.pin(k);
        if (slot.pointCount <= 0) {
            showItem(mnuGestAddDPin[i], C);
            showItem(mnuGestAddAPin[i], C);
            // The delete and signal-modify items are hidden together, and only while the delete
            // item is enabled, so a disabled delete placeholder keeps both items shown.
            if (mnuGestDelPin[i]->isEnabled()) {
                mnuGestDelPin[i]->setVisible(false);
                mnuSigModPin[i]->setVisible(false);
            }
            hideIfEnabled(mnuGestModPin[i]);
            hideIfEnabled(mnuSigAddDPin[i]);
            hideIfEnabled(mnuSigAddAPin[i]);
            anyAbsent = true;
            continue;
        }
        if (slot.type == Analog)
            anyAnalog = true;
        anyPresent = true;
        showItem(mnuGestDelPin[i], C);
        showItem(mnuSigModPin[i], C);
        if (slot.type == Output) {
            anyOutput = true;
            showItem(mnuGestModPin[i], C);
            // Only taking back a change of type turns an input into an output again.
            hideIfEnabled(mnuSigAddDPin[i]);
            hideIfEnabled(mnuSigAddAPin[i]);
        } else if (slot.type == Analog) {
            showItem(mnuSigAddAPin[i], C);
            hideIfEnabled(mnuSigAddDPin[i]);
            hideIfEnabled(mnuGestModPin[i]);
        } else {
            anyInput = true;
            showItem(mnuSigAddDPin[i], C);
            hideIfEnabled(mnuSigAddAPin[i]);
            hideIfEnabled(mnuGestModPin[i]);
        }
        hideIfEnabled(mnuGestAddDPin[i]);
        hideIfEnabled(mnuGestAddAPin[i]);
    }

    // Item 0 is pin A0's entry and the list's placeholder.
    auto settle = [](bool flag, std::initializer_list<QAction*> items) {
        if (!flag)
            return;
        // The placeholder is judged from the first item alone. If A0 itself qualified, showItem
        // already gave item 0 its pin title, so the items are enabled. Otherwise they still read
        // "Nessuno" and are hidden, because the flag proves a real entry is listed.
        const bool placeholder = isPlaceholder(*items.begin());
        for (QAction* item : items) {
            if (placeholder)
                item->setVisible(false);
            else
                item->setEnabled(true);
        }
    };
    settle(anyPresent, {mnuGestDelPin[0], mnuSigModPin[0]});
    settle(anyAnalog, {mnuSigAddAPin[0]});
    settle(anyInput, {mnuSigAddDPin[0]});
    settle(anyOutput, {mnuGestModPin[0]});
    settle(anyAbsent, {mnuGestAddDPin[0], mnuGestAddAPin[0]});

    // Only one analog pin can be created through the menus.
    if (anyAnalog) {
        // The analog add list is left with only this disabled placeholder, which the next pass's
        // hideIfEnabled calls leave alone.
        mnuGestAddAPin[0]->setEnabled(false);
        mnuGestAddAPin[0]->setVisible(true);
        mnuGestAddAPin[0]->setText(Nessuno);
        for (int k = 1; k < PinCount; ++k)
            mnuGestAddAPin[size_t(k)]->setVisible(false);
    }

    // The add lists never offer a present pin: while A0 is present their item 0 shows at most
    // as a disabled placeholder.
    if (store_.pin(0).pointCount > 0) {
        hideIfEnabled(mnuGestAddDPin[0]);
        hideIfEnabled(mnuGestAddAPin[0]);
    }
}

void Form1::mnuGestPref_Click() {
    form2_->show();
    form2_->raise();
    form2_->activateWindow();
}

// The pin's first point becomes {0, 0} and the count becomes 1, so any older points after it stop
// counting.
static void createPin(SignalStore& store, int k, int16_t type) {
    PinSlot& slot = store.pin(k);
    store.points[portOf(k)][bitOf(k)][0] = {0, 0};
    slot.pointCount = 1;
    slot.type = type;
}

void Form1::mnuGestAddDPin_Click(int Index) {
    // The index is both the clicked item and the pin, because item k of each list stands for pin
    // k.
    const StoreCommand command(store_, QStringLiteral("creazione"), Index);
    createPin(store_, Index, Input);
    InizializzaMenu();
    documentModified = true;
}

void Form1::mnuGestAddAPin_Click(int Index) {
    const StoreCommand command(store_, QStringLiteral("creazione"), Index);
    createPin(store_, Index, Analog);
    InizializzaMenu();
    documentModified = true;
}

void Form1::mnuGestDelPin_Click(int Index) {
    const QString text = QStringLiteral("Il Pin ") + pinLetterDigit(Index) +
                         QStringLiteral(" verrà eliminato con il relativo segnale !");
    if (platform_.messageBox(text, MsgButtons::YesNo, MsgIcon::Information,
                             QStringLiteral("Attenzione: Eliminazione Pin.")) != AnswerYes)
        return;
    const StoreCommand command(store_, QStringLiteral("eliminazione"), Index);
    // Deleting only zeroes the count; the points stay in the store until a later create overwrites
    // the first one.
    store_.pin(Index).pointCount = 0;
    // The configuration dialog is refreshed before the menus, and the surface is cleared because
    // the pin's trace must disappear.
    form2_->InizializzaForm2();
    InizializzaMenu();
    surface->clear();
    surface->requestRedraw();
    documentModified = true;
}

void Form1::mnuGestModPin_Click(int Index) {
    const StoreCommand command(store_, QStringLiteral("cambio tipo"), Index);
    // Only an output's entry is shown in this list, so the command always turns an output into an
    // input.
    store_.pin(Index).type = Input;
    InizializzaMenu();
    documentModified = true;
}

void Form1::mnuSigAddDPin_Click(int Index) {
    showEditor(*form3_,
               QStringLiteral("Aggiungi valore digitale (PIN ") + pinLetterDigit(Index) +
                   QLatin1Char(')'),
               Index, form3_->Tag);
    // The document counts as modified as soon as the editor opens, even if no value is entered
    // afterwards.
    documentModified = true;
}

void Form1::mnuSigAddAPin_Click(int Index) {
    showEditor(*form4_,
               QStringLiteral("Aggiungi valore analagico (PIN ") + pinLetterDigit(Index) +
                   QLatin1Char(')'),
               Index, form4_->Tag);
    documentModified = true;
}

void Form1::mnuSigModPin_Click(int Index) {
    // The editor's caption names the kind of values from the pin's type: an analog pin reads
    // "analogici", and any other type reads "digitali".
    const QString kind =
        store_.pin(Index).type == Analog ? QStringLiteral("analogici") : QStringLiteral("digitali");
    showEditor(*form5_,
               QStringLiteral("Modifica valori ") + kind + QStringLiteral(" (PIN ") +
                   pinLetterDigit(Index) + QLatin1Char(')'),
               Index, form5_->Tag);
    documentModified = true;
}
