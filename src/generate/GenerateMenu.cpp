#include "generate/GenerateMenu.h"

#include "history/EditMenu.h"
#include "mainwindow/Form1.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

GenerateMenu::GenerateMenu(GenerateContext context, EditMenu& editMenu)
    : portDialog(std::make_unique<PortBytesDialog>(context)),
      uartDialog(std::make_unique<UartDialog>(context)),
      spiDialog(std::make_unique<SpiDialog>(context)) {
    Form1& form1 = context.form1;
    mnuGen = form1.menuBar()->addMenu(QStringLiteral("&Genera"));
    mnuGen->setObjectName(QStringLiteral("mnuGen"));
    const auto item = [this](const char* name, const QString& caption, QDialog* dialog) {
        QAction* a = mnuGen->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, dialog, [dialog] {
            dialog->show();
            dialog->raise();
            dialog->activateWindow();
        });
        return a;
    };
    mnuGenPort = item("mnuGenPort", QStringLiteral("&Byte su porta ..."), portDialog.get());
    mnuGenUart = item("mnuGenUart", QStringLiteral("Seriale &UART ..."), uartDialog.get());
    mnuGenSpi = item("mnuGenSpi", QStringLiteral("&SPI ..."), spiDialog.get());
    for (GeneratorDialog* dialog : std::initializer_list<GeneratorDialog*>{
             portDialog.get(), uartDialog.get(), spiDialog.get()})
        connect(&editMenu, &EditMenu::storeChanged, dialog, &GeneratorDialog::storeChanged);
}

GenerateMenu::~GenerateMenu() = default;
