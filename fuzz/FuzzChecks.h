#pragma once

#include <QByteArrayView>
#include <string>

// The invariants each fuzz target checks after every input. Each check feeds the bytes to one
// reader and returns a description of the first invariant broken, or an empty text. The fuzz
// targets abort on a broken invariant; the tests replay the corpora and findings through the same
// checks.

// The pin-file reader and the sort: it ends, keeps every pin within 0 ... 5000 points of the
// three types and times in range, raises only the seven defined error bits, sorts stably by
// time, and a store it loaded reads back the same from its written text.
std::string checkPinFileInput(QByteArrayView data);

// The "Velkaro.dat" reader: at most seven names and a counter of at most six, names that are
// single lines no longer than a usable name, no more bytes read than the list can use, and a
// list that reads back the same from its written text.
std::string checkRecentListInput(QByteArrayView data);

// The value of a text (as UTF-8 and as Latin-1) and its conversions: never NaN, blanks anywhere
// do not change it, and the 16- and 32-bit conversions give the nearest whole number (halves to
// even) exactly when it fits their width, and nothing otherwise.
std::string checkNumberTextInput(QByteArrayView data);

// The value change dump reader and the import as --import-vcd makes it: the dump reads the same
// whole and from a device; what it keeps is bounded by the input (each name character kept once,
// at most one change per trace for every two bytes, no time without a change); the import with
// the suggested pins fills no pin past 5000 points, keeps times in range and rising and values
// in their width, and a pin file imported this way comes back the same through the export.
std::string checkVcdImportInput(QByteArrayView data);
