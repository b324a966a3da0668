/*
 * Drives the Generate menu's port-bytes, UART and SPI dialogs from end to end through an
 * AppFixture. Each test triggers a menu action, fills the dialog's fields, clicks Genera, and then
 * checks three things: the message boxes the scripted platform recorded, the points that landed in
 * the SignalStore, and the entry on the undo menu. Answers to questions go into f.platform.answers
 * before the click that raises them, in the order the boxes appear. An empty f.platform.unexpected
 * shows that no box went beyond that script. The helpers in the anonymous namespace flatten points
 * and boxes into strings, so a whole sequence compares in one QCOMPARE.
 */
#include "editors/Form5.h"
#include "generate/GenerateMenu.h"
#include "history/EditMenu.h"
#include "mainwindow/Form1.h"
#include "pinconfig/Form2.h"
#include "ports/PortBytes.h"
#include "ports/PortPanel.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/PinLines.h"
#include "support/TestMain.h"
#include "ui/DrawingSurface.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// Builds "time:value" pairs joined by spaces, for example "0:1 1000:0 1104:1". The count comes
// from store.pin(pin).pointCount, and the points are read from points[portOf(pin)][bitOf(pin)], so
// the text stops at the live count.
QString pointsText(const SignalStore& store, int pin) {
    QStringList s;
    for (int k = 0; k < store.pin(pin).pointCount; ++k) {
        const SignalPoint& p = store.points[portOf(pin)][bitOf(pin)][k];
        s << QStringLiteral("%1:%2").arg(p.time).arg(p.value);
    }
    return s.join(QLatin1Char(' '));
}

// Keeps the recorded boxes in the order they were shown, so comparing the list checks both their
// wording and how many there were.
QStringList boxTexts(const ScriptedPlatform& p) {
    QStringList s;
    for (const ScriptedPlatform::Box& b : p.boxes)
        s << b.text;
    return s;
}

// Matches the exact item text; when no item has it, the check fails and names the pin.
void choosePin(QComboBox* box, const char* name) {
    const int i = box->findText(QLatin1String(name));
    QVERIFY2(i >= 0, name);
    box->setCurrentIndex(i);
}

} // namespace

class GenerateDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // The menu is placed by comparing action positions in the menu bar rather than fixed indices.
    // Captions keep their '&' mnemonic markers, so they are compared verbatim.
    void menuAtTheEnd() {
        AppFixture f;
        Form1& w = f.app->form1();
        GenerateMenu& g = f.app->generateMenu();
        // After the menus before it; the help menu comes last of all.
        const QList<QAction*> bar = w.menuBar()->actions();
        QVERIFY(bar.indexOf(g.mnuGen->menuAction()) > bar.indexOf(w.mnuView->menuAction()));
        QCOMPARE(g.mnuGen->title(), QStringLiteral("&Genera"));
        QStringList captions;
        for (const QAction* a : g.mnuGen->actions())
            captions << a->text();
        QCOMPARE(captions,
                 QStringList({QStringLiteral("&Byte su porta ..."),
                              QStringLiteral("Seriale &UART ..."), QStringLiteral("&SPI ...")}));
        // The toggle for the port panel sits in the View menu, not under Genera.
        QVERIFY(w.mnuView->actions().contains(f.app->portPanel().mnuViewPorts));
        QCOMPARE(f.app->portPanel().mnuViewPorts->text(), QStringLiteral("Porte come &byte"));
    }

    // "Ciao" at 9600 baud on the absent pin B1, then taken back in one step.
    void uartCiaoAndUndo() {
        AppFixture f;
        Application& app = *f.app;
        GenerateMenu& g = app.generateMenu();
        g.mnuGenUart->trigger();
        UartDialog& d = *g.uartDialog;
        QVERIFY(d.isVisible());
        choosePin(d.pinBox, "PIN B1");
        d.bytesText->setText(QStringLiteral("\"Ciao\""));
        d.startText->setText(QStringLiteral("1000"));
        // Baud rate 9600 at 1 µs, 8 data bits, no parity, one stop bit are the presets.
        QCOMPARE(d.preview->text(), QStringLiteral("26 fronti su PIN B1, da 1000 a 5167"));
        // The Yes is queued before the click because the question about creating B1 comes during
        // the click.
        f.platform.answers << AnswerYes;
        d.Genera->click();
        QCOMPARE(boxTexts(f.platform),
                 QStringList(QStringLiteral("PIN B1 non esiste: verrà creato come ingresso "
                                            "digitale. Continuare?")));
        QVERIFY(f.platform.unexpected.isEmpty());
        QVERIFY(!d.isVisible());
        const SignalStore& store = app.store();
        // Pin 9 is port index 1, bit 1, which is PIN B1. Its 27 points are the 26 edges plus the
        // idle high point at 0.
        QCOMPARE(store.pin(9).type, int16_t(Input));
        QCOMPARE(store.pin(9).pointCount, int16_t(27));
        // 'C' = 0x43: start bit at 1000, then 1 1 0 0 0 0 1 0 every 104.17 units.
        QVERIFY(pointsText(store, 9).startsWith(
            QStringLiteral("0:1 1000:0 1104:1 1312:0 1729:1 1833:0 1938:1 2042:0")));
        // Creating the pin also ticks its box in the pin configuration and shows its entry in the
        // add-signal menu.
        QVERIFY(app.form2().Check1[9]->isChecked());
        QVERIFY(app.form1().mnuSigAddDPin[9]->isVisible());
        QVERIFY(app.form1().documentModified);

        QCOMPARE(app.editMenu().mnuEditUndo->text(),
                 QStringLiteral("&Annulla seriale UART PIN B1"));
        // A single undo removes both the points and the creation, and nothing is left to undo, so
        // the generation forms one step of the history.
        app.editMenu().mnuEditUndo->trigger();
        QCOMPARE(store.pin(9).pointCount, int16_t(0));
        QVERIFY(!app.editMenu().mnuEditUndo->isEnabled());
    }

    // The modify dialog open on the pin takes the generated points afresh: closing it writes
    // back no stale row.
    void modifyDialogFollowsTheGeneration() {
        AppFixture f;
        Application& app = *f.app;
        // The pin is added and the modify dialog is opened on it before generating, so the dialog
        // holds the pin's earlier, empty row set.
        app.form1().mnuGestAddDPin[9]->trigger();
        app.form1().mnuSigModPin[9]->trigger();
        Form5& modify = app.form5();
        modify.Form_Activate();
        QVERIFY(modify.isVisible());
        app.generateMenu().mnuGenUart->trigger();
        UartDialog& d = *app.generateMenu().uartDialog;
        choosePin(d.pinBox, "PIN B1");
        d.bytesText->setText(QStringLiteral("55"));
        d.startText->setText(QStringLiteral("1000"));
        d.Genera->click();
        const QString generated = pointsText(app.store(), 9);
        // 0x55 sends 1 0 1 0 … from the least significant bit. The line goes high at 896, one bit
        // time before the start bit at 1000, after the pin's existing 0 at time 0.
        QVERIFY(generated.startsWith(QStringLiteral("0:0 896:1 1000:0 1104:1")));
        // The dialog's second row already shows 896, so it reloaded the generated points while it
        // was open.
        QCOMPARE(modify.Text3[1]->text(), QStringLiteral("896"));
        // Closing the dialog writes its rows back; the points equal the generated ones, so no
        // earlier row overwrote them.
        modify.Command2_Click();
        QCOMPARE(pointsText(app.store(), 9), generated);
        // B1 already existed, so no question about creating it was asked.
        QVERIFY(f.platform.boxes.isEmpty());
    }

    // 0x00 ... 0xFF on port C, whose C3 is analog: C3 is left out with a warning, the other seven
    // pins are made after one question; the port's row shows the bytes; one undo takes them all.
    void portBytesAndUndo() {
        AppFixture f;
        Application& app = *f.app;
        Form1& w = app.form1();
        // Pin 19 is port C bit 3, made analog here so that the generation must leave it out.
        w.mnuGestAddAPin[19]->trigger();
        GenerateMenu& g = app.generateMenu();
        g.mnuGenPort->trigger();
        PortBytesDialog& d = *g.portDialog;
        d.portBox->setCurrentIndex(2);
        QStringList bytes;
        // 256 items "00" … "ff", one for each byte value.
        for (int i = 0; i < 256; ++i)
            bytes << QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0'));
        d.bytesText->setText(bytes.join(QLatin1Char(' ')));
        d.startText->setText(QStringLiteral("0"));
        d.spacingText->setText(QStringLiteral("10"));
        // Only the seven digital pins are listed. The end is 256 bytes × 10 units = 2560 from
        // start 0.
        QVERIFY2(d.preview->text().endsWith(QStringLiteral(" fronti su PIN C0, C1, C2, C4, C5, "
                                                           "C6, C7, da 0 a 2560")),
                 qPrintable(d.preview->text()));
        f.platform.answers << AnswerYes;
        d.Genera->click();
        QCOMPARE(boxTexts(f.platform),
                 QStringList({QStringLiteral("Restano fuori: PIN C3 (analogico). Si generano solo "
                                             "ingressi digitali."),
                              QStringLiteral("PIN C0, PIN C1, PIN C2, PIN C4, PIN C5, PIN C6, PIN "
                                             "C7 non esistono: verranno creati come ingressi "
                                             "digitali. Continuare?")}));
        // The warning about C3 comes first, before the question about creating the pins.
        QCOMPARE(f.platform.boxes[0].icon, MsgIcon::Warning);
        QVERIFY(f.platform.unexpected.isEmpty());

        // The port's row: every byte for ten units, C3 counting as 0.
        const SignalStore& store = app.store();
        // The port's bit mask covers its digital pins: 0xF7 is every bit except 3.
        const uint8_t bits = portBits(store, 2);
        QCOMPARE(bits, uint8_t(0xF7));
        QCOMPARE(portLabel(2, bits), QStringLiteral("Porta C\nbit 0 1 2 4 5 6 7"));
        QCOMPARE(store.pin(19).type, int16_t(Analog));
        const ViewGeometry unitPerPixel{0, 2600, 1.0f, 0, 2600, RulerY};
        int i = 0;
        // Each byte is reported as a stretch in pixels. At one unit per pixel, byte i covers 10·i
        // to 10·i+10, and the last one runs to the view's right edge at 2600. The value is i &
        // 0xF7 because C3 reads as 0.
        byteStretches(store, 2, bits, unitPerPixel, 2.0f, [&i](float x1, float x2, int value) {
            QCOMPARE(x1, float(10 * i));
            QCOMPARE(x2, i < 255 ? float(10 * i + 10) : 2600.0f);
            QCOMPARE(value, i & 0xF7);
            ++i;
        });
        QCOMPARE(i, 256);

        // The panel follows the menu item and paints on the traces' mapping.
        PortPanel& panel = app.portPanel();
        w.resize(900, 500);
        w.show();
        // The dock does not exist until the menu item first shows it.
        QVERIFY(!panel.dock);
        panel.mnuViewPorts->trigger();
        QVERIFY(panel.dock->isVisible());
        QVERIFY(panel.mnuViewPorts->isChecked());
        // The panel's horizontal shift is the offset between the traces surface and the panel view
        // in window coordinates, so byte stretches line up with the traces above.
        QCOMPARE(panel.view->xShift(),
                 w.surface->mapTo(&w, QPoint()).x() - panel.view->mapTo(&w, QPoint()).x());
        QVERIFY(!panel.view->grab().isNull());
        // Its close box unticks the item, which shows it again.
        panel.dock->close();
        QVERIFY(!panel.mnuViewPorts->isChecked());
        panel.mnuViewPorts->trigger();
        QVERIFY(panel.dock->isVisible());

        QCOMPARE(app.editMenu().mnuEditUndo->text(), QStringLiteral("&Annulla byte su porta C"));
        app.editMenu().mnuEditUndo->trigger();
        // After the undo, C3 keeps the single point from its creation as analog and the seven
        // generated pins are empty. The next entry in the history is C3's creation.
        for (int k = 16; k < 24; ++k)
            QCOMPARE(store.pin(k).pointCount, int16_t(k == 19 ? 1 : 0));
        QCOMPARE(app.editMenu().mnuEditUndo->text(), QStringLiteral("&Annulla creazione PIN C3"));
        // Triggering the checked item again hides the dock.
        panel.mnuViewPorts->trigger();
        QVERIFY(!panel.dock->isVisible());
    }

    // Mode 1 on A0 ... A2; wrong fields, a refusal and a No to the question change nothing.
    void spiTransferAndRefusals() {
        AppFixture f;
        Application& app = *f.app;
        GenerateMenu& g = app.generateMenu();
        g.mnuGenSpi->trigger();
        SpiDialog& d = *g.spiDialog;
        // With the store empty, the three lists start on A0, A1 and A2.
        QCOMPARE(d.sckBox->currentText(), QStringLiteral("PIN A0"));
        QCOMPARE(d.mosiBox->currentText(), QStringLiteral("PIN A1"));
        QCOMPARE(d.csBox->currentText(), QStringLiteral("PIN A2"));
        // The pin lists follow the store while the dialog is open.
        app.form1().mnuGestAddAPin[3]->trigger();
        QCOMPARE(d.csBox->findText(QStringLiteral("PIN A3")), -1);
        app.editMenu().mnuEditUndo->trigger();
        QVERIFY(d.csBox->findText(QStringLiteral("PIN A3")) >= 0);
        QCOMPARE(d.csBox->currentText(), QStringLiteral("PIN A2"));
        // Index 1 selects mode 1; the MOSI timings below follow from it.
        d.modeBox->setCurrentIndex(1);
        d.halfPeriodText->setText(QStringLiteral("5"));
        d.startText->setText(QStringLiteral("10"));

        // A refusal shows exactly one box with the given text. It writes no point on any pin,
        // leaves nothing to undo, and keeps the dialog open.
        const auto refused = [&](const QString& warning) {
            f.platform.clearRecord();
            d.Genera->click();
            QCOMPARE(boxTexts(f.platform), QStringList(warning));
            for (int k = 0; k < PinCount; ++k)
                QCOMPARE(app.store().pin(k).pointCount, int16_t(0));
            QVERIFY(!app.editMenu().mnuEditUndo->isEnabled());
            QVERIFY(d.isVisible());
        };
        // "3G" is not hex, so the warning names that item alone.
        d.bytesText->setText(QStringLiteral("A5 3G"));
        refused(QStringLiteral("Byte errato: 3G. Scrivere i byte in esadecimale (3F o 0x3F), in "
                               "decimale (#63) o come testo tra virgolette (\"Ciao\")."));
        d.bytesText->setText(QStringLiteral("A5"));
        // Choosing A0 for MOSI makes it share the SCK pin.
        choosePin(d.mosiBox, "PIN A0");
        refused(QStringLiteral("SCK, MOSI e CS devono essere pin diversi."));
        choosePin(d.mosiBox, "PIN A1");
        // One byte at half-period 5 ends 95 units after the start, so 999950 + 95 = 1000045, past
        // 999999.
        d.startText->setText(QStringLiteral("999950"));
        QCOMPARE(d.preview->text(), QStringLiteral("Il segnale su PIN A0 arriverebbe a 1000045, "
                                                   "oltre il tempo massimo 999999: nessun valore "
                                                   "aggiunto."));
        refused(d.preview->text());
        d.startText->setText(QStringLiteral("10"));
        // A No to the creation question counts as a refusal: its box is the only one, and nothing
        // changes.
        f.platform.answers << AnswerNo;
        refused(QStringLiteral("PIN A0, PIN A1, PIN A2 non esistono: verranno creati come ingressi "
                               "digitali. Continuare?"));

        f.platform.answers << AnswerYes;
        d.Genera->click();
        const SignalStore& store = app.store();
        // In mode 1 each MOSI bit of 0xA5 changes on a clock edge (20, 30, …), after the idle 0 at
        // time 0. CS falls at the start, 10, and rises at 100. SCK has the idle point plus 16
        // edges, 17 points in all.
        QCOMPARE(pointsText(store, 1), QStringLiteral("0:0 20:1 30:0 40:1 50:0 70:1 80:0 90:1"));
        QCOMPARE(pointsText(store, 2), QStringLiteral("0:1 10:0 100:1"));
        QCOMPARE(store.pin(0).pointCount, int16_t(17));
        QCOMPARE(app.editMenu().mnuEditUndo->text(), QStringLiteral("&Annulla SPI PIN A0 A1 A2"));
        app.editMenu().mnuEditUndo->trigger();
        for (int k = 0; k < 3; ++k)
            QCOMPARE(store.pin(k).pointCount, int16_t(0));
        QVERIFY(f.platform.unexpected.isEmpty());
    }

    // "Da: 0" leaves the line no idle time before the first start bit: the preview says so and
    // "Genera" proposes the earliest start; No changes nothing, Sì writes from there, the line
    // high before the first start bit's fall.
    void uartFromZeroProposesTheEarliestStart() {
        AppFixture f;
        Application& app = *f.app;
        app.generateMenu().mnuGenUart->trigger();
        UartDialog& d = *app.generateMenu().uartDialog;
        QCOMPARE(d.pinBox->currentText(), QStringLiteral("PIN A0"));
        d.bytesText->setText(QStringLiteral("55 41"));
        // The start field is preset to 0.
        QCOMPARE(d.startText->text(), QStringLiteral("0"));
        const QString lack = QStringLiteral("Da 0 la linea non resta a riposo per un tempo di bit "
                                            "prima del primo bit di start");
        // 104 is one bit time at 9600 baud (104.17), rounded, which is the earliest start that
        // leaves the line a full bit of idle.
        QVERIFY2(
            d.preview->text().endsWith(QLatin1Char('\n') + lack +
                                       QStringLiteral(": «Genera» propone di iniziare da 104.")),
            qPrintable(d.preview->text()));
        f.platform.answers << AnswerNo;
        d.Genera->click();
        QCOMPARE(boxTexts(f.platform), QStringList(lack + QStringLiteral(". Generare da 104?")));
        QCOMPARE(f.platform.boxes[0].buttons, MsgButtons::YesNo);
        QCOMPARE(app.store().pin(0).pointCount, int16_t(0));
        // With No, the start stays 0, no point is written and the dialog stays open.
        QCOMPARE(d.startText->text(), QStringLiteral("0"));
        QVERIFY(d.isVisible());

        f.platform.clearRecord();
        // The first Yes accepts starting at 104, and the second accepts creating A0.
        f.platform.answers << AnswerYes << AnswerYes;
        d.Genera->click();
        QCOMPARE(boxTexts(f.platform).size(), 2); // the start, then the pin to create
        // Accepting the proposal also writes 104 into the start field.
        QCOMPARE(d.startText->text(), QStringLiteral("104"));
        // 0x55 = 1 0 1 0 1 0 1 0 from the least significant bit, after the start bit at 104.
        QVERIFY2(pointsText(app.store(), 0).startsWith(QStringLiteral("0:1 104:0 208:1 312:0")),
                 qPrintable(pointsText(app.store(), 0)));
        QCOMPARE(app.editMenu().mnuEditUndo->text(),
                 QStringLiteral("&Annulla seriale UART PIN A0"));
        QVERIFY(f.platform.unexpected.isEmpty());
    }

    // A0 holds a clock: the list starts on the first empty pin; chosen anyway, the preview
    // names the points replaced and "Genera" asks; No keeps the clock, Sì replaces them in one
    // step of the history. Opened again, the list starts on the pin last generated.
    void replacingPointsAsksFirst() {
        AppFixture f;
        Application& app = *f.app;
        // Gives A0 a clock, so it is no longer an empty pin and the UART list skips it.
        setPin(app.store(), 0, Input, {{0, 0}, {500, 1}, {1000, 0}, {1500, 1}, {2000, 0}});
        const QString clock = pointsText(app.store(), 0);
        app.generateMenu().mnuGenUart->trigger();
        UartDialog& d = *app.generateMenu().uartDialog;
        QCOMPARE(d.pinBox->currentText(), QStringLiteral("PIN A1"));
        choosePin(d.pinBox, "PIN A0");
        d.bytesText->setText(QStringLiteral("FF"));
        d.startText->setText(QStringLiteral("1000"));
        // 0xFF from 1000 spans 896 (idle) to 2042 (1000 + 10 × 104.17). The clock points at 1000,
        // 1500 and 2000 fall inside that range, so 3 are replaced. The two edges are the start
        // bit's fall and the rise after it.
        const QString replaced = QStringLiteral("sostituisce 3 punti di PIN A0 tra 896 e 2042");
        QCOMPARE(d.preview->text(),
                 QStringLiteral("2 fronti su PIN A0, da 1000 a 2042; ") + replaced);
        f.platform.answers << AnswerNo;
        d.Genera->click();
        QCOMPARE(boxTexts(f.platform), QStringList(QStringLiteral("Genera ") + replaced +
                                                   QStringLiteral(". Continuare?")));
        // A replacement is asked as a question, unlike the warning in the port test.
        QCOMPARE(f.platform.boxes[0].icon, MsgIcon::Question);
        QCOMPARE(pointsText(app.store(), 0), clock);
        QVERIFY(!app.editMenu().mnuEditUndo->isEnabled());
        QVERIFY(d.isVisible());

        f.platform.answers << AnswerYes;
        d.Genera->click();
        // 0xFF: the start bit, then high; at the end the clock's level there comes back.
        QCOMPARE(pointsText(app.store(), 0), QStringLiteral("0:0 500:1 1000:0 1104:1 2042:0"));
        // Reopened, the list starts on A0, the pin last generated, even though it now holds
        // points.
        app.generateMenu().mnuGenUart->trigger();
        QCOMPARE(d.pinBox->currentText(), QStringLiteral("PIN A0"));
        d.Chiudi->click();
        // A single undo restores the whole clock, so the replacement formed one step of the
        // history.
        app.editMenu().mnuEditUndo->trigger();
        QCOMPARE(pointsText(app.store(), 0), clock);
        QVERIFY(f.platform.unexpected.isEmpty());
    }

    // SPI's three lists start on the first three empty pins, each a different one.
    void spiListsStartOnEmptyPins() {
        AppFixture f;
        Application& app = *f.app;
        // A1 holds a point, so MOSI and CS move on to A2 and A3, and all three pins differ.
        setPin(app.store(), 1, Input, {{0, 0}});
        app.generateMenu().mnuGenSpi->trigger();
        SpiDialog& d = *app.generateMenu().spiDialog;
        QCOMPARE(d.sckBox->currentText(), QStringLiteral("PIN A0"));
        QCOMPARE(d.mosiBox->currentText(), QStringLiteral("PIN A2"));
        QCOMPARE(d.csBox->currentText(), QStringLiteral("PIN A3"));
        d.bytesText->setText(QStringLiteral("A5"));
        // From 0, CS could not idle high before it falls: the start proposed is a half-period.
        QVERIFY2(d.preview->text().endsWith(QStringLiteral(
                     "Da 0 le linee non restano a riposo per mezzo periodo di SCK prima della "
                     "discesa di CS: «Genera» propone di iniziare da 10.")),
                 qPrintable(d.preview->text()));
    }

    // Each dialog opens centred over the main window.
    void dialogsOpenOverTheMainWindow() {
        AppFixture f;
        Application& app = *f.app;
        Form1& w = app.form1();
        w.resize(600, 420);
        w.move(120, 90);
        w.show();
        GenerateMenu& g = app.generateMenu();
        g.mnuGenPort->trigger();
        g.mnuGenUart->trigger();
        g.mnuGenSpi->trigger();
        // The dialogs' centres are compared with the main window's frame centre, allowing up to 4
        // pixels for rounding.
        const QPoint centre = w.frameGeometry().center();
        for (const QDialog* d : std::initializer_list<const QDialog*>{
                 g.portDialog.ifMade(), g.uartDialog.ifMade(), g.spiDialog.ifMade()}) {
            QVERIFY(d && d->isVisible());
            const QPoint c = d->frameGeometry().center();
            QVERIFY2((c - centre).manhattanLength() <= 4,
                     qPrintable(QStringLiteral("%1,%2 vs %3,%4")
                                    .arg(c.x())
                                    .arg(c.y())
                                    .arg(centre.x())
                                    .arg(centre.y())));
        }
    }
};
VELKARO_TEST(GenerateDialogsTest);

#include "test_generate_dialogs.moc"
