#pragma once

#include "generate/Waves.h"
#include "ui/LazyForm.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class SignalStore;
class Document;
class MainView;
class Form5;
class Platform;

// What a generator dialog needs of the program.
struct GenerateContext {
    MainView& view;
    Document& document;
    Platform& platform;
    LazyForm<Form5>& form5;
};

// A generator's window: its fields in a form, a preview line of what "Genera" would write, and
// "Genera" and "Chiudi". "Genera" reads the fields (a wrong one gets a warning and the focus),
// refuses a stretch past 999999 or a pin past 5000 points, names the pins it leaves out, asks
// before creating absent pins, then writes everything as one step of the history and closes.
class GeneratorDialog : public QDialog {
    Q_OBJECT
public:
    GeneratorDialog(GenerateContext context, const QString& caption);

    void Genera_Click();
    void Chiudi_Click();
    // Reads the fields and shows what "Genera" would write.
    void updatePreview();
    // The store changed elsewhere: the pin lists and the preview follow it.
    void storeChanged();
    // Shows the window centred over `owner` (kept on the owner's screen) if it is hidden, and
    // brings it to the front.
    void openOver(QWidget& owner);

    QLabel* preview = nullptr;
    QPushButton* Genera = nullptr;
    QPushButton* Chiudi = nullptr;
    // The fields every generator ends with: the bytes, the start time, and the spacing (the
    // interval between a port's bytes, the pause between serial frames or SPI bytes).
    QLineEdit* bytesText = nullptr;
    QLineEdit* startText = nullptr;
    QLineEdit* spacingText = nullptr;

protected:
    // What the fields ask for.
    struct Request {
        QString name; // the history step: "seriale UART PIN B1"
        std::vector<PinWave> waves;
        QStringList leftOut; // pins of the request that are not written, with why
        // A start before `earliestStart` cuts short the idle level ahead of the first bit;
        // `idleLack` says so after "Da 0 ": "la linea non resta a riposo per ...".
        int32_t start = 0;
        int32_t earliestStart = 0;
        QString idleLack;
    };
    // A field that does not read: the warning and where the focus goes.
    struct Fault {
        QString text;
        QWidget* field = nullptr;
    };
    // Reads the fields into a request, or gives the fault of the first wrong one.
    virtual std::optional<Request> readRequest(Fault& fault) const = 0;
    // The pin lists, in the order they are preset: each window shown starts them on the pins
    // of the last generation, else on the first pins that have no points.
    virtual std::vector<QComboBox*> pinBoxes() const { return {}; }
    void showEvent(QShowEvent* event) override;

    // Field helpers: each adds a row to the form and names the control.
    QLineEdit* addText(const char* name, const QString& label, const QString& text = QString());
    QComboBox* addChoice(const char* name, const QString& label, const QStringList& items,
                         int preset = 0);
    // A list of the pins that a generator may write: absent ones and digital inputs.
    QComboBox* addPinChoice(const char* name, const QString& label);
    static void fillPinChoice(QComboBox* box, const SignalStore& store);
    static int pinOf(const QComboBox* box); // -1 when the list is empty

    // Readers of the common fields; false with the fault filled when the field is wrong.
    static bool readWhole(QLineEdit* field, int32_t least, const QString& warning, int32_t& value,
                          Fault& fault);
    static bool readByteList(QLineEdit* field, std::vector<uint8_t>& bytes, Fault& fault);
    // Adds the bytes, the start and the spacing, whose field is named `spacingName`.
    void addByteFields(const char* spacingName, const QString& spacingLabel,
                       const QString& spacing);
    // Reads them; the spacing must be at least `leastSpacing`, else `spacingWarning`.
    bool readByteFields(std::vector<uint8_t>& bytes, int32_t& start, int32_t leastSpacing,
                        const QString& spacingWarning, int32_t& spacing, Fault& fault) const;

    GenerateContext context_;
    QFormLayout* form_ = nullptr;

private:
    // Fills the pin lists afresh from the store, each keeping its choice.
    void refreshPins();
    // Starts the pin lists on the pins of the last generation, or on the first empty ones.
    void presetPins();
    // The request's preview: what the plan writes and replaces, and a start that is too early.
    QString previewOf(const Request& request) const;
    // Shows the store anew after the generation, the pins it created checked as visible.
    void refreshWindows(const GenerationPlan& plan);

    std::vector<int> lastUsed_; // the pins of the last generation, list by list
};

// "Byte su porta ...": bytes on the digital inputs of a port, one every interval.
class PortBytesDialog : public GeneratorDialog {
    Q_OBJECT
public:
    explicit PortBytesDialog(GenerateContext context);
    QComboBox* portBox = nullptr;

protected:
    std::optional<Request> readRequest(Fault& fault) const override;
};

// "Seriale UART ...": asynchronous frames on one digital input.
class UartDialog : public GeneratorDialog {
    Q_OBJECT
public:
    explicit UartDialog(GenerateContext context);
    QComboBox* pinBox = nullptr;
    QComboBox* speedBox = nullptr; // 0: bit time in units, 1: baud rate
    QLineEdit* speedText = nullptr;
    QComboBox* unitBox = nullptr; // duration of a time unit for a baud rate: 1 ns, 1 µs, 1 ms
    QComboBox* dataBitsBox = nullptr;
    QComboBox* parityBox = nullptr;
    QComboBox* stopBitsBox = nullptr;

protected:
    std::optional<Request> readRequest(Fault& fault) const override;
    std::vector<QComboBox*> pinBoxes() const override;
};

// "SPI ...": one transfer on SCK, MOSI and CS.
class SpiDialog : public GeneratorDialog {
    Q_OBJECT
public:
    explicit SpiDialog(GenerateContext context);
    QComboBox* sckBox = nullptr;
    QComboBox* mosiBox = nullptr;
    QComboBox* csBox = nullptr;
    QComboBox* modeBox = nullptr;
    QLineEdit* halfPeriodText = nullptr;
    QComboBox* orderBox = nullptr; // 0: MSB first, 1: LSB first

protected:
    std::optional<Request> readRequest(Fault& fault) const override;
    std::vector<QComboBox*> pinBoxes() const override;
};
