// How much a map snapshot costs: taking one, comparing two, and the memory a long undo
// history of one-cell edits holds. A plain program; prints its figures.
#include "model/map.h"
#include "model/project.h"
#include "model/tilemap.h"
#include "model/tileset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <malloc.h>

#include <cstdio>

namespace {

constexpr int Side = 256;
constexpr int Steps = 1000;

// The index stays below 256, the size of the tile set made in main; fields not assigned here keep
// their initial values.
TileMap::TileData randomCell(QRandomGenerator& random)
{
    TileMap::TileData cell;
    cell.index = int(random.bounded(256));
    cell.paletteOffset = int(random.bounded(16));
    cell.flip = random.bounded(2) == 1;
    cell.set = true;
    return cell;
}

QPoint randomPoint(QRandomGenerator& random)
{
    return QPoint(int(random.bounded(Side)), int(random.bounded(Side)));
}

// The C library's count of heap bytes in use; only the difference between two readings is
// reported.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

template <typename F> double microsecondsPerRun(int runs, F&& body)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i) {
        body();
    }
    // Nanoseconds over 1000, then over the runs: 1000 runs in 5,000,000 ns give 5 us. The number
    // of runs must not be zero.
    return double(timer.nsecsElapsed()) / 1000.0 / runs;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QRandomGenerator random(1234);

    Project project;
    const QPointer<TileSet> tiles = project.createTileSet(QStringLiteral("tiles"), QUuid(), 256);
    const QPointer<Map> map =
        project.createMap(QStringLiteral("bench"), tiles->id(), QSize(Side, Side));
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            map->setTile(QPoint(x, y), randomCell(random));
        }
    }

    const Map::State reference = map->state();
    // Volatile makes every store happen, so the optimiser cannot drop the results being timed.
    volatile bool sink = false;
    const double take = microsecondsPerRun(1000, [&] { sink = map->state().sprites.isEmpty(); });
    // Taken with no edit since the reference, so the next figure is for two equal states.
    const Map::State same = map->state();
    const double compareSame = microsecondsPerRun(1000, [&] { sink = same == reference; });
    map->setTile(QPoint(17, 99), randomCell(random));
    const Map::State edited = map->state();
    const double compareEdited = microsecondsPerRun(1000, [&] { sink = edited == reference; });
    // Worst case: equal content in rows that share nothing, compared cell by cell.
    Map::State unshared = reference;
    // Looping by non-const reference detaches the outer list from the reference's, and building a
    // row from iterators allocates new storage, so the equality test finds no shared pointer to
    // stop at.
    for (TileMap::Row& row : unshared.tileCells) {
        row = TileMap::Row(row.cbegin(), row.cend());
    }
    for (TileMap::Row& row : unshared.objectCells) {
        row = TileMap::Row(row.cbegin(), row.cend());
    }
    const double compareUnshared = microsecondsPerRun(100, [&] { sink = unshared == reference; });
    const double editAndTake = microsecondsPerRun(1000, [&] {
        // This state still shares its data with the map during the edit, so the write has to copy
        // what it touches; that copy is part of the figure.
        const Map::State before = map->state();
        map->setTile(randomPoint(random), randomCell(random));
        sink = map->state() != before;
    });
    (void)sink;

    // An undo history: one state after each one-cell edit.
    const size_t heapBefore = heapInUse();
    QList<Map::State> history;
    // Reserved after the first heap reading, so the list's own array counts as held memory, and it
    // does not grow inside the timed loop.
    history.reserve(Steps);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Steps; ++i) {
        map->setTile(randomPoint(random), randomCell(random));
        history.append(map->state());
    }
    const double historyMs = double(timer.nsecsElapsed()) / 1e6;
    const double historyMb = double(heapInUse() - heapBefore) / (1024.0 * 1024.0);
    // Two layers of 65,536 cells over 1000 steps come to 125 MB per byte of cell size: a 12-byte
    // cell would give 1500 MB.
    const double fullCopyMb =
        2.0 * Side * Side * sizeof(TileMap::TileData) * Steps / (1024.0 * 1024.0);

    std::printf("map %dx%d, %zu bytes per cell\n", Side, Side, sizeof(TileMap::TileData));
    std::printf("take state:                 %8.2f us\n", take);
    std::printf("compare equal states:       %8.2f us\n", compareSame);
    std::printf("compare after one edit:     %8.2f us\n", compareEdited);
    std::printf("compare unshared equal:     %8.2f us\n", compareUnshared);
    std::printf("state, edit, state, compare:%8.2f us\n", editAndTake);
    std::printf("%d one-cell snapshots:    %8.2f ms, %.1f MB held (deep copies: %.0f MB)\n", Steps,
                historyMs, historyMb, fullCopyMb);
    return 0;
}
