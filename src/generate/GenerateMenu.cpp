#include "generate/GenerateMenu.h"

#include "history/EditMenu.h"
#include "mainwindow/Form1.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

GenerateMenu::GenerateMenu(GenerateContext context, EditMenu& editMenu)
    : portDialog([context] { return std::make_unique<PortBytesDialog>(context); }),
      uartDialog([context] { return std::make_unique<UartDialog>(context); }),
      spiDialog([context] { return std::make_unique<SpiDialog>(context); }) {
    Form1& form1 = context.form1;
    mnuGen = form1.menuBar()->addMenu(QStringLiteral("&Genera"));
    mnuGen->setObjectName(QStringLiteral("mnuGen"));
    const auto item = [this, &editMenu](const char* name, const QString& caption, auto& dialog) {
        dialog.whenMade([&editMenu](GeneratorDialog& made) {
            connect(&editMenu, &EditMenu::storeChanged, &made, &GeneratorDialog::storeChanged);
        });
        QAction* a = mnuGen->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [&dialog] {
            dialog->show();
            dialog->raise();
            dialog->activateWindow();
        });
        return a;
    };
    mnuGenPort = item("mnuGenPort", QStringLiteral("&Byte su porta ..."), portDialog);
    mnuGenUart = item("mnuGenUart", QStringLiteral("Seriale &UART ..."), uartDialog);
    mnuGenSpi = item("mnuGenSpi", QStringLiteral("&SPI ..."), spiDialog);
}

GenerateMenu::~GenerateMenu() = default;
