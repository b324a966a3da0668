#pragma once

#include <QString>
#include <QWidget>

class Platform;
class SignalStore;

// A value editor for one pin; the pin's index arrives as decimal text in Tag.
class Form4 : public QWidget {
    Q_OBJECT
public:
    Form4(SignalStore& store, Platform& platform);

    // The window's free text property: the pin index, written by the signal menus.
    QString Tag;

private:
    SignalStore& store_;
    Platform& platform_;
};
