/*
 * Turns mouse input on the map grid into map edits, selections and previews. The tools share their
 * state through the grid, such as the hover cell, the object rectangle, the selection and the
 * paste rectangle, and keep for themselves little more than a running drag or the mode to return
 * to. Map changes are bracketed by beginEdit and endEdit, which takes the name of the step.
 * Painting and sprite drags open the edit on press and close it on release, while placing a new
 * sprite and pasting do both within one press.
 */
#include "editors/map/maptool.h"

#include "editors/map/mapgrid.h"
#include "editors/map/mappainter.h"
#include "model/animatedblocks.h"
#include "model/tileanimation.h"
#include "model/tileset.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPixmap>

namespace MapEditor {

namespace {

QPoint positionOf(const QMouseEvent* event)
{
    return event->position().toPoint();
}

// A missing layer counts as hidden, so callers may use the layer once this returns true.
bool layerVisible(const TileMap* layer)
{
    return layer && layer->isVisible();
}

} // namespace

MapTool::~MapTool() = default;

// Cell tools

bool CellTool::mousePress(QMouseEvent*)
{
    // Opened for the whole gesture: the cells painted during a drag come under the one endEdit in
    // mouseRelease.
    m_grid->beginEdit();
    return false;
}

void CellTool::mouseMove(QMouseEvent* event)
{
    applyAt(m_grid->viewMetrics().snappedCellAt(positionOf(event)));
}

// A block goes only where it fits wholly inside the map beside every placed block: a block
// outside would be dropped at the next row edit, and overlapping blocks clear each other.
bool CellTool::placeBlock(QPoint cell)
{
    Map* map = m_grid->map();
    TileAnimation* animation = m_grid->currentTileAnimation();
    // The object layer has to be visible for a block to be placed, while the tile layer serves
    // here just for the map's bounds and may be hidden.
    if (!map || !animation || !layerVisible(map->objectLayer()) || !map->tileLayer() ||
        animation->frameCount() < 1) {
        return false;
    }
    const QSize size = animation->size();
    if (size.width() < 1 || size.height() < 1) {
        return false;
    }
    const QRect area(cell, size);
    // On a map 32 columns wide, a block 3 wide at column 30 would span 30 to 32 and is refused, as
    // the last column is 31.
    if (!map->tileLayer()->rect().contains(area)) {
        return false;
    }
    if (const AnimatedBlocks* blocks = map->animatedBlocks()) {
        for (const QPointer<AnimationProperties>& placement : blocks->list()) {
            // Blocks may touch: columns 0 to 2 and 3 to 5 share no cell and do not intersect.
            if (placement && placement->rect().intersects(area)) {
                return false;
            }
        }
    }
    // From here on applyAt finds an object rectangle and returns early, so a drag places one block
    // and not a trail of them.
    m_grid->setObjectRect(area);
    m_grid->beginEdit();
    map->placeAnimation(animation, cell);
    m_grid->endEdit(QStringLiteral("Place Animation"));
    return true;
}

// Runs with and without a button held. With one it edits the map under the pointer; without one it
// tracks the placed block under the pointer, which decides what the next press may do.
void CellTool::applyAt(QPoint cell)
{
    Map* map = m_grid->map();
    if (!map) {
        return;
    }
    bool changed = false;
    const QPoint hover = m_grid->viewMetrics().snapCell(cell);
    if (hover != m_grid->hoverCell()) {
        m_grid->setHoverCell(hover);
        changed = true;
    }
    const Qt::MouseButtons buttons = m_grid->mouseButtons();
    if (buttons != Qt::NoButton) {
        // A gesture started on a placed block does nothing until release.
        if (!m_grid->objectRect().isNull()) {
            return;
        }
        // When left is held together with another button this test fails, and the gesture draws.
        if (!(buttons & Qt::LeftButton)) {
            // Any other button erases to the empty cell, which the Next export writes as
            // index 0 with no flags; it never places a block.
            if (layerVisible(map->tileLayer())) {
                // The result is merged into changed, so a move to a new cell still repaints when
                // the tile itself stays the same.
                changed |= map->setTile(cell, TileMap::TileData());
            }
        } else if (m_grid->currentTileIndex() < 0) {
            // A negative index means no tile is chosen, and the current animation is placed
            // instead. DrawTool::mouseRelease names the edit by the same test.
            changed |= placeBlock(hover);
        } else if (layerVisible(map->tileLayer())) {
            changed |= map->setTile(cell, m_grid->currentTileData(true));
        }
        if (!changed) {
            return;
        }
    } else {
        const AnimatedBlocks* blocks = map->animatedBlocks();
        // The rectangle found here is stored in the grid, and a press that follows finds it set
        // and leaves the block alone.
        const QRect r = blocks ? blocks->rectAt(m_grid->hoverCell()) : QRect();
        if (!r.isNull()) {
            m_grid->setObjectRect(r);
            // A blocked tool keeps its cursor, so hovering over a block does not suggest that
            // something can be done there.
            if (!isBlocked()) {
                m_grid->setCursor(Qt::SizeAllCursor);
            }
        } else if (!m_grid->objectRect().isNull()) {
            m_grid->updateCursor();
            m_grid->setObjectRect(QRect());
        }
    }
    m_grid->update();
}

bool DrawTool::activate()
{
    m_grid->updateCursor();
    m_grid->hideRubberBand();
    m_grid->setSelection(QRect());
    return true;
}

// False without a map: blocked means that a map is there but its tile layer is hidden or missing.
bool DrawTool::isBlocked() const
{
    const Map* map = m_grid->map();
    return map && !layerVisible(map->tileLayer());
}

void DrawTool::mouseRelease(QMouseEvent*)
{
    m_grid->endEdit(m_grid->currentTileIndex() < 0 ? QStringLiteral("Place Animation")
                                                   : QStringLiteral("Paint"));
}

void DrawTool::paint(MapPainter& painter)
{
    const Map* map = m_grid->map();
    const TileSet* tiles = map ? map->tileSet() : nullptr;
    const QPoint hover = m_grid->hoverCell();
    const int index = m_grid->currentTileIndex();
    // The preview is left out over a placed block, where a press would do nothing, and the index
    // is checked against the tile count before the picture is asked for.
    if (tiles && hover.x() >= 0 && hover.y() >= 0 && index >= 0 && index < tiles->count() &&
        m_grid->objectRect().isNull()) {
        painter.drawTilePreview(hover,
                                tiles->image(index, m_grid->rotated(), m_grid->flipped(),
                                             m_grid->mirrored(), tiles->paletteOffset(index)));
    }
    m_grid->hideRubberBand();
    painter.drawSelection(m_grid->selection());
}

bool PlaceAnimationTool::activate()
{
    m_grid->updateCursor();
    return true;
}

// Depends on the object layer, as placeBlock does, and not on the tile layer that DrawTool tests.
bool PlaceAnimationTool::isBlocked() const
{
    const Map* map = m_grid->map();
    return map && !layerVisible(map->objectLayer());
}

void PlaceAnimationTool::mouseRelease(QMouseEvent*)
{
    m_grid->endEdit(QStringLiteral("Place Animation"));
}

void PlaceAnimationTool::paintOverlay(MapPainter& painter)
{
    TileAnimation* animation = m_grid->currentTileAnimation();
    if (m_grid->objectRect().isNull() && animation && m_grid->hoverCell().x() >= 0) {
        painter.drawAnimationPreview(m_grid->hoverCell(), animation);
    }
}

// Sprites

bool PlaceSpriteTool::activate()
{
    m_grid->updateCursor();
    return true;
}

bool PlaceSpriteTool::isBlocked() const
{
    const Map* map = m_grid->map();
    return map && !map->spriteLayerVisible();
}

// A press on a sprite selects it and starts a drag; a press on free ground puts down a copy of the
// current sprite.
bool PlaceSpriteTool::mousePress(QMouseEvent* event)
{
    Map* map = m_grid->map();
    if (!map || !map->spriteLayerVisible() || !(event->buttons() & Qt::LeftButton)) {
        return true;
    }
    const ViewMetrics& metrics = m_grid->viewMetrics();
    const QPoint pointer = positionOf(event);
    // The hit test takes the exact map pixel under the pointer. Snapping is used further down, for
    // the position of a new sprite.
    const int hit = m_grid->spriteAt(metrics.mapPixelAt(pointer));
    if (hit < 0) {
        const Map::PlacedSprite* current = m_grid->currentSprite();
        if (!current) {
            // With nothing to place, a press on free ground clears the selection.
            m_grid->setSelectedSprite(-1);
            return true;
        }
        const QPoint p = metrics.snappedMapPixelAt(pointer);
        const QSize cells = map->tileLayer() ? map->tileLayer()->size() : QSize();
        // The map in pixels: 32 by 24 cells of 8 pixels reach from (0, 0) to (255, 191).
        const QRect pixels(0, 0, cells.width() * ViewMetrics::MapPixelsPerCell,
                           cells.height() * ViewMetrics::MapPixelsPerCell);
        if (!pixels.contains(p)) {
            return true;
        }
        Map::PlacedSprite placed = *current;
        placed.pos = p;
        // The whole edit happens within the press. No drag index is set, so the release that
        // follows has no second edit to end.
        m_grid->beginEdit();
        const int index = map->addSprite(placed);
        m_grid->setHoverSprite(index);
        m_grid->endEdit(QStringLiteral("Place Sprite"));
        m_grid->setSelectedSprite(index);
        m_grid->update();
        return true;
    }
    m_dragIndex = hit;
    m_moved = false;
    m_pressPosition = pointer;
    // Remembers where inside the sprite it was grabbed, so its corner does not jump to the
    // pointer. A sprite at (40, 40) grabbed at (45, 50) gives (5, 10); with the pointer at (65,
    // 60) its corner then goes to (60, 50).
    m_grabOffset = metrics.mapPixelAt(pointer) - map->sprites().at(hit).pos;
    m_grid->setHoverSprite(hit);
    m_grid->setSelectedSprite(hit);
    m_grid->beginEdit();
    return true;
}

void PlaceSpriteTool::mouseMove(QMouseEvent* event)
{
    Map* map = m_grid->map();
    if (!map) {
        return;
    }
    const ViewMetrics& metrics = m_grid->viewMetrics();
    const QPoint pointer = positionOf(event);
    const QPoint m = metrics.mapPixelAt(pointer);
    // Kept for paintOverlay, which draws the preview there when no drag is running.
    m_snappedPosition = metrics.snappedMapPixelAt(pointer);
    m_grid->setHoverCell(metrics.cellAt(pointer));
    m_grid->update();
    // The upper bound guards against a sprite list that has become shorter since the press.
    if (m_dragIndex >= 0 && m_dragIndex < map->sprites().size()) {
        // Small jitters still count as a click. Once the sprite has moved the threshold no longer
        // applies, so it then follows short steps too.
        if (!m_moved &&
            (pointer - m_pressPosition).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        // The sprite keeps its top-left corner inside the map's pixels, or the next row or
        // column edit would drop it.
        const QSize cells = map->tileLayer() ? map->tileLayer()->size() : QSize(1, 1);
        const QPoint wanted = m - m_grabOffset;
        // The inner qMax keeps the upper bound from falling below the lower one on a map without
        // cells. With 32 columns x ends at 255.
        const QPoint inside(
            qBound(0, wanted.x(), qMax(0, cells.width() * ViewMetrics::MapPixelsPerCell - 1)),
            qBound(0, wanted.y(), qMax(0, cells.height() * ViewMetrics::MapPixelsPerCell - 1)));
        Map::PlacedSprite sprite = map->sprites().at(m_dragIndex);
        const QPoint position = metrics.snapMapPixel(inside);
        // Moves within one snap step change nothing, so the map is not touched.
        if (position == sprite.pos) {
            return;
        }
        sprite.pos = position;
        map->setSprite(m_dragIndex, sprite);
        m_moved = true;
        m_grid->update();
        return;
    }
    m_grid->setHoverSprite(m_grid->spriteAt(m));
}

void PlaceSpriteTool::mouseRelease(QMouseEvent*)
{
    if (m_dragIndex < 0) {
        return;
    }
    // Read before the drag index is reset. A value of -1 means the sprite was moved and the
    // gesture was no click.
    const int clicked = m_moved ? -1 : m_dragIndex;
    m_dragIndex = -1;
    m_grid->endEdit(QStringLiteral("Move Sprite"));
    if (clicked >= 0) {
        // Emitted last, when the drag is over and its edit closed, so a slot may start an edit of
        // its own.
        emit m_grid->spriteClicked(clicked);
    }
}

void PlaceSpriteTool::paintOverlay(MapPainter& painter)
{
    const Map* map = m_grid->map();
    const Map::PlacedSprite* current = m_grid->currentSprite();
    // During a drag or over an existing sprite the preview is hidden, as a press there would grab
    // and not place.
    if (!map || !current || m_dragIndex >= 0 || m_grid->hoverSprite() >= 0 ||
        m_grid->hoverCell().x() < 0 || !map->spriteLayerVisible()) {
        return;
    }
    Map::PlacedSprite preview = *current;
    preview.pos = m_snappedPosition;
    painter.drawSpritePreview(m_grid->spriteBanks(), preview);
}

// Select, pick and paste

bool SelectTool::activate()
{
    m_grid->setPasteRect(QRect());
    m_grid->setSelection(QRect());
    m_grid->updateCursor();
    return true;
}

bool SelectTool::filterMousePress(QMouseEvent* event)
{
    // A null selection has width 0, so the menu needs at least one selected column.
    if ((event->buttons() & Qt::RightButton) && m_grid->selection().width() >= 1) {
        m_grid->showContextMenu(event->globalPosition().toPoint());
        return true;
    }
    return false;
}

void SelectTool::mouseMove(QMouseEvent* event)
{
    if (!(m_grid->mouseButtons() & Qt::LeftButton)) {
        return;
    }
    const QPoint press = m_grid->pressPosition();
    const QPoint pointer = positionOf(event);
    // Taking the smaller and larger coordinate on each axis allows a drag in any direction: from
    // (50, 40) to (20, 60) the corners are (20, 40) and (50, 60).
    const QRect r(QPoint(qMin(press.x(), pointer.x()), qMin(press.y(), pointer.y())),
                  QPoint(qMax(press.x(), pointer.x()), qMax(press.y(), pointer.y())));
    m_grid->showRubberBand(r);
    // Only cells of the map can be selected, also when the drag began in the margin.
    const Map* map = m_grid->map();
    const QRect cells = m_grid->viewMetrics().cellRect(r);
    // A drag wholly beside the map leaves an empty selection, which drawSelection does not draw.
    m_grid->setSelection(map && map->tileLayer() ? cells & map->tileLayer()->rect() : cells);
    m_grid->update();
}

void SelectTool::paint(MapPainter& painter)
{
    m_grid->hideRubberBand();
    painter.drawSelection(m_grid->selection());
}

bool PickTool::activate()
{
    // Choosing this tool again while it is active keeps the earlier return mode; otherwise a pick
    // would return to picking.
    if (m_grid->previousMode() != Brimlark::Ui::Pick) {
        m_returnMode = m_grid->previousMode();
    }
    m_grid->updateCursor();
    return true;
}

QCursor PickTool::cursor() const
{
    // The hot spot, the pixel that counts as the pointer's position, is 5 from the left and 28
    // from the top of the picture.
    return QCursor(QPixmap(QStringLiteral(":/PickerCursor")), 5, 28);
}

void PickTool::mouseRelease(QMouseEvent* event)
{
    // The grid's record must still hold the left button here, since a release event's own
    // buttons() no longer includes the one let go.
    if (!(m_grid->mouseButtons() & Qt::LeftButton)) {
        return;
    }
    // Picks before the mode changes, so the tool returned to starts with the picked tile.
    m_grid->pickTileAt(m_grid->viewMetrics().cellAt(positionOf(event)));
    m_grid->setMode(m_returnMode);
}

// Empty without a map, without a clip, or for a clip from another tile set, whose tile indexes
// would mean other tiles here.
QSize PasteTool::usableClipSize() const
{
    const Map* map = m_grid->map();
    const TileMap::Clip clip = TileMap::fromMimeData(QApplication::clipboard()->mimeData());
    if (!map || clip.size.isEmpty() || clip.tileSetId != map->tileSetId()) {
        return {};
    }
    return clip.size;
}

bool PasteTool::activate()
{
    // Checked before anything is changed, so a refused activation leaves the return mode and the
    // paste rectangle as they were.
    const QSize size = usableClipSize();
    if (size.isEmpty()) {
        return false;
    }
    if (m_grid->previousMode() != Brimlark::Ui::Paste) {
        m_returnMode = m_grid->previousMode();
    }
    m_grid->setPasteRect(QRect(QPoint(0, 0), size));
    m_grid->updateCursor();
    return true;
}

bool PasteTool::isBlocked() const
{
    const Map* map = m_grid->map();
    return map && !layerVisible(map->tileLayer());
}

void PasteTool::follow(QPoint position)
{
    QRect rect = m_grid->pasteRect();
    if (rect.isNull()) {
        return;
    }
    // Centres the block on the pointer's cell, with halves rounded down: a 5 by 4 block at cell
    // (10, 10) gets its corner at (8, 8).
    rect.moveTopLeft(m_grid->viewMetrics().snappedCellAt(position) -
                     QPoint(rect.width() / 2, rect.height() / 2));
    m_grid->setPasteRect(rect);
    m_grid->update();
}

void PasteTool::mouseMove(QMouseEvent* event)
{
    follow(positionOf(event));
}

bool PasteTool::mousePress(QMouseEvent* event)
{
    Map* map = m_grid->map();
    if (!(event->buttons() & Qt::LeftButton)) {
        return true;
    }
    if (!map || m_grid->pasteRect().isEmpty() || !layerVisible(map->tileLayer())) {
        return false;
    }
    // The clipboard may have changed since the tool was chosen: paste what it holds now, or
    // nothing when that is no block of this map's tiles.
    const QSize size = usableClipSize();
    if (size.isEmpty()) {
        m_grid->setPasteRect(QRect());
        m_grid->setMode(m_returnMode);
        return true;
    }
    // The outline still has the old clip's size, so it is resized and centred again before its
    // corner is used for the paste.
    if (size != m_grid->pasteRect().size()) {
        m_grid->setPasteRect(QRect(m_grid->pasteRect().topLeft(), size));
        follow(positionOf(event));
    }
    m_grid->beginEdit();
    map->paste(m_grid->pasteRect().topLeft(), QApplication::clipboard()->mimeData());
    m_grid->endEdit(QStringLiteral("Paste"));
    // The mode is left as it is, so a further press can paste again.
    m_grid->update();
    return true;
}

void PasteTool::paintOverlay(MapPainter& painter)
{
    painter.drawSelection(m_grid->pasteRect());
}

} // namespace MapEditor
