/*
 * Adds an import command to the View menu that reads a value change dump into the document. A
 * click asks for an existing file, and importFile reads it, presets a pin for each signal and a
 * time unit, and hands both to askMapping; by default that runs runMappingDialog over the main
 * window, but it is a public member and can be replaced. The chosen mapping is first imported into
 * a throwaway SignalStore so that a refusal only shows its warning. Only then is it imported again
 * into the document's store inside one StoreCommand, after which the pin dialog, the menus and the
 * view are refreshed and the document is marked modified.
 */
#include "importvcd/VcdImportMenu.h"

#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "ui/Platform.h"
#include "view/Document.h"
#include "view/MainView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

namespace {

const QString VcdFilter = QStringLiteral("File VCD|*.vcd");

} // namespace

VcdImportMenu::VcdImportMenu(MainView& view, Document& document, Platform& platform)
    : store_(document.store()), platform_(platform), view_(view), document_(document),
      form2_(view.pinConfig()) {
    mnuViewImportVcd = new QAction(QStringLiteral("Im&porta VCD ..."), this);
    mnuViewImportVcd->setObjectName(QStringLiteral("mnuViewImportVcd"));
    // Right after the exports.
    view.addAction(MenuPlace::View, mnuViewImportVcd, MenuSection::ViewImport);
    connect(mnuViewImportVcd, &QAction::triggered, this, &VcdImportMenu::mnuViewImportVcd_Click);
    // The default dialog is parented to the main window; the lambda captures this, so it reads
    // view_ at call time.
    askMapping = [this](const VcdDump& dump, std::vector<int>& pins, VcdTimescale& unit) {
        return runMappingDialog(&view_.window(), dump, pins, unit);
    };
}

void VcdImportMenu::mnuViewImportVcd_Click() {
    const FileChoice choice = platform_.openFileDialog(VcdFilter, DialogFileMustExist);
    if (!choice.cancelled())
        importFile(choice.fullName);
}

bool VcdImportMenu::importFile(const QString& fileName) {
    // Unreadable or malformed text stops here with the reader's message, which names the line it
    // failed on.
    const VcdDump dump = readVcdFile(fileName);
    if (!dump.ok) {
        platform_.messageBox(QStringLiteral("Impossibile importare il file ") + fileName +
                                 QStringLiteral(":\r") + dump.error,
                             MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    if (dump.variables.empty()) {
        platform_.messageBox(QStringLiteral("Il file ") + fileName +
                                 QStringLiteral(" non ha segnali da 1 a 8 bit da importare."),
                             MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    // One suggestion per variable in dump order. The unit is preset only when the dump's timescale
    // is exactly 1 ns, 1 µs or 1 ms; for example, "10 ns" yields -1, and microseconds is offered
    // instead.
    std::vector<int> pins = suggestedMapping(dump);
    const int own = timescaleChoice(dump);
    VcdTimescale unit = own >= 0 ? VcdTimescale(own) : VcdTimescale::Microsecond;
    if (!askMapping(dump, pins, unit))
        return false;
    // Tried on a scratch store first: a refused import (two signals on one pin, none on any, a
    // pin overfilled) leaves no step in the history.
    const VcdImport trial = importVcd(dump, pins, unit, *std::make_unique<SignalStore>(platform_));
    if (!trial.ok) {
        platform_.messageBox(trial.warning, MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    VcdImport done;
    {
        // The braces end the command before the pin dialog and the views are touched, so only the
        // import itself falls inside it.
        StoreCommand command(store_, QStringLiteral("importazione VCD"), AllPins);
        done = importVcd(dump, pins, unit, store_);
    }
    // The imported pins are shown; the dialog and the menus learn of them as after a load.
    for (int pin : done.pins)
        form2_->Check1[size_t(pin)]->setChecked(store_.pin(pin).pointCount > 0);
    form2_->InizializzaForm2();
    view_.refreshMenus();
    view_.redraw();
    document_.setModified(true);
    platform_.messageBox(QStringLiteral("Importazione completata.\r") +
                             done.report.join(QLatin1Char('\r')),
                         MsgButtons::Ok, MsgIcon::Information);
    return true;
}

bool runMappingDialog(QWidget* parent, const VcdDump& dump, std::vector<int>& pins,
                      VcdTimescale& unit) {
    // The mapping dialog is modal and lives on the stack; every widget below is owned by it,
    // directly or through the scroll area.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("VcdMapping"));
    dialog.setWindowTitle(AppTitle);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Pin di ogni segnale:"), &dialog));
    // The list has no parent until setWidget hands it to the scroll area.
    auto* list = new QWidget;
    auto* form = new QFormLayout(list);
    std::vector<QComboBox*> choices;
    for (size_t i = 0; i < dump.variables.size(); ++i) {
        const VcdSignal& s = dump.variables[i];
        auto* box = new QComboBox(list);
        box->setObjectName(QStringLiteral("Pin(%1)").arg(i));
        // Each box starts with an ignore entry whose data is -1, followed by every pin with the
        // pin index as data. findData therefore selects the entry matching the preset, or the
        // ignore entry when pins is shorter than the variable list.
        box->addItem(QStringLiteral("Ignora"), -1);
        for (int pin = 0; pin < PinCount; ++pin)
            box->addItem(pinTitle(pin), pin);
        box->setCurrentIndex(box->findData(i < pins.size() ? pins[i] : -1));
        const QString kind =
            s.width == 1 ? (s.output ? QStringLiteral("uscita") : QStringLiteral("digitale"))
                         : QStringLiteral("%1 bit, analogico").arg(s.width);
        form->addRow(QStringLiteral("%1 (%2)").arg(dump.label(s), kind), box);
        choices.push_back(box);
    }
    auto* scroll = new QScrollArea(&dialog);
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll);
    auto* units = new QFormLayout;
    auto* unitBox = new QComboBox(&dialog);
    unitBox->setObjectName(QStringLiteral("Unit"));
    unitBox->addItems({QStringLiteral("1 ns"), QStringLiteral("1 µs"), QStringLiteral("1 ms")});
    // The unit box's indices 0, 1 and 2 are used directly as VcdTimescale values, in both
    // directions, so their order must match the enum's.
    unitBox->setCurrentIndex(int(unit));
    units->addRow(QStringLiteral("Durata di un'unità di tempo:"), unitBox);
    layout->addLayout(units);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Importa"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // pins is only rewritten on acceptance, with one entry per variable; on cancel, both pins and
    // unit keep their presets.
    pins.assign(dump.variables.size(), -1);
    for (size_t i = 0; i < choices.size(); ++i)
        pins[i] = choices[i]->currentData().toInt();
    unit = VcdTimescale(unitBox->currentIndex());
    return true;
}
