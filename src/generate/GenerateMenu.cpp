/*
 * Builds the generate menu through the main view and ties each of its three items to a dialog held
 * in a LazyForm. For each dialog, the constructor registers a hook that connects a made dialog to
 * the document's changed signal, and adds an action that shows, raises and activates that dialog.
 */
#include "generate/GenerateMenu.h"

#include "view/Document.h"
#include "view/MainView.h"

#include <QAction>
#include <QMenu>

GenerateMenu::GenerateMenu(GenerateContext context)
    : portDialog([context] { return std::make_unique<PortBytesDialog>(context); }),
      uartDialog([context] { return std::make_unique<UartDialog>(context); }),
      spiDialog([context] { return std::make_unique<SpiDialog>(context); }) {
    mnuGen = context.view.addMenu(MenuPlace::Generate, QStringLiteral("&Genera"),
                                  QStringLiteral("mnuGen"));
    Document& document = context.document;
    // The hook passed to whenMade is what connects each made dialog's storeChanged to
    // Document::changed.
    const auto item = [this, &document](const char* name, const QString& caption, auto& dialog) {
        dialog.whenMade([&document](GeneratorDialog& made) {
            connect(&document, &Document::changed, &made, &GeneratorDialog::storeChanged);
        });
        QAction* a = mnuGen->addAction(caption);
        a->setObjectName(QLatin1String(name));
        // Going through dialog-> is what makes the dialog on the first choice; raise and
        // activateWindow bring an already open one to the front.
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
