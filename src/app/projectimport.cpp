// Importing a set of Next map files or a picture as a palette, a tile set and a map.

#include "app/documentcontroller.h"
#include "app/projectactions.h"
#include "app/projectcontroller.h"
#include "app/projectwindow.h"
#include "model/imageslicer.h"
#include "model/map.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/tile.h"
#include "model/tileset.h"
#include "widgets/mapsizelimit.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProgressDialog>

namespace {

// The size of each imported tile set, and so also the limit on the different tiles a picture may
// need: 512 are accepted, 513 are refused.
constexpr int importedTiles = 512;

} // namespace

void ProjectActions::importMap(QString filePath)
{
    if (!project()) {
        return;
    }
    const QFileInfo file(filePath);
    const QString suffix = file.suffix().toLower();
    // Any one of the four files stands for the whole set, so picking the tiles or the palette
    // imports the same map. The suffix is compared in lower case; every other suffix is tried as a
    // picture.
    if (suffix == QLatin1String("nxm") || suffix == QLatin1String("nxt") ||
        suffix == QLatin1String("nxp") || suffix == QLatin1String("nxb")) {
        importMapData(file);
    } else {
        importImage(file);
    }
}

void ProjectActions::importFailed(const QString& reason, const Created& created)
{
    Project* open = project();
    // Walks the list backwards because later items refer to earlier ones: the map goes before its
    // tile set, and the tile set before its palette. With an empty list, or no open project, only
    // the message is shown.
    for (auto it = created.crbegin(); open && it != created.crend(); ++it) {
        m_documentController->removeUndoStack(it->second);
        m_views.projectWindow->removeItem(it->first, it->second);
        switch (it->first) {
        case ProjectTree::MapNode:
            open->deleteMap(it->second);
            break;
        case ProjectTree::TileSetNode:
            open->deleteTileSet(it->second);
            break;
        case ProjectTree::PaletteNode:
            open->deletePalette(it->second);
            break;
        default:
            break;
        }
    }
    m_messageBox.setText(QStringLiteral("Import Incomplete"));
    m_messageBox.setInformativeText(reason);
    // Returns at once and does not wait for the user to close the box.
    m_messageBox.open();
}

void ProjectActions::importMapData(const QFileInfo& file)
{
    const QString stem = file.dir().path() + QDir::separator() + file.completeBaseName();
    const QString palettePath = stem + QStringLiteral(".nxp");
    const QString tilesPath = stem + QStringLiteral(".nxt");
    const QString mapPath = stem + QStringLiteral(".nxm");
    const QString blocksPath = stem + QStringLiteral(".nxb");
    // All four files are checked before anything is created, so a missing one leaves nothing to
    // undo. For "Level.nxt" they are Level.nxp, Level.nxt, Level.nxm and Level.nxb in the same
    // folder.
    for (const QString& path : {palettePath, tilesPath, mapPath, blocksPath}) {
        if (!QFileInfo::exists(path)) {
            importFailed(QStringLiteral("Some of the required files are missing"));
            return;
        }
    }
    Project* open = project();
    const QString name = file.completeBaseName();
    Created created;

    const QPointer<Palette> palette = open->createPalette(CreateAction::Blank, name);
    // Noted before the data is read, so that a failing read removes this item too. The same holds
    // for the tile set and the map below: a map that cannot be read takes all three away.
    created << qMakePair(ProjectTree::PaletteNode, palette->id());
    if (!palette->importData(palettePath)) {
        importFailed(QStringLiteral("Could not import the palette data"), created);
        return;
    }
    const QPointer<TileSet> tileSet = open->createTileSet(name, palette->id(), importedTiles);
    created << qMakePair(ProjectTree::TileSetNode, tileSet->id());
    if (!tileSet->importNxt(tilesPath)) {
        importFailed(QStringLiteral("Could not import the tile data"), created);
        return;
    }
    const QPointer<Map> map = open->createMap(name, tileSet->id(), QSize(1, 1));
    created << qMakePair(ProjectTree::MapNode, map->id());
    if (!map->importBlockMap(mapPath, blocksPath)) {
        importFailed(QStringLiteral("Could not import the map data"), created);
    }
}

