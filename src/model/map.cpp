/*
 * Holds the contents of one map (tile cells, object cells, animation placements and placed
 * sprites) and keeps them in step when the grid or the tile set changes. Grid edits change the
 * layers first and then go through shiftContents, which moves placements and sprites along and
 * drops those that left the layer. Tile insertions and deletions are passed on to the layers and
 * renumber the background tile. Placements refer to their animation by id, and frames are stamped
 * into the object layer. The functions state and restore copy the four kinds of content out and
 * back as one value.
 */
#include "model/map.h"

#include "model/animatedblocks.h"
#include "model/animationframe.h"
#include "model/mapobjects.h"
#include "model/tileanimation.h"
#include "model/tileset.h"

#include <QDebug>

namespace {

constexpr int CellPixels = 8;

} // namespace

// State comparison relies on this, so a field left out here would make two maps that differ only
// in that field compare equal.
bool Map::PlacedSprite::operator==(const PlacedSprite& other) const
{
    return bank == other.bank && animation == other.animation && sprite == other.sprite &&
           pos == other.pos && mirror == other.mirror && flip == other.flip &&
           rotate == other.rotate && startFrame == other.startFrame &&
           initialDelay == other.initialDelay && repeatDelay == other.repeatDelay &&
           paletteOffset == other.paletteOffset && name == other.name;
}

// After the initial delay the animation repeats a period of one full cycle plus a pause. With 4
// frames, delay 5, start frame 1, initial delay 10 and repeat delay 6, the cycle is 20 ticks and
// the period 26: tick 22 gives t = 12 and frame 3, tick 30 falls into the pause, and tick 36
// starts again at frame 1.
int Map::PlacedSprite::frameAt(int frameCount, int delay, qint64 tick) const
{
    if (frameCount < 1) {
        return 0;
    }
    const int first = qBound(0, startFrame, frameCount - 1);
    if (delay <= 0 || tick < initialDelay) {
        return first;
    }
    const qint64 cycle = qint64(frameCount) * delay;
    // A negative repeat delay counts as no pause, so the period is at least one cycle and the
    // modulo below never divides by zero.
    const qint64 period = cycle + qMax(0, repeatDelay);
    const qint64 t = (tick - initialDelay) % period;
    // The pause holds the last frame of the cycle, which is the one before the start frame: frame
    // 0 for start frame 1 of 4.
    if (t >= cycle) {
        return (first + frameCount - 1) % frameCount;
    }
    return int((t / delay + first) % frameCount);
}

bool Map::State::Placement::operator==(const Placement& other) const
{
    return id == other.id && rect == other.rect && initialDelay == other.initialDelay &&
           repeatDelay == other.repeatDelay && startFrame == other.startFrame;
}

bool Map::State::operator==(const State& other) const
{
    // Shared rows compare by identity first, so an unchanged grid costs one check per row.
    return tileCells == other.tileCells && objectCells == other.objectCells &&
           placements == other.placements && sprites == other.sprites;
}

Map::Map(const QString& name, QObject* parent)
    : QObject(parent)
    , m_name(name)
    , m_animatedBlocks(new AnimatedBlocks(this))
{}

void Map::setName(const QString& name)
{
    if (name == m_name) {
        return;
    }
    m_name = name;
    emit nameChanged(name);
}

TileSet* Map::tileSet() const
{
    return m_tileSet.data();
}

void Map::setTileSet(QPointer<TileSet> tileSet)
{
    // The old connections go first. Otherwise the previous tile set would go on renumbering this
    // map, and binding the same set twice would shift every tile twice per signal.
    if (m_tileSet) {
        disconnect(m_tileSet, nullptr, this, nullptr);
    }
    m_tileSet = tileSet;
    m_tileSetId = tileSet ? tileSet->id() : QUuid();
    if (tileSet) {
        connect(tileSet, &TileSet::tileDeleted, this, [this](int index) { shiftTiles(index, -1); });
        connect(tileSet, &TileSet::tileInserted, this, [this](int index) { shiftTiles(index, 1); });
        connect(tileSet, &TileSet::tileSwapped, this, &Map::swapBackgroundTile);
    }
    // The id and the connections are already in place here, but the layers learn of the tile set
    // only below. Since setTileMaps does not pass it on, the layers have to be set before the tile
    // set.
    if (!m_tileLayer) {
        qWarning() << "_tileMap==nullptr";
        return;
    }
    m_tileLayer->setTileSet(tileSet);
    if (m_objectLayer) {
        m_objectLayer->setTileSet(tileSet);
    }
}

void Map::setTileMaps(TileMap* tileLayer, TileMap* objectLayer)
{
    m_tileLayer = tileLayer;
    m_objectLayer = objectLayer;
}

