// What a long tile move costs under a 256 x 256 map: the tile set announces the move as one
// neighbour exchange per step, and the map's two layers and the block list follow every one.
// A plain program; prints its figures.
#include "model/animationframe.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/project.h"
#include "model/tileanimation.h"
#include "model/tilemap.h"
#include "model/tileset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Side = 256;
constexpr int Tiles = 512;
constexpr int Runs = 5;

// The tile layer's content: every tile in use, or only the first 16.
enum class Content { AllTiles, FirstSixteen };

struct Scene
{
    Project project;
    QPointer<TileSet> tiles;
    QPointer<Map> map;
    QPointer<MapObjects> blocks;

    explicit Scene(Content content)
    {
        QRandomGenerator random(99);
        tiles = project.createTileSet(QStringLiteral("tiles"), QUuid(), Tiles);
        blocks = project.createBlockList(QStringLiteral("blocks"), tiles->id());
        QList<QPointer<TileAnimation>> doors;
        for (int a = 0; a < 8; ++a) {
            const QPointer<TileAnimation> door = blocks->createAnimation(QString::number(a));
            door->setSize(QSize(2, 2));
            for (int f = 0; f < 4; ++f) {
                const QPointer<AnimationFrame> frame = door->addFrame();
                for (int c = 0; c < 4; ++c) {
                    frame->setIndex(c / 2, c % 2, 16 + int(random.bounded(64)));
                }
            }
            doors.append(door);
        }
        map = project.createMap(QStringLiteral("map"), tiles->id(), QSize(Side, Side));
        const int used = content == Content::AllTiles ? Tiles : 16;
        TileMap::Rows rows(Side, TileMap::Row(Side));
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) {
                const bool wall = x % 16 == 0 || y % 12 == 0;
                const int index = wall ? 1 + (x + y) % 4
                                       : (random.bounded(6) == 0 ? int(random.bounded(used)) : 0);
                rows[y][x] = {index, false, random.bounded(16) == 0, false, 0, true};
            }
        }
        map->tileLayer()->setState(rows);
        for (int p = 0; p < 64; ++p) {
            map->placeAnimation(doors.at(p % doors.size()),
                                QPoint((p % 8) * 32 + 4, (p / 8) * 32 + 4));
        }
        // A map on screen has its picture; the move must drop it.
        map->tileLayer()->render();
        map->objectLayer()->render();
    }
};

// Best and median of `Runs` runs of `move`, each undone by `back` outside the timing.
void measure(const char* what, const std::function<void()>& move, const std::function<void()>& back)
{
    QList<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        move();
        times.append(double(timer.nsecsElapsed()) / 1e6);
        back();
    }
    std::sort(times.begin(), times.end());
    std::printf("%-52s best %8.2f ms   median %8.2f ms\n", what, times.first(),
                times.at(times.size() / 2));
}

// Changes one cell and changes it back the next time.
void flipCell(TileMap* layer)
{
    TileMap::TileData cell = layer->cellAt(QPoint(3, 3));
    cell.flip = !cell.flip;
    layer->setCell(QPoint(3, 3), cell);
}

// A move and, outside the timing, the move back.
void measureMove(const char* what, TileSet* tiles, int from, int to)
{
    measure(
        what, [=] { tiles->moveTile(from, to); }, [=] { tiles->moveTile(to, from); });
}

// The moves and their reverses must leave both layers as they were.
bool unchanged(const Scene& scene, const Map::State& before)
{
    const Map::State after = scene.map->state();
    if (after.tileCells == before.tileCells && after.objectCells == before.objectCells) {
        return true;
    }
    std::fprintf(stderr, "failed: the moves and their reverses changed the map\n");
    return false;
}

bool run()
{
    {
        Scene scene(Content::AllTiles);
        TileSet* tiles = scene.tiles;
        const Map::State before = scene.map->state();
        measureMove("all tiles used: move 0 -> 511 (511 steps)", tiles, 0, 511);
        measureMove("all tiles used: move 511 -> 0", tiles, 511, 0);
        // As the user does it: a cell painted, the move, and the map's state read for undo.
        measure(
            "all tiles used: paint, move 0 -> 511, map state",
            [&] {
                flipCell(scene.map->tileLayer());
                tiles->moveTile(0, 511);
                const Map::State state = scene.map->state();
                Q_UNUSED(state);
            },
            [&] {
                tiles->moveTile(511, 0);
                flipCell(scene.map->tileLayer());
            });
        measureMove("all tiles used: move 200 -> 201 (1 step)", tiles, 200, 201);
        if (!unchanged(scene, before)) {
            return false;
        }
    }
    Scene scene(Content::FirstSixteen);
    TileSet* tiles = scene.tiles;
    const Map::State before = scene.map->state();
    measureMove("16 tiles used: move unused 100 -> 511 (411 steps)", tiles, 100, 511);
    measureMove("16 tiles used: move used 0 -> 511", tiles, 0, 511);
    measure(
        "16 tiles used: move 0 -> 511, then read a cell",
        [&] {
            tiles->moveTile(0, 511);
            scene.map->tileLayer()->cellAt(QPoint(1, 1));
            scene.map->objectLayer()->cellAt(QPoint(1, 1));
        },
        [&] { tiles->moveTile(511, 0); });
    return unchanged(scene, before);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return run() ? 0 : 1;
}
