/*
 * Drives the VCD import through its menu item in a full application fixture, with the mapping
 * dialog replaced by a lambda stored in askMapping and the file and message boxes handled by the
 * fixture's scripted platform. Each import test sets askMapping and queues a file before
 * triggering mnuViewImportVcd. It then checks the store, the pin configuration form, the undo menu
 * and the boxes the platform recorded. One test runs the real mapping dialog instead, answering it
 * from a zero-delay timer that fires inside its modal loop.
 */
#include "history/EditMenu.h"
#include "importvcd/VcdImportMenu.h"
#include "mainwindow/Form1.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A dump with three variables under scope top: a 1-bit PORTA[2] that goes 1, 0 and x at 0, 5000
// and 7000 ns, an 8-bit level that goes b00010000 then b11, and a clk whose name suggests no pin,
// so the import reports it as ignored.
const QByteArray Dump = "$timescale 1ns $end $scope module top $end "
                        "$var wire 1 ! PORTA[2] $end $var wire 8 \" level $end "
                        "$var wire 1 # clk $end $upscope $end $enddefinitions $end "
                        "#0 $dumpvars 1! b00010000 \" x# $end #5000 0! b11 \" 1# #7000 x!\n";

} // namespace

class ImportMenuTest : public QObject {
    Q_OBJECT
private slots:
    // The mapping dialog gets the names' suggestions and the dump's unit; the import is one step
    // that undo takes back whole.
    void importIsOneUndoableStep() {
        AppFixture f;
        SignalStore& store = f.app->store();
        // Pin 2 starts with one analog point of value 99 at time 0, which the import must replace
        // and undo must bring back.
        store.pin(2) = {1, Analog};
        store.points[0][2][0] = {99, 0};
        VcdImportMenu& menu = f.app->vcdImport();
        // The lambda refuses unless it gets the suggested mapping (PORTA[2] on pin 2, the others
        // on -1) and the dump's 1ns timescale; a refusal would leave no completion box and fail
        // the first check. It then maps level to port 2 bit 7 and reads times in microseconds, so
        // the change at 5000 ns is stored at time 5.
        menu.askMapping = [](const VcdDump& dump, std::vector<int>& pins, VcdTimescale& unit) {
            if (pins != std::vector<int>{2, -1, -1} || unit != VcdTimescale::Nanosecond ||
                dump.variables.size() != 3)
                return false;
            pins[1] = pinIndexOf(2, 7);
            unit = VcdTimescale::Microsecond;
            return true;
        };
        f.platform.files << f.writeFile(QStringLiteral("in.vcd"), Dump);
        menu.mnuViewImportVcd->trigger();
        QCOMPARE(f.platform.boxes.size(), 1);
        // The box holds a heading and then one report line per variable, joined by \r, with mapped
        // signals first and the ignored clk last.
        QCOMPARE(f.platform.boxes[0].text,
                 QStringLiteral("Importazione completata.\r"
                                "PIN A2 <- top.PORTA[2]: 3 punti, 1 valore x o z letto come 0.\r"
                                "PIN C7 <- top.level: 2 punti.\rtop.clk: ignorato."));
        // Three points replace pin 2's single analog point, and the 1-bit variable makes the pin
        // an Input; the 8-bit level lands on pin 23 as Analog, its second value b11 being 3.
        QCOMPARE(store.pin(2).pointCount, int16_t(3));
        QCOMPARE(store.pin(2).type, int16_t(Input));
        QCOMPARE(store.points[0][2][1].time, 5);
        QCOMPARE(store.pin(23).type, int16_t(Analog));
        QCOMPARE(store.points[2][7][1].value, int16_t(3));
        QVERIFY(f.app->form2().Check1[23]->isChecked());
        QVERIFY(f.app->form1().documentModified);
        EditMenu& edit = f.app->editMenu();
        // The whole import is one history entry, so a single undo puts back pin 2's old point with
        // value 99 and empties pin 23.
        QCOMPARE(edit.mnuEditUndo->text(), QStringLiteral("&Annulla importazione VCD"));
        edit.mnuEditUndo_Click();
        QCOMPARE(store.pin(2).pointCount, int16_t(1));
        QCOMPARE(store.points[0][2][0].value, int16_t(99));
        QCOMPARE(store.pin(23).pointCount, int16_t(0));
    }

