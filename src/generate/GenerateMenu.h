#pragma once

#include "generate/GeneratorDialog.h"

#include <QObject>
#include <memory>

class QAction;
class QMenu;

// The menu "&Genera", at the end of the menu bar: bytes on a port, serial UART frames and an SPI
// transfer, each from its own dialog.
class GenerateMenu : public QObject {
    Q_OBJECT
public:
    explicit GenerateMenu(GenerateContext context);
    ~GenerateMenu() override;

    QMenu* mnuGen = nullptr;
    QAction* mnuGenPort = nullptr;
    QAction* mnuGenUart = nullptr;
    QAction* mnuGenSpi = nullptr;
    // Each made the first time its item is chosen.
    LazyForm<PortBytesDialog> portDialog;
    LazyForm<UartDialog> uartDialog;
    LazyForm<SpiDialog> spiDialog;
};
