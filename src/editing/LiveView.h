#pragma once

class Document;
class MainView;

// Keeps the main window showing the store as it is: after every change of the store, from any
// window, the view is drawn again through PrintBar at the next paint. The window that made the
// change keeps the focus; a burst of changes in one turn of the event loop draws once.
void keepViewLive(Document& document, MainView& view);
