/*
 * Wraps the tile grid in a scroll area and keeps the dock, its title and the grid on the same set.
 * setTileSet passes the set on and links its tile changes to a repaint of the grid; the grid's own
 * signals go out again as the tool's, and the zoom and selection calls are forwarded to it.
 */
#include "editors/pixel/tilepickertool.h"

#include "model/tileset.h"

TilePickerTool::TilePickerTool(QWidget* parent)
    : DockWidget(parent)
{
    setObjectName(QStringLiteral("TilePickerTool"));
    setMessage(tr("No active tile set"));
    m_scrollArea.setWidgetResizable(true);
    m_scrollArea.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea.setWidget(&m_grid);
    setContent(&m_scrollArea);
    setWindowTitle(tr("Tiles"));

    connect(&m_grid, &TilePickerGrid::selectedIndexChanged, this,
            &TilePickerTool::selectedTileChanged);
    connect(&m_grid, &TilePickerGrid::itemDoubleClicked, this, &TilePickerTool::tileDoubleClicked);

    // Both inner widgets pass focus on to the dock, so a click on a tile focuses the dock and not
    // the grid.
    m_scrollArea.setFocusProxy(this);
    m_grid.setFocusProxy(this);
    setFocusPolicy(Qt::ClickFocus);
}

// The scroll area and the grid are members: they leave their parents before the base goes.
TilePickerTool::~TilePickerTool() = default;

void TilePickerTool::setTileSet(QPointer<TileSet> tileSet)
{
    // The previous set may live on, and its tile changes must no longer repaint the grid.
    disconnect(m_tileChanged);
    m_tileSet = tileSet;
    m_grid.setTileSet(tileSet);
    if (m_tileSet) {
        // A palette edit announces every tile once per entry: scheduled repaints coalesce.
        m_tileChanged =
            connect(m_tileSet, &TileSet::tileChanged, &m_grid, [this] { m_grid.update(); });
        setWindowTitle(tr("Tiles: %1").arg(m_tileSet->name()));
    } else {
        setWindowTitle(tr("Tiles"));
    }
    setActive(bool(m_tileSet));
}

void TilePickerTool::setSelectedIndex(int index)
{
    m_grid.setSelectedIndex(index);
}

void TilePickerTool::setZoom(int zoom)
{
    m_grid.setZoom(zoom);
}

int TilePickerTool::zoom() const
{
    return m_grid.zoom();
}

QList<QAction*> TilePickerTool::zoomActions() const
{
    return m_grid.zoomActions();
}
