#pragma once

#include "files/PinFile.h"

class QIODevice;
class SignalStore;

// The pin-file format read plainly: a byte-by-byte item splitter, the general value-of-a-text
// conversion for every field, and the steps of storing a line as the format gives them. Written
// apart from the program's reader, so that tests can prove the fast reader gives the same store
// and the same error bits on every input.
PinFileLoad referenceReadPinFile(SignalStore& store, QIODevice& device);
