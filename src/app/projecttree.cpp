/*
 * Shows a project's assets as a tree and turns clicks on its leaves into signals carrying a kind
 * and an id. reset() must run first: without a root group() finds nothing, and additions and
 * removals do nothing. What an item is follows from its user-role data: the root has none, a group
 * holds an int and a leaf a QUuid, so a leaf's kind is worked out from its parent's data. Renaming
 * edits the item in place and is noticed through itemChanged, while delete and copy are only
 * signalled.
 */
#include "app/projecttree.h"

#include <QColor>
#include <QMenu>
#include <QTreeWidgetItem>

namespace {

struct GroupLook
{
    const char* text;
    Qt::GlobalColor colour;
};

// In kind order.
constexpr GroupLook groupLooks[] = {
    {"Palettes", Qt::blue}, {"Tile Sets", Qt::red}, {"Objects", Qt::magenta},
    {"Sprites", Qt::green}, {"Maps", Qt::cyan},     {"Images", Qt::yellow},
};

// Gives a null id for the root, which has no data, and for a group, whose int does not convert to
// a QUuid.
QUuid itemId(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).toUuid();
}

// Palette leaves are kept for lookups but their group is never shown.
bool alwaysHidden(const QTreeWidgetItem* group)
{
    return group->text(0) == QLatin1String("Palettes");
}

} // namespace

ProjectTree::ProjectTree(QWidget* parent)
    : QTreeWidget(parent)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAlternatingRowColors(false);
    setHeaderHidden(true);
    setAnimated(true);
    setRootIsDecorated(false);
    setMouseTracking(false);
    setFocusPolicy(Qt::NoFocus);
    setColumnCount(1);
    setExpandsOnDoubleClick(false);
    setEditTriggers(QAbstractItemView::EditKeyPressed);

    connect(this, &QWidget::customContextMenuRequested, this, &ProjectTree::showContextMenu);
    // Named through QTreeWidget because this class's own itemDoubleClicked signal hides the base
    // one.
    connect(this, &QTreeWidget::itemDoubleClicked, this, &ProjectTree::doubleClickFilter);
}

void ProjectTree::reset(const QString& projectName)
{
    clear();
    m_root = new QTreeWidgetItem(QStringList{projectName});
    addTopLevelItem(m_root);
    // Each group is complete before it joins the tree: a change of an item in the tree is
    // taken for a rename.
    for (int kind = 0; kind < int(std::size(groupLooks)); ++kind) {
        auto* item = new QTreeWidgetItem(QStringList{QString::fromLatin1(groupLooks[kind].text)});
        item->setData(0, Qt::UserRole, kind);
        item->setForeground(0, QBrush(QColor(groupLooks[kind].colour).lighter(150)));
        m_root->addChild(item);
        // Hiding has no effect on an item outside a tree widget, so it must follow addChild().
        item->setHidden(true);
    }
    expandAll();
}

QTreeWidgetItem* ProjectTree::group(int kind) const
{
    if (!m_root || kind < 0 || kind >= m_root->childCount()) {
        return nullptr;
    }
    return m_root->child(kind);
}

QTreeWidgetItem* ProjectTree::newLeaf(const QString& name, const QUuid& id)
{
    auto* leaf = new QTreeWidgetItem(QStringList{name});
    leaf->setData(0, Qt::UserRole, id);
    // Items are not editable by default. Only leaves get the flag, which also keeps the group text
    // that alwaysHidden() compares from being edited.
    leaf->setFlags(leaf->flags() | Qt::ItemIsEditable);
    return leaf;
}

void ProjectTree::addItem(const QString& name, const QUuid& id, ProjectNode kind)
{
    QTreeWidgetItem* parent = group(kind);
    if (!parent) {
        return;
    }
    parent->setHidden(false);
    parent->addChild(newLeaf(name, id));
    parent->sortChildren(0, Qt::AscendingOrder);
    parent->setExpanded(true);
    if (alwaysHidden(parent)) {
        parent->setHidden(true);
    }
}

