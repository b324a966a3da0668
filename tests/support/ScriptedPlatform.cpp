/*
 * A Platform for tests: each box and dialog call first records what it showed, then answers from a
 * queue the test filled, or, with the queue empty, records the call in unexpected and answers as a
 * cancel. Progress objects count themselves in and out through progressOpen and cancel at the
 * update numbered cancelProgressAt over all tasks. clearRecord empties the records but keeps the
 * queued answers.
 */
#include "support/ScriptedPlatform.h"

#include <QFileInfo>

int16_t ScriptedPlatform::messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                     const QString& title) {
    // Plain boxes go through the detailed one with empty details, so both end up in the same boxes
    // list.
    return messageBoxWithDetails(text, QString(), buttons, icon, title);
}

int16_t ScriptedPlatform::messageBoxWithDetails(const QString& text, const QString& details,
                                                MsgButtons buttons, MsgIcon icon,
                                                const QString& title) {
    boxes.append({text, buttons, icon, title, details});
    // A box with OK alone takes nothing from answers.
    if (buttons == MsgButtons::Ok)
        return AnswerOk;
    if (answers.isEmpty()) {
        unexpected << QStringLiteral("box: ") + text;
        // An unscripted question is answered as a refusal: AnswerNo for a Yes/No box, AnswerCancel
        // for any other.
        return buttons == MsgButtons::YesNo ? AnswerNo : AnswerCancel;
    }
    return answers.dequeue();
}

static FileChoice scriptedChoice(ScriptedPlatform& p, const QString& filter, int flags) {
    p.dialogFilters << filter;
    p.dialogFlags << flags;
    // Without the dialogStart hook the folder and name are empty and the record reads just "|".
    const DialogStart start = p.dialogStart ? p.dialogStart() : DialogStart{};
    p.dialogStarts << start.folder + QLatin1Char('|') + start.name;
    if (p.files.isEmpty()) {
        p.unexpected << QStringLiteral("file dialog: ") + filter;
        return {};
    }
    const QString name = p.files.dequeue();
    // An empty queued name is a cancel: an empty choice is returned and fileChosen is not called.
    if (name.isEmpty())
        return {};
    if (p.fileChosen)
        p.fileChosen(name);
    // The full path and its last part, so "/tmp/x/a.dat" gives "a.dat".
    return {name, QFileInfo(name).fileName()};
}

FileChoice ScriptedPlatform::openFileDialog(const QString& filter, int flags) {
    return scriptedChoice(*this, filter, flags);
}

FileChoice ScriptedPlatform::saveFileDialog(const QString& filter, int flags) {
    return scriptedChoice(*this, filter, flags);
}

int ScriptedPlatform::chooseOption(const QString& title, const QString& label,
                                   const QStringList& options, int preset) {
    // For example title "T", label "L", options a and b, preset 0 record "T|L|a/b|0".
    optionDialogs
        << QStringList{title, label, options.join(QLatin1Char('/')), QString::number(preset)}.join(
               QLatin1Char('|'));
    if (choices.isEmpty()) {
        unexpected << QStringLiteral("option dialog: ") + title;
        return -1;
    }
    return choices.dequeue();
}

bool ScriptedPlatform::askTexts(const QString& title, const QStringList& labels,
                                QStringList& texts) {
    textDialogs << QStringList{title, labels.join(QLatin1Char('/')), texts.join(QLatin1Char('/'))}
                       .join(QLatin1Char('|'));
    if (typed.isEmpty()) {
        unexpected << QStringLiteral("number dialog: ") + title;
        return false;
    }
    const QStringList answer = typed.dequeue();
    // An empty list is a cancel and leaves the caller's texts as they were.
    if (answer.isEmpty())
        return false;
    texts = answer;
    return true;
}

Platform::OptionAndNumber
ScriptedPlatform::chooseOptionAndNumber(const QString& title, const QString& label,
                                        const QStringList& options, int preset,
                                        const QString& numberLabel, int number, int, int) {
    // chooseOption both records the dialog and takes its answer, so last() is this dialog's entry;
    // a queued number is taken even when the option is a cancel, and min and max are ignored.
    const int option = chooseOption(title, label, options, preset);
    optionDialogs.last() +=
        QLatin1Char('|') + numberLabel + QLatin1Char('|') + QString::number(number);
    return {option, numbers.isEmpty() ? number : numbers.dequeue()};
}

namespace {

class ScriptedProgress : public Progress {
public:
    explicit ScriptedProgress(ScriptedPlatform& platform) : platform_(platform) {
        ++platform_.progressOpen;
    }
    ~ScriptedProgress() override { --platform_.progressOpen; }
    bool update(qint64, qint64) override {
        ++platform_.progressUpdates;
        // Once cancelled, a task stays cancelled. The count runs over all tasks, so with
        // cancelProgressAt 3 and two updates to a first task, the second task cancels on its first
        // update; 0 never matches because the count is at least 1 here.
        cancelled_ = cancelled_ || platform_.progressUpdates == platform_.cancelProgressAt;
        return !cancelled_;
    }

private:
    ScriptedPlatform& platform_;
    bool cancelled_ = false;
};

} // namespace

std::unique_ptr<Progress> ScriptedPlatform::startProgress(const QString& text) {
    // The hook gets the number of tasks started before this one, since the text is added after it.
    if (whenProgressStarts)
        whenProgressStarts(int(progressTexts.size()));
    progressTexts << text;
    return std::make_unique<ScriptedProgress>(*this);
}

void ScriptedPlatform::clearRecord() {
    boxes.clear();
    dialogFilters.clear();
    dialogFlags.clear();
    dialogStarts.clear();
    optionDialogs.clear();
    textDialogs.clear();
    unexpected.clear();
    beeps = 0;
    ends = 0;
    progressTexts.clear();
    // progressOpen and cancelProgressAt are kept, so tasks still open stay counted.
    progressUpdates = 0;
}
