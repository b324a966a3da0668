/*
 * Implements Platform with Qt widgets: message boxes, small option and text dialogs, Qt's own file
 * dialogs, the session-save hook and a progress dialog that appears late. The constructor
 * subscribes to window focus changes, so windowActivated keeps lastForm_, which ownerWindow falls
 * back on when choosing the parent of each box and dialog. messageBoxWithDetails hands its details
 * to messageBox through the details_ member, set only for that call. Both file dialogs end in
 * choiceFrom, which asks dialogStart where to open before running and tells fileChosen afterwards.
 * startProgress returns a QtProgress that creates its dialog only after progressDelay.
 */
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSessionManager>
#include <QSpinBox>
#include <QStringList>
#include <QTextEdit>
#include <QWindow>

// Parts pair up as name then patterns, and an odd trailing part is dropped: "A|*.a;*.b|B" splits
// into three parts, only i = 0 runs, and the result is "A (*.a *.b)". An empty filter yields no
// pair and so an empty string.
QString qtFilterFromDesign(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

namespace {

// Lines of a box's details that show without scrolling.
constexpr int DetailLines = 20;

// Lets a box with details grow with its user, fits the details to DetailLines lines, and leaves
// Return to the box's default button even after the details button was pressed.
class DetailsFit : public QObject {
public:
    // Parented to the box, so the filter is deleted with it and box_ never outlives the box.
    explicit DetailsFit(QMessageBox& box) : QObject(&box), box_(box) {}

protected:
    // Returns false so the box still handles every event itself. The release is queued so that it
    // runs after the box has finished handling the event that fixed its size.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The box fixes its size each time it lays itself out; undo that so it can be resized.
        if (watched == &box_ && (event->type() == QEvent::LayoutRequest ||
                                 event->type() == QEvent::Show || event->type() == QEvent::Resize))
            QMetaObject::invokeMethod(this, &DetailsFit::release, Qt::QueuedConnection);
        return false;
    }

private:
    // Runs after each layout request, show or resize, so it lifts the limits again every time the
    // box sets them, then gives any extra height to the details.
    void release() {
        if (QLayout* layout = box_.layout())
            layout->setSizeConstraint(QLayout::SetNoConstraint);
        box_.setMinimumSize(0, 0);
        box_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        box_.setSizeGripEnabled(true);
        growDetails();
    }

    // The height a grown box gains goes to the details, not to the rows of its message.
    void growDetails() {
        // findChild takes the first text edit anywhere under the box; without a grid layout or a
        // text edit nothing changes.
        auto* grid = qobject_cast<QGridLayout*>(box_.layout());
        QWidget* details = box_.findChild<QTextEdit*>();
        if (!grid || !details)
            return;
        // The box gives its details a fixed height.
        if (details->maximumHeight() != QWIDGETSIZE_MAX)
            details->setMaximumHeight(QWIDGETSIZE_MAX);
        // The grid holds the details' ancestor that is a direct child of the box, not the text
        // edit itself, so climb to it before looking it up.
        while (details->parentWidget() && details->parentWidget() != &box_)
            details = details->parentWidget();
        const int index = grid->indexOf(details);
        if (index < 0)
            return;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        // Setting it again would ask for another layout, and so another call here.
        if (grid->rowStretch(row) != 1)
            grid->setRowStretch(row, 1);
    }

    QMessageBox& box_;
};

} // namespace

// Called only after setDetailedText, since the details text edit only exists from then on;
// autoDefault is turned off on the details button so pressing it does not take Return away from
// the default button.
void QtPlatform::fitDetails(QMessageBox& box) {
    if (auto* text = box.findChild<QTextEdit*>()) {
        // Height for DetailLines lines plus both frames and document margins: with a line spacing
        // of 16, a frame of 1 and a margin of 4, that is 16 * 20 + 2 + 8 = 330 pixels.
        const int frame = 2 * text->frameWidth() + 2 * int(text->document()->documentMargin());
        text->setMinimumHeight(text->fontMetrics().lineSpacing() * DetailLines + frame);
        text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // The details button is the one button that answers nothing.
    for (QAbstractButton* button : box.buttons())
        if (box.standardButton(button) == QMessageBox::NoButton)
            if (auto* push = qobject_cast<QPushButton*>(button))
                push->setAutoDefault(false);
    box.installEventFilter(new DetailsFit(box));
}

QtPlatform::QtPlatform() {
    // focusWindowChanged also fires with null when the program loses focus; windowActivated
    // ignores that.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &QtPlatform::windowActivated);
}

// A null window, or a window that is a dialog or no top-level widget, leaves lastForm_ unchanged,
// so it keeps pointing at the last real form.
void QtPlatform::windowActivated(QWindow* window) {
    if (!window)
        return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Boxes and file dialogs are not the windows that boxes speak for.
        if (w->windowHandle() == window && !qobject_cast<QDialog*>(w)) {
            // lastForm_ is a QPointer, so it becomes null once that form is destroyed.
            lastForm_ = w;
            return;
        }
    }
}

