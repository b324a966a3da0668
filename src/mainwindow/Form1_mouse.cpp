#include "mainwindow/Form1.h"

// Placeholder until the mouse selection is built.
void Form1::Form_MouseDown(int, int, float, float) {}
void Form1::Form_MouseMove(int, int, float, float) {}
void Form1::Form_MouseUp(int, int, float, float) {}
