#include "history/EditMenu.h"
#include "mainwindow/Form1.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"
#include "support/Windows.h"
#include "ui/DrawingSurface.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

namespace {

bool hasAccessKey(const QString& caption) {
    return caption.contains(QRegularExpression(QStringLiteral("&[^&\\s]")));
}

// Whether the inner edge of the surface shows the focus frame's dots.
bool frameShown(DrawingSurface& surface) {
    const QImage image = surface.grab().toImage();
    int dark = 0;
    for (int x = 0; x < image.width(); ++x)
        dark += qGray(image.pixel(x, 1)) < 128 ? 1 : 0;
    return dark > image.width() / 4;
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    // Every menu beyond the designed three, and each of its items, has an access key.
    void addedMenusHaveAccessKeys() {
        AppFixture f;
        Form1& w = f.app->form1();
        const QList<QAction*> designed{w.mnuFile->menuAction(), w.mnuGest->menuAction(),
                                       w.mnuSig->menuAction()};
        int checked = 0;
        for (QAction* top : w.menuBar()->actions()) {
            if (designed.contains(top))
                continue;
            QVERIFY2(hasAccessKey(top->text()), qPrintable(top->text()));
            for (const QAction* item : top->menu()->actions()) {
                if (!item->isSeparator()) {
                    QVERIFY2(hasAccessKey(item->text()), qPrintable(item->text()));
                    ++checked;
                }
            }
        }
        QVERIFY(checked > 0);
    }

    // Tab reaches the traces, which show a focus frame and take the navigation keys.
    void tabReachesTheTraces() {
        AppFixture f;
        Form1& w = f.app->form1();
        showActive(w);
        // The window's first focus is no keyboard move: no frame yet.
        QVERIFY(!frameShown(*w.surface));
        w.ZoomOut->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.ZoomOut, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.surface);
        QVERIFY(frameShown(*w.surface));
        QTest::keyClick(w.surface, Qt::Key_Right);
        QVERIFY(w.viewFrom > 0);
        QTest::keyClick(w.surface, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.ZoomIn);
        QVERIFY(!frameShown(*w.surface));
    }
};

VELKARO_TEST(KeyboardTest);
#include "test_keyboard.moc"
