/*
 * Tests the pin configuration dialog `Form2` against a `SignalStore`. `InizializzaForm2` fills one
 * row per pin from the store: type text, a check box, two move buttons and an order field. Four
 * radio options renumber the order fields (ByType, ByPort, Ascending), or leave them to the user
 * (Custom). Moves, typing and focus changes exchange numbers between rows. Outside Custom they
 * first ask a Yes/No question through the `Platform` interface. The `Dialog` helper builds store
 * and form over a `ScriptedPlatform`, whose queued answers reply to each question and whose
 * recorded boxes `verifyQuestions` checks afterwards.
 */
#include "mainwindow/Form1.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"
#include "support/Windows.h"
#include "ui/QtPlatform.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

namespace {

// A fresh store and dialog, filled once as the start-up reset does. The dialog talks to the
// scripted platform unless another one is given.
class Dialog {
public:
    // Members are built in declaration order, so `scripted` exists before `platform` may bind to
    // it, and `store` before `form` gets `*store`.
    explicit Dialog(Platform* other = nullptr)
        : platform(other ? *other : scripted), store(std::make_unique<SignalStore>(platform)),
          form(*store, platform) {
        form.InizializzaForm2();
    }

    // Built even when another platform is passed in; it then receives no calls through `platform`.
    ScriptedPlatform scripted;
    Platform& platform;
    // Declared before `form` so it is built first and destroyed after the form that was given
    // `*store`.
    std::unique_ptr<SignalStore> store;
    Form2 form;

    template <class T> T* control(const QString& name) {
        // Controls are found by object name, in the form "Text1(7)" for indexed rows.
        T* w = form.findChild<T*>(name);
        // A missing control stops the run at once instead of returning null to the test.
        if (!w)
            qFatal("Form2 has no control %s", qPrintable(name));
        return w;
    }
    QLineEdit* text(int i) { return control<QLineEdit>(QStringLiteral("Text1(%1)").arg(i)); }
    QCheckBox* check(int i) { return control<QCheckBox>(QStringLiteral("Check1(%1)").arg(i)); }
    QLabel* tipo(int i) { return control<QLabel>(QStringLiteral("Tipo(%1)").arg(i)); }
    QPushButton* su(int i) { return control<QPushButton>(QStringLiteral("Command1(%1)").arg(i)); }
    QPushButton* giu(int i) { return control<QPushButton>(QStringLiteral("Command2(%1)").arg(i)); }
    QRadioButton* option(int k) {
        return control<QRadioButton>(QStringLiteral("Option1(%1)").arg(k));
    }

    // Pins as "A0i A1a C7o": port letter, bit digit, type (i input, o output, a analog, or a
    // digit for a raw type code). Every listed pin holds one point; then the dialog refills.
    QList<int> addPins(const QString& pinList) {
        QList<int> pins;
        for (const QString& p : pinList.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The port letter counts from A and the bit from 0. The constants below put eight pins
            // in each port, so C7 is pin 23 and B1 is pin 9.
            const int pin = pinIndexOf(p[0].unicode() - 'A', p[1].unicode() - '0');
            const QChar t = p[2];
            // Any other character is taken as a raw type code; the letters i, o and a replace it
            // with the named types.
            int16_t type = int16_t(t.unicode() - '0');
            if (t == QLatin1Char('i'))
                type = Input;
            else if (t == QLatin1Char('o'))
                type = Output;
            else if (t == QLatin1Char('a'))
                type = Analog;
            // One point makes the pin present in the store. An earlier content of the pin is
            // overwritten.
            store->pin(pin) = {1, type};
            pins << pin;
        }
        // Refills the dialog so the new pins show and, outside Custom, get numbered.
        form.InizializzaForm2();
        return pins;
    }

