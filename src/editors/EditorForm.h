#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QLineEdit;
class Platform;
class SignalStore;

// What the three value editors share: the pin they edit (its index arrives as decimal text in
// Tag), "Chiudi" handing the keyboard back to the main window, warnings that put the focus back
// into the field concerned, and a close box that discards the window's state.
//
// One instance of each editor lives for the whole run, a top-level window without parent.
class EditorForm : public QWidget {
    Q_OBJECT
public:
    EditorForm(SignalStore& store, Platform& platform);

    // The window's free text property: the pin index, written by the signal menus.
    QString Tag;
    // Gives the keyboard focus to the main window; set by the application object.
    std::function<void()> focusMainWindow;
    // Whether a pin is absent because a change was taken back: an adding editor left open on it
    // must not bring it back. Unset: never.
    std::function<bool(int pin)> pinRemoved;

    // The warning for a time outside 0 ... 999999.
    static inline const QString TimeWrong = QStringLiteral("Tempo errato, valore scorretto!");

    // Runs each time the editor becomes the program's active window.
    virtual void Form_Activate() = 0;

protected:
    // The pin named by Tag, or -1 when Tag names none.
    int pinIndex() const;
    // A warning box (exclamation icon, OK) with the focus back into `field` afterwards.
    void warn(const QString& text, QWidget* field);
    // Adds a point to the pin through insertPoint. False when the pin is full: the store has
    // refused it with its warning, and a run stops there rather than repeat the warning.
    bool addPoint(int pin, int32_t time, int16_t value);
    // Hides the editor and gives the keyboard focus to the main window.
    void hideToMainWindow();
    // Puts every control back as the window was designed (empty fields, nothing checked).
    virtual void restoreDesign() = 0;

    void closeEvent(QCloseEvent* event) override;

    SignalStore& store_;
    Platform& platform_;
};

// A text box of an editor window: `name` as objectName, at (left, top) twips, 285 twips high.
QLineEdit* editorField(QWidget* parent, const QString& name, int left, int top, int width = 735);
