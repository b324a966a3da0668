/*
 * Tests that the pin lists in the main window's menus follow the signal store after a reset, after
 * digital and analog pins are added, after an output pin is retyped and after pins are deleted.
 * Each test makes its own AppFixture, triggers actions on Form1 and reads back the store and the
 * scripted platform's boxes and queued answers. shown reduces a PinMenu to the captions of its
 * visible items, so a whole list is checked in one comparison. allPins and without build the
 * expected lists.
 */
#include "editors/Form3.h"
#include "editors/Form4.h"
#include "editors/Form5.h"
#include "mainwindow/Form1.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"

#include <QAction>
#include <QTest>

namespace {

// The items a pin list shows: their captions, "-" after a disabled one.
QStringList shown(const PinMenu& items) {
    // Hidden items are skipped, so only what the user can see is compared. A disabled item gets a
    // trailing "-" so that enabled and disabled captions differ.
    QStringList out;
    for (const QAction* item : items)
        if (item->isVisible())
            out << item->text() + (item->isEnabled() ? QString() : QStringLiteral("-"));
    return out;
}

// Captions for every pin in index order. The tests below treat index 0 as A0, index 3 as A3 and
// index 11 as B3.
QStringList allPins() {
    QStringList out;
    for (int k = 0; k < PinCount; ++k)
        out << QStringLiteral("PIN ") + pinLetterDigit(k);
    return out;
}

// The list is taken by value, so the caller's list is unchanged. removeAll drops every copy of a
// caption, and captions that are not in the list are ignored.
QStringList without(QStringList list, const QStringList& removed) {
    for (const QString& r : removed)
        list.removeAll(r);
    return list;
}

// What shown gives for a list whose only visible item is a disabled "Nessuno".
const QStringList Nessuno{QStringLiteral("Nessuno-")};

} // namespace

class MenusTest : public QObject {
    Q_OBJECT
private slots:
    // With an empty store both add lists offer every pin, and the other five lists show only the
    // placeholder.
    void afterReset() {
        AppFixture f;
        Form1& w = f.app->form1();
        QCOMPARE(shown(w.mnuGestAddDPin), allPins());
        QCOMPARE(shown(w.mnuGestAddAPin), allPins());
        for (const PinMenu* m : {&w.mnuGestDelPin, &w.mnuGestModPin, &w.mnuSigAddDPin,
                                 &w.mnuSigAddAPin, &w.mnuSigModPin})
            QCOMPARE(shown(*m), Nessuno);
        // Object names carry the item index in parentheses, which is what lets a test address an
        // item by pin number.
        QCOMPARE(w.mnuGestAddDPin[11]->objectName(), QStringLiteral("mnuGestAddDPin(11)"));
        QCOMPARE(w.mnuSigModPin[0]->objectName(), QStringLiteral("mnuSigModPin(0)"));
    }

    void addingPins() {
        AppFixture f;
        Form1& w = f.app->form1();
        w.mnuGestAddDPin[11]->trigger(); // B3
        QVERIFY(w.documentModified);
        const PinSlot& b3 = f.app->store().pin(11);
        QCOMPARE(b3.pointCount, int16_t(1));
        QCOMPARE(b3.type, int16_t(Input));
        // Points are indexed by port and bit, so pin 11 (B3) is points[1][3]. The new pin's first
        // point has time 0 and value 0.
        QCOMPARE(f.app->store().points[1][3][0].time, 0);
        QCOMPARE(f.app->store().points[1][3][0].value, int16_t(0));
        const QStringList b3Only{QStringLiteral("PIN B3")};
        QCOMPARE(shown(w.mnuGestAddDPin), without(allPins(), b3Only));
        QCOMPARE(shown(w.mnuGestAddAPin), without(allPins(), b3Only));
        QCOMPARE(shown(w.mnuGestDelPin), b3Only);
        QCOMPARE(shown(w.mnuSigModPin), b3Only);
        QCOMPARE(shown(w.mnuSigAddDPin), b3Only);
        // A newly added digital pin is an input. It is not offered for retyping, and it is not
        // offered for analog values.
        QCOMPARE(shown(w.mnuGestModPin), Nessuno);
        QCOMPARE(shown(w.mnuSigAddAPin), Nessuno);

        w.mnuGestAddDPin[0]->trigger(); // A0: item 0 now stands for the pin
        const QStringList a0b3{QStringLiteral("PIN A0"), QStringLiteral("PIN B3")};
        QCOMPARE(shown(w.mnuGestDelPin), a0b3);
        QCOMPARE(shown(w.mnuSigAddDPin), a0b3);
        QCOMPARE(shown(w.mnuGestAddDPin), without(allPins(), a0b3));

        w.mnuGestAddAPin[2]->trigger(); // A2 analog: no further analog pin can be added
        QCOMPARE(f.app->store().pin(2).type, int16_t(Analog));
        QCOMPARE(shown(w.mnuGestAddAPin), Nessuno);
        QCOMPARE(shown(w.mnuSigAddAPin), QStringList{QStringLiteral("PIN A2")});
        // The analog pin also leaves the digital add list, so each pin appears in at most one
        // place among the add lists.
        QCOMPARE(shown(w.mnuGestAddDPin),
                 without(allPins(), a0b3 + QStringList{QStringLiteral("PIN A2")}));
        QVERIFY(f.platform.unexpected.isEmpty());
    }

