/*
 * Turns requests from the menus, the project browser and the document controller into calls on the
 * open project, and keeps the views in step with the result. Signals are wired once in the
 * constructor, and each request fetches the project anew, so one that arrives with no project open
 * does nothing. The create paths let the project make the item first and then show it. The delete
 * paths run the other way: docks, menus, tab, undo stack and browser leaf let go first, and the
 * model object is deleted last.
 */
#include "app/projectactions.h"

#include "app/documentcontroller.h"
#include "app/documenttabview.h"
#include "app/menubar.h"
#include "app/projectcontroller.h"
#include "app/projectwindow.h"
#include "editors/map/blockselectorwindow.h"
#include "editors/map/mapspriteswindow.h"
#include "editors/map/view.h"
#include "editors/pixel/palettewindow.h"
#include "editors/pixel/spritewindow.h"
#include "editors/pixel/tilepickertool.h"
#include "editors/pixel/tilewindow.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spritebank.h"
#include "model/tileset.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QSignalBlocker>

ProjectActions::ProjectActions(QWidget* window, const DocumentViews& views,
                               ProjectController* projectController,
                               DocumentController* documentController)
    : QObject(window)
    , m_window(window)
    , m_views(views)
    , m_projectController(projectController)
    , m_documentController(documentController)
    , m_messageDialog(window)
    , m_messageBox(window)
{
    m_messageBox.setWindowTitle(QStringLiteral("Map Editor"));
    m_messageBox.setIconPixmap(QIcon(QStringLiteral(":/Application")).pixmap(64, 64));

    MenuBar* menus = m_views.menuBar;
    connect(menus->spriteMenu(), &SpriteMenu::create, this, &ProjectActions::createSprites);
    connect(menus->tileMenu(), &TileMenu::createTiles, this, &ProjectActions::createTileSet);
    connect(menus->tileMenu(), &TileMenu::createBlocks, this, &ProjectActions::createBlocks);
    connect(menus->mapMenu(), &MapMenu::create, this, &ProjectActions::createMap);
    connect(menus->mapMenu(), &MapMenu::importRequested, this, &ProjectActions::importMap);
    connect(m_views.projectWindow, &ProjectWindow::deleteItemTriggered, this,
            &ProjectActions::deleteItem);
    connect(m_views.projectWindow, &ProjectWindow::copyItemTriggered, this,
            &ProjectActions::copyItem);
    connect(m_documentController, &DocumentController::createMapFromSelection, this,
            &ProjectActions::createMapFromSelection);
}

ProjectActions::~ProjectActions() = default;

Project* ProjectActions::project() const
{
    // Asked for at each request and not stored, because the controller replaces the project on
    // every new or open. Null when there is no controller or no open project.
    return m_projectController ? m_projectController->project() : nullptr;
}

void ProjectActions::showTileSet(const QUuid& tileSetId)
{
    Project* open = project();
    const QPointer<TileSet> tileSet = open ? open->tileSet(tileSetId) : nullptr;
    // An id that names no tile set leaves the window as it is, and a set already shown is not set
    // a second time.
    if (tileSet && m_views.tileWindow->tileSet() != tileSet) {
        m_views.tileWindow->setTileSet(tileSet);
    }
}

void ProjectActions::createTileSet(QString name, QUuid paletteId, int tileCount, bool hiRes)
{
    Project* open = project();
    if (!open) {
        return;
    }
    QPointer<Palette> palette = open->palette(paletteId);
    // Three cases: a null id makes a blank palette that shares the tile set's name, a known id
    // uses that palette, and an id that names no palette gives a tile set created with a null
    // palette id.
    if (paletteId.isNull()) {
        palette = open->createPalette(CreateAction::Blank, name);
    }
    const QPointer<TileSet> tileSet =
        open->createTileSet(name, palette ? palette->id() : QUuid(), tileCount, hiRes);
    // As opening it does: the docks and the Tiles menu follow the new set.
    if (tileSet) {
        m_documentController->setActiveTileSet(tileSet->id());
    }
}

void ProjectActions::createMap(QString name, QUuid tileSetId, QSize& size)
{
    Project* open = project();
    if (!open) {
        return;
    }
    const QPointer<Map> map = open->createMap(name, tileSetId, size);
    // A null map means that the project made none; the active map and the tile window then stay as
    // they were.
    if (map) {
        m_documentController->setActiveMap(map->id());
        showTileSet(tileSetId);
    }
}

void ProjectActions::createBlocks(QString name, QUuid tileSetId)
{
    Project* open = project();
    if (!open) {
        return;
    }
    const QPointer<MapObjects> blocks = open->createBlockList(name, tileSetId);
    if (blocks) {
        m_documentController->setActiveBlockEditor(blocks->id());
        showTileSet(tileSetId);
    }
}

