#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QObject;

// Buttons and icons of a message box, and the answer codes it returns.
enum class MsgButtons { Ok, YesNo, OkCancel };
enum class MsgIcon { Warning, Question, Information };
inline constexpr int16_t AnswerOk = 1;
inline constexpr int16_t AnswerCancel = 2;
inline constexpr int16_t AnswerYes = 6;
inline constexpr int16_t AnswerNo = 7;

inline const QString AppTitle = QStringLiteral("Velkaro");

// File dialog flags, as the file commands pass them.
inline constexpr int DialogOverwritePrompt = 2;
inline constexpr int DialogPathMustExist = 2048;
inline constexpr int DialogFileMustExist = 4096;

// The file chosen in a file dialog; both names are empty when the dialog was cancelled.
struct FileChoice {
    QString fullName;
    QString bareName;
    bool cancelled() const { return fullName.isEmpty(); }
};

// Where a file dialog opens: a folder, and for a save dialog the name it proposes. Empty: where
// the toolkit chooses, no name.
struct DialogStart {
    QString folder;
    QString name;
};

// A long task under way, as the person at the screen sees it. Ends when the object goes.
class Progress {
public:
    virtual ~Progress() = default;
    // `done` of `total` steps are done. Returns false once the person has cancelled the task.
    virtual bool update(qint64 done, qint64 total) {
        (void)done;
        (void)total;
        return true;
    }
};

// Every service that puts the program in front of the person at the screen. The forms reach it
// through the application object; tests substitute a scripted one.
class Platform {
public:
    virtual ~Platform() = default;

    // Shows a modal box and returns the answer code. The first button is the default one.
    virtual int16_t messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                               const QString& title = AppTitle) = 0;
    virtual void beep() = 0;
    // A message box like messageBox whose `details`, a longer text, sit behind the box's details
    // button. Without a screen, the box alone.
    virtual int16_t messageBoxWithDetails(const QString& text, const QString& details,
                                          MsgButtons buttons, MsgIcon icon,
                                          const QString& title = AppTitle) {
        (void)details;
        return messageBox(text, buttons, icon, title);
    }
    // Lets the person pick one of `options` in a small modal dialog, `preset` chosen at first;
    // returns the index picked, or -1 when the dialog was cancelled. Without a screen, cancelled.
    virtual int chooseOption(const QString& title, const QString& label, const QStringList& options,
                             int preset) {
        (void)title, (void)label, (void)options, (void)preset;
        return -1;
    }
    // Asks for a few numbers in a small modal dialog titled `title`: one text field per label,
    // showing `texts` at first. On OK `texts` holds what was typed and the result is true; on
    // cancel nothing changes and the result is false. Without a screen, cancelled.
    virtual bool askTexts(const QString& title, const QStringList& labels, QStringList& texts) {
        (void)title, (void)labels, (void)texts;
        return false;
    }
    // An option dialog that also asks for a whole number between `min` and `max` (`number`
    // at first, under `numberLabel`). The option's index is -1 when the dialog was cancelled.
    // Without a screen, cancelled.
    struct OptionAndNumber {
        int option = -1;
        int number = 0;
    };
    virtual OptionAndNumber chooseOptionAndNumber(const QString& title, const QString& label,
                                                  const QStringList& options, int preset,
                                                  const QString& numberLabel, int number, int min,
                                                  int max) {
        (void)title, (void)label, (void)options, (void)preset, (void)numberLabel, (void)min,
            (void)max;
        return {-1, number};
    }
    // `filter` is in the form "Name|*.a;*.b|Other|*.c".
    virtual FileChoice openFileDialog(const QString& filter, int flags) = 0;
    virtual FileChoice saveFileDialog(const QString& filter, int flags) = 0;
    // Asked before each file dialog where it opens; unset: where the toolkit chooses.
    std::function<DialogStart()> dialogStart;
    // Told of each file chosen in a file dialog.
    std::function<void(const QString& fullName)> fileChosen;
    // Ends the program once the current handler returns.
    virtual void endProgram() = 0;
    // The desktop session asks the program to keep its work now, since it may end the program
    // without a close: `save` runs at each request, while `context` lives. Without a session,
    // never.
    virtual void whenSessionSaves(QObject* context, std::function<void()> save) {
        (void)context, (void)save;
    }
    // Starts a long task: once it has lasted about half a second a dialog shows the text, how
    // far it has come and a button to cancel it. Without a screen, a task that never cancels.
    virtual std::unique_ptr<Progress> startProgress(const QString& text) {
        (void)text;
        return std::make_unique<Progress>();
    }
};

// "Pin File|*.in;*.out|Pin Input File|*.in" -> "Pin File (*.in *.out);;Pin Input File (*.in)".
QString qtFilterFromDesign(const QString& filter);