    // The dialog shows the suggestions and gives back what the person chose.
    void mappingDialogGivesTheChoices() {
        const VcdDump dump = readVcd("$timescale 1ms $end $var wire 1 ! PA3 $end "
                                     "$var wire 8 \" lvl $end $enddefinitions $end");
        std::vector<int> pins = suggestedMapping(dump);
        VcdTimescale unit = VcdTimescale::Millisecond;
        QStringList shown;
        // A zero-delay timer fires once runMappingDialog's modal loop is running, so the lambda
        // finds the dialog as the active modal widget, reads the three boxes, changes two of them
        // and presses Ok.
        QTimer::singleShot(0, this, [&shown] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            auto* first = dialog->findChild<QComboBox*>(QStringLiteral("Pin(0)"));
            auto* second = dialog->findChild<QComboBox*>(QStringLiteral("Pin(1)"));
            auto* units = dialog->findChild<QComboBox*>(QStringLiteral("Unit"));
            if (!first || !second || !units)
                return;
            shown << first->currentText() << second->currentText() << units->currentText();
            second->setCurrentIndex(second->findData(pinIndexOf(2, 1)));
            // Index 0 of the unit box is the nanosecond choice, as the final comparison on unit
            // expects.
            units->setCurrentIndex(0);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        QVERIFY(runMappingDialog(nullptr, dump, pins, unit));
        // PA3 is suggested as PIN A3, lvl has no suggestion and shows Ignora, and the unit box
        // starts at the dump's 1 ms.
        QCOMPARE(shown, QStringList({QStringLiteral("PIN A3"), QStringLiteral("Ignora"),
                                     QStringLiteral("1 ms")}));
        QCOMPARE(pins, (std::vector<int>{3, pinIndexOf(2, 1)}));
        QCOMPARE(unit, VcdTimescale::Nanosecond);
    }

    // A refused, unreadable or cancelled import changes nothing and leaves no step.
    void nothingChanges_data() {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("warning");
        // With a 1 s timescale, the change at #2 falls past 999999 in the unit the menu proposes,
        // so the whole import is refused.
        QTest::newRow("refused") << QByteArray("$timescale 1 s $end $var wire 1 ! PA0 $end "
                                               "$enddefinitions $end #0 1! #2 0!")
                                 << true
                                 << QStringLiteral("Il PIN A0 (PA0) ha tempi oltre 999999: nulla è "
                                                   "stato importato.");
        QTest::newRow("unreadable") << QByteArray("$var wire 1 ! PA0 $end") << true
                                    << QStringLiteral("Riga 1: manca $enddefinitions.");
        QTest::newRow("nothing mapped")
            << QByteArray("$var wire 1 ! x $end $enddefinitions $end") << true
            << QStringLiteral("Nessun segnale assegnato a un pin");
        QTest::newRow("cancelled")
            << QByteArray("$var wire 1 ! PA0 $end $enddefinitions $end") << false << QString();
        // The dialog's choices put both signals on PIN A0.
        QTest::newRow("two on one pin")
            << QByteArray("$var wire 1 ! x $end $var wire 1 \" y $end $enddefinitions $end "
                          "#0 1! 0\"")
            << true << QStringLiteral("x e y vanno entrambi al PIN A0.");
        QTest::newRow("past a limit")
            << "$scope module " + QByteArray(VcdMaxName + 1, 's') +
                   " $end $var wire 1 ! PA0 $end $enddefinitions $end"
            << true << QStringLiteral("Riga 1: nome più lungo di 256 caratteri.");
    }
    void nothingChanges() {
        QFETCH(QByteArray, dump);
        QFETCH(bool, answer);
        QFETCH(QString, warning);
        AppFixture f;
        f.app->vcdImport().askMapping = [answer](const VcdDump&, std::vector<int>& pins,
                                                 VcdTimescale&) {
            // Only the two-variable row has two entries, and putting both on pin 0 produces the
            // refusal for two signals on one pin.
            if (pins.size() == 2)
                pins.assign(2, 0);
            return answer;
        };
        f.platform.files << f.writeFile(QStringLiteral("in.vcd"), dump);
        f.app->vcdImport().mnuViewImportVcd->trigger();
        // Pin 0 is where each mapped row would write, so a zero count here and a disabled undo
        // show that nothing was applied and no step was recorded.
        QCOMPARE(f.app->store().pin(0).pointCount, int16_t(0));
        QVERIFY(!f.app->editMenu().mnuEditUndo->isEnabled());
        // Only the cancelled row expects no box; each other row expects exactly one warning box
        // whose text contains the row's message.
        QCOMPARE(f.platform.boxes.size(), warning.isEmpty() ? 0 : 1);
        if (!warning.isEmpty()) {
            QCOMPARE(f.platform.boxes[0].icon, MsgIcon::Warning);
            QVERIFY2(f.platform.boxes[0].text.contains(warning),
                     qPrintable(f.platform.boxes[0].text));
        }
    }
};

VELKARO_TEST(ImportMenuTest);
#include "test_importmenu.moc"