    // Writes order texts ("-" for empty) into the given rows, as a user in Custom mode could.
    void setNumbers(const QList<int>& pins, const QString& numbers) {
        // Needs at least as many words as pins. Extra words are ignored.
        const QStringList texts = numbers.split(QLatin1Char(' '));
        for (int k = 0; k < pins.size(); ++k)
            text(pins[k])->setText(texts[k] == QLatin1String("-") ? QString() : texts[k]);
    }
    QString numbers(const QList<int>& pins) {
        QStringList texts;
        for (int pin : pins)
            texts << (text(pin)->text().isEmpty() ? QStringLiteral("-") : text(pin)->text());
        return texts.join(QLatin1Char(' '));
    }
    // The pins as addPins takes them, numbered, with mode selected by a click.
    QList<int> setUp(const QString& pinList, const QString& numbersText, int mode) {
        const QList<int> pins = addPins(pinList);
        // Switching to Custom first lets the texts be written without renumbering or questions.
        // The final click then applies the requested mode to them.
        option(Custom)->click();
        setNumbers(pins, numbersText);
        option(mode)->click();
        return pins;
    }
    int mode() const { return form.orderMode(); }
};

// Pin indices as `addPins` computes them: the port times eight plus the bit.
constexpr int PA0 = 0, PA1 = 1, PA3 = 3, PB1 = 9, PC7 = 23;

const QString Question = QStringLiteral("Passo all'ordinamento personalizzato ?");

// Every box must be this question, with this title, Yes/No buttons and the information icon. Any
// call the scripted platform did not expect fails the test with its list.
void verifyQuestions(const ScriptedPlatform& p, int count) {
    QCOMPARE(p.boxes.size(), count);
    for (const ScriptedPlatform::Box& b : p.boxes) {
        QCOMPARE(b.text, Question);
        QCOMPARE(b.title, QStringLiteral("Attenzione: Cambio ordinamento ?"));
        QCOMPARE(b.buttons, MsgButtons::YesNo);
        QCOMPARE(b.icon, MsgIcon::Information);
    }
    QVERIFY2(p.unexpected.isEmpty(), qPrintable(p.unexpected.join(QLatin1Char('\n'))));
}

} // namespace

class Form2Test : public QObject {
    Q_OBJECT
private slots:
    void layout() {
        Dialog d;
        Form2& f = d.form;
        QCOMPARE(f.windowTitle(), QStringLiteral("Velkaro (Configurazione Pin)"));
        QVERIFY(f.isWindow());
        QVERIFY(!f.parentWidget());
        QVERIFY(!f.isVisible());
        // `px` turns twips into pixels, so the geometries are written in the dialog's twip units.
        QCOMPARE(f.geometry(), QRect(px(1830), px(345), px(5985), px(6675)));

        const std::pair<const char*, QString> captions[] = {{"Label2", QStringLiteral("Nome Pin")},
                                                            {"Label4", QStringLiteral("Tipo")},
                                                            {"Label3", QStringLiteral("Visiblie")},
                                                            {"Label5", QStringLiteral("Ordine")}};
        for (const auto& [name, caption] : captions)
            QCOMPARE(d.control<QLabel>(QLatin1String(name))->text(), caption);
        auto* frame = d.control<QGroupBox>(QStringLiteral("Frame1"));
        QCOMPARE(frame->title(), QStringLiteral("Ordine"));
        QCOMPARE(frame->geometry(), QRect(px(4320), px(360), px(1575), px(2175)));

        const QString options[] = {QStringLiteral("Input..Analog..Output"),
                                   QStringLiteral("PinA..PinB..PinC"), QStringLiteral("Crescente"),
                                   QStringLiteral("Personalizzato")};
        for (int k = 0; k < 4; ++k) {
            QRadioButton* o = d.option(k);
            QCOMPARE(o->parentWidget(), frame);
            QCOMPARE(o->text(), options[k]);
            // The mode values double as option indices and button-group ids, and Ascending is the
            // one checked at start.
            QCOMPARE(o->isChecked(), k == Ascending);
            QCOMPARE(f.Option1Group->id(o), k);
        }
        QCOMPARE(d.option(1)->geometry(), QRect(px(120), px(960), px(1400), px(375)));
        QCOMPARE(d.control<QPushButton>(QStringLiteral("Command4"))->text(),
                 QStringLiteral("Annulla"));
        auto* chiudi = d.control<QPushButton>(QStringLiteral("Command5"));
        QCOMPARE(chiudi->text(), QStringLiteral("Chiudi"));
        QCOMPARE(chiudi->geometry(), QRect(px(4440), px(5640), px(1335), px(495)));

        // Rows 0, 8, 16 start at 600, 2640, 4680 twips; row 23 at 6360.
        const std::pair<int, int> tops[] = {{0, 600}, {7, 2280}, {8, 2640}, {16, 4680}, {23, 6360}};
        for (const auto& [i, top] : tops) {
            QCOMPARE(d.control<QLabel>(QStringLiteral("Label1(%1)").arg(i))->geometry(),
                     QRect(px(120), px(top), px(615), px(255)));
            QCOMPARE(d.tipo(i)->geometry(), QRect(px(840), px(top), px(900), px(255)));
            QCOMPARE(d.check(i)->geometry(), QRect(px(1920), px(top), px(255), px(255)));
            QCOMPARE(d.su(i)->geometry(), QRect(px(2640), px(top), px(495), px(255)));
            QCOMPARE(d.giu(i)->geometry(), QRect(px(3120), px(top), px(495), px(255)));
            QCOMPARE(d.text(i)->geometry(), QRect(px(3720), px(top), px(375), px(285)));
        }
        QCOMPARE(d.su(5)->text(), QStringLiteral("Su"));
        QCOMPARE(d.giu(5)->text(), QStringLiteral("Giù"));

        // The focus runs along each row, then to the next row.
        QWidget* w = d.check(0);
        // Walks the focus chain past widgets without tab focus, such as labels, and expects check
        // box, first button, second button and order field in each row, for all `PinCount` rows.
        for (int i = 0; i < PinCount; ++i) {
            const QString row = QStringLiteral("(%1)").arg(i);
            for (const char* name : {"Check1", "Command1", "Command2", "Text1"}) {
                QCOMPARE(w->objectName(), QLatin1String(name) + row);
                do
                    w = w->nextInFocusChain();
                while (!(w->focusPolicy() & Qt::TabFocus));
            }
        }
    }

