#pragma once

#include "ui/Platform.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class QFileDialog;
class QMessageBox;
class QWindow;

// The real platform: QMessageBox, the system beep and Qt's file dialogs (Qt's own, so that they
// speak the program's language on every desktop). Every box and dialog belongs to the window it
// speaks for and is centred on it.
class QtPlatform : public QObject, public Platform {
    Q_OBJECT
public:
    QtPlatform();
    // The window that owns a box when no other window of the program is known.
    void setMainWindow(QWidget* window) { mainWindow_ = window; }
    // The owner of the next box or file dialog: the active window of the program, else the form
    // that was active last (a file dialog that has just closed leaves none active), else the
    // main window.
    QWidget* ownerWindow() const;

    int16_t messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                       const QString& title = AppTitle) override;
    void beep() override;
    int16_t messageBoxWithDetails(const QString& text, const QString& details, MsgButtons buttons,
                                  MsgIcon icon, const QString& title = AppTitle) override;
    int chooseOption(const QString& title, const QString& label, const QStringList& options,
                     int preset) override;
    bool askTexts(const QString& title, const QStringList& labels, QStringList& texts) override;
    OptionAndNumber chooseOptionAndNumber(const QString& title, const QString& label,
                                          const QStringList& options, int preset,
                                          const QString& numberLabel, int number, int min,
                                          int max) override;
    FileChoice openFileDialog(const QString& filter, int flags) override;
    FileChoice saveFileDialog(const QString& filter, int flags) override;
    void endProgram() override;
    void whenSessionSaves(QObject* context, std::function<void()> save) override;
    std::unique_ptr<Progress> startProgress(const QString& text) override;

    // How long a task runs before its progress dialog shows, in milliseconds.
    int progressDelay = 500;

private:
    void windowActivated(QWindow* window);
    // Opens the dialog where dialogStart says, runs it and reports the file chosen.
    FileChoice choiceFrom(QFileDialog& dialog, const QString& filter);
    // A box with details: resizable, its details DetailLines high, Return for its default button.
    static void fitDetails(QMessageBox& box);

    QPointer<QWidget> lastForm_;
    QPointer<QWidget> mainWindow_;
    QString details_; // the details of the box being shown; empty for a plain box
};
