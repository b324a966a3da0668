// The floor of the start-up figure: a bare Qt main window with a menu bar, ended once it has been
// painted the first time. Linked with Qt Widgets alone, as the least program that shows a window.
#include "FirstPaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication qtApp(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Apri"));
    window.resize(555, 354);
    FirstPaint watch(&window);
    window.show();
    return QApplication::exec();
}