void ProjectActions::createSprites(SpriteDialog::CreateOptions options, QString name,
                                   QUuid paletteId)
{
    Project* open = project();
    if (!open) {
        return;
    }
    // The flag outranks the palette id passed in. If the new palette cannot be made, the bank gets
    // a null id and does not fall back on the one passed.
    if (options.testFlag(SpriteDialog::CreateNewPalette)) {
        const QPointer<Palette> palette = open->createPalette(CreateAction::Blank, name);
        paletteId = palette ? palette->id() : QUuid();
    }
    const Brimlark::Sprite depth = options.testFlag(SpriteDialog::EightBit)
                                       ? Brimlark::Sprite::EightBit
                                       : Brimlark::Sprite::FourBit;
    const QPointer<SpriteBank> bank = open->createSpriteBank(depth, name, paletteId);
    if (!bank) {
        return;
    }
    // The new bank is shown in the sprite dock, which is raised so that it is not left behind
    // another dock; no active document is set for it, unlike for maps and block lists.
    m_views.spriteWindow->setSprites(bank);
    m_views.spriteWindow->raise();
    m_views.menuBar->spriteMenu()->setSpriteBank(bank);
}

void ProjectActions::createMapFromSelection(QUuid mapId, QSize size)
{
    Project* open = project();
    const QPointer<Map> source = open ? open->map(mapId) : nullptr;
    if (!source) {
        return;
    }
    // The source map may have no tile set. The part is then created with a null id, and
    // showTileSet below changes nothing.
    const QUuid tileSetId = source->tileSet() ? source->tileSet()->id() : QUuid();
    // A source called "Cave" gives "Cave Part".
    const QPointer<Map> map =
        open->createMap(source->name() + QStringLiteral(" Part"), tileSetId, size);
    if (!map) {
        return;
    }
    // The cells come from the clipboard and not from the source map, so the selection must already
    // have been copied when this slot runs. Pasting at (0, 0) puts its corner at the new map's
    // origin, before the map is made active.
    map->paste(QPoint(0, 0), QApplication::clipboard()->mimeData());
    m_documentController->setActiveMap(map->id());
    showTileSet(tileSetId);
}

// Clones are only added to the project; unlike the create methods, this one does not make the new
// item the active document.
void ProjectActions::copyItem(ProjectTree::ProjectNode node, QUuid id)
{
    Project* open = project();
    if (!open) {
        return;
    }
    switch (node) {
    case ProjectTree::PaletteNode:
        open->clonePalette(id);
        break;
    case ProjectTree::TileSetNode:
        open->cloneTileSet(id);
        break;
    case ProjectTree::MapNode:
        open->cloneMap(id);
        break;
    case ProjectTree::MapObjectsNode:
    case ProjectTree::SpriteBankNode:
    case ProjectTree::ImageNode:
        qWarning().noquote() << QStringLiteral("%1 Not implemented").arg(int(node));
        break;
    }
}

void ProjectActions::deleteItem(ProjectTree::ProjectNode node, QUuid id)
{
    Project* open = project();
    if (!open) {
        return;
    }
    switch (node) {
    case ProjectTree::PaletteNode:
        deletePalette(open, id);
        break;
    case ProjectTree::TileSetNode:
        deleteTileSet(open, id);
        break;
    case ProjectTree::MapObjectsNode:
        deleteBlocks(open, id);
        break;
    case ProjectTree::SpriteBankNode:
        deleteSpriteBank(open, id);
        break;
    case ProjectTree::MapNode:
        deleteMap(open, id);
        break;
    case ProjectTree::ImageNode:
        break;
    }
}

// Must run while the model object still exists, that is before the project's own delete call. The
// tab goes before the undo stack, so that no open page is left working on a stack that has been
// removed.
void ProjectActions::forget(ProjectTree::ProjectNode node, const QUuid& id)
{
    m_views.tabView->closeDocument(id);
    m_documentController->removeUndoStack(id);
    m_views.projectWindow->removeItem(node, id);
}

// Each delete asks first whether the project would refuse, so that a refusal changes
// nothing; then everything that shows the item lets go of it before the model object goes.
void ProjectActions::deletePalette(Project* open, const QUuid& id)
{
    // Tested before any view is touched: after a refusal the palette stays in its dock, its menu
    // and the browser.
    if (open->paletteInUse(id)) {
        m_messageDialog.showMessage(
            QStringLiteral("Palette In Use"),
            QStringLiteral("You may not delete this palette; it is used by one or more "
                           "sprites, tiles or images"));
        return;
    }
    const QPointer<Palette> palette = open->palette(id);
    // Compares objects, not ids. If the id names no palette and the window is empty, both sides
    // are null and the call merely sets null again.
    if (m_views.paletteWindow->palette() == palette) {
        m_views.paletteWindow->setPalette(nullptr);
    }
    PaletteMenu* menu = m_views.menuBar->paletteMenu();
    if (menu->paletteId() == id) {
        menu->setPalette({});
    }
    forget(ProjectTree::PaletteNode, id);
    open->deletePalette(id);
}

