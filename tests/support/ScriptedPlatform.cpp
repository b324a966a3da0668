#include "support/ScriptedPlatform.h"

#include <QFileInfo>

int16_t ScriptedPlatform::messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                     const QString& title) {
    return messageBoxWithDetails(text, QString(), buttons, icon, title);
}

int16_t ScriptedPlatform::messageBoxWithDetails(const QString& text, const QString& details,
                                                MsgButtons buttons, MsgIcon icon,
                                                const QString& title) {
    boxes.append({text, buttons, icon, title, details});
    if (buttons == MsgButtons::Ok)
        return AnswerOk;
    if (answers.isEmpty()) {
        unexpected << QStringLiteral("box: ") + text;
        return buttons == MsgButtons::YesNo ? AnswerNo : AnswerCancel;
    }
    return answers.dequeue();
}

static FileChoice scriptedChoice(ScriptedPlatform& p, const QString& filter, int flags) {
    p.dialogFilters << filter;
    p.dialogFlags << flags;
    if (p.files.isEmpty()) {
        p.unexpected << QStringLiteral("file dialog: ") + filter;
        return {};
    }
    const QString name = p.files.dequeue();
    if (name.isEmpty())
        return {};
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
    optionDialogs
        << QStringList{title, label, options.join(QLatin1Char('/')), QString::number(preset)}.join(
               QLatin1Char('|'));
    if (choices.isEmpty()) {
        unexpected << QStringLiteral("option dialog: ") + title;
        return -1;
    }
    return choices.dequeue();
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
        cancelled_ = cancelled_ || platform_.progressUpdates == platform_.cancelProgressAt;
        return !cancelled_;
    }

private:
    ScriptedPlatform& platform_;
    bool cancelled_ = false;
};

} // namespace

std::unique_ptr<Progress> ScriptedPlatform::startProgress(const QString& text) {
    if (whenProgressStarts)
        whenProgressStarts(int(progressTexts.size()));
    progressTexts << text;
    return std::make_unique<ScriptedProgress>(*this);
}

void ScriptedPlatform::clearRecord() {
    boxes.clear();
    dialogFilters.clear();
    dialogFlags.clear();
    optionDialogs.clear();
    unexpected.clear();
    beeps = 0;
    ends = 0;
    progressTexts.clear();
    progressUpdates = 0;
}
