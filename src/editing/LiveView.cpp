#include "editing/LiveView.h"

#include "ui/DrawingSurface.h"
#include "view/Document.h"
#include "view/MainView.h"

void keepViewLive(Document& document, MainView& view) {
    // A redraw request only marks the view and asks for one paint; requests before that paint
    // add nothing, and nothing is drawn inside the command that changed the store.
    QObject::connect(&document, &Document::changed, &view.surface(),
                     &DrawingSurface::requestRedraw);
}
