#include "files/PinFile.h"

#include "signal/SignalStore.h"

// Placeholder until the reader and writer are built.
PinFileLoad readPinFile(SignalStore&, const QString&) { return {}; }
QString pinFileReport(uint16_t) { return {}; }
void sortPins(SignalStore&) {}
bool writePinFile(const SignalStore&, const QString&) { return false; }
