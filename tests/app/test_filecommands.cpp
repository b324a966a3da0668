/*
 * Drives Form1's file menu through the scripted platform, which is fed queued answers and file
 * names in place of the user. Each test then checks the recorded boxes, dialog filters and flags,
 * beeps and program ends. It covers the unsaved-changes question for New, Open and recent entries,
 * and Save As on success, on cancel and on failure. It also covers the recent list's order, its
 * limits, its storage in Velkaro.dat in the start directory, and the warnings for bad or
 * unreadable files.
 */
#include "mainwindow/Form1.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Unsaved ends in a carriage return and is joined to NewQuestion for New, or to OpenQuestion for
// Open and recent entries.
const QString Unsaved = QStringLiteral("Il file corrente non è stato salvato!\r");
const QString NewQuestion = QStringLiteral("Creo un nuovo file senza salvare quello corrente ?");
const QString OpenQuestion =
    QStringLiteral("Apro il file selezionato senza salvare quello corrente ?");
const QString Moved = QStringLiteral("Il file specificato è stato spostato o rinominato.");

QByteArray readAll(const QString& path) {
    QFile file(path);
    // Empty when the file cannot be opened, so a missing file and an empty one compare the same.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names the recent-file menu shows, in order.
QStringList shownRecent(const Form1& w) {
    QStringList out;
    // Counts the visible items among the seven menu slots, not recentCount, which can differ from
    // them, as later tests show.
    for (int i = 0; i < 7; ++i)
        if (w.mnuFileOld[size_t(i)]->isVisible())
            out << w.oldCaption(i);
    return out;
}

int presentPins(const SignalStore& s) {
    int n = 0;
    for (int i = 0; i < PinCount; ++i)
        n += s.pin(i).pointCount > 0 ? 1 : 0;
    return n;
}

} // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void discardQuestion_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("yes");
        // Six rows: each of the three commands, answered Yes and answered No.
        for (const char* c : {"new", "open", "recent"}) {
            QTest::addRow("%s yes", c) << QString::fromLatin1(c) << true;
            QTest::addRow("%s no", c) << QString::fromLatin1(c) << false;
        }
    }
    void discardQuestion() {
        QFETCH(QString, command);
        QFETCH(bool, yes);
        AppFixture f;
        Form1& w = f.app->form1();
        // The recent entry and the Open dialog both point at a file holding one pin line; adding
        // pin 11 leaves unsaved changes.
        const QString file = f.writeFile(QStringLiteral("a.in"), "PIN PA0 -I 1 100\r\n");
        w.addRecentFile(file);
        w.setWindowTitle(QStringLiteral("Velkaro (old)"));
        w.mnuGestAddDPin[11]->trigger(); // B3, and unsaved changes
        QVERIFY(w.documentModified);

        f.platform.answers << (yes ? AnswerYes : AnswerNo);
        // One answer is queued, and Open also gets a file name for its dialog.
        if (command == QLatin1String("open"))
            f.platform.files << file;
        if (command == QLatin1String("new"))
            w.mnuFileNew->trigger();
        else if (command == QLatin1String("open"))
            w.mnuFileOpen->trigger();
        else
            w.mnuFileOld[0]->trigger();

        // Exactly one question whatever the answer, and the recent list still holds only the file.
        QCOMPARE(f.platform.boxes.size(), 1);
        const ScriptedPlatform::Box& box = f.platform.boxes.constFirst();
        QCOMPARE(box.text,
                 Unsaved + (command == QLatin1String("new") ? NewQuestion : OpenQuestion));
        QCOMPARE(box.icon, MsgIcon::Question);
        QCOMPARE(box.buttons, MsgButtons::YesNo);
        QCOMPARE(box.title, QStringLiteral("Velkaro"));
        QCOMPARE(shownRecent(w), QStringList{file});
        // On No nothing changes, and for Open no file dialog was raised.
        if (!yes) {
            QCOMPARE(f.app->store().pin(11).pointCount, int16_t(1));
            QCOMPARE(w.windowTitle(), QStringLiteral("Velkaro (old)"));
            QVERIFY(w.documentModified);
            QVERIFY(f.platform.dialogFilters.isEmpty());
            return;
        }
        // On Yes the changes are dropped: New keeps the old caption and leaves no pin with points,
        // while Open and the recent entry load the file's pin 0.
        QVERIFY(!w.documentModified);
        QCOMPARE(f.app->store().pin(11).pointCount, int16_t(0));
        if (command == QLatin1String("new")) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Velkaro (old)"));
            QCOMPARE(presentPins(f.app->store()), 0);
        } else {
            // Open shows the name upper-cased in the caption; a recent entry shows it as stored.
            const QString shownName = command == QLatin1String("open") ? file.toUpper() : file;
            QCOMPARE(w.windowTitle(), QStringLiteral("Velkaro (") + shownName + ")");
            QCOMPARE(f.app->store().pin(0).pointCount, int16_t(1));
        }
        QVERIFY(f.platform.unexpected.isEmpty());
    }

    void noQuestionWithoutChanges() {
        AppFixture f;
        Form1& w = f.app->form1();
        w.mnuFileNew->trigger();
        // An empty file name cancels the dialog; without changes, neither New nor Open asks.
        f.platform.files << QString();
        w.mnuFileOpen->trigger();
        QVERIFY(f.platform.boxes.isEmpty());
        QVERIFY(f.platform.unexpected.isEmpty());
    }

    void openCancelledAfterYes() {
        AppFixture f;
        Form1& w = f.app->form1();
        w.mnuGestAddDPin[3]->trigger();
        // Yes discards the changes even though the dialog is then cancelled: no pins, the plain
        // caption, no recent entry and nothing unsaved.
        f.platform.answers << AnswerYes;
        f.platform.files << QString(); // cancel
        w.mnuFileOpen->trigger();
        QCOMPARE(presentPins(f.app->store()), 0);
        QCOMPARE(w.windowTitle(), QStringLiteral("Velkaro"));
        QVERIFY(shownRecent(w).isEmpty());
        QVERIFY(!w.documentModified);
        // Filters come as description|pattern pairs, and Open lists all pin files first; the flags
        // are compared as the numbers recorded.
        QCOMPARE(f.platform.dialogFilters,
                 QStringList{QStringLiteral(
                     "Pin File|*.in;*.out|Pin Input File|*.in|Pin Output File|*.out")});
        QCOMPARE(f.platform.dialogFlags, QList<int>{4096});
    }

    void saveAsWritesAndNamesTheFile() {
        AppFixture f;
        Form1& w = f.app->form1();
        w.mnuGestAddDPin[11]->trigger();
        const QString target = f.path(QStringLiteral("Mixed Case.in"));
        f.platform.files << target;
        w.mnuFileSaveAs->trigger();
        // Pin 11 with zero points is saved as one line, and the caption keeps the name's case,
        // unlike Open.
        QCOMPARE(readAll(target), QByteArray("PIN PB3 -I 0 0\r\n"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Velkaro (") + target + ")");
        QVERIFY(!w.documentModified);
        QCOMPARE(shownRecent(w), QStringList{target});
        QCOMPARE(f.platform.dialogFilters,
                 QStringList{QStringLiteral("Pin Input File|*.in|Pin Output File|*.out")});
        QCOMPARE(f.platform.dialogFlags, QList<int>{2050});

        // Cancelled: nothing changes, the changes stay unsaved.
        w.mnuGestAddDPin[12]->trigger();
        // A cancelled Save As after a further change leaves the flag set and shows no box.
        f.platform.files << QString();
        w.mnuFileSaveAs->trigger();
        QVERIFY(w.documentModified);
        QCOMPARE(w.windowTitle(), QStringLiteral("Velkaro (") + target + ")");
        QVERIFY(f.platform.boxes.isEmpty());
    }

    void failedSaveChangesNothing() {
        AppFixture f;
        Form1& w = f.app->form1();
        w.mnuGestAddDPin[11]->trigger();
        // A plain file used as a directory makes the save fail; the warning names the target, and
        // the blocker keeps its content.
        const QString blocker = f.writeFile(QStringLiteral("notadir"), "x");
        const QString target = blocker + QStringLiteral("/out.in");
        f.platform.files << target;
        w.mnuFileSaveAs->trigger();
        QCOMPARE(f.platform.boxes.size(), 1);
        QCOMPARE(f.platform.boxes[0].text,
                 QStringLiteral("Impossibile salvare il file ") + target + ".");
        QCOMPARE(f.platform.boxes[0].icon, MsgIcon::Warning);
        // The caption, the recent list and the unsaved flag stay as they were before the failed
        // save.
        QCOMPARE(w.windowTitle(), QStringLiteral("Velkaro"));
        QVERIFY(shownRecent(w).isEmpty());
        QVERIFY(w.documentModified);
        QCOMPARE(readAll(blocker), QByteArray("x"));
    }

    void recentListAddsWithoutReordering() {
        AppFixture f;
        Form1& w = f.app->form1();
        QStringList names;
        // Eight empty files; opening the first three lists them newest first.
        for (int i = 0; i < 8; ++i)
            names << f.writeFile(QStringLiteral("f%1.in").arg(i), QByteArray());
        for (int i = 0; i < 3; ++i) {
            f.platform.files << names[i];
            w.mnuFileOpen->trigger();
        }
        QCOMPARE(shownRecent(w), (QStringList{names[2], names[1], names[0]}));
        QCOMPARE(w.recentCount, int16_t(3));

        // A listed name keeps its place, whether opened again or reopened from the list.
        f.platform.files << names[0];
        w.mnuFileOpen->trigger();
        w.mnuFileOld[1]->trigger();
        QCOMPARE(shownRecent(w), (QStringList{names[2], names[1], names[0]}));
        QCOMPARE(w.windowTitle(), QStringLiteral("Velkaro (") + names[1] + ")");

        // Seven entries show; the counter stays at 6, so only six are kept for the next run.
        for (int i = 3; i < 8; ++i) {
            f.platform.files << names[i];
            w.mnuFileOpen->trigger();
        }
        QCOMPARE(shownRecent(w), (QStringList{names[7], names[6], names[5], names[4], names[3],
                                              names[2], names[1]}));
        // The counter stops at 6 although seven slots show, so the oldest shown name, names[1], is
        // not written out.
        QCOMPARE(w.recentCount, int16_t(6));
        w.mnuFileExit->trigger();
        QCOMPARE(f.platform.ends, 1);
        // Velkaro.dat holds the count padded with spaces, then one name per CRLF line, newest
        // first: names[7] down to names[2].
        QByteArray expected(" 6 \r\n");
        for (int i = 7; i >= 2; --i)
            expected += names[i].toUtf8() + "\r\n";
        QCOMPARE(readAll(f.path(QStringLiteral("Velkaro.dat"))), expected);
        QVERIFY(f.platform.boxes.isEmpty());
        QVERIFY(f.platform.unexpected.isEmpty());
    }

    void velkaroDatReadAtStart() {
        // Leading spaces, a backslash, a comma and an ampersand must all survive reading and
        // writing back.
        const QByteArray dat(" 3 \r\n  lead.in\r\nC:\\a,b.in\r\nthird&more.in\r\n");
        AppFixture f(&dat);
        Form1& w = f.app->form1();
        QCOMPARE(w.recentCount, int16_t(3));
        QCOMPARE(shownRecent(w),
                 (QStringList{QStringLiteral("  lead.in"), QStringLiteral("C:\\a,b.in"),
                              QStringLiteral("third&more.in")}));
        // The menu shows "&" as it is, not as an access key.
        QCOMPARE(w.mnuFileOld[2]->text(), QStringLiteral("third&&more.in"));
        // Written back unchanged.
        w.mnuFileExit->trigger();
        QCOMPARE(readAll(f.path(QStringLiteral("Velkaro.dat"))), dat);
    }

    void velkaroDatOddCounts_data() {
        QTest::addColumn<QByteArray>("dat");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("count");
        // A negative or non-numeric count lists nothing, a count above the names stops at the
        // names, and at most seven names show while the counter stays at 6.
        QTest::newRow("negative") << QByteArray("-3\r\na\r\n") << QStringList() << 0;
        QTest::newRow("not a number") << QByteArray("x\r\na\r\n") << QStringList() << 0;
        QTest::newRow("more than the names")
            << QByteArray(" 5 \r\na\r\nb\r\n") << QStringList{"a", "b"} << 2;
        QTest::newRow("seven") << QByteArray("7\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n")
                               << QStringList{"1", "2", "3", "4", "5", "6", "7"} << 6;
        QTest::newRow("above seven") << QByteArray("9\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n")
                                     << QStringList{"1", "2", "3", "4", "5", "6", "7"} << 6;
        QTest::newRow("empty file") << QByteArray() << QStringList() << 0;
    }
    void velkaroDatOddCounts() {
        QFETCH(QByteArray, dat);
        QFETCH(QStringList, shown);
        QFETCH(int, count);
        AppFixture f(&dat);
        QCOMPARE(shownRecent(f.app->form1()), shown);
        QCOMPARE(f.app->form1().recentCount, int16_t(count));
        // A further name still fits the seven slots.
        f.platform.files << QStringLiteral("new.in");
        f.app->form1().mnuFileSaveAs->trigger();
        QCOMPARE(shownRecent(f.app->form1()).value(0), QStringLiteral("new.in"));
    }

    void missingRecentFileIsRemoved() {
        const QByteArray dat(" 3 \r\ngone0.in\r\ngone1.in\r\ngone2.in\r\n");
        AppFixture f(&dat);
        Form1& w = f.app->form1();
        // Pin 4 leaves unsaved changes, yet only the Moved warning shows: no question comes before
        // the missing file is found, and the entry drops out with the rest closing up.
        w.mnuGestAddDPin[4]->trigger();
        w.mnuFileOld[1]->trigger();
        QCOMPARE(f.platform.boxes.size(), 1);
        QCOMPARE(f.platform.boxes[0].text, Moved);
        QCOMPARE(f.platform.boxes[0].icon, MsgIcon::Warning);
        QCOMPARE(shownRecent(w), (QStringList{"gone0.in", "gone2.in"}));
        QCOMPARE(w.recentCount, int16_t(2));
        // The store, the caption and the unsaved-changes flag are not touched.
        QCOMPARE(f.app->store().pin(4).pointCount, int16_t(1));
        QVERIFY(w.documentModified);
    }

    void removalFromSevenEntriesDownToNone() {
        const QByteArray dat("7\r\ng0\r\ng1\r\ng2\r\ng3\r\ng4\r\ng5\r\ng6\r\n");
        AppFixture f(&dat);
        Form1& w = f.app->form1();
        w.mnuFileOld[0]->trigger();
        // Slots up to 5 move up, item 5 hides and item 6 stays shown.
        QCOMPARE(w.recentCount, int16_t(5));
        QVERIFY(!w.mnuFileOld[5]->isVisible());
        QVERIFY(w.mnuFileOld[6]->isVisible());
        QCOMPARE(shownRecent(w), (QStringList{"g1", "g2", "g3", "g4", "g5", "g6"}));
        // Five more removals from the top bring the counter to 0, leaving only slot 6 shown.
        for (int i = 0; i < 5; ++i)
            w.mnuFileOld[0]->trigger();
        QCOMPARE(w.recentCount, int16_t(0));
        QCOMPARE(shownRecent(w), QStringList{"g6"});
        // With the counter at 0 only the entry chosen goes.
        w.mnuFileOld[6]->trigger();
        QCOMPARE(w.recentCount, int16_t(0));
        QVERIFY(shownRecent(w).isEmpty());
        // Once every entry is gone, a new save fills slot 0 and the counter starts again at 1.
        f.platform.files << QStringLiteral("n.in");
        w.mnuFileSaveAs->trigger();
        QCOMPARE(shownRecent(w), QStringList{"n.in"});
        QCOMPARE(w.recentCount, int16_t(1));
    }

    void exitAndCloseWriteTheListIntoTheStartDirectory() {
        // Runs once for Exit and once for the close box; both end the program exactly once.
        for (bool close : {false, true}) {
            AppFixture f;
            Form1& w = f.app->form1();
            f.platform.files << f.path(QStringLiteral("x.out"));
            w.mnuFileSaveAs->trigger();
            w.mnuGestAddDPin[2]->trigger(); // unsaved: still no question
            QTemporaryDir elsewhere;
            // The current directory is moved away from the start directory, and the list must be
            // written only to the start directory.
            QDir::setCurrent(elsewhere.path());
            if (close)
                QVERIFY(w.close());
            else
                w.mnuFileExit->trigger();
            QCOMPARE(f.platform.ends, 1);
            QVERIFY(f.platform.boxes.isEmpty());
            QCOMPARE(readAll(f.path(QStringLiteral("Velkaro.dat"))),
                     QByteArray(" 1 \r\n") + f.path(QStringLiteral("x.out")).toUtf8() + "\r\n");
            QVERIFY(!QFile::exists(elsewhere.filePath(QStringLiteral("Velkaro.dat"))));
        }
    }

    void exitWithoutStartDirectoryStillEnds() {
        auto f = std::make_unique<AppFixture>();
        Form1& w = f->app->form1();
        // The start directory points at a path that does not exist; Exit must still end the
        // program.
        w.startDirectory = f->path(QStringLiteral("removed"));
        w.mnuFileExit->trigger();
        QCOMPARE(f->platform.ends, 1);
    }

    void loadReportsErrorsAndShowsTheFirstEightPins() {
        AppFixture f;
        Form1& w = f.app->form1();
        QByteArray text;
        // Nine valid lines for pins 0 to 8, then one line with a bad type and one of unknown
        // format; each error adds a line ending in a carriage return to a single warning, with one
        // beep.
        for (int i = 0; i < 9; ++i)
            text += QStringLiteral("PIN P%1%2 -I 1 10\r\n")
                        .arg(portLetter(portOf(i)))
                        .arg(bitDigit(bitOf(i)))
                        .toLatin1();
        text += "PIN PA0 -X 1 20\r\nXYZ\r\n";
        f.platform.files << f.writeFile(QStringLiteral("nine.in"), text);
        w.mnuFileOpen->trigger();
        QCOMPARE(f.platform.beeps, 1);
        QCOMPARE(f.platform.boxes.size(), 1);
        QCOMPARE(f.platform.boxes[0].text,
                 QStringLiteral("Tipo di dati non gestito (Sono validi solo I,O,A).\r"
                                "Formato non riconosciuto (PIN Pxn -t v t).\r"));
        QCOMPARE(f.platform.boxes[0].icon, MsgIcon::Warning);
        // Only the first eight present pins are ticked in Form2, yet pin 8 is still loaded with
        // its point.
        for (int i = 0; i < PinCount; ++i)
            QCOMPARE(f.app->form2().Check1[size_t(i)]->isChecked(), i < 8);
        QCOMPARE(f.app->store().pin(8).pointCount, int16_t(1));
    }

    void unreadableFileIsReported() {
        AppFixture f;
        Form1& w = f.app->form1();
        // A directory named like a pin file cannot be read: ApriFile reports it and loads no pin.
        const QString dir = f.path(QStringLiteral("folder.in"));
        QVERIFY(QDir().mkpath(dir));
        w.ApriFile(dir);
        QCOMPARE(f.platform.boxes.size(), 1);
        QCOMPARE(f.platform.boxes[0].text,
                 QStringLiteral("Impossibile leggere il file ") + dir + ".");
        QCOMPARE(presentPins(f.app->store()), 0);
    }
};
VELKARO_TEST(FileCommandsTest);
#include "test_filecommands.moc"
