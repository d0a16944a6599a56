/*
 * Runs a map page by passing requests on to its grid, palette, scroll bars, animator and sprite
 * bubble. Commands go down to the grid, and what the grid then reports is used to bring the
 * palette, the bars and the bubble into line. The map and the tool bar can be exchanged at run
 * time, so their connections are kept in two lists and cut before another one is attached. The
 * parts are held by guarded pointers and tested before use, which lets the page work without a map
 * or a bar. Size changes pass a limit test before the grid is asked to grow the map.
 */
#include "editors/map/view.h"

#include "editors/map/mapanimator.h"
#include "editors/map/mapgrid.h"
#include "editors/map/mappainter.h"
#include "editors/map/maptoolpalette.h"
#include "editors/map/spritepropertiespopover.h"
#include "editors/map/toolbar.h"
#include "editors/map/viewbuilder.h"
#include "model/tileset.h"
#include "widgets/exportmapdialog.h"
#include "widgets/mapsizelimit.h"
#include "widgets/messagedialog.h"
#include "widgets/resizemapdialog.h"
#include "widgets/scrollbar.h"

#include <QFileDialog>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>

namespace MapEditor {

namespace Ui = Brimlark::Ui;

namespace {

// Disconnecting a handle whose sender or receiver has already died just returns false, so a list
// may hold stale entries. Clearing it afterwards lets the caller fill it again for the next map or
// bar.
void disconnectAll(QList<QMetaObject::Connection>& connections)
{
    for (const QMetaObject::Connection& connection : std::as_const(connections)) {
        QObject::disconnect(connection);
    }
    connections.clear();
}

} // namespace

// The parts exist before the builder runs, because it returns without doing its work when the grid
// or palette is null. The connections it makes have the page or its parts as receivers, not the
// builder, so they survive its deletion.
View::View(QWidget* parent)
    : QSplitter(Qt::Vertical, parent)
    , m_resizeDialog(new ResizeMapDialog(this))
    , m_grid(new MapGrid(this))
    , m_toolPalette(new MapToolPalette(this))
    , m_horizontalBar(new ScrollBar(Qt::Horizontal, this))
    , m_verticalBar(new ScrollBar(Qt::Vertical, this))
    , m_animator(new MapAnimator(this))
    , m_spriteProperties(std::make_unique<SpritePropertiesPopover>())
{
    auto* builder = new ViewBuilder(this);
    builder->buildLayout();
    builder->wireUp();
    delete builder;
    update();
}

View::~View()
{
    // The bubble is a window of its own; it goes first, while the grid it asks still lives.
    m_spriteProperties.reset();
    // The grid is a child and dies only in the base class destructor, so links from the shared bar
    // to it are cut here while both ends are still known.
    clearToolBar();
}

QSize View::layerSize() const
{
    // A default QSize is -1 by -1, so a missing map or layer differs from a layer of 0 by 0.
    return m_map && m_map->tileLayer() ? m_map->tileLayer()->size() : QSize();
}

// The old map is disconnected first, so that it cannot rename the tab or trigger mapGone once it
// has been replaced. m_map is set before the helpers run, because they read it, and the animator
// gets the map before blocksAdvanced copies its frames to the grid.
void View::setMap(QPointer<Map> map)
{
    disconnectAll(m_mapConnections);
    m_map = map;
    if (m_spriteProperties) {
        m_spriteProperties->hide();
    }
    m_propertiesSprite = -1;
    if (!m_map) {
        // An empty page: nothing shown, nothing played.
        if (m_grid) {
            m_grid->setMap(nullptr);
        }
        if (m_animator) {
            m_animator->setMap(nullptr);
        }
        blocksAdvanced();
        updateInfoText();
        return;
    }
    updateInfoText();
    if (m_grid) {
        m_grid->setMap(m_map);
    }
    if (m_animator) {
        m_animator->setMap(m_map);
    }
    blocksAdvanced();
    if (m_grid) {
        // The tile index picked for the former map may not exist in this one's tile set, so
        // drawing starts again from tile 0.
        m_grid->setCurrentTileIndex(0);
    }
    const QSize size = layerSize();
    if (m_horizontalBar && m_horizontalBar->scrollBar()) {
        // A first range from the layer's size in tiles; updateScrollValues replaces it when the
        // grid reports its own scroll limits.
        m_horizontalBar->scrollBar()->setMaximum(size.width());
    }
    if (m_verticalBar && m_verticalBar->scrollBar()) {
        m_verticalBar->scrollBar()->setMaximum(size.height());
    }
    if (m_grid) {
        m_grid->setTransparencyIndex(m_map->tileTransparencyIndex());
        m_grid->setBackgroundTileIndex(m_map->backgroundTileIndex());
    }
    m_mapConnections << connect(m_map, &Map::nameChanged, this, &View::updateTabText);
    // By the time destroyed is sent, the Map part of the object has already been torn down, so
    // mapGone may only drop pointers and must not call the map.
    m_mapConnections << connect(m_map, &QObject::destroyed, this, &View::mapGone);
    if (TileSet* tiles = m_map->tileSet(); tiles && m_grid) {
        // QWidget::update has several overloads; the empty qOverload picks the one without
        // arguments, which repaints the whole grid.
        m_mapConnections << connect(tiles, &TileSet::tileDeleted, m_grid,
                                    qOverload<>(&QWidget::update));
        m_mapConnections << connect(tiles, &TileSet::tileInserted, m_grid,
                                    qOverload<>(&QWidget::update));
    }
    // The button shows the map's own grid setting; opening the map writes nothing back.
    if (m_toolPalette) {
        m_toolPalette->setShowGridChecked(m_map->gridVisible());
    }
    if (m_grid) {
        m_grid->setGridVisible(m_map->gridVisible());
    }
    // Comes last because the bar also shows m_infoText, which must already describe this map.
    fillToolBar();
}

// The animator is emptied before blocksAdvanced, so the grid receives its state without the dead
// map. With m_map null, updateInfoText then clears the size text.
void View::mapGone()
{
    // The tile set may live on: its connections go with the map.
    disconnectAll(m_mapConnections);
    m_map = nullptr;
    if (m_spriteProperties) {
        m_spriteProperties->hide();
    }
    m_propertiesSprite = -1;
    if (m_animator) {
        m_animator->setMap(nullptr);
    }
    blocksAdvanced();
    updateInfoText();
}

void View::setToolBar(ToolBar* toolBar)
{
    // Attaching the same bar again would otherwise connect it twice. Null is let through, so that
    // passing it detaches the present bar and drops its stale handles.
    if (toolBar && toolBar == m_toolBar) {
        return;
    }
    clearToolBar();
    m_toolBar = toolBar;
    if (!m_toolBar) {
        return;
    }
    fillToolBar();
    ToolBar* bar = m_toolBar;
    // The map keeps the value for the next time it is opened in a page, while the grid is told
    // separately, just as setMap hands it over. The background tile below works the same way.
    m_toolBarConnections << connect(bar, &ToolBar::transparencyIndexChanged, this, [this](int i) {
        if (m_map) {
            m_map->setTileTransparencyIndex(i);
        }
        if (m_grid) {
            m_grid->setTransparencyIndex(i);
        }
    });
    m_toolBarConnections << connect(bar, &ToolBar::backgroundTileIndexChanged, this, [this](int i) {
        if (m_map) {
            m_map->setBackgroundTileIndex(i);
        }
        if (m_grid) {
            m_grid->setBackgroundTileIndex(i);
        }
    });
    // Snap and viewport size belong to the page, not the map: they are remembered here so that
    // fillToolBar can restore them when the shared bar comes back to this tab.
    m_toolBarConnections << connect(bar, &ToolBar::snapToValueChanged, this, [this](int s) {
        m_snap = s;
        if (m_grid) {
            m_grid->setSnapToSize(s);
        }
    });
    // Only stored: the grid gets the new size at the next ToggleViewport click.
    m_toolBarConnections << connect(bar, &ToolBar::viewPortChanged, this,
                                    [this](QSize size) { m_viewportSize = size; });
    if (m_grid) {
        m_toolBarConnections << connect(bar, &ToolBar::mapVisibilityChanged, m_grid,
                                        &MapGrid::setMapVisibility);
        m_toolBarConnections << connect(bar, &ToolBar::objectVisibilityChanged, m_grid,
                                        &MapGrid::setObjectVisibility);
        m_toolBarConnections << connect(bar, &ToolBar::spriteVisibilityChanged, m_grid,
                                        &MapGrid::setSpriteVisibility);
    }
}

void View::clearToolBar()
{
    disconnectAll(m_toolBarConnections);
    m_toolBar = nullptr;
}

// Does nothing without a map, so the bar then keeps its previous values, apart from the size text
// that updateInfoText clears.
void View::fillToolBar()
{
    if (!m_toolBar || !m_map) {
        return;
    }
    // Without the blocker, a spin box that changes value would send its signal, and the values
    // just read would be written back to the map. It lifts when the function returns.
    const QSignalBlocker blocker(m_toolBar);
    m_toolBar->setTransparencyIndex(m_map->tileTransparencyIndex());
    m_toolBar->setBackgroundTileIndex(m_map->backgroundTileIndex());
    // A map without this layer shows the switch as off.
    m_toolBar->setTilesVisible(m_map->tileLayer() && m_map->tileLayer()->isVisible());
    m_toolBar->setObjectsVisible(m_map->objectLayer() && m_map->objectLayer()->isVisible());
    m_toolBar->setSpritesVisible(m_map->spriteLayerVisible());
    m_toolBar->setViewportSize(m_viewportSize);
    m_toolBar->setSnap(m_snap);
    m_toolBar->setMapSizeText(m_infoText);
}

// A 40 by 32 layer in a map whose dataSize is 2560 gives "40x32 (2560 bytes)". The text is kept
// even with no bar attached, so that a bar attached later can be filled from it.
void View::updateInfoText()
{
    const QSize size = layerSize();
    m_infoText = m_map ? QStringLiteral("%1x%2 (%3 bytes)")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(m_map->dataSize())
                       : QString();
    if (m_toolBar) {
        m_toolBar->setMapSizeText(m_infoText);
    }
}

void View::setMode(Brimlark::ToolButton mode)
{
    if (!m_grid || m_grid->mode() == mode) {
        return;
    }
    m_grid->setMode(mode);
    if (m_toolPalette) {
        // The grid may refuse a tool it cannot use now and keep another.
        m_toolPalette->setMode(m_grid->mode());
    }
}

void View::setUndoStack(QUndoStack* stack)
{
    if (m_grid) {
        m_grid->setUndoStack(stack);
    }
}

void View::setZoom(int zoom)
{
    if (m_grid) {
        m_grid->setZoom(zoom);
    }
}

void View::setTileSize(int size)
{
    if (m_grid) {
        m_grid->setTileSize(size);
    }
}

void View::setBackgroundColours(QColor first, QColor second)
{
    if (m_grid) {
        m_grid->setBackgroundColours(first, second);
    }
}

void View::setGridVisible(bool on)
{
    if (m_grid) {
        m_grid->setGridVisible(on);
    }
    if (m_toolPalette && m_grid) {
        // The button follows what the grid reports, not the requested value, so the two cannot
        // disagree if the grid decides otherwise.
        m_toolPalette->setShowGridChecked(m_grid->gridLinesVisible());
    }
}

void View::setGridFlag(bool on)
{
    if (m_grid) {
        m_grid->setGridFlag(on);
    }
    if (m_toolPalette && m_grid) {
        m_toolPalette->setShowGridChecked(m_grid->gridLinesVisible());
    }
}

void View::setSpriteBanks(QList<QPointer<SpriteBank>> banks)
{
    if (m_grid) {
        m_grid->setSpriteBanks(banks);
    }
}

void View::setTileIndex(int index)
{
    if (m_grid) {
        m_grid->setCurrentTileIndex(index);
    }
}

void View::setMapObject(QPointer<TileAnimation> animation)
{
    if (m_grid) {
        m_grid->setCurrentTileAnimation(animation);
    }
}

void View::setSpriteAnimation(QPointer<SpriteAnim> animation)
{
    if (m_grid) {
        m_grid->setCurrentSpriteAnimation(animation);
    }
}

void View::setSingleSprite(QUuid bankId, int index)
{
    if (m_grid) {
        m_grid->setCurrentSprite(bankId, index);
    }
}

// Each call overwrites the remembered state: a second pause while the animator is already stopped
// records false, and resumeAnimation then leaves it stopped. Hiding the page uses a flag of its
// own, so it does not disturb this one.
bool View::pauseAnimation()
{
    m_animationWasRunning = m_animator && m_animator->isActive();
    if (m_animator) {
        m_animator->setActive(false);
    }
    return m_animationWasRunning;
}

void View::resumeAnimation()
{
    if (m_animationWasRunning && m_animator) {
        m_animator->setActive(true);
    }
}

void View::cut()
{
    if (m_grid) {
        m_grid->cut();
    }
}

void View::copy()
{
    if (m_grid) {
        m_grid->copy();
    }
}

void View::paste()
{
    if (m_grid) {
        m_grid->startPaste();
    }
}

void View::selectAll()
{
    if (m_grid) {
        m_grid->selectAll();
    }
}

void View::selectNone()
{
    // Hiding the band alone would keep the selection that Cut and Copy act on.
    if (m_grid) {
        m_grid->selectNone();
    }
}

// Copies the animator's current state to the grid. It runs on each framesAdvanced signal, and
// setMap and mapGone also call it directly so that the grid need not wait for the next step to
// lose the former map's frames.
void View::blocksAdvanced()
{
    if (!m_grid) {
        return;
    }
    if (m_animator) {
        m_grid->setSpriteTicks(m_animator->ticks());
        m_grid->setBlockFrames(m_animator->frames());
    } else {
        m_grid->setBlockFrames({});
    }
}

void View::toolPaletteClicked(Brimlark::ToolButton action)
{
    // Passes false, so a toggle sent through this overload, such as Grid or Flip, is switched off.
    toolPaletteClicked(action, false);
}

// The checked state matters only to the toggles; the other actions ignore it. Nothing is
// dispatched without a grid, not even the dialogs.
void View::toolPaletteClicked(Brimlark::ToolButton action, bool checked)
{
    if (!m_grid) {
        return;
    }
    switch (action) {
    case Ui::Draw:
    case Ui::Select:
    case Ui::Pick:
    case Ui::PlaceAnim:
    case Ui::PlaceSprite:
        // The palette needs no update here: the grid's modeChanged signal is connected to it.
        m_grid->setMode(action);
        break;
    case Ui::Resize:
        if (m_resizeDialog && m_map) {
            // The dialog starts at the present size, so accepting it unchanged makes resizeMap
            // return early. open() does not wait for an answer; the result arrives through the
            // accepted signal.
            m_resizeDialog->setSize(layerSize());
            m_resizeDialog->open();
        }
        break;
    case Ui::Grid:
        // The user's toggle: the only place that changes the map's own grid setting.
        if (m_map) {
            m_map->setGridVisible(checked);
        }
        m_grid->setGridVisible(checked);
        break;
    case Ui::ZoomIn:
        m_grid->zoomIn();
        break;
    case Ui::ZoomOut:
        m_grid->zoomOut();
        break;
    case Ui::RotateCW:
        m_grid->setRotated(checked);
        break;
    case Ui::Flip:
        m_grid->setFlipped(checked);
        break;
    case Ui::Mirror:
        m_grid->setMirrored(checked);
        break;
    case Ui::MoveUp:
        m_grid->scrollUp();
        break;
    case Ui::MoveDown:
        m_grid->scrollDown();
        break;
    case Ui::MoveLeft:
        m_grid->scrollLeft();
        break;
    case Ui::MoveRight:
        m_grid->scrollRight();
        break;
    case Ui::PaintPalette:
        m_grid->resetPaletteOffsets();
        break;
    case Ui::Save:
        exportMap();
        break;
    // Both ids do the same thing, and the checked state alone decides between running and
    // stopping.
    case Ui::AnimPlay:
    case Ui::AnimStop:
        if (m_animator) {
            m_animator->setActive(checked);
        }
        break;
    case Ui::ExpandToFit:
    case Ui::ShrinkToFit:
        m_grid->fitTo(true);
        break;
    case Ui::ToggleViewport:
        m_grid->setViewPort(checked, m_viewportSize);
        break;
    default:
        break;
    }
}

// Asks what to export and where, then emits one signal for each chosen part; this page writes no
// files itself. Cancelling either dialog ends it before anything is emitted.
void View::exportMap()
{
    if (!m_map) {
        return;
    }
    // exec() runs an event loop in which setMap could change m_map. This separate guarded copy
    // keeps the export on the map it began with, and turns null if that map is deleted.
    const QPointer<Map> map = m_map;
    bool exportMap = false;
    bool exportTiles = false;
    bool exportPalette = false;
    {
        ExportMapDialog dialog(this);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        exportMap = dialog.exportMap();
        exportTiles = dialog.exportTiles();
        exportPalette = dialog.exportPalette();
    }
    QString dir;
    {
        QFileDialog chooser(this, QStringLiteral("Choose a directory to export anim into"));
        chooser.setFileMode(QFileDialog::Directory);
        chooser.setOption(QFileDialog::ShowDirsOnly);
        if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
            return;
        }
        dir = chooser.selectedFiles().first();
    }
    // The map may have gone while the dialogs ran.
    if (!map) {
        return;
    }
    const TileSet* tiles = map->tileSet();
    if (exportMap) {
        emit exportTileMap(dir, map->id());
    }
    if (exportTiles) {
        // The local bool of the same name hides the signal, hence the explicit this.
        emit this->exportTiles(dir, map->tileSetId());
    }
    if (exportPalette) {
        // A map without a tile set still emits the signal, with a null id for the palette.
        emit exportTilePalette(dir, tiles ? tiles->paletteId() : QUuid());
    }
}

