#include "pinconfig/Form2.h"

#include "signal/SignalStore.h"
#include "ui/Controls.h"
#include "ui/FormEvents.h"
#include "ui/NumberText.h"
#include "ui/Platform.h"
#include "ui/WrappingRadioButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace {

constexpr int KeyLeft = 37;
constexpr int KeyUp = 38;
constexpr int KeyRight = 39;
constexpr int KeyDown = 40;
constexpr int KeyBackspace = 8;
constexpr int KeyDelete = 127;

const QString QuestionText = QStringLiteral("Passo all'ordinamento personalizzato ?");
const QString QuestionTitle = QStringLiteral("Attenzione: Cambio ordinamento ?");

// Top of row i in twips: the eight rows of a port 240 apart, each port's block 2040 apart.
constexpr int rowTop(int i) {
    return 600 + 2040 * (i / 8) + 240 * (i % 8);
}

// The key code of an arrow key, or 0.
int arrowKeyCode(int key) {
    switch (key) {
    case Qt::Key_Left:
        return KeyLeft;
    case Qt::Key_Up:
        return KeyUp;
    case Qt::Key_Right:
        return KeyRight;
    case Qt::Key_Down:
        return KeyDown;
    default:
        return 0;
    }
}

// The character a key types into a field, or -1 for keys that only move (Tab, Home, ...).
// Keys that change the text without typing a character (Delete, cut, paste, undo) count as a
// character that is neither a digit nor backspace, so the fields keep holding digits only.
int typedCharacter(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return -1;
    for (const auto editing :
         {QKeySequence::Delete, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
          QKeySequence::Redo, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
          QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine})
        if (event->matches(editing))
            return KeyDelete;
    if (event->key() == Qt::Key_Backspace)
        return KeyBackspace;
    if (event->text().size() == 1)
        return event->text().at(0).unicode();
    return -1;
}

// The row whose tested control is enabled next to Index going up or down, wrapping around;
// Index itself when no other row has one.
template <class Control>
int nearestRow(const std::array<Control*, PinCount>& tested, int Index, bool up) {
    int r = Index;
    for (int step = 0; step < PinCount; ++step) {
        r = up ? (r + PinCount - 1) % PinCount : (r + PinCount + 1) % PinCount;
        if (tested[size_t(r)]->isEnabled())
            break;
    }
    return r;
}

template <class Control> int indexIn(const std::array<Control*, PinCount>& column, QObject* o) {
    for (int i = 0; i < PinCount; ++i)
        if (column[size_t(i)] == o)
            return i;
    return -1;
}

} // namespace

Form2::Form2(SignalStore& store, Platform& platform) : store_(store), platform_(platform) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Velkaro (Configurazione Pin)"));
    setGeometry(px(1830), px(345), px(5985), px(6675));
    createControls();
    wireEvents();
}

