#pragma once

#include "ui/Platform.h"

// Nobody sits at the screen: every box is answered OK, every dialog cancelled.
class NoScreen : public Platform {
public:
    int16_t messageBox(const QString&, MsgButtons, MsgIcon, const QString&) override {
        return AnswerOk;
    }
    void beep() override {}
    FileChoice openFileDialog(const QString&, int) override { return {}; }
    FileChoice saveFileDialog(const QString&, int) override { return {}; }
    void endProgram() override {}
};
