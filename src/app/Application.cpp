#include "app/Application.h"

#include "app/EndSignals.h"
#include "browsing/Form5Browsing.h"
#include "compare/CompareView.h"
#include "editing/LiveView.h"
#include "editing/TraceEditing.h"
#include "editors/Form3.h"
#include "editors/Form4.h"
#include "editors/Form5.h"
#include "generate/GenerateMenu.h"
#include "help/HelpMenu.h"
#include "hint/HiddenPinHint.h"
#include "history/DocumentFile.h"
#include "history/EditMenu.h"
#include "history/Recovery.h"
#include "importvcd/VcdImportMenu.h"
#include "keyboard/TraceFocus.h"
#include "mainwindow/Form1.h"
#include "measure/MeasureTool.h"
#include "navigation/Navigation.h"
#include "pinconfig/Form2.h"
#include "ports/PortPanel.h"
#include "signal/SignalStore.h"
#include "ui/DesktopLook.h"
#include "ui/FormEvents.h"
#include "ui/Platform.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QThread>
#include <unistd.h>

Application::ProgramLook::ProgramLook() {
    applyProgramLook();
}

Application::Application(Platform& platform, EndSignals* endSignals)
    : platform_(platform), store_(std::make_unique<SignalStore>(platform)),
      activation_(std::make_unique<FormActivation>()),
      escapeCloses_(std::make_unique<EscapeCloses>()),
      form2_(std::make_unique<Form2>(*store_, platform)),
      form3_(std::make_unique<Form3>(*store_, platform)),
      form4_(std::make_unique<Form4>(*store_, platform)),
      form5_(std::make_unique<Form5>(*store_, platform)),
      form1_(std::make_unique<Form1>(*store_, platform, *form2_, *form3_, *form4_, *form5_)) {
    activation_->registerForm(form1_.get(), [this] { form1_->Form_Activate(); });
    activation_->registerForm(form2_.get(), [this] { form2_->Form_Activate(); });
    for (EditorForm* editor :
         std::initializer_list<EditorForm*>{form3_.get(), form4_.get(), form5_.get()}) {
        activation_->registerForm(editor, [editor] { editor->Form_Activate(); });
        editor->focusMainWindow = [this] { form1_->activateWindow(); };
    }
    for (QWidget* dialog :
         std::initializer_list<QWidget*>{form2_.get(), form3_.get(), form4_.get(), form5_.get()})
        escapeCloses_->registerDialog(dialog);
    // One icon, shared by the five forms: its pictures are read once.
    const QIcon icon = QApplication::windowIcon();
    for (QWidget* form : std::initializer_list<QWidget*>{form1_.get(), form2_.get(), form3_.get(),
                                                         form4_.get(), form5_.get()})
        form->setWindowIcon(icon);
    form1_->Form_Load();
    installNavigation(*form1_);

    editMenu_ = std::make_unique<EditMenu>(
        *store_, *form1_, *form2_, *form5_,
        std::initializer_list<EditorForm*>{form3_.get(), form4_.get(), form5_.get()});
    portPanel_ = std::make_unique<PortPanel>(*store_, *form1_, *editMenu_);
    generateMenu_ = std::make_unique<GenerateMenu>(
        GenerateContext{*store_, platform_, *form1_, *form2_, *form5_}, *editMenu_);
    measure_ = std::make_unique<MeasureTool>(*store_, *form1_, *form2_, *editMenu_);
    keepViewLive(*editMenu_, *form1_);
    traceEditing_ =
        std::make_unique<TraceEditing>(*store_, platform_, *form1_, *form2_, *editMenu_);
    vcdImport_ = std::make_unique<VcdImportMenu>(*store_, platform_, *form1_, *form2_);
    compareView_ = std::make_unique<CompareView>(*store_, platform_, *form1_, *form2_, *editMenu_);
    compareView_->cursorA = [this](int32_t time) { measure_->cursors.setA(time); };
    documentFile_ = std::make_unique<DocumentFile>(*form1_, platform_);
    recovery_ = std::make_unique<Recovery>(*store_, *form1_, *form2_, platform_);
    for (auto [get, set] : {std::pair{&editMenu_->fileName, &editMenu_->setFileName},
                            std::pair{&recovery_->fileName, &recovery_->setFileName}}) {
        *get = [this] { return documentFile_->fileName; };
        *set = [this](const QString& N) { documentFile_->fileName = N; };
    }
    connect(editMenu_.get(), &EditMenu::storeChanged, recovery_.get(), &Recovery::documentChanged);
    connect(form1_.get(), &Form1::documentOpened, recovery_.get(), &Recovery::documentOpened);
    connect(form1_.get(), &Form1::documentSaved, recovery_.get(), &Recovery::documentOpened);
    // Unsaved changes wait for the next start; only when they can be kept nowhere does ending
    // ask first, and a signal ends the program all the same.
    form1_->beforeEnd = [this] { return recovery_->beforeEnd(!endingBySignal_); };
    // The desktop session may end the program without a close: everything is kept before.
    connect(qApp, &QGuiApplication::commitDataRequest, recovery_.get(), [this] {
        recovery_->beforeEnd(false);
        form1_->writeRecentFiles();
    });
    // Heard from the start: the offer of a kept document is itself a time to end safely.
    if (endSignals)
        connect(endSignals, &EndSignals::received, this, &Application::endBySignal);
    hiddenPinHint_ = std::make_unique<HiddenPinHint>(*form1_, *form2_, *editMenu_);
    traceFocus_ = std::make_unique<TraceFocus>(*form1_);
    new Form5Browsing(*form5_); // owned by the dialog
    helpMenu_ = std::make_unique<HelpMenu>(*form1_, platform_);
    recovery_->start();
}

void Application::endBySignal() {
    if (endingBySignal_)
        return;
    endingBySignal_ = true;
    // Inside a box or a dialog, or before the event loop runs, quitting would not end the
    // program: once everything is written it ends at once.
    const bool atOnce =
        QApplication::activeModalWidget() != nullptr || QThread::currentThread()->loopLevel() != 1;
    form1_->mnuFileExit_Click();
    if (atOnce)
        ::_exit(0);
}

Application::~Application() = default;

void Application::openAtStart(const QString& fileName) {
    const QFileInfo file(fileName);
    // The open dialog takes existing files only.
    if (!file.isFile()) {
        platform_.messageBox(QStringLiteral("Impossibile leggere il file ") + fileName +
                                 QStringLiteral("."),
                             MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    const QString N = file.absoluteFilePath();
    // A recovered document is not replaced: the file can be opened once it is saved.
    if (recovery_->recovered()) {
        platform_.messageBox(QStringLiteral("È stato riaperto il documento recuperato: il file ") +
                                 N + QStringLiteral(" non è stato aperto.") + QChar(13) +
                                 QStringLiteral("Salva il documento, poi apri il file."),
                             MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    // The steps of Open after its dialog; nothing is unsaved at start, so nothing is asked.
    Form1& w = *form1_;
    w.ResetData();
    w.addRecentFile(N);
    w.setWindowTitle(AppTitle + QStringLiteral(" (") + N.toUpper() + QLatin1Char(')'));
    w.ApriFile(N);
    w.documentModified = false;
    documentFile_->fileName = N;
    recovery_->documentOpened();
}
