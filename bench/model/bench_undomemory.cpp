// Memory held by long series of undo steps: every step keeps whole states, which share
// their data with the model until a part of it changes.
#include "model/editrecorder.h"
#include "model/map.h"
#include "model/mapeditcommand.h"
#include "model/palette.h"
#include "model/pixeleditcommand.h"
#include "model/project.h"
#include "model/tileset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <QUndoStack>

#include <malloc.h>

namespace {

// Bytes the heap has handed out and not had back, large mapped blocks included.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

void report(const char* what, qint64 bytes, int steps, qint64 elapsedMs)
{
    out() << what << ": " << QString::number(bytes / 1048576.0, 'f', 2) << " MiB held, "
          << bytes / steps << " bytes per step, " << elapsedMs << " ms" << Qt::endl;
}

void mapEdits()
{
    constexpr int side = 256;
    constexpr int steps = 1000;
    TileMap tiles(side, side);
    TileMap objects(side, side);
    Map map(QStringLiteral("bench"));
    map.setTileMaps(&tiles, &objects);
    QRandomGenerator random(7);
    // The layer draws its cached picture at the first edit; that is the map's, not undo's.
    map.setTile(QPoint(0, 0), TileMap::TileData{1, false, false, false, 0, true});

    const qint64 start = heapInUse();
    QUndoStack stack;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < steps; ++i) {
        const Map::State before = map.state();
        TileMap::TileData cell;
        cell.index = i % 512;
        cell.set = true;
        map.setTile(QPoint(random.bounded(side), random.bounded(side)), cell);
        stack.push(new MapEditCommand(QStringLiteral("Edit"), &map, before, map.state()));
    }
    const qint64 pushMs = timer.elapsed();
    report("1000 map edits, 256x256 map", heapInUse() - start, steps, pushMs);

    timer.restart();
    while (stack.canUndo())
        stack.undo();
    while (stack.canRedo())
        stack.redo();
    out() << "  undo and redo of all of them: " << timer.elapsed() << " ms" << Qt::endl;

    const qint64 beforeCopy = heapInUse();
    TileMap::Rows copy = tiles.cells();
    copy[0][0].index = 1; // detach the outer list and one row only
    out() << "  for scale, one layer of the map: "
          << QString::number(qint64(side) * side * sizeof(TileMap::TileData) / 1048576.0, 'f', 2)
          << " MiB of cells; a one-cell change of a shared copy: " << heapInUse() - beforeCopy
          << " bytes" << Qt::endl;
}

// Structural edits of a 512-tile set that a 256 x 256 map is drawn with, recorded by the
// edit recorder: each step holds the tiles and the map before and after.
void tileSetEdits()
{
    constexpr int steps = 1000;
    Project project;
    const QPointer<Palette> palette =
        project.createPalette(CreateAction::StandardNext, QStringLiteral("colours"));
    const QPointer<TileSet> tiles = project.createTileSet(QStringLiteral("tiles"), palette->id());
    const QPointer<Map> map =
        project.createMap(QStringLiteral("map"), tiles->id(), QSize(256, 256));
    QRandomGenerator random(11);
    for (int i = 0; i < tiles->count(); ++i) {
        QImage image = *tiles->tileImage(i);
        image.setPixel(i % 8, i / 64, uint(1 + i % 255));
        tiles->setImage(i, image);
    }
    // The map shows tiles 0 to 3 only, so most moves leave its cells alone.
    for (int y = 0; y < 256; ++y)
        map->fillTiles(QRect(0, y, 256, 1), y % 4, false, false, false, true);

    QUndoStack stack;
    EditRecorder recorder(&project, [&stack](const QUuid&) { return &stack; });
    const qint64 start = heapInUse();
    QElapsedTimer timer;
    timer.start();
    // Short moves: a map follows a move swap by swap, scanning all its cells for each.
    for (int i = 0; i < steps; ++i) {
        const int from = 4 + random.bounded(500);
        tiles->moveTile(from, from + 1 + random.bounded(7));
    }
    const qint64 elapsed = timer.elapsed();
    report("1000 tile moves, 512-tile set under a 256x256 map", heapInUse() - start, stack.count(),
           elapsed);
    out() << "  steps recorded: " << stack.count() << Qt::endl;

    timer.restart();
    while (stack.canUndo())
        stack.undo();
    out() << "  undo of all of them: " << timer.elapsed() << " ms" << Qt::endl;
}

// Pixel edits of single tiles, as the tile editor pushes them.
void tilePixelEdits()
{
    constexpr int steps = 1000;
    TileSet tiles(512);
    QRandomGenerator random(13);
    QUndoStack stack;
    const QString key = tiles.id().toString(QUuid::WithBraces) + QStringLiteral(":%1");
    const qint64 start = heapInUse();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < steps; ++i) {
        const int index = random.bounded(512);
        const QImage before = *tiles.tileImage(index);
        QImage after = before;
        after.setPixel(random.bounded(8), random.bounded(8), uint(random.bounded(256)));
        tiles.setImage(index, after);
        auto apply = [&tiles, index](const QImage& image) { tiles.setImage(index, image); };
        stack.push(new PixelEditCommand(QStringLiteral("Draw"), before, after, apply,
                                        key.arg(index), PixelEditCommand::NoMerge));
    }
    report("1000 tile pixel edits, 512-tile set", heapInUse() - start, steps, timer.elapsed());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    mapEdits();
    tileSetEdits();
    tilePixelEdits();
    return 0;
}
