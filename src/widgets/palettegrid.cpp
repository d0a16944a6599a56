/*
 * Draws the palette and turns mouse drags into a range of entries. The selection is held as two
 * points, the press and the current position, and updateRange derives the index range from them
 * whenever it is needed. Painting calls it too, so the range follows a drag while it is still
 * going on; selectionChanged is sent once, on release.
 */
#include "widgets/palettegrid.h"

#include "model/palette.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int cellSize = 16;
constexpr int gridSize = 16 * cellSize;

// Index 37 is column 5 of row 2, so its corner is (80, 32).
QPoint cellCorner(int index)
{
    return QPoint(index % 16 * cellSize, index / 16 * cellSize);
}

// The inverse of cellCorner for points inside the grid: (85, 40) gives 2 × 16 + 5 = 37. The
// division has to come first, since it drops the position within the cell.
int indexAt(QPoint point)
{
    return point.y() / cellSize * 16 + point.x() / cellSize;
}

// A drag can leave the widget while the button is held. An x of 300 becomes 255, still column 15;
// unclamped it would count as a column of a lower row.
QPoint clampedToGrid(QPoint point)
{
    return QPoint(qBound(0, point.x(), gridSize - 1), qBound(0, point.y(), gridSize - 1));
}

} // namespace

PaletteGrid::PaletteGrid(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(tr("Palette Grid Colour Chooser"));
    setFixedSize(gridSize, gridSize);
}

PaletteGrid::~PaletteGrid() = default;

void PaletteGrid::setPalette(QPointer<Palette> palette)
{
    // Without this, the former palette would go on triggering repaints, and setting the same
    // palette twice would connect it twice.
    if (m_palette) {
        disconnect(m_palette, nullptr, this, nullptr);
    }
    m_palette = palette;
    if (m_palette) {
        connect(m_palette, &Palette::colourChanged, this, &PaletteGrid::updateColour);
    }
    update();
}

QColor PaletteGrid::colourAt(int index) const
{
    return m_palette ? m_palette->colour(index) : QColor(0, 0, 0, 0);
}

void PaletteGrid::setSelection(int first, int last)
{
    // Stored as points because each paint recomputes the indices from them; a range written
    // straight to m_first and m_last would be lost.
    m_pressPoint = cellCorner(first);
    m_currentPoint = cellCorner(last);
    updateRange();
    update();
}

void PaletteGrid::updateRange()
{
    const int pressIndex = indexAt(m_pressPoint);
    const int currentIndex = indexAt(m_currentPoint);
    // Ordered so that a backward drag, from 20 to 5, also gives 5 to 20.
    m_first = qMin(pressIndex, currentIndex);
    m_last = qMax(pressIndex, currentIndex);
}

void PaletteGrid::mousePressEvent(QMouseEvent* event)
{
    if (!m_palette || !isEnabled() || event->button() != Qt::LeftButton) {
        return;
    }
    m_pressPoint = clampedToGrid(event->position().toPoint());
    m_currentPoint = m_pressPoint;
    m_pressed = true;
    update();
}

void PaletteGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_palette || !m_pressed) {
        return;
    }
    m_currentPoint = clampedToGrid(event->position().toPoint());
    update();
}

void PaletteGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_palette || event->button() != Qt::LeftButton) {
        return;
    }
    m_pressed = false;
    // The range comes from the points, not from a paint pass that an unshown grid never runs.
    m_currentPoint = clampedToGrid(event->position().toPoint());
    updateRange();
    update();
    emit selectionChanged(m_first, m_last);
}

void PaletteGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Before a first selection both points are (0, 0), so this turns the initial -1 range into
    // entry 0.
    updateRange();

    const QPen selectionPen(QColor(255, 255, 255), 1, Qt::DotLine);
    const bool showSelection = isEnabled();
    for (int index = 0; index < 256; ++index) {
        const QPoint corner = cellCorner(index);
        const bool selected = showSelection && index >= m_first && index <= m_last;
        painter.setPen(selected ? selectionPen : QPen(Qt::NoPen));
        // The black square is one pixel wider and taller than the colour drawn over it, which
        // leaves the grid lines. It also shows through a transparent entry.
        painter.setBrush(Qt::black);
        painter.drawRect(QRect(corner, QSize(cellSize, cellSize)));
        if (m_palette) {
            painter.setBrush(m_palette->colour(index));
            painter.drawRect(QRect(corner, QSize(cellSize - 1, cellSize - 1)));
        }
    }
}

void PaletteGrid::updateColour(int, QColor)
{
    update();
}
