#pragma once

#include <QFont>
#include <QIcon>
#include <QObject>
#include <QString>
#include <vector>

class QWidget;

// The program's own look, the same on every machine: a font shipped in its resources, at the
// size the window designs were laid out for, Qt's Fusion style and its icon.

// The family of the shipped font (Liberation Sans Narrow), registered on first use.
QString programFontFamily();
// The shipped font at the designs' 8 points.
QFont programFont();
// The window icon of every form, made of the PNG renditions of the SVG icon.
QIcon programIcon();
// Sets the style, the application font (fonts named by the designs map to the shipped one) and
// the application's window icon.
void applyProgramLook();
// Loads Qt's own Italian texts (buttons, file dialogs) whatever the machine's locale; false when
// the translation files are missing.
bool loadToolkitTranslations();

// Escape in a registered dialog closes it as the window's close box does. Boxes, file dialogs
// and pop-ups keep their own use of the key.
class EscapeCloses : public QObject {
    Q_OBJECT
public:
    EscapeCloses();
    ~EscapeCloses() override;
    EscapeCloses(const EscapeCloses&) = delete;
    EscapeCloses& operator=(const EscapeCloses&) = delete;

    void registerDialog(QWidget* dialog) { dialogs_.push_back(dialog); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QWidget*> dialogs_;
};
