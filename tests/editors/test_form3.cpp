/*
 * Tests the digital adding editor Form3, opened on pin 11 through the main window's menus, with
 * the pin emptied first. The add helper clicks a mode's radio button, fills fields by name and
 * presses Command1. Data-driven rows state the field texts and the expected points as "time:value"
 * text. The refusal rows check the warning box, the focus and the kept texts. Other tests cover a
 * full pin, the reset on activation, hiding against closing, and that adding never touches the
 * document's modified flag.
 */
#include "editors/AddingEditor.h"
#include "editors/Form3.h"
#include "support/TestMain.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

struct DigitalEditor : AddingEditor<Form3> {
    // Pin 11 is the pin the window title names as B3.
    explicit DigitalEditor(int k = 11)
        : AddingEditor(&Application::form3, &Form1::mnuGestAddDPin, &Form1::mnuSigAddDPin, k) {}

    // Selects mode Index by a click, fills the fields and presses "Aggiungi".
    void add(int Index, const QStringList& assignments) {
        // The click runs the form's own handler, which enables the chosen mode's fields, so the
        // filling has to come after it.
        form.Option1[size_t(Index)]->click();
        fill(assignments);
        form.Command1->click();
    }
};

const QString Capacity = QStringLiteral("Fine un pin non può contenere più di  5000 punti");

} // namespace

class Form3Test : public QObject {
    Q_OBJECT
private slots:
    // The names and numbers are the fixed design values; indexed controls are named with the index
    // in brackets, as in Option1(2).
    void layout() {
        DigitalEditor d;
        QCOMPARE(d.form.windowTitle(), QStringLiteral("Aggiungi valore digitale (PIN B3)"));
        QCOMPARE(d.form.Option1[2]->objectName(), QStringLiteral("Option1(2)"));
        QCOMPARE(d.form.Option1[2]->text(), QStringLiteral("Agguingi un ciclo nell'intervallo"));
        QCOMPARE(d.field(QStringLiteral("Text11"))->geometry(), QRect(160, 216, 49, 19));
        QCOMPARE(d.form.Text5->width(), 129);
        QCOMPARE(d.form.Command2->geometry(), QRect(248, 240, 97, 33));
        QCOMPARE(d.form.Frame1->geometry(), QRect(8, 8, 225, 265));
    }

