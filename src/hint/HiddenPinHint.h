#pragma once

#include "ui/LazyForm.h"

#include <QObject>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;
class EditMenu;
class Document;
class Form2;
class MainView;

// Says in the main window's status bar when the user's last change went to pins that the view
// does not draw (a pin made from the menus starts hidden), with a button that ticks them in the
// configuration dialog and shows them. Undone changes give no hint.
class HiddenPinHint : public QObject {
    Q_OBJECT
public:
    HiddenPinHint(MainView& view, Document& document, EditMenu& editMenu);

    // Ticks the hinted pins in the configuration dialog and draws the view again.
    void showPins();

    QWidget* hint = nullptr; // the label and the button, in the status bar while shown
    QLabel* hintText = nullptr;
    QPushButton* hintShow = nullptr;

private:
    // Looks at the last change once the command that made it has ended.
    void storeChanged();
    // Drops the pins that are drawn now; the hint goes when none is left.
    void update();
    bool drawn(int pin) const;

    MainView& view_;
    LazyForm<Form2>& form2_;
    EditMenu& editMenu_;
    std::vector<int> pins_; // the hidden pins the hint names
};
