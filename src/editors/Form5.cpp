/*
 * Edits the stored points of one pin in three modes: clearing a time interval, moving one, or
 * changing points row by row in a ten-row table scrolled by VScroll1. Row edits are checked when a
 * row field loses focus and land only in workPoints, flagged in pointEdited. AggiornaInfoPin shows
 * those copies over the store's points, and CommitModifiche writes them back under a StoreCommand.
 * A clear or a move first offers to commit pending edits, then marks and removes points in the
 * store and takes a fresh working copy. rowEventsBlocked_ and swallowPress_ keep focus moves
 * caused by warnings or by the program from acting as user input.
 */
#include "editors/Form5.h"

#include "editors/Warnings.h"
#include "ui/Controls.h"
#include "ui/FormEvents.h"
#include "ui/NumberText.h"
#include "ui/Platform.h"
#include "ui/Twips.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace {

const QString ValueWarning = QStringLiteral("Valore errato, valore scorretto!");
const QString IntervalWarning =
    QStringLiteral("Intervallo errato, deve essere successivo al primo!");
const QString ClearPendingQuestion =
    QStringLiteral("Effettuo le modifiche apportate prima di svuotare l'intervallo selezionato ?");
const QString MovePendingQuestion =
    QStringLiteral("Effettuo le modifiche apportate prima di eseguire l'operazione ?");
const QString ClearConfirmation = QStringLiteral("Attenzione: Svuoto l'intervallo indicato ?");

// Top of row i of the table, in twips inside the frame.
constexpr int rowTop(int i) {
    // Row 3, for instance, starts at 3120 + 720 = 3840 twips.
    return 3120 + 240 * i;
}

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// A time or value as a field shows it: nothing for an emptied one.
QString fieldText(int32_t number) {
    // -1 is how validateRow marks an emptied field in the working copy.
    return number == -1 ? QString() : formatPlain(number);
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top,
              int width) {
    return place(new QLabel(caption, parent), name, left, top, width, 255);
}

} // namespace

Form5::Form5(SignalStore& store, Platform& platform) : EditorForm(store, platform) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Modifica valori"));
    setGeometry(px(1830), px(840), px(5310), px(6000));
    createControls();
    wireEvents();
}

