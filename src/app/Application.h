#pragma once

#include "ui/LazyForm.h"

#include <QObject>
#include <QString>
#include <memory>

class Form1;
class Form2;
class Form3;
class Form4;
class Form5;
class CompareView;
class Document;
class ExportMenu;
class MainView;
class DocumentFile;
class EditMenu;
class EndSignals;
class GenerateMenu;
class HelpMenu;
class HiddenPinHint;
class MeasureTool;
class PortPanel;
class TraceEditing;
class TraceFocus;
class FormActivation;
class EscapeCloses;
class Platform;
class Recovery;
class SignalStore;
class VcdImportMenu;

// Owns the signal store and the five forms for the whole run, in the place of global form
// instances. Construction runs the main window's start-up (its Load), in the current directory.
// The pin configuration and the value editors are made the first time they are needed.
class Application : public QObject {
    Q_OBJECT
public:
    // When the documents kept by ended instances are offered and this instance's own begins to
    // be kept: at once, or once the main window has been painted the first time (the program,
    // which shows its window sooner so).
    enum class RecoveryStart { AtOnce, AfterFirstPaint };

    // `endSignals`, when given, ends the program as "&Esci" does, without a question, the
    // document kept for the next start.
    explicit Application(Platform& platform, EndSignals* endSignals = nullptr,
                         RecoveryStart recoveryStart = RecoveryStart::AtOnce);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Platform& platform() { return platform_; }
    SignalStore& store() { return *store_; }
    Form1& form1() { return *form1_; }
    Document& document() { return *document_; }
    MainView& mainView() { return *view_; }
    // The pin configuration and the value editors, made on first use.
    Form2& form2();
    Form3& form3();
    Form4& form4();
    Form5& form5();
    EditMenu& editMenu() { return *editMenu_; }
    ExportMenu& exportMenu() { return *exportMenu_; }
    GenerateMenu& generateMenu() { return *generateMenu_; }
    PortPanel& portPanel() { return *portPanel_; }
    MeasureTool& measure() { return *measure_; }
    TraceEditing& traceEditing() { return *traceEditing_; }
    VcdImportMenu& vcdImport() { return *vcdImport_; }
    CompareView& compareView() { return *compareView_; }
    DocumentFile& documentFile() { return *documentFile_; }
    Recovery& recovery() { return *recovery_; }
    HelpMenu& helpMenu() { return *helpMenu_; }
    HiddenPinHint& hiddenPinHint() { return *hiddenPinHint_; }

    // Opens a pin file named on the command line as "&Apri file ..." opens the file chosen in its
    // dialog. A name that is not an existing file is refused with a warning, nothing changed.
    // A recovered document stays: the file is not opened, and a warning names it. Before the
    // recovery has started, the file waits for it.
    void openAtStart(const QString& fileName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the forms get once made: activation, icon, Escape, the history's shortcuts.
    void prepareForms();
    void prepareEnding(EndSignals* endSignals);
    void scheduleRecovery(RecoveryStart recoveryStart);
    void endBySignal();
    void startRecovery();

private:
    // The program's font, style and icon, set before the first window is made.
    struct ProgramLook {
        ProgramLook();
    };

    ProgramLook look_;
    Platform& platform_;
    std::unique_ptr<SignalStore> store_;
    std::unique_ptr<FormActivation> activation_;
    std::unique_ptr<EscapeCloses> escapeCloses_;
    LazyForm<Form2> form2_;
    LazyForm<Form3> form3_;
    LazyForm<Form4> form4_;
    LazyForm<Form5> form5_;
    std::unique_ptr<Form1> form1_;
    // The document and the seam the features attach through; they outlive every feature.
    std::unique_ptr<Document> document_;
    std::unique_ptr<MainView> view_;
    std::unique_ptr<EditMenu> editMenu_;
    std::unique_ptr<ExportMenu> exportMenu_;
    std::unique_ptr<PortPanel> portPanel_;
    std::unique_ptr<GenerateMenu> generateMenu_;
    std::unique_ptr<MeasureTool> measure_; // cursors and measurements on the traces
    std::unique_ptr<TraceEditing> traceEditing_;
    std::unique_ptr<VcdImportMenu> vcdImport_;
    std::unique_ptr<CompareView> compareView_;
    std::unique_ptr<DocumentFile> documentFile_;
    std::unique_ptr<Recovery> recovery_;
    bool endingBySignal_ = false;
    bool recoveryStarted_ = false;
    QString openAfterRecovery_;
    std::unique_ptr<HiddenPinHint> hiddenPinHint_;
    std::unique_ptr<TraceFocus> traceFocus_;
    std::unique_ptr<HelpMenu> helpMenu_;
};
