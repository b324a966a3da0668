#pragma once

#include "ui/Twips.h"

#include <QLatin1String>
#include <QString>

// Names and places a control as a window design gives it: position and size in twips, relative
// to the control's parent.
template <class Control>
Control* place(Control* control, const QString& name, int left, int top, int width, int height) {
    control->setObjectName(name);
    control->setGeometry(px(left), px(top), px(width), px(height));
    return control;
}

// "Name(i)", the objectName of element i of a control array.
inline QString indexed(const char* name, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}