    void orderFieldsHoldZeroBeforeTheFirstFill() {
        ScriptedPlatform p;
        auto store = std::make_unique<SignalStore>(p);
        Form2 f(*store, p);
        // Before any fill, the order fields hold "0" rather than being empty.
        QCOMPARE(f.Text1[7]->text(), QStringLiteral("0"));
    }

    void startsWithEveryRowAbsent() {
        Dialog d;
        for (int i = 0; i < PinCount; ++i) {
            QCOMPARE(d.tipo(i)->text(), QStringLiteral("Assente"));
            QCOMPARE(d.text(i)->text(), QString());
            QVERIFY(!d.check(i)->isChecked());
            // The pattern matches every control named with this row's index. The radio options
            // share that naming and stay enabled, so they are skipped.
            for (QWidget* w : d.form.findChildren<QWidget*>(
                     QRegularExpression(QStringLiteral("^\\w+\\(%1\\)$").arg(i))))
                if (!w->objectName().startsWith(QLatin1String("Option1")))
                    QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        }
        const std::pair<int, QString> names[] = {{0, QStringLiteral("Pin A 0")},
                                                 {15, QStringLiteral("Pin B 7")},
                                                 {23, QStringLiteral("Pin C 7")}};
        for (const auto& [i, name] : names)
            QCOMPARE(d.control<QLabel>(QStringLiteral("Label1(%1)").arg(i))->text(), name);
        // The fresh dialog numbers in Ascending mode.
        QCOMPARE(d.mode(), int(Ascending));
    }

    void fillShowsTypesAndNumbersPresentRows() {
        Dialog d;
        d.addPins(QStringLiteral("A0i A1a C7o"));
        const std::tuple<int, QString, QString> rows[] = {
            {PA0, QStringLiteral("Input/Bin"), QStringLiteral("1")},
            {PA1, QStringLiteral("I/Analogico"), QStringLiteral("2")},
            {PC7, QStringLiteral("Output/Bin"), QStringLiteral("3")}};
        for (const auto& [i, type, number] : rows) {
            QCOMPARE(d.tipo(i)->text(), type);
            QCOMPARE(d.text(i)->text(), number);
            QVERIFY(d.check(i)->isEnabled() && d.su(i)->isEnabled() && d.giu(i)->isEnabled() &&
                    d.text(i)->isEnabled() && d.tipo(i)->isEnabled());
        }
        int absent = 0;
        for (int i = 0; i < PinCount; ++i)
            absent += d.tipo(i)->text() == QLatin1String("Assente") ? 1 : 0;
        // Of the 24 rows, the three added pins are the only ones present.
        QCOMPARE(absent, 21);
        // Filling alone raises no question.
        QVERIFY(d.scripted.boxes.isEmpty());
    }

    void fillKeepsPresentRowsAndClearsAbsentOnes() {
        Dialog d;
        d.addPins(QStringLiteral("A0i A1i"));
        d.check(PA0)->setChecked(true);
        d.check(PA1)->setChecked(true);
        d.form.InizializzaForm2();
        // A refill keeps the check state of rows that stay present.
        QVERIFY(d.check(PA0)->isChecked() && d.check(PA1)->isChecked());

        // The pin is deleted: unchecked and unnumbered; added again, present but unchecked.
        d.store->pin(PA0).pointCount = 0;
        d.form.InizializzaForm2();
        QVERIFY(!d.check(PA0)->isChecked() && !d.check(PA0)->isEnabled());
        // With A0 absent, Ascending renumbers the rest from 1, so A1 becomes 1.
        QCOMPARE(d.numbers({PA0, PA1}), QStringLiteral("- 1"));
        d.store->pin(PA0).pointCount = 1;
        d.form.InizializzaForm2();
        // The returning row is enabled but not checked again. Numbering resumes in pin order.
        QVERIFY(!d.check(PA0)->isChecked() && d.check(PA0)->isEnabled());
        QCOMPARE(d.numbers({PA0, PA1}), QStringLiteral("1 2"));

        // A type code the program does not know keeps the type text.
        d.store->pin(PA1).type = 9;
        d.form.InizializzaForm2();
        // The unknown code leaves the text from the previous fill, here A1's Input type.
        QCOMPARE(d.tipo(PA1)->text(), QStringLiteral("Input/Bin"));
    }

