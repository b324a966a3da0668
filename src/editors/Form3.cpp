#include "editors/Form3.h"

#include "ui/Twips.h"

Form3::Form3(SignalStore& store, Platform& platform) : EditorForm(store, platform) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Aggiungi valore digitale"));
    setGeometry(px(2325), px(2355), px(5295), px(4200));
}
