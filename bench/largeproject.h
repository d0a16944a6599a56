/*
 * Fills a project with generated content and offers a small harness for timing work on it. One
 * seeded generator feeds every picture, frame and map cell in turn, so each build gives the same
 * pixels and cells, and adding or reordering a draw changes what is made after it. Objects are
 * created in dependency order: tile sets need the palette's id, and maps need tile sets, doors and
 * sprite animations.
 */
#pragma once

#include "model/animationframe.h"
#include "model/image.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spriteanim.h"
#include "model/spritebank.h"
#include "model/tileanimation.h"
#include "model/tilemap.h"
#include "model/tileset.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>

// The large project of the store and window benchmarks: 16 tile sets of 512 tiles, 8 maps of
// 256 x 256 cells with placed blocks and sprites, 4 sprite banks of 128 sprites with
// animations, 4 images of 320 x 256.
namespace LargeProject {

// Art-like content: flat runs and gradients with some noise, so that it compresses about as
// well as drawn graphics do rather than as well as random bytes or blank pages.
class Pattern
{
public:
    explicit Pattern(quint32 seed)
        : m_state(seed * 2654435761u + 1)
    {}
    uint next()
    {
        // A linear congruential step modulo 2^32. Its low bits repeat quickly, so only the upper
        // 16 are handed out and results lie in 0 to 65535.
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 16;
    }
    uchar pixel(int x, int y, int mask)
    {
        // Rises by one every 3 pixels across and every 2 down: with a shift of 4, x = 7 and y = 5
        // give 2 + 2 + 4 = 8. About one pixel in eight takes a second draw instead, and the mask
        // bounds either value.
        const uint base = uint(x / 3 + y / 2) + m_shift;
        return uchar(((next() % 8 == 0) ? next() : base) & uint(mask));
    }
    void shift() { m_shift = next(); }

private:
    quint32 m_state;
    uint m_shift = 0;
};

inline QImage picture(int width, int height, int mask, Pattern& pattern)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));
    // A new shift starts each picture at another point of the gradient; without it pictures would
    // differ in their noise alone.
    pattern.shift();
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            line[x] = pattern.pixel(x, y, mask);
        }
    }
    return image;
}

inline void build(Project* project)
{
    Pattern pattern(7);
    const QPointer<Palette> palette = project->createPalette(CreateAction::StandardNext, "Next");
    project->setScratchPalette(palette);

    QList<QPointer<TileSet>> tileSets;
    QList<QPointer<TileAnimation>> blocks;
    for (int t = 0; t < 16; ++t) {
        const QPointer<TileSet> tiles =
            project->createTileSet(QString("Tiles %1").arg(t), palette->id(), 512);
        for (int i = 0; i < tiles->count(); ++i) {
            tiles->setImage(i, picture(8, 8, 0x0F, pattern));
        }
        tileSets.append(tiles);
    }

    QList<QPointer<SpriteBank>> banks;
    QList<QPair<QUuid, QUuid>> walks; // bank, animation
    for (int b = 0; b < 4; ++b) {
        const QPointer<SpriteBank> bank = project->createSpriteBank(
            Brimlark::EightBit, QString("Sprites %1").arg(b), palette->id());
        bank->setSheet(picture(16, 16 * 128, 0xFF, pattern));
        for (int a = 0; a < 8; ++a) {
            const QPointer<SpriteAnim> walk = bank->createAnimation();
            walk->setSize(QSize(2, 2));
            walk->clearFrames();
            for (int f = 0; f < 6; ++f) {
                const QPointer<AnimationFrame> frame = walk->addFrame();
                for (int c = 0; c < 4; ++c) {
                    frame->setIndex(c / 2, c % 2, int(pattern.next() % 128));
                }
            }
            walks.append({bank->id(), walk->id()});
        }
        banks.append(bank);
    }

    for (int m = 0; m < 8; ++m) {
        // The block list and the map are built on the same tile set, so a door's indices mean the
        // same tiles once it is placed.
        const QPointer<TileSet> tiles = tileSets.at(m);
        const QPointer<MapObjects> list =
            project->createBlockList(QString("Blocks %1").arg(m), tiles->id());
        QList<QPointer<TileAnimation>> doors;
        for (int a = 0; a < 8; ++a) {
            const QPointer<TileAnimation> door = list->createAnimation(QString("Door %1").arg(a));
            door->setSize(QSize(2, 2));
            for (int f = 0; f < 4; ++f) {
                const QPointer<AnimationFrame> frame = door->addFrame();
                for (int c = 0; c < 4; ++c) {
                    frame->setIndex(c / 2, c % 2, int(pattern.next() % 512));
                }
            }
            doors.append(door);
        }

        const QPointer<Map> map =
            project->createMap(QString("Level %1").arg(m), tiles->id(), QSize(256, 256));
        TileMap::Rows rows(256, TileMap::Row(256));
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                // Rooms of one floor tile with walls and scattered detail.
                const bool wall = x % 16 == 0 || y % 12 == 0;
                // Walls cycle through tiles 1 to 4: x = 16, y = 5 gives 1 + 21 % 4 = 2. Elsewhere
                // about one cell in six gets a random tile and the rest tile 0.
                const int index = wall ? 1 + (x + y) % 4
                                       : (pattern.next() % 6 == 0 ? int(pattern.next() % 512) : 0);
                rows[y][x] = {index, false, pattern.next() % 16 == 0, false, 0, true};
            }
        }
        map->tileLayer()->setState(rows);
        for (int p = 0; p < 64; ++p) {
            // Doors stand 32 cells apart from (4, 4): p = 10 is door 2 at (68, 36), and the last,
            // at (228, 228), still fits the map.
            map->placeAnimation(doors.at(p % doors.size()),
                                QPoint((p % 8) * 32 + 4, (p / 8) * 32 + 4));
        }
        for (int s = 0; s < 64; ++s) {
            Map::PlacedSprite sprite;
            // The 32 pairs are used in turn, so s = 33 takes pair 1 again. The tie must name bank
            // before animation, as the pairs do.
            std::tie(sprite.bank, sprite.animation) = walks.at(s % walks.size());
            sprite.pos = QPoint(int(pattern.next() % 2048), int(pattern.next() % 2048));
            sprite.name = QString("Guard %1").arg(s);
            map->addSprite(sprite);
        }
    }

    for (int i = 0; i < 4; ++i) {
        const QPointer<Image> image = project->createImage(
            Brimlark::Layer2_320x256, QString("Screen %1").arg(i), palette->id());
        image->setImage(picture(320, 256, 0xFF, pattern));
    }
}

struct Timing
{
    double best = 0;
    double median = 0;
};

// Best and median of `runs` runs, in milliseconds.
inline Timing measure(const std::function<void()>& run, int runs = 5)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // Needs at least one run, as an empty list has no first element. Five runs give index 2, the
    // true middle; an even count gives the upper of the two middle values.
    return {times.first(), times.at(times.size() / 2)};
}

inline void report(const char* what, const Timing& timing)
{
    std::printf("%-44s best %8.1f ms   median %8.1f ms\n", what, timing.best, timing.median);
}

} // namespace LargeProject
