#include "app/Application.h"

#include "app/EndSignals.h"
#include "browsing/Form5Browsing.h"
#include "compare/CompareView.h"
#include "editing/LiveView.h"
#include "editing/TraceEditing.h"
#include "editors/Form3.h"
#include "editors/Form4.h"
#include "editors/Form5.h"
#include "export/ExportMenu.h"
#include "files/SafeFile.h"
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
#include "ui/DrawingSurface.h"
#include "ui/FormEvents.h"
#include "ui/Platform.h"
#include "view/Document.h"
#include "view/MainView.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QThread>
#include <QTimer>
#include <unistd.h>
#include <utility>

namespace {

// The longest wait for the first paint before the recovery starts, in ms.
constexpr int RecoveryAtLatest = 1000;

} // namespace

Application::ProgramLook::ProgramLook() {
    applyProgramLook();
}

Application::Application(Platform& platform, EndSignals* endSignals, RecoveryStart recoveryStart)
    : platform_(platform), store_(std::make_unique<SignalStore>(platform)),
      activation_(std::make_unique<FormActivation>()),
      escapeCloses_(std::make_unique<EscapeCloses>()),
      form2_([this] { return std::make_unique<Form2>(*store_, platform_); }),
      form3_([this] { return std::make_unique<Form3>(*store_, platform_); }),
      form4_([this] { return std::make_unique<Form4>(*store_, platform_); }),
      form5_([this] { return std::make_unique<Form5>(*store_, platform_); }),
      form1_(std::make_unique<Form1>(*store_, platform, form2_, form3_, form4_, form5_)) {
    prepareForms();
    form1_->Form_Load();
    document_ = std::make_unique<Document>(*store_, *form1_);
    view_ = std::make_unique<MainView>(*form1_, form2_);
    MainView& view = *view_;
    Document& document = *document_;
    installNavigation(view);
    editMenu_ = std::make_unique<EditMenu>(view, document, form5_);
    exportMenu_ = std::make_unique<ExportMenu>(view, document, platform_);
    portPanel_ = std::make_unique<PortPanel>(view, document);
    generateMenu_ =
        std::make_unique<GenerateMenu>(GenerateContext{view, document, platform_, form5_});
    measure_ = std::make_unique<MeasureTool>(view, document);
    keepViewLive(document, view);
    traceEditing_ = std::make_unique<TraceEditing>(view, document, platform_);
    vcdImport_ = std::make_unique<VcdImportMenu>(view, document, platform_);
    compareView_ = std::make_unique<CompareView>(view, document, platform_);
    documentFile_ = std::make_unique<DocumentFile>(view, document, platform_);
    recovery_ = std::make_unique<Recovery>(view, document, platform_);
    hiddenPinHint_ = std::make_unique<HiddenPinHint>(view, document, *editMenu_);
    traceFocus_ = std::make_unique<TraceFocus>(view);
    helpMenu_ = std::make_unique<HelpMenu>(view, platform_);
    prepareEnding(endSignals);
    scheduleRecovery(recoveryStart);
}

void Application::prepareForms() {
    activation_->registerForm(form1_.get(), [this] { form1_->Form_Activate(); });
    // One icon, shared by the five forms: its pictures are read once.
    const QIcon icon = QApplication::windowIcon();
    form1_->setWindowIcon(icon);
    // The configuration, once made, shows the store as it is then.
    form2_.whenMade([this, icon](Form2& form2) {
        activation_->registerForm(&form2, [&form2] { form2.Form_Activate(); });
        escapeCloses_->registerDialog(&form2);
        form2.setWindowIcon(icon);
        form2.InizializzaForm2();
    });
    const auto madeEditor = [this, icon](EditorForm& editor) {
        activation_->registerForm(&editor, [&editor] { editor.Form_Activate(); });
        editor.focusMainWindow = [this] { form1_->activateWindow(); };
        escapeCloses_->registerDialog(&editor);
        editor.setWindowIcon(icon);
        // The history's shortcuts, and which pins it removes.
        editMenu_->attachEditor(editor);
    };
    form3_.whenMade(madeEditor);
    form4_.whenMade(madeEditor);
    form5_.whenMade(madeEditor);
    form5_.whenMade([](Form5& form5) { new Form5Browsing(form5); }); // owned by the dialog
}

void Application::prepareEnding(EndSignals* endSignals) {
    // Unsaved changes wait for the next start; only when they can be kept nowhere does ending
    // ask first, and a signal ends the program all the same.
    form1_->beforeEnd = [this] { return recovery_->beforeEnd(!endingBySignal_); };
    // The desktop session may end the program without a close: everything is kept before.
    platform_.whenSessionSaves(recovery_.get(), [this] {
        recovery_->beforeEnd(false);
        form1_->writeRecentFiles();
    });
    // While a file command replaces the document, the one it began with stays the one kept.
    editMenu_->history.documentReplacing = [this](bool begun) {
        recovery_->documentReplacing(begun);
    };
    // Heard from the start: the offer of a kept document is itself a time to end safely.
    if (endSignals)
        connect(endSignals, &EndSignals::received, this, &Application::endBySignal);
}

void Application::scheduleRecovery(RecoveryStart recoveryStart) {
    if (recoveryStart == RecoveryStart::AtOnce) {
        startRecovery();
        return;
    }
    // Looking for kept documents waits until the window is on the screen; should it never be
    // painted (started minimised), a little later all the same.
    form1_->surface->installEventFilter(this);
    QTimer::singleShot(RecoveryAtLatest, this, &Application::startRecovery);
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == form1_->surface) {
        watched->removeEventFilter(this);
        // Queued: the paint ends and reaches the screen first.
        QMetaObject::invokeMethod(this, &Application::startRecovery, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void Application::startRecovery() {
    if (recoveryStarted_)
        return;
    recoveryStarted_ = true;
    form1_->surface->removeEventFilter(this);
    recovery_->start();
    if (!openAfterRecovery_.isEmpty())
        openAtStart(std::exchange(openAfterRecovery_, QString()));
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

Form2& Application::form2() {
    return form2_.get();
}

Form3& Application::form3() {
    return form3_.get();
}

Form4& Application::form4() {
    return form4_.get();
}

Form5& Application::form5() {
    return form5_.get();
}

void Application::openAtStart(const QString& fileName) {
    if (!recoveryStarted_) {
        openAfterRecovery_ = fileName;
        return;
    }
    // The open dialog takes existing files only. The name is taken byte for byte, whatever its
    // encoding.
    if (!isRegularFile(fileName)) {
        platform_.messageBox(QStringLiteral("Impossibile leggere il file ") + fileName +
                                 QStringLiteral("."),
                             MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    const QString N = QDir::cleanPath(QDir::current().absoluteFilePath(fileName));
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
    document_->setModified(false);
    emit w.documentOpened(N);
}
