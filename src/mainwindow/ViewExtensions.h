#pragma once

class Form1;
class QObject;
class QStatusBar;

// How the seam over the main window (view/MainView) reaches its input and its status bar for
// the features. The drawing surface takes overlay layers (ViewLayer) for what they paint.

// Lets `filter` see the main window's mouse and key events before the window's own handlers and
// its navigation: the drawing surface's mouse events, and keys wherever the focus is in the
// main window. The filter returns true for what it uses; the rest goes on as before. Filters
// installed later see the events first.
void installInputFilter(Form1& form, QObject* filter);

// The main window's status bar, which shows only while something is put there: made hidden the
// first time it is asked for.
QStatusBar* quietStatusBar(Form1& form);