void Form5::createControls() {
    Frame1 = place(new QGroupBox(QStringLiteral("Tipo di modifica"), this),
                   QStringLiteral("Frame1"), 120, 120, 3375, 5775);
    Option1Group = new QButtonGroup(this);
    // The indices follow the modes, not the screen: Svuota sits at 480, Sposta at 1440, Modifica
    // singoli at 2520.
    const std::pair<const char*, int> options[] = {{"Svuota l'intervallo", 480},
                                                   {"Modifica singoli valori", 2520},
                                                   {"Sposta l'intervallo", 1440}};
    for (int k = 0; k < 3; ++k) {
        Option1[size_t(k)] = place(new QRadioButton(QString::fromUtf8(options[k].first), Frame1),
                                   indexed("Option1", k), 240, options[k].second, 2895, 255);
        Option1Group->addButton(Option1[size_t(k)], k);
    }

    Label1 = label(Frame1, QStringLiteral("Label1"), QStringLiteral("Da:"), 720, 960, 360);
    Text1 = editorField(Frame1, QStringLiteral("Text1"), 1080, 960);
    Label2 = label(Frame1, QStringLiteral("Label2"), QStringLiteral("a "), 1920, 960, 240);
    Text2 = editorField(Frame1, QStringLiteral("Text2"), 2160, 960);

    Label7 = label(Frame1, QStringLiteral("Label7"), QStringLiteral("Da:"), 720, 1800, 360);
    Text5 = editorField(Frame1, QStringLiteral("Text5"), 1080, 1800);
    Label6 = label(Frame1, QStringLiteral("Label6"), QStringLiteral("a "), 1920, 1800, 240);
    Text6 = editorField(Frame1, QStringLiteral("Text6"), 2160, 1800);
    Label8 = label(Frame1, QStringLiteral("Label8"), QStringLiteral("In:"), 720, 2160, 360);
    Text7 = editorField(Frame1, QStringLiteral("Text7"), 1080, 2160);

    Label3 = label(Frame1, QStringLiteral("Label3"), QStringLiteral("Tempo"), 1080, 2880, 735);
    Label4 = label(Frame1, QStringLiteral("Label4"), QStringLiteral("Valore"), 2040, 2880, 615);
    for (int i = 0; i < Rows; ++i)
        createRow(i);
    VScroll1 = place(new QScrollBar(Qt::Vertical, Frame1), QStringLiteral("VScroll1"), 2760, 3000,
                     255, 2655);
    // The range stays 0 until setScrollRange sets it from the pin's point count; a page step of 10
    // turns one full table of rows.
    VScroll1->setRange(0, 0);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(10);
    // Scrolling, by click or by wheel, takes the focus first, so a row being typed in is
    // validated before the rows show other points.
    VScroll1->setFocusPolicy(Qt::WheelFocus);

    // Command1 starts without a caption; Option1_Click gives it the caption of the selected mode.
    Command1 = place(new QPushButton(this), QStringLiteral("Command1"), 3720, 4560, 1455, 495);
    Command2 = place(new QPushButton(QStringLiteral("Chiudi"), this), QStringLiteral("Command2"),
                     3720, 5400, 1455, 495);

    // Tab order: the frame top to bottom, then the two buttons.
    QWidget* previous = nullptr;
    const auto next = [&](QWidget* w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    // The order follows the screen, so the move fields come before the single-values option even
    // though its index is lower.
    for (QWidget* w : {static_cast<QWidget*>(Option1[ClearMode]), static_cast<QWidget*>(Text1),
                       static_cast<QWidget*>(Text2), static_cast<QWidget*>(Option1[MoveMode]),
                       static_cast<QWidget*>(Text5), static_cast<QWidget*>(Text6),
                       static_cast<QWidget*>(Text7), static_cast<QWidget*>(Option1[SingleMode])})
        next(w);
    for (int i = 0; i < Rows; ++i) {
        next(Text3[size_t(i)]);
        next(Text4[size_t(i)]);
    }
    next(VScroll1);
    next(Command1);
    next(Command2);
}

void Form5::createRow(int i) {
    const size_t r = size_t(i);
    Label5[r] = place(new QLabel(QStringLiteral("Label5"), Frame1), indexed("Label5", i), 720,
                      rowTop(i), 375, 240);
    Text3[r] = editorField(Frame1, indexed("Text3", i), 1080, rowTop(i));
    Text4[r] = editorField(Frame1, indexed("Text4", i), 2040, rowTop(i), 495);
}

void Form5::wireEvents() {
    connect(Option1Group, &QButtonGroup::idClicked, this, &Form5::Option1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form5::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form5::Command2_Click);
    connect(VScroll1, &QScrollBar::valueChanged, this, &Form5::VScroll1_Change);
    for (int i = 0; i < Rows; ++i) {
        // The lambda captures the row index, so each field's LostFocus handler knows which row to
        // validate.
        new FocusEvents(Text3[size_t(i)], nullptr, [this, i] { Text3_LostFocus(i); });
        new FocusEvents(Text4[size_t(i)], nullptr, [this, i] { Text4_LostFocus(i); });
    }
    // Runs after createControls, so every focusable control already exists and gets the filter
    // through which swallowPress_ can eat a click.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
}

SignalPoint* Form5::pinPoints(int pin) {
    return store_.points[portOf(pin)][bitOf(pin)];
}

void Form5::takeWorkingCopy(int pin) {
    // Every slot is copied, not only the used ones, and the flags are cleared, so the copy matches
    // the store with no edit pending.
    std::copy_n(pinPoints(pin), SlotsPerPin, workPoints.begin());
    pointEdited.fill(false);
}

void Form5::setScrollRange(int pin) {
    // Row 0 may show at most the point count minus Rows: 25 points give a maximum of 15, whose
    // rows show points 15 to 24, and fewer than 10 points give 0.
    VScroll1->setMaximum(std::max(store_.pin(pin).pointCount - Rows, 0));
}

bool Form5::anyEditPending(int pin) const {
    const int count = store_.pin(pin).pointCount;
    // Only flags of slots below the point count matter; std::max keeps a negative count from
    // forming a range that ends before begin.
    return std::any_of(pointEdited.begin(), pointEdited.begin() + std::max(count, 0),
                       [](bool edited) { return edited; });
}

void Form5::Form_Activate() {
    const int pin = pinIndex();
    if (pin < 0)
        return;
    maxValue = store_.pin(pin).type == Analog ? 255 : 1;
    // A fresh copy drops any edits left from the previous opening, such as those abandoned with
    // Annulla.
    takeWorkingCopy(pin);
    selectOption(ClearMode);
    setScrollRange(pin);
    // setValue signals, and so refreshes, only when the value changes; the explicit refresh below
    // covers a bar already at 0.
    VScroll1->setValue(0);
    VScroll1->setEnabled(false);
    AggiornaInfoPin();
}

// Selecting an option button from the program runs its Click, as a user's click would.
void Form5::selectOption(int Index) {
    // setChecked does not emit the group's idClicked, so the Click handler is called directly.
    Option1[size_t(Index)]->setChecked(true);
    Option1_Click(Index);
}

void Form5::setRowsEnabled(bool enabled) {
    for (int i = 0; i < Rows; ++i) {
        Text3[size_t(i)]->setEnabled(enabled);
        Text4[size_t(i)]->setEnabled(enabled);
    }
}

void Form5::Option1_Click(int Index) {
    const int pin = pinIndex();
    if (pin < 0)
        return;
    // Disabling the row that has the focus moves the focus: that is no LostFocus. On activation
    // the text left in it belongs to the edits being dropped.
    const QScopedValueRollback block(rowEventsBlocked_, true);
    switch (Index) {
    case ClearMode:
    case MoveMode:
        Command1->setEnabled(true);
        setRowsEnabled(false);
        VScroll1->setEnabled(false);
        Text1->setEnabled(Index == ClearMode);
        Text2->setEnabled(Index == ClearMode);
        Text5->setEnabled(Index == MoveMode);
        Text6->setEnabled(Index == MoveMode);
        Text7->setEnabled(Index == MoveMode);
        Command1->setText(Index == ClearMode ? QStringLiteral("Svuota") : QStringLiteral("Sposta"));
        break;
    case SingleMode:
        // Annulla is offered only when some edit is pending.
        Command1->setEnabled(anyEditPending(pin));
        // The rows showing a point get enabled here because the single-values button is already
        // checked, whether by a click or by selectOption.
        AggiornaInfoPin();
        VScroll1->setEnabled(true);
        for (QLineEdit* t : {Text1, Text2, Text5, Text6, Text7})
            t->setEnabled(false);
        Command1->setText(QStringLiteral("Annulla"));
        break;
    default:
        break;
    }
}

void Form5::AggiornaInfoPin() {
    const int pin = pinIndex();
    if (pin < 0)
        return;
    const int v = VScroll1->value();
    const int count = store_.pin(pin).pointCount;
    const SignalPoint* points = pinPoints(pin);
    const bool single = Option1[SingleMode]->isChecked();
    for (int i = 0; i < Rows; ++i) {
        const size_t r = size_t(i);
        const int k = v + i;
        // Slots past the count are neither shown nor editable: their row is blanked and disabled.
        if (k < count) {
            const SignalPoint& shown = pointEdited[size_t(k)] ? workPoints[size_t(k)] : points[k];
            Text3[r]->setText(fieldText(shown.time));
            Text4[r]->setText(fieldText(shown.value));
            // Outside single mode the rows keep the disabled state Option1_Click gave them.
            if (single) {
                Text3[r]->setEnabled(true);
                Text4[r]->setEnabled(true);
            }
            Label5[r]->setText(formatPlain(k));
        } else {
            Text3[r]->clear();
            Text4[r]->clear();
            Text3[r]->setEnabled(false);
            Text4[r]->setEnabled(false);
            Label5[r]->clear();
        }
    }
}

void Form5::VScroll1_Change() {
    AggiornaInfoPin();
}

void Form5::Text3_LostFocus(int Index) {
    validateRow(Index);
}

void Form5::Text4_LostFocus(int Index) {
    validateRow(Index);
}

void Form5::validateRow(int Index) {
    const int pin = pinIndex();
    if (pin < 0 || rowEventsBlocked_)
        return;
    const int k = VScroll1->value() + Index;
    // A row past the last point shows nothing, so there is nothing to validate.
    if (k >= store_.pin(pin).pointCount)
        return;
    // The warning puts the focus back into the row, which is a focus move out of another
    // field, possibly of this very row.
    const QScopedValueRollback block(rowEventsBlocked_, true);
    SignalPoint& work = workPoints[size_t(k)];
    const auto markEdited = [&] {
        pointEdited[size_t(k)] = true;
        Command1->setEnabled(true);
    };

    QLineEdit* timeField = Text3[size_t(Index)];
    // A blank time always marks the point edited, even when it was already emptied, so the next
    // commit deletes it.
    if (isBlank(timeField->text())) {
        work.time = -1;
        markEdited();
    } else {
        const std::optional<int32_t> time = toInt32(valueOfText(timeField->text()));
        // A bad time stops the row before the value is read, so the value field keeps unchecked
        // text until the row loses focus again.
        if (!time || *time < 0 || *time > MaxTime) {
            refuseRow(TimeWrong, timeField);
            return;
        }
        if (*time != work.time) {
            work.time = *time;
            markEdited();
        }
    }

    QLineEdit* valueField = Text4[size_t(Index)];
    // An emptied value marks the point for deletion on its own, whatever the time says.
    if (isBlank(valueField->text())) {
        work.value = -1;
        markEdited();
        return;
    }
    const std::optional<int32_t> value = toInt32(valueOfText(valueField->text()));
    // The range is checked on the 32-bit number before narrowing to int16: with maxValue 1 on a
    // digital pin, 2 is refused, and 70000 cannot wrap into range.
    if (!value || *value > maxValue || *value < 0) {
        refuseRow(ValueWarning, valueField);
        return;
    }
    if (*value != work.value) {
        work.value = int16_t(*value);
        markEdited();
    }
}

void Form5::refuseRow(const QString& text, QLineEdit* field) {
    // A mouse press that took the focus out of the row is still being delivered: it must not
    // go on to press a button, turn the scroll bar or pick a mode once the warning is closed.
    const bool byClick = QGuiApplication::mouseButtons() != Qt::NoButton;
    warn(text, field);
    if (byClick) {
        swallowPress_ = true;
        // The zero-time timer clears the flag on the next pass of the event loop, so a later,
        // unrelated click is not swallowed if the held press never reaches the filter.
        QTimer::singleShot(0, this, [this] { swallowPress_ = false; });
    }
}

bool Form5::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (swallowPress_ && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                          type == QEvent::Wheel)) {
        // One event is eaten per refusal; the flag is cleared at once so the next click acts.
        swallowPress_ = false;
        return true;
    }
    return EditorForm::eventFilter(watched, event);
}

