#include "hint/HiddenPinHint.h"

#include "history/EditMenu.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "ui/DrawingSurface.h"
#include "view/Document.h"
#include "view/MainView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>

HiddenPinHint::HiddenPinHint(MainView& view, Document& document, EditMenu& editMenu)
    : view_(view), form2_(view.pinConfig()), editMenu_(editMenu) {
    // The command that changed the store is still running when it says so.
    connect(&document, &Document::changed, this, &HiddenPinHint::storeChanged,
            Qt::QueuedConnection);
    // A pin ticked in the dialog needs no hint any more.
    form2_.whenMade([this](Form2& made) {
        for (QCheckBox* check : made.Check1)
            connect(check, &QCheckBox::toggled, this, &HiddenPinHint::update);
    });
}

bool HiddenPinHint::drawn(int pin) const {
    // Nothing is ticked in a configuration not made yet.
    const Form2* made = form2_.ifMade();
    const QCheckBox* check = made ? made->Check1[size_t(pin)] : nullptr;
    return check && check->isEnabled() && check->isChecked();
}

void HiddenPinHint::storeChanged() {
    pins_.clear();
    const History& history = editMenu_.history;
    // Something to redo means the change was an undo: the pins are shown as they were.
    const History::Step* step = history.canRedo() ? nullptr : history.lastStep();
    if (step)
        for (const History::PinChange& change : step->changes)
            if (change.after.pointCount > 0 && !drawn(change.pin))
                pins_.push_back(change.pin);
    update();
}

void HiddenPinHint::update() {
    std::erase_if(pins_, [this](int pin) { return drawn(pin); });
    QStatusBar* bar = view_.statusBar();
    if (pins_.empty()) {
        if (!hint || hint->isHidden())
            return;
        hint->hide();
        // The bar goes too unless it shows something else.
        view_.hideIdleStatusBar();
        return;
    }
    if (!hint) {
        hint = new QWidget(bar);
        hint->setObjectName(QStringLiteral("hiddenPinHint"));
        auto* layout = new QHBoxLayout(hint);
        layout->setContentsMargins(0, 0, 0, 0);
        hintText = new QLabel(hint);
        hintText->setObjectName(QStringLiteral("hintText"));
        hintShow = new QPushButton(QStringLiteral("&Mostra"), hint);
        hintShow->setObjectName(QStringLiteral("hintShow"));
        layout->addWidget(hintText);
        layout->addWidget(hintShow);
        layout->addStretch(1);
        connect(hintShow, &QPushButton::clicked, this, &HiddenPinHint::showPins);
        bar->addWidget(hint, 1);
    }
    QStringList names;
    for (int pin : pins_)
        names << pinTitle(pin);
    hintText->setText(names.join(QStringLiteral(", ")) +
                      (pins_.size() == 1 ? QStringLiteral(" non è visibile")
                                         : QStringLiteral(" non sono visibili")) +
                      QStringLiteral(": Gestione Pin → Preferenze ..."));
    bar->show();
    hint->show();
}

void HiddenPinHint::showPins() {
    const std::vector<int> pins = pins_;
    // As opening the dialog does: a pin made from the menus gets its row there first.
    form2_->InizializzaForm2();
    for (int pin : pins)
        form2_->Check1[size_t(pin)]->setChecked(true);
    // As coming back from the dialog does.
    view_.surface().requestRedraw();
}
