#pragma once

#include <QPainter>

#include <functional>

class Canvas;
class Layer2Image;

// One paint pass of a canvas: background, magnified image with the tool's preview,
// overlays and the tool's own drawing, in widget coordinates.
class CanvasPainter
{
public:
    // Sets up the painter and fills the background. Only exposed (widget coordinates,
    // null for the whole widget) needs drawing; the painter's clip does the rest.
    explicit CanvasPainter(Canvas* canvas, const QRect& exposed = QRect());

    // Draws the visible part of the image; preview may draw into a copy of it first.
    void drawImage(const std::function<void(Layer2Image&)>& preview);
    void drawCheckers();
    void drawGridLines();
    // The image as the paste tool would place it, centred on the hovered pixel.
    void drawPastePreview(QImage image);

private:
    // The image pixels that the display area shows, and where pixels land on the widget.
    QRect visiblePixels() const;
    QRect targetOf(const QRect& pixels) const;
    QRect imageTarget() const;

    QPainter m_painter;
    Canvas* m_canvas = nullptr;
    int m_cellHeight = 1;
    // Overlays step in cells of at least 16 screen pixels.
    int m_overlayCellWidth = 16;
    int m_overlayCellHeight = 16;
    QRect m_exposed;
};
