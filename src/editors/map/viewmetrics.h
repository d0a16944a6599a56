#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace MapEditor {

// The map canvas's geometry: the size of a cell on screen, the cell shown at the top-left of the
// drawn area, where in the widget the map is drawn and how positions snap. Three spaces meet
// here: widget pixels, cells, and map pixels (always 8 per cell, whatever the display size).
// A plain value; the grid re-lays out and repaints after changing it.
class ViewMetrics
{
public:
    static constexpr int MapPixelsPerCell = 8;
    static constexpr int MinimumZoom = 1;
    static constexpr int MaximumZoom = 8;

    // Sizes below 1 are ignored; the cell size becomes tile size x zoom in every case.
    void setTileSize(int tileSize);
    // Zooms outside 1 to 8 are ignored; the cell size becomes tile size x zoom in every case,
    // which undoes an earlier fitTo.
    void setZoom(int zoom);
    // In cells; 1 or less means no snapping.
    void setSnap(int snap) { m_snap = snap; }
    void setViewport(bool enabled, QSize size);
    // Unchecked: the grid holds the scroll between 0 and scrollRange.
    void setScrollX(int x) { m_scroll.setX(x); }
    void setScrollY(int y) { m_scroll.setY(y); }

    int tileSize() const { return m_tileSize; }
    int zoom() const { return m_zoom; }
    int cellSize() const { return m_cellSize; }
    int snap() const { return m_snap; }
    bool viewportEnabled() const { return m_viewportEnabled; }
    QSize viewportSize() const { return m_viewportSize; }
    QPoint scroll() const { return m_scroll; }
    QRect mapArea() const { return m_mapArea; }
    // Display pixels per map pixel.
    double pixelScale() const { return m_cellSize * 0.125; }

    // The map area: whole cells of the map (or viewport) that fit, centred in widgetRect. At
    // least one cell on each axis; a cell larger than the widget starts at its top-left.
    void layout(QRect widgetRect, QSize mapSize);
    // Zoom 1 and the largest cell size at which the map, or the viewport, fits the widget.
    void fitTo(QSize widgetSize, QSize mapSize);
    // The largest scroll column and row.
    QSize scrollRange(QSize mapSize) const;
    // Moves one cell, horizontally while it can and only then vertically; true when it moved.
    bool stepScroll(QPoint delta, QSize mapSize);
    // The cells drawn in the map area.
    QRect visibleCells() const;

    // Widget point to cell; truncates toward zero, so a point just outside the area's left
    // edge maps to the first visible column.
    QPoint cellAt(QPoint p) const;
    // As cellAt, snapped on a grid that starts at the first visible cell.
    QPoint snappedCellAt(QPoint p) const;
    // Snapped on a grid that starts at the map's origin.
    QPoint snapCell(QPoint cell) const;
    // Widget rectangle to the cells it touches, both corners inclusive; floors.
    QRect cellRect(QRect r) const;
    QPoint mapPixelAt(QPoint p) const;
    QPoint snappedMapPixelAt(QPoint p) const;
    QPoint snapMapPixel(QPoint mapPixel) const;
    QPoint widgetPointOfMapPixel(QPoint mapPixel) const;
    QRect widgetRectOfCells(QRect cells) const;

private:
    int snapValue(int value, int step) const;

    int m_tileSize = 8;
    int m_zoom = 4;
    int m_cellSize = 32;
    int m_snap = 1;
    bool m_viewportEnabled = false;
    QSize m_viewportSize;
    QPoint m_scroll{0, 0};
    QRect m_mapArea;
};

} // namespace MapEditor
