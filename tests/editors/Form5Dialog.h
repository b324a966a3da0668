#pragma once

#include "editors/Form5.h"
#include "editors/form5_points.h"
#include "signal/SignalStore.h"
#include "support/ScriptedPlatform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <memory>

// The modify dialog on its own store, for the dialog's tests and the browsing's.
namespace {

constexpr int PinB3 = 11;

const QString TimeWarning = QStringLiteral("Tempo errato, valore scorretto!");
const QString ValueWarning = QStringLiteral("Valore errato, valore scorretto!");
const QString IntervalWarning =
    QStringLiteral("Intervallo errato, deve essere successivo al primo!");
const QString ScaleWarning =
    QStringLiteral("L'area in cui copiare fuoriesce dalla scala dei tempi gestiti !");
const QString ClearQuestion =
    QStringLiteral("Effettuo le modifiche apportate prima di svuotare l'intervallo selezionato ?");
const QString MoveQuestion =
    QStringLiteral("Effettuo le modifiche apportate prima di eseguire l'operazione ?");
const QString ClearConfirmation = QStringLiteral("Attenzione: Svuoto l'intervallo indicato ?");

// n points at times 0, 10, 20, ..., values alternating from 0.
QString ramp(int n) {
    QStringList out;
    for (int k = 0; k < n; ++k)
        out << QStringLiteral("%1:%2").arg(10 * k).arg(k % 2);
    return out.join(QLatin1Char(' '));
}

// A fresh store and dialog on pin B3. The dialog talks to the scripted platform unless another
// one is given.
class Dialog {
public:
    explicit Dialog(Platform* other = nullptr)
        : platform(other ? *other : scripted), store(std::make_unique<SignalStore>(platform)),
          form(*store, platform) {}

    ScriptedPlatform scripted;
    Platform& platform;
    std::unique_ptr<SignalStore> store;
    Form5 form;

    // Pin B3 holds the points, as the menu opens the dialog on it.
    void open(const QString& points, int16_t type = Input) {
        const std::vector<SignalPoint> p = pointsOf(points);
        std::copy(p.begin(), p.end(), store->points[1][3]);
        store->pin(PinB3) = {int16_t(p.size()), type};
        form.Tag = QString::number(PinB3);
        form.Form_Activate();
    }
    QString pin() const { return textOf(store->points[1][3], store->pin(PinB3).pointCount); }

    void mode(int Index) { form.Option1[size_t(Index)]->click(); }
    // Types into row i and leaves it, as a focus move out of the time field would.
    void editRow(int i, const QString& time, const QString& value) {
        form.Text3[size_t(i)]->setText(time);
        form.Text4[size_t(i)]->setText(value);
        form.Text3_LostFocus(i);
    }
    // Row i as "label time value", with "-" after a disabled time field.
    QString row(int i) const {
        const QLineEdit* t = form.Text3[size_t(i)];
        return QStringList{form.Label5[size_t(i)]->text(), t->text(), form.Text4[size_t(i)]->text()}
                   .join(QLatin1Char(' ')) +
               (t->isEnabled() ? QString() : QStringLiteral("-"));
    }
    int edited() const {
        return int(std::count(form.pointEdited.begin(), form.pointEdited.end(), true));
    }
    // The working copy of the pin's points equals the store's, with nothing pending.
    bool workMatchesStore() const {
        const int n = store->pin(PinB3).pointCount;
        return edited() == 0 && textOf(form.workPoints.data(), n) == pin();
    }

    void runCommand(QLineEdit* a, QLineEdit* b, QLineEdit* c, const QStringList& texts) {
        QLineEdit* fields[] = {a, b, c};
        for (int k = 0; k < texts.size(); ++k)
            fields[k]->setText(texts[k]);
        form.Command1->click();
    }
    void clear(const QString& from, const QString& to) {
        runCommand(form.Text1, form.Text2, nullptr, {from, to});
    }
    void move(const QString& from, const QString& to, const QString& dest) {
        mode(Form5::MoveMode);
        runCommand(form.Text5, form.Text6, form.Text7, {from, to, dest});
    }
};

void verifyBoxes(const ScriptedPlatform& p, const QStringList& texts) {
    QStringList shown;
    for (const ScriptedPlatform::Box& b : p.boxes) {
        shown << b.text;
        QCOMPARE(b.title, QStringLiteral("Velkaro"));
        if (b.text == ClearQuestion || b.text == MoveQuestion) {
            QCOMPARE(b.icon, MsgIcon::Question);
            QCOMPARE(b.buttons, MsgButtons::OkCancel);
        } else if (b.text == ClearConfirmation) {
            QCOMPARE(b.icon, MsgIcon::Warning);
            QCOMPARE(b.buttons, MsgButtons::YesNo);
        } else {
            QCOMPARE(b.icon, MsgIcon::Warning);
            QCOMPARE(b.buttons, MsgButtons::Ok);
        }
    }
    QCOMPARE(shown, texts);
    QVERIFY2(p.unexpected.isEmpty(), qPrintable(p.unexpected.join(QLatin1Char('\n'))));
}

} // namespace
