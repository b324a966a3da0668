#pragma once

class MainView;

// The wheel over the traces and the keys anywhere in the main window move the visible window
// through HScroll1 and the zoom handlers, so their clamps, fitting and redraws apply; the time
// readout follows a pointer that stayed while the window moved. Installed before any other
// input filter, it sees the events the features pass on.
void installNavigation(MainView& view);
