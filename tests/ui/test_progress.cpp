/*
 * Tests the progress dialog that QtPlatform opens for a long task. startProgress returns a handle
 * whose update(done, total) tells whether the task may go on. No dialog shows while the task stays
 * within progressDelay, and a zero delay makes the first update show one. Clicking Cancel makes a
 * later update return false, and dropping the handle closes the dialog.
 */
#include "support/TestMain.h"
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

namespace {

// Returns the first visible progress dialog among the top-level windows, or null.
QProgressDialog* progressDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

// The real progress dialog of a long task: it waits for the delay, can be cancelled and goes
// with its task.
class ProgressDialogTest : public QObject {
    Q_OBJECT

private slots:
    // With the default delay, two quick updates reaching the total must show nothing and both let
    // the task go on.
    void shortTaskShowsNothing() {
        QtPlatform platform;
        const auto progress =
            platform.startProgress(QStringLiteral("Lettura del file in corso..."));
        QVERIFY(progress->update(1, 2));
        QVERIFY(progress->update(2, 2));
        QVERIFY(!progressDialog());
    }

    void longTaskShowsADialogThatCancels() {
        QtPlatform platform;
        // A zero delay lets the first update show the dialog at once.
        platform.progressDelay = 0;
        auto progress = platform.startProgress(QStringLiteral("Lettura del file in corso..."));
        QVERIFY(progress->update(250, 1000));
        QProgressDialog* dialog = progressDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Velkaro"));
        QCOMPARE(dialog->labelText(), QStringLiteral("Lettura del file in corso..."));
        QCOMPARE(dialog->value(), 250);
        QVERIFY(dialog->isModal());
        QPushButton* cancel = dialog->findChild<QPushButton*>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Annulla"));
        cancel->click();
        QTest::qWait(40); // past the interval at which the task looks at its dialog
        // Once Cancel has been clicked and the interval has passed, the next update reports that
        // the task must stop.
        QVERIFY(!progress->update(500, 1000));
        // Dropping the handle must also take the dialog away.
        progress.reset();
        QVERIFY(!progressDialog());
    }
};
VELKARO_TEST(ProgressDialogTest);
#include "test_progress.moc"
