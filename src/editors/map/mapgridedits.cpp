// The map canvas's map: binding, edit brackets, structural edits and sprite and block edits.
#include "editors/map/mapgrid.h"

#include "editors/map/maptool.h"
#include "model/animatedblocks.h"
#include "model/mapeditcommand.h"
#include "model/tileset.h"

#include <QUndoStack>

namespace MapEditor {

// Rebinds the canvas. The old map's connections go first, so its signals can no longer reach a
// canvas showing another map, and the widget stays disabled until a map with a tile layer is in
// place. A null map stops halfway, leaving it disabled.
void MapGrid::setMap(QPointer<Map> map)
{
    for (const QMetaObject::Connection& connection : std::as_const(m_mapConnections)) {
        disconnect(connection);
    }
    m_mapConnections.clear();
    setEnabled(false);
    m_map = map;
    if (!m_map) {
        update();
        return;
    }
    m_gridLines = m_map->gridVisible();
    if (TileSet* tiles = m_map->tileSet()) {
        m_mapConnections << connect(tiles, &TileSet::tileChanged, this, &MapGrid::tileMapChanged);
    }
    m_mapConnections << connect(m_map, &Map::restored, this, &MapGrid::refreshFromMap,
                                Qt::UniqueConnection);
    m_mapConnections << connect(m_map, &QObject::destroyed, this, &MapGrid::mapGone);
    // The tile layer under a placed block is tile 0, set, as a placement writes it.
    if (AnimatedBlocks* blocks = m_map->animatedBlocks()) {
        // Runs outside an edit bracket, so binding a map adds no undo step. Placements that have
        // been deleted are skipped.
        for (const QPointer<AnimationProperties>& placement : blocks->list()) {
            if (placement) {
                m_map->fillTiles(placement->rect(), 0, false, false, false, true);
            }
        }
    }
    // Without a tile layer there is nothing to show or edit.
    setEnabled(tileLayer() != nullptr);
    updateCursor();
    relayout();
    update();
}

void MapGrid::mapGone()
{
    // The map may die in the middle of a gesture. A depth left above 0 would make edits on the
    // next map look nested, and none would reach the undo stack. The gesture's late endEdit finds
    // 0 and returns.
    m_editDepth = 0;
    m_snapshot = Map::State();
    m_hoveredBlock = QRect();
    m_hoverSprite = -1;
    // Also drops the connection to the map's tile set, which may live on.
    setMap(nullptr);
}

// Runs when the map reports that it was restored, which can change its size and its sprites. The
// selection is clipped to the layer: rows 0 to 9 on a layer now 8 rows high become rows 0 to 7.
// Hover state is dropped because its index and rectangle may refer to things that are gone.
void MapGrid::refreshFromMap()
{
    m_selection = m_selection & layerRect();
    m_hoverSprite = -1;
    m_hoveredBlock = QRect();
    if (m_map && m_selectedSprite >= m_map->sprites().size()) {
        m_selectedSprite = -1;
    }
    // Sent even if the index is unchanged, because the sprite behind it may differ now.
    emit selectedSpriteChanged(m_selectedSprite);
    emit mapResized(layerSize());
    relayout();
    update();
}

// Only the outermost call takes the snapshot. The depth rises even without a map, so each begin
// still pairs with its endEdit.
void MapGrid::beginEdit()
{
    if (m_editDepth++ == 0 && m_map) {
        m_snapshot = m_map->state();
    }
}

// Must pair with beginEdit; an unmatched call is ignored. Only the call that brings the depth back
// to 0 compares states and pushes, so its text names the undo step and inner texts are dropped.
// Equal states push nothing.
void MapGrid::endEdit(const QString& text)
{
    if (m_editDepth == 0) {
        return;
    }
    if (--m_editDepth > 0) {
        return;
    }
    if (m_map) {
        Map::State current = m_map->state();
        if (m_undoStack && current != m_snapshot) {
            // Pushed already applied: the push changes nothing.
            m_undoStack->push(
                new MapEditCommand(text, m_map, std::move(m_snapshot), std::move(current)));
        }
    }
    m_snapshot = Map::State();
}

// Closes the bracket that the caller opened with beginEdit, so the undo step is on the stack
// before listeners hear of the new size.
void MapGrid::structureEdited(const QString& text)
{
    endEdit(text);
    emit mapResized(layerSize());
    relayout();
    update();
}

void MapGrid::editLines(void (Map::*edit)(Brimlark::Position), Brimlark::Position where, int count,
                        int (QSize::*side)() const, const QString& text)
{
    if (!tileLayer()) {
        return;
    }
    beginEdit();
    // Removing stops before the map would lose its last row or column.
    for (int i = 0; i < count && (!side || (layerSize().*side)() >= 2); ++i) {
        (m_map->*edit)(where);
    }
    // Removed lines may have held part of the selection, and later fills must stay inside the
    // layer.
    m_selection = m_selection & layerRect();
    structureEdited(text);
}

void MapGrid::addRows(Brimlark::Position where, int count)
{
    editLines(&Map::addRow, where, count, nullptr, QStringLiteral("Add Rows"));
}

void MapGrid::addColumns(Brimlark::Position where, int count)
{
    editLines(&Map::addColumn, where, count, nullptr, QStringLiteral("Add Columns"));
}

void MapGrid::removeRows(Brimlark::Position where, int count)
{
    editLines(&Map::removeRow, where, count, &QSize::height, QStringLiteral("Remove Rows"));
}

void MapGrid::removeColumns(Brimlark::Position where, int count)
{
    editLines(&Map::removeColumn, where, count, &QSize::width, QStringLiteral("Remove Columns"));
}

void MapGrid::resizeMap(QSize size, Qt::Alignment alignment)
{
    if (!tileLayer() || size.width() < 1 || size.height() < 1) {
        return;
    }
    beginEdit();
    m_map->resize(size, alignment);
    m_selection = m_selection & layerRect();
    structureEdited(QStringLiteral("Resize Map"));
}

void MapGrid::resetPaletteOffsets()
{
    if (m_map) {
        m_map->resetPaletteOffsets();
    }
    update();
}

bool MapGrid::deleteSprite()
{
    if (!m_map || m_hoverSprite < 0 || m_hoverSprite >= m_map->sprites().size()) {
        return false;
    }
    // Kept because m_hoverSprite is reset before the selected index is adjusted.
    const int deleted = m_hoverSprite;
    beginEdit();
    m_map->removeSprite(deleted);
    endEdit(QStringLiteral("Delete Sprite"));
    m_hoverSprite = -1;
    // Sprites after the deleted one move down by one. With sprite 5 selected, deleting 2 makes the
    // selection 4, deleting 5 clears it, and deleting 7 leaves it alone.
    if (m_selectedSprite == deleted) {
        setSelectedSprite(-1);
    } else if (m_selectedSprite > deleted) {
        setSelectedSprite(m_selectedSprite - 1);
    }
    update();
    return true;
}

bool MapGrid::removeAnimation()
{
    // The remembered rectangle may no longer match a placement, so it is looked up again before an
    // edit is opened.
    if (!m_map || m_hoveredBlock.isNull() || !m_map->animatedBlocks() ||
        m_map->animatedBlocks()->animationAt(m_hoveredBlock).isNull()) {
        return false;
    }
    beginEdit();
    m_map->removeAnimation(m_hoveredBlock);
    endEdit(QStringLiteral("Remove Animation"));
    m_hoveredBlock = QRect();
    update();
    return true;
}

// Replaces the whole sprite at the selected index. A stale index is ignored, and a sprite equal to
// the present one leaves no undo step.
void MapGrid::updateSelectedSprite(Map::PlacedSprite sprite)
{
    if (!m_map || m_selectedSprite < 0 || m_selectedSprite >= m_map->sprites().size()) {
        return;
    }
    beginEdit();
    m_map->setSprite(m_selectedSprite, sprite);
    endEdit(QStringLiteral("Sprite Properties"));
    update();
}

} // namespace MapEditor
