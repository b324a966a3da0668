/*
 * Holds the dialogs that write generated waves into the signal store. The base class builds a form
 * with a preview label and the Genera and Chiudi buttons. Each subclass adds its fields through
 * addText, addChoice, addPinChoice or addByteFields, and turns them into a Request in readRequest.
 * Every edit runs updatePreview, which reads the request again and shows either the first fault or
 * the plan; a show, or a store change while the window is visible, refills the pin lists first.
 * Genera_Click reads the same request, plans it against the store, asks before a too-early start,
 * created pins or replaced points, and then applies the plan under a StoreCommand, refreshes the
 * other windows and hides.
 */
#include "generate/GeneratorDialog.h"

#include "editors/EditorForm.h"
#include "editors/Form5.h"
#include "editors/Warnings.h"
#include "generate/ByteText.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "ui/DrawingSurface.h"
#include "ui/NumberText.h"
#include "ui/Platform.h"
#include "view/Document.h"
#include "view/MainView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

GeneratorDialog::GeneratorDialog(GenerateContext context, const QString& caption)
    : context_(context) {
    setWindowTitle(caption);
    // Wide enough for the preview of a port's pins on one line.
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    form_ = new QFormLayout;
    layout->addLayout(form_);
    preview = new QLabel(this);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setWordWrap(true);
    layout->addWidget(preview);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Genera = new QPushButton(QStringLiteral("Genera"), this);
    Genera->setObjectName(QStringLiteral("Genera"));
    // As the default button, Genera is pressed by Enter in any field.
    Genera->setDefault(true);
    Chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    Chiudi->setObjectName(QStringLiteral("Chiudi"));
    buttons->addWidget(Genera);
    buttons->addWidget(Chiudi);
    layout->addLayout(buttons);
    connect(Genera, &QPushButton::clicked, this, &GeneratorDialog::Genera_Click);
    connect(Chiudi, &QPushButton::clicked, this, &GeneratorDialog::Chiudi_Click);
}

QLineEdit* GeneratorDialog::addText(const char* name, const QString& label, const QString& text) {
    auto* field = new QLineEdit(text, this);
    field->setObjectName(QLatin1String(name));
    form_->addRow(label, field);
    connect(field, &QLineEdit::textChanged, this, &GeneratorDialog::updatePreview);
    return field;
}

QComboBox* GeneratorDialog::addChoice(const char* name, const QString& label,
                                      const QStringList& items, int preset) {
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    // The preset is set before the connection below, so filling a box during construction never
    // reaches updatePreview, and with it the subclass's readRequest, on a half-built dialog.
    box->setCurrentIndex(preset);
    form_->addRow(label, box);
    connect(box, &QComboBox::currentIndexChanged, this, &GeneratorDialog::updatePreview);
    return box;
}

QComboBox* GeneratorDialog::addPinChoice(const char* name, const QString& label) {
    // The list starts empty, so fillPinChoice finds no choice to keep (pinOf gives -1), and its
    // signal blocker stops the refill from running updatePreview.
    QComboBox* box = addChoice(name, label, {});
    fillPinChoice(box, context_.document.store());
    return box;
}

// The pin chosen before the refill is found again by its item data and made current once more. If
// that pin is no longer offered, the box stays on the item that the first addItem made current,
// the first pin offered. The blocker keeps clear and addItem from running updatePreview at every
// step.
void GeneratorDialog::fillPinChoice(QComboBox* box, const SignalStore& store) {
    const int chosen = pinOf(box);
    const QSignalBlocker blocker(box);
    box->clear();
    for (int k = 0; k < PinCount; ++k) {
        const PinSlot& slot = store.pin(k);
        // A pin with no points counts as absent whatever its type and may be created by the
        // generation; a pin with points is offered only when it is an input.
        if (slot.pointCount > 0 && slot.type != Input)
            continue;
        box->addItem(pinTitle(k), k);
        if (k == chosen)
            box->setCurrentIndex(box->count() - 1);
    }
}

int GeneratorDialog::pinOf(const QComboBox* box) {
    // The item data holds the pin index rather than the row, because rows skip the pins that are
    // not offered.
    return box->currentIndex() < 0 ? -1 : box->currentData().toInt();
}

bool GeneratorDialog::readWhole(QLineEdit* field, int32_t least, const QString& warning,
                                int32_t& value, Fault& fault) {
    // The value must lie from least to MaxTime. A text that gives no int32 fails too, and the
    // fault moves the focus to this field.
    const std::optional<int32_t> v = toInt32(valueOfText(field->text()));
    if (!v || *v < least || *v > MaxTime) {
        fault = {warning, field};
        return false;
    }
    value = *v;
    return true;
}

