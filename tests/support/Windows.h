#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Shows a window and waits until it is the active one; fails the test when it never becomes so.
inline void showActive(QWidget& w) {
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// The objectName of the control holding the keyboard focus, or empty.
inline QString focusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}
