/*
 * Tests the platform's message box with a details area by working inside the box while it is up.
 * showDetails queues a zero-delay timer, then calls messageBoxWithDetails. The queued callback
 * finds the visible box among the top-level windows, runs the test's actions on it, and closes it
 * if it is still open. The flag checked after the call shows that the callback ran before the call
 * returned. The two tests check that Return answers Ok whether or not the details are open, and
 * that the details show twenty lines and grow when the box is resized.
 */
#include "support/TestMain.h"
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>

namespace {

// Only a visible box counts, so a hidden box left over from an earlier call is never taken for the
// current one; null when none is up.
QMessageBox* shownBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

// Shows a box with 100 lines of details and runs `inside` on it once it is up; the box's answer
// is returned.
int16_t showDetails(const std::function<void(QMessageBox&)>& inside) {
    QtPlatform platform;
    QStringList lines;
    for (int i = 1; i <= 100; ++i)
        lines << QStringLiteral("Riga %1: valore errato").arg(i);
    bool ran = false;
    // The timer is queued before the box call, so its callback runs from the event loop turning
    // while that call waits; QTRY_VERIFY then waits until the box is visible.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(shownBox());
        inside(*shownBox());
        ran = true;
        // Whatever the test did, the box must not stay open.
        if (QMessageBox* box = shownBox())
            box->done(QMessageBox::Cancel);
    });
    const int16_t answer = platform.messageBoxWithDetails(
        QStringLiteral("Errori nel file"), lines.join(QLatin1Char('\r')), MsgButtons::Ok,
        MsgIcon::Warning, QStringLiteral("Velkaro"));
    // QVERIFY returns from the function it sits in, so it is wrapped in a lambda called at once; a
    // failure is still recorded, and showDetails can still return a value.
    [&] { QVERIFY(ran); }();
    return answer;
}

// The details toggle is the first button with no standard role (NoButton), which tells it apart
// from Ok; null when the box has no such button.
QPushButton* detailsButton(QMessageBox& box) {
    for (QAbstractButton* b : box.buttons())
        if (box.standardButton(b) == QMessageBox::NoButton)
            return qobject_cast<QPushButton*>(b);
    return nullptr;
}

} // namespace

// The load report's box: its details are long lists of wrong lines.
class DetailsBoxTest : public QObject {
    Q_OBJECT

private slots:
    void returnPressesOkWithDetailsShownOrNot() {
        for (bool shown : {false, true}) {
            const int16_t answer = showDetails([shown](QMessageBox& box) {
                QPushButton* details = detailsButton(box);
                QVERIFY(details);
                if (shown) {
                    QTest::mouseClick(details, Qt::LeftButton);
                    details->setFocus();
                    QTRY_VERIFY(box.findChild<QTextEdit*>()->isVisible());
                }
                // Return goes to the focused control, or to the box itself when nothing holds the
                // focus.
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &box,
                                Qt::Key_Return);
                QTRY_VERIFY(!box.isVisible());
            });
            QCOMPARE(answer, AnswerOk);
        }
    }

    void detailsShowTwentyLinesAndTheBoxResizes() {
        showDetails([](QMessageBox& box) {
            QTest::mouseClick(detailsButton(box), Qt::LeftButton);
            auto* text = box.findChild<QTextEdit*>();
            QTRY_VERIFY(text->isVisible());
            // The visible part of the text must hold at least twenty line spacings before any
            // resize.
            QTRY_VERIFY(text->viewport()->height() >= 20 * text->fontMetrics().lineSpacing());
            const QSize before = box.size();
            // The maximum height must exceed the current height, or the resize below would be held
            // back.
            QTRY_VERIFY(box.maximumHeight() > before.height());
            box.resize(before + QSize(200, 300));
            QTRY_COMPARE(box.size(), before + QSize(200, 300));
            // The box lays itself out again once the resize has been handled.
            QTRY_VERIFY(text->height() > 20 * text->fontMetrics().lineSpacing() + 200);
        });
    }
};

VELKARO_TEST(DetailsBoxTest);
#include "test_detailsbox.moc"
