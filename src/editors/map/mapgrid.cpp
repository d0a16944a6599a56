// Map canvas construction, view settings, layout, scrolling, mouse routing and painting.
#include "editors/map/mapgrid.h"

#include "editors/map/maptool.h"
#include "model/spriteanim.h"
#include "model/spritebank.h"
#include "model/tileanimation.h"
#include "model/tileset.h"

#include <QDebug>
#include <QMenu>
#include <QMouseEvent>
#include <QRubberBand>
#include <QUndoStack>
#include <QWheelEvent>

// The picker cursor lives in the pixel library's resources, which a static library must
// register by hand.
static void initMapGridResources()
{
    // Qt does not allow this macro inside a namespace, which is why the function stands at file
    // scope.
    Q_INIT_RESOURCE(cursors);
}

namespace MapEditor {

MapGrid::MapGrid(QWidget* parent)
    : QWidget(parent)
    , m_rubberBand(new QRubberBand(QRubberBand::Rectangle, this))
    , m_contextMenu(new QMenu(this))
{
    initMapGridResources();
    // The signals' own types, by the names their signatures spell, for queued connections
    // and signal spies.
    qRegisterMetaType<Brimlark::ToolButton>("Brimlark::ToolButton");
    qRegisterMetaType<TileMap::TileData>("TileMap::TileData");
    qRegisterMetaType<Map::PlacedSprite>("Map::PlacedSprite");
    // Qt no longer erases the widget before a paint, so paintEvent has to cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive without a button held, or the hover cell would follow the mouse only
    // during drags.
    setMouseTracking(true);
    setEnabled(false);
    m_rubberBand->hide();
    buildContextMenu();
    createTools();
    // A plain pointer: the shared pointer in m_tools keeps the tool alive.
    m_currentTool = m_tools.value(Brimlark::Ui::Draw).get();
}

MapGrid::~MapGrid() = default;

void MapGrid::createTools()
{
    const std::shared_ptr<MapTool> tools[] = {
        std::make_shared<DrawTool>(this),        std::make_shared<PlaceAnimationTool>(this),
        std::make_shared<PlaceSpriteTool>(this), std::make_shared<SelectTool>(this),
        std::make_shared<PickTool>(this),        std::make_shared<PasteTool>(this)};
    for (const std::shared_ptr<MapTool>& tool : tools) {
        // Each tool supplies its own key, so a second tool with the same mode() would replace the
        // first.
        m_tools.insert(tool->mode(), tool);
    }
}

TileMap* MapGrid::tileLayer() const
{
    // Cells of no tile set cannot be shown or chosen: such a map is treated as none.
    return m_map && m_map->tileSet() ? m_map->tileLayer() : nullptr;
}

QSize MapGrid::layerSize() const
{
    const TileMap* layer = tileLayer();
    // Without a layer this is Qt's invalid size of -1 by -1, not 0 by 0.
    return layer ? layer->size() : QSize();
}

QRect MapGrid::layerRect() const
{
    const TileMap* layer = tileLayer();
    return layer ? layer->rect() : QRect();
}

// This setter and the next three only store their value and ask for no repaint; a caller whose
// change must show calls update() itself.
void MapGrid::setSelection(QRect cells)
{
    m_selection = cells;
}

void MapGrid::setPasteRect(QRect cells)
{
    m_pasteRect = cells;
}

void MapGrid::setObjectRect(QRect cells)
{
    m_hoveredBlock = cells;
}

void MapGrid::setHoverCell(QPoint cell)
{
    m_hoverCell = cell;
}

void MapGrid::setHoverSprite(int index)
{
    if (index != m_hoverSprite) {
        m_hoverSprite = index;
        update();
    }
}

void MapGrid::setSelectedSprite(int index)
{
    if (index != m_selectedSprite) {
        // Stored before the signal, so a slot that reads the selection sees the new index, and one
        // that sets the same index again ends there.
        m_selectedSprite = index;
        emit selectedSpriteChanged(index);
    }
}

// Builds the cell to write from the current choice. Rotation, flip and mirror come from the grid's
// switches, the palette offset from the tile set's entry for the tile. Once a block or a sprite
// has been chosen the index is -1.
TileMap::TileData MapGrid::currentTileData(bool set) const
{
    TileMap::TileData data;
    data.index = m_tileIndex;
    data.rotate = m_rotate;
    data.flip = m_flip;
    data.mirror = m_mirror;
    const TileSet* tiles = m_map ? m_map->tileSet() : nullptr;
    data.paletteOffset = tiles ? tiles->paletteOffset(m_tileIndex) : 0;
    data.set = set;
    return data;
}

// Points into the grid itself: the next choice overwrites what it refers to, so a caller that
// keeps the sprite must copy it.
const Map::PlacedSprite* MapGrid::currentSprite() const
{
    return m_hasCurrentSprite ? &m_currentSprite : nullptr;
}

void MapGrid::setUndoStack(QUndoStack* stack)
{
    m_undoStack = stack;
}

// Switches the tool and drops hover and selection state that belongs to the old one. The new tool
// may refuse in activate(), and modeChanged is sent only when the mode differs from the one
// before.
void MapGrid::setMode(Brimlark::ToolButton mode)
{
    m_previousMode = m_mode;
    m_mode = mode;
    m_hoverSprite = -1;
    // The cell tools track the block under the mouse afresh; kept from an earlier tool, it
    // would let Delete remove a block the pointer has left.
    m_hoveredBlock = QRect();
    if (mode != Brimlark::Ui::PlaceSprite && m_selectedSprite >= 0) {
        m_selectedSprite = -1;
        emit selectedSpriteChanged(-1);
    }
    MapTool* tool = m_tools.value(mode).get();
    if (!tool) {
        qInfo() << "MapWidget::setMode(" << mode << ")"
                << "Unhandled switch case";
    } else {
        m_currentTool = tool;
        // A refusal goes back to the earlier mode through a nested call. With Draw current and
        // Select refused, that call starts from Select, sets Draw and sends modeChanged(Draw), so
        // a button already pressed for Select can be corrected. After Paste there is no way back,
        // and the new tool stays current.
        if (!tool->activate() && m_previousMode != Brimlark::Ui::Paste) {
            setMode(m_previousMode);
            return;
        }
    }
    if (m_mode != m_previousMode) {
        emit modeChanged(m_mode);
    }
    update();
}

// Choosing a tile drops the block but leaves the mode alone, unlike the choice of a block or a
// sprite.
void MapGrid::setCurrentTileIndex(int index)
{
    m_currentAnimation = nullptr;
    m_tileIndex = index;
    update();
}

void MapGrid::setCurrentTileAnimation(QPointer<TileAnimation> animation)
{
    // A null choice (the block list was cleared) drops only the block.
    if (!animation) {
        m_currentAnimation = nullptr;
        update();
        return;
    }
    m_tileIndex = -1;
    // Set before setMode, so that the tool's activate() runs with the new block in place.
    m_currentAnimation = animation;
    setMode(Brimlark::Ui::PlaceAnim);
    update();
}

void MapGrid::setCurrentSprite(QUuid bankId, int index)
{
    Map::PlacedSprite sprite;
    sprite.bank = bankId;
    sprite.sprite = index;
    // A negative index stands for no sprite.
    chooseSprite(index >= 0, sprite);
}

void MapGrid::setCurrentSpriteAnimation(QPointer<SpriteAnim> animation)
{
    Map::PlacedSprite sprite;
    if (animation) {
        // The bank is found through the animation's QObject parent; with any other kind of parent
        // the sprite carries a null bank id.
        const auto* bank = qobject_cast<SpriteBank*>(animation->parent());
        sprite.bank = bank ? bank->id() : QUuid();
        sprite.animation = animation->id();
    }
    chooseSprite(!animation.isNull(), sprite);
}

void MapGrid::chooseSprite(bool valid, const Map::PlacedSprite& sprite)
{
    // A null choice (the list was cleared) drops only the sprite; a real one drops the block.
    m_hasCurrentSprite = valid;
    m_currentSprite = valid ? sprite : Map::PlacedSprite();
    if (valid) {
        m_tileIndex = -1;
        m_currentAnimation = nullptr;
        setMode(Brimlark::Ui::PlaceSprite);
    }
    update();
}

void MapGrid::setRotated(bool on)
{
    storeAndUpdate(m_rotate, on);
}

void MapGrid::setFlipped(bool on)
{
    storeAndUpdate(m_flip, on);
}

void MapGrid::setMirrored(bool on)
{
    storeAndUpdate(m_mirror, on);
}

void MapGrid::setGridVisible(bool on)
{
    storeAndUpdate(m_gridLines, on);
}

void MapGrid::setGridFlag(bool on)
{
    setGridVisible(on);
}

void MapGrid::setTransparencyIndex(int index)
{
    storeAndUpdate(m_transparencyIndex, index);
}

void MapGrid::setBackgroundTileIndex(int index)
{
    storeAndUpdate(m_backgroundTileIndex, index);
}

void MapGrid::setBackgroundColours(QColor first, QColor second)
{
    m_background[0] = first;
    m_background[1] = second;
}

void MapGrid::setTileSize(int size)
{
    m_metrics.setTileSize(size);
    relayout();
    update();
}

void MapGrid::setZoom(int zoom)
{
    m_metrics.setZoom(zoom);
    relayout();
    update();
}

void MapGrid::zoomIn()
{
    setZoom(m_metrics.zoom() + 1);
}

void MapGrid::zoomOut()
{
    setZoom(m_metrics.zoom() - 1);
}

void MapGrid::fitTo(bool doEvent)
{
    m_metrics.fitTo(size(), layerSize());
    // The fit changes the cell size: the layout must follow, event or not.
    relayout();
    // Without doEvent only the repaint is left out; relayout has still sent its scroll signals.
    if (doEvent) {
        update();
    }
}

void MapGrid::fitTo()
{
    fitTo(true);
}

void MapGrid::setViewPort(bool enabled, QSize size)
{
    m_metrics.setViewport(enabled, size);
    relayout();
    update();
}

void MapGrid::setSnapToSize(int snap)
{
    m_metrics.setSnap(snap);
}

void MapGrid::scrollRight()
{
    scrollBy(QPoint(1, 0));
}

void MapGrid::scrollLeft()
{
    scrollBy(QPoint(-1, 0));
}

void MapGrid::scrollUp()
{
    scrollBy(QPoint(0, -1));
}

void MapGrid::scrollDown()
{
    scrollBy(QPoint(0, 1));
}

// Takes a position from outside and sends no scrollPositionChanged, so a scroll bar connected both
// ways gets no echo. The same holds for the vertical setter.
void MapGrid::setHorizontalScrollPosition(int x)
{
    m_metrics.setScrollX(x);
    update();
}

void MapGrid::setVerticalScrollPosition(int y)
{
    m_metrics.setScrollY(y);
    update();
}

void MapGrid::setMapVisibility(bool visible)
{
    setLayerVisible(&Map::setTileLayerVisible, visible);
}

void MapGrid::setObjectVisibility(bool visible)
{
    setLayerVisible(&Map::setObjectLayerVisible, visible);
}

void MapGrid::setSpriteVisibility(bool visible)
{
    setLayerVisible(&Map::setSpriteLayerVisible, visible);
}

// Takes the Map setter of the layer as show, so the three visibility slots share one path. The
// cursor is chosen again as well, since it depends on whether the tool now reports itself blocked.
void MapGrid::setLayerVisible(void (Map::*show)(bool), bool visible)
{
    if (m_map) {
        (m_map->*show)(visible);
    }
    updateCursor();
    update();
}

void MapGrid::setSpriteBanks(QList<QPointer<SpriteBank>> banks)
{
    m_spriteBanks = banks;
    update();
}

// Only stores the count, which shows at the next paint; setBlockFrames does ask for one.
void MapGrid::setSpriteTicks(qlonglong ticks)
{
    m_spriteTicks = ticks;
}

void MapGrid::setBlockFrames(const BlockFrames& frames)
{
    m_blockFrames = frames;
    update();
}

void MapGrid::tileMapChanged()
{
    update();
}

void MapGrid::showRubberBand(QRect rect)
{
    m_rubberBand->setGeometry(rect);
    if (m_rubberBand->isHidden()) {
        m_rubberBand->show();
    }
}

void MapGrid::hideRubberBand()
{
    m_rubberBand->hide();
}

void MapGrid::showContextMenu(QPoint globalPosition)
{
    // exec() runs its own event loop and the menu takes the mouse, so the release that would clear
    // the buttons may not reach this widget.
    m_buttons = Qt::NoButton;
    m_contextMenu->exec(globalPosition);
}

void MapGrid::pickTileAt(QPoint cell)
{
    const TileMap* layer = tileLayer();
    // Without a layer a default TileData is still sent, so a pick always gets an answer.
    emit tilePicked(layer ? layer->cellAt(cell) : TileMap::TileData());
}

int MapGrid::spriteAt(QPoint mapPixel) const
{
    if (!m_map || !m_map->spriteLayerVisible()) {
        return -1;
    }
    const QList<Map::PlacedSprite>& sprites = m_map->sprites();
    // Searched from the end, so the highest index wins where sprites overlap: with 0 and 2 both
    // under the pixel, the result is 2.
    for (int i = int(sprites.size()) - 1; i >= 0; --i) {
        if (MapPainter::spriteRect(m_spriteBanks, sprites.at(i)).contains(mapPixel)) {
            return i;
        }
    }
    return -1;
}

void MapGrid::updateCursor()
{
    if (!m_map || !m_currentTool) {
        return;
    }
    setCursor(m_currentTool->isBlocked() ? QCursor(Qt::ForbiddenCursor) : m_currentTool->cursor());
}

// Fits the metrics to the widget and the layer, pulls the scroll back into range and reports both.
// Everything that changes the cell size, the viewport or the widget's size must come through here
// before the next paint.
void MapGrid::relayout()
{
    const TileMap* layer = tileLayer();
    if (!layer) {
        return;
    }
    m_metrics.layout(rect(), layer->size());
    const QSize range = m_metrics.scrollRange(layer->size());
    // A larger zoom or a smaller map can leave the old scroll past the end.
    const QPoint scroll = m_metrics.scroll();
    // A scroll of 12 with a range of 8 becomes 8. The inner qMax turns a negative range into 0,
    // because qBound needs its lower limit not to exceed the upper one.
    const QPoint clamped(qBound(0, scroll.x(), qMax(0, range.width())),
                         qBound(0, scroll.y(), qMax(0, range.height())));
    m_metrics.setScrollX(clamped.x());
    m_metrics.setScrollY(clamped.y());
    // The range goes out before the position, so a scroll bar has its new limits by the time the
    // position arrives.
    emit scrollDeltaChanged(range.width(), range.height());
    if (clamped != scroll) {
        emit scrollPositionChanged(clamped);
    }
}

void MapGrid::scrollBy(QPoint delta)
{
    if (!m_metrics.stepScroll(delta, layerSize())) {
        return;
    }
    // Another cell now lies under the resting mouse, so the hover is dropped until the next move
    // sets it.
    m_hoverCell = QPoint(-1, -1);
    if (m_rubberBand->isVisible()) {
        const int k = m_metrics.cellSize();
        // The band is placed in widget pixels and has to travel with the cells: at a cell size of
        // 16, one step to the right moves it 16 pixels to the left.
        m_rubberBand->move(m_rubberBand->pos() - QPoint(k * delta.x(), k * delta.y()));
    }
    update();
    emit scrollPositionChanged(m_metrics.scroll());
}

void MapGrid::mousePressEvent(QMouseEvent* event)
{
    if (!tileLayer()) {
        return;
    }
    m_pressPosition = event->position().toPoint();
    m_buttons = event->buttons();
    // Remembered so that the release of a middle click can return to the mode of the press.
    m_previousMode = m_mode;
    // A middle click picks on release.
    if (m_buttons & Qt::MiddleButton) {
        return;
    }
    // The tool is asked before Shift is looked at, so it can keep a Shift click for itself.
    if (m_currentTool && m_currentTool->filterMousePress(event)) {
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        // The stored press makes the following drag a selection.
        setMode(Brimlark::Ui::Select);
        // setMode signals only a change; this also reaches listeners when Select was the mode
        // already.
        emit modeChanged(Brimlark::Ui::Select);
        return;
    }
    if (m_currentTool && !m_currentTool->mousePress(event)) {
        // A press the tool does not take is passed on as a move on the same spot, so the tool can
        // react before the mouse travels.
        toolMove(event);
    }
}

void MapGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!tileLayer()) {
        return;
    }
    toolMove(event);
}