bool Map::setTile(QPoint cell, const TileMap::TileData& data)
{
    return m_tileLayer && m_tileLayer->setCell(cell, data);
}

void Map::fillTiles(QRect cells, int index, bool rotate, bool flip, bool mirror, bool set)
{
    if (m_tileLayer) {
        m_tileLayer->fillRect(cells, index, rotate, flip, mirror, set);
    }
}

void Map::paste(QPoint at, const QMimeData* mime)
{
    if (m_tileLayer) {
        m_tileLayer->pasteMimeData(at, mime);
    }
}

void Map::resetPaletteOffsets()
{
    if (m_tileLayer) {
        m_tileLayer->updateOffsets();
    }
}

// Applies one row or column edit to both layers, or to neither when one is missing, so that their
// grids do not drift apart.
void Map::editLines(void (TileMap::*edit)(Brimlark::Position), Brimlark::Position side,
                    QPoint shiftAtBegin)
{
    if (!m_tileLayer || !m_objectLayer) {
        return;
    }
    (m_tileLayer->*edit)(side);
    (m_objectLayer->*edit)(side);
    // Only an edit at the beginning moves the contents. An edit at the end still makes this call
    // with a zero shift, because removing the last line can leave placements and sprites outside
    // the layer.
    shiftContents(side == Brimlark::Begin ? shiftAtBegin : QPoint());
}

void Map::addColumn(Brimlark::Position side)
{
    editLines(&TileMap::addColumn, side, QPoint(1, 0));
}

void Map::addRow(Brimlark::Position side)
{
    editLines(&TileMap::addRow, side, QPoint(0, 1));
}

void Map::removeColumn(Brimlark::Position side)
{
    editLines(&TileMap::removeColumn, side, QPoint(-1, 0));
}

void Map::removeRow(Brimlark::Position side)
{
    editLines(&TileMap::removeRow, side, QPoint(0, -1));
}

void Map::resize(QSize size, Qt::Alignment anchor)
{
    if (!m_tileLayer) {
        qWarning() << "_tileMap==nullptr";
        return;
    }
    // The returned offset tells how far the old cells moved under the anchor, in cells; placements
    // and sprites have to follow by the same amount.
    const QPoint moved = m_tileLayer->resize(size, anchor);
    if (m_objectLayer) {
        m_objectLayer->resize(size, anchor);
    }
    shiftContents(moved);
    emit resized(QPointer<Map>(this));
}

// Expects the layers to have their new size already, since the bounds are read from the tile
// layer. The delta is in cells.
void Map::shiftContents(QPoint delta)
{
    if (!m_tileLayer) {
        return;
    }
    const QRect bounds = m_tileLayer->rect();
    QList<QRect> gone;
    for (const QPointer<AnimationProperties>& placement : m_animatedBlocks->list()) {
        if (!placement) {
            continue;
        }
        const QRect moved = placement->rect().translated(delta);
        placement->setRect(moved);
        // A placement has to fit completely: one that sticks out by a single cell is dropped as
        // well.
        if (!bounds.contains(moved)) {
            gone.append(moved);
        }
    }
    // Removal waits until the loop over the list has ended. By then every placement has moved by
    // the same delta, so a lookup by the new rectangle cannot hit one still at its old place. The
    // cells that remain inside the layer are cleared too, or part of the frame would stay behind.
    for (const QRect& rect : std::as_const(gone)) {
        m_animatedBlocks->remove(rect);
        if (m_objectLayer) {
            m_objectLayer->fillRect(rect.intersected(m_objectLayer->rect()), 0, false, false, false,
                                    true);
        }
    }

    const QRect pixels(0, 0, bounds.width() * CellPixels, bounds.height() * CellPixels);
    QList<PlacedSprite> kept;
    kept.reserve(m_sprites.size());
    for (PlacedSprite sprite : std::as_const(m_sprites)) {
        // Sprite positions are in pixels, 8 to a cell. Only the position itself is tested: with a
        // delta of -1 column, a sprite at x = 12 moves to 4 and stays, while one at x = 4 moves to
        // -4 and is dropped.
        sprite.pos += delta * CellPixels;
        if (pixels.contains(sprite.pos)) {
            kept.append(sprite);
        }
    }
    m_sprites = kept;
}