    void fillInCustomLeavesNumbersAlone() {
        Dialog d;
        const QList<int> pins = d.setUp(QStringLiteral("A0i A1i"), QStringLiteral("7 3"), Custom);
        d.store->pin(PB1) = {1, Input};
        d.form.InizializzaForm2();
        // In Custom a refill keeps the typed numbers and leaves the new pin's field empty.
        QCOMPARE(d.numbers({PA0, PA1, PB1}), QStringLiteral("7 3 -"));
    }

    void optionClickOrders_data() {
        QTest::addColumn<QString>("pins");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("after");
        // ByPort orders by pin: A0 gets 1, A1 gets 2 and B0 gets 3.
        QTest::newRow("ByPort from custom")
            << QStringLiteral("B0i A0i A1i") << QStringLiteral("1 2 3") << int(ByPort)
            << QStringLiteral("3 1 2");
        QTest::newRow("ByType from custom, all inputs")
            << QStringLiteral("B0i A0i A1i") << QStringLiteral("1 2 3") << int(ByType)
            << QStringLiteral("1 2 3");
        // With empty fields, pin order breaks ties within each type: A0 and B0 get 1 and 2, A1
        // gets 3, A2 gets 4.
        QTest::newRow("ByType fresh fields")
            << QStringLiteral("A0i B0i A1a A2o") << QStringLiteral("- - - -") << int(ByType)
            << QStringLiteral("1 2 3 4");
        // ByType puts inputs first, then analog pins, then outputs, and keeps the old numbers'
        // order within a type. C7 input gets 1; the analog pins B1 (4), C0 (6) and A0 (9) get 2, 3
        // and 4; the output A1 gets 5.
        QTest::newRow("ByType several analog pins")
            << QStringLiteral("A0a A1o B1a C0a C7i") << QStringLiteral("9 1 4 6 8") << int(ByType)
            << QStringLiteral("4 5 2 3 1");
        QTest::newRow("Ascending") << QStringLiteral("A0i A3i B1i") << QStringLiteral("9 5 1")
                                   << int(Ascending) << QStringLiteral("1 2 3");
        QTest::newRow("Custom changes nothing")
            << QStringLiteral("A0i A3i B1i") << QStringLiteral("9 - 1") << int(Custom)
            << QStringLiteral("9 - 1");
    }
    void optionClickOrders() {
        QFETCH(QString, pins);
        QFETCH(QString, before);
        QFETCH(int, mode);
        QFETCH(QString, after);
        Dialog d;
        const QList<int> rows = d.setUp(pins, before, Custom);
        d.option(mode)->click();
        QCOMPARE(d.numbers(rows), after);
        QCOMPARE(d.mode(), mode);
        // Absent rows stay empty.
        for (int i = 0; i < PinCount; ++i)
            if (!rows.contains(i))
                QCOMPARE(d.text(i)->text(), QString());
    }

