#include "app/Application.h"
#include "mainwindow/Form1.h"
#include "ui/QtPlatform.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkaro"));
    QApplication::setDesktopFileName(QStringLiteral("org.velkaro.Velkaro"));
    QtPlatform platform;
    Application app(platform);
    app.form1().show();
    return QApplication::exec();
}
