// Opening documents into tabs and keeping the docks in step with the active one.
#include "app/documentcontroller.h"

#include "app/documenttabview.h"
#include "app/mapmenu.h"
#include "app/menubar.h"
#include "app/palettemenu.h"
#include "app/projectcontroller.h"
#include "app/spritemenu.h"
#include "app/tilemenu.h"
#include "editors/map/blockeditorview.h"
#include "editors/map/blockselectorwindow.h"
#include "editors/map/mapspriteswindow.h"
#include "editors/map/view.h"
#include "editors/pixel/imageeditorview.h"
#include "editors/pixel/palettewindow.h"
#include "editors/pixel/spritebankview.h"
#include "editors/pixel/spritewindow.h"
#include "editors/pixel/tilepickertool.h"
#include "editors/pixel/tilewindow.h"
#include "model/editrecorder.h"
#include "model/image.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spritebank.h"
#include "model/tileset.h"
#include "storage/projectstore.h"
#include "widgets/mapeditorpage.h"
#include "widgets/preferencesdialog.h"

#include <QSignalBlocker>
#include <QUndoStack>

// The slots called below ask project() themselves, so the project controller must already return
// this project; otherwise they return early and no tab is reopened.
void DocumentController::openProject(Project* project)
{
    if (!project) {
        return;
    }
    // One recorder at a time, or every step would be recorded twice.
    delete m_recorder;
    // The recorder gets a way to find stacks instead of the stacks themselves, so a document's
    // stack need not exist before its first step.
    m_recorder = new EditRecorder(
        project, [this](const QUuid& id) { return undoStack(id); }, this);
    // The project is the sender, so this connection ends with it and needs no cleanup in
    // closeProject.
    connect(project, &Project::imageCreated, this,
            [this](QPointer<Image> image) { openImageEditor(image); });

    ImageEditor::View* scratch = m_views.tabView->scratchEditor();
    scratch->setImage(project->scratchImage());
    scratch->setPalette(project->scratchPalette());
    // The scratch image is no document with an id of its own, so its history is filed under the
    // null id.
    scratch->setUndoStack(undoStack(QUuid()));

    // Maps, block lists and sprite banks are reopened; an id that matches none of them, such as
    // that of a deleted document, is passed over.
    for (const QString& text : project->openDocuments()) {
        const QUuid id(text);
        if (project->map(id)) {
            setActiveMap(id);
        } else if (project->blockList(id)) {
            setActiveBlockEditor(id);
        } else if (project->spriteBank(id)) {
            setActiveSpriteEditor(id);
        }
    }
}

// Stores each change straight into the project. The editor outlives projects, so a change arriving
// while none is open is ignored.
void DocumentController::scratchImageChanged(const QImage& image)
{
    if (Project* open = project()) {
        open->setScratchImage(image);
    }
}

QPointer<ImageEditor::View> DocumentController::openImageEditor(QPointer<Image> image)
{
    if (!image) {
        return nullptr;
    }
    QPointer<ImageEditor::View> page = m_views.tabView->openImage(image);
    // Copied now because the image may be gone by the time the page is destroyed and the lambda
    // runs.
    const QUuid id = image->id();
    page->setUndoStack(undoStack(id));
    // Reopening the image later therefore starts with an empty history. After closeProject the
    // stack is already gone and the removal finds nothing.
    connect(page, &QObject::destroyed, this, [this, id] { removeUndoStack(id); });
    return page;
}

// Changes the palette dock and menu only; the tile editor keeps the palette of its own tile set.
void DocumentController::setActivePalette(QUuid paletteId)
{
    Project* open = project();
    if (!open) {
        return;
    }
    PaletteWindow* dock = m_views.paletteWindow;
    dock->setEnabled(true);
    dock->setActive(true);
    dock->setPalette(open->palette(paletteId));
    dock->raise();
    m_views.menuBar->paletteMenu()->setPalette(paletteId);
}

// Points the tile editor, the picker and the block selector at one tile set together, so they
// cannot show different ones. Callers pass a null id for a map or block list without a tile set,
// which empties the docks instead of leaving the previous document's tiles there.
void DocumentController::setActiveTileSet(QUuid tileSetId)
{
    Project* open = project();
    if (!open) {
        return;
    }
    TileWindow* tiles = m_views.tileWindow;
    tiles->setEnabled(true);
    tiles->setActive(true);
    const QPointer<TileSet> tileSet = open->tileSet(tileSetId);
    // Guarded because a null or outdated id gives no tile set, and then there is no palette id to
    // read.
    const QPointer<Palette> palette = tileSet ? open->palette(tileSet->paletteId()) : nullptr;
    m_views.tilePicker->setTileSet(tileSet);
    {
        // The dock forgets its choice when re-pointed; that is no choice for the map page.
        const QSignalBlocker blocker(m_views.blockSelector);
        m_views.blockSelector->setTileSet(tileSet);
    }
    tiles->setPalette(palette);
    tiles->setTileSet(tileSet);
    tiles->raise();
    // The tile-set actions only for a live tile set.
    TileMenu* menu = m_views.menuBar->tileMenu();
    menu->setTileSetId(tileSet ? tileSet->id() : QUuid());
    menu->setTileSet(tileSet ? 2 : 1);
}

