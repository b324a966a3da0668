#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class SignalStore;

// The store written for other tools: a value change dump for waveform viewers and a table for
// spreadsheets. A pin is taken when it holds points; its points are in time order, and points
// with equal times count as one change to the last of their values, as the store holds them.

// How long one time unit lasts in a value change dump.
enum class VcdTimescale { Nanosecond, Microsecond, Millisecond };

// The IEEE 1364 value change dump of every present pin: one scope per port ("PORTA" ...) holding
// a scope "inputs" for the digital and analog inputs and a scope "outputs" for the device's
// outputs; a digital pin as a 1-bit wire "PA3", an analog pin as an 8-bit vector. A pin's value
// is x before its first point, and also for a value its width cannot hold (a digital value other
// than 0 and 1, an analog value outside 0 ... 255). Every point is written, also one that
// repeats its pin's value, so that a reader gets the points back; x is not written again over x.
// The dump ends with a time and no change: the end of the window that shows the document whole,
// or one unit past the last point when that is MaxTime. Lines end in LF.
QByteArray vcdText(const SignalStore& store, VcdTimescale timescale);

// A comma-separated table: a header "tempo" followed by the pins' names ("PA3"), then one row
// per time at which any of `pins` (distinct PinIndex values, in column order) changes, holding
// every pin's value then; a pin without a value yet has an empty cell. Lines end in CR LF.
QByteArray csvText(const SignalStore& store, const std::vector<int>& pins);

// Writes an export to a file, replacing it only once every byte is written and flushed. Refuses
// a target that exists and is not a regular file (a directory, a device, a pipe, a link to
// nothing): such a target is never replaced. Returns false when nothing was written; an
// existing file is then left as it was.
bool writeExportFile(const QString& fileName, const QByteArray& bytes);