    void runs_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("points");
        // Mode 0 takes one time and value; mode 1 a start, an interval and a bit string; mode 2
        // from, to, period and high time. The field list is split on ';' into name=text pairs.
        const auto row = [](const char* name, int mode, const char* fields, const char* points) {
            QTest::newRow(name) << mode << QString::fromUtf8(fields).split(QLatin1Char(';'))
                                << QString::fromUtf8(points);
        };
        row("one value", 0, "Text1=7;Text2=1", "7:1");
        // Blanks inside the time are skipped, so " 2 0.5" is read as 20.5 and gives time 20, and
        // value 0.5 gives 0.
        row("one value, blanks and a half", 0, "Text1= 2 0.5;Text2=0.5", "20:0");
        // Each character of the bit string adds a point at the start plus its position times the
        // interval: 100, 110, 120 and 130.
        row("bits", 1, "Text3=100;Text4=10;Text5=0110", "100:0 110:1 120:1 130:0");
        row("a blank ends the bits", 1, "Text3=0;Text4=1;Text5=01 10", "0:0 1:1");
        row("another character ends them", 1, "Text3=0;Text4=1;Text5=01x1", "0:0 1:1");
        // D6 is binary 110; read from the least significant bit, it gives 0, 1 and 1 at times 0, 5
        // and 10.
        row("D number, least significant bit first", 1, "Text3=0;Text4=5;Text5=D6", "0:0 5:1 10:1");
        row("d number after blanks", 1, "Text3=0;Text4=5;Text5=  d6", "0:0 5:1 10:1");
        // D13 is binary 1101, giving 1, 0, 1 and 1 from the least significant bit.
        row("D13", 1, "Text3=0;Text4=1;Text5=D13", "0:1 1:0 2:1 3:1");
        row("bare D", 1, "Text3=3;Text4=1;Text5=D", "3:0");
        row("odd negative D adds nothing", 1, "Text3=3;Text4=1;Text5=D-3", "");
        row("even negative D adds one 0", 1, "Text3=3;Text4=1;Text5=D-4", "3:0");
        row("no digits", 1, "Text3=3;Text4=1;Text5=x01", "");
        // 34 characters at interval 30000 put the last point at 33 × 30000 = 990000, which needs
        // more than 16 bits.
        row("offsets past 16 bits", 1,
            "Text3=0;Text4=30000;Text5=0000000000000000000000000000000001",
            "0:0 30000:0 60000:0 90000:0 120000:0 150000:0 180000:0 210000:0 240000:0 270000:0 "
            "300000:0 330000:0 360000:0 390000:0 420000:0 450000:0 480000:0 510000:0 540000:0 "
            "570000:0 600000:0 630000:0 660000:0 690000:0 720000:0 750000:0 780000:0 810000:0 "
            "840000:0 870000:0 900000:0 930000:0 960000:0 990000:1");
        // Rises at 0, 4 and 8, each falling 1 later; the fall at 9 is still within 10, so it is
        // kept.
        row("cycle", 2, "Text6=0;Text7=10;Text11=4;Text8=1", "0:1 1:0 4:1 5:0 8:1 9:0");
        // With to at 8, the rise at 8 fits but its fall at 11 does not, so the run ends on a 1.
        row("last 1 without its 0", 2, "Text6=0;Text7=8;Text11=4;Text8=3", "0:1 3:0 4:1 7:0 8:1");
        row("high time 0 leaves only 0s", 2, "Text6=0;Text7=8;Text11=4;Text8=0", "0:0 4:0 8:0");
        row("period 2", 2, "Text6=0;Text7=5;Text11=2;Text8=1", "0:1 1:0 2:1 3:0 4:1 5:0");
        // A to below from adds nothing and shows no warning.
        row("to below from", 2, "Text6=10;Text7=5;Text11=2;Text8=1", "");
    }
    void runs() {
        QFETCH(int, mode);
        QFETCH(QStringList, fields);
        QFETCH(QString, points);
        DigitalEditor d;
        d.add(mode, fields);
        QCOMPARE(d.points(), points);
        QVERIFY(d.f.platform.boxes.isEmpty());
        // One value empties its fields; the runs keep theirs.
        QCOMPARE(d.field(fields[0].section(QLatin1Char('='), 0, 0))->text().isEmpty(), mode == 0);
    }

    // The bits give 0:1 2:1 4:1. Adding 2:0 replaces the point at time 2 instead of adding a
    // second one.
    void equalTimeReplaces() {
        DigitalEditor d;
        d.add(1,
              {QStringLiteral("Text3=0"), QStringLiteral("Text4=2"), QStringLiteral("Text5=111")});
        d.add(0, {QStringLiteral("Text1=2"), QStringLiteral("Text2=0")});
        QCOMPARE(d.points(), QStringLiteral("0:1 2:0 4:1"));
    }

    void refusals_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString time = QStringLiteral("Tempo errato, valore scorretto!");
        const auto row = [](const char* name, int mode, const char* fields, const QString& message,
                            const char* focus) {
            QTest::newRow(name) << mode << QString::fromUtf8(fields).split(QLatin1Char(';'))
                                << message << QString::fromUtf8(focus);
        };
        // Each refusal puts the focus on the field at fault and leaves the texts as typed. Where
        // two fields are wrong, the order of the checks decides which one is reported.
        row("time below 0", 0, "Text1=-1;Text2=1", time, "Text1");
        row("time past the scale", 0, "Text1=1000000;Text2=1", time, "Text1");
        // 1e10 does not fit in 32 bits and is refused as a time.
        row("time past 32 bits", 0, "Text1=1e10;Text2=1", time, "Text1");
        row("time checked before value", 0, "Text1=-1;Text2=5", time, "Text1");
        row("value 2", 0, "Text1=5;Text2=2",
            QStringLiteral("Valore errato, il segnale è digitale!"), "Text2");
        row("value past 16 bits", 0, "Text1=5;Text2=70000",
            QStringLiteral("Valore errato, il segnale è digitale!"), "Text2");
        row("interval 0", 1, "Text3=0;Text4=0;Text5=01",
            QStringLiteral("Intervallo errato, minimo 1."), "Text4");
        row("interval past 16 bits", 1, "Text3=0;Text4=40000;Text5=01",
            QStringLiteral("Intervallo errato, minimo 1."), "Text4");
        row("interval checked before start", 1, "Text3=-1;Text4=0;Text5=01",
            QStringLiteral("Intervallo errato, minimo 1."), "Text4");
        row("start below 0", 1, "Text3=-1;Text4=1;Text5=01", time, "Text3");
        // From 999990 at interval 5, the bits run to 1000005, past the scale.
        row("run past the scale", 1, "Text3=999990;Text4=5;Text5=0101", time, "Text3");
        row("D number past 32 bits", 1, "Text3=0;Text4=1;Text5=D99999999999",
            QStringLiteral("Valori errati, numero troppo grande!"), "Text5");
        row("period 1", 2, "Text6=0;Text7=10;Text11=1;Text8=0",
            QStringLiteral("Periodo errato, minimo 2."), "Text11");
        row("period past 16 bits", 2, "Text6=0;Text7=10;Text11=40000;Text8=0",
            QStringLiteral("Periodo errato, minimo 2."), "Text11");
        row("period checked before times", 2, "Text6=-5;Text7=10;Text11=1;Text8=0",
            QStringLiteral("Periodo errato, minimo 2."), "Text11");
        row("high time equal to period", 2, "Text6=0;Text7=10;Text11=4;Text8=4",
            QStringLiteral("Permanenza ad 1 troppo lunga."), "Text8");
        row("high time past 16 bits", 2, "Text6=0;Text7=10;Text11=4;Text8=99999",
            QStringLiteral("Permanenza ad 1 troppo lunga."), "Text8");
        row("high time below 0", 2, "Text6=0;Text7=10;Text11=4;Text8=-1",
            QStringLiteral("Permanenza ad 1 errata, minimo 0."), "Text8");
        row("from below 0", 2, "Text6=-4;Text7=10;Text11=4;Text8=1", time, "Text6");
        row("to past the scale", 2, "Text6=0;Text7=1000000;Text11=4;Text8=1", time, "Text7");
    }
    void refusals() {
        QFETCH(int, mode);
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        DigitalEditor d;
        d.add(mode, fields);
        QCOMPARE(d.points(), QString());
        // Exactly one warning box, and no points added.
        QCOMPARE(d.f.platform.boxes.size(), 1);
        const ScriptedPlatform::Box& box = d.f.platform.boxes[0];
        QCOMPARE(box.text, message);
        QCOMPARE(box.icon, MsgIcon::Warning);
        QCOMPARE(box.buttons, MsgButtons::Ok);
        QCOMPARE(box.title, AppTitle);
        QCOMPARE(d.form.focusWidget(), d.field(focus));
        // The first field still holds what was typed, so a refused add clears nothing.
        QCOMPARE(d.field(fields[0].section(QLatin1Char('='), 0, 0))->text(),
                 fields[0].section(QLatin1Char('='), 1));
    }

    // A run that meets a full pin warns once and stops there.
    void fullPinStopsTheRun() {
        DigitalEditor d;
        // Two free places are left. The cycle from 10000 with period 2 and high time 1 fills them
        // with 10000:1 and 10001:0, then warns once at the next point.
        d.fillPin(MaxPoints - 2);
        d.add(2, {QStringLiteral("Text6=10000"), QStringLiteral("Text7=999999"),
                  QStringLiteral("Text11=2"), QStringLiteral("Text8=1")});
        QCOMPARE(d.f.app->store().pin(d.pin).pointCount, MaxPoints);
        QCOMPARE(d.f.platform.boxes.size(), 1);
        QCOMPARE(d.f.platform.boxes[0].text, Capacity);
        QVERIFY(d.points().endsWith(QStringLiteral("10000:1 10001:0")));
    }

    void activationSelectsOneValueKeepingTexts() {
        DigitalEditor d;
        QVERIFY(d.form.Option1[0]->isChecked());
        // In cycle mode the one-value fields are disabled and the period field is enabled.
        d.form.Option1[2]->click();
        QVERIFY(!d.form.Text1->isEnabled());
        QVERIFY(d.form.Text11->isEnabled());
        d.fill({QStringLiteral("Text6=5"), QStringLiteral("Text1=9")});
        // A warning box closing is no activation.
        d.form.Command1->click();
        QVERIFY(d.form.Option1[2]->isChecked());

        // Activating the main window and then the editor again returns the editor to the one-value
        // mode with only its fields enabled. The texts typed earlier stay.
        d.f.app->form1().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d.f.app->form1()));
        d.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d.form));
        QVERIFY(d.form.Option1[0]->isChecked());
        QVERIFY(d.form.Text1->isEnabled() && d.form.Text2->isEnabled());
        for (QLineEdit* off : {d.form.Text3, d.form.Text4, d.form.Text5, d.form.Text6, d.form.Text7,
                               d.form.Text8, d.form.Text11})
            QVERIFY(!off->isEnabled());
        QCOMPARE(d.form.Text6->text(), QStringLiteral("5"));
        QCOMPARE(d.form.Text1->text(), QStringLiteral("9"));
    }

    void chiudiHidesAndTheViewShowsThePoints() {
        DigitalEditor d;
        d.add(0, {QStringLiteral("Text1=7"), QStringLiteral("Text2=1")});
        // Command2 hides the form instead of closing it, so the texts survive until the menu opens
        // it again.
        d.form.Command2->click();
        QVERIFY(!d.form.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&d.f.app->form1()));
        // The texts stay for the next opening.
        d.form.Text5->setText(QStringLiteral("0110"));
        d.f.app->form1().mnuSigAddDPin[size_t(d.pin)]->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&d.form));
        QCOMPARE(d.form.Text5->text(), QStringLiteral("0110"));
    }

    // The close box closes the window outright: the next opening starts from the design.
    void closeBoxStartsAfresh() {
        DigitalEditor d;
        d.form.Option1[1]->click();
        d.fill({QStringLiteral("Text3=5"), QStringLiteral("Text5=01")});
        // Closing through close() resets the form, so it reopens in mode 0 with empty fields.
        d.form.close();
        QVERIFY(!d.form.isVisible());
        d.f.app->form1().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d.f.app->form1()));
        d.f.app->form1().mnuSigAddDPin[size_t(d.pin)]->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&d.form));
        QVERIFY(d.form.Option1[0]->isChecked());
        QVERIFY(d.form.Text3->text().isEmpty() && d.form.Text5->text().isEmpty());
    }

    // The editor never marks the document or needs the main window.
    void addsWithoutTouchingTheFlag() {
        DigitalEditor d;
        // The flag is cleared first, so the check after the add proves that the editor left it
        // alone.
        d.f.app->form1().documentModified = false;
        d.add(0, {QStringLiteral("Text1=7"), QStringLiteral("Text2=1")});
        QVERIFY(!d.f.app->form1().documentModified);
    }
};
VELKARO_TEST(Form3Test);
#include "test_form3.moc"
