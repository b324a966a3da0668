#pragma once

#include "geometry/TimeAxis.h"
#include "geometry/Traces.h"

#include <QByteArray>
#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

class SignalStore;

// A picture of the document for other documents: the ruler with its time values and the trace
// of every drawn pin with its label, one row per pin as the main window orders them (all rows,
// not only those that fit the window), on white. The ruler and the traces come from the same
// arithmetic as the main window's view, so the picture shows what the view shows.

inline constexpr int MinPictureWidth = 300;
inline constexpr int MaxPictureWidth = 10000;

// Where everything lies in a picture; pixels, y growing downwards.
struct PictureLayout {
    int width = 0;
    int height = 0;
    ViewGeometry geometry;                // the time window and its mapping to x
    float tickUnit = 0;                   // length of a short ruler tick
    std::array<int16_t, PinCount> rows{}; // row of each pin by PinIndex, 0: not drawn
    int16_t rowCount = 0;
};

// The layout of a picture `width` pixels wide (clamped to MinPictureWidth ... MaxPictureWidth)
// of the window from ... to, with the pins the configuration dialog draws.
PictureLayout pictureLayout(const std::array<PinDisplay, PinCount>& pins, int32_t from, int32_t to,
                            int width);

// The window that holds every point of the store: 0 to its last time, as "Mostra tutto" shows.
void documentWindow(const SignalStore& store, int32_t& from, int32_t& to);

// The times the ruler writes out: multiples of one step (100, 200, 500, 1000, 2000, ... units)
// inside the window, the smallest step whose labels lie at least `minSpacing` pixels apart.
std::vector<int32_t> rulerLabelTimes(const ViewGeometry& g, float minSpacing);

// The picture as a PNG image and as an SVG document, in the program's font and colours.
QImage pictureImage(const SignalStore& store, const PictureLayout& layout);
QByteArray picturePng(const SignalStore& store, const PictureLayout& layout);
QByteArray pictureSvg(const SignalStore& store, const PictureLayout& layout);
