#include "editors/Form5.h"

#include "ui/Twips.h"

Form5::Form5(SignalStore& store, Platform& platform) : EditorForm(store, platform) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Modifica valori"));
    setGeometry(px(1830), px(840), px(5310), px(6000));
}
