#pragma once

#include <QPoint>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <vector>

struct Primitive;

// The pixels of one polyline, kept per pixel column as bits over the rows it can reach.
class ColumnBits {
public:
    void reset(int width, int top, int rows);
    // Sets rows [y0, y1) of column x; false when they leave the rows kept.
    bool set(int x, int y0, int y1);
    // Calls run(x, y, length) for every vertical run of set pixels, column by column.
    template <class Run> void forEachRun(Run&& run) const;

private:
    int width_ = 0, top_ = 0, rows_ = 0, words_ = 0;
    std::vector<uint64_t> bits_;
};

// Sets in `bits` the pixels that the raster engine sets for the polyline of `count` joined lines
// from `lines`, drawn with a solid 1-pixel pen without antialiasing or transform onto a device of
// `device` pixels on which the lines' origin lies at `offset`. Bits are in the lines' own
// coordinates. Only open step lines are taken, every line horizontal or vertical and every point
// on the device (0 to its width and height): false for any other polyline, a closed one included,
// whose bits are then undefined, and when a pixel falls outside the rows the bits keep.
bool stepPixels(const Primitive* lines, size_t count, QSize device, QPoint offset,
                ColumnBits& bits);

template <class Run> void ColumnBits::forEachRun(Run&& run) const {
    for (int x = 0; x < width_; ++x) {
        const uint64_t* column = bits_.data() + size_t(x) * size_t(words_);
        int start = -1; // first row of the run under way
        for (int w = 0; w < words_; ++w) {
            uint64_t word = column[w];
            int r = w * 64;
            // Runs inside the word, found a stretch of equal bits at a time.
            while (r < (w + 1) * 64) {
                if (start < 0) {
                    if (word == 0)
                        break;
                    const int skip = __builtin_ctzll(word);
                    r += skip;
                    word >>= skip;
                    start = r;
                } else {
                    const uint64_t zeros = ~word;
                    if (zeros == 0)
                        break;
                    const int ones = __builtin_ctzll(zeros);
                    r += ones;
                    word = ones == 64 ? 0 : word >> ones;
                    if (r < (w + 1) * 64) {
                        run(x, top_ + start, r - start);
                        start = -1;
                    }
                }
            }
        }
        if (start >= 0)
            run(x, top_ + start, rows_ - start);
    }
}
