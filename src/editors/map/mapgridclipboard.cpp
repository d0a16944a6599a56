// The map canvas's selection: select all and none, copy, cut, paste, clear, fill, copy as image,
// copy to a new map, and the context menu that offers some of them. Only the tile layer takes
// part.
#include "editors/map/mapgrid.h"

#include "model/tileset.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace MapEditor {

namespace {

// Copy as Image refuses pictures beyond these, which would take gigabytes to build and paste.
constexpr qint64 maximumImageSide = 8192;
// Compared with width times height, so it bounds the pixel count of the picture.
constexpr qint64 maximumImageBytes = 64 * 1024 * 1024;

} // namespace

// Needs m_contextMenu to exist already. No entry is disabled here: each handler checks for itself
// that there is a tile layer and a selection, and does nothing otherwise.
void MapGrid::buildContextMenu()
{
    m_contextMenu->addAction(QStringLiteral("Cut"), this, &MapGrid::cut);
    m_contextMenu->addAction(QStringLiteral("Copy"), this, &MapGrid::copy);
    m_contextMenu->addAction(QStringLiteral("Copy to new map"), this, &MapGrid::mapFromSelection);
    m_contextMenu->addAction(QStringLiteral("Copy as Image"), this, &MapGrid::copyAsImage);
    m_contextMenu->addAction(QStringLiteral("Fill"), this, &MapGrid::fillSelection);
}

void MapGrid::selectAll()
{
    if (!tileLayer()) {
        return;
    }
    setMode(Brimlark::Ui::Select);
    // Set after the mode change, so the whole layer ends up selected whatever setMode does to the
    // selection.
    m_selection = layerRect();
    update();
}

void MapGrid::selectNone()
{
    hideRubberBand();
    m_selection = QRect();
    update();
}

void MapGrid::copy()
{
    const TileMap* layer = tileLayer();
    if (!layer || m_selection.isEmpty()) {
        return;
    }
    // Kept by value because the mode change below may alter m_selection, while the paste rectangle
    // must match what went to the clipboard.
    const QRect copied = m_selection;
    QGuiApplication::clipboard()->setMimeData(layer->toMimeData(copied));
    update();
    setMode(m_previousMode);
    m_pasteRect = copied;
}

void MapGrid::cut()
{
    if (!tileLayer()) {
        return;
    }
    // This outer bracket makes copying and clearing one undo step. The inner "Clear" bracket only
    // lowers the depth from 2 to 1, so the step is named "Cut". With an empty selection the map
    // stays unchanged and no step is pushed.
    beginEdit();
    const QRect kept = m_selection;
    copy();
    // Puts back the rectangle to clear, in case the mode switch inside copy() changed it.
    m_selection = kept;
    if (!m_selection.isEmpty()) {
        beginEdit();
        m_map->fillTiles(m_selection, 0, false, false, false, true);
        endEdit(QStringLiteral("Clear"));
        update();
    }
    hideRubberBand();
    m_selection = QRect();
    endEdit(QStringLiteral("Cut"));
}

void MapGrid::startPaste()
{
    setMode(Brimlark::Ui::Paste);
}

// Writes tile 0 over the selection, which stays in place. Clearing cells that already hold this
// changes nothing, so it adds no undo step.
void MapGrid::clearSelection()
{
    if (!tileLayer() || m_selection.isEmpty()) {
        return;
    }
    beginEdit();
    m_map->fillTiles(m_selection, 0, false, false, false, true);
    endEdit(QStringLiteral("Clear"));
    update();
}

void MapGrid::fillSelection()
{
    if (!tileLayer() || m_selection.isEmpty() || m_tileIndex < 0) {
        return;
    }
    beginEdit();
    m_map->fillTiles(m_selection, m_tileIndex, m_rotate, m_flip, m_mirror, true);
    endEdit(QStringLiteral("Fill"));
    update();
}

void MapGrid::copyAsImage()
{
    TileMap* layer = tileLayer();
    if (!layer || m_selection.isEmpty()) {
        return;
    }
    // Widened to 64 bits before multiplying, so a huge selection cannot overflow and slip past the
    // limits. At 8 pixels a cell, 1024 cells give 8192 and pass; 1025 give 8200 and are refused
    // before any image is built.
    const qint64 width = qint64(m_selection.width()) * ViewMetrics::MapPixelsPerCell;
    const qint64 height = qint64(m_selection.height()) * ViewMetrics::MapPixelsPerCell;
    if (width > maximumImageSide || height > maximumImageSide ||
        width * height > maximumImageBytes) {
        emit statusMessage(QStringLiteral("The selection is too large to copy as an image"));
        return;
    }
    QImage image =
        layer->regionImage(m_selection, ViewMetrics::MapPixelsPerCell, m_transparencyIndex);
    if (image.isNull()) {
        return;
    }
    const TileSet* tiles = m_map->tileSet();
    image.setText(QStringLiteral("paletteid"),
                  tiles ? tiles->paletteId().toString(QUuid::WithBraces) : QUuid().toString());
    QGuiApplication::clipboard()->setImage(image);
}

void MapGrid::mapFromSelection()
{
    if (!tileLayer() || m_selection.isEmpty()) {
        return;
    }
    // Read before copy(), whose mode change may alter the selection. The signal comes last, so
    // directly connected receivers find the tiles already on the clipboard.
    const QSize size = m_selection.size();
    copy();
    emit createMapFromSelection(m_map->id(), size);
}

} // namespace MapEditor