void Form2::createControls() {
    Label2 = place(new QLabel(QStringLiteral("Nome Pin"), this), QStringLiteral("Label2"), 120, 240,
                   735, 255);
    Label4 = place(new QLabel(QStringLiteral("Tipo"), this), QStringLiteral("Label4"), 960, 240,
                   615, 255);
    Label3 = place(new QLabel(QStringLiteral("Visiblie"), this), QStringLiteral("Label3"), 1920,
                   240, 612, 252);
    Label5 = place(new QLabel(QStringLiteral("Ordine"), this), QStringLiteral("Label5"), 2640, 240,
                   735, 255);

    Frame1 = place(new QGroupBox(QStringLiteral("Ordine"), this), QStringLiteral("Frame1"), 4320,
                   360, 1575, 2175);
    Option1Group = new QButtonGroup(this);
    struct OptionLayout {
        const char* caption;
        int top, width, height;
    };
    static constexpr std::array<OptionLayout, 4> options{{{"Input..Analog..Output", 480, 1335, 375},
                                                          {"PinA..PinB..PinC", 960, 1400, 375},
                                                          {"Crescente", 1440, 1335, 255},
                                                          {"Personalizzato", 1800, 1335, 255}}};
    for (int k = 0; k < 4; ++k) {
        const OptionLayout& o = options[size_t(k)];
        // A caption whose box is two lines high may wrap onto the second line.
        Option1[size_t(k)] = place(new WrappingRadioButton(QString::fromUtf8(o.caption), Frame1),
                                   indexed("Option1", k), 120, o.top, o.width, o.height);
        Option1Group->addButton(Option1[size_t(k)], k);
    }
    Option1[Ascending]->setChecked(true);

    Command4 = place(new QPushButton(QStringLiteral("Annulla"), this), QStringLiteral("Command4"),
                     4440, 4800, 1335, 495);
    Command5 = place(new QPushButton(QStringLiteral("Chiudi"), this), QStringLiteral("Command5"),
                     4440, 5640, 1335, 495);

    for (int i = 0; i < PinCount; ++i)
        createRow(i);

    // Tab positions 4i ... 4i + 3 run along each row, then to the next row.
    QWidget* previous = nullptr;
    for (int i = 0; i < PinCount; ++i) {
        for (QWidget* w : std::initializer_list<QWidget*>{Check1[size_t(i)], Command1[size_t(i)],
                                                          Command2[size_t(i)], Text1[size_t(i)]}) {
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Option1[0], Option1[1], Option1[2],
                                                      Option1[3], Command4, Command5}) {
        setTabOrder(previous, w);
        previous = w;
    }
}

void Form2::createRow(int i) {
    const int top = rowTop(i);
    const size_t r = size_t(i);
    Label1[r] = place(new QLabel(this), indexed("Label1", i), 120, top, 615, 255);
    Tipo[r] = place(new QLabel(this), indexed("Tipo", i), 840, top, 900, 255);
    Check1[r] = place(new QCheckBox(this), indexed("Check1", i), 1920, top, 255, 255);
    Command1[r] = place(new QPushButton(QStringLiteral("Su"), this), indexed("Command1", i), 2640,
                        top, 495, 255);
    Command2[r] = place(new QPushButton(QStringLiteral("Giù"), this), indexed("Command2", i), 3120,
                        top, 495, 255);
    Text1[r] =
        place(new QLineEdit(QStringLiteral("0"), this), indexed("Text1", i), 3720, top, 375, 285);
    // Every character reaches the field as a key press, where only digits and backspace pass.
    Text1[r]->setAttribute(Qt::WA_InputMethodEnabled, false);
    Text1[r]->setContextMenuPolicy(Qt::NoContextMenu);
    Text1[r]->setAcceptDrops(false);
}

