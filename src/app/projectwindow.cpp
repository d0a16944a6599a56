/*
 * Keeps the project tree and the project's assets in step. Assets flow into the tree once when a
 * project is set and afterwards through its creation signals; new names flow back from an edited
 * leaf to the asset with the same id. Double-clicks are split by kind into one signal per asset
 * type, and delete and copy requests are passed on unchanged. Removal is not followed: a leaf goes
 * only when removeItem() is called or the tree is reset.
 */
#include "app/projectwindow.h"

#include "model/image.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spritebank.h"
#include "model/tileset.h"

#include <QTreeWidgetItem>

namespace {

// A block list without a live tile set yields a null id, which matches no tile set leaf with a
// real id, so the list gets no leaf.
QUuid tileSetIdOf(const MapObjects* blocks)
{
    const QPointer<TileSet> tileSet = blocks->tileSet();
    return tileSet ? tileSet->id() : QUuid();
}

// The asset may be gone by the time its leaf is edited; the leaf then keeps the new text and
// nothing else changes.
template <typename Asset> void rename(const QPointer<Asset>& asset, const QString& name)
{
    if (asset) {
        asset->setName(name);
    }
}

} // namespace

ProjectWindow::ProjectWindow(QWidget* parent)
    : DockWidget(parent)
    , m_tree(new ProjectTree(this))
{
    setAutoFillBackground(true);
    setObjectName(QStringLiteral("ProjectWindow"));
    setContent(m_tree);
    setWindowTitle(QStringLiteral("Project"));
    setMessage(QStringLiteral("No project loaded"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    connect(m_tree, &ProjectTree::itemDoubleClicked, this, &ProjectWindow::itemDoubleClicked);
    // Fires for a change to any item's data, not just for a finished edit, so itemEdited() has to
    // sort out what it was given.
    connect(m_tree, &QTreeWidget::itemChanged, this, &ProjectWindow::itemEdited);
    connect(m_tree, &ProjectTree::deleteItem, this, &ProjectWindow::deleteItemTriggered);
    connect(m_tree, &ProjectTree::copyItem, this, &ProjectWindow::copyItemTriggered);
}

// Touches only the tree: m_project and its connections stay as they are until setProject() is
// called.
void ProjectWindow::newProject(QString name)
{
    m_tree->reset(name);
    setActive(true);
}

void ProjectWindow::setProject(QPointer<Project> project)
{
    if (m_project) {
        // Cuts all connections from the old project to this window, including the lambdas made by
        // follow(). Without it, setting the same project twice would add two leaves for each asset
        // created later.
        disconnect(m_project, nullptr, this, nullptr);
    }
    m_project = project;
    if (!project) {
        return;
    }
    m_tree->reset(project->name());
    setActive(true);

    addAll(project->palettes(), ProjectTree::PaletteNode);
    addAll(project->tileSets(), ProjectTree::TileSetNode);
    addAll(project->maps(), ProjectTree::MapNode);
    // Must come after the tile sets, because a block list is dropped when its tile set has no leaf
    // yet.
    for (const QPointer<MapObjects>& blocks : project->blockLists()) {
        addBlocks(blocks);
    }
    addAll(project->spriteBanks(), ProjectTree::SpriteBankNode);
    addAll(project->images(), ProjectTree::ImageNode);

    // Connected after the existing assets are listed, so these signals bring in only later ones.
    follow(project, &Project::paletteCreated, ProjectTree::PaletteNode);
    follow(project, &Project::tilesetCreated, ProjectTree::TileSetNode);
    follow(project, &Project::mapCreated, ProjectTree::MapNode);
    follow(project, &Project::spritesCreated, ProjectTree::SpriteBankNode);
    follow(project, &Project::imageCreated, ProjectTree::ImageNode);
    // Block lists need their own slot, since their leaf goes under a tile set and not into a
    // group.
    connect(project, &Project::blocksCreated, this, &ProjectWindow::addBlocks);
}

// This template and the two below are defined in this source file, so they can be used only from
// here.
template <typename Asset>
void ProjectWindow::addLeaf(const QPointer<Asset>& asset, ProjectTree::ProjectNode kind)
{
    if (asset) {
        m_tree->addItem(asset->name(), asset->id(), kind);
    }
}

template <typename Asset>
void ProjectWindow::addAll(const QList<QPointer<Asset>>& assets, ProjectTree::ProjectNode kind)
{
    for (const QPointer<Asset>& asset : assets) {
        addLeaf(asset, kind);
    }
}

template <typename Asset>
void ProjectWindow::follow(Project* project, void (Project::*created)(QPointer<Asset>),
                           ProjectTree::ProjectNode kind)
{
    // Passing this as the context makes the window the receiver, which is what lets setProject()
    // disconnect the lambda.
    connect(project, created, this, [this, kind](QPointer<Asset> asset) { addLeaf(asset, kind); });
}

void ProjectWindow::addBlocks(QPointer<MapObjects> blocks)
{
    if (blocks) {
        m_tree->addChildItem(blocks->name(), blocks->id(), tileSetIdOf(blocks));
    }
}

void ProjectWindow::removeItem(ProjectTree::ProjectNode node, QUuid id)
{
    m_tree->removeItem(id, node);
}

void ProjectWindow::itemDoubleClicked(ProjectTree::ProjectNode node, QUuid id)
{
    switch (node) {
    case ProjectTree::PaletteNode:
        emit selectedPaletteChanged(id);
        break;
    case ProjectTree::TileSetNode:
        emit selectedTileSetChanged(id);
        break;
    case ProjectTree::MapObjectsNode:
        emit selectedBlocksChanged(id);
        break;
    case ProjectTree::SpriteBankNode:
        emit selectedSpritesChanged(id);
        break;
    case ProjectTree::MapNode:
        emit selectedMapChanged(id);
        break;
    case ProjectTree::ImageNode:
        emit selectedImageChanged(id);
        break;
    }
}

void ProjectWindow::itemEdited(QTreeWidgetItem* item, int column)
{
    // Only leaves are renamed; the root and the groups are never edited.
    ProjectTree::ProjectNode kind;
    if (!ProjectTree::leafKind(item, column, &kind)) {
        return;
    }
    // The new name may belong elsewhere in the order. Sorting moves the items without replacing
    // them, so item stays valid for the reads below.
    item->parent()->sortChildren(0, Qt::AscendingOrder);
    if (!m_project) {
        return;
    }
    const QUuid id = item->data(0, Qt::UserRole).toUuid();
    const QString name = item->text(0);
    // The id alone does not say which list to search, so the kind picks the lookup: a leaf under
    // Maps has kind 4 and goes to map(id).
    switch (kind) {
    case ProjectTree::PaletteNode:
        rename(m_project->palette(id), name);
        break;
    case ProjectTree::TileSetNode:
        rename(m_project->tileSet(id), name);
        break;
    case ProjectTree::MapObjectsNode:
        rename(m_project->blockList(id), name);
        break;
    case ProjectTree::SpriteBankNode:
        rename(m_project->spriteBank(id), name);
        break;
    case ProjectTree::MapNode:
        rename(m_project->map(id), name);
        break;
    case ProjectTree::ImageNode:
        rename(m_project->image(id), name);
        break;
    }
}
