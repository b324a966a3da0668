// Starts a window and ends as soon as it has been painted once, for bench_figures to time from
// outside: "product" starts Velkaro as its main does, "floor" a bare Qt main window with a menu
// bar. Runs in the current directory, on the platform the environment names.
#include "app/Application.h"
#include "mainwindow/Form1.h"
#include "ui/DesktopLook.h"
#include "ui/DrawingSurface.h"
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <cstring>

namespace {

// Quits the application once the watched widget has finished its first paint.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    const bool product = argc > 1 && std::strcmp(argv[1], "product") == 0;
    QApplication qtApp(argc, argv);
    if (!product) {
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("&Apri"));
        window.resize(555, 354);
        FirstPaint watch(&window);
        window.show();
        return QApplication::exec();
    }
    // As the program's main: the toolkit's translations, the real platform, the application
    // (with its look), the window.
    loadToolkitTranslations();
    QtPlatform platform;
    Application app(platform);
    platform.setMainWindow(&app.form1());
    FirstPaint watch(app.form1().surface);
    app.form1().show();
    return QApplication::exec();
}