void Map::shiftTiles(int position, int delta)
{
    if (m_tileLayer) {
        m_tileLayer->shiftTiles(position, delta);
    }
    if (m_objectLayer) {
        m_objectLayer->shiftTiles(position, delta);
    }
    // The background tile is renumbered like a cell so it keeps naming the same tile.
    if (m_backgroundTileIndex < 0) {
        return;
    }
    // Deleting tile 3 turns background tile 5 into 4, and background tile 3 itself falls back to
    // 0. Inserting at 5 turns 5 into 6, because the tile formerly at 5 now sits one higher.
    if (delta < 0) {
        if (m_backgroundTileIndex == position) {
            m_backgroundTileIndex = 0;
        } else if (m_backgroundTileIndex > position) {
            m_backgroundTileIndex += delta;
        }
    } else if (delta > 0 && m_backgroundTileIndex >= position) {
        m_backgroundTileIndex += delta;
    }
}

void Map::swapBackgroundTile(int first, int second)
{
    if (m_backgroundTileIndex == first) {
        m_backgroundTileIndex = second;
    } else if (m_backgroundTileIndex == second) {
        m_backgroundTileIndex = first;
    }
}

void Map::placeAnimation(TileAnimation* animation, QPoint cell)
{
    if (!animation) {
        return;
    }
    const QRect area(cell, animation->size());
    fillTiles(area, 0, false, false, false, true);
    stampFrame(animation, cell, 0);
    m_animatedBlocks->add(area, animation->id());
}

// Writes one frame into the object layer with its top left corner at the given cell. A missing
// animation, layer or frame leaves the layer as it is.
void Map::stampFrame(TileAnimation* animation, QPoint cell, int frame)
{
    if (!animation || !m_objectLayer) {
        return;
    }
    const QPointer<AnimationFrame> shown = animation->frame(frame);
    if (!shown) {
        return;
    }
    // Targets are worked out in 64 bits: a corner near the largest coordinate plus an offset
    // would overflow, and cells that land outside the layer are skipped.
    const QRect layer = m_objectLayer->rect();
    const QList<QList<AnimationFrame::Cell>> cells = shown->cells();
    for (int i = 0; i < cells.size(); ++i) {
        const qint64 y = qint64(cell.y()) + i;
        // The bottom and right of a QRect are the last cells inside it, so cells equal to them are
        // still written.
        if (y < layer.top() || y > layer.bottom()) {
            continue;
        }
        const QList<AnimationFrame::Cell>& row = cells.at(i);
        for (int j = 0; j < row.size(); ++j) {
            const qint64 x = qint64(cell.x()) + j;
            if (x < layer.left() || x > layer.right()) {
                continue;
            }
            const AnimationFrame::Cell& source = row.at(j);
            TileMap::TileData data;
            data.index = source.index;
            data.rotate = source.rotate;
            data.flip = source.flip;
            data.mirror = source.mirror;
            data.paletteOffset = source.offset;
            data.set = true;
            m_objectLayer->setCell(QPoint(int(x), int(y)), data);
        }
    }
}

// Returns false and changes nothing when the list has no animation for this rectangle.
bool Map::removeAnimation(QRect rect)
{
    if (m_animatedBlocks->animationAt(rect).isNull()) {
        return false;
    }
    m_animatedBlocks->remove(rect);
    fillTiles(rect, 0, false, false, false, false);
    if (m_objectLayer) {
        m_objectLayer->fillRect(rect, 0, false, false, false, true);
    }
    return true;
}

void Map::refreshAnimations(const QList<QPointer<MapObjects>>& blockLists)
{
    refreshAnimationsFrom(animationTable(blockLists));
}

// Collects the animations of all block lists by id, so that each placement needs one lookup
// instead of a search. Deleted lists and animations are skipped.
Map::AnimationTable Map::animationTable(const QList<QPointer<MapObjects>>& blockLists)
{
    AnimationTable table;
    for (const QPointer<MapObjects>& blocks : blockLists) {
        if (!blocks) {
            continue;
        }
        for (const QPointer<TileAnimation>& animation : blocks->animations()) {
            if (animation) {
                table.insert(animation->id(), animation);
            }
        }
    }
    return table;
}

void Map::refreshAnimationsFrom(const AnimationTable& animations)
{
    for (const QPointer<AnimationProperties>& placement : m_animatedBlocks->list()) {
        if (!placement) {
            continue;
        }
        const QRect rect = placement->rect();
        fillTiles(rect, 0, false, false, false, true);
        // A placement whose animation is not in the table stays in the list but gets no frame.
        if (const QPointer<TileAnimation> animation = animations.value(placement->id())) {
            stampFrame(animation, rect.topLeft(), 0);
        }
    }
}