void ProjectActions::importImage(const QFileInfo& file)
{
    QImage picture;
    if (!picture.load(file.filePath())) {
        importFailed(QStringLiteral("Could not read the image file"));
        return;
    }
    ImageSlicer slicer(picture);
    if (slicer.cellCount() == 0) {
        importFailed(QStringLiteral("The image is smaller than one 8 × 8 tile"));
        return;
    }
    // The project file cannot hold a wider map; refuse before the slicing work.
    if (!MapSizeLimit::allows(slicer.size())) {
        importFailed(QStringLiteral("Cannot import the image as it would need a map larger "
                                    "than 9999 × 9999 cells"));
        return;
    }

    int unique = 0;
    {
        // Window-modal to the main window: it runs the event loop while slicing.
        QProgressDialog progress(QStringLiteral("Processing image"), QStringLiteral("Cancel"), 0,
                                 slicer.cellCount(), m_window);
        progress.setCancelButton(nullptr);
        progress.setWindowModality(Qt::WindowModal);
        // Each report moves the bar, and setValue on a window-modal progress dialog also processes
        // events. That keeps the window painted, but it lets other work run in the middle of the
        // slicing. The enclosing block destroys the dialog before any message box opens.
        connect(&slicer, &ImageSlicer::processed, &progress, &QProgressDialog::setValue);
        unique = slicer.sliceTiles();
    }
    // A negative result stands for too many colours and not for a count, so it is tested before
    // the comparison with the tile limit.
    if (unique < 0) {
        importFailed(QStringLiteral("The image has more colours than the tile banks can hold"));
        return;
    }
    if (unique > importedTiles) {
        importFailed(QStringLiteral("Cannot import the image as it would need more than 512 "
                                    "tiles\n%1 required")
                         .arg(unique));
        return;
    }
    // The project may have closed while the event loop ran.
    Project* open = project();
    if (!open) {
        return;
    }

    const QString name = file.baseName();
    Palette colours;
    const QList<QRgb> banks = slicer.palette();
    // Stops at the shorter of the two; entries without a colour from the picture stay as the
    // Palette constructor left them.
    for (int i = 0; i < Palette::Size && i < banks.size(); ++i) {
        colours.setColour(i, QColor::fromRgb(banks.at(i)), false);
    }
    // Filled before it joins the project, so that the colours record no undo steps.
    const QPointer<Palette> palette = open->createPalette(CreateAction::Blank, name);
    palette->copyFrom(&colours);

    const QPointer<TileSet> tileSet = open->createTileSet(name, palette->id(), importedTiles);
    // Tile i of the slicer becomes tile i of the set, which is what lets the cells below use their
    // index unchanged. Tiles from unique up to 511 are not touched.
    for (int i = 0; i < unique; ++i) {
        Tile* tile = tileSet->tile(i);
        tile->setOffset(slicer.tileOffset(i));
        tile->setImage(slicer.tileImageWithOffset(i));
    }

    const QSize size = slicer.size();
    const QPointer<Map> map = open->createMap(name, tileSet->id(), size);
    const QList<ImageSlicer::CellEntry> cells = slicer.cells();
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // The cells lie row by row: in a map 4 cells wide, x = 1 and y = 2 give entry 2 * 4 +
            // 1 = 9.
            const ImageSlicer::CellEntry& cell = cells.at(y * size.width() + x);
            TileMap::TileData data;
            data.index = cell.index;
            // The variant is a set of bits: 1 for flip, 2 for mirror, 4 for rotate. A variant of 5
            // is 4 + 1, so the cell is rotated and flipped but not mirrored; 0 leaves the tile as
            // it is stored.
            data.rotate = cell.variant & 4;
            data.flip = cell.variant & 1;
            data.mirror = cell.variant & 2;
            // The same offset that the tile itself was given above, so a cell and its tile agree
            // on which part of the palette they use.
            data.paletteOffset = slicer.tileOffset(cell.index);
            data.set = true;
            map->setTile(QPoint(x, y), data);
        }
    }
}