void MapGrid::toolMove(QMouseEvent* event)
{
    // Tools get moves only over the map area and not while the middle button is down; otherwise
    // the hover cell goes to -1, -1, which is no cell.
    if (m_metrics.mapArea().contains(event->position().toPoint()) &&
        !(m_buttons & Qt::MiddleButton)) {
        if (m_currentTool) {
            m_currentTool->mouseMove(event);
        }
        return;
    }
    m_hoverCell = QPoint(-1, -1);
    update();
}

void MapGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (!tileLayer()) {
        return;
    }
    // The buttons stored at the press are tested, because the release event's buttons() no longer
    // contains the one let go.
    if (m_buttons & Qt::MiddleButton) {
        pickTileAt(m_metrics.cellAt(event->position().toPoint()));
        setMode(m_previousMode);
    } else if (m_currentTool) {
        m_currentTool->mouseRelease(event);
    }
    if (m_editDepth > 0) {
        // Edits can be nested. Cutting the depth to 1, from 3 for instance, lets the single
        // endEdit close whatever the drag left open.
        m_editDepth = 1;
        endEdit(QStringLiteral("Edit"));
    }
    hideRubberBand();
    m_buttons = Qt::NoButton;
}

void MapGrid::wheelEvent(QWheelEvent* event)
{
    if (!tileLayer()) {
        return;
    }
    // Only the sign decides, not the distance: 240 scrolls up by one cell just as 120 does.
    const int delta = event->angleDelta().y();
    if (event->modifiers() & Qt::ControlModifier) {
        setZoom(delta <= 0 ? m_metrics.zoom() - 1 : m_metrics.zoom() + 1);
    } else if (event->modifiers() & Qt::ShiftModifier) {
        scrollBy(delta >= 1 ? QPoint(-1, 0) : QPoint(1, 0));
    } else {
        scrollBy(delta >= 1 ? QPoint(0, -1) : QPoint(0, 1));
    }
    // An accepted event is not passed on to a parent widget, which might scroll as well.
    event->accept();
}

