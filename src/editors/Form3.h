#pragma once

#include "editors/EditorForm.h"

class Form3 : public EditorForm {
    Q_OBJECT
public:
    Form3(SignalStore& store, Platform& platform);

    void Form_Activate() override {}

protected:
    void restoreDesign() override {}
};
