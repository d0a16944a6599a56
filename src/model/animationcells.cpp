/*
 * Both functions walk a copy of the frame's cells, taken with cells(). The remapping therefore has
 * to hand its copy back through setCells(), while the drawing only reads.
 */
#include "model/animationcells.h"

#include <QPainter>
#include <QSignalBlocker>

void remapCellIndices(Animation* animation, const std::function<int(int)>& map)
{
    if (!animation) {
        return;
    }
    // Missing frames are skipped, and a frame whose indices all map to themselves is not written.
    for (int i = 0; i < animation->frameCount(); ++i) {
        const QPointer<AnimationFrame> frame = animation->frame(i);
        if (!frame) {
            continue;
        }
        auto cells = frame->cells();
        bool changed = false;
        for (auto& row : cells) {
            for (auto& cell : row) {
                const int index = map(cell.index);
                if (index != cell.index) {
                    cell.index = index;
                    changed = true;
                }
            }
        }
        if (changed) {
            // setCells() would emit frameChanged; the blocker holds back this frame's signals
            // until the block ends.
            const QSignalBlocker blocker(frame.data());
            frame->setCells(cells);
        }
    }
}

void drawFrameCells(QPainter& painter, const Animation& animation, const AnimationFrame& frame,
                    const QPoint& origin,
                    const std::function<QImage(const AnimationFrame::Cell&)>& cellImage)
{
    const QSize size = animation.size();
    const int pixels = animation.cellSize();
    const auto grid = frame.cells();
    // A grid larger than the animation's size is cut off, and a smaller one ends the loop early.
    for (int row = 0; row < grid.size() && row < size.height(); ++row) {
        const auto& line = grid.at(row);
        for (int column = 0; column < line.size() && column < size.width(); ++column) {
            const QImage image = cellImage(line.at(column));
            if (!image.isNull()) {
                // With 16-pixel cells, row 1, column 2 lands at origin + (32, 16).
                painter.drawImage(origin + QPoint(column * pixels, row * pixels), image);
            }
        }
    }
}
