#pragma once

#include "ui/LazyForm.h"

#include "importvcd/VcdReader.h"

#include <QObject>
#include <functional>
#include <vector>

class QAction;
class Document;
class Form2;
class MainView;
class Platform;
class SignalStore;

// "Importa VCD ..." in "&Visualizza", beside the exports: a value change dump read into the
// document, each signal given to the pin chosen for it, as one step that can be taken back.
class VcdImportMenu : public QObject {
    Q_OBJECT
public:
    VcdImportMenu(MainView& view, Document& document, Platform& platform);

    void mnuViewImportVcd_Click();
    // Imports a dump read from `fileName`; false, with a warning and nothing changed, when it
    // cannot be read, is cancelled or is refused.
    bool importFile(const QString& fileName);

    // Asks which pin each signal goes to (-1: ignored, preset from the names) and the time
    // unit (preset); false when cancelled.
    std::function<bool(const VcdDump& dump, std::vector<int>& pins, VcdTimescale& unit)> askMapping;

    QAction* mnuViewImportVcd = nullptr;

private:
    SignalStore& store_;
    Platform& platform_;
    MainView& view_;
    Document& document_;
    LazyForm<Form2>& form2_;
};

// The dialog behind askMapping: a pin list per signal and the time unit.
bool runMappingDialog(QWidget* parent, const VcdDump& dump, std::vector<int>& pins,
                      VcdTimescale& unit);
