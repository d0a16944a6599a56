// How fast the map canvas draws and edits random maps of 256², 1024² and 4096² cells in a
// 1600 x 1000 grid at zoom 1 and 4, and what a long undo history of one-cell steps holds.
// A plain program; prints its figures.
#include "editors/map/mapgrid.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/tileset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QUndoStack>

#include <malloc.h>

#include <cstdio>

namespace {

using MapEditor::MapGrid;

// Bytes in use according to glibc's allocator. Blocks that malloc maps directly from the system
// are counted in another field and do not show here.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

TileMap::Rows randomRows(int side, QRandomGenerator& random)
{
    TileMap::Rows rows(side, TileMap::Row(side));
    for (TileMap::Row& row : rows) {
        TileMap::TileData* cells = row.data();
        for (int x = 0; x < side; ++x) {
            // One random word fills a whole cell from separate bits. For example 0x12105 gives
            // index 5, the first flag set and the next two clear, the value 2 from bits 12 to 15,
            // and false for the last field because bit 16 is set.
            const quint32 bits = random.generate();
            cells[x] = TileMap::TileData{int(bits & 0xFF),         (bits & 0x100) != 0,
                                         (bits & 0x200) != 0,      (bits & 0x400) != 0,
                                         int((bits >> 12) & 0x0F), (bits & 0x10000) == 0};
        }
    }
    return rows;
}

// The event is handled before this returns, so a timer around the call covers the grid's whole
// reaction, and moves are not merged as queued ones may be. `button` is the one that changed and
// `buttons` those held afterwards: a drag move passes none and left, a release left and none.
void send(MapGrid& grid, QEvent::Type type, QPoint position, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(position), QPointF(grid.mapToGlobal(position)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&grid, &event);
}

// One paint of the grid into an image of its size, as the window system would ask for it.
double repaintMs(MapGrid& grid, QImage& target)
{
    QElapsedTimer timer;
    timer.start();
    grid.render(&target);
    return msSince(timer);
}

// Reads the clock once around all runs, so `runs` must be above zero.
double averageRepaintMs(MapGrid& grid, QImage& target, int runs)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i) {
        grid.render(&target);
    }
    return msSince(timer) / runs;
}

// A random map of side² cells over 256 patterned tiles, shown in a 1600 x 1000 grid.
struct Scene
{
    Scene(int side, int zoom, QRandomGenerator& random)
    {
        palette = project.createPalette(CreateAction::StandardNext, QStringLiteral("colours"));
        tiles = project.createTileSet(QStringLiteral("tiles"), palette->id(), 256);
        for (int i = 0; i < tiles->count(); ++i) {
            QImage* image = tiles->tileImage(i);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    image->setPixel(x, y, uint((i * 7 + x + y * 3) & 0xFF));
                }
            }
        }
        map = project.createMap(QStringLiteral("bench"), tiles->id(), QSize(side, side));
        map->tileLayer()->setState(randomRows(side, random));
        grid.setUndoStack(&stack);
        grid.setFixedSize(1600, 1000);
        grid.show();
        // Handles the show while the grid has no map yet. The map is set afterwards, which leaves
        // its first drawing for the caller to time.
        QApplication::processEvents();
        grid.setMap(map);
        grid.setZoom(zoom);
    }

    // Members are destroyed from the last to the first, so the grid goes before the undo stack and
    // the project it works on.
    Project project;
    QPointer<Palette> palette;
    QPointer<TileSet> tiles;
    QPointer<Map> map;
    QUndoStack stack;
    MapGrid grid;
    QImage target{1600, 1000, QImage::Format_ARGB32_Premultiplied};
};

