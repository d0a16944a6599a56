#pragma once

#include "model/animation.h"

#include <QImage>
#include <QPoint>

#include <functional>

class QPainter;

// Helpers that the owners of animations share for walking the cells of frames.

// Gives every cell of every frame the index `map` returns for its index, without a signal, as
// Animation::swapTiles and Animation::indexRemoved do: the cells follow a renumbering of the
// tiles or sprites they name, and the owner's structural edit announces the change.
void remapCellIndices(Animation* animation, const std::function<int(int)>& map);

// Draws every cell of `frame` inside the animation's size, each as the image `cellImage` makes
// of it, at the animation's cell size from `origin`.
void drawFrameCells(QPainter& painter, const Animation& animation, const AnimationFrame& frame,
                    const QPoint& origin,
                    const std::function<QImage(const AnimationFrame::Cell&)>& cellImage);
