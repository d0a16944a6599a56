#pragma once

#include "model/animationframe.h"
#include "model/map.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPointer>

class SpriteBank;
class TileAnimation;
class QWidget;

namespace MapEditor {

class ViewMetrics;

using SpriteBanks = QList<QPointer<SpriteBank>>;

// The frame a placed block shows while blocks play: drawn in place of the object-layer cells
// under the block, exactly as if stamped there, while the map itself is left alone.
struct BlockFrame
{
    QPointer<TileAnimation> animation;
    int frame = 0;
};
// Keyed by the placement's rectangle in cells; entries whose placement is gone are not drawn.
using BlockFrames = QHash<QRect, BlockFrame>;

// The layer pictures of the last paint in the form the screen takes, kept by the grid between
// paints and remade only when the layer hands out a new picture.
struct LayerImages
{
    qint64 keys[2] = {0, 0};
    QImage images[2];
};

// One paint pass of the map canvas: a painter on the widget with no antialiasing or smooth
// scaling, clipped to the widget, and the drawing operations the grid and its tools share.
// Geometry comes from the grid's view metrics: cells, map pixels and widget pixels as there.
class MapPainter
{
public:
    // With layers, the converted layer pictures are kept there from one paint to the next.
    MapPainter(QWidget* widget, const ViewMetrics& metrics, LayerImages* layers = nullptr);

    QPainter& painter() { return m_painter; }

    void drawBackground(const QBrush& brush);
    void drawLayers(Map* map, int transparencyIndex, const BlockFrames& frames = {});
    void drawSprites(Map* map, const SpriteBanks& banks, qint64 ticks);
    // The picture of a placed sprite at an animator tick; null when its bank or animation is
    // not among the banks.
    static QImage spriteImage(const SpriteBanks& banks, const Map::PlacedSprite& sprite,
                              qint64 ticks);
    // The map pixels a placed sprite covers; null when it cannot be drawn.
    static QRect spriteRect(const SpriteBanks& banks, const Map::PlacedSprite& sprite);
    void drawSpriteOutline(QRect mapPixels);
    void drawSelection(QRect cells);
    void drawMarkedRect(QRect rect, const QColor& first, const QColor& second);
    void drawGrid();
    void drawTilePreview(QPoint cell, const QImage& image);
    void drawAnimationPreview(QPoint cell, TileAnimation* animation);
    void drawSpritePreview(const SpriteBanks& banks, const Map::PlacedSprite& sprite);
    void drawFrameTime(QPoint cell, qint64 milliseconds);

private:
    struct ShownBlock
    {
        QRect rect; // the cells the frame covers
        QList<QList<AnimationFrame::Cell>> cells;
    };
    // The frames of blocks still placed on the map that touch the visible cells.
    QList<ShownBlock> shownBlocks(Map* map, const BlockFrames& frames) const;
    // Writes the blocks' frames into the screen picture of the visible cells (8 pixels a
    // cell), as a stamp would write them into the layer.
    void stampBlocks(Map* map, const QList<ShownBlock>& blocks, const QList<QRgb>& colours,
                     QImage& screen) const;
    void drawSprite(const QImage& image, const Map::PlacedSprite& sprite);
    QPoint cellOrigin(QPoint cell) const;

    QWidget* m_widget = nullptr;
    const ViewMetrics& m_metrics;
    LayerImages* m_layers = nullptr;
    QPainter m_painter;
};

} // namespace MapEditor
