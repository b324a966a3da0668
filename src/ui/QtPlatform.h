#pragma once

#include "ui/Platform.h"

// The real platform: QMessageBox, the system beep and Qt's file dialogs.
class QtPlatform : public Platform {
public:
    int16_t messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                       const QString& title = AppTitle) override;
    void beep() override;
    int16_t messageBoxWithDetails(const QString& text, const QString& details, MsgButtons buttons,
                                  MsgIcon icon, const QString& title = AppTitle) override;
    int chooseOption(const QString& title, const QString& label, const QStringList& options,
                     int preset) override;
    FileChoice openFileDialog(const QString& filter, int flags) override;
    FileChoice saveFileDialog(const QString& filter, int flags) override;
    void endProgram() override;

private:
    QString details_; // the details of the box being shown; empty for a plain box
};