bool View::allowsSize(QSize size)
{
    if (MapSizeLimit::allows(size)) {
        return true;
    }
    // Made at the first refusal and used again for later ones.
    if (!m_warning) {
        m_warning = new MessageDialog(this);
    }
    m_warning->showMessage(QStringLiteral("Resize Map"), MapSizeLimit::message());
    return false;
}

void View::resizeMap()
{
    if (!m_resizeDialog || !m_grid || !m_map) {
        return;
    }
    const QSize size = m_resizeDialog->size();
    // The equal size is tested first, so confirming an unchanged size shows no warning even for a
    // map already above the limit.
    if (size == layerSize() || !allowsSize(size)) {
        return;
    }
    m_grid->resizeMap(size, m_resizeDialog->anchor());
    updateInfoText();
}

void View::addRow(Brimlark::Position where)
{
    // The limit is tested on the size that would result, before the grid changes anything: a 40 by
    // 32 layer is tested as 40 by 33.
    if (!m_grid || !m_map || !allowsSize(layerSize() + QSize(0, 1))) {
        return;
    }
    m_grid->addRows(where, 1);
    updateInfoText();
}

void View::addColumn(Brimlark::Position where)
{
    if (!m_grid || !m_map || !allowsSize(layerSize() + QSize(1, 0))) {
        return;
    }
    m_grid->addColumns(where, 1);
    updateInfoText();
}

