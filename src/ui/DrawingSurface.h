#pragma once

#include "ui/ColumnRuns.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <vector>

// Indices of the standard 16-colour palette that the program draws with.
inline constexpr int16_t ColourBlack = 0;
inline constexpr int16_t ColourLightBlue = 9;
inline constexpr int16_t ColourLightMagenta = 13;
inline constexpr int16_t ColourBrightWhite = 15;

QColor paletteColour(int16_t index);

// One thing drawn on the surface since the last clear. Coordinates are pixels of the inner area,
// y growing downwards.
struct Primitive {
    enum class Kind : uint8_t { Line, Box };
    Kind kind;
    bool dotted;
    int16_t colour;
    int16_t width;
    float x1, y1, x2, y2;
    bool operator==(const Primitive&) const = default;
};

// Marks painted over the view after the primitive list: a feature's cursors, selections or
// differences. Layers paint in the order they were added, each with a fresh painter state.
class ViewLayer {
public:
    virtual ~ViewLayer() = default;
    virtual void paintLayer(QPainter& painter) = 0;
};

// The main window's client area: a white widget that keeps the list of lines and rectangle
// outlines drawn since the last clear and paints that list. Child controls sit on it.
class DrawingSurface : public QWidget {
    Q_OBJECT
public:
    explicit DrawingSurface(QWidget* parent = nullptr);

    void clear();
    void setDrawWidth(int16_t width) { drawWidth_ = width; }
    int16_t drawWidth() const { return drawWidth_; }
    void setDotted(bool dotted) { dotted_ = dotted; }
    bool dotted() const { return dotted_; }
    // A redraw adds thousands of lines: adding one costs no more than storing it.
    void line(float x1, float y1, float x2, float y2, int16_t colour) {
        primitives_.push_back({Primitive::Kind::Line, dotted_, colour, drawWidth_, x1, y1, x2, y2});
        scheduleUpdate();
    }
    void box(float x1, float y1, float x2, float y2, int16_t colour);

    // Inner size in pixels.
    int innerWidth() const { return width(); }
    int innerHeight() const { return height(); }

    const std::vector<Primitive>& primitives() const { return primitives_; }

    // Asks for a full redraw: the next paint first emits redrawRequested, whose handler draws
    // the whole view again, then paints the list. Plain drawing only paints the list.
    void requestRedraw();
    bool redrawPending() const { return redrawPending_; }

    // Paints the list with a painter of any device (the widget, an image, a vector picture).
    // On a device of pixels, each solid 1-pixel step trace is reduced to what every device pixel
    // column shows of it (the row of the level it holds, or the span from its lowest to its
    // highest level where it changes) and painted as those rectangles; other lines, and every
    // line on a vector picture, are painted as lines. At device pixel ratios other than 1 the
    // pens are cosmetic: a 1-pixel line is one device pixel thick, wider lines keep one whole
    // number of device pixels.
    void paintPrimitives(QPainter& painter) const;
    // Layers are not owned; a layer removes itself before it goes away.
    void addLayer(ViewLayer* layer);
    void removeLayer(ViewLayer* layer);
    // Paints again without drawing the view anew: for layers whose marks changed.
    void updateLayers() { update(); }
    // The same, only where their marks were or are now: the rest stays as painted.
    void updateLayers(const QRegion& region) { update(region); }

    // How many polylines the last paint reduced to pixel columns.
    int reducedPolylines() const { return reducedPolylines_; }

signals:
    void redrawRequested();
    // The list was emptied for a new drawing: what follows the traces' window draws again too.
    void cleared();
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, float x, float y);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void scheduleUpdate() {
        pictureStale_ = true;
        paintedStale_ = false;
        // One request per paint is enough.
        if (!updateScheduled_)
            requestPaint();
    }
    void requestPaint();

    std::vector<Primitive> primitives_;
    std::vector<ViewLayer*> layers_;
    // Scratch buffer for the connected lines the painter draws as one polyline.
    mutable std::vector<QPointF> polyline_;
    // Scratch reduction of one trace to pixel columns, kept between paints.
    mutable ColumnReducer reducer_;
    mutable int reducedPolylines_ = 0;
    QImage picture_;            // the list as last painted
    bool pictureStale_ = true;  // the list changed since
    bool paintedStale_ = false; // and has been painted straight onto the window since

    int16_t drawWidth_ = 1;
    bool dotted_ = false;
    bool redrawPending_ = true;
    bool updateScheduled_ = false;
};