void Form5::CommitModifiche() {
    const int pin = pinIndex();
    if (pin < 0)
        return;
    // The command lives until the end of the function, spanning every write to the pin.
    const StoreCommand command(store_, QStringLiteral("modifica valori"), pin);
    PinSlot& slot = store_.pin(pin);
    const int16_t before = slot.pointCount;
    commitEdits(pinPoints(pin), slot.pointCount, workPoints.data(), pointEdited.data());
    // The sort may have moved points: the old rows and flags no longer match the store, and a
    // later commit must not write them back.
    takeWorkingCopy(pin);
    // Deleting emptied points changes the count, and with it how far the table may scroll.
    if (slot.pointCount != before)
        setScrollRange(pin);
}

void Form5::Command1_Click() {
    const int pin = pinIndex();
    if (pin < 0)
        return;
    if (Option1[ClearMode]->isChecked())
        clearInterval(pin);
    else if (Option1[SingleMode]->isChecked())
        hideToMainWindow(); // "Annulla": the next activation drops the edits
    else if (Option1[MoveMode]->isChecked())
        moveInterval(pin);
}

void Form5::Command2_Click() {
    // Commits before hiding, so Chiudi keeps the edits while Annulla leaves them to be dropped.
    CommitModifiche();
    hideToMainWindow();
}