bool GeneratorDialog::readByteList(QLineEdit* field, std::vector<uint8_t>& bytes, Fault& fault) {
    ByteText read = readBytes(field->text());
    if (!read.ok()) {
        fault = {byteTextWarning(read), field};
        return false;
    }
    bytes = std::move(read.bytes);
    return true;
}

void GeneratorDialog::addByteFields(const char* spacingName, const QString& spacingLabel,
                                    const QString& spacing) {
    bytesText = addText("bytesText", QStringLiteral("Byte:"));
    startText = addText("startText", QStringLiteral("Da:"), QStringLiteral("0"));
    spacingText = addText(spacingName, spacingLabel, spacing);
}

// The fields are read in form order and && stops at the first wrong one, so the fault names the
// topmost bad field of the three.
bool GeneratorDialog::readByteFields(std::vector<uint8_t>& bytes, int32_t& start,
                                     int32_t leastSpacing, const QString& spacingWarning,
                                     int32_t& spacing, Fault& fault) const {
    return readByteList(bytesText, bytes, fault) &&
           readWhole(startText, 0, EditorForm::TimeWrong, start, fault) &&
           readWhole(spacingText, leastSpacing, spacingWarning, spacing, fault);
}

void GeneratorDialog::refreshPins() {
    for (QComboBox* box : pinBoxes())
        fillPinChoice(box, context_.document.store());
}

// Each list, in pinBoxes order, takes its pin from the last generation when that pin is still
// offered. Otherwise pass 0 looks for a free pin with no points, and pass 1 for any free pin; free
// means no earlier list has taken it. Example: pins 3 (with points), 5 and 7 (empty) offered and
// no history: SCK gets 5, MOSI 7, and CS finds nothing in pass 0, so it gets 3.
void GeneratorDialog::presetPins() {
    const std::vector<QComboBox*> boxes = pinBoxes();
    std::vector<int> taken;
    const auto free = [&taken](int pin) {
        return std::find(taken.begin(), taken.end(), pin) == taken.end();
    };
    for (size_t i = 0; i < boxes.size(); ++i) {
        QComboBox* box = boxes[i];
        int index = i < lastUsed_.size() ? box->findData(lastUsed_[i]) : -1;
        // Else the first empty pin, else the first pin, that no list before has taken.
        for (int pass = 0; pass < 2 && index < 0; ++pass)
            for (int k = 0; k < box->count() && index < 0; ++k) {
                const int pin = box->itemData(k).toInt();
                if (free(pin) && (pass == 1 || context_.document.store().pin(pin).pointCount <= 0))
                    index = k;
            }
        // The blocker leaves updatePreview to showEvent, which runs it once after every list is
        // set.
        const QSignalBlocker blocker(box);
        // When nothing was found, std::min(0, count - 1) gives row 0, or -1 on an empty list, so
        // an empty list keeps no choice and pinOf reports -1.
        box->setCurrentIndex(index < 0 ? std::min(0, box->count() - 1) : index);
        taken.push_back(pinOf(box));
    }
}

// adjustSize comes first so the frame has its final size before it is placed. A visible window is
// only raised, and stays where the person moved it.
void GeneratorDialog::openOver(QWidget& owner) {
    if (!isVisible()) {
        adjustSize();
        QRect frame = frameGeometry();
        frame.moveCenter(owner.frameGeometry().center());
        if (const QScreen* screen = owner.screen()) {
            const QRect room = screen->availableGeometry();
            // The frame is clamped into the screen's free area. With room 0..1919 and a width of
            // 400, the left edge lies between 0 and 1920 - 400 = 1520.
            frame.moveLeft(
                std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width())));
            frame.moveTop(
                std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height())));
        }
        move(frame.topLeft());
        show();
    }
    raise();
    activateWindow();
}

void GeneratorDialog::storeChanged() {
    // A hidden dialog is brought up to date when it shows.
    if (!isVisible())
        return;
    refreshPins();
    updatePreview();
}

// The pins are refilled before they are preset, so presetPins chooses among the store's current
// pins; the preview comes last, from the settled choices.
void GeneratorDialog::showEvent(QShowEvent* event) {
    refreshPins();
    presetPins();
    updatePreview();
    QDialog::showEvent(event);
}

void GeneratorDialog::updatePreview() {
    Fault fault;
    const std::optional<Request> request = readRequest(fault);
    if (!request) {
        // A fault's warning takes the preview's place, so the person sees why Genera would refuse
        // before pressing it.
        preview->setText(fault.text);
        return;
    }
    preview->setText(previewOf(*request));
}