QWidget* QtPlatform::ownerWindow() const {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // A form that was active but is hidden now cannot own a box; the main window is used instead.
    if (lastForm_ && lastForm_->isVisible())
        return lastForm_;
    return mainWindow_;
}

int16_t QtPlatform::messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                               const QString& title) {
    // The box lives on the stack and exec runs it modally; the parent is what centres it.
    QMessageBox box(ownerWindow());
    box.setWindowTitle(title);
    // A carriage return separates lines in the program's texts.
    QString shown = text;
    // "\r\n" must be replaced before a lone '\r', or each such pair would become two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    // Plain text, so text that looks like markup is shown exactly as written.
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
    case MsgIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    }
    // details_ is non-empty only while messageBoxWithDetails is running.
    if (!details_.isEmpty()) {
        box.setDetailedText(QString(details_).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        fitDetails(box);
    }
    // exec returns the standard button pressed; any other result means the box was closed without
    // a button.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return AnswerYes;
    case QMessageBox::No:
        return AnswerNo;
    case QMessageBox::Cancel:
        return AnswerCancel;
    case QMessageBox::Ok:
        return AnswerOk;
    // Closing without a button counts as No on a Yes/No box, Cancel on an OK/Cancel box, and OK on
    // an OK-only box.
    default:
        // Escape on a Yes/No box closes it without a choice: that is a No.
        return buttons == MsgButtons::YesNo
                   ? AnswerNo
                   : (buttons == MsgButtons::OkCancel ? AnswerCancel : AnswerOk);
    }
}

int16_t QtPlatform::messageBoxWithDetails(const QString& text, const QString& details,
                                          MsgButtons buttons, MsgIcon icon, const QString& title) {
    // messageBox reads details_, so it must be set before the call and cleared after it, so that
    // later plain boxes show no details.
    details_ = details;
    const int16_t answer = messageBox(text, buttons, icon, title);
    details_.clear();
    return answer;
}

int QtPlatform::chooseOption(const QString& title, const QString& label, const QStringList& options,
                             int preset) {
    bool ok = false;
    const QString chosen = QInputDialog::getItem(QApplication::activeWindow(), title, label,
                                                 options, preset, false, &ok);
    // The answer is found again by its text, so with repeated option texts the index of the first
    // one is returned.
    return ok ? int(options.indexOf(chosen)) : -1;
}

// Fields past the end of `texts` start empty. On OK, `texts` is replaced by exactly one entry per
// label: three labels and one text in give three texts out.
bool QtPlatform::askTexts(const QString& title, const QStringList& labels, QStringList& texts) {
    QDialog dialog(ownerWindow());
    dialog.setWindowTitle(title);
    auto* form = new QFormLayout(&dialog);
    QList<QLineEdit*> fields;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        auto* field = new QLineEdit(i < texts.size() ? texts[i] : QString(), &dialog);
        form->addRow(labels[i], field);
        fields.append(field);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    texts.clear();
    for (const QLineEdit* field : fields)
        texts.append(field->text());
    return true;
}

Platform::OptionAndNumber QtPlatform::chooseOptionAndNumber(const QString& title,
                                                            const QString& label,
                                                            const QStringList& options, int preset,
                                                            const QString& numberLabel, int number,
                                                            int min, int max) {
    QDialog dialog(ownerWindow());
    dialog.setObjectName(QStringLiteral("optionAndNumber"));
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(label, &dialog));
    auto* group = new QButtonGroup(&dialog);
    for (qsizetype i = 0; i < options.size(); ++i) {
        auto* option = new QRadioButton(options[i], &dialog);
        group->addButton(option, int(i));
        layout->addWidget(option);
    }
    // A preset that matches no option leaves every radio button unchecked; then OK returns -1 as
    // the option, the same as a cancel.
    if (QAbstractButton* chosen = group->button(preset))
        chosen->setChecked(true);
    auto* numberRow = new QHBoxLayout;
    auto* numberCaption = new QLabel(numberLabel, &dialog);
    auto* spin = new QSpinBox(&dialog);
    // setValue clamps `number` into min..max, but a cancel returns the unclamped `number`.
    spin->setRange(min, max);
    spin->setValue(number);
    numberCaption->setBuddy(spin);
    numberRow->addWidget(numberCaption);
    numberRow->addWidget(spin, 1);
    layout->addLayout(numberRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return {-1, number};
    return {group->checkedId(), spin->value()};
}

void QtPlatform::beep() {
    QApplication::beep();
}

