#pragma once

#include "ui/Platform.h"

// The real platform: QMessageBox, the system beep and Qt's file dialogs.
class QtPlatform : public Platform {
public:
    int16_t messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                       const QString& title = AppTitle) override;
    void beep() override;
    FileChoice openFileDialog(const QString& filter, int flags) override;
    FileChoice saveFileDialog(const QString& filter, int flags) override;
    void endProgram() override;
    std::unique_ptr<Progress> startProgress(const QString& text) override;

    // How long a task runs before its progress dialog shows, in milliseconds.
    int progressDelay = 500;
};
