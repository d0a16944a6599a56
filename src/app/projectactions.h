#pragma once

#include "app/documentviews.h"
#include "app/projecttree.h"
#include "editors/pixel/spritedialog.h"
#include "widgets/messagedialog.h"

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSize>
#include <QUuid>

class DocumentController;
class Project;
class ProjectController;
class QFileInfo;
class QWidget;

// Carries out the requests to create, copy, delete and import project items that come from
// the menus, the project browser and a map page: asks the open project to do the work, then
// points the docks and menus at the new item, or, after a delete, closes its tab, gives every
// dock and menu that showed it nothing and drops its undo stack.
class ProjectActions : public QObject
{
    Q_OBJECT

public:
    ProjectActions(QWidget* window, const DocumentViews& views,
                   ProjectController* projectController, DocumentController* documentController);
    ~ProjectActions() override;

    MessageDialog* messageDialog() { return &m_messageDialog; }
    QMessageBox* messageBox() { return &m_messageBox; }

public slots:
    void createTileSet(QString name, QUuid paletteId, int tileCount, bool hiRes);
    void createMap(QString name, QUuid tileSetId, QSize& size);
    void createBlocks(QString name, QUuid tileSetId);
    void createSprites(SpriteDialog::CreateOptions options, QString name, QUuid paletteId);
    // Does nothing when the source map is gone.
    void createMapFromSelection(QUuid mapId, QSize size);
    void copyItem(ProjectTree::ProjectNode node, QUuid id);
    void deleteItem(ProjectTree::ProjectNode node, QUuid id);
    void importMap(QString filePath);

private:
    using Created = QList<QPair<ProjectTree::ProjectNode, QUuid>>;

    Project* project() const;
    void showTileSet(const QUuid& tileSetId);
    void deletePalette(Project* project, const QUuid& id);
    void deleteTileSet(Project* project, const QUuid& id);
    void deleteBlocks(Project* project, const QUuid& id);
    void deleteSpriteBank(Project* project, const QUuid& id);
    void deleteMap(Project* project, const QUuid& id);
    // The tab, the undo stack and the browser leaf of an item about to go.
    void forget(ProjectTree::ProjectNode node, const QUuid& id);

    void importMapData(const QFileInfo& file);
    void importImage(const QFileInfo& file);
    // Removes what a failed import made, newest first, and tells why it stopped.
    void importFailed(const QString& reason, const Created& created = {});

    QWidget* m_window;
    DocumentViews m_views;
    ProjectController* m_projectController;
    DocumentController* m_documentController;
    MessageDialog m_messageDialog;
    QMessageBox m_messageBox;
};
