/*
 * Paints a tile map view onto a widget: background, the two tile layers, sprites, and the grid,
 * outline and preview marks that the tools ask for. Layer cells arrive as an indexed picture of
 * the visible region, become premultiplied 32-bit pixels through a 256-entry table, have the
 * playing blocks written over them, and are magnified by the painter. Sprites are looked up by id
 * in the banks, and their map-pixel positions pass through the view metrics to become widget
 * pixels. The calls paint over one another in the order they are made, so the background has to
 * come first.
 */
#include "editors/map/mappainter.h"

#include "editors/map/viewmetrics.h"
#include "model/animationframe.h"
#include "model/spriteanim.h"
#include "model/spritebank.h"
#include "model/tileanimation.h"
#include "model/tilemap.h"
#include "model/tileset.h"

#include <QWidget>

#include <cmath>
#include <cstring>

namespace MapEditor {

namespace {

// Side in map pixels of a single sprite and of one unit of an animation's size: an animation of
// size 2 by 1 covers 32 by 16 map pixels.
constexpr int spritePixels = 16;

// Halves round away from zero, so 2.5 gives 3, where a plain cast would cut it to 2.
int nearest(double value)
{
    return int(std::lround(value));
}

// The list holds guarded pointers, which turn null when a bank is deleted; those are passed over.
// The result is null when no live bank has the id.
SpriteBank* findBank(const SpriteBanks& banks, const QUuid& id)
{
    for (const QPointer<SpriteBank>& bank : banks) {
        if (bank && bank->id() == id) {
            return bank;
        }
    }
    return nullptr;
}

// Both ids have to match. A bank with the right id but without the animation does not end the
// search, so a later bank of the same id is still tried.
SpriteAnim* findSpriteAnim(const SpriteBanks& banks, const Map::PlacedSprite& sprite)
{
    for (const QPointer<SpriteBank>& bank : banks) {
        if (!bank || bank->id() != sprite.bank) {
            continue;
        }
        for (const QPointer<SpriteAnim>& animation : bank->animations()) {
            if (animation && animation->id() == sprite.animation) {
                return animation;
            }
        }
    }
    return nullptr;
}

// A colour table in the screen's premultiplied form; missing entries are black.
void screenColours(const QList<QRgb>& colours, QRgb* table)
{
    // The table is filled to 256 entries because a pixel is one byte: toScreen and stampBlocks can
    // then look up any value without a range check.
    for (int i = 0; i < 256; ++i) {
        table[i] = i < colours.size() ? qPremultiply(colours.at(i)) : qRgb(0, 0, 0);
    }
}

// The indexed picture in premultiplied colours, written into out, whose pixels are reused when
// it has the size already and shares them with nobody: a repaint after an edit then allocates
// nothing.
void toScreen(const QImage& indexed, QImage& out)
{
    // A shared picture is replaced, not written to, since scanLine would first copy its old pixels
    // just to have them overwritten.
    if (out.size() != indexed.size() || out.format() != QImage::Format_ARGB32_Premultiplied ||
        !out.isDetached()) {
        out = QImage(indexed.size(), QImage::Format_ARGB32_Premultiplied);
        // On a failed allocation out stays null; stampBlocks tests for that, and drawing a null
        // picture does nothing.
        if (out.isNull()) {
            return;
        }
    }
    QRgb table[256];
    screenColours(indexed.colorTable(), table);
    const int width = indexed.width();
    for (int y = 0; y < indexed.height(); ++y) {
        // One byte is read per pixel, so indexed has to be an 8-bit picture.
        const uchar* in = indexed.constScanLine(y);
        auto* pixels = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            pixels[x] = table[in[x]];
        }
    }
}

} // namespace

