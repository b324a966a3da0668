// Starts Velkaro as its main does and ends it once the main window's trace area has been painted
// the first time, for bench_figures to time from outside. Runs in the current directory, on the
// platform the environment names. Its floor is bench_startup_floor.
#include "FirstPaint.h"
#include "app/Application.h"
#include "app/EndSignals.h"
#include "mainwindow/Form1.h"
#include "ui/DesktopLook.h"
#include "ui/DrawingSurface.h"
#include "ui/QtPlatform.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkaro"));
    QApplication::setDesktopFileName(QStringLiteral("org.velkaro.velkaro"));
    loadToolkitTranslations();
    QtPlatform platform;
    EndSignals endSignals;
    Application app(platform, &endSignals, Application::RecoveryStart::AfterFirstPaint);
    platform.setMainWindow(&app.form1());
    FirstPaint watch(app.form1().surface);
    app.form1().show();
    return QApplication::exec();
}