void Form2::wireEvents() {
    connect(Option1Group, &QButtonGroup::idClicked, this, &Form2::Option1_Click);
    connect(Command5, &QPushButton::clicked, this, &Form2::Command5_Click);
    for (int i = 0; i < PinCount; ++i) {
        const size_t r = size_t(i);
        connect(Command1[r], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        connect(Command2[r], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
        new FocusEvents(
            Text1[r], [this, i] { Text1_GotFocus(i); }, [this, i] { Text1_LostFocus(i); });
        for (QWidget* w :
             std::initializer_list<QWidget*>{Check1[r], Command1[r], Command2[r], Text1[r]})
            w->installEventFilter(this);
    }
}

void Form2::InizializzaForm2() {
    for (int i = 0; i < PinCount; ++i) {
        const size_t r = size_t(i);
        const PinSlot& pin = store_.pin(i);
        Label1[r]->setText(QStringLiteral("Pin ") + portLetter(portOf(i)) + QLatin1Char(' ') +
                           bitDigit(bitOf(i)));
        const bool present = pin.pointCount != 0;
        for (QWidget* w : std::initializer_list<QWidget*>{Label1[r], Tipo[r], Check1[r],
                                                          Command1[r], Command2[r], Text1[r]})
            w->setEnabled(present);
        // The tab positions 4i ... 4i + 3 were set once with the rows and never change.
        if (!present) {
            Check1[r]->setChecked(false);
            Text1[r]->clear();
            Tipo[r]->setText(QStringLiteral("Assente"));
            continue;
        }
        // A present row keeps its check mark and order field; an unknown type code keeps the
        // type text it had.
        switch (pin.type) {
        case Output:
            Tipo[r]->setText(QStringLiteral("Output/Bin"));
            break;
        case Input:
            Tipo[r]->setText(QStringLiteral("Input/Bin"));
            break;
        case Analog:
            Tipo[r]->setText(QStringLiteral("I/Analogico"));
            break;
        default:
            break;
        }
    }
    const int16_t mode = orderMode();
    if (mode >= 0)
        Ordina(mode);
}

int16_t Form2::orderMode() const {
    for (int16_t k = 0; k < 4; ++k)
        if (Option1[size_t(k)]->isChecked())
            return k;
    return -1;
}

double Form2::orderValue(int Index) const {
    return valueOfText(Text1[size_t(Index)]->text());
}

OrderPins Form2::orderPins() const {
    OrderPins pins;
    for (int i = 0; i < PinCount; ++i) {
        const PinSlot& slot = store_.pin(i);
        pins[size_t(i)] = {slot.pointCount > 0, Text1[size_t(i)]->isEnabled(), slot.type,
                           orderValue(i)};
    }
    return pins;
}

void Form2::Ordina(int16_t mode) {
    const std::array<int16_t, PinCount> numbers = orderNumbers(mode, orderPins());
    for (int i = 0; i < PinCount; ++i)
        if (numbers[size_t(i)] > 0)
            Text1[size_t(i)]->setText(QString::number(numbers[size_t(i)]));
}

void Form2::Option1_Click(int Index) {
    Ordina(int16_t(Index));
}

bool Form2::askCustom() {
    return platform_.messageBox(QuestionText, MsgButtons::YesNo, MsgIcon::Information,
                                QuestionTitle) == AnswerYes;
}

// Selecting an option button from the program runs its Click once, as a user's click would.
void Form2::selectOption(int Index) {
    Option1[size_t(Index)]->setChecked(true);
    Option1_Click(Index);
}

void Form2::Command1_Click(int Index) {
    moveRow(Index, true);
}

void Form2::Command2_Click(int Index) {
    moveRow(Index, false);
}

void Form2::moveRow(int Index, bool up) {
    int16_t k = orderMode();
    if (k == Ascending) {
        if (!askCustom())
            return;
        selectOption(Custom);
        k = Custom;
    }
    const double cur = orderValue(Index);
    const int other = moveNeighbour(orderPins(), Index, up);
    if (other < 0)
        return;
    const double otherValue = orderValue(other);
    const auto exchange = [&] {
        Text1[size_t(other)]->setText(orderText(cur));
        Text1[size_t(Index)]->setText(orderText(otherValue));
    };
    exchange();
    if (k != ByType && k != ByPort)
        return;
    Ordina(k);
    // The grouping put both numbers back: the two pins lie in different groups, and only the
    // custom order can keep the move.
    if (orderValue(other) == otherValue && orderValue(Index) == cur) {
        if (!askCustom())
            return;
        selectOption(Custom);
        exchange();
    }
}

void Form2::Form_Activate() {
    InizializzaForm2();
    if (!focusFirstRow_)
        return;
    focusFirstRow_ = false;
    // Newly shown: the keyboard starts on the first present row, so that no stray key can
    // change the order mode; with no present row, on "Chiudi".
    for (int i = 0; i < PinCount; ++i) {
        if (Check1[size_t(i)]->isEnabled()) {
            Check1[size_t(i)]->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
    Command5->setFocus(Qt::ActiveWindowFocusReason);
}

void Form2::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        focusFirstRow_ = true;
    QWidget::showEvent(event);
}

void Form2::Command5_Click() {
    hide();
}

void Form2::closeEvent(QCloseEvent* event) {
    // The user's close box only hides the dialog; a close from the program (the program
    // ending) goes through.
    if (event->spontaneous()) {
        event->ignore();
        hide();
        return;
    }
    event->accept();
}

void Form2::Check1_KeyDown(int Index, int KeyCode) {
    if (KeyCode == KeyUp || KeyCode == KeyDown)
        Check1[size_t(nearestRow(Text1, Index, KeyCode == KeyUp))]->setFocus(Qt::OtherFocusReason);
}

void Form2::Command1_KeyDown(int Index, int KeyCode) {
    if (KeyCode == KeyUp || KeyCode == KeyDown)
        Command1[size_t(nearestRow(Command1, Index, KeyCode == KeyUp))]->setFocus(
            Qt::OtherFocusReason);
}

void Form2::Command2_KeyDown(int Index, int KeyCode) {
    if (KeyCode == KeyUp || KeyCode == KeyDown)
        Command2[size_t(nearestRow(Command2, Index, KeyCode == KeyUp))]->setFocus(
            Qt::OtherFocusReason);
}

void Form2::Text1_KeyDown(int Index, int KeyCode) {
    switch (KeyCode) {
    case KeyUp:
    case KeyDown:
        Text1[size_t(nearestRow(Text1, Index, KeyCode == KeyUp))]->setFocus(Qt::OtherFocusReason);
        break;
    case KeyRight:
        Check1[size_t(Index)]->setFocus(Qt::OtherFocusReason);
        break;
    case KeyLeft:
        Command2[size_t(Index)]->setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
}

void Form2::Text1_GotFocus(int Index) {
    savedOrderText_[size_t(Index)] = Text1[size_t(Index)]->text();
}

bool Form2::Text1_KeyPress(int Index, int KeyAscii) {
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    if (!digit && KeyAscii != KeyBackspace)
        return false;
    if (orderMode() == Custom)
        return true;
    if (askCustom()) {
        selectOption(Custom);
        return true;
    }
    Text1[size_t(Index)]->setText(savedOrderText_[size_t(Index)]);
    return false;
}

void Form2::Text1_LostFocus(int Index) {
    QLineEdit* field = Text1[size_t(Index)];
    const QString& saved = savedOrderText_[size_t(Index)];
    // An emptied field or a zero gets back the number it had.
    if (orderValue(Index) == 0) {
        field->setText(saved);
        return;
    }
    const QString typed = field->text();
    if (typed == saved)
        return;
    // The rows showing the typed number take over this row's old one.
    for (int j = 0; j < PinCount; ++j)
        if (j != Index && Text1[size_t(j)]->text() == typed)
            Text1[size_t(j)]->setText(saved);
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
        indexIn(Text1, watched) >= 0)
        return true; // no pasting of the selection into an order field
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int KeyCode = arrowKeyCode(key->key());
    const bool upDown = KeyCode == KeyUp || KeyCode == KeyDown;
    if (const int i = indexIn(Text1, watched); i >= 0) {
        if (KeyCode != 0) {
            Text1_KeyDown(i, KeyCode);
            return true;
        }
        const int KeyAscii = typedCharacter(key);
        return KeyAscii >= 0 && !Text1_KeyPress(i, KeyAscii);
    }
    if (const int i = indexIn(Check1, watched); i >= 0 && upDown) {
        Check1_KeyDown(i, KeyCode);
        return true;
    }
    if (const int i = indexIn(Command1, watched); i >= 0 && upDown) {
        Command1_KeyDown(i, KeyCode);
        return true;
    }
    if (const int i = indexIn(Command2, watched); i >= 0 && upDown) {
        Command2_KeyDown(i, KeyCode);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