// The painter opens on the widget here and closes when this object is destroyed, so the object
// belongs inside the widget's paint event. The metrics are held by reference and the layers by
// pointer; both must outlive it.
MapPainter::MapPainter(QWidget* widget, const ViewMetrics& metrics, LayerImages* layers)
    : m_widget(widget)
    , m_metrics(metrics)
    , m_layers(layers)
    , m_painter(widget)
{
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    // Layers and sprites are magnified by drawImage; smoothing would blend neighbouring map pixels
    // instead of showing them as hard squares.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.setBackgroundMode(Qt::TransparentMode);
    m_painter.setClipRect(widget->rect());
}

void MapPainter::drawBackground(const QBrush& brush)
{
    const QRect area = m_metrics.mapArea();
    m_painter.fillRect(m_widget->rect(), m_widget->palette().window());
    // Black lies under the brush, so it shows through wherever the brush is transparent.
    m_painter.fillRect(area, Qt::black);
    // The texture starts at the map area's corner, one tile a cell, and stays put when the
    // view scrolls.
    m_painter.setBrushOrigin(area.topLeft());
    m_painter.fillRect(area, brush);
    m_painter.setBrushOrigin(0, 0);
}

// The tile layer is painted first and the object layer over it. The index i also selects the slot
// in m_layers, so the order of the array below must stay the same between paints.
void MapPainter::drawLayers(Map* map, int transparencyIndex, const BlockFrames& frames)
{
    if (!map) {
        return;
    }
    const QRect cells = m_metrics.visibleCells();
    const int k = m_metrics.cellSize();
    // The target counts widget pixels, the region map pixels: 20 by 15 visible cells at a cell
    // size of 32 give a 160 by 120 picture drawn into 640 by 480.
    const QRect target(m_metrics.mapArea().topLeft(), cells.size() * k);
    TileMap* const layers[2] = {map->tileLayer(), map->objectLayer()};
    for (int i = 0; i < 2; ++i) {
        TileMap* layer = layers[i];
        if (!layer || !layer->isVisible()) {
            continue;
        }
        // Taken at 8 pixels a cell and magnified while drawn: the same pixels as the region at
        // the cell size, for a sixteenth of the conversion at zoom 4. The layer keeps its
        // picture while nothing shown changes, and so does the converted copy.
        const QImage region =
            layer->regionImage(cells, ViewMetrics::MapPixelsPerCell, transparencyIndex);
        if (region.isNull()) {
            continue;
        }
        const QList<ShownBlock> blocks = i == 1 ? shownBlocks(map, frames) : QList<ShownBlock>();
        if (!m_layers) {
            QImage screen;
            toScreen(region, screen);
            stampBlocks(map, blocks, region.colorTable(), screen);
            m_painter.drawImage(target, screen);
            continue;
        }
        // The cache key changes when the layer hands out different pixels, so an equal key means
        // the converted copy still fits. A null picture, whose key is 0, was skipped above, so the
        // initial 0 in keys does not pass for a match.
        if (m_layers->keys[i] != region.cacheKey()) {
            m_layers->keys[i] = region.cacheKey();
            toScreen(region, m_layers->images[i]);
        }
        if (blocks.isEmpty()) {
            m_painter.drawImage(target, m_layers->images[i]);
            continue;
        }
        // Playing blocks are written into a copy, so the kept picture stays the map's own.
        QImage screen = m_layers->images[i].copy();
        stampBlocks(map, blocks, region.colorTable(), screen);
        m_painter.drawImage(target, screen);
    }
}

