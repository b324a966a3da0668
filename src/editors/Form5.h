#pragma once

#include "editors/EditorForm.h"

class Form5 : public EditorForm {
    Q_OBJECT
public:
    Form5(SignalStore& store, Platform& platform);

    void Form_Activate() override {}

protected:
    void restoreDesign() override {}
};