// Takes the figures in an order that matters: the first paint before the steady ones, then a tile
// change, a long stroke and a single undone click, each followed by the paint it causes. With
// `print` false all of this still runs and only the output is dropped.
void benchSize(int side, int zoom, QRandomGenerator& random, bool print = true)
{
    Scene scene(side, zoom, random);
    MapGrid& grid = scene.grid;
    QUndoStack& stack = scene.stack;
    QImage& target = scene.target;
    const QPointer<Map>& map = scene.map;
    const QPointer<TileSet>& tiles = scene.tiles;
    grid.setCurrentTileIndex(17);
    const QSize range = grid.viewMetrics().scrollRange(map->tileLayer()->size());
    // Moves to the middle of the range, so that a large map is measured away from its edges.
    grid.setHorizontalScrollPosition(range.width() / 2);
    grid.setVerticalScrollPosition(range.height() / 2);

    const double firstAfterLoad = repaintMs(grid, target);
    const double steady = averageRepaintMs(grid, target, 20);
    // No pixel is changed; the notice alone is what the next paint has to answer.
    tiles->notifyImageChanged(3);
    const double firstAfterTileEdit = repaintMs(grid, target);

    // Draw moves with the left button held, each writing one new cell; no paint in between.
    const QRect area = grid.viewMetrics().mapArea();
    const int k = grid.viewMetrics().cellSize();
    // Half a cell in from the corner. Later points add whole multiples of k and so keep this place
    // inside their cells.
    const QPoint start = area.topLeft() + QPoint(k / 2, k / 2);
    send(grid, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    send(grid, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    constexpr int moves = 400;
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= moves; ++i) {
        // Fills rows of 40 cells: move 39 is at column 39 of row 0, move 40 at column 0 of row 1,
        // and move 400 at column 0 of row 10. The map area must therefore hold at least 40 x 11
        // cells.
        const QPoint at = start + QPoint((i % 40) * k, (i / 40) * k);
        send(grid, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    const double moveMs = msSince(timer) / moves;
    timer.restart();
    // Timed apart from the moves, as the release ends the stroke and may cost far more than one
    // move.
    send(grid, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    const double releaseMs = msSince(timer);
    const double afterStroke = repaintMs(grid, target);

    // One-cell steps, each undone on its own.
    grid.setCurrentTileIndex(42);
    const QPoint cell = start + QPoint(3 * k, 2 * k);
    send(grid, QEvent::MouseMove, cell, Qt::NoButton, Qt::NoButton);
    send(grid, QEvent::MouseButtonPress, cell, Qt::LeftButton, Qt::LeftButton);
    send(grid, QEvent::MouseButtonRelease, cell, Qt::LeftButton, Qt::NoButton);
    // Paints the clicked cell now, so that the paint after the undo answers for the undo alone.
    grid.render(&target);
    timer.restart();
    stack.undo();
    const double undoMs = msSince(timer);
    const double afterUndo = repaintMs(grid, target);

    if (!print) {
        return;
    }
    std::printf("%4d² zoom %d  first paint %6.2f ms, paint %5.2f ms, after tile edit %6.2f ms; "
                "draw move %6.3f ms (release %5.2f ms, paint %5.2f ms); one-cell undo %5.3f ms + "
                "paint %5.2f ms; %d chunks drawn\n",
                side, zoom, firstAfterLoad, steady, firstAfterTileEdit, moveMs, releaseMs,
                afterStroke, undoMs, afterUndo, map->tileLayer()->drawnChunkCount());
    std::fflush(stdout);
}

// 1000 one-cell steps on 1024², a click each, as the undo stack keeps them.
void benchHistory(QRandomGenerator& random)
{
    constexpr int side = 1024;
    constexpr int steps = 1000;
    Scene scene(side, 1, random);
    MapGrid& grid = scene.grid;
    const QUndoStack& stack = scene.stack;
    // Whatever the first paint allocates must exist before the heap is read, or it would be
    // counted as history.
    grid.render(&scene.target);

    const QRect area = grid.viewMetrics().mapArea();
    const size_t before = heapInUse();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < steps; ++i) {
        // Changes the tile from click to click, so that a cell hit twice is unlikely to be given
        // what it already holds.
        grid.setCurrentTileIndex(i % 256);
        const QPoint at(area.left() + int(random.bounded(area.width())),
                        area.top() + int(random.bounded(area.height())));
        send(grid, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        send(grid, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(grid, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    const double ms = msSince(timer);
    // The growth of the whole heap over the clicks, so it includes anything else they left
    // allocated. The number of steps printed beside it is read from the stack, not taken from the
    // number of clicks.
    const double mib = double(heapInUse() - before) / (1024.0 * 1024.0);
    std::printf("%d one-cell steps on %d²: %d on the stack, %.1f MiB held, %.3f ms a step\n", steps,
                side, stack.count(), mib, ms / steps);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // One generator with a fixed seed feeds all the runs in turn. Adding, dropping or reordering a
    // size changes the random maps of those after it.
    QRandomGenerator random(4321);
    // One-time costs of the first paint (fonts, glyphs) belong to no map size.
    benchSize(64, 1, random, false);
    for (int side : {256, 1024, 4096}) {
        for (int zoom : {1, 4}) {
            benchSize(side, zoom, random);
        }
    }
    // Runs last and builds its own scene, so the scenes above are already gone when it reads the
    // heap.
    benchHistory(random);
    return 0;
}