// A frame counts when its rectangle is still a placement and the animation ids agree. This drops a
// leftover frame when another animation now stands in the same rectangle.
QList<MapPainter::ShownBlock> MapPainter::shownBlocks(Map* map, const BlockFrames& frames) const
{
    QList<ShownBlock> shown;
    if (frames.isEmpty() || !map->animatedBlocks()) {
        return shown;
    }
    const QRect cells = m_metrics.visibleCells();
    const QHash<QRect, QUuid> placements = map->animatedBlocks()->placements();
    for (auto it = placements.cbegin(); it != placements.cend(); ++it) {
        const auto frame = frames.constFind(it.key());
        if (frame == frames.cend() || !frame->animation || frame->animation->id() != it.value()) {
            continue;
        }
        const QPointer<AnimationFrame> source = frame->animation->frame(frame->frame);
        // Without a frame of that number the block is left as the layer already shows it.
        if (!source) {
            continue;
        }
        // What a stamp would write: the frame's cells from the placement's corner.
        ShownBlock block{QRect(), source->cells()};
        // The first row sets the width for the whole frame, and stampBlocks indexes the other rows
        // by it, so rows must be equally long. A frame with no rows gives a null rectangle, which
        // intersects nothing.
        const int width = block.cells.isEmpty() ? 0 : int(block.cells.first().size());
        block.rect = QRect(it.key().topLeft(), QSize(width, int(block.cells.size())));
        if (block.rect.intersects(cells)) {
            shown << block;
        }
    }
    return shown;
}

void MapPainter::stampBlocks(Map* map, const QList<ShownBlock>& blocks, const QList<QRgb>& colours,
                             QImage& screen) const
{
    if (blocks.isEmpty() || screen.isNull()) {
        return;
    }
    const TileSet* tiles = map->tileSet();
    constexpr int pixels = ViewMetrics::MapPixelsPerCell;
    const QRect cells = m_metrics.visibleCells();
    QRgb table[256];
    // Stamped tiles go through the layer picture's own colour table, so they match the cells
    // around them.
    screenColours(colours, table);
    // Each tile in each drawing once per paint: blocks repeat a few cells many times.
    QHash<quint64, QImage> drawn;
    for (const ShownBlock& block : blocks) {
        // The clipping to visible cells keeps the raw pixel writes below inside the screen
        // picture.
        const QRect inside = block.rect & cells;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const QList<AnimationFrame::Cell>& row = block.cells.at(y - block.rect.top());
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const AnimationFrame::Cell& cell = row.at(x - block.rect.left());
                // The flags take bits 0 to 2, the offset 24 bits from bit 3, the index the upper
                // half. The mask keeps the high bits of a negative offset out of the index. Index
                // 5, offset 2 and flip alone give 5 in the upper half and 16 + 2 = 18 in the
                // lower.
                const quint64 key = (quint64(quint32(cell.index)) << 32) |
                                    (quint64(quint32(cell.offset) & 0xFFFFFF) << 3) |
                                    (cell.rotate ? 4 : 0) | (cell.flip ? 2 : 0) |
                                    (cell.mirror ? 1 : 0);
                auto tile = drawn.find(key);
                if (tile == drawn.end()) {
                    // Without a tile set a null picture is stored, which fails the format test
                    // below.
                    tile =
                        drawn.insert(key, tiles ? tiles->image(cell.index, cell.rotate, cell.flip,
                                                               cell.mirror, cell.offset)
                                                : QImage());
                }
                // As the layer draws a set cell: a missing or odd tile shows colour 0.
                const bool valid = tile->format() == QImage::Format_Indexed8 &&
                                   tile->width() == pixels && tile->height() == pixels;
                // Pixels count from the first visible cell: with column 10, row 4 at the corner,
                // cell (12, 5) starts at pixel (16, 8).
                const QPoint origin = (QPoint(x, y) - cells.topLeft()) * pixels;
                for (int line = 0; line < pixels; ++line) {
                    auto* out =
                        reinterpret_cast<QRgb*>(screen.scanLine(origin.y() + line)) + origin.x();
                    const uchar* in = valid ? tile->constScanLine(line) : nullptr;
                    for (int p = 0; p < pixels; ++p) {
                        out[p] = table[in ? in[p] : 0];
                    }
                }
            }
        }
    }
}

