/*
 * Exercises the edit history and recovery. Each command from the menus and editor dialogs must
 * become one undoable step named in the Edit menu, and undo and redo must restore everything the
 * user sees. Exiting with changes leaves a recovery file that the next start offers. Seen captures
 * the written document, the visible pin menu entries, the configuration rows and the drawn
 * primitives, so two states can be compared as a whole. loadDocument opens a fixed three-pin file
 * through the scripted platform's queue of dialog paths, and queued answers reply to the questions
 * a command asks.
 */
#include "editors/Form3.h"
#include "editors/Form4.h"
#include "editors/Form5.h"
#include "files/PinFile.h"
#include "history/DocumentFile.h"
#include "history/EditMenu.h"
#include "history/Recovery.h"
#include "mainwindow/Form1.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"
#include "ui/DrawingSurface.h"
#include "view/Document.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <unistd.h>

namespace {

// Everything a change shows: the document as written, the pin lists, the configuration rows and
// the view's drawing.
struct Seen {
    // The bytes writePinFile produces; they stay empty if either writing or reading back fails.
    QByteArray document;
    // One entry per visible item of the seven pin menus, with "-" appended when the item is
    // disabled.
    QStringList menus;
    // One entry per pin, joining the check box's enabled and checked state with the pin's text
    // field.
    QStringList rows;
    std::vector<Primitive> view;
    // The defaulted == compares all four members, so any visible difference makes two snapshots
    // unequal.
    bool operator==(const Seen&) const = default;
};

// Side effects are part of the snapshot: InizializzaForm2 refreshes the dialog and PrintBar
// redraws at a fixed size. Two calls on the same store therefore give equal results whatever the
// window's current size.
Seen seen(AppFixture& f) {
    Application& app = *f.app;
    Seen s;
    const QString path = f.path(QStringLiteral("seen.out"));
    if (writePinFile(app.store(), path)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            s.document = file.readAll();
    }
    Form1& w = app.form1();
    // The configuration dialog as the user finds it on opening it.
    app.form2().InizializzaForm2();
    for (const PinMenu* m : {&w.mnuGestAddDPin, &w.mnuGestAddAPin, &w.mnuGestDelPin,
                             &w.mnuGestModPin, &w.mnuSigAddDPin, &w.mnuSigAddAPin, &w.mnuSigModPin})
        for (const QAction* item : *m)
            if (item->isVisible())
                s.menus << item->text() + (item->isEnabled() ? QString() : QStringLiteral("-"));
    for (int i = 0; i < PinCount; ++i)
        s.rows << QStringLiteral("%1%2%3")
                      .arg(app.form2().Check1[size_t(i)]->isEnabled())
                      .arg(app.form2().Check1[size_t(i)]->isChecked())
                      .arg(app.form2().Text1[size_t(i)]->text());
    // A fixed size keeps the primitives comparable between snapshots taken at different moments.
    w.surface->resize(555, 335);
    w.PrintBar();
    s.view = w.surface->primitives();
    return s;
}

// A document of three pins: B3 digital input, A2 analog, C1 output.
void loadDocument(AppFixture& f) {
    // PinIndex is port * 8 + bit, so B3 is 8 + 3 = 11, A2 is 2 and C1 is 17; these are the indices
    // the tests use. B3 and A2 get two points each and C1 gets one.
    const QString path = f.writeFile(QStringLiteral("doc.in"),
                                     "PIN PB3 -I 0 0\r\nPIN PB3 -I 1 50\r\nPIN PA2 -A 100 0\r\n"
                                     "PIN PA2 -A 200 30\r\nPIN PC1 -O 1 10\r\n");
    // The queued path is what the open dialog returns, so no real dialog appears.
    f.platform.files << path;
    f.app->form1().mnuFileOpen->trigger();
}

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT
private slots:
    // The command number selects a case of the switch below, and what is the step name expected
    // after "&Annulla " and "&Ripeti ".
    void undoAndRedoEveryCommand_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("what");
        QTest::newRow("create digital") << 0 << QStringLiteral("creazione PIN B5");
        QTest::newRow("create analog") << 1 << QStringLiteral("creazione PIN C0");
        QTest::newRow("delete") << 2 << QStringLiteral("eliminazione PIN B3");
        QTest::newRow("change type") << 3 << QStringLiteral("cambio tipo PIN C1");
        QTest::newRow("add digital values") << 4 << QStringLiteral("aggiunta valori PIN B3");
        QTest::newRow("add analog values") << 5 << QStringLiteral("aggiunta valori PIN A2");
        QTest::newRow("modify values") << 6 << QStringLiteral("modifica valori PIN B3");
        QTest::newRow("clear an interval") << 7 << QStringLiteral("svuotamento intervallo PIN B3");
        QTest::newRow("move an interval") << 8 << QStringLiteral("spostamento intervallo PIN A2");
    }
    void undoAndRedoEveryCommand() {
        QFETCH(int, command);
        QFETCH(QString, what);
        AppFixture f;
        loadDocument(f);
        Form1& w = f.app->form1();
        EditMenu& edit = f.app->editMenu();
        QVERIFY(!edit.mnuEditUndo->isEnabled());
        const Seen before = seen(f);
        switch (command) {
        case 0:
            // Index 13 is B5 (8 + 5).
            w.mnuGestAddDPin[13]->trigger();
            break;
        case 1:
            f.app->store().pin(2).pointCount = 0; // one analog pin at most: make room
            // The menus are rebuilt and the history cleared so that emptying A2 is not a step.
            // before still holds A2's points, which is why the undone state is not compared for
            // this command.
            f.app->form1().InizializzaMenu();
            edit.history.clear();
            // Index 16 is C0.
            w.mnuGestAddAPin[16]->trigger();
            break;
        case 2:
            // The queued Yes confirms the deletion of B3 (index 11).
            f.platform.answers << AnswerYes;
            w.mnuGestDelPin[11]->trigger();
            break;
        case 3:
            // Index 17 is C1, the output pin.
            w.mnuGestModPin[17]->trigger();
            break;
        case 4: {
            // The digital adding editor is opened on B3, filled, and accepted with Command1.
            w.mnuSigAddDPin[11]->trigger();
            Form3& form = f.app->form3();
            form.Option1[2]->click();
            form.Text6->setText(QStringLiteral("10"));
            form.Text7->setText(QStringLiteral("40"));
            form.Text11->setText(QStringLiteral("10"));
            form.Text8->setText(QStringLiteral("5"));
            form.Command1->click();
            break;
        }
        case 6: {
            w.mnuSigModPin[11]->trigger();
            Form5& form = f.app->form5();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            // Single mode edits the points row by row; row 0's time is set to 70 and the result is
            // written with Command2.
            form.Option1[Form5::SingleMode]->click();
            form.Text3[0]->setText(QStringLiteral("70"));
            form.Text3[0]->setFocus();
            form.Text4[0]->setFocus(); // leaving the time field checks the row
            form.Command2->click();
            break;
        }
        case 7:
        case 8: {
            w.mnuSigModPin[command == 7 ? 11 : 2]->trigger();
            Form5& form = f.app->form5();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            if (command == 7) {
                // The interval 40 to 60 on B3 contains its point at 50, and the queued Yes
                // confirms emptying it.
                form.Text1->setText(QStringLiteral("40"));
                form.Text2->setText(QStringLiteral("60"));
                f.platform.answers << AnswerYes;
            } else {
                // Move mode on A2 (index 2), opened above through mnuSigModPin[2].
                form.Option1[Form5::MoveMode]->click();
                form.Text5->setText(QStringLiteral("0"));
                form.Text6->setText(QStringLiteral("10"));
                form.Text7->setText(QStringLiteral("50"));
            }
            form.Command1->click();
            break;
        }
        // The default case is command 5: adding analog values to A2 through Form4.
        default: {
            w.mnuSigAddAPin[2]->trigger();
            Form4& form = f.app->form4();
            form.Option1[0]->click();
            form.Text1->setText(QStringLiteral("30"));
            form.Text2->setText(QStringLiteral("7"));
            form.Command1->click();
            break;
        }
        }
        const Seen start = command == 1 ? Seen{} : before;
        const Seen after = seen(f);
        // The command must have changed something visible, or the undo checks below would prove
        // nothing.
        QVERIFY(!(after == before));
        QCOMPARE(edit.mnuEditUndo->text(), QStringLiteral("&Annulla ") + what);
        QVERIFY(edit.mnuEditUndo->isEnabled());
        QVERIFY(!edit.mnuEditRedo->isEnabled());

        // The flag is cleared first, so the check below shows that the undo itself marks the
        // document modified.
        w.documentModified = false;
        edit.mnuEditUndo->trigger();
        QVERIFY(w.documentModified);
        if (command != 1) {
            const Seen undone = seen(f);
            QCOMPARE(undone.document, before.document);
            QCOMPARE(undone.menus, before.menus);
            QCOMPARE(undone.rows, before.rows);
            QVERIFY(undone.view == before.view);
        }
        QCOMPARE(edit.mnuEditRedo->text(), QStringLiteral("&Ripeti ") + what);
        // After the single step is undone, nothing is left to undo.
        QVERIFY(!edit.mnuEditUndo->isEnabled());

        edit.mnuEditRedo->trigger();
        // Redo must give back exactly the state the command produced, including menus, rows and
        // drawing.
        QVERIFY(seen(f) == after);
        QVERIFY(f.platform.unexpected.isEmpty());
        Q_UNUSED(start);
    }

    // An undo while the modify dialog is open gives it the store's new content, so that its
    // "Chiudi" writes no stale row back.
    void modifyDialogTakesTheStoreAfterUndo() {
        AppFixture f;
        loadDocument(f);
        Form1& w = f.app->form1();
        w.mnuSigModPin[11]->trigger();
        Form5& form = f.app->form5();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Text1->setText(QStringLiteral("40"));
        form.Text2->setText(QStringLiteral("60"));
        f.platform.answers << AnswerYes;
        // B3 had points at 0 and 50, so one point remains.
        form.Command1->click(); // clears 50
        QCOMPARE(f.app->store().pin(11).pointCount, int16_t(1));
        f.app->editMenu().mnuEditUndo->trigger();
        QCOMPARE(f.app->store().pin(11).pointCount, int16_t(2));
        form.Option1[Form5::SingleMode]->click();
        // Row 1 shows 50 again, so the dialog took the store as the undo left it rather than its
        // own copy.
        QCOMPARE(form.Text3[1]->text(), QStringLiteral("50"));
        form.Command2->click();
        QCOMPARE(f.app->store().pin(11).pointCount, int16_t(2));
        // points[1][3] is B3 (port 1, bit 3); its second point is still at 50 after Chiudi.
        QCOMPARE(f.app->store().points[1][3][1].time, 50);
    }

    // The shortcuts work from an editor too.
    void shortcutsReachTheEditors() {
        AppFixture f;
        Form1& w = f.app->form1();
        // A5 (index 5) is made analog, and then its adding editor is opened.
        w.mnuGestAddAPin[5]->trigger();
        w.mnuSigAddAPin[5]->trigger();
        Form4& form = f.app->form4();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Focus sits inside the editor, so the key clicks below start there and not in the main
        // window.
        form.Command2->setFocus();
        QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
        // The only step is the pin's creation: Ctrl+Z takes A5 back to no points, and Ctrl+Y
        // restores its one point.
        QCOMPARE(f.app->store().pin(5).pointCount, int16_t(0));
        QTest::keyClick(&form, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.app->store().pin(5).pointCount, int16_t(1));
    }

    void refusedOrDeclinedCommandsRecordNothing() {
        AppFixture f;
        loadDocument(f);
        Form1& w = f.app->form1();
        // The queued No declines the deletion of B3.
        f.platform.answers << AnswerNo;
        w.mnuGestDelPin[11]->trigger();
        w.mnuSigAddDPin[11]->trigger();
        f.app->form3().Text1->setText(QStringLiteral("-1"));
        f.app->form3().Command1->click(); // refused: time below 0
        // Neither the declined deletion nor the refused entry may leave a step.
        QVERIFY(!f.app->editMenu().history.canUndo());
    }

    void newCommandDropsTheRedoSteps() {
        AppFixture f;
        Form1& w = f.app->form1();
        EditMenu& edit = f.app->editMenu();
        w.mnuGestAddDPin[1]->trigger();
        w.mnuGestAddDPin[2]->trigger();
        edit.mnuEditUndo->trigger();
        QVERIFY(edit.history.canRedo());
        // A1 and A2 were created and A2 undone; creating A3 now drops A2's redo step, leaving A1
        // and A3 as the two steps.
        w.mnuGestAddDPin[3]->trigger();
        QVERIFY(!edit.history.canRedo());
        QCOMPARE(edit.history.size(), size_t(2));
        edit.mnuEditUndo->trigger();
        edit.mnuEditUndo->trigger();
        // The two undos take back A3 and A1; A2 was never redone, so it stays empty too.
        QCOMPARE(f.app->store().pin(1).pointCount, int16_t(0));
        QCOMPARE(f.app->store().pin(2).pointCount, int16_t(0));
    }

    // New and Open are steps of their own, after the steps before them; Save As is none.
    void newAndOpenAreStepsSaveAsKeepsTheHistory() {
        AppFixture f;
        Form1& w = f.app->form1();
        EditMenu& edit = f.app->editMenu();
        w.mnuGestAddDPin[1]->trigger();
        // The queued path answers the Save As dialog.
        f.platform.files << f.path(QStringLiteral("kept.in"));
        w.mnuFileSaveAs->trigger();
        // Only the pin creation is recorded; Save As adds no step.
        QCOMPARE(edit.history.size(), size_t(1));
        w.mnuFileNew->trigger();
        QCOMPARE(edit.history.size(), size_t(2));
        QCOMPARE(edit.mnuEditUndo->text(), QStringLiteral("&Annulla nuovo file"));
        w.mnuGestAddDPin[1]->trigger();
        // The queued Yes answers the question Open puts while the document has changes.
        f.platform.answers << AnswerYes;
        loadDocument(f);
        QCOMPARE(edit.mnuEditUndo->text(), QStringLiteral("&Annulla apertura"));
        // New on an empty, unchanged document changes nothing and is no step.
        AppFixture g;
        g.app->form1().mnuFileNew->trigger();
        QVERIFY(!g.app->editMenu().history.canUndo());
    }

    // Undoing New, an Open cancelled at its dialog, or a recent entry brings back the whole
    // document as it was shown, and the steps before it; redoing makes the reset again.
    void undoOfAReset_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("undo");
        QTest::newRow("new") << 0 << QStringLiteral("&Annulla nuovo file");
        QTest::newRow("open cancelled") << 1 << QStringLiteral("&Annulla apertura");
        QTest::newRow("recent entry") << 2 << QStringLiteral("&Annulla apertura");
    }
    void undoOfAReset() {
        QFETCH(int, command);
        QFETCH(QString, undo);
        AppFixture f;
        loadDocument(f);
        Form1& w = f.app->form1();
        Form2& form2 = f.app->form2();
        EditMenu& edit = f.app->editMenu();
        // Several kinds of state are built before the reset: a new pin, ascending order, a ticked
        // row, zoom and a scroll of three steps. Undo must bring all of them back.
        w.mnuGestAddDPin[13]->trigger();
        form2.Option1[Ascending]->click();
        form2.Check1[13]->setChecked(true);
        w.ZoomIn_Click();
        w.HScroll1->setValue(w.HScroll1->value() + 3 * w.HScroll1->singleStep());
        // The values Seen does not cover: title, modified flag, order mode, visible range with
        // scrollbar position and maximum, and file name.
        const auto shown = [&] {
            return QStringList{w.windowTitle(), QString::number(w.documentModified),
                               QString::number(form2.orderMode()),
                               QStringLiteral("%1-%2 %3/%4")
                                   .arg(w.viewFrom)
                                   .arg(w.viewTo)
                                   .arg(w.HScroll1->value())
                                   .arg(w.HScroll1->maximum()),
                               f.app->document().fileName()};
        };
        const Seen before = seen(f);
        const QStringList beforeShown = shown();
        f.platform.answers << AnswerYes;
        if (command == 0) {
            w.mnuFileNew->trigger();
        } else if (command == 1) {
            // An empty path stands for the open dialog being cancelled.
            f.platform.files << QString();
            w.mnuFileOpen->trigger();
        } else {
            // The first recent-file entry reopens the same document.
            w.mnuFileOld[0]->trigger();
        }
        const Seen after = seen(f);
        const QStringList afterShown = shown();
        QVERIFY(!(after == before));
        QCOMPARE(edit.mnuEditUndo->text(), undo);

        edit.mnuEditUndo->trigger();
        QVERIFY(seen(f) == before);
        QCOMPARE(shown(), beforeShown);
        // mid(8) drops the eight characters of "&Annulla", so "&Annulla nuovo file" becomes
        // "&Ripeti nuovo file".
        QCOMPARE(edit.mnuEditRedo->text(), QStringLiteral("&Ripeti") + undo.mid(8));
        // The step before the reset survives it and is the next to undo.
        QCOMPARE(edit.mnuEditUndo->text(), QStringLiteral("&Annulla creazione PIN B5"));
        edit.mnuEditUndo->trigger();
        QCOMPARE(f.app->store().pin(13).pointCount, int16_t(0));
        // The first redo re-creates B5 and the second repeats the reset, so the state must equal
        // the one after the reset.
        edit.mnuEditRedo->trigger();
        edit.mnuEditRedo->trigger();
        QVERIFY(seen(f) == after);
        QCOMPARE(shown(), afterShown);
        QVERIFY(f.platform.unexpected.isEmpty());
    }

    // An adding editor left open on a pin that an undo removed adds nothing and says so.
    void addingToAPinRemovedByUndo() {
        AppFixture f;
        Form1& w = f.app->form1();
        w.mnuGestAddDPin[4]->trigger();
        w.mnuSigAddDPin[4]->trigger();
        // The undo removes A4 while its adding editor is still open.
        f.app->editMenu().mnuEditUndo->trigger();
        Form3& form = f.app->form3();
        form.Text1->setText(QStringLiteral("5"));
        form.Text2->setText(QStringLiteral("1"));
        form.Command1->click();
        QCOMPARE(f.app->store().pin(4).pointCount, int16_t(0));
        // Exactly one box reports that nothing was added.
        QCOMPARE(f.platform.boxes.size(), 1);
        QCOMPARE(f.platform.boxes[0].text,
                 QStringLiteral("Il Pin A4 non esiste più, nessun valore aggiunto."));
        // Once the pin is back, adding works again.
        f.app->editMenu().mnuEditRedo->trigger();
        form.Command1->click();
        // The re-created pin's one point plus the value just added give 2.
        QCOMPARE(f.app->store().pin(4).pointCount, int16_t(2));
    }

    // Full-pin steps: the history keeps at least 200 of them and stays within its bound.
    void memoryBound() {
        // A bare store and history without the application, so only the history's own bound is
        // measured.
        ScriptedPlatform platform;
        auto store = std::make_unique<SignalStore>(platform);
        History history(*store);
        // The watcher link is what lets each StoreCommand report its step to this history.
        store->watcher = &history;
        // Pin 0 is filled to MaxPoints, so each step has to keep a whole pin.
        store->pin(0) = {MaxPoints, Analog};
        for (int round = 0; round < 1200; ++round) {
            // The command closes at the end of each loop pass, so every round records one step.
            const StoreCommand command(*store, QStringLiteral("modifica valori"), 0);
            for (int k = 0; k < MaxPoints; ++k)
                store->points[0][0][k] = {int16_t(round % 256), k + round};
        }
        QVERIFY(history.size() >= 200);
        QVERIFY(history.size() < 1200);
        QVERIFY(history.bytes() <= History::MaxBytes);
        // The oldest went first: undoing everything kept ends at the first kept step's start.
        while (history.canUndo())
            history.undo();
        // For example, with 300 steps kept, firstKept is 900. Undoing round 900's step restores
        // the state round 899 wrote, whose point 0 has time 899, which is firstKept - 1.
        const int firstKept = 1200 - int(history.size());
        QCOMPARE(store->points[0][0][0].time, firstKept - 1);
    }

    // A command on the whole store is one step over every pin it changed, and only those; the
    // edit menu names it as given and the view follows it.
    void commandOnEveryPinIsOneStep() {
        AppFixture f;
        EditMenu& menu = f.app->editMenu();
        SignalStore& store = f.app->store();
        // Pin 3 is set outside any command, so no step covers it.
        store.pin(3) = {1, Input};
        store.points[0][3][0] = {1, 0};
        int changes = 0;
        // Counts storeChanged notices, to check that the whole block sends only one.
        QObject::connect(&menu, &EditMenu::storeChanged, &menu, [&changes] { ++changes; });
        {
            const StoreCommand command(store, QStringLiteral("seriale UART PIN B1"), AllPins);
            // Pin 9 is B1, stored under points[1][1]; pin 20 is C4, under points[2][4].
            store.pin(9) = {2, Input};
            store.points[1][1][0] = {1, 100};
            store.points[1][1][1] = {0, 200};
            store.pin(20) = {1, Analog};
            store.points[2][4][0] = {77, 5};
        }
        QCOMPARE(changes, 1);
        QCOMPARE(menu.history.size(), size_t(1));
        QCOMPARE(menu.mnuEditUndo->text(), QStringLiteral("&Annulla seriale UART PIN B1"));
        menu.mnuEditUndo->trigger();
        QCOMPARE(changes, 2);
        QCOMPARE(store.pin(9).pointCount, int16_t(0));
        QCOMPARE(store.pin(20).pointCount, int16_t(0));
        // The undo leaves pin 3 alone, because the command never changed it.
        QCOMPARE(store.pin(3).pointCount, int16_t(1));
        menu.mnuEditRedo->trigger();
        QCOMPARE(store.pin(9).pointCount, int16_t(2));
        QCOMPARE(store.points[1][1][1].time, 200);
        QCOMPARE(store.points[2][4][0].value, int16_t(77));
        QCOMPARE(store.pin(3).pointCount, int16_t(1));
        // Nothing changed: no step, no notice.
        { const StoreCommand command(store, QStringLiteral("niente"), AllPins); }
        QCOMPARE(menu.history.size(), size_t(1));
        // The count stays at 3, the notice from the redo, so the empty command sent none.
        QCOMPARE(changes, 3);
    }

    void exitWithChangesLeavesARecoveryFile() {
        for (bool changed : {false, true}) {
            AppFixture f;
            Form1& w = f.app->form1();
            if (changed)
                loadDocument(f), w.mnuGestAddDPin[0]->trigger();
            w.mnuFileExit->trigger();
            // The platform records one program end in both cases.
            QCOMPARE(f.platform.ends, 1);
            QCOMPARE(QFile::exists(f.path(RecoveryFileName)), changed);
        }
    }

    // The kept document is one of the program's own files: a link planted in its place by
    // another user is neither offered nor written through; the program's file replaces it.
    void aPlantedRecoveryLinkIsNeitherOfferedNorWritten() {
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim.in"));
        const QByteArray victimText("PIN PA0 -I 1 10\r\n");
        {
            QFile file(victim);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(victimText) == victimText.size());
        }
        AppFixture f;
        // Planted while no program runs there: a running one owns that name.
        f.app.reset();
        const QByteArray planted = QFile::encodeName(f.path(RecoveryFileName));
        QVERIFY(QFile::link(victim, f.path(RecoveryFileName)));
        // lchown changes the owner of the link itself, not of its target, so the link belongs to
        // another user.
        QVERIFY(::lchown(planted.constData(), 4242, gid_t(-1)) == 0);
        f.app = std::make_unique<Application>(f.platform);
        // The planted link is not offered at start.
        QVERIFY(f.platform.boxes.isEmpty());

        f.app->form1().mnuGestAddDPin[0]->trigger();
        f.app->form1().mnuFileExit->trigger();
        // The link is left alone and the document kept under the next free name; the link's
        // target is never written.
        QVERIFY(QFileInfo(f.path(RecoveryFileName)).isSymLink());
        // The document is kept as a plain file under the second name instead of through the link.
        const QFileInfo kept(f.path(QStringLiteral("Velkaro.recovery.2.in")));
        QVERIFY(kept.isFile() && !kept.isSymLink());
        QFile file(victim);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), victimText);
    }

    void recoveryWriteFailingStillEnds() {
        AppFixture f;
        Form1& w = f.app->form1();
        w.mnuGestAddDPin[0]->trigger();
        // The recovery write is aimed at a directory that does not exist, so it cannot succeed.
        w.startDirectory = f.path(QStringLiteral("removed"));
        w.mnuFileExit->trigger();
        QCOMPARE(f.platform.ends, 1);
        // The failed write shows no box, and the program still ends once.
        QVERIFY(f.platform.boxes.isEmpty());
    }

    void nextStartOffersTheRecoveredDocument_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(AnswerYes);
        QTest::newRow("no") << int(AnswerNo);
    }
    void nextStartOffersTheRecoveredDocument() {
        QFETCH(int, answer);
        AppFixture f;
        loadDocument(f);
        f.app->form1().mnuGestAddDPin[0]->trigger();
        // The document is captured before exit, to compare with what the next start restores.
        const QByteArray document = seen(f).document;
        f.app->form1().mnuFileExit->trigger();
        f.app.reset();

        // The record is cleared so that only the new start's boxes are counted.
        f.platform.clearRecord();
        f.platform.answers << int16_t(answer);
        f.app = std::make_unique<Application>(f.platform);
        QCOMPARE(f.platform.boxes.size(), 1);
        QCOMPARE(f.platform.boxes[0].icon, MsgIcon::Question);
        QCOMPARE(f.platform.boxes[0].buttons, MsgButtons::YesNo);
        // Taken back, the document stays kept until it is saved; declined, it is gone.
        QCOMPARE(QFile::exists(f.path(RecoveryFileName)), answer == AnswerYes);
        Form1& w = f.app->form1();
        if (answer == AnswerYes) {
            QCOMPARE(seen(f).document, document);
            // The title keeps the loaded file's path and adds the recovered-document marker.
            QCOMPARE(w.windowTitle(), QStringLiteral("Velkaro (") +
                                          f.path(QStringLiteral("doc.in")) +
                                          QStringLiteral(") (documento recuperato)"));
            QVERIFY(w.documentModified);
            // Pin 0, added before exit, is ticked again in the configuration dialog.
            QVERIFY(f.app->form2().Check1[0]->isChecked());
        } else {
            QCOMPARE(f.app->store().pin(0).pointCount, int16_t(0));
            QVERIFY(!w.documentModified);
        }
    }
};
VELKARO_TEST(HistoryTest);
#include "test_history.moc"
