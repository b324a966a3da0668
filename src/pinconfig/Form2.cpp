#include "pinconfig/Form2.h"

#include "signal/SignalStore.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

Form2::Form2(SignalStore& store, Platform& platform) : store_(store), platform_(platform) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Velkaro (Configurazione Pin)"));
    for (int i = 0; i < PinCount; ++i) {
        const int top = 600 + 2040 * (i / 8) + 240 * (i % 8);
        auto* name = new QLabel(this);
        name->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        name->setGeometry(px(120), px(top), px(615), px(255));
        Label1[size_t(i)] = name;
        auto* type = new QLabel(this);
        type->setObjectName(QStringLiteral("Tipo(%1)").arg(i));
        type->setGeometry(px(840), px(top), px(900), px(255));
        Tipo[size_t(i)] = type;
        auto* check = new QCheckBox(this);
        check->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        check->setGeometry(px(1920), px(top), px(255), px(255));
        Check1[size_t(i)] = check;
        auto* text = new QLineEdit(QStringLiteral("0"), this);
        text->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        text->setGeometry(px(3720), px(top), px(375), px(285));
        Text1[size_t(i)] = text;
    }
}

void Form2::InizializzaForm2() {
    for (int i = 0; i < PinCount; ++i) {
        const bool present = store_.pin(i).pointCount != 0;
        Label1[size_t(i)]->setText(QStringLiteral("Pin %1 %2").arg(portLetter(portOf(i))).arg(
            bitDigit(bitOf(i))));
        Label1[size_t(i)]->setEnabled(present);
        Tipo[size_t(i)]->setEnabled(present);
        Check1[size_t(i)]->setEnabled(present);
        Text1[size_t(i)]->setEnabled(present);
        if (!present) {
            Check1[size_t(i)]->setChecked(false);
            Text1[size_t(i)]->clear();
        }
    }
    Ordina(2);
}

void Form2::Ordina(int16_t mode) {
    if (mode != 2)
        return;
    int n = 1;
    for (int i = 0; i < PinCount; ++i)
        if (Text1[size_t(i)]->isEnabled())
            Text1[size_t(i)]->setText(QString::number(n++));
}