std::optional<int32_t> Form5::readTime(QLineEdit* field) {
    const std::optional<int32_t> time = toInt32(valueOfText(field->text()));
    if (!time || *time < 0 || *time > MaxTime) {
        warn(TimeWrong, field);
        return std::nullopt;
    }
    return time;
}

bool Form5::commitPendingEdits(int pin, const QString& question) {
    // With nothing pending the operation goes ahead without a question; Cancel stops it, OK
    // commits first.
    if (!anyEditPending(pin))
        return true;
    if (platform_.messageBox(question, MsgButtons::OkCancel, MsgIcon::Question) != AnswerOk)
        return false;
    CommitModifiche();
    return true;
}

std::optional<std::pair<int32_t, int32_t>>
Form5::readInterval(int pin, const QString& question, QLineEdit* fromField, QLineEdit* toField) {
    if (!commitPendingEdits(pin, question))
        return std::nullopt;
    // The pending edits are already committed when the fields are read, so a later warning stops
    // the operation but keeps that commit.
    const std::optional<int32_t> from = readTime(fromField);
    if (!from)
        return std::nullopt;
    const std::optional<int32_t> to = readTime(toField);
    if (!to)
        return std::nullopt;
    // The last time must come strictly after the first: 100 to 100 is refused, with the focus on
    // the first field.
    if (*to <= *from) {
        warn(IntervalWarning, fromField);
        return std::nullopt;
    }
    return std::pair{*from, *to};
}

