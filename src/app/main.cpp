#include "app/Application.h"
#include "app/EndSignals.h"
#include "cli/CommandLine.h"
#include "mainwindow/Form1.h"
#include "ui/DesktopLook.h"
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[]) {
    // Options serve scripts: decided before anything needs a display, and never a window.
    if (wantsCommandLine(commandLineArguments(argc, argv))) {
        QCoreApplication core(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return runCommandLine(commandLineArguments(argc, argv), out, err);
    }
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkaro"));
    QApplication::setDesktopFileName(QStringLiteral("org.velkaro.velkaro"));
    loadToolkitTranslations();
    QtPlatform platform;
    EndSignals endSignals;
    Application app(platform, &endSignals, Application::RecoveryStart::AfterFirstPaint);
    platform.setMainWindow(&app.form1());
    app.form1().show();
    // The one argument is a pin file to open, as a desktop entry passes it; it opens once the
    // documents kept by ended instances have been offered.
    const QStringList arguments = commandLineArguments(argc, argv);
    if (!arguments.isEmpty())
        app.openAtStart(arguments.at(0));
    return QApplication::exec();
}
