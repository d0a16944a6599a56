#pragma once

#include "app/projecttree.h"
#include "widgets/dockwidget.h"

#include <QPointer>
#include <QUuid>

class MapObjects;
class Project;
class QTreeWidgetItem;

// The "Project" dock: lists the open project's assets, renames them in place and turns the
// tree's double-clicks and context-menu choices into typed requests for the rest of the shell.
// It fills itself when a project is set and then follows only the project's creation signals.
class ProjectWindow : public DockWidget
{
    Q_OBJECT

public:
    explicit ProjectWindow(QWidget* parent);

    ProjectTree* tree() const { return m_tree; }

signals:
    void selectedPaletteChanged(QUuid id);
    void selectedTileSetChanged(QUuid id);
    void selectedBlocksChanged(QUuid id);
    void selectedSpritesChanged(QUuid id);
    void selectedMapChanged(QUuid id);
    void selectedImageChanged(QUuid id);
    void deleteItemTriggered(ProjectTree::ProjectNode node, QUuid id);
    void copyItemTriggered(ProjectTree::ProjectNode node, QUuid id);

public slots:
    void newProject(QString name);
    // A null project leaves the tree as it is.
    void setProject(QPointer<Project> project);
    void removeItem(ProjectTree::ProjectNode node, QUuid id);

private slots:
    void itemDoubleClicked(ProjectTree::ProjectNode node, QUuid id);
    void itemEdited(QTreeWidgetItem* item, int column);

private:
    template <typename Asset>
    void addLeaf(const QPointer<Asset>& asset, ProjectTree::ProjectNode kind);
    template <typename Asset>
    void addAll(const QList<QPointer<Asset>>& assets, ProjectTree::ProjectNode kind);
    // Adds each asset the project creates from now on.
    template <typename Asset>
    void follow(Project* project, void (Project::*created)(QPointer<Asset>),
                ProjectTree::ProjectNode kind);
    void addBlocks(QPointer<MapObjects> blocks);

    QPointer<Project> m_project;
    ProjectTree* m_tree;
};