// A smaller map needs no limit test, so this and removeColumn go straight to the grid.
void View::removeRow(Brimlark::Position where)
{
    if (m_grid) {
        m_grid->removeRows(where, 1);
    }
    updateInfoText();
}

void View::removeColumn(Brimlark::Position where)
{
    if (m_grid) {
        m_grid->removeColumns(where, 1);
    }
    updateInfoText();
}

// Narrowing a range clamps the bar's value, and that can send valueChanged back to the grid, which
// then scrolls to the clamped position.
void View::updateScrollValues(int h, int v)
{
    if (m_horizontalBar && m_horizontalBar->scrollBar()) {
        m_horizontalBar->scrollBar()->setRange(0, h);
    }
    if (m_verticalBar && m_verticalBar->scrollBar()) {
        m_verticalBar->scrollBar()->setRange(0, v);
    }
}

// The bars report back to the grid, but setValue sends nothing when the value is unchanged, which
// ends the round trip.
void View::updateScrollBars(QPoint pos)
{
    if (m_verticalBar && m_verticalBar->scrollBar()) {
        m_verticalBar->scrollBar()->setValue(pos.y());
    }
    if (m_horizontalBar && m_horizontalBar->scrollBar()) {
        m_horizontalBar->scrollBar()->setValue(pos.x());
    }
}