void Form5::clearInterval(int pin) {
    const auto interval = readInterval(pin, ClearPendingQuestion, Text1, Text2);
    if (!interval)
        return;
    const auto [from, to] = *interval;
    // The confirmation comes only after both times are valid; No leaves the store untouched.
    if (platform_.messageBox(ClearConfirmation, MsgButtons::YesNo, MsgIcon::Warning) != AnswerYes)
        return;
    const StoreCommand command(store_, QStringLiteral("svuotamento intervallo"), pin);
    removeBlock(pin, markInterval(pinPoints(pin), store_.pin(pin).pointCount, from, to));
    rebuildAfterOperation(pin);
}

void Form5::moveInterval(int pin) {
    const auto interval = readInterval(pin, MovePendingQuestion, Text5, Text6);
    if (!interval)
        return;
    const auto [from, to] = *interval;
    const std::optional<int32_t> dest = readTime(Text7);
    if (!dest)
        return;
    // The moved interval must end inside the time scale: 100 to 300 moved to 999900 would end at
    // 1000100.
    if (*dest + (to - from) > MaxTime) {
        warn(Warning::OutsideScale, Text7);
        return;
    }
    // A move onto itself changes nothing and returns silently, though pending edits may already
    // have been committed.
    if (*dest == from)
        return;
    const StoreCommand command(store_, QStringLiteral("spostamento intervallo"), pin);
    SignalPoint* points = pinPoints(pin);
    // The points markMoveTarget marks are removed before any point moves, and the count is read
    // again after that removal.
    removeBlock(pin, markMoveTarget(points, store_.pin(pin).pointCount, from, to, *dest));
    const int16_t count = store_.pin(pin).pointCount;
    shiftInterval(points, count, from, to, *dest);
    // Shifted points can pass others in time, so the pin is sorted again.
    sortByTime(points, count);
    rebuildAfterOperation(pin);
}

void Form5::removeBlock(int pin, MarkedPoints marked) {
    // With nothing marked, the table keeps its scroll position.
    if (marked.count == 0)
        return;
    removeMarked(pinPoints(pin), store_.pin(pin).pointCount, marked);
    // The rows show the pin from its first point again; the scroll bar keeps its enabled state.
    setScrollRange(pin);
    // If the bar was not at 0, this triggers a refresh whose flags are all clear, since
    // readInterval committed any pending edit.
    VScroll1->setValue(0);
}

void Form5::rebuildAfterOperation(int pin) {
    // The copy is retaken from the changed store before the rows are redrawn, so no stale flag
    // applies to a slot that now holds another point.
    takeWorkingCopy(pin);
    AggiornaInfoPin();
}

void Form5::restoreDesign() {
    const QScopedValueRollback block(rowEventsBlocked_, true);
    // An exclusive group keeps one button checked, so exclusivity is lifted to uncheck all three,
    // then restored.
    Option1Group->setExclusive(false);
    for (QRadioButton* option : Option1)
        option->setChecked(false);
    Option1Group->setExclusive(true);
    for (QLineEdit* t : {Text1, Text2, Text5, Text6, Text7})
        t->clear();
    for (int i = 0; i < Rows; ++i) {
        Text3[size_t(i)]->clear();
        Text4[size_t(i)]->clear();
        Label5[size_t(i)]->setText(QStringLiteral("Label5"));
    }
    Command1->setText(QString());
    // With every flag cleared, nothing is pending even before the next activation retakes the
    // copy.
    pointEdited.fill(false);
}