    void addAnalogListNeverOffersPresentA0() {
        AppFixture f;
        Form1& w = f.app->form1();
        w.mnuGestAddDPin[0]->trigger();  // A0 digital
        w.mnuGestAddAPin[5]->trigger();  // A5 analog
        f.platform.answers << AnswerYes; // delete A5
        w.mnuGestDelPin[5]->trigger();
        // Deleting the only analog pin opens the analog list again. A0 is still left out because
        // it is present as a digital pin with its one point.
        QCOMPARE(shown(w.mnuGestAddAPin), without(allPins(), {QStringLiteral("PIN A0")}));
        QCOMPARE(shown(w.mnuGestAddDPin), without(allPins(), {QStringLiteral("PIN A0")}));
        QCOMPARE(f.app->store().pin(0).pointCount, int16_t(1));
    }

    void deletingAndRetyping() {
        AppFixture f;
        Form1& w = f.app->form1();
        SignalStore& s = f.app->store();
        // An output pin, as a pin file declares it.
        s.points[0][3][0] = {0, 0};
        // The store is written directly as pointCount 1 with type Output. That bypasses the menus,
        // so InizializzaMenu has to rebuild the lists.
        s.pin(3) = {1, Output};
        w.InizializzaMenu();
        QCOMPARE(shown(w.mnuGestModPin), QStringList{QStringLiteral("PIN A3")});
        QCOMPARE(shown(w.mnuSigAddDPin), Nessuno);

        w.documentModified = false;
        // Retyping turns Output into Input. The pin then leaves the retype list and becomes
        // available for digital values.
        w.mnuGestModPin[3]->trigger();
        QCOMPARE(s.pin(3).type, int16_t(Input));
        QVERIFY(w.documentModified);
        QCOMPARE(shown(w.mnuGestModPin), QStringList());
        QCOMPARE(shown(w.mnuSigAddDPin), QStringList{QStringLiteral("PIN A3")});

        // No keeps everything, including the unsaved-changes flag.
        w.documentModified = false;
        // The queued answer is used by the confirmation box that the delete command raises.
        f.platform.answers << AnswerNo;
        w.mnuGestDelPin[3]->trigger();
        QCOMPARE(s.pin(3).pointCount, int16_t(1));
        QVERIFY(!w.documentModified);
        QCOMPARE(f.platform.boxes.size(), 1);
        const ScriptedPlatform::Box& box = f.platform.boxes.constFirst();
        QCOMPARE(box.text, QStringLiteral("Il Pin A3 verrà eliminato con il relativo segnale !"));
        QCOMPARE(box.title, QStringLiteral("Attenzione: Eliminazione Pin."));
        QCOMPARE(box.icon, MsgIcon::Information);
        QCOMPARE(box.buttons, MsgButtons::YesNo);

        // Deleting the last pin leaves the pin lists without any item.
        f.platform.answers << AnswerYes;
        w.mnuGestDelPin[3]->trigger();
        QCOMPARE(s.pin(3).pointCount, int16_t(0));
        QVERIFY(w.documentModified);
        for (const PinMenu* m : {&w.mnuGestDelPin, &w.mnuSigModPin, &w.mnuSigAddDPin})
            QCOMPARE(shown(*m), QStringList());
        QCOMPARE(shown(w.mnuGestAddDPin), allPins());
        QVERIFY(f.platform.unexpected.isEmpty());
    }

    // The editor column picks the command: 3 adds digital values, 4 adds analog values, 5 modifies
    // values of either type. Each expected caption names pin B3.
    void editorsGetCaptionAndTag_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("editor");
        QTest::addColumn<QString>("caption");
        QTest::newRow("digital") << int(Input) << 3
                                 << QStringLiteral("Aggiungi valore digitale (PIN B3)");
        QTest::newRow("analog") << int(Analog) << 4
                                << QStringLiteral("Aggiungi valore analagico (PIN B3)");
        QTest::newRow("modify digital")
            << int(Input) << 5 << QStringLiteral("Modifica valori digitali (PIN B3)");
        QTest::newRow("modify analog")
            << int(Analog) << 5 << QStringLiteral("Modifica valori analogici (PIN B3)");
    }
    void editorsGetCaptionAndTag() {
        QFETCH(int, type);
        QFETCH(int, editor);
        QFETCH(QString, caption);
        AppFixture f;
        Form1& w = f.app->form1();
        (type == Analog ? w.mnuGestAddAPin : w.mnuGestAddDPin)[11]->trigger();
        // The flag is cleared so that the last check shows that opening an editor sets the flag by
        // itself.
        w.documentModified = false;
        QWidget* dialog = nullptr;
        QString tag;
        if (editor == 3) {
            w.mnuSigAddDPin[11]->trigger();
            dialog = &f.app->form3();
            tag = f.app->form3().Tag;
        } else if (editor == 4) {
            w.mnuSigAddAPin[11]->trigger();
            dialog = &f.app->form4();
            tag = f.app->form4().Tag;
        } else {
            w.mnuSigModPin[11]->trigger();
            dialog = &f.app->form5();
            tag = f.app->form5().Tag;
        }
        QCOMPARE(dialog->windowTitle(), caption);
        // Tag holds the pin index as text.
        QCOMPARE(tag, QStringLiteral("11"));
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QVERIFY(w.documentModified);
    }
};
VELKARO_TEST(MenusTest);
#include "test_menus.moc"
