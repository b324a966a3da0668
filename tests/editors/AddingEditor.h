#pragma once

#include "app/Application.h"
#include "mainwindow/Form1.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

// The whole application with one pin created through the pin menu and its adding editor opened
// through the signal menu, as a user does. The pin starts empty so runs show exactly their points.
template <class Editor> struct AddingEditor {
    AppFixture f;
    Editor& form;
    int pin;

    AddingEditor(Editor& (Application::*editor)(), PinMenu Form1::*create, PinMenu Form1::*open,
                 int k)
        : form((f.app.get()->*editor)()), pin(k) {
        Form1& w = f.app->form1();
        w.show();
        (w.*create)[size_t(k)]->trigger();
        (w.*open)[size_t(k)]->trigger();
        if (!QTest::qWaitForWindowActive(&form))
            qWarning("the editor did not become active");
        f.app->store().pin(k).pointCount = 0;
    }

    QLineEdit* field(const QString& name) const {
        auto* found = form.template findChild<QLineEdit*>(name);
        if (!found)
            qFatal("no field %s", qPrintable(name));
        return found;
    }

    // "name=text" pairs into the named fields.
    void fill(const QStringList& assignments) const {
        for (const QString& a : assignments)
            field(a.section(QLatin1Char('='), 0, 0))->setText(a.section(QLatin1Char('='), 1));
    }

    // The pin's points as "time:value" words.
    QString points() const {
        const SignalStore& s = f.app->store();
        QStringList out;
        for (int k = 0; k < s.pin(pin).pointCount; ++k) {
            const SignalPoint& p = s.points[portOf(pin)][bitOf(pin)][k];
            out << QStringLiteral("%1:%2").arg(p.time).arg(p.value);
        }
        return out.join(QLatin1Char(' '));
    }

    // Fills the pin with n points at times 0, 1, ...
    void fillPin(int n) {
        SignalStore& s = f.app->store();
        for (int k = 0; k < n; ++k)
            s.points[portOf(pin)][bitOf(pin)][k] = {0, k};
        s.pin(pin).pointCount = int16_t(n);
    }
};
