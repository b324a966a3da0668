#pragma once

#include "files/PinFile.h"

class QIODevice;
class SignalStore;

// The pin-file reader as it was before the fast scanner: a byte-by-byte item splitter and the
// general value-of-a-text conversion for every field. Kept only so that tests can prove the
// fast reader gives the same store and the same error bits on every input.
PinFileLoad referenceReadPinFile(SignalStore& store, QIODevice& device);
