#pragma once

#include "model/project.h"
#include "widgets/mapdialog.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QUuid>

// Asks for a new map, picks a file of Next map data or a picture for the project actions to
// import, and exports the current map's tile layer. The current map is the one whose page the
// document controller last made active.
class MapMenu : public QMenu
{
    Q_OBJECT

public:
    explicit MapMenu(QWidget* parent);
    ~MapMenu() override;

    // Enables the menu and "Import" only for a live project, and forgets the current map.
    void setProject(QPointer<Project> project);
    QUuid mapId() const { return m_mapId; }

    MapDialog* mapDialog() { return &m_mapDialog; }
    QFileDialog* exportDialog() { return &m_exportDialog; }
    QFileDialog* importDialog() { return &m_importDialog; }

signals:
    void create(QString name, QUuid tileSetId, QSize& size);
    void importRequested(QString filePath);

public slots:
    void displayMapDialog();
    // "Export" is enabled exactly for a non-null id; neither project nor map is looked at.
    void setMap(QUuid mapId);
    void exportMap();

private slots:
    void showExportDialog();
    void showImportDialog();
    void importAccepted();

private:
    QActionGroup m_mapGroup;
    QAction m_newMap;
    QAction m_export;
    QAction m_import;
    MapDialog m_mapDialog;
    QFileDialog m_exportDialog;
    QFileDialog m_importDialog;
    QPointer<Project> m_project;
    QUuid m_mapId;
};
