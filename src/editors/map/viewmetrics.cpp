/*
 * Converts between widget pixels, cells and map pixels for a map drawn in square cells inside a
 * centred area. setTileSize, setZoom and fitTo decide the cell size, and layout turns that into
 * the map area which the conversions measure from. The setters and fitTo leave the stored area
 * alone, so layout has to run after them before the area and the cell size agree again. The scroll
 * offset counts cells; it is added on the way from widget to map and subtracted on the way back.
 */
#include "editors/map/viewmetrics.h"

#include <cmath>

namespace MapEditor {

namespace {

// Division rounded down, for positions left of or above the map area.
int floorDiv(int value, int divisor)
{
    const int q = value / divisor;
    // C++ division truncates toward zero, so a remainder with differing signs means the quotient
    // is one too high: -1 / 32 gives 0 and becomes -1, while -32 / 32 stays -1.
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? q - 1 : q;
}

// Rounds half away from zero.
int nearest(double value)
{
    return int(std::lround(value));
}

} // namespace

void ViewMetrics::setTileSize(int tileSize)
{
    // With the zoom check and the lower bound in fitTo, this keeps the cell size at 1 or more, so
    // dividing by it is defined.
    if (tileSize >= 1) {
        m_tileSize = tileSize;
    }
    m_cellSize = m_tileSize * m_zoom;
}

void ViewMetrics::setZoom(int zoom)
{
    if (zoom >= MinimumZoom && zoom <= MaximumZoom) {
        m_zoom = zoom;
    }
    m_cellSize = m_zoom * m_tileSize;
}

void ViewMetrics::setViewport(bool enabled, QSize size)
{
    m_viewportEnabled = enabled;
    m_viewportSize = size;
}

void ViewMetrics::layout(QRect widgetRect, QSize mapSize)
{
    const int k = m_cellSize;
    int cols = widgetRect.width() / k;
    int rows = widgetRect.height() / k;
    if (m_viewportEnabled) {
        cols = qMin(m_viewportSize.width(), cols);
        rows = qMin(m_viewportSize.height(), rows);
    }
    // One cell at least, so that every conversion has an area to work from.
    cols = qMax(1, qMin(mapSize.width(), cols));
    rows = qMax(1, qMin(mapSize.height(), rows));
    const QSize size(cols * k, rows * k);
    // The halves are rounded separately: a widget 101 wide with 96 pixels of cells gets 50 - 48 =
    // 2 pixels on the left and 3 on the right.
    const int left = widgetRect.left() + widgetRect.width() / 2 - size.width() / 2;
    const int top = widgetRect.top() + widgetRect.height() / 2 - size.height() / 2;
    m_mapArea = QRect(qMax(widgetRect.left(), left), qMax(widgetRect.top(), top), size.width(),
                      size.height());
}

void ViewMetrics::fitTo(QSize widgetSize, QSize mapSize)
{
    m_zoom = 1;
    m_cellSize = m_tileSize;
    const QSize basis = m_viewportEnabled ? m_viewportSize : mapSize;
    const int w = qMax(1, basis.width());
    const int h = qMax(1, basis.height());
    // The tighter axis decides: a 640x480 widget and a 64x32 map give min(10, 15) = 10. This size
    // is no longer tile size x zoom.
    m_cellSize = qMax(1, qMin(widgetSize.width() / w, widgetSize.height() / h));
}

QSize ViewMetrics::scrollRange(QSize mapSize) const
{
    return QSize(mapSize.width() - m_mapArea.width() / m_cellSize,
                 mapSize.height() - m_mapArea.height() / m_cellSize);
}

bool ViewMetrics::stepScroll(QPoint delta, QSize mapSize)
{
    const int cols = m_mapArea.width() / m_cellSize;
    const int rows = m_mapArea.height() / m_cellSize;
    // Only the sign of delta counts: (5, 0) moves one column, just as (1, 0) does.
    if (delta.x() > 0 && m_scroll.x() < mapSize.width() - cols) {
        m_scroll.rx() += 1;
    } else if (delta.x() < 0 && m_scroll.x() > 0) {
        m_scroll.rx() -= 1;
    } else if (delta.y() > 0 && m_scroll.y() < mapSize.height() - rows) {
        m_scroll.ry() += 1;
    } else if (delta.y() < 0 && m_scroll.y() >= 1) {
        m_scroll.ry() -= 1;
    } else {
        return false;
    }
    return true;
}

QRect ViewMetrics::visibleCells() const
{
    const int k = m_cellSize;
    // QRect::right() is left + width - 1, hence the + 1: 320 pixels at 32 per cell give 319 / 32 +
    // 1 = 10 columns.
    return QRect(m_scroll, QSize((m_mapArea.right() - m_mapArea.left()) / k + 1,
                                 (m_mapArea.bottom() - m_mapArea.top()) / k + 1));
}

QPoint ViewMetrics::cellAt(QPoint p) const
{
    const int k = m_cellSize;
    return QPoint((p.x() - m_mapArea.left()) / k + m_scroll.x(),
                  (p.y() - m_mapArea.top()) / k + m_scroll.y());
}

QPoint ViewMetrics::snappedCellAt(QPoint p) const
{
    const int k = m_cellSize;
    int dx = (p.x() - m_mapArea.left()) / k;
    int dy = (p.y() - m_mapArea.top()) / k;
    if (m_snap > 1) {
        // Snapping before the scroll is added ties the grid to the view: with scroll 3, snap 4 and
        // dx 6 the result is 3 + 4 = 7, where snapCell turns the same cell 9 into 8.
        dx = (dx / m_snap) * m_snap;
        dy = (dy / m_snap) * m_snap;
    }
    return QPoint(m_scroll.x() + dx, m_scroll.y() + dy);
}

int ViewMetrics::snapValue(int value, int step) const
{
    return (value / step) * step;
}

QPoint ViewMetrics::snapCell(QPoint cell) const
{
    if (m_snap <= 1) {
        return cell;
    }
    return QPoint(snapValue(cell.x(), m_snap), snapValue(cell.y(), m_snap));
}

QRect ViewMetrics::cellRect(QRect r) const
{
    const int k = m_cellSize;
    const QPoint a = m_mapArea.topLeft();
    return QRect(QPoint(floorDiv(r.left() - a.x(), k) + m_scroll.x(),
                        floorDiv(r.top() - a.y(), k) + m_scroll.y()),
                 QPoint(floorDiv(r.right() - a.x(), k) + m_scroll.x(),
                        floorDiv(r.bottom() - a.y(), k) + m_scroll.y()));
}

QPoint ViewMetrics::mapPixelAt(QPoint p) const
{
    const int k = m_cellSize;
    // Multiplying first keeps the position inside the cell: 20 pixels at cell size 32 give 20 * 8
    // / 32 = 5, whereas 20 / 32 would already be 0.
    return QPoint(
        (p.x() - m_mapArea.left()) * MapPixelsPerCell / k + m_scroll.x() * MapPixelsPerCell,
        (p.y() - m_mapArea.top()) * MapPixelsPerCell / k + m_scroll.y() * MapPixelsPerCell);
}

QPoint ViewMetrics::snappedMapPixelAt(QPoint p) const
{
    return snapMapPixel(mapPixelAt(p));
}

QPoint ViewMetrics::snapMapPixel(QPoint mapPixel) const
{
    if (m_snap <= 1) {
        return mapPixel;
    }
    const int step = m_snap * MapPixelsPerCell;
    return QPoint(snapValue(mapPixel.x(), step), snapValue(mapPixel.y(), step));
}

QPoint ViewMetrics::widgetPointOfMapPixel(QPoint m) const
{
    const double k = m_cellSize;
    // The factor 0.125 is 1 / MapPixelsPerCell and must change with it. The double k keeps the
    // fraction until rounding: 3 map pixels at cell size 12 give 4.5, drawn at 5.
    return QPoint(nearest((m.x() - m_scroll.x() * MapPixelsPerCell) * k * 0.125) + m_mapArea.left(),
                  nearest((m.y() - m_scroll.y() * MapPixelsPerCell) * k * 0.125) + m_mapArea.top());
}

QRect ViewMetrics::widgetRectOfCells(QRect r) const
{
    const int k = m_cellSize;
    return QRect(k * r.left() - k * m_scroll.x() + m_mapArea.left(),
                 k * r.top() - k * m_scroll.y() + m_mapArea.top(), r.width() * k, r.height() * k);
}

} // namespace MapEditor
