#include "editing/LiveView.h"

#include "history/EditMenu.h"
#include "mainwindow/Form1.h"
#include "ui/DrawingSurface.h"

void keepViewLive(EditMenu& editMenu, Form1& form1) {
    // A redraw request only marks the view and asks for one paint; requests before that paint
    // add nothing, and nothing is drawn inside the command that changed the store.
    QObject::connect(&editMenu, &EditMenu::storeChanged, form1.surface,
                     &DrawingSurface::requestRedraw);
}