void Map::addAnimation(const State::Placement& record)
{
    auto* placement = new AnimationProperties(m_animatedBlocks);
    placement->setId(record.id);
    placement->setRect(record.rect);
    placement->setInitialDelay(record.initialDelay);
    placement->setRepeatDelay(record.repeatDelay);
    placement->setStartFrame(record.startFrame);
    // Appended only once all its fields are filled in, so the list never receives a half-built
    // placement.
    m_animatedBlocks->append(placement);
}

// The returned index is a position in the list. It goes stale when an earlier sprite is removed,
// whether by removeSprite, removeSpriteIndex, a grid edit or restore.
int Map::addSprite(const PlacedSprite& sprite)
{
    m_sprites.append(sprite);
    return int(m_sprites.size()) - 1;
}

bool Map::setSprite(int index, const PlacedSprite& sprite)
{
    if (index < 0 || index >= m_sprites.size()) {
        return false;
    }
    m_sprites[index] = sprite;
    return true;
}

bool Map::removeSprite(int index)
{
    if (index < 0 || index >= m_sprites.size()) {
        return false;
    }
    m_sprites.removeAt(index);
    return true;
}

namespace {

// Placements that show an animation, or have a negative sprite number, do not count and are
// therefore left alone by the renumbering below.
bool isSingleSpriteOf(const Map::PlacedSprite& sprite, const QUuid& bank)
{
    return sprite.bank == bank && sprite.animation.isNull() && sprite.sprite >= 0;
}

} // namespace

// Follows the deletion of a sprite from its bank: after deleting sprite 3, placements of 2, 3 and
// 5 become placements of 2 and 4.
void Map::removeSpriteIndex(const QUuid& bank, int index)
{
    // This has to come before the renumbering; otherwise placements of the next sprite would drop
    // to the deleted number and be removed as well.
    m_sprites.removeIf([&](const PlacedSprite& sprite) {
        return isSingleSpriteOf(sprite, bank) && sprite.sprite == index;
    });
    for (PlacedSprite& sprite : m_sprites) {
        if (isSingleSpriteOf(sprite, bank) && sprite.sprite > index) {
            --sprite.sprite;
        }
    }
}

// Follows a move inside the bank, where the sprites between both places close the gap. Moving 1 to
// 3 turns 1 into 3, 2 into 1 and 3 into 2; moving 3 to 1 does the reverse. The branches exclude
// each other, so no placement is renumbered twice.
void Map::moveSpriteIndex(const QUuid& bank, int from, int to)
{
    if (from == to) {
        return;
    }
    for (PlacedSprite& sprite : m_sprites) {
        if (!isSingleSpriteOf(sprite, bank)) {
            continue;
        }
        if (sprite.sprite == from) {
            sprite.sprite = to;
        } else if (from > to && sprite.sprite >= to && sprite.sprite < from) {
            ++sprite.sprite;
        } else if (from < to && sprite.sprite > from && sprite.sprite <= to) {
            --sprite.sprite;
        }
    }
}

Map::State Map::state() const
{
    State state;
    if (m_tileLayer) {
        state.tileCells = m_tileLayer->cells();
    }
    if (m_objectLayer) {
        state.objectCells = m_objectLayer->cells();
    }
    if (m_animatedBlocks) {
        for (const QPointer<AnimationProperties>& placement : m_animatedBlocks->list()) {
            if (placement) {
                state.placements.append({placement->id(), placement->rect(),
                                         placement->initialDelay(), placement->repeatDelay(),
                                         placement->startFrame()});
            }
        }
    }
    state.sprites = m_sprites;
    return state;
}

// The counterpart of state: replaces the contents instead of merging them. A missing layer is
// skipped.
void Map::restore(const State& state)
{
    if (m_tileLayer) {
        m_tileLayer->setState(state.tileCells);
    }
    if (m_objectLayer) {
        m_objectLayer->setState(state.objectCells);
    }
    // Without its placement list the map has nowhere to put the placements.
    if (m_animatedBlocks) {
        // Without clearing first, the restored placements would be added to the current ones.
        m_animatedBlocks->clear();
        for (const State::Placement& placement : state.placements) {
            addAnimation(placement);
        }
    }
    m_sprites = state.sprites;
    // Emitted last, so listeners find layers, placements and sprites all restored.
    emit restored();
}

void Map::setTileLayerVisible(bool visible)
{
    if (m_tileLayer) {
        m_tileLayer->setVisible(visible);
    }
}

void Map::setObjectLayerVisible(bool visible)
{
    if (m_objectLayer) {
        m_objectLayer->setVisible(visible);
    }
}

// Counts two per cell of the tile layer alone: 40 x 32 cells give 2560.
int Map::dataSize() const
{
    if (!m_tileLayer) {
        return 0;
    }
    const QSize size = m_tileLayer->size();
    return size.width() * size.height() * 2;
}
