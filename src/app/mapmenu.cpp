/*
 * Offers new, import and export actions for maps, each through its own dialog. New maps and
 * imports are only announced by signals for others to carry out, while an export is done here on
 * the map whose id setMap last stored. Both file dialogs open without blocking, so the work
 * continues in the slots tied to their accepted signals.
 */
#include "app/mapmenu.h"

#include "app/filemessages.h"
#include "model/map.h"

MapMenu::MapMenu(QWidget* parent)
    : QMenu(QStringLiteral("Map"), parent)
    , m_mapGroup(this)
    , m_newMap(QStringLiteral("New Map"))
    , m_export(QStringLiteral("Export"))
    , m_import(QStringLiteral("Import"))
    , m_mapDialog(parent)
    , m_exportDialog(parent, QStringLiteral("Export Map Data"))
    , m_importDialog(parent, QStringLiteral("Import Map Data"))
{
    m_newMap.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+M")));
    // The group serves only to enable and disable its actions together; no action excludes
    // another.
    m_mapGroup.setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    m_mapGroup.addAction(&m_export);
    addAction(&m_newMap);
    addSeparator();
    addAction(&m_import);
    addAction(&m_export);

    m_exportDialog.setNameFilter(QStringLiteral("Map Data (*.map)"));
    // Qt drops the leading dot, so a typed "level" becomes "level.map".
    m_exportDialog.setDefaultSuffix(QStringLiteral(".map"));
    m_exportDialog.setAcceptMode(QFileDialog::AcceptSave);
    m_importDialog.setNameFilters(
        {QStringLiteral("Morvane (*.nxm *.nxt *.nxp *.nxb)"),
         QStringLiteral("Image files (*.png *.bmp *.gif *.jpg *.jpeg *.pbm *.pgm *.ppm *.xbm "
                        "*.xpm)")});
    m_importDialog.setAcceptMode(QFileDialog::AcceptOpen);

    connect(&m_newMap, &QAction::triggered, this, &MapMenu::displayMapDialog);
    connect(&m_import, &QAction::triggered, this, &MapMenu::showImportDialog);
    connect(&m_export, &QAction::triggered, this, &MapMenu::showExportDialog);
    // Connected signal to signal: the dialog's values pass straight on to whoever listens to
    // create.
    connect(&m_mapDialog, &MapDialog::accepted, this, &MapMenu::create);
    connect(&m_exportDialog, &QFileDialog::accepted, this, &MapMenu::exportMap);
    connect(&m_importDialog, &QFileDialog::accepted, this, &MapMenu::importAccepted);

    // Starts the menu disabled, with no current map.
    setProject(nullptr);
}

MapMenu::~MapMenu() = default;

void MapMenu::setProject(QPointer<Project> project)
{
    m_project = project;
    setEnabled(!m_project.isNull());
    m_import.setEnabled(!m_project.isNull());
    // An id from the previous project must not survive the change, so export stays off until a map
    // is set again.
    setMap({});
}

void MapMenu::setMap(QUuid mapId)
{
    m_mapId = mapId;
    m_mapGroup.setEnabled(!m_mapId.isNull());
}

void MapMenu::displayMapDialog()
{
    if (m_project) {
        m_mapDialog.show(m_project->tileSets());
    }
}

void MapMenu::showExportDialog()
{
    if (m_project) {
        m_exportDialog.open();
    }
}

void MapMenu::showImportDialog()
{
    if (m_project) {
        m_importDialog.open();
    }
}

void MapMenu::importAccepted()
{
    const QStringList files = m_importDialog.selectedFiles();
    if (!files.isEmpty()) {
        emit importRequested(files.first());
    }
}

void MapMenu::exportMap()
{
    const QStringList files = m_exportDialog.selectedFiles();
    // Checked again because the project or the current map may have changed while the dialog was
    // open.
    if (!m_project || m_mapId.isNull() || files.size() != 1) {
        return;
    }
    const QPointer<Map> map = m_project->map(m_mapId);
    // A map that no longer exists ends the export silently; only a failed write is reported.
    if (map && !map->exportTileMap(files.first())) {
        FileMessages::exportFailed();
    }
}
