#include "ui/ColumnRuns.h"

#include <algorithm>

void ColumnReducer::begin(int first, int last) {
    runs_.clear();
    first_ = first;
    last_ = last;
    open_ = false;
}

void ColumnReducer::put(int a, int b, int top, int bottom) {
    if (!runs_.empty()) {
        ColumnRun& run = runs_.back();
        if (run.right + 1 == a && run.top == top && run.bottom == bottom) {
            run.right = b;
            return;
        }
    }
    runs_.push_back({a, b, top, bottom});
}

void ColumnReducer::addAcross(double x1, double y1, double x2, double y2) {
    // A level held up to x2 ends in the column before x2 when x2 is a column's edge: what
    // happens at x2 itself belongs to the next column. A change is in the column of its x.
    int a = rowOf(x1);
    int b = a;
    if (x2 > x1) {
        b = rowOf(x2);
        if (double(b) == x2)
            --b;
    }
    const int top = rowOf(std::min(y1, y2));
    const int bottom = rowOf(std::max(y1, y2));
    a = std::max(a, first_);
    b = std::min(b, last_);
    if (a > b)
        return;
    if (open_ && a <= column_) {
        // The piece begins in the column under way: that column takes its rows too.
        top_ = std::min(top_, top);
        bottom_ = std::max(bottom_, bottom);
        if (b <= column_)
            return;
        a = column_ + 1;
    }
    if (open_)
        put(column_, column_, top_, bottom_);
    // The columns the piece crosses whole show its rows alone; its last column stays open, as
    // the next piece may begin in it.
    if (a < b)
        put(a, b - 1, top, bottom);
    open_ = true;
    column_ = b;
    edge_ = b;
    top_ = top;
    bottom_ = bottom;
}

const std::vector<ColumnRun>& ColumnReducer::finish() {
    if (open_)
        put(column_, column_, top_, bottom_);
    open_ = false;
    return runs_;
}
