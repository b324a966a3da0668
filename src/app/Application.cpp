#include "app/Application.h"

#include "editors/Form3.h"
#include "editors/Form4.h"
#include "editors/Form5.h"
#include "editors/Form5Browsing.h"
#include "help/HelpMenu.h"
#include "hint/HiddenPinHint.h"
#include "history/EditMenu.h"
#include "history/Recovery.h"
#include "keyboard/TraceFocus.h"
#include "mainwindow/Form1.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "ui/DesktopLook.h"
#include "ui/FormEvents.h"
#include "ui/Platform.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

Application::ProgramLook::ProgramLook() {
    applyProgramLook();
}

Application::Application(Platform& platform)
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

    editMenu_ = std::make_unique<EditMenu>(
        *store_, *form1_, *form2_, *form5_,
        std::initializer_list<EditorForm*>{form3_.get(), form4_.get(), form5_.get()});
    // Ending is never refused and asks nothing: unsaved changes wait for the next start.
    form1_->beforeEnd = [this] {
        if (form1_->documentModified)
            writeRecovery(*store_, form1_->startDirectory);
    };
    offerRecovery(*form1_, platform_);
    hiddenPinHint_ = std::make_unique<HiddenPinHint>(*form1_, *form2_, *editMenu_);
    traceFocus_ = std::make_unique<TraceFocus>(*form1_);
    new Form5Browsing(*form5_); // owned by the dialog
    helpMenu_ = std::make_unique<HelpMenu>(*form1_, platform_);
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
    // The steps of Open after its dialog; nothing is unsaved at start, so nothing is asked.
    const QString N = file.absoluteFilePath();
    Form1& w = *form1_;
    w.ResetData();
    w.addRecentFile(N);
    w.setWindowTitle(AppTitle + QStringLiteral(" (") + N.toUpper() + QLatin1Char(')'));
    w.ApriFile(N);
    w.documentModified = false;
}
