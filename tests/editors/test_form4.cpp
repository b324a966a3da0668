/*
 * Drives the analog-value adding window through an AddingEditor wrapper: each test builds a fresh
 * editor, picks a mode, sets the component checks and fields, presses the add button, then reads
 * back the pin's points, the message boxes recorded by the fixture platform and the focused
 * widget. Mode 0 adds one time and value from Text1 and Text2. Mode 1 builds a run from Text3 to
 * Text4 by the step in Text8, summing the checked components whose periods are Text5, Text6 and
 * Text7. Both activating the window again and closing it put the controls back to mode 0.
 */
#include "editors/AddingEditor.h"
#include "editors/Form4.h"
#include "editors/Runs.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Test wrapper that binds the adding editor to the analog window and its two "add analog pin"
// menus, with an `add` helper that plays one whole entry.
struct AnalogEditor : AddingEditor<Form4> {
    // With the default 5, the layout test expects the window title to name PIN A5.
    explicit AnalogEditor(int k = 5)
        : AddingEditor(&Application::form4, &Form1::mnuGestAddAPin, &Form1::mnuSigAddAPin, k) {}

    // Selects mode Index by a click, checks the components named in `checks` ("012"), fills the
    // fields and presses "Aggiungi".
    void add(int Index, const QString& checks, const QStringList& assignments) {
        // A click, unlike setChecked, emits clicked, so the window's mode handler runs and enables
        // the fields that mode needs.
        form.Option1[size_t(Index)]->click();
        for (int i = 0; i < 3; ++i)
            form.Check1[size_t(i)]->setChecked(checks.contains(QChar(u'0' + i)));
        fill(assignments);
        // Pressing add validates the fields; a refusal records one warning box and adds no points.
        form.Command1->click();
    }
};

} // namespace

class Form4Test : public QObject {
    Q_OBJECT
private slots:
    // Checks captions, the VB-style object name of an indexed control, and the exact placement of
    // the period fields.
    void layout() {
        AnalogEditor a;
        QCOMPARE(a.form.windowTitle(), QStringLiteral("Aggiungi valore analagico (PIN A5)"));
        QCOMPARE(a.form.Check1[2]->objectName(), QStringLiteral("Check1(2)"));
        QCOMPARE(a.form.Check1[2]->text(), QStringLiteral("Rampa"));
        // The second period field belongs to the window, in the column of the other two.
        QCOMPARE(a.form.Text6->parentWidget(), &a.form);
        QCOMPARE(a.form.Text6->geometry(), QRect(168, 224, 49, 19));
        QCOMPARE(a.form.Text8->width(), 41);
    }

