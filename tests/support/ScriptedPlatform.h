#pragma once

#include "ui/Platform.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <functional>

// A platform that records every box and answers from queues, in place of the person at the
// screen. A box or dialog nobody scripted is recorded in `unexpected`; tests check it is empty.
class ScriptedPlatform : public Platform {
public:
    struct Box {
        QString text;
        MsgButtons buttons;
        MsgIcon icon;
        QString title;
        QString details; // behind the details button; empty for a plain box
    };

    int16_t messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                       const QString& title = AppTitle) override;
    void beep() override { ++beeps; }
    int16_t messageBoxWithDetails(const QString& text, const QString& details, MsgButtons buttons,
                                  MsgIcon icon, const QString& title = AppTitle) override;
    int chooseOption(const QString& title, const QString& label, const QStringList& options,
                     int preset) override;
    bool askTexts(const QString& title, const QStringList& labels, QStringList& texts) override;
    // Recorded in optionDialogs with "|numberLabel|number" added; answered from `choices`
    // and `numbers` (no number queued: the one offered).
    OptionAndNumber chooseOptionAndNumber(const QString& title, const QString& label,
                                          const QStringList& options, int preset,
                                          const QString& numberLabel, int number, int min,
                                          int max) override;
    FileChoice openFileDialog(const QString& filter, int flags) override;
    FileChoice saveFileDialog(const QString& filter, int flags) override;
    void endProgram() override { ++ends; }
    // Kept in `sessionSaves`: a test asks as the desktop session would.
    void whenSessionSaves(QObject* context, std::function<void()> save) override {
        (void)context;
        sessionSaves = std::move(save);
    }
    std::function<void()> sessionSaves;
    std::unique_ptr<Progress> startProgress(const QString& text) override;

    // Answers for the next boxes. A box of OK alone needs no answer: it gets AnswerOk.
    QQueue<int16_t> answers;
    // Names the next file dialogs return; an empty name is a cancel.
    QQueue<QString> files;
    // Indices the next option dialogs return; -1 is a cancel.
    QQueue<int> choices;
    // What the next number dialogs return, one text per field; an empty list is a cancel.
    QQueue<QStringList> typed;
    // Numbers the next option dialogs with a number field return.
    QQueue<int> numbers;

    QList<Box> boxes;
    QStringList dialogFilters;
    // Where each file dialog opened: "folder|proposed name".
    QStringList dialogStarts;
    QList<int> dialogFlags;
    // Each option dialog as "title|label|option/option/...|preset".
    QStringList optionDialogs;
    // Each number dialog as "title|label/label/...|text/text/..." with the texts it showed.
    QStringList textDialogs;
    QStringList unexpected;
    int beeps = 0;
    int ends = 0;
    // Long tasks: the text of each one started, the updates they got, how many are still open,
    // and the update (counted from 1 over all tasks) at which the person cancels; 0: never.
    QStringList progressTexts;
    int progressUpdates = 0;
    int progressOpen = 0;
    int cancelProgressAt = 0;
    // Runs as each long task starts, given how many started before it: a test changes the world
    // there, between two tasks.
    std::function<void(int started)> whenProgressStarts;

    // Forgets what was recorded so far (not the queued answers).
    void clearRecord();
};
