#pragma once

#include <algorithm>
#include <vector>

// A stretch of neighbouring pixel columns that show the same rows of one trace: columns
// left ... right and rows top ... bottom, all inclusive, in device pixels.
struct ColumnRun {
    int left, right, top, bottom;
    bool operator==(const ColumnRun&) const = default;
};

// Reduces a step trace to what each pixel column can show of it. A trace is a step function of
// x: it holds a level over a stretch, then changes at one x. Column c covers x in [c, c + 1) and
// row r covers y in [r, r + 1). A column where nothing changes shows the one row of its level;
// a column holding one or more changes shows one vertical span from the lowest to the highest
// level taken inside it. Neighbouring columns that show the same rows make one run, so a level
// held across many columns is one horizontal run, and a stretch where every column changes
// between the same two levels is one block.
//
// The work is one step per piece of the trace, whatever the number of columns it crosses.
class ColumnReducer {
public:
    // Starts a trace; columns outside first ... last are left out.
    void begin(int first, int last);
    // The next piece, in order of x: a level y1 == y2 held from x1 to x2, or a change at
    // x1 == x2 from y1 to y2. x1 >= the end of the piece before, x1 <= x2; all within about
    // 1e9 of 0.
    void add(double x1, double y1, double x2, double y2) {
        // Most pieces of a dense trace lie inside the column under way: they only widen its rows.
        if (open_ && x1 >= edge_ && x1 < edge_ + 1 && x2 <= edge_ + 1) {
            const int r1 = rowOf(y1);
            const int r2 = y2 == y1 ? r1 : rowOf(y2);
            top_ = std::min({top_, r1, r2});
            bottom_ = std::max({bottom_, r1, r2});
            return;
        }
        addAcross(x1, y1, x2, y2);
    }
    // Ends the trace; its runs in order of columns.
    const std::vector<ColumnRun>& finish();

private:
    // The row, or the column, that holds a coordinate: the whole number at or below it.
    static int rowOf(double v) {
        const int r = int(v);
        return r - (double(r) > v ? 1 : 0);
    }
    // A piece that leaves the column under way, or the first one.
    void addAcross(double x1, double y1, double x2, double y2);
    // Columns a ... b all showing rows top ... bottom.
    void put(int a, int b, int top, int bottom);

    std::vector<ColumnRun> runs_;
    int first_ = 0, last_ = -1;
    bool open_ = false;        // a column is under way
    int column_ = 0;           // the column under way, which later pieces may still reach
    double edge_ = 0;          // its left edge
    int top_ = 0, bottom_ = 0; // its rows so far
};