// Called from the constructor and again by setActiveMap, which cuts this connection along with
// others. The unique flag keeps a repeated call from delivering one double-click twice.
void DocumentController::connectPickerToTileEditor()
{
    connect(m_views.tilePicker, &TilePickerTool::tileDoubleClicked, m_views.tileWindow,
            &TileWindow::setTileIndex, Qt::UniqueConnection);
}

// Makes one map the partner of the docks. The wiring to the previous page is removed first, then
// the page is opened or brought forward, then the docks are connected to it, and last the tile
// docks are pointed at its tile set. Opening a page can activate its tab and so run this method
// again from inside, which is why the wiring must tolerate being done twice.
void DocumentController::setActiveMap(QUuid mapId)
{
    Project* open = project();
    const QPointer<Map> map = open ? open->map(mapId) : nullptr;
    if (!map) {
        return;
    }
    DocumentTabView* tabs = m_views.tabView;
    TilePickerTool* picker = m_views.tilePicker;
    BlockSelectorWindow* blocks = m_views.blockSelector;
    MapSpritesWindow* sprites = m_views.mapSprites;
    TileWindow* tiles = m_views.tileWindow;
    const int index = tabs->indexOfDocument(mapId);

    // A null receiver cuts every connection of the signal, including the one to the tile editor,
    // which is restored below. Without this, a tile picked in the dock would also reach map pages
    // visited earlier.
    disconnect(picker, &TilePickerTool::tileDoubleClicked, nullptr, nullptr);
    disconnect(picker, &TilePickerTool::selectedTileChanged, nullptr, nullptr);
    disconnect(blocks, &BlockSelectorWindow::selectedItemChanged, nullptr, nullptr);
    // These are undone by handle, so other receivers of the same signals keep theirs. A handle
    // whose page is already destroyed is harmless.
    for (const QMetaObject::Connection& connection : qAsConst(m_mapConnections)) {
        disconnect(connection);
    }
    m_mapConnections.clear();
    connectPickerToTileEditor();

    QPointer<MapEditor::View> page;
    if (index == -1) {
        page = tabs->openMap(map);
        // No page means nothing to wire; the previous page's connections are already gone by now.
        if (!page) {
            return;
        }
        page->setUndoStack(undoStack(mapId));
        picker->setTileSet(map->tileSet());
        // Preferences are applied only when the page opens; a map that is already open keeps its
        // view settings when it is activated again.
        const MapEditorPage* preferences = m_views.preferences->mapEditorPage();
        page->setGridVisible(preferences->checkerBoard());
        page->setGridFlag(preferences->overlayGrid());
        page->setTileSize(preferences->gridSize());
        page->setBackgroundColours(preferences->gridColour1(), preferences->gridColour2());
        page->setZoom(preferences->defaultZoom());

        // The connections from here to the end of this branch have the page as sender and last as
        // long as it does. They are made once at opening and stay out of m_mapConnections, so
        // switching maps does not cut them.
        ProjectStore* store = m_projectController->store();
        connect(page, &MapEditor::View::createMapFromSelection, this,
                &DocumentController::createMapFromSelection);
        connect(page, &MapEditor::View::exportTileMap, store, &ProjectStore::exportMap);
        connect(page, &MapEditor::View::exportTiles, store, &ProjectStore::exportTiles);
        connect(page, &MapEditor::View::exportTilePalette, store, &ProjectStore::exportPalette);
        connect(page, &MapEditor::View::tilePicked, picker, &TilePickerTool::setSelectedIndex);
        // The tile editor's index is one higher than the map's: picking tile 4 selects 4 in the
        // picker and passes 5 here.
        connect(page, &MapEditor::View::tilePicked, tiles,
                [tiles](int tile) { tiles->setTileIndex(tile + 1); });
    } else {
        tabs->setCurrentIndex(index);
        // Null when the tab found is no map page; the wiring is then skipped and the tile docks
        // are emptied.
        page = qobject_cast<MapEditor::View*>(tabs->currentWidget());
    }

    // Stays null for a map without a tile set.
    QUuid tileSetId;
    if (page) {
        const QList<QPointer<SpriteBank>> banks = open->spriteBanks();
        page->setSpriteBanks(banks);
        sprites->setSpriteBanks(banks);
        // Unique, so that the inner activation of a newly opened page and this call wire it
        // once.
        auto keep = [this](const QMetaObject::Connection& connection) {
            // A unique connect that finds the connection already there returns an invalid handle.
            // After an inner run the valid handles are in the list already, so the outer run adds
            // nothing and each connection is listed once.
            if (connection) {
                m_mapConnections << connection;
            }
        };
        keep(connect(sprites, &MapSpritesWindow::selectionChanged, page,
                     &MapEditor::View::setSpriteAnimation, Qt::UniqueConnection));
        keep(connect(sprites, &MapSpritesWindow::spriteChosen, page,
                     &MapEditor::View::setSingleSprite, Qt::UniqueConnection));
        // Choosing a placing mode on the page brings up the matching dock; mapDockShown covers the
        // opposite direction.
        keep(connect(page, &MapEditor::View::placeAnimModeEnabled, blocks, &QWidget::show,
                     Qt::UniqueConnection));
        keep(connect(page, &MapEditor::View::placeAnimModeEnabled, blocks, &QWidget::raise,
                     Qt::UniqueConnection));
        keep(connect(page, &MapEditor::View::placeSpriteModeEnabled, sprites, &QWidget::show,
                     Qt::UniqueConnection));
        keep(connect(page, &MapEditor::View::placeSpriteModeEnabled, sprites, &QWidget::raise,
                     Qt::UniqueConnection));
        // Not kept in the list: the next activation cuts all receivers of these two signals
        // anyway.
        connect(picker, &TilePickerTool::selectedTileChanged, page, &MapEditor::View::setTileIndex,
                Qt::UniqueConnection);
        connect(blocks, &BlockSelectorWindow::selectedItemChanged, page,
                &MapEditor::View::setMapObject, Qt::UniqueConnection);
        if (const TileSet* tileSet = map->tileSet()) {
            tileSetId = tileSet->id();
        }
    }
    // Runs even with a null id, so tiles of the map shown before do not linger in the docks.
    setActiveTileSet(tileSetId);
    m_views.menuBar->mapMenu()->setMap(mapId);
}

