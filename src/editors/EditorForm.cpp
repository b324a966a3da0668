/*
 * Base of the editor forms: keeps the store and platform, reads the target pin from Tag, warns
 * with the focus on a field, and adds points. Hiding keeps the fields, while the close box resets
 * them through restoreDesign.
 */
#include "editors/EditorForm.h"

#include "signal/SignalStore.h"
#include "ui/Controls.h"
#include "ui/NumberText.h"
#include "ui/Platform.h"

#include <QCloseEvent>
#include <QLineEdit>

EditorForm::EditorForm(SignalStore& store, Platform& platform)
    : store_(store), platform_(platform) {}

int EditorForm::pinIndex() const {
    const std::optional<int16_t> k = toInt16(valueOfText(Tag));
    // A blank Tag, or one outside 0..PinCount-1, gives -1.
    return k && *k >= 0 && *k < PinCount && !Tag.trimmed().isEmpty() ? *k : -1;
}

void EditorForm::warn(const QString& text, QWidget* field) {
    platform_.messageBox(text, MsgButtons::Ok, MsgIcon::Warning);
    field->setFocus(Qt::OtherFocusReason);
}

bool EditorForm::addPoint(int pin, int32_t time, int16_t value) {
    // The result tells whether the pin had room before insertPoint ran; insertPoint is called
    // either way.
    const bool full = store_.pin(pin).pointCount >= MaxPoints;
    store_.insertPoint(int16_t(portOf(pin)), int16_t(bitOf(pin)), time, value);
    return !full;
}

void EditorForm::hideToMainWindow() {
    // Hiding keeps the fields as they are, unlike closing.
    hide();
    if (focusMainWindow)
        focusMainWindow();
}

void EditorForm::closeEvent(QCloseEvent* event) {
    // The close box closes the window outright: the next opening starts from the design.
    event->accept();
    restoreDesign();
}

QLineEdit* editorField(QWidget* parent, const QString& name, int left, int top, int width) {
    return place(new QLineEdit(parent), name, left, top, width, 285);
}
