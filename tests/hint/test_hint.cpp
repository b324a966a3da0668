#include "hint/HiddenPinHint.h"
#include "history/EditMenu.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1View.h"
#include "mainwindow/test_view_support.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

constexpr int PA1 = 1, PA2 = 2, PB0 = 8;

bool hintShown(Application& app, const HiddenPinHint& hint) {
    return hint.hint && hint.hint->isVisibleTo(&app.form1());
}

// One value added to a pin through the history, as the value editors add them.
void addValue(SignalStore& store, int pin) {
    const StoreCommand bracket(store, QStringLiteral("aggiunta valori"), pin);
    store.insertPoint(int16_t(portOf(pin)), int16_t(bitOf(pin)), 700, 1);
}

} // namespace

class HiddenPinHintTest : public QObject {
    Q_OBJECT

private slots:
    // A pin made from the menu starts hidden: the hint names it, and its button ticks it in
    // the dialog and draws it.
    void newPinFromTheMenu() {
        AppFixture f;
        Form1& w = f.app->form1();
        HiddenPinHint& hint = f.app->hiddenPinHint();
        w.mnuGestAddDPin[PA2]->trigger();
        QTRY_VERIFY(hintShown(*f.app, hint));
        QCOMPARE(hint.hintText->text(),
                 QStringLiteral("PIN A2 non è visibile: Gestione Pin → Preferenze ..."));
        QVERIFY(!f.app->form2().Check1[PA2]->isChecked());
        hint.hintShow->click();
        QVERIFY(f.app->form2().Check1[PA2]->isEnabled());
        QVERIFY(f.app->form2().Check1[PA2]->isChecked());
        QVERIFY(!hintShown(*f.app, hint));
        QVERIFY(w.surface->redrawPending());
        drawAt(w, 700, 400);
        QCOMPARE(labelCaption(w.WaveInfo[1]), QStringLiteral("PIN A2\rIn/Binario"));
        QVERIFY(w.WaveInfo[1]->isVisibleTo(&w));
    }

    // Values added to hidden pins are hinted, those of visible pins not; taking a change back
    // or ticking the pin in the dialog ends the hint.
    void valuesAddedToHiddenPins() {
        AppFixture f;
        SignalStore& store = f.app->store();
        HiddenPinHint& hint = f.app->hiddenPinHint();
        putPin(*f.app, PA1, Input, {{0, 0}}, false, QStringLiteral("1"));
        putPin(*f.app, PB0, Input, {{0, 0}}, false, QStringLiteral("2"));
        putPin(*f.app, PA2, Input, {{0, 0}}, true, QStringLiteral("3"));

        addValue(store, PA2);
        QTest::qWait(0);
        QVERIFY(!hintShown(*f.app, hint));

        addValue(store, PB0);
        QTRY_VERIFY(hintShown(*f.app, hint));
        QCOMPARE(hint.hintText->text(),
                 QStringLiteral("PIN B0 non è visibile: Gestione Pin → Preferenze ..."));
        f.app->editMenu().mnuEditUndo->trigger();
        QTRY_VERIFY(!hintShown(*f.app, hint));

        {
            const StoreCommand both(store, QStringLiteral("generazione"), AllPins);
            store.insertPoint(0, 1, 700, 1);
            store.insertPoint(1, 0, 700, 1);
        }
        QTRY_VERIFY(hintShown(*f.app, hint));
        QCOMPARE(hint.hintText->text(),
                 QStringLiteral("PIN A1, PIN B0 non sono visibili: Gestione Pin → Preferenze ..."));
        f.app->form2().Check1[PA1]->setChecked(true);
        QCOMPARE(hint.hintText->text(),
                 QStringLiteral("PIN B0 non è visibile: Gestione Pin → Preferenze ..."));
        f.app->form2().Check1[PB0]->setChecked(true);
        QVERIFY(!hintShown(*f.app, hint));
    }
};

VELKARO_TEST(HiddenPinHintTest);
#include "test_hint.moc"
