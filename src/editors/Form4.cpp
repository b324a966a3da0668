#include "editors/Form4.h"

#include "ui/Twips.h"

Form4::Form4(SignalStore& store, Platform& platform) : EditorForm(store, platform) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Aggiungi valore analagico"));
    setGeometry(px(1830), px(2100), px(5295), px(4425));
}