void MapGrid::leaveEvent(QEvent* event)
{
    m_hoverCell = QPoint(-1, -1);
    update();
    QWidget::leaveEvent(event);
}

void MapGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Paints from the bottom up: background, layers, sprites, hovered sprite's outline, the tool's own
// picture, grid lines, block outline and the tool's overlay. A change of order changes what covers
// what; the grid lines, for example, lie over the tool's picture but under its overlay.
void MapGrid::paintEvent(QPaintEvent*)
{
    QElapsedTimer timer;
    timer.start();
    MapPainter painter(this, m_metrics, &m_layerImages);
    if (!isEnabled() || !tileLayer()) {
        // The widget paints all its pixels itself: without a map it shows only the window.
        painter.painter().fillRect(rect(), palette().window());
        return;
    }
    const TileSet* tiles = m_map->tileSet();
    QBrush background(Qt::black, Qt::SolidPattern);
    // Black stays the background when the index is out of range or the tile has no image: of 256
    // tiles, 255 is the last usable index.
    if (tiles && m_backgroundTileIndex >= 0 && m_backgroundTileIndex < tiles->count()) {
        const QImage* tile = tiles->tileImage(m_backgroundTileIndex);
        const int k = m_metrics.cellSize();
        if (tile && !tile->isNull()) {
            // Scaled to the cell size, so the repeating brush shows one whole tile per cell at any
            // zoom.
            background = QBrush(tile->scaled(k, k, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        }
    }
    painter.drawBackground(background);
    painter.drawLayers(m_map, m_transparencyIndex, m_blockFrames);
    painter.drawSprites(m_map, m_spriteBanks, m_spriteTicks);
    const QList<Map::PlacedSprite>& sprites = m_map->sprites();
    // Checked against the present list, since sprites may have been removed after the hover index
    // was set.
    if (m_hoverSprite >= 0 && m_hoverSprite < sprites.size()) {
        painter.drawSpriteOutline(MapPainter::spriteRect(m_spriteBanks, sprites.at(m_hoverSprite)));
    }
    if (m_currentTool) {
        m_currentTool->paint(painter);
    }
    if (m_gridLines) {
        painter.drawGrid();
    }
    if (!m_hoveredBlock.isNull()) {
        painter.drawSelection(m_hoveredBlock);
    }
    if (m_currentTool) {
        m_currentTool->paintOverlay(painter);
    }
    // Comes last, so that the elapsed time covers all the painting above.
    painter.drawFrameTime(m_hoverCell, timer.elapsed());
}

} // namespace MapEditor