void ProjectActions::deleteTileSet(Project* open, const QUuid& id)
{
    if (open->tileSetInUse(id)) {
        m_messageDialog.showMessage(
            QStringLiteral("Tile Set In Use"),
            QStringLiteral("You may not delete this Tile Set; it is used by one or more maps"));
        return;
    }
    const QPointer<TileSet> tileSet = open->tileSet(id);
    // Its block lists go with it: left behind they could be neither seen nor deleted.
    QList<QUuid> blockLists;
    // Only ids are gathered here. The deletions wait until this walk is over, so they cannot
    // change the project's list while it is being read.
    for (const QPointer<MapObjects>& blocks : open->blockLists()) {
        if (tileSet && blocks && blocks->tileSet() == tileSet) {
            blockLists << blocks->id();
        }
    }
    for (const QUuid& blocksId : qAsConst(blockLists)) {
        forget(ProjectTree::MapObjectsNode, blocksId);
    }
    if (m_views.tileWindow->tileSet() == tileSet) {
        m_views.tileWindow->setTileSet(nullptr);
    }
    // The map object dock always lists the block lists of the picker's tile set.
    if (m_views.tilePicker->tileSet() == tileSet) {
        // The picker and the block selector are emptied together. The blocker keeps the selector
        // silent while it is cleared and ends with this block, so the selector's signals work
        // again for the steps below.
        m_views.tilePicker->setTileSet(nullptr);
        const QSignalBlocker blocker(m_views.blockSelector);
        m_views.blockSelector->setTileSet(nullptr);
    }
    TileMenu* menu = m_views.menuBar->tileMenu();
    if (menu->tileSetId() == id) {
        menu->setTileSet(1);
    }
    forget(ProjectTree::TileSetNode, id);
    // The block lists go before the tile set they refer to, and only after their own tabs and
    // leaves and the docks showing the set have been cleared.
    for (const QUuid& blocksId : qAsConst(blockLists)) {
        open->deleteBlocks(blocksId);
    }
    open->deleteTileSet(id);
}

void ProjectActions::deleteBlocks(Project* open, const QUuid& id)
{
    if (open->blockListInUse(id)) {
        m_messageDialog.showMessage(
            QStringLiteral("Objects in use"),
            QStringLiteral("You may not delete these objects; they are in use by one or more "
                           "maps"));
        return;
    }
    const QPointer<MapObjects> blocks = open->blockList(id);
    const QPointer<TileSet> tileSet = blocks ? blocks->tileSet() : nullptr;
    // True when the selector is listing this tile set's block lists, the deleted one among them.
    // The selector is then emptied before the deletion and given the same set afterwards, so that
    // it reads the lists anew without the deleted one. The blocker covers both changes, so
    // listeners see neither.
    const bool listed = tileSet && m_views.tilePicker->tileSet() == tileSet;
    const QSignalBlocker blocker(m_views.blockSelector);
    if (listed) {
        m_views.blockSelector->setTileSet(nullptr);
    }
    forget(ProjectTree::MapObjectsNode, id);
    open->deleteBlocks(id);
    if (listed) {
        m_views.blockSelector->setTileSet(tileSet);
    }
}

void ProjectActions::deleteSpriteBank(Project* open, const QUuid& id)
{
    const QPointer<SpriteBank> bank = open->spriteBank(id);
    m_views.menuBar->spriteMenu()->removeSpriteBank(bank);
    if (m_views.spriteWindow->sprites() == bank) {
        m_views.spriteWindow->setSprites(nullptr);
    }
    forget(ProjectTree::SpriteBankNode, id);
    // The project still holds the bank at this point, so it is taken out of a copy of the list.
    // The dock and every open map page get the shortened list before the bank itself is deleted.
    QList<QPointer<SpriteBank>> remaining = open->spriteBanks();
    remaining.removeAll(bank);
    m_views.mapSprites->setSpriteBanks(remaining);
    for (const QPointer<MapEditor::View>& page : m_views.tabView->mapViews()) {
        if (page) {
            page->setSpriteBanks(remaining);
        }
    }
    open->deleteSpriteBank(id);
}

void ProjectActions::deleteMap(Project* open, const QUuid& id)
{
    MapMenu* menu = m_views.menuBar->mapMenu();
    forget(ProjectTree::MapNode, id);
    // Tested after the tab has closed, so the menu is cleared only if it still holds this map's id
    // by then.
    if (menu->mapId() == id) {
        menu->setMap({});
    }
    open->deleteMap(id);
}
