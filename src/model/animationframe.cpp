/*
 * Holds the cell grid of a frame and keeps it rectangular: whole-grid changes end in fitGrid(),
 * single-cell changes go through editCell(). Both setCells() and the single-cell setters announce
 * themselves with the frame's id, while resize() stays silent.
 */
#include "model/animationframe.h"

#include "model/animation.h"

AnimationFrame::AnimationFrame(QObject* parent)
    : QObject(parent)
{}

QSize AnimationFrame::size() const
{
    if (m_cells.isEmpty()) {
        return QSize(0, 0);
    }
    return QSize(int(m_cells.first().size()), int(m_cells.size()));
}

void AnimationFrame::fitGrid(Grid& grid, int width, int height)
{
    // Rows come first, so that rows just added, still empty, are widened too. A 1x1 grid fitted to
    // width 3, height 2 keeps its cell and gains five zero cells.
    grid.resize(height);
    for (QList<Cell>& row : grid) {
        row.resize(width);
    }
}

void AnimationFrame::resize(const QSize& size)
{
    // A size the animation would refuse leaves the grid untouched.
    if (!Animation::isValidSize(size)) {
        return;
    }
    fitGrid(m_cells, size.width(), size.height());
}

void AnimationFrame::setCells(const Grid& cells)
{
    m_cells = cells;
    // Measured before fitting: without an animation as parent, the first row sets the width and
    // longer rows are cut to it.
    QSize target(m_cells.isEmpty() ? 0 : int(m_cells.first().size()), int(m_cells.size()));
    if (const auto* animation = qobject_cast<const Animation*>(parent())) {
        target = animation->size();
    }
    fitGrid(m_cells, target.width(), target.height());
    emit frameChanged(m_id);
}

AnimationFrame::Cell AnimationFrame::cell(int row, int column) const
{
    if (row < 0 || row >= m_cells.size() || column < 0 || column >= m_cells.at(row).size()) {
        return Cell{};
    }
    return m_cells.at(row).at(column);
}

template <typename Change> void AnimationFrame::editCell(int row, int column, Change change)
{
    // Column is checked against its own row, after row is known to exist.
    if (row < 0 || row >= m_cells.size() || column < 0 || column >= m_cells.at(row).size()) {
        return;
    }
    change(m_cells[row][column]);
    emit frameChanged(m_id);
}

void AnimationFrame::setIndex(int row, int column, int index)
{
    editCell(row, column, [index](Cell& c) { c.index = index; });
}

void AnimationFrame::setOffset(int row, int column, int offset)
{
    editCell(row, column, [offset](Cell& c) { c.offset = offset; });
}

void AnimationFrame::setFlipped(int row, int column, bool flipped)
{
    editCell(row, column, [flipped](Cell& c) { c.flip = flipped; });
}

void AnimationFrame::setMirrored(int row, int column, bool mirrored)
{
    editCell(row, column, [mirrored](Cell& c) { c.mirror = mirrored; });
}

void AnimationFrame::setRotated(int row, int column, bool rotated)
{
    editCell(row, column, [rotated](Cell& c) { c.rotate = rotated; });
}