QString GeneratorDialog::previewOf(const Request& request) const {
    QString text = previewText(planGeneration(context_.document.store(), request.waves));
    // The port generator leaves earliestStart and start at 0, so this note appears only for UART
    // and SPI.
    if (request.start < request.earliestStart)
        text += QStringLiteral("\nDa ") + formatPlain(request.start) + QLatin1Char(' ') +
                request.idleLack + QStringLiteral(": «Genera» propone di iniziare da ") +
                formatPlain(request.earliestStart) + QLatin1Char('.');
    return text;
}

void GeneratorDialog::Genera_Click() {
    Platform& platform = context_.platform;
    Fault fault;
    std::optional<Request> request = readRequest(fault);
    if (!request) {
        platform.messageBox(fault.text, MsgButtons::Ok, MsgIcon::Warning);
        if (fault.field)
            fault.field->setFocus();
        return;
    }
    // Refusing leaves the field and the store untouched. On acceptance the proposed start is
    // written into the field and the request is read again, so the waves start there; the field's
    // textChanged refreshes the preview as well.
    if (request->start < request->earliestStart) {
        // The earliest start that gives the receiver its idle level, proposed in the field.
        if (platform.messageBox(QStringLiteral("Da ") + formatPlain(request->start) +
                                    QLatin1Char(' ') + request->idleLack +
                                    QStringLiteral(". Generare da ") +
                                    formatPlain(request->earliestStart) + QLatin1Char('?'),
                                MsgButtons::YesNo, MsgIcon::Question) != AnswerYes)
            return;
        startText->setText(formatPlain(request->earliestStart));
        request = readRequest(fault);
        if (!request)
            return;
    }
    const GenerationPlan plan = planGeneration(context_.document.store(), request->waves);
    // A refusal from the plan stops everything before any question is asked.
    if (!plan.refusal.isEmpty()) {
        platform.messageBox(plan.refusal, MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    // Left-out pins are only reported: the generation goes on with the pins that can take it.
    if (!request->leftOut.isEmpty())
        platform.messageBox(QStringLiteral("Restano fuori: ") +
                                request->leftOut.join(QStringLiteral(", ")) +
                                QStringLiteral(". Si generano solo ingressi digitali."),
                            MsgButtons::Ok, MsgIcon::Warning);
    QStringList created;
    for (const PinWrite& w : plan.pins)
        if (w.created)
            created << pinTitle(w.pin);
    if (!created.isEmpty() &&
        platform.messageBox(created.join(QStringLiteral(", ")) +
                                (created.size() == 1
                                     ? QStringLiteral(" non esiste: verrà creato come ingresso "
                                                      "digitale. Continuare?")
                                     : QStringLiteral(" non esistono: verranno creati come "
                                                      "ingressi digitali. Continuare?")),
                            MsgButtons::YesNo, MsgIcon::Question) != AnswerYes)
        return;
    if (const QString replaced = replacedText(plan);
        !replaced.isEmpty() &&
        platform.messageBox(QStringLiteral("Genera ") + replaced + QStringLiteral(". Continuare?"),
                            MsgButtons::YesNo, MsgIcon::Question) != AnswerYes)
        return;
    // The pins are recorded only after every question has been accepted, so a cancelled generation
    // keeps the earlier presets for the next show.
    lastUsed_.clear();
    for (const QComboBox* box : pinBoxes())
        lastUsed_.push_back(pinOf(box));
    {
        // The command's scope encloses both the apply and the refresh, so the whole generation is
        // the one history step named request->name.
        const StoreCommand command(context_.document.store(), request->name, AllPins);
        applyGeneration(context_.document.store(), plan);
        refreshWindows(plan);
    }
    hide();
}

void GeneratorDialog::refreshWindows(const GenerationPlan& plan) {
    Form2& form2 = context_.view.pinConfig().get();
    // This first rebuild from the store gives the created pins their rows, so their check boxes
    // exist before they are set; the pin window is rebuilt again only when some box was set.
    form2.InizializzaForm2();
    bool anyCreated = false;
    for (const PinWrite& w : plan.pins) {
        if (!w.created)
            continue;
        // A pin made here is shown, as the pins of a file just read are.
        form2.Check1[size_t(w.pin)]->setChecked(true);
        anyCreated = true;
    }
    if (anyCreated)
        form2.InizializzaForm2();
    context_.view.refreshMenus();
    context_.view.requestRedraw();
    // The document is marked as changed, since the store now holds points that no file has.
    context_.document.setModified(true);
    // The modify dialog's rows come from the store: take them afresh, so that no stale row is
    // written back over what was generated.
    if (Form5* form5 = context_.form5.ifMade(); form5 && form5->isVisible())
        form5->Form_Activate();
}

void GeneratorDialog::Chiudi_Click() {
    hide();
}

namespace {

const QString GapWrong = QStringLiteral("Pausa errata: da 0 a 999999.");

} // namespace

PortBytesDialog::PortBytesDialog(GenerateContext context)
    : GeneratorDialog(context, QStringLiteral("Byte su porta")) {
    setObjectName(QStringLiteral("PortBytesDialog"));
    portBox = addChoice("portBox", QStringLiteral("Porta:"),
                        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    addByteFields("intervalText", QStringLiteral("ogni:"), QStringLiteral("10"));
}

std::optional<GeneratorDialog::Request> PortBytesDialog::readRequest(Fault& fault) const {
    std::vector<uint8_t> bytes;
    int32_t start = 0, interval = 0;
    // The start must be at least 0 and the interval at least 1.
    if (!readByteFields(bytes, start, 1, Warning::IntervalWrong, interval, fault))
        return std::nullopt;
    const int port = portBox->currentIndex();
    Request request;
    request.name = QStringLiteral("byte su porta ") + portLetter(port);
    uint8_t bits = 0;
    for (int k = 0; k < BitCount; ++k) {
        const PinSlot& slot = context_.document.store().pins[port][k];
        // An absent pin or a digital input becomes bit k of `bits`; any other pin goes to leftOut,
        // marked analogue or output. If only pin 2 is an output, bit 2 stays clear and that pin is
        // listed with " (uscita)".
        if (slot.pointCount <= 0 || slot.type == Input)
            bits = uint8_t(bits | (1U << k));
        else
            request.leftOut << pinTitle(pinIndexOf(port, k)) + (slot.type == Analog
                                                                    ? QStringLiteral(" (analogico)")
                                                                    : QStringLiteral(" (uscita)"));
    }
    // A port with no writable pin is a fault on the port list, shown in the preview and refused by
    // Genera.
    if (bits == 0) {
        fault = {QStringLiteral("La porta ") + portLetter(port) +
                     QStringLiteral(" non ha pin che possano ricevere i byte."),
                 portBox};
        return std::nullopt;
    }
    request.waves = portWaves(port, bits, start, interval, bytes);
    return request;
}

UartDialog::UartDialog(GenerateContext context)
    : GeneratorDialog(context, QStringLiteral("Seriale UART")) {
    setObjectName(QStringLiteral("UartDialog"));
    pinBox = addPinChoice("pinBox", QStringLiteral("Pin:"));
    speedBox = addChoice("speedBox", QStringLiteral("Velocità come:"),
                         {QStringLiteral("tempo di bit (unità)"), QStringLiteral("baud")}, 1);
    speedText = addText("speedText", QStringLiteral("Valore:"), QStringLiteral("9600"));
    unitBox =
        addChoice("unitBox", QStringLiteral("Unità di tempo:"),
                  {QStringLiteral("1 ns"), QStringLiteral("1 µs"), QStringLiteral("1 ms")}, 1);
    dataBitsBox = addChoice(
        "dataBitsBox", QStringLiteral("Bit di dati:"),
        {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}, 3);
    parityBox =
        addChoice("parityBox", QStringLiteral("Parità:"),
                  {QStringLiteral("nessuna"), QStringLiteral("pari"), QStringLiteral("dispari")});
    stopBitsBox = addChoice("stopBitsBox", QStringLiteral("Bit di stop:"),
                            {QStringLiteral("1"), QStringLiteral("2")});
    addByteFields("gapText", QStringLiteral("Pausa tra i caratteri:"), QStringLiteral("0"));
    // A bit time makes the unit meaningless.
    connect(speedBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { unitBox->setEnabled(index == 1); });
}

std::vector<QComboBox*> UartDialog::pinBoxes() const {
    return {pinBox};
}

std::optional<GeneratorDialog::Request> UartDialog::readRequest(Fault& fault) const {
    const int pin = pinOf(pinBox);
    if (pin < 0) {
        fault = {QStringLiteral("Nessun pin può ricevere la seriale."), pinBox};
        return std::nullopt;
    }
    UartSettings s;
    const double speed = valueOfText(speedText->text());
    if (speedBox->currentIndex() == 1) {
        static constexpr double unitSeconds[] = {1e-9, 1e-6, 1e-3};
        // A baud rate becomes a bit time in dialog units through the chosen unit's length in
        // seconds. A rate of 0 or less gives 0, which the range check refuses. A bit time typed in
        // is taken as it stands.
        s.bitTime = speed > 0 ? bitTimeOfBaud(speed, unitSeconds[unitBox->currentIndex()]) : 0;
    } else {
        s.bitTime = speed;
    }
    // The test is written as a negated range so that a value which compares false with everything,
    // such as a NaN, fails as well.
    if (!(s.bitTime >= 1 && s.bitTime <= MaxTime)) {
        fault = {QStringLiteral("Velocità errata: il tempo di bit va da 1 a 999999 unità."),
                 speedText};
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    // The pause between frames may be 0.
    if (!readByteFields(bytes, s.start, 0, GapWrong, s.gap, fault))
        return std::nullopt;
    // List rows map onto numbers: rows 0 to 3 give 5 to 8 data bits, and rows 0 and 1 give 1 and 2
    // stop bits; the parity row is cast to Parity as it stands.
    s.dataBits = 5 + dataBitsBox->currentIndex();
    s.parity = Parity(parityBox->currentIndex());
    s.stopBits = 1 + stopBitsBox->currentIndex();
    Request request;
    request.name = QStringLiteral("seriale UART ") + pinTitle(pin);
    request.start = s.start;
    request.earliestStart = uartEarliestStart(s);
    request.idleLack = QStringLiteral("la linea non resta a riposo per un tempo di bit prima del "
                                      "primo bit di start");
    request.waves.push_back(uartWave(pin, s, bytes));
    return request;
}

SpiDialog::SpiDialog(GenerateContext context) : GeneratorDialog(context, QStringLiteral("SPI")) {
    setObjectName(QStringLiteral("SpiDialog"));
    sckBox = addPinChoice("sckBox", QStringLiteral("SCK:"));
    mosiBox = addPinChoice("mosiBox", QStringLiteral("MOSI:"));
    csBox = addPinChoice("csBox", QStringLiteral("CS (attivo basso):"));
    modeBox = addChoice(
        "modeBox", QStringLiteral("Modo:"),
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    halfPeriodText =
        addText("halfPeriodText", QStringLiteral("Semiperiodo di SCK:"), QStringLiteral("10"));
    orderBox = addChoice("orderBox", QStringLiteral("Ordine dei bit:"),
                         {QStringLiteral("MSB prima"), QStringLiteral("LSB prima")});
    addByteFields("gapText", QStringLiteral("Pausa tra i byte:"), QStringLiteral("0"));
}

std::vector<QComboBox*> SpiDialog::pinBoxes() const {
    return {sckBox, mosiBox, csBox};
}

std::optional<GeneratorDialog::Request> SpiDialog::readRequest(Fault& fault) const {
    SpiSettings s;
    s.sck = pinOf(sckBox);
    s.mosi = pinOf(mosiBox);
    s.cs = pinOf(csBox);
    // All three lists are filled by the same rule, so an empty SCK list means all of them are
    // empty; any other clash is two lists on one pin, refused next with the focus on MOSI.
    if (s.sck < 0) {
        fault = {QStringLiteral("Nessun pin può ricevere SPI."), sckBox};
        return std::nullopt;
    }
    if (s.sck == s.mosi || s.sck == s.cs || s.mosi == s.cs) {
        fault = {QStringLiteral("SCK, MOSI e CS devono essere pin diversi."), mosiBox};
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    // The half period is read before the byte fields, so its fault is reported first. It goes from
    // 1 to MaxTime, and the pause may be 0.
    if (!readWhole(halfPeriodText, 1, QStringLiteral("Semiperiodo errato, minimo 1."), s.halfPeriod,
                   fault) ||
        !readByteFields(bytes, s.start, 0, GapWrong, s.gap, fault))
        return std::nullopt;
    s.mode = modeBox->currentIndex();
    // Row 0 is MSB first, row 1 LSB first.
    s.msbFirst = orderBox->currentIndex() == 0;
    Request request;
    request.name = QStringLiteral("SPI ") + pinTitle(s.sck) + QLatin1Char(' ') +
                   pinLetterDigit(s.mosi) + QLatin1Char(' ') + pinLetterDigit(s.cs);
    request.start = s.start;
    request.earliestStart = spiEarliestStart(s);
    request.idleLack = QStringLiteral("le linee non restano a riposo per mezzo periodo di SCK "
                                      "prima della discesa di CS");
    request.waves = spiWaves(s, bytes);
    return request;
}
