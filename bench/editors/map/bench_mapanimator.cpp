// How long one step of the map animator takes, alone and with the repaint of the map page that
// follows it: 500 placed blocks of 2 x 2 cells from five animations with delays 1 to 3 on a
// 1024² map, in a 1600 x 1000 page at zoom 4 (part of the blocks shown) and zoom 1 (all shown).
// A plain program; prints its figures.
#include "editors/map/mapanimator.h"
#include "editors/map/mapgrid.h"
#include "editors/map/view.h"
#include "model/animationframe.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/tileanimation.h"
#include "model/tileset.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Scene
{
    explicit Scene(int zoom)
    {
        palette = project.createPalette(CreateAction::StandardNext, QStringLiteral("colours"));
        tiles = project.createTileSet(QStringLiteral("tiles"), palette->id(), 256);
        for (int t = 0; t < tiles->count(); ++t) {
            QImage* image = tiles->tileImage(t);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    image->setPixel(x, y, uint((t + x * 3 + y) % 256));
                }
            }
        }
        blocks = project.createBlockList(QStringLiteral("blocks"), tiles->id());
        map = project.createMap(QStringLiteral("map"), tiles->id(), QSize(1024, 1024));
        map->setObjectLayerVisible(true);
        QList<TileAnimation*> animations;
        for (int a = 0; a < 5; ++a) {
            QPointer<TileAnimation> animation = blocks->createAnimation(QStringLiteral("block"));
            animation->setWidth(2);
            animation->setHeight(2);
            // The five animations get the delays 1, 2, 3, 1, 2.
            animation->setDelay(1 + a % 3);
            for (int f = 0; f < 4; ++f) {
                QPointer<AnimationFrame> frame = animation->addFrame();
                AnimationFrame::Grid cells(2, QList<AnimationFrame::Cell>(2));
                for (int i = 0; i < 4; ++i) {
                    // Frames take four consecutive tiles and animations start 20 apart, so no two
                    // frames share a tile. The highest index is 10 + 4 * 20 + 3 * 4 + 3 = 105,
                    // well inside the 256 tiles. Cell 0 has no flag set, and cells 1 to 3 set a
                    // different one each.
                    cells[i / 2][i % 2] = AnimationFrame::Cell{10 + a * 20 + f * 4 + i, i % 3,
                                                               i == 1, i == 2, i == 3};
                }
                frame->setCells(cells);
            }
            animations << animation;
        }
        // 25 x 20 blocks a cell apart, from the map's corner.
        for (int i = 0; i < 500; ++i) {
            // A step of 3 is the block's two cells plus the gap. Block 499 lands at (72, 57), so
            // all the blocks lie within the first 74 x 59 cells. As 25 is a multiple of 5, a
            // column repeats one animation all the way down.
            map->placeAnimation(animations.at(i % 5), QPoint((i % 25) * 3, (i / 25) * 3));
        }
        page.setFixedSize(1600, 1000);
        page.setMap(map);
        page.setZoom(zoom);
        page.show();
        // Showing and layout must be handled here, because measure() reads the grid's size
        // straight after the scene is built.
        QApplication::processEvents();
    }

    // The method is looked up by name at run time, so "tick" has to match the animator's own
    // spelling. On the same thread the call is direct, and the step is finished when this returns.
    void tick() { QMetaObject::invokeMethod(page.animator(), "tick"); }

    // Declared first and so destroyed last: the page goes before the project whose map it shows.
    Project project;
    QPointer<Palette> palette;
    QPointer<TileSet> tiles;
    QPointer<MapObjects> blocks;
    QPointer<Map> map;
    MapEditor::View page;
};

void measure(int zoom)
{
    Scene scene(zoom);
    MapEditor::MapGrid* grid = scene.page.grid();
    QImage target(grid->size(), QImage::Format_ARGB32_Premultiplied);
    // An untimed paint, so that the costs of the first drawing do not land in the first sample.
    grid->render(&target);
    constexpr int runs = 600;
    QList<double> ticks;
    QList<double> painted;
    // No events are processed in this loop, so a timer cannot add steps of its own between the
    // explicit ones.
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        scene.tick();
        ticks << msSince(timer);
        grid->render(&target);
        // The timer has run on since before the tick, so this sample holds the step and its
        // repaint together.
        painted << msSince(timer);
    }
    // Sorting puts the maximum last and the median at runs / 2, the upper of the two middle values
    // for 600 samples. The lists are sorted apart, so equal positions no longer belong to the same
    // run.
    std::sort(ticks.begin(), ticks.end());
    std::sort(painted.begin(), painted.end());
    double tickSum = 0;
    double paintSum = 0;
    for (int i = 0; i < runs; ++i) {
        tickSum += ticks.at(i);
        paintSum += painted.at(i);
    }
    // The same repaint with nothing playing, for comparison.
    grid->setBlockFrames({});
    QElapsedTimer still;
    still.start();
    for (int i = 0; i < 100; ++i) {
        grid->render(&target);
    }
    const double stillMs = msSince(still) / 100;
    const QRect shown = grid->viewMetrics().visibleCells();
    std::printf("zoom %d (%d x %d cells shown): tick mean %.3f ms, median %.3f, max %.3f; "
                "tick + repaint mean %.3f ms, median %.3f, max %.3f; repaint with nothing playing "
                "%.3f ms\n",
                zoom, shown.width(), shown.height(), tickSum / runs, ticks.at(runs / 2),
                ticks.last(), paintSum / runs, painted.at(runs / 2), painted.last(), stillMs);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Each call builds a fresh scene, so the second zoom does not start from animations already
    // advanced by the first.
    measure(4);
    measure(1);
    return 0;
}
