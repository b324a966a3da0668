#include "editors/Form5.h"
#include "export/ExportMenu.h"
#include "files/PinFile.h"
#include "history/DocumentFile.h"
#include "history/EditMenu.h"
#include "history/Recovery.h"
#include "mainwindow/Form1.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens a small document of two pins through "&Apri file ..." and returns its path.
QString openDocument(AppFixture& f, Application& app) {
    const QString path =
        f.writeFile(QStringLiteral("doc.in"), "PIN PB3 -I 0 0\r\nPIN PB3 -I 1 50\r\n"
                                              "PIN PA2 -A 100 0\r\n");
    f.platform.files << path;
    app.form1().mnuFileOpen->trigger();
    return path;
}

// A real change: pin A0 becomes a digital input.
void change(Application& app, int pin = 0) {
    app.form1().mnuGestAddDPin[size_t(pin)]->trigger();
}

QString kept(AppFixture& f) {
    return f.path(RecoveryFileName);
}

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
private slots:
    // Whether anything is kept follows the document's content, not the unsaved-changes flag.
    void keptOnlyWhenTheDocumentDiffers_data() {
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("keeps");
        QTest::newRow("editor opened and closed") << 0 << false;
        QTest::newRow("change undone") << 1 << false;
        QTest::newRow("change saved") << 2 << false;
        QTest::newRow("change") << 3 << true;
        QTest::newRow("change, then New") << 4 << false;
        QTest::newRow("change, New, New undone") << 5 << true;
    }
    void keptOnlyWhenTheDocumentDiffers() {
        QFETCH(int, steps);
        QFETCH(bool, keeps);
        AppFixture f;
        Application& app = *f.app;
        Form1& w = app.form1();
        openDocument(f, app);
        if (steps == 0) {
            w.mnuSigModPin[11]->trigger();
            app.form5().Command2->click();
            QVERIFY(w.documentModified);
        } else {
            change(app);
        }
        if (steps == 1)
            app.editMenu().mnuEditUndo->trigger();
        if (steps == 2)
            app.documentFile().mnuFileSave->trigger();
        if (steps >= 4) {
            f.platform.answers << AnswerYes;
            w.mnuFileNew->trigger();
        }
        if (steps == 5)
            app.editMenu().mnuEditUndo->trigger();
        app.recovery().flush();
        QCOMPARE(QFile::exists(kept(f)), keeps);
        if (keeps)
            QCOMPARE(bytesOf(kept(f)), pinFileText(app.store()));
        w.mnuFileExit->trigger();
        QCOMPARE(QFile::exists(kept(f)), keeps);
        QVERIFY(f.platform.unexpected.isEmpty());
    }

    // Changes reach the file on their own, shortly after the last one, without an exit.
    void changesAreKeptSoonAfterTheLastOne() {
        AppFixture f;
        Application& app = *f.app;
        change(app);
        QVERIFY(!QFile::exists(kept(f)));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(kept(f)), 3500);
        QCOMPARE(bytesOf(kept(f)), pinFileText(app.store()));
        change(app, 5);
        QTRY_COMPARE_WITH_TIMEOUT(bytesOf(kept(f)), pinFileText(app.store()), 3500);
        app.editMenu().mnuEditUndo->trigger();
        app.editMenu().mnuEditUndo->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(kept(f)), 3500);
    }

    // Started as the program starts, nothing is offered before the main window is painted (or,
    // never painted, a second later); then the kept document comes before the named file,
    // which opens after "No".
    void startedAsTheProgramStarts_data() {
        QTest::addColumn<bool>("shown");
        QTest::newRow("window painted") << true;
        QTest::newRow("window never painted") << false;
    }
    void startedAsTheProgramStarts() {
        QFETCH(bool, shown);
        AppFixture f;
        change(*f.app);
        f.app->form1().mnuFileExit->trigger();
        f.app.reset();

        const QString named = f.writeFile(QStringLiteral("named.in"), "PIN PC7 -I 1 5\r\n");
        f.platform.clearRecord();
        f.platform.answers << AnswerNo;
        f.app = std::make_unique<Application>(f.platform, nullptr,
                                              Application::RecoveryStart::AfterFirstPaint);
        f.app->openAtStart(named);
        QVERIFY(f.platform.boxes.isEmpty());
        QCOMPARE(f.app->store().pin(23).pointCount, int16_t(0));
        if (shown)
            f.app->form1().show();
        QTRY_COMPARE_WITH_TIMEOUT(f.platform.boxes.size(), 1, 3000);
        QCOMPARE(f.platform.boxes[0].icon, MsgIcon::Question);
        QCOMPARE(f.app->store().pin(23).pointCount, int16_t(1));
        QCOMPARE(f.app->store().pin(0).pointCount, int16_t(0));
    }

    // A change made before the recovery starts is kept as any later one.
    void changeBeforeTheStartIsKept() {
        AppFixture f;
        f.app.reset();
        f.app = std::make_unique<Application>(f.platform, nullptr,
                                              Application::RecoveryStart::AfterFirstPaint);
        change(*f.app);
        f.app->form1().show();
        QTRY_COMPARE_WITH_TIMEOUT(bytesOf(kept(f)), pinFileText(f.app->store()), 5000);
        QCOMPARE(f.app->store().pin(0).pointCount, int16_t(1));
    }

    // A document kept with changes is offered before a file named at start: after "Sì" it stays,
    // under the name of the file it came from, and the named file waits; after "No" the named
    // file opens.
    void keptDocumentComesBeforeTheNamedFile_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Sì") << true;
        QTest::newRow("No") << false;
    }
    void keptDocumentComesBeforeTheNamedFile() {
        QFETCH(bool, yes);
        AppFixture f;
        const QString document = openDocument(f, *f.app);
        change(*f.app);
        const QByteArray changed = pinFileText(f.app->store());
        f.app->form1().mnuFileExit->trigger();
        f.app.reset();

        const QString named = f.writeFile(QStringLiteral("named.in"), "PIN PC7 -I 1 5\r\n");
        f.platform.clearRecord();
        f.platform.answers << (yes ? AnswerYes : AnswerNo);
        f.app = std::make_unique<Application>(f.platform);
        f.app->openAtStart(named);
        Application& app = *f.app;
        QCOMPARE(f.platform.boxes[0].icon, MsgIcon::Question);
        QVERIFY(f.platform.boxes[0].text.contains(document));
        if (!yes) {
            QCOMPARE(f.platform.boxes.size(), 1);
            QCOMPARE(app.store().pin(23).pointCount, int16_t(1));
            QVERIFY(!QFile::exists(kept(f)));
            return;
        }
        QCOMPARE(f.platform.boxes.size(), 2);
        QCOMPARE(f.platform.boxes[1].icon, MsgIcon::Warning);
        QVERIFY(f.platform.boxes[1].text.contains(named));
        QCOMPARE(pinFileText(app.store()), changed);
        QCOMPARE(app.form1().windowTitle(), QStringLiteral("Velkaro (") + document +
                                                QStringLiteral(") (documento recuperato)"));
        QVERIFY(app.form1().documentModified);
        QCOMPARE(bytesOf(kept(f)), changed);
        // "Salva" writes it where it came from, and nothing is left to recover.
        app.documentFile().mnuFileSave->trigger();
        QCOMPARE(bytesOf(document), changed);
        app.recovery().flush();
        QVERIFY(!QFile::exists(kept(f)));
        QVERIFY(f.platform.unexpected.isEmpty());
    }

    // Two instances in one directory keep a file each; a running instance's file is never
    // offered; once both have ended, the newer document is offered first, one question each.
    void instancesInOneDirectoryKeepTheirOwnFiles() {
        AppFixture f;
        change(*f.app, 1);
        f.app->recovery().flush();
        const QByteArray first = bytesOf(kept(f));
        QVERIFY(!first.isEmpty());

        auto second = std::make_unique<Application>(f.platform);
        QVERIFY(f.platform.boxes.isEmpty());
        change(*second, 2);
        second->recovery().flush();
        const QString secondFile = f.path(QStringLiteral("Velkaro.recovery.2.in"));
        QCOMPARE(second->recovery().keptAt(), secondFile);
        const QByteArray secondDocument = bytesOf(secondFile);
        QCOMPARE(secondDocument, pinFileText(second->store()));
        QCOMPARE(bytesOf(kept(f)), first);

        // The first ends; a third one offers its document only.
        f.app->form1().mnuFileExit->trigger();
        f.app.reset();
        f.platform.answers << AnswerNo;
        auto third = std::make_unique<Application>(f.platform);
        QCOMPARE(f.platform.boxes.size(), 1);
        QVERIFY(!QFile::exists(kept(f)));
        QCOMPARE(bytesOf(secondFile), secondDocument);
        third.reset();

        // Both others gone: the newer first; "Sì" takes it and leaves the other for later.
        f.app = std::make_unique<Application>(f.platform);
        QCOMPARE(f.platform.boxes.size(), 1);
        change(*second, 3);
        second->form1().mnuFileExit->trigger();
        second.reset();
        QTest::qWait(20);
        change(*f.app, 4);
        f.app->form1().mnuFileExit->trigger();
        const QByteArray newest = bytesOf(kept(f));
        f.app.reset();
        f.platform.clearRecord();
        f.platform.answers << AnswerYes;
        f.app = std::make_unique<Application>(f.platform);
        QCOMPARE(f.platform.boxes.size(), 1);
        QCOMPARE(pinFileText(f.app->store()), newest);
        QVERIFY(QFile::exists(secondFile));
        QVERIFY(f.platform.unexpected.isEmpty());
    }

    // When the start directory takes no document, the state directory does, and the next start
    // offers it from there; when neither does, ending asks first.
    void secondPlaceAndTheQuestionWhenBothFail() {
        AppFixture f;
        const QString own = f.app->recovery().ownFile();
        QVERIFY(QDir().mkdir(own)); // the name taken by a directory
        change(*f.app);
        const QByteArray changed = pinFileText(f.app->store());
        f.app->recovery().flush();
        const QString state =
            QDir(f.path(QStringLiteral("state"))).filePath(QStringLiteral("velkaro"));
        QVERIFY(f.app->recovery().keptAt().startsWith(state));
        f.app->form1().mnuFileExit->trigger();
        QVERIFY(f.platform.boxes.isEmpty());
        f.app.reset();
        QVERIFY(QDir().rmdir(own));
        f.platform.answers << AnswerYes;
        f.app = std::make_unique<Application>(f.platform);
        QCOMPARE(f.platform.boxes.size(), 1);
        QCOMPARE(pinFileText(f.app->store()), changed);
        QCOMPARE(bytesOf(kept(f)), changed);
        QVERIFY(QDir(state).entryList(QDir::Files).filter(QStringLiteral(".in")).isEmpty());

        // Neither place: the state directory would lie below a plain file.
        QFile::remove(kept(f));
        QFile::remove(f.path(QStringLiteral("Velkaro.dat")));
        QVERIFY(QDir().mkdir(kept(f)));
        qputenv("XDG_STATE_HOME", QFile::encodeName(f.writeFile(QStringLiteral("plain"), "x") +
                                                    QStringLiteral("/state")));
        change(*f.app, 6);
        f.platform.clearRecord();
        f.platform.answers << AnswerNo << AnswerYes;
        f.app->form1().mnuFileExit->trigger();
        QCOMPARE(f.platform.boxes.size(), 1);
        QCOMPARE(f.platform.boxes[0].buttons, MsgButtons::YesNo);
        QCOMPARE(f.platform.ends, 0);
        QVERIFY(!QFile::exists(f.path(QStringLiteral("Velkaro.dat"))));
        f.app->form1().mnuFileExit->trigger();
        QCOMPARE(f.platform.ends, 1);
        QVERIFY(QFile::exists(f.path(QStringLiteral("Velkaro.dat"))));
        qputenv("XDG_STATE_HOME", QFile::encodeName(f.path(QStringLiteral("state"))));
    }

    // "Salva": without a file it is "Salva con nome ..."; then it writes there with no dialog.
    // Dialogs open in the document's folder, else the last one used, else the start directory.
    void saveAndWhereDialogsOpen() {
        AppFixture f;
        Application& app = *f.app;
        Form1& w = app.form1();
        const QList<QAction*> items = w.mnuFile->actions();
        QCOMPARE(items.indexOf(app.documentFile().mnuFileSave) + 1, items.indexOf(w.mnuFileSaveAs));
        QCOMPARE(app.documentFile().mnuFileSave->text(), QStringLiteral("&Salva"));
        QCOMPARE(app.documentFile().mnuFileSave->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));

        QVERIFY(QDir().mkdir(f.path(QStringLiteral("sub"))));
        const QString file = f.path(QStringLiteral("sub/a.in"));
        change(app);
        f.platform.files << file;
        app.documentFile().mnuFileSave->trigger();
        QCOMPARE(bytesOf(file), pinFileText(app.store()));
        QCOMPARE(w.windowTitle(), QStringLiteral("Velkaro (") + file + QLatin1Char(')'));
        QVERIFY(!w.documentModified);
        change(app, 3);
        app.documentFile().mnuFileSave->trigger();
        QCOMPARE(bytesOf(file), pinFileText(app.store()));
        QCOMPARE(f.platform.dialogStarts.size(), 1);
        QCOMPARE(f.platform.dialogStarts[0], w.startDirectory + QLatin1Char('|'));

        f.platform.files << QString();
        w.mnuFileSaveAs->trigger();
        QCOMPARE(f.platform.dialogStarts.last(),
                 f.path(QStringLiteral("sub")) + QStringLiteral("|a.in"));
        // A new document has no file: "Salva" asks for one, in the last folder used.
        w.mnuFileNew->trigger();
        f.platform.files << QString();
        app.documentFile().mnuFileSave->trigger();
        QCOMPARE(f.platform.dialogStarts.last(), f.path(QStringLiteral("sub")) + QLatin1Char('|'));
        // An export named without its extension takes it.
        f.platform.choices << 0; // the visible window, at the view's width
        f.platform.files << f.path(QStringLiteral("picture"));
        f.app->exportMenu().mnuViewExportImage->trigger();
        QVERIFY(QFile::exists(f.path(QStringLiteral("picture.png"))));
        QVERIFY(f.platform.unexpected.isEmpty());
    }
};
VELKARO_TEST(RecoveryTest);
#include "test_recovery.moc"
