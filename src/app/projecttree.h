#pragma once

#include <QPoint>
#include <QTreeWidget>
#include <QUuid>

class QTreeWidgetItem;

// The project browser's tree: the project's name at the top, one group per asset kind below
// it and one leaf per asset below each group (block lists below their tile set's leaf). A
// group's user-role data is its kind, a leaf's its asset's id; a leaf's kind is read from its
// parent.
class ProjectTree : public QTreeWidget
{
    Q_OBJECT

public:
    // Also the index of the kind's group under the root.
    enum ProjectNode {
        PaletteNode = 0,
        TileSetNode = 1,
        MapObjectsNode = 2,
        SpriteBankNode = 3,
        MapNode = 4,
        ImageNode = 5
    };
    Q_ENUM(ProjectNode)

    explicit ProjectTree(QWidget* parent);

    // Empties the tree and lays out the root and its six hidden groups.
    void reset(const QString& projectName);
    void addItem(const QString& name, const QUuid& id, ProjectNode kind);
    // Under the tile set's leaf; dropped when the tile set has none.
    void addChildItem(const QString& name, const QUuid& id, const QUuid& tileSetId);
    void removeItem(const QUuid& id, ProjectNode kind);

    // The kind of a leaf, read from its parent; false for the root, a group or null.
    static bool leafKind(const QTreeWidgetItem* item, int column, ProjectNode* kind);

signals:
    void itemDoubleClicked(ProjectTree::ProjectNode node, QUuid id);
    void copyItem(ProjectTree::ProjectNode node, QUuid id);
    void deleteItem(ProjectTree::ProjectNode node, QUuid id);

private slots:
    void showContextMenu(QPoint pos);
    void doubleClickFilter(QTreeWidgetItem* item, int column);
    void showItemContextMenu(ProjectTree::ProjectNode type, QPoint pos, QUuid id);

private:
    QTreeWidgetItem* group(int kind) const;
    static QTreeWidgetItem* newLeaf(const QString& name, const QUuid& id);

    QTreeWidgetItem* m_root = nullptr;
};