void View::setSelectedTile(TileMap::TileData tileData)
{
    if (m_grid) {
        m_grid->setCurrentTileIndex(tileData.index);
    }
    if (m_toolPalette) {
        // The palette's buttons take the picked tile's orientation along with its index, so they
        // describe the tile that was picked.
        m_toolPalette->setActionChecked(Ui::RotateCW, tileData.rotate);
        m_toolPalette->setActionChecked(Ui::Flip, tileData.flip);
        m_toolPalette->setActionChecked(Ui::Mirror, tileData.mirror);
    }
    emit tilePicked(tileData.index);
}

void View::updateTabText(QString text)
{
    // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
    // grandparent. A page placed elsewhere finds no tabs and is left alone.
    QWidget* stack = parentWidget();
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs) {
        const int index = tabs->indexOf(this);
        if (index >= 0) {
            tabs->setTabText(index, text);
        }
    }
}

// Works in two steps: with the bubble open, the first call only closes it, and the tool and rubber
// band stay until the next one.
void View::cancel()
{
    if (m_spriteProperties && m_spriteProperties->isVisible()) {
        m_spriteProperties->hide();
        return;
    }
    if (m_grid) {
        m_grid->setMode(Ui::Draw);
        m_grid->hideRubberBand();
    }
}

void View::deleteAtCursor()
{
    if (!m_grid) {
        return;
    }
    // The first deletion that succeeds ends the chain: a sprite, then an animation, and only if
    // neither was removed the selection's contents.
    if (!m_grid->deleteSprite() && !m_grid->removeAnimation()) {
        m_grid->clearSelection();
    }
}

