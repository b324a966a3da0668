#pragma once

#include "history/History.h"
#include "ui/LazyForm.h"

#include <QObject>

class QAction;
class QMenu;
class EditorForm;
class Document;
class Form2;
class MainView;
class Form5;

// The menu "&Modifica" after the designed menus: undo and redo of the user's changes to the
// store, reachable by their shortcuts from the main window and from every value editor.
class EditMenu : public QObject {
    Q_OBJECT
public:
    EditMenu(MainView& view, Document& document, LazyForm<Form5>& form5);
    ~EditMenu() override;

    // A value editor takes the shortcuts, and learns which pins the history removes.
    void attachEditor(EditorForm& editor);

    void mnuEditUndo_Click();
    void mnuEditRedo_Click();

    History history;
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditUndo = nullptr;
    QAction* mnuEditRedo = nullptr;

signals:
    // The store changed through a user command, an undo or a redo, or was emptied. Emitted once
    // the command has ended, and passed on as the document's `changed`.
    void storeChanged();

private:
    void updateActions();
    // After an undo or a redo, every window shows the store as it is now, each pin of the step
    // shown as it was at that point.
    void refresh(const History::Step& step, bool redone);
    History::DocumentState documentState() const;
    // Shows a whole document as a step kept it: rows, order mode, caption, flag and window.
    void showDocument(const History::DocumentState& state);

    SignalStore& store_;
    MainView& view_;
    Document& document_;
    LazyForm<Form2>& form2_;
    LazyForm<Form5>& form5_;
};
