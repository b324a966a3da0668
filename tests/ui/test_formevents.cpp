#include "support/TestMain.h"
#include "ui/FormEvents.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

namespace {

void activate(QWidget& window) {
    QEvent event(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &event);
}

} // namespace

class FormEventsTest : public QObject {
    Q_OBJECT
private slots:
    // Activate comes only when a form becomes active coming from another form: a box of the
    // program closing, or a return from another application, brings back the same form.
    void activationComesFromAnotherForm() {
        FormActivation activation;
        QWidget main, dialog, box;
        int mainActivations = 0, dialogActivations = 0;
        activation.registerForm(&main, [&] { ++mainActivations; });
        activation.registerForm(&dialog, [&] { ++dialogActivations; });

        activate(main); // first show
        QCOMPARE(mainActivations, 1);
        activate(box);
        activate(main); // the box closed
        activate(main); // back from another application
        QCOMPARE(mainActivations, 1);
        activate(dialog);
        QCOMPARE(dialogActivations, 1);
        activate(main);
        QCOMPARE(mainActivations, 2);
        QCOMPARE(activation.lastActive(), &main);
    }
};
VELKARO_TEST(FormEventsTest);
#include "test_formevents.moc"