void View::showSpriteProperties(int index)
{
    if (!m_map || !m_grid || !m_spriteProperties || index < 0 || index >= m_map->sprites().size()) {
        return;
    }
    const Map::PlacedSprite& sprite = m_map->sprites().at(index);
    const QRect r = MapPainter::spriteRect(m_grid->spriteBanks(), sprite);
    // left() plus width() is used because QRect::right() is one pixel less. A 16 by 16 sprite at
    // (16, 8) gives the points (32, 16) and (16, 16), the middles of its two sides, for the bubble
    // to be placed by.
    const QPoint right(r.left() + r.width(), r.top() + r.height() / 2);
    const QPoint left(r.left(), r.top() + r.height() / 2);
    const ViewMetrics& metrics = m_grid->viewMetrics();
    // Set before the bubble opens, since applySpriteEdit uses this index to find the sprite to
    // change.
    m_propertiesSprite = index;
    m_spriteProperties->showAt(sprite, m_grid->mapToGlobal(metrics.widgetPointOfMapPixel(right)),
                               m_grid->mapToGlobal(metrics.widgetPointOfMapPixel(left)));
}

// Never opens a hidden bubble. A valid index moves an open one to that sprite and reloads its
// fields; -1 or an index past the end closes it.
void View::refreshSpriteProperties(int index)
{
    if (!m_spriteProperties || !m_spriteProperties->isVisible()) {
        return;
    }
    if (m_map && index >= 0 && index < m_map->sprites().size()) {
        showSpriteProperties(index);
    } else {
        m_spriteProperties->hide();
        m_propertiesSprite = -1;
    }
}

