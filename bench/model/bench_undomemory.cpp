// Memory held by long series of undo steps: every step keeps whole states, which share
// their data with the model until a part of it changes.
#include "model/map.h"
#include "model/mapeditcommand.h"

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

} // namespace

int main()
{
    mapEdits();
    return 0;
}
