#include "history/EditMenu.h"

#include "editors/EditorForm.h"
#include "editors/Form5.h"
#include "pinconfig/Form2.h"
#include "ui/DrawingSurface.h"
#include "view/Document.h"
#include "view/MainView.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <cstring>

EditMenu::EditMenu(MainView& view, Document& document, LazyForm<Form5>& form5)
    : history(document.store()), store_(document.store()), view_(view), document_(document),
      form2_(view.pinConfig()), form5_(form5) {
    mnuEdit = view.addMenu(MenuPlace::Edit, QStringLiteral("&Modifica"), QStringLiteral("mnuEdit"));
    mnuEditUndo = mnuEdit->addAction(QStringLiteral("&Annulla"));
    mnuEditUndo->setObjectName(QStringLiteral("mnuEditUndo"));
    mnuEditUndo->setShortcuts(QKeySequence::Undo);
    mnuEditRedo = mnuEdit->addAction(QStringLiteral("&Ripeti"));
    mnuEditRedo->setObjectName(QStringLiteral("mnuEditRedo"));
    mnuEditRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(mnuEditUndo, &QAction::triggered, this, &EditMenu::mnuEditUndo_Click);
    connect(mnuEditRedo, &QAction::triggered, this, &EditMenu::mnuEditRedo_Click);
    history.changed = [this] { updateActions(); };
    history.storeChanged = [this] { emit storeChanged(); };
    // Every change the history hears of reaches the document's listeners.
    connect(this, &EditMenu::storeChanged, &document, &Document::storeChanged);
    history.display = [this](int pin) {
        return History::Display{form2_->Check1[size_t(pin)]->isChecked(),
                                form2_->Text1[size_t(pin)]->text()};
    };
    history.documentState = [this] { return documentState(); };
    store_.watcher = &history;
    updateActions();
}

void EditMenu::attachEditor(EditorForm& editor) {
    // The shortcuts work in every window that holds the actions.
    editor.addAction(mnuEditUndo);
    editor.addAction(mnuEditRedo);
    editor.pinRemoved = [this](int pin) { return history.removedByHistory(pin); };
}

EditMenu::~EditMenu() {
    if (store_.watcher == &history)
        store_.watcher = nullptr;
}

void EditMenu::mnuEditUndo_Click() {
    if (const History::Step* step = history.undo())
        refresh(*step, false);
}

void EditMenu::mnuEditRedo_Click() {
    if (const History::Step* step = history.redo())
        refresh(*step, true);
}

void EditMenu::updateActions() {
    const auto name = [](const char* verb, const QString& what) {
        return what.isEmpty() ? QString::fromUtf8(verb)
                              : QString::fromUtf8(verb) + QLatin1Char(' ') + what;
    };
    mnuEditUndo->setText(name("&Annulla", history.undoWhat()));
    mnuEditUndo->setEnabled(history.canUndo());
    mnuEditRedo->setText(name("&Ripeti", history.redoWhat()));
    mnuEditRedo->setEnabled(history.canRedo());
}

History::DocumentState EditMenu::documentState() const {
    History::DocumentState state;
    for (int pin = 0; pin < PinCount; ++pin)
        state.displays[size_t(pin)] = history.display(pin);
    state.orderMode = form2_->orderMode();
    state.caption = view_.caption();
    state.modified = document_.modified();
    state.fileName = document_.fileName();
    const MainView::WindowState window = view_.windowState();
    state.viewFrom = window.viewFrom;
    state.viewTo = window.viewTo;
    state.scroll = window.scroll;
    return state;
}

void EditMenu::showDocument(const History::DocumentState& state) {
    // The menus and the dialog start from the reset's empty state, as after New; the pins the
    // step put back stay, and the history hears nothing of it.
    PinSlot pins[PortCount][BitCount];
    std::memcpy(pins, store_.pins, sizeof pins);
    store_.watcher = nullptr;
    view_.resetDocument();
    store_.watcher = &history;
    std::memcpy(store_.pins, pins, sizeof pins);
    if (state.orderMode >= 0 && state.orderMode < int16_t(form2_->Option1.size()))
        form2_->Option1[size_t(state.orderMode)]->setChecked(true);
    form2_->InizializzaForm2();
    for (int pin = 0; pin < PinCount; ++pin) {
        form2_->Check1[size_t(pin)]->setChecked(state.displays[size_t(pin)].visible);
        form2_->Text1[size_t(pin)]->setText(state.displays[size_t(pin)].order);
    }
    form2_->InizializzaForm2();
    view_.refreshMenus();
    view_.setCaption(state.caption);
    document_.setFileName(state.fileName);
    // The window comes back as it was, not as the scroll bar's Change would recompute it.
    view_.restoreWindowState({state.viewFrom, state.viewTo, state.scroll});
    view_.surface().clear();
    view_.redraw();
    document_.setModified(state.modified);
    if (Form5* form5 = form5_.ifMade(); form5 && form5->isVisible())
        form5->Form_Activate();
    updateActions();
    emit storeChanged();
}

void EditMenu::refresh(const History::Step& step, bool redone) {
    if (step.whole) {
        showDocument(redone ? step.documentAfter : step.documentBefore);
        return;
    }
    form2_->InizializzaForm2();
    bool shown = false;
    for (const History::PinChange& c : step.changes) {
        if (store_.pin(c.pin).pointCount <= 0)
            continue;
        // The pin's check mark and order number as they were; the ordering then numbers every
        // row again from them.
        const History::Display& display = redone ? c.displayAfter : c.displayBefore;
        form2_->Check1[size_t(c.pin)]->setChecked(display.visible);
        if (!display.order.isEmpty())
            form2_->Text1[size_t(c.pin)]->setText(display.order);
        shown = true;
    }
    if (shown)
        form2_->InizializzaForm2();
    view_.refreshMenus();
    view_.requestRedraw();
    document_.setModified(true);
    // The modify dialog's rows and working copy come from the store: take them afresh, as
    // coming back to it would, so that no stale row is written back.
    if (Form5* form5 = form5_.ifMade(); form5 && form5->isVisible())
        form5->Form_Activate();
    updateActions();
    emit storeChanged();
}