    void moves_data() {
        QTest::addColumn<QString>("pins");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("row"); // position in pins
        QTest::addColumn<bool>("up");
        QTest::addColumn<QList<int16_t>>("answers");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("modeAfter");

        const QString four = QStringLiteral("A0i A1i A2i A3i");
        const QString port = QStringLiteral("A0i A1i B0i");
        const QString n123 = QStringLiteral("1 2 3");
        // Answers queued for the questions a move raises: none means no question is expected.
        const QList<int16_t> none, yes{AnswerYes}, no{AnswerNo};
        // Su on A2 (3) exchanges with the next smaller number, 2, held by A1.
        QTest::newRow("Custom Su exchanges at once")
            << four << QStringLiteral("1 2 3 4") << int(Custom) << 2 << true << none
            << QStringLiteral("1 3 2 4") << int(Custom);
        // Giù on A3 (4) exchanges with the next larger number, 20, however far it lies.
        QTest::newRow("Custom Giù across a gap")
            << four << QStringLiteral("1 20 3 4") << int(Custom) << 3 << false << none
            << QStringLiteral("1 4 3 20") << int(Custom);
        QTest::newRow("Custom Giù on the greatest")
            << four << QStringLiteral("1 2 3 4") << int(Custom) << 3 << false << none
            << QStringLiteral("1 2 3 4") << int(Custom);
        // The empty field acts as 0: A0 takes A1's 3, and A1 gets 0.
        QTest::newRow("Custom Giù from an empty field")
            << QStringLiteral("A0i A1i") << QStringLiteral("- 3") << int(Custom) << 0 << false
            << none << QStringLiteral("3 0") << int(Custom);
        QTest::newRow("Custom Giù never reaches 32729")
            << QStringLiteral("A0i A1i") << QStringLiteral("5 32729") << int(Custom) << 0 << false
            << none << QStringLiteral("5 32729") << int(Custom);
        QTest::newRow("ByPort Su inside a port") << port << n123 << int(ByPort) << 1 << true << none
                                                 << QStringLiteral("2 1 3") << int(ByPort);
        // Leaving port A asks first. No leaves numbers and mode as they were.
        QTest::newRow("ByPort Giù across ports, No")
            << port << n123 << int(ByPort) << 1 << false << no << n123 << int(ByPort);
        // Yes makes the exchange and turns the mode to Custom.
        QTest::newRow("ByPort Giù across ports, Yes")
            << port << n123 << int(ByPort) << 1 << false << yes << QStringLiteral("1 3 2")
            << int(Custom);
        QTest::newRow("ByType Giù inside the inputs")
            << QStringLiteral("A0i A1i B0o") << n123 << int(ByType) << 0 << false << none
            << QStringLiteral("2 1 3") << int(ByType);
        QTest::newRow("ByType Giù from input to output, Yes")
            << QStringLiteral("A0i A1o") << QStringLiteral("1 2") << int(ByType) << 0 << false
            << yes << QStringLiteral("2 1") << int(Custom);
        // In Ascending every move asks, even inside a port.
        QTest::newRow("Ascending asks first, No")
            << port << n123 << int(Ascending) << 1 << true << no << n123 << int(Ascending);
        QTest::newRow("Ascending asks first, Yes") << port << n123 << int(Ascending) << 1 << true
                                                   << yes << QStringLiteral("2 1 3") << int(Custom);
        // Yes still switches to Custom although Su on the smallest number has nothing to exchange.
        QTest::newRow("Ascending Su on the smallest, Yes")
            << port << n123 << int(Ascending) << 0 << true << yes << n123 << int(Custom);
    }
    void moves() {
        QFETCH(QString, pins);
        QFETCH(QString, before);
        QFETCH(int, mode);
        QFETCH(int, row);
        QFETCH(bool, up);
        QFETCH(QList<int16_t>, answers);
        QFETCH(QString, after);
        QFETCH(int, modeAfter);
        Dialog d;
        const QList<int> rows = d.setUp(pins, before, mode);
        // The mode click in `setUp` must leave these numbers as given, so each row starts from a
        // known state.
        QCOMPARE(d.numbers(rows), before);
        d.scripted.answers.append(answers);
        QPushButton* button = up ? d.su(rows[row]) : d.giu(rows[row]);
        QVERIFY(button->isEnabled());
        button->click();
        QCOMPARE(d.numbers(rows), after);
        QCOMPARE(d.mode(), modeAfter);
        // One question per queued answer, and every answer used up.
        verifyQuestions(d.scripted, int(answers.size()));
        QVERIFY(d.scripted.answers.isEmpty());
    }

    void moveTakesAHiddenNeighbour() {
        Dialog d;
        const QList<int> rows =
            d.setUp(QStringLiteral("A0i A1i A2i"), QStringLiteral("1 2 3"), Custom);
        d.check(PA0)->setChecked(true);
        // The check box of the rows around A1 does not change which neighbour Su takes.
        d.check(rows[2])->setChecked(true);
        d.su(PA1)->click();
        QCOMPARE(d.numbers(rows), QStringLiteral("2 1 3"));
    }

    void typing_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("before"); // rows A0 A1 A2
        QTest::addColumn<QString>("keys");   // typed into A0's field
        QTest::addColumn<QList<int16_t>>("answers");
        // Characters are sent by `keyClicks`; "\b" is Backspace, removing A0's starting number.
        QTest::addColumn<QString>("typed"); // A0's field before it loses the focus
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("modeAfter");

