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

// Bytes the heap has handed out and not had back.
qint64 heapInUse()
{
    return qint64(mallinfo2().uordblks);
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
