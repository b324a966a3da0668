#include "mainwindow/Form1.h"

// Placeholder until the traces are built.
void Form1::PrintCurve() {}
void Form1::PrintPin(int16_t, int16_t, int16_t) {}