        const QList<int16_t> none;
        // On LostFocus, the row that held 3 takes A0's old number 1.
        QTest::newRow("Custom takes the number of another row")
            << int(Custom) << QStringLiteral("1 2 3") << QStringLiteral("\b3") << none << "3"
            << QStringLiteral("3 2 1") << int(Custom);
        // Every row showing the typed number gets the old one, so both A1 and A2 become 1.
        QTest::newRow("Custom all rows showing the number")
            << int(Custom) << QStringLiteral("1 3 3") << QStringLiteral("\b3") << none << "3"
            << QStringLiteral("3 1 1") << int(Custom);
        QTest::newRow("Custom leaves a gap")
            << int(Custom) << QStringLiteral("1 2 3") << QStringLiteral("\b30") << none << "30"
            << QStringLiteral("30 2 3") << int(Custom);
        // Rows are matched by text, so "05" finds no row holding "5" and nothing is exchanged.
        QTest::newRow("05 is not the text 5")
            << int(Custom) << QStringLiteral("1 2 5") << QStringLiteral("\b05") << none << "05"
            << QStringLiteral("05 2 5") << int(Custom);
        QTest::newRow("emptied field is restored")
            << int(Custom) << QStringLiteral("1 2 3") << QStringLiteral("\b") << none << ""
            << QStringLiteral("1 2 3") << int(Custom);
        // An empty field or one of zeros goes back to the text saved at GotFocus.
        QTest::newRow("zeros are restored")
            << int(Custom) << QStringLiteral("1 2 3") << QStringLiteral("\b00") << none << "00"
            << QStringLiteral("1 2 3") << int(Custom);
        // Non-digit keys are dropped before any question, so Ascending raises none.
        QTest::newRow("other characters are dropped without a question")
            << int(Ascending) << QStringLiteral("1 2 3") << QStringLiteral("a-+. \r\x1b") << none
            << "1" << QStringLiteral("1 2 3") << int(Ascending);
        // Each edit key asks anew. With No, the key is dropped and the field keeps "1".
        QTest::newRow("No restores and drops, and asks again")
            << int(Ascending) << QStringLiteral("1 2 3") << QStringLiteral("4\b")
            << QList<int16_t>{AnswerNo, AnswerNo} << "1" << QStringLiteral("1 2 3")
            << int(Ascending);
        // The Backspace asks; Yes switches to Custom and applies it, and "2" then goes in without
        // asking.
        QTest::newRow("Yes switches to Custom and takes the key")
            << int(ByPort) << QStringLiteral("1 2 3") << QStringLiteral("\b2")
            << QList<int16_t>{AnswerYes} << "2" << QStringLiteral("2 1 3") << int(Custom);
        QTest::newRow("asks until Yes")
            << int(ByType) << QStringLiteral("1 2 3") << QStringLiteral("7\b3")
            << QList<int16_t>{AnswerNo, AnswerYes} << "3" << QStringLiteral("3 2 1") << int(Custom);
    }
    void typing() {
        QFETCH(int, mode);
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QList<int16_t>, answers);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(int, modeAfter);
        Dialog d;
        const QList<int> rows = d.setUp(QStringLiteral("A0i A1i A2i"), before, mode);
        d.scripted.answers.append(answers);
        QLineEdit* field = d.text(PA0);
        // GotFocus is called directly to save the text that LostFocus compares and restores.
        d.form.Text1_GotFocus(PA0);
        QTest::keyClicks(field, keys);
        QCOMPARE(field->text(), typed);
        d.form.Text1_LostFocus(PA0);
        QCOMPARE(d.numbers(rows), after);
        QCOMPARE(d.mode(), modeAfter);
        verifyQuestions(d.scripted, int(answers.size()));
    }

    void editingKeysDoNotBypassTheQuestion() {
        Dialog d;
        d.setUp(QStringLiteral("A0i A1i"), QStringLiteral("12 2"), Custom);
        QLineEdit* field = d.text(PA0);
        field->setCursorPosition(0);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keySequence(field, QKeySequence::Cut);
        field->selectAll();
        QTest::keySequence(field, QKeySequence::Paste);
        // Delete, Cut and Paste leave "12" unchanged even in Custom.
        QCOMPARE(field->text(), QStringLiteral("12"));
        // Moving keys still move.
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_End);
        // After End the cursor sits after the two digits.
        QCOMPARE(field->cursorPosition(), 2);
    }

    void navigation_data() {
        QTest::addColumn<QString>("pins");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        const QString three = QStringLiteral("A0i A3i B1i");
        const QString one = QStringLiteral("B1i");
        // Up and Down move between present rows only, here rows 0, 3 and 9, in the same column,
        // and wrap from the last to the first.
        QTest::newRow("check down") << three << "Check1(0)" << int(Qt::Key_Down) << "Check1(3)";
        QTest::newRow("check up wraps") << three << "Check1(0)" << int(Qt::Key_Up) << "Check1(9)";
        QTest::newRow("check down wraps")
            << three << "Check1(9)" << int(Qt::Key_Down) << "Check1(0)";
        QTest::newRow("Su up") << three << "Command1(3)" << int(Qt::Key_Up) << "Command1(0)";
        QTest::newRow("Giù down") << three << "Command2(3)" << int(Qt::Key_Down) << "Command2(9)";
        QTest::newRow("Giù down wraps")
            << three << "Command2(9)" << int(Qt::Key_Down) << "Command2(0)";
        QTest::newRow("order up") << three << "Text1(9)" << int(Qt::Key_Up) << "Text1(3)";
        // From the order field, Right goes to the same row's check box and Left to its Giù button.
        QTest::newRow("order right to the same row's check box")
            << three << "Text1(3)" << int(Qt::Key_Right) << "Check1(3)";
        QTest::newRow("order left to the same row's Giù")
            << three << "Text1(3)" << int(Qt::Key_Left) << "Command2(3)";
        QTest::newRow("single row: check stays")
            << one << "Check1(9)" << int(Qt::Key_Up) << "Check1(9)";
        QTest::newRow("single row: order stays")
            << one << "Text1(9)" << int(Qt::Key_Down) << "Text1(9)";
    }
    void navigation() {
        QFETCH(QString, pins);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        Dialog d;
        d.addPins(pins);
        // The dialog must be shown and active for `setFocus` and key clicks to move the focus.
        showActive(d.form);
        QWidget* start = d.control<QWidget>(from);
        start->setFocus();
        QCOMPARE(focusName(), from);
        QTest::keyClick(start, Qt::Key(key));
        QCOMPARE(focusName(), to);
    }

    void arrowKeysLeaveTheOrderFieldUnchanged() {
        Dialog d;
        const QList<int> rows = d.addPins(QStringLiteral("A0i A1i"));
        showActive(d.form);
        d.text(PA1)->setFocus();
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down})
            QTest::keyClick(QApplication::focusWidget(), key);
        // Down wraps from A1 to A0, Right moves to A0's check box, and Down moves to A1's.
        QCOMPARE(focusName(), QStringLiteral("Check1(1)"));
        // Arrow keys type nothing, so neither the numbers change nor a question arises.
        QCOMPARE(d.numbers(rows), QStringLiteral("1 2"));
        QVERIFY(d.scripted.boxes.isEmpty());
    }

    // Keys outside the navigation table leave the focus to the platform.
    void otherKeyCodesDoNothing() {
        Dialog d;
        d.addPins(QStringLiteral("A0i A3i"));
        showActive(d.form);
        // Each handler is called directly with raw key codes, bypassing Qt's key events.
        const std::pair<QWidget*, std::function<void(int)>> controls[] = {
            {d.check(PA3), [&](int k) { d.form.Check1_KeyDown(PA3, k); }},
            {d.su(PA3), [&](int k) { d.form.Command1_KeyDown(PA3, k); }},
            {d.giu(PA3), [&](int k) { d.form.Command2_KeyDown(PA3, k); }},
            {d.text(PA3), [&](int k) { d.form.Text1_KeyDown(PA3, k); }}};
        for (const auto& [control, keyDown] : controls) {
            control->setFocus();
            const bool text = control == d.text(PA3);
            for (int KeyCode : {13, 36, 41, 35, 37, 39}) {
                // For the order field these two codes are left out of the check.
                if (text && (KeyCode == 37 || KeyCode == 39))
                    continue;
                keyDown(KeyCode);
                // None of the listed codes may move the focus.
                QCOMPARE(QApplication::focusWidget(), control);
            }
        }
    }

    // GotFocus and LostFocus come from focus moves inside the shown dialog.
    void focusMovesRunGotAndLostFocus() {
        Dialog d;
        const QList<int> rows =
            d.setUp(QStringLiteral("A0i A1i A2i"), QStringLiteral("1 2 3"), Custom);
        showActive(d.form);
        d.text(PA0)->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(d.text(PA0), QStringLiteral("\b2"));
        // The focus move runs LostFocus on A0, so A0 keeps 2 and A1 gets A0's old 1.
        QTest::keyClick(d.text(PA0), Qt::Key_Down); // to A1, whose number A0 takes
        QCOMPARE(focusName(), QStringLiteral("Text1(1)"));
        QCOMPARE(d.numbers(rows), QStringLiteral("2 1 3"));
        QTest::keyClick(d.text(PA1), Qt::Key_Backspace);
        // Leaving the emptied field by mouse restores the number saved when it got focus.
        d.su(PA1)->setFocus(Qt::MouseFocusReason); // leaving it empty restores its number
        QCOMPARE(d.numbers(rows), QStringLiteral("2 1 3"));
    }

    // A question raised while typing opens a real modal box: the focus leaving for the box and
    // coming back is neither LostFocus nor GotFocus.
    void questionBoxIsNoFocusMove() {
        // The real Qt platform shows a true modal box, unlike the scripted one.
        QtPlatform platform;
        Dialog d(&platform);
        const QList<int> rows =
            d.setUp(QStringLiteral("A0i A1i A2i"), QStringLiteral("1 2 3"), Ascending);
        showActive(d.form);
        QLineEdit* field = d.text(PA0);
        field->setFocus(Qt::TabFocusReason); // saves "1"
        QTRY_COMPARE(focusName(), QStringLiteral("Text1(0)"));
        // The field now differs from its saved text: a LostFocus would give A1 the number 1,
        // and a GotFocus on return would save "2".
        field->setText(QStringLiteral("2"));

        int boxes = 0;
        QTimer answer;
        // Polls every 10 ms while the key click blocks in the modal box's event loop. Once the box
        // is active, it checks the question and default button, then answers No.
        connect(&answer, &QTimer::timeout, &d.form, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isActiveWindow())
                return;
            ++boxes;
            QCOMPARE(box->text(), Question);
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
            box->button(QMessageBox::No)->click();
        });
        answer.start(10);
        QTest::keyClick(field, Qt::Key_7);
        answer.stop();
        QCOMPARE(boxes, 1);
        // No drops the 7. Nothing is exchanged even though the field read "2" while the box held
        // the focus.
        QCOMPARE(d.numbers(rows), QStringLiteral("1 2 3"));
        QCOMPARE(d.mode(), int(Ascending));

        // Coming back to the window is no GotFocus either: the saved text stays "1".
        field->setText(QStringLiteral("2"));
        showActive(d.form);
        QCOMPARE(focusName(), QStringLiteral("Text1(0)"));
        d.option(Custom)->click();
        field->setText(QStringLiteral("3"));
        // LostFocus compares with the saved "1": A0 takes 3, and A2, which held 3, gets 1.
        QTest::keyClick(field, Qt::Key_Down);
        QCOMPARE(d.numbers(rows), QStringLiteral("3 2 1"));
    }

    void closeBoxOnlyHides() {
        Dialog d;
        const QList<int> rows =
            d.setUp(QStringLiteral("A0i A1i A2i"), QStringLiteral("3 9 1"), Custom);
        d.check(PA1)->setChecked(true);
        showActive(d.form);
        // The close box reaches the window as a spontaneous close.
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        QApplication::instance()->notify(d.form.windowHandle(), &close);
        // The spontaneous close is refused, but the window is hidden, keeping numbers, checks and
        // mode for the next show.
        QVERIFY(!close.isAccepted());
        QVERIFY(!d.form.isVisible());
        showActive(d.form);
        QCOMPARE(d.numbers(rows), QStringLiteral("3 9 1"));
        QVERIFY(d.check(PA1)->isChecked() && !d.check(PA0)->isChecked());
        QCOMPARE(d.mode(), int(Custom));

        d.control<QPushButton>(QStringLiteral("Command5"))->click();
        QVERIFY(!d.form.isVisible());
        QCOMPARE(d.numbers(rows), QStringLiteral("3 9 1"));
    }

    // The program ending closes every window; the dialog does not hold it up.
    void closeFromTheProgramGoesThrough() {
        Dialog d;
        showActive(d.form);
        // A close that is not spontaneous is accepted.
        QVERIFY(d.form.close());
    }

    void annullaDoesNothing() {
        Dialog d;
        const QList<int> rows =
            d.setUp(QStringLiteral("A0i A1i A2i"), QStringLiteral("1 2 3"), ByPort);
        // Su within port A raises no question and exchanges A0 and A1 to "2 1 3".
        d.su(PA1)->click();
        d.check(PA0)->setChecked(true);
        showActive(d.form);
        // The button leaves the dialog shown, keeps every edit, and raises no question.
        d.control<QPushButton>(QStringLiteral("Command4"))->click();
        QVERIFY(d.form.isVisible());
        QCOMPARE(d.numbers(rows), QStringLiteral("2 1 3"));
        QVERIFY(d.check(PA0)->isChecked());
        QCOMPARE(d.mode(), int(ByPort));
        QVERIFY(d.scripted.boxes.isEmpty());
    }

    // In the application each activation refills the dialog from the store.
    void activationRefills() {
        AppFixture f;
        Form2& form2 = f.app->form2();
        QVERIFY(!form2.isVisible());
        f.app->store().pin(PA3) = {1, Analog};
        // The menu handler opens the dialog, and the activation refills it with the pin set just
        // before.
        f.app->form1().mnuGestPref_Click();
        QVERIFY(QTest::qWaitForWindowActive(&form2));
        QCOMPARE(form2.Tipo[PA3]->text(), QStringLiteral("I/Analogico"));
        QCOMPARE(form2.Text1[PA3]->text(), QStringLiteral("1"));
        // Closes the dialog so it does not stay shown after the test.
        form2.Command5_Click();
    }
};
VELKARO_TEST(Form2Test);
#include "test_form2.moc"