// A null animation id marks a single sprite, rendered straight from its bank regardless of ticks.
// Otherwise the placed sprite picks the frame from the animation's frame count, its delay and
// ticks.
QImage MapPainter::spriteImage(const SpriteBanks& banks, const Map::PlacedSprite& sprite,
                               qint64 ticks)
{
    if (sprite.animation.isNull()) {
        const SpriteBank* bank = findBank(banks, sprite.bank);
        return bank ? bank->render(sprite.sprite, sprite.paletteOffset, sprite.rotate, sprite.flip,
                                   sprite.mirror)
                    : QImage();
    }
    const SpriteAnim* animation = findSpriteAnim(banks, sprite);
    if (!animation) {
        return {};
    }
    const int frame = sprite.frameAt(animation->frameCount(), animation->delay(), ticks);
    return animation->frameImage(frame, sprite.paletteOffset, sprite.rotate, sprite.flip,
                                 sprite.mirror);
}

// Finds the size without rendering, along the same two branches as spriteImage; a change to one
// usually needs the same change in the other.
QRect MapPainter::spriteRect(const SpriteBanks& banks, const Map::PlacedSprite& sprite)
{
    if (sprite.animation.isNull()) {
        const SpriteBank* bank = findBank(banks, sprite.bank);
        if (!bank || sprite.sprite < 0 || sprite.sprite >= bank->count()) {
            return {};
        }
        return QRect(sprite.pos, QSize(spritePixels, spritePixels));
    }
    const SpriteAnim* animation = findSpriteAnim(banks, sprite);
    if (!animation) {
        return {};
    }
    QSize size(nearest(animation->size().width() * double(spritePixels)),
               nearest(animation->size().height() * double(spritePixels)));
    // A quarter turn swaps the sides: 16 by 32 becomes 32 by 16.
    if (sprite.rotate) {
        size.transpose();
    }
    return QRect(sprite.pos, size);
}

// The corner goes through the metrics, while the size is scaled and rounded by itself: at a scale
// of 1.5 a 16 by 16 picture covers 24 by 24 widget pixels.
void MapPainter::drawSprite(const QImage& image, const Map::PlacedSprite& sprite)
{
    const double scale = m_metrics.pixelScale();
    const QRect target(m_metrics.widgetPointOfMapPixel(sprite.pos),
                       QSize(nearest(image.width() * scale), nearest(image.height() * scale)));
    m_painter.drawImage(target, image);
}

void MapPainter::drawSprites(Map* map, const SpriteBanks& banks, qint64 ticks)
{
    if (!map || !map->spriteLayerVisible()) {
        return;
    }
    // List order is stacking order, later sprites covering earlier ones. One whose picture is null
    // is skipped without stopping the rest.
    for (const Map::PlacedSprite& sprite : map->sprites()) {
        const QImage image = spriteImage(banks, sprite, ticks);
        if (!image.isNull()) {
            drawSprite(image, sprite);
        }
    }
}

void MapPainter::drawSpriteOutline(QRect mapPixels)
{
    if (mapPixels.isEmpty()) {
        return;
    }
    const QPoint topLeft = m_metrics.widgetPointOfMapPixel(mapPixels.topLeft());
    // The far corner is mapped from the first map pixel beyond the rectangle and pulled back by
    // one. At scale 4 from origin 0, a 16-pixel side maps 16 to 64 and ends at 63; mapping its
    // last pixel, 15, would end at 60 and cut into the sprite.
    const QPoint bottomRight =
        m_metrics.widgetPointOfMapPixel(
            QPoint(mapPixels.left() + mapPixels.width(), mapPixels.top() + mapPixels.height())) -
        QPoint(1, 1);
    drawMarkedRect(QRect(topLeft, bottomRight), Qt::darkGray, Qt::lightGray);
}

void MapPainter::drawSelection(QRect cells)
{
    // An empty rectangle stands for no selection; tools clear theirs by setting a null one.
    if (cells.isEmpty()) {
        return;
    }
    drawMarkedRect(m_metrics.widgetRectOfCells(cells), Qt::darkGray, Qt::lightGray);
}