void View::applySpriteEdit(const Map::PlacedSprite& edited)
{
    const int index = m_propertiesSprite;
    // The sprite list may have shrunk since the bubble opened, so the stored index is tested
    // again.
    if (!m_map || !m_grid || index < 0 || index >= m_map->sprites().size()) {
        return;
    }
    // Only the bubble's own fields: the position and the ids stay as the map has them now.
    Map::PlacedSprite sprite = m_map->sprites().at(index);
    sprite.name = edited.name;
    sprite.mirror = edited.mirror;
    sprite.flip = edited.flip;
    sprite.rotate = edited.rotate;
    sprite.startFrame = edited.startFrame;
    sprite.initialDelay = edited.initialDelay;
    sprite.repeatDelay = edited.repeatDelay;
    sprite.paletteOffset = edited.paletteOffset;
    // The grid handles changes to its selected sprite itself; other sprites are written to the map
    // between beginEdit and endEdit, which makes them one named edit.
    if (index == m_grid->selectedSprite()) {
        m_grid->updateSelectedSprite(sprite);
        return;
    }
    m_grid->beginEdit();
    m_map->setSprite(index, sprite);
    m_grid->endEdit(QStringLiteral("Sprite Properties"));
    m_grid->update();
}

bool View::keepPropertiesOpen(const QPoint& globalPosition) const
{
    if (!m_grid) {
        return false;
    }
    const QPoint local = m_grid->mapFromGlobal(globalPosition);
    // The rectangle is tested first, because a point beside the grid could still convert to the
    // pixel of a sprite scrolled out of sight.
    return m_grid->rect().contains(local) &&
           m_grid->spriteAt(m_grid->viewMetrics().mapPixelAt(local)) >= 0;
}