void ProjectTree::addChildItem(const QString& name, const QUuid& id, const QUuid& tileSetId)
{
    QTreeWidgetItem* tileSets = group(TileSetNode);
    if (!tileSets) {
        return;
    }
    for (int i = 0; i < tileSets->childCount(); ++i) {
        QTreeWidgetItem* tileSet = tileSets->child(i);
        if (itemId(tileSet) == tileSetId) {
            tileSet->addChild(newLeaf(name, id));
            tileSet->sortChildren(0, Qt::AscendingOrder);
            tileSet->setExpanded(true);
            return;
        }
    }
}

void ProjectTree::removeItem(const QUuid& id, ProjectNode kind)
{
    auto removeFrom = [&id](QTreeWidgetItem* parent) {
        // Runs backwards because takeChild() moves the later children down one index. Every match
        // goes, and deleting a tile set's leaf deletes the block leaves under it.
        for (int i = parent->childCount() - 1; i >= 0; --i) {
            if (itemId(parent->child(i)) == id) {
                delete parent->takeChild(i);
            }
        }
    };
    // The caller names no tile set, so a block list is looked for under each tile set's leaf.
    if (kind == MapObjectsNode) {
        if (QTreeWidgetItem* tileSets = group(TileSetNode)) {
            for (int i = 0; i < tileSets->childCount(); ++i) {
                removeFrom(tileSets->child(i));
            }
        }
        return;
    }
    QTreeWidgetItem* parent = group(kind);
    if (!parent) {
        return;
    }
    removeFrom(parent);
    // A group that loses its last leaf stays hidden until addItem() shows it again.
    parent->setHidden(parent->childCount() == 0 || alwaysHidden(parent));
}

bool ProjectTree::leafKind(const QTreeWidgetItem* item, int column, ProjectNode* kind)
{
    if (!item || !item->parent()) {
        return false;
    }
    // For a leaf in the Tile Sets group this is the int 1, giving TileSetNode; for a block list it
    // is the tile set's QUuid, giving MapObjectsNode. A group's parent is the root, whose data is
    // invalid.
    const QVariant parentData = item->parent()->data(column, Qt::UserRole);
    if (!parentData.isValid()) {
        return false;
    }
    *kind =
        parentData.typeId() == QMetaType::QUuid ? MapObjectsNode : ProjectNode(parentData.toInt());
    return true;
}

void ProjectTree::doubleClickFilter(QTreeWidgetItem* item, int column)
{
    ProjectNode kind;
    if (leafKind(item, column, &kind)) {
        emit itemDoubleClicked(kind, itemId(item));
    }
}

void ProjectTree::showContextMenu(QPoint pos)
{
    QTreeWidgetItem* item = itemAt(pos);
    if (!item || !item->parent()) {
        return;
    }
    QVariant kindData = item->parent()->data(0, Qt::UserRole);
    if (!kindData.isValid()) {
        kindData = item->data(0, Qt::UserRole);
    }
    // Stops a right-click on a group: its kind came from its own data just above, but that int
    // yields a null id.
    const QUuid id = itemId(item);
    if (id.isNull()) {
        return;
    }
    const ProjectNode kind =
        kindData.typeId() == QMetaType::QUuid ? MapObjectsNode : ProjectNode(kindData.toInt());
    showItemContextMenu(kind, pos, id);
}

void ProjectTree::showItemContextMenu(ProjectTree::ProjectNode type, QPoint pos, QUuid id)
{
    QMenu menu;
    QAction* rename = menu.addAction(QStringLiteral("Rename"));
    QAction* remove = menu.addAction(QStringLiteral("Delete"));
    QAction* copy = menu.addAction(QStringLiteral("Copy"));
    // Only the position is at hand here, so the item to edit is looked up again when the entry is
    // chosen.
    connect(rename, &QAction::triggered, this, [this, pos] {
        if (QTreeWidgetItem* item = itemAt(pos)) {
            editItem(item, 0);
        }
    });
    connect(remove, &QAction::triggered, this, [this, type, id] { emit deleteItem(type, id); });
    connect(copy, &QAction::triggered, this, [this, type, id] { emit copyItem(type, id); });
    // The position is in viewport coordinates, as itemAt() expects. exec() blocks until the menu
    // closes, so the menu can live on the stack.
    menu.exec(viewport()->mapToGlobal(pos));
}