    // Mode 1 disables the single time/value fields and enables the run fields and checks;
    // activating the window again returns it to mode 0.
    void modeSwitch() {
        AnalogEditor a;
        a.form.Option1[1]->click();
        QVERIFY(!a.form.Text1->isEnabled() && !a.form.Text2->isEnabled());
        for (QWidget* on : std::initializer_list<QWidget*>{
                 a.form.Text3, a.form.Text4, a.form.Text8, a.form.Check1[0], a.form.Check1[1],
                 a.form.Check1[2], a.form.Text5, a.form.Text6, a.form.Text7})
            QVERIFY(on->isEnabled());
        // The main window is activated first, so that the return to the form is a real activation
        // and runs its reset.
        a.f.app->form1().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&a.f.app->form1()));
        a.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&a.form));
        QVERIFY(a.form.Option1[0]->isChecked());
        QVERIFY(a.form.Text1->isEnabled() && !a.form.Check1[0]->isEnabled());
    }

    // Fields are "Name=value" pairs split on ';'; points are "time:value" pairs separated by
    // spaces, or empty when nothing is added.
    void runs_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("checks");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("points");
        const auto row = [](const char* name, int mode, const char* checks, const char* fields,
                            const char* points) {
            QTest::newRow(name) << mode << QString::fromUtf8(checks)
                                << QString::fromUtf8(fields).split(QLatin1Char(';'))
                                << QString::fromUtf8(points);
        };
        // Only the ramp is checked in the row that uses this, so its sinusoid periods are filled
        // but ignored; the ramp with period 10 from 0 to 20 by 5 gives 0:0 5:128 10:0 15:128 20:0.
        const char* sum = "Text5=100;Text6=100;Text7=10;Text3=0;Text4=20;Text8=5";
        row("one value 255", 0, "", "Text1=9;Text2=255", "9:255");
        row("ramp", 1, "2", sum, "0:0 5:128 10:0 15:128 20:0");
        // The period 12.5 is taken as 12: the ramp is at half height at 6 and back to 0 at 12.
        row("ramp period read as 16 bits", 1, "2", "Text7=12.5;Text3=0;Text4=12;Text8=6",
            "0:0 6:128 12:0");
        row("three components start at 84", 1, "012",
            "Text5=10;Text6=10;Text7=10;Text3=7;Text4=7;Text8=1", "7:84");
        row("one sinusoid starts at 128", 1, "0", "Text5=10;Text3=0;Text4=0;Text8=1", "0:128");
        // With two components each contributes half: a sinusoid at phase 0 gives 64, so two give
        // 128, the same as one alone.
        row("two sinusoids start at 64 + 64", 1, "01", "Text5=10;Text6=20;Text3=0;Text4=0;Text8=1",
            "0:128");
        // 128 + 128 sin(6.28 / 100 * 25) rounds to 256: kept within the 8 bits.
        row("crest clipped to 255", 1, "0", "Text5=100;Text3=0;Text4=50;Text8=25",
            "0:128 25:255 50:128");
        // 128 + 128 sin(6.28 / 9.6 * 2) is 251.6; a period of 10 would give 250.
        row("sinusoid period used as typed", 1, "0", "Text5=9.6;Text3=0;Text4=2;Text8=2",
            "0:128 2:252");
        // With a step of -1 and from equal to to, the run still gives its single point at 4, where
        // the ramp starts at 0.
        row("negative step, from equal to to", 1, "2", "Text7=10;Text3=4;Text4=4;Text8=-1", "4:0");
        // From 4 to 8 with a negative step gives no points and, as runs checks, no warning either.
        row("negative step, from below to", 1, "2", "Text7=10;Text3=4;Text4=8;Text8=-1", "");
        // Text5 empty and Text6 "x" raise nothing because only the ramp's period is validated.
        row("unchecked period not looked at", 1, "2",
            "Text5=;Text6=x;Text7=10;Text3=0;Text4=5;Text8=5", "0:0 5:128");
    }
    void runs() {
        QFETCH(int, mode);
        QFETCH(QString, checks);
        QFETCH(QStringList, fields);
        QFETCH(QString, points);
        AnalogEditor a;
        a.add(mode, checks, fields);
        QCOMPARE(a.points(), points);
        // No accepted entry may raise a message box.
        QVERIFY(a.f.platform.boxes.isEmpty());
        QCOMPARE(a.form.Text1->text().isEmpty(), true);
        // Text3 keeps the typed from value after a run; mid(6) skips the six characters of
        // "Text3=".
        if (mode == 1)
            QCOMPARE(a.form.Text3->text(), fields.filter(QStringLiteral("Text3="))[0].mid(6));
    }

    void sampleAtTimeHeld() {
        AnalogEditor a;
        // The later ramp point at time 5 replaces the value 9 added first, so the pin holds one
        // point at 5.
        a.add(0, QString(), {QStringLiteral("Text1=5"), QStringLiteral("Text2=9")});
        a.add(1, QStringLiteral("2"),
              {QStringLiteral("Text7=10"), QStringLiteral("Text3=0"), QStringLiteral("Text4=5"),
               QStringLiteral("Text8=5")});
        QCOMPARE(a.points(), QStringLiteral("0:0 5:128"));
    }

    void refusals_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("checks");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The same time message covers the time of mode 0 and the from and to of mode 1.
        const QString time = QStringLiteral("Tempo errato, valore scorretto!");
        const QString period = QStringLiteral("Periodo errato, minimo 10.");
        const auto row = [](const char* name, int mode, const char* checks, const char* fields,
                            const QString& message, const char* focus) {
            QTest::newRow(name) << mode << QString::fromUtf8(checks)
                                << QString::fromUtf8(fields).split(QLatin1Char(';')) << message
                                << QString::fromUtf8(focus);
        };
        const char* good = "Text5=10;Text6=10;Text7=10;Text3=0;Text4=10;Text8=1";
        // A time of 1000000 is refused.
        row("time", 0, "", "Text1=1000000;Text2=1", time, "Text1");
        row("value 256", 0, "", "Text1=1;Text2=256",
            QStringLiteral("Valore errato, il segnale è ad 8bit!"), "Text2");
        row("value below 0", 0, "", "Text1=1;Text2=-1",
            QStringLiteral("Valore errato, il segnale è ad 8bit!"), "Text2");
        row("from", 1, "0", "Text5=10;Text3=-1;Text4=10;Text8=1", time, "Text3");
        row("to", 1, "0", "Text5=10;Text3=0;Text4=1e12;Text8=1", time, "Text4");
        row("to below from", 1, "0", "Text5=10;Text3=5;Text4=4;Text8=1",
            QStringLiteral("Intervallo errato, deve essere successivo al primo!"), "Text4");
        row("step 0", 1, "0", "Text5=10;Text3=0;Text4=10;Text8=0",
            QStringLiteral("Passo errato, deve essere diverso da 0."), "Text8");
        // 40000 does not fit in a signed 16-bit value.
        row("step past 16 bits", 1, "0", "Text5=10;Text3=0;Text4=10;Text8=40000",
            QStringLiteral("Passo errato, valore scorretto!"), "Text8");
        row("second sinusoid 9", 1, "012", "Text5=10;Text6=9;Text7=10;Text3=0;Text4=10;Text8=1",
            period, "Text6");
        // Component 0 is unchecked, so its period 1 is ignored; Text6 is 10 and passes, and Text7
        // at 9 is the first refusal.
        row("first failing period wins", 1, "12",
            "Text5=1;Text6=10;Text7=9;Text3=0;Text4=10;Text8=1", period, "Text7");
        row("period past 16 bits", 1, "0", "Text5=40000;Text3=0;Text4=10;Text8=1", period, "Text5");
        // With no component checked the focus goes to the first check box.
        row("no component", 1, "", good,
            QStringLiteral("Segnale errato, scegliere almeno un componente."), "Check1(0)");
    }
    void refusals() {
        QFETCH(int, mode);
        QFETCH(QString, checks);
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        AnalogEditor a;
        a.add(mode, checks, fields);
        // A refusal adds no point, shows exactly one warning and puts the focus on the faulty
        // field.
        QCOMPARE(a.points(), QString());
        QCOMPARE(a.f.platform.boxes.size(), 1);
        QCOMPARE(a.f.platform.boxes[0].text, message);
        QCOMPARE(a.f.platform.boxes[0].icon, MsgIcon::Warning);
        QCOMPARE(a.form.focusWidget()->objectName(), focus);
    }

    void fullPinStopsTheRun() {
        AnalogEditor a;
        // One point below the limit, a run of 900000 points must stop at MaxPoints and warn once,
        // not once per point.
        a.fillPin(MaxPoints - 1);
        a.add(1, QStringLiteral("2"),
              {QStringLiteral("Text7=10"), QStringLiteral("Text3=100000"),
               QStringLiteral("Text4=999999"), QStringLiteral("Text8=1")});
        QCOMPARE(a.f.app->store().pin(a.pin).pointCount, MaxPoints);
        QCOMPARE(a.f.platform.boxes.size(), 1);
        QCOMPARE(a.f.platform.boxes[0].text,
                 QStringLiteral("Fine un pin non può contenere più di  5000 punti"));
    }

    void closeBoxStartsAfresh() {
        AnalogEditor a;
        a.form.Option1[1]->click();
        a.form.Check1[1]->setChecked(true);
        a.fill({QStringLiteral("Text6=50")});
        a.form.close();
        a.f.app->form1().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&a.f.app->form1()));
        // Reopening through the signal menu must show mode 0, no check and an empty period field.
        a.f.app->form1().mnuSigAddAPin[size_t(a.pin)]->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&a.form));
        QVERIFY(a.form.Option1[0]->isChecked());
        QVERIFY(!a.form.Check1[1]->isChecked());
        QVERIFY(a.form.Text6->text().isEmpty());
    }
};
VELKARO_TEST(Form4Test);
#include "test_form4.moc"