void View::onGridModeChanged(Brimlark::ToolButton mode)
{
    if (mode == Ui::PlaceAnim) {
        emit placeAnimModeEnabled();
    } else if (mode == Ui::PlaceSprite) {
        emit placeSpriteModeEnabled();
    }
}

void View::showEvent(QShowEvent* event)
{
    QSplitter::showEvent(event);
    if (m_animationRanWhenHidden && m_animator) {
        m_animator->setActive(true);
    }
    // Cleared after use, so a later show starts the animator only if another hide had stopped it.
    m_animationRanWhenHidden = false;
}

void View::hideEvent(QHideEvent* event)
{
    // A second hide (a minimised window on a hidden tab) must not forget the first.
    m_animationRanWhenHidden = m_animationRanWhenHidden || (m_animator && m_animator->isActive());
    if (m_animator) {
        m_animator->setActive(false);
    }
    // The bubble is a separate window and would otherwise stay on screen without its page.
    if (m_spriteProperties) {
        m_spriteProperties->hide();
    }
    QSplitter::hideEvent(event);
}

bool View::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && m_spriteProperties && m_spriteProperties->isVisible() &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease)) {
        // After the grid has moved the sprite.
        QTimer::singleShot(0, this, [this] {
            // Tested again because the bubble may have closed before the timer fired. The index is
            // read now too, so a sprite chosen in the meantime is the one refreshed.
            if (m_spriteProperties && m_spriteProperties->isVisible()) {
                refreshSpriteProperties(m_propertiesSprite);
            }
        });
    }
    return QSplitter::eventFilter(watched, event);
}

} // namespace MapEditor