namespace {

// A proposed name keeps its extension when the filter lists it, else takes the filter's first.
QString nameForFilter(const QString& name, const QString& filter) {
    // Patterns sit at the odd parts. With "Pin File|*.in;*.out" and the name "run.txt" the
    // extensions are in and out; txt is not among them, so the result is "run.in".
    // completeBaseName drops any folder and only the last suffix.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList extensions;
    for (qsizetype i = 1; i < parts.size(); i += 2)
        for (const QString& pattern : parts[i].split(QLatin1Char(';')))
            if (pattern.startsWith(QStringLiteral("*.")))
                extensions << pattern.mid(2);
    const QFileInfo file(name);
    if (name.isEmpty() || extensions.isEmpty() ||
        extensions.contains(file.suffix(), Qt::CaseInsensitive))
        return name;
    return file.completeBaseName() + QLatin1Char('.') + extensions.constFirst();
}

} // namespace

FileChoice QtPlatform::choiceFrom(QFileDialog& dialog, const QString& filter) {
    // dialogStart is asked again before every dialog; the proposed name is used only when saving.
    if (dialogStart) {
        const DialogStart start = dialogStart();
        if (!start.folder.isEmpty())
            dialog.setDirectory(start.folder);
        if (dialog.acceptMode() == QFileDialog::AcceptSave && !start.name.isEmpty())
            dialog.selectFile(nameForFilter(start.name, filter));
    }
    // Cancelling, or accepting with nothing selected, gives an empty FileChoice, which reads as
    // cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString fullName = dialog.selectedFiles().constFirst();
    if (fullName.isEmpty())
        return {};
    // A relative name is resolved against the current directory; bareName keeps only the file
    // name.
    const FileChoice choice{QFileInfo(fullName).absoluteFilePath(), QFileInfo(fullName).fileName()};
    if (fileChosen)
        fileChosen(choice.fullName);
    return choice;
}

FileChoice QtPlatform::openFileDialog(const QString& filter, int flags) {
    QFileDialog dialog(ownerWindow());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only DialogFileMustExist changes the open dialog; without it any name can be accepted, even
    // one that does not exist.
    dialog.setFileMode((flags & DialogFileMustExist) ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
    dialog.setNameFilter(qtFilterFromDesign(filter));
    return choiceFrom(dialog, filter);
}

FileChoice QtPlatform::saveFileDialog(const QString& filter, int flags) {
    QFileDialog dialog(ownerWindow());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(qtFilterFromDesign(filter));
    // The overwrite question is asked only when the caller passes DialogOverwritePrompt.
    if (!(flags & DialogOverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return choiceFrom(dialog, filter);
}

void QtPlatform::whenSessionSaves(QObject* context, std::function<void()> save) {
    // `context` is the receiver, so the connection ends when it is destroyed; each call adds
    // another connection.
    connect(qApp, &QGuiApplication::commitDataRequest, context,
            [save = std::move(save)](QSessionManager&) { save(); });
}

void QtPlatform::endProgram() {
    QCoreApplication::quit();
}

namespace {

// The progress dialog appears only once the task has lasted the delay; from then on the events
// it needs (painting, the cancel click) are handled every few tens of milliseconds. It is
// modal, so nothing else of the program runs inside the task.
class QtProgress : public Progress {
public:
    // The delay counts from startProgress, not from the first update.
    QtProgress(const QString& text, int delay) : text_(text), delay_(delay) { started_.start(); }

    // Before the delay has passed, update returns true and runs no events. After the dialog
    // exists, calls closer than EventInterval apart only check for a cancel. For 250 of 1000 steps
    // done the bar shows 250 of Steps; a total of 0 shows 0.
    bool update(qint64 done, qint64 total) override {
        if (!dialog_) {
            if (started_.elapsed() < delay_)
                return true;
            dialog_ = std::make_unique<QProgressDialog>(text_, QStringLiteral("Annulla"), 0, Steps,
                                                        QApplication::activeWindow());
            dialog_->setWindowTitle(AppTitle);
            dialog_->setWindowModality(Qt::ApplicationModal);
            // Reaching the maximum neither hides nor resets the dialog, so it stays until this
            // object is destroyed.
            dialog_->setAutoClose(false);
            dialog_->setAutoReset(false);
            // The delay has already been waited out here, so the dialog must show at once.
            dialog_->setMinimumDuration(0);
            dialog_->show();
        } else if (lastEvents_.elapsed() < EventInterval) {
            return !dialog_->wasCanceled();
        }
        dialog_->setValue(total > 0 ? int(double(done) / double(total) * Steps) : 0);
        // The only place events run during the task: painting and the cancel click are handled
        // here.
        QCoreApplication::processEvents();
        lastEvents_.start();
        return !dialog_->wasCanceled();
    }

private:
    // The bar's range, so that done/total of any size maps to 0..1000.
    static constexpr int Steps = 1000;
    static constexpr int EventInterval = 30; // milliseconds

    QString text_;
    int delay_;
    QElapsedTimer started_;
    QElapsedTimer lastEvents_;
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace

std::unique_ptr<Progress> QtPlatform::startProgress(const QString& text) {
    // progressDelay is read when each task starts; changing it later affects only later tasks.
    return std::make_unique<QtProgress>(text, progressDelay);
}
