#pragma once

#include "editors/EditorForm.h"

class Form4 : public EditorForm {
    Q_OBJECT
public:
    Form4(SignalStore& store, Platform& platform);

    void Form_Activate() override {}

protected:
    void restoreDesign() override {}
};
