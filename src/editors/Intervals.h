#pragma once

#include "signal/SignalStore.h"

#include <cstdint>

// The point work of the modify-values dialog on one pin's column of the point table (slots
// 0 ... count - 1, in time order on entry unless a function says otherwise). Times are time
// units; nothing here checks the ranges of times or values.

// Points marked for removal: `count` consecutive points starting at index `first`.
struct MarkedPoints {
    int first = -1;
    int count = 0;
};

// The points of the closed interval from ... to.
MarkedPoints markInterval(const SignalPoint* points, int count, int32_t from, int32_t to);

// The points that the interval from ... to, moved to start at dest, lands on: those of the
// destination dest ... dest + (to - from), both ends included, that lie outside the source. A
// destination apart from the source thereby loses the points at both of its ends too, so after
// the move it holds exactly the moved points.
MarkedPoints markMoveTarget(const SignalPoint* points, int count, int32_t from, int32_t to,
                            int32_t dest);

// Takes the marked points out, moving the later ones down; nothing when none is marked.
void removeMarked(SignalPoint* points, int16_t& count, MarkedPoints marked);

// Every point of the closed interval from ... to gets time + (dest - from); values stay.
// The points are then out of order until sortByTime.
void shiftInterval(SignalPoint* points, int count, int32_t from, int32_t to, int32_t dest);

// Sorts the points by time, any order on entry; points of equal time keep their order.
void sortByTime(SignalPoint* points, int count);

// Writes single-point edits back: a point whose edited copy has time or value -1 is deleted
// (the later ones move down), any other edited point takes its copy's time and value, then the
// points are sorted by time. `work` and `edited` hold one entry per slot, indexed like `points`;
// they are left as they were.
void commitEdits(SignalPoint* points, int16_t& count, const SignalPoint* work, const bool* edited);
