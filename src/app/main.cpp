#include "app/Application.h"
#include "mainwindow/Form1.h"
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QFont>

int main(int argc, char* argv[]) {
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkaro"));
    QApplication::setDesktopFileName(QStringLiteral("org.velkaro.Velkaro"));
    // The windows' fixed control sizes were laid out for a small dialog font.
    QFont font = QApplication::font();
    font.setPixelSize(11);
    QApplication::setFont(font);
    QtPlatform platform;
    Application app(platform);
    app.form1().show();
    return QApplication::exec();
}