void MapPainter::drawMarkedRect(QRect r, const QColor& first, const QColor& second)
{
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setPen(QPen(first, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    m_painter.drawRect(r);
    // The dots go over the solid line, whose colour fills the gaps, so the outline shows on both
    // dark and light tiles.
    m_painter.setPen(QPen(second, 2.0, Qt::DotLine, Qt::RoundCap, Qt::RoundJoin));
    m_painter.drawRect(r);
    m_painter.setBrush(Qt::darkCyan);
    m_painter.setPen(QPen(Qt::white, 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Circles of 6 pixels are centred on the corners drawRect draws, its right edge being at left
    // + width. For left 40 and width 16 they span 37 to 43 and 53 to 59, around 40 and 56.
    const int x = r.left() - 3;
    const int y = r.top() - 3;
    m_painter.drawEllipse(x, y, 6, 6);
    m_painter.drawEllipse(x + r.width(), y, 6, 6);
    m_painter.drawEllipse(x + r.width(), y + r.height(), 6, 6);
    m_painter.drawEllipse(x, y + r.height(), 6, 6);
}

void MapPainter::drawGrid()
{
    const QRect a = m_metrics.mapArea();
    const int k = m_metrics.cellSize();
    QList<QLine> lines;
    // Lines mark the top of each row, and below the left of each column. The cell size must be
    // positive, or these loops would not end.
    for (int y = a.top(); y < a.bottom(); y += k) {
        lines.append(QLine(a.left(), y, a.right(), y));
    }
    for (int x = a.left(); x < a.right(); x += k) {
        lines.append(QLine(x, a.top(), x, a.bottom()));
    }
    m_painter.setPen(QPen(QColor(64, 64, 64), 1));
    m_painter.drawLines(lines);
}

// Scroll counts cells, so it is subtracted before scaling: with scroll (3, 0) and a cell size of
// 32, cell (5, 1) lies (64, 32) from the map area's corner. Cells out of view are not refused.
QPoint MapPainter::cellOrigin(QPoint cell) const
{
    return m_metrics.mapArea().topLeft() + (cell - m_metrics.scroll()) * m_metrics.cellSize();
}

void MapPainter::drawTilePreview(QPoint cell, const QImage& image)
{
    if (image.isNull()) {
        return;
    }
    const int k = m_metrics.cellSize();
    m_painter.drawImage(cellOrigin(cell),
                        image.scaled(k, k, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void MapPainter::drawAnimationPreview(QPoint cell, TileAnimation* animation)
{
    if (!animation) {
        return;
    }
    const int k = m_metrics.cellSize();
    // The animation is asked for a picture already at widget size: 3 by 2 cells at a cell size of
    // 32 ask for 96 by 64.
    const QImage image = animation->frameImage(animation->size() * k);
    if (!image.isNull()) {
        m_painter.drawImage(cellOrigin(cell), image);
    }
}

// The preview stands still at tick 0. Saving and restoring the painter keeps the opacity from
// reaching what is drawn afterwards.
void MapPainter::drawSpritePreview(const SpriteBanks& banks, const Map::PlacedSprite& sprite)
{
    const QImage image = spriteImage(banks, sprite, 0);
    if (image.isNull()) {
        return;
    }
    m_painter.save();
    m_painter.setOpacity(0.6);
    drawSprite(image, sprite);
    m_painter.restore();
}

void MapPainter::drawFrameTime(QPoint cell, qint64 milliseconds)
{
    // Tools can reach the painter and narrow its clip, so the full widget is set again before the
    // text.
    m_painter.setClipRect(m_widget->rect());
    m_painter.setPen(QColor(255, 255, 255));
    m_painter.setBrush(Qt::NoBrush);
    // Each arg call fills the lowest-numbered placeholder left, so the third value lands in %4
    // although there is no %3: cell (3, 7) and 12 give [3:7] 12ms.
    m_painter.drawText(
        QPoint(10, 10),
        QStringLiteral("  [%1:%2] %4ms  ").arg(cell.x()).arg(cell.y()).arg(milliseconds));
}

} // namespace MapEditor
