#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QWidget;

// Gives the program's forms the Activate event they were designed with: a form is activated
// when it becomes the active window coming from another of the program's forms, or when it is
// first shown. Message boxes and file dialogs of the program are not forms, so their closing
// does not count; neither does a return from another application.
class FormActivation : public QObject {
    Q_OBJECT
public:
    explicit FormActivation(QObject* parent = nullptr) : QObject(parent) {}
    void registerForm(QWidget* form, std::function<void()> onActivate);
    // The form last activated, or nullptr before the first activation.
    QWidget* lastActive() const { return lastActive_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QWidget* form;
        std::function<void()> onActivate;
    };
    std::vector<Entry> forms_;
    QWidget* lastActive_ = nullptr;
};

// Delivers GotFocus and LostFocus of a control only for focus moving between controls inside
// its window: Qt also sends focus changes when a box opens or the window deactivates, and those
// are not focus moves. A LostFocus that raises a box is not re-entered while the box is open.
class FocusEvents : public QObject {
    Q_OBJECT
public:
    FocusEvents(QWidget* control, std::function<void()> gotFocus, std::function<void()> lostFocus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> gotFocus_;
    std::function<void()> lostFocus_;
    bool inHandler_ = false;
    // Focus left with the window or to a box: the next focus-in is a return, not a move.
    bool suspended_ = false;
};