// Fills the dock even when the bank's tab is already open. No undo stack is handed over here: the
// dock asks its provider, and currentTabChanged finds the page's stack by document id.
void DocumentController::setActiveSpriteEditor(QUuid spriteBankId)
{
    Project* open = project();
    const QPointer<SpriteBank> bank = open ? open->spriteBank(spriteBankId) : nullptr;
    if (!bank) {
        return;
    }
    m_views.spriteWindow->setSprites(bank);
    m_views.spriteWindow->raise();
    DocumentTabView* tabs = m_views.tabView;
    const int index = tabs->indexOfDocument(spriteBankId);
    if (index == -1) {
        tabs->openSprites(bank);
    } else {
        tabs->setCurrentIndex(index);
    }
    m_views.menuBar->spriteMenu()->setSpriteBank(bank);
}

void DocumentController::setActiveBlockEditor(QUuid blocksId)
{
    Project* open = project();
    const QPointer<MapObjects> blocks = open ? open->blockList(blocksId) : nullptr;
    if (!blocks) {
        return;
    }
    DocumentTabView* tabs = m_views.tabView;
    const int index = tabs->indexOfDocument(blocksId);
    if (index == -1) {
        if (QPointer<BlockEditor::View> page = tabs->openBlocks(blocks)) {
            // Made only when the page opens and gone when it is destroyed, so activating the block
            // list again adds no second connection.
            connect(page, &BlockEditor::View::tileDoubleClicked, m_views.tileWindow,
                    &TileWindow::setTileIndex);
        }
    } else {
        tabs->setCurrentIndex(index);
    }
    const QPointer<TileSet> tileSet = blocks->tileSet();
    // A block list edits tiles of its own set, so the docks follow it; without a set they are
    // emptied.
    setActiveTileSet(tileSet ? tileSet->id() : QUuid());
}

void DocumentController::setActiveImageEditor(QUuid imageId)
{
    Project* open = project();
    const QPointer<Image> image = open ? open->image(imageId) : nullptr;
    if (!image) {
        return;
    }
    DocumentTabView* tabs = m_views.tabView;
    const int index = tabs->indexOfDocument(imageId);
    if (index == -1) {
        // A new page goes through the helper shared with imageCreated, so it also gets its stack
        // and the cleanup of its history.
        openImageEditor(image);
    } else {
        tabs->setCurrentIndex(index);
    }
    // Runs for new and already open pages alike, so the palette dock always matches the image
    // brought forward.
    setActivePalette(image->paletteId());
}

void DocumentController::scratchEditorActivated()
{
    Project* open = project();
    if (!open) {
        return;
    }
    m_views.paletteWindow->setPalette(open->scratchPalette());
    m_views.paletteWindow->raise();
    // The scratch image belongs to no sprite bank, so the sprite menu must not keep acting on the
    // last one.
    m_views.menuBar->spriteMenu()->setSpriteBank(nullptr);
}

// Null when no tab is open or the current one is not a map.
MapEditor::View* DocumentController::currentMapPage() const
{
    return qobject_cast<MapEditor::View*>(m_views.tabView->currentWidget());
}

// Hiding a dock is ignored, so the page keeps its mode. When the page's own mode change opened the
// dock, this sets the same mode again.
void DocumentController::mapDockShown(bool visible, int mode)
{
    if (!visible || !project()) {
        return;
    }
    if (MapEditor::View* page = currentMapPage()) {
        page->setMode(Brimlark::Ui::ToolButton(mode));
    }
}
