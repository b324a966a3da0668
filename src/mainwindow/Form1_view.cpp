#include "mainwindow/Form1.h"

#include "ui/DrawingSurface.h"

// Placeholder until the time axis is built.
void Form1::PrintBar() {
    surface->clear();
    PrintCurve();
}
void Form1::Form_Paint() { PrintBar(); }
void Form1::Form_Resize() { surface->requestRedraw(); }
void Form1::ZoomIn_Click() {}
void Form1::ZoomOut_Click() {}
void Form1::HScroll1_Change() {}
