/*
 * Checks that a Map keeps its two cell layers, its placed sprites and its placed block animations
 * in step while it is edited. Placing a block writes empty but set cells to the tile layer, stamps
 * the frame's tiles on the object layer and records the rectangle in animatedBlocks(). Edits to
 * the bound tile set renumber cells, resizing moves or drops contents, and state() with restore()
 * takes the map back and forth. Block positions count cells, while sprite positions count pixels,
 * 8 to a cell. Tests that need layers get them from Fixture.
 */
#include "model/animatedblocks.h"
#include "model/animationframe.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/tileanimation.h"
#include "model/tilemap.h"
#include "model/tileset.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Cell = TileMap::TileData;

// The flip, mirror and rotate flags keep their defaults. The set argument tells a cell that holds
// tile 0, cell(0), from a cleared one, cell(0, false).
Cell cell(int index, bool set = true, int offset = 0)
{
    Cell c;
    c.index = index;
    c.paletteOffset = offset;
    c.set = set;
    return c;
}

Map::PlacedSprite single(const QUuid& bank, int sprite, QPoint pos = {})
{
    Map::PlacedSprite placed;
    placed.bank = bank;
    placed.sprite = sprite;
    placed.pos = pos;
    return placed;
}

// A map wired the way the project builds one, without the project.
struct Fixture
{
    explicit Fixture(QSize size = {10, 10})
        : tiles(size.width(), size.height())
        , objects(size.width(), size.height())
    {
        objects.setVisible(false);
        set.setPalette(&palette);
        // The layers go in before the tile set and the resize, because both of those calls warn on
        // a map that has no tile layer.
        map.setTileMaps(&tiles, &objects);
        map.setTileSet(&set);
        map.resize(size, Qt::AlignTop);
    }

    // A block animation of the given size whose frame 0 shows tiles 1, 2, 3, ... row by row.
    TileAnimation* block(QSize size)
    {
        auto* animation = new TileAnimation(&set);
        animation->setSize(size);
        const QPointer<AnimationFrame> frame = animation->addFrame();
        // Numbering starts at 1 so that a stamped cell differs from an empty one, whose index is
        // 0. A 2 x 2 block holds 1, 2 over 3, 4. Note that setIndex takes the row first, while a
        // QPoint takes x first.
        int next = 1;
        for (int row = 0; row < size.height(); ++row) {
            for (int column = 0; column < size.width(); ++column) {
                frame->setIndex(row, column, next++);
            }
        }
        return animation;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // map goes before the layers, the tile set and the palette that were handed to it by pointer.
    Palette palette;
    TileSet set{16};
    TileMap tiles;
    TileMap objects;
    Map map{QStringLiteral("level")};
};

QList<int> spriteIndices(const Map& map)
{
    QList<int> indices;
    for (const Map::PlacedSprite& sprite : map.sprites()) {
        indices.append(sprite.sprite);
    }
    return indices;
}

} // namespace

class TestMap : public QObject
{
    Q_OBJECT

private slots:
    // An index of -1 stands for no tile. The block list exists from the start and is a child of
    // the map, so it is deleted with it.
    void newMapDefaults()
    {
        Map map(QStringLiteral("one"));
        QCOMPARE(map.name(), QStringLiteral("one"));
        QVERIFY(!map.id().isNull());
        QVERIFY(map.spriteLayerVisible());
        QVERIFY(!map.gridVisible());
        QCOMPARE(map.tileTransparencyIndex(), -1);
        QCOMPARE(map.backgroundTileIndex(), -1);
        QVERIFY(map.animatedBlocks());
        QCOMPARE(map.animatedBlocks()->parent(), &map);
        QVERIFY(map.tileSet() == nullptr);
        QVERIFY(map.tileSetId().isNull());
        QVERIFY(map.sprites().isEmpty());
    }

    void setNameSignalsChangesOnly()
    {
        Map map(QStringLiteral("one"));
        QSignalSpy spy(&map, &Map::nameChanged);
        map.setName(QStringLiteral("one"));
        map.setName(QStringLiteral("two"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("two"));
    }

    // The tile set is remembered even though the warning appears, but the resize does nothing and
    // sends no signal. Each ignoreMessage covers one message, so it is repeated before the second
    // call. setTile just returns false, with no warning expected.
    void withoutTileLayerWarnsAndLeavesLayersAlone()
    {
        Map map(QStringLiteral("bare"));
        TileSet set(4);
        QTest::ignoreMessage(QtWarningMsg, "_tileMap==nullptr");
        map.setTileSet(&set);
        QCOMPARE(map.tileSetId(), set.id());
        QSignalSpy spy(&map, &Map::resized);
        QTest::ignoreMessage(QtWarningMsg, "_tileMap==nullptr");
        map.resize(QSize(4, 4), Qt::AlignTop);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(map.dataSize(), 0);
        QVERIFY(!map.setTile(QPoint(0, 0), cell(1)));
    }

    void placedSpriteIsRegistered()
    {
        Map::PlacedSprite placed = single(QUuid::createUuid(), 3, QPoint(8, 16));
        placed.name = QStringLiteral("door");
        // A round trip through QVariant needs the type to be known to the meta-type system and
        // must bring back an equal value. Changing repeatDelay alone has to make two placements
        // unequal.
        const QVariant variant = QVariant::fromValue(placed);
        QVERIFY(variant.metaType().isValid());
        QCOMPARE(variant.value<Map::PlacedSprite>(), placed);
        Map::PlacedSprite other = placed;
        other.repeatDelay = 1;
        QVERIFY(other != placed);
    }

    void frameAt_data()
    {
        QTest::addColumn<int>("frameCount");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("startFrame");
        QTest::addColumn<int>("initialDelay");
        QTest::addColumn<int>("repeatDelay");
        QTest::addColumn<qint64>("tick");
        QTest::addColumn<int>("frame");
        // 4 frames, delay 5, start 1, initial delay 10, repeat delay 20: cycle 20, period 40.
        const auto row = [](const char* name, qint64 tick, int frame) {
            // The cycle is 4 * 5 = 20 ticks, and the pause of 20 makes a period of 40. Tick 25 is
            // 15 ticks after the start, so three frames have passed and (1 + 3) % 4 gives frame 0.
            // That last frame stays through the pause, ticks 30 to 49, and tick 50 begins again at
            // frame 1.
            QTest::newRow(name) << 4 << 5 << 1 << 10 << 20 << tick << frame;
        };
        row("before start", 0, 1);
        row("last tick before start", 9, 1);
        row("start", 10, 1);
        row("second frame", 15, 2);
        row("wraps to frame 0", 25, 0);
        row("pause begins", 30, 0);
        row("pause ends", 49, 0);
        row("second run", 50, 1);
        // The cast is needed because QTest requires the streamed type to match the column type,
        // and a plain 7 is an int.
        QTest::newRow("no frames") << 0 << 5 << 1 << 0 << 0 << qint64(7) << 0;
        // A delay of 0 cannot be divided by, so the animation stands still on its start frame at
        // every tick.
        QTest::newRow("zero delay") << 4 << 0 << 2 << 0 << 0 << qint64(99) << 2;
        QTest::newRow("start frame clamped") << 3 << 1 << 9 << 0 << 0 << qint64(0) << 2;
        QTest::newRow("negative start clamped") << 3 << 1 << -4 << 0 << 0 << qint64(1) << 1;
        // Taken as 0, the repeat delay leaves a period of 2, and 3 % 2 gives frame 1. Used as it
        // stands, it would make the period 2 - 5 = -3 and give frame 0.
        QTest::newRow("negative repeat is 0") << 2 << 1 << 0 << 0 << -5 << qint64(3) << 1;
    }
    void frameAt()
    {
        QFETCH(int, frameCount);
        QFETCH(int, delay);
        QFETCH(int, startFrame);
        QFETCH(int, initialDelay);
        QFETCH(int, repeatDelay);
        QFETCH(qint64, tick);
        QFETCH(int, frame);
        Map::PlacedSprite placed;
        placed.startFrame = startFrame;
        placed.initialDelay = initialDelay;
        placed.repeatDelay = repeatDelay;
        QCOMPARE(placed.frameAt(frameCount, delay, tick), frame);
    }

    void spriteListBounds()
    {
        Map map(QStringLiteral("m"));
        const QUuid bank = QUuid::createUuid();
        QCOMPARE(map.addSprite(single(bank, 0)), 0);
        QCOMPARE(map.addSprite(single(bank, 1)), 1);
        // With two sprites, index 2 is the first one past the end. A refused call leaves the list
        // as it was.
        QVERIFY(!map.setSprite(2, single(bank, 5)));
        QVERIFY(!map.setSprite(-1, single(bank, 5)));
        QVERIFY(map.setSprite(1, single(bank, 5)));
        QCOMPARE(spriteIndices(map), QList<int>({0, 5}));
        QVERIFY(!map.removeSprite(2));
        QVERIFY(map.removeSprite(0));
        QCOMPARE(spriteIndices(map), QList<int>({5}));
    }

    void deletedSpriteRenumbersPlacements()
    {
        Map map(QStringLiteral("m"));
        const QUuid bank = QUuid::createUuid();
        const QUuid otherBank = QUuid::createUuid();
        for (int i = 0; i < 4; ++i) {
            map.addSprite(single(bank, i));
        }
        Map::PlacedSprite animated = single(bank, 3);
        animated.animation = QUuid::createUuid();
        map.addSprite(animated);
        map.addSprite(single(otherBank, 3));

        // Removing sprite 2 drops the placement that shows it and turns 3 into 2. The animated
        // placement and the one from the other bank both keep their 3, so six placements become
        // five. Entry 2 of the list is then the former single sprite 3.
        map.removeSpriteIndex(bank, 2);
        QCOMPARE(spriteIndices(map), QList<int>({0, 1, 2, 3, 3}));
        QCOMPARE(map.sprites().at(2).bank, bank);
        QVERIFY(map.sprites().at(2).animation.isNull());
        QCOMPARE(map.sprites().at(3).animation, animated.animation);
        QCOMPARE(map.sprites().at(4).bank, otherBank);
    }

    void movedSpriteRenumbersPlacements_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("after");
        // The placements keep their order in the list; only the numbers change. Sprite 1 becomes
        // 4, and 2, 3 and 4 each move down by one to close the gap, while 0 and 5 lie outside the
        // range.
        QTest::newRow("forward") << 1 << 4 << QList<int>({0, 4, 1, 2, 3, 5});
        QTest::newRow("backward") << 4 << 1 << QList<int>({0, 2, 3, 4, 1, 5});
        QTest::newRow("same") << 2 << 2 << QList<int>({0, 1, 2, 3, 4, 5});
    }
    void movedSpriteRenumbersPlacements()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, after);
        Map map(QStringLiteral("m"));
        const QUuid bank = QUuid::createUuid();
        for (int i = 0; i < 6; ++i) {
            map.addSprite(single(bank, i));
        }
        Map::PlacedSprite animated = single(bank, 1);
        animated.animation = QUuid::createUuid();
        map.addSprite(animated);
        map.addSprite(single(QUuid::createUuid(), 1));

        map.moveSpriteIndex(bank, from, to);
        // The animated placement and the one from another bank come last in the list, and both
        // must keep sprite 1.
        after << 1 << 1;
        QCOMPARE(spriteIndices(map), after);
    }

    void placeAndRemoveBlock()
    {
        Fixture f;
        TileAnimation* animation = f.block(QSize(2, 2));
        // A painted tile under the block's corner shows that placing the block overwrites what was
        // there.
        f.map.setTile(QPoint(3, 4), cell(9));
        f.map.placeAnimation(animation, QPoint(3, 4));

        for (int y = 4; y <= 5; ++y) {
            for (int x = 3; x <= 4; ++x) {
                QCOMPARE(f.tiles.cellAt(QPoint(x, y)), cell(0, true));
            }
        }
        QCOMPARE(f.objects.cellAt(QPoint(3, 4)).index, 1);
        QCOMPARE(f.objects.cellAt(QPoint(4, 4)).index, 2);
        QCOMPARE(f.objects.cellAt(QPoint(3, 5)).index, 3);
        QCOMPARE(f.objects.cellAt(QPoint(4, 5)).index, 4);
        QVERIFY(f.objects.cellAt(QPoint(4, 5)).set);
        QCOMPARE(f.objects.cellAt(QPoint(5, 5)), Cell());

        QCOMPARE(f.map.animatedBlocks()->list().size(), 1);
        const AnimationProperties* placement = f.map.animatedBlocks()->list().first();
        QCOMPARE(placement->rect(), QRect(3, 4, 2, 2));
        QCOMPARE(placement->id(), animation->id());

        // The rectangle has to match the placement exactly; sharing its corner is not enough.
        // After the removal the two layers differ: tile cells are left unset, while object cells
        // are index 0 and set.
        QVERIFY(!f.map.removeAnimation(QRect(3, 4, 1, 1)));
        QVERIFY(f.map.removeAnimation(QRect(3, 4, 2, 2)));
        QVERIFY(f.map.animatedBlocks()->animationAt(QRect(3, 4, 2, 2)).isNull());
        for (int y = 4; y <= 5; ++y) {
            for (int x = 3; x <= 4; ++x) {
                QCOMPARE(f.tiles.cellAt(QPoint(x, y)), cell(0, false));
                QCOMPARE(f.objects.cellAt(QPoint(x, y)), cell(0, true));
            }
        }
    }

    void stampFrameSkipsCellsOutsideTheLayer()
    {
        Fixture f(QSize(4, 4));
        TileAnimation* animation = f.block(QSize(2, 2));
        animation->addFrame()->setIndex(0, 0, 7);
        // From corner (3, 3) of a 4 x 4 layer, just the block's top left cell lands inside; the
        // other three are skipped.
        f.map.stampFrame(animation, QPoint(3, 3), 0);
        QCOMPARE(f.objects.cellAt(QPoint(3, 3)).index, 1);
        f.map.stampFrame(animation, QPoint(0, 0), 1);
        QCOMPARE(f.objects.cellAt(QPoint(0, 0)), cell(7));
        // The second frame has a tile at (0, 0) alone, yet its empty cells are stamped too, as
        // index 0 and set.
        QCOMPARE(f.objects.cellAt(QPoint(1, 0)), cell(0));
        // A frame number outside the animation stamps frame 0.
        f.map.stampFrame(animation, QPoint(0, 0), 5);
        QCOMPARE(f.objects.cellAt(QPoint(0, 0)), cell(1));
    }

    // Offsets added to a corner near the largest coordinate must not overflow; the cells
    // land outside the layer and are skipped.
    void stampFrameNearTheLargestCoordinateSkipsEveryCell_data()
    {
        QTest::addColumn<QPoint>("corner");
        // 2147483647 is the largest int, so adding even 1 for the block's second column would be a
        // signed overflow, which is undefined in C++.
        QTest::newRow("largest x") << QPoint(2147483647, 0);
        QTest::newRow("largest y") << QPoint(0, 2147483647);
        QTest::newRow("largest both") << QPoint(2147483647, 2147483647);
    }
    void stampFrameNearTheLargestCoordinateSkipsEveryCell()
    {
        QFETCH(QPoint, corner);
        Fixture f(QSize(4, 4));
        TileAnimation* animation = f.block(QSize(3, 3));
        const TileMap::Rows before = f.objects.cells();
        f.map.stampFrame(animation, corner, 0);
        QCOMPARE(f.objects.cells(), before);
    }

    void stampFrameTakesCellFlags()
    {
        Fixture f(QSize(4, 4));
        TileAnimation* animation = f.block(QSize(1, 1));
        const QPointer<AnimationFrame> frame = animation->frame(0);
        frame->setOffset(0, 0, 3);
        frame->setFlipped(0, 0, true);
        frame->setRotated(0, 0, true);
        f.map.stampFrame(animation, QPoint(2, 1), 0);
        const Cell stamped = f.objects.cellAt(QPoint(2, 1));
        QCOMPARE(stamped.index, 1);
        QCOMPARE(stamped.paletteOffset, 3);
        QVERIFY(stamped.flip);
        QVERIFY(stamped.rotate);
        // Just flip and rotate were switched on, so a mirror flag here would mean that the flags
        // had been mixed up.
        QVERIFY(!stamped.mirror);
        QVERIFY(stamped.set);
    }

    void refreshAnimationsStampsKnownBlocks()
    {
        Fixture f;
        TileAnimation* animation = f.block(QSize(2, 1));
        f.map.addAnimation({animation->id(), QRect(1, 1, 2, 1), 0, 0, 0});
        // No animation has this id, but its rectangle still blanks the tile layer. The refresh
        // needs the rectangle alone for that, and the animation only for the object layer.
        f.map.addAnimation({QUuid::createUuid(), QRect(5, 5, 1, 1), 0, 0, 0});
        f.map.refreshAnimations({});
        QCOMPARE(f.tiles.cellAt(QPoint(5, 5)), cell(0, true));
        QCOMPARE(f.objects.cellAt(QPoint(1, 1)), Cell());
        // Only a block list can resolve the ids; without one only the tile layer is filled.
        QCOMPARE(f.tiles.cellAt(QPoint(2, 1)), cell(0, true));
    }

    void refreshAnimationsFindsBlocksInBlockLists()
    {
        Fixture f;
        MapObjects blocks;
        blocks.setTileSet(&f.set);
        const QPointer<TileAnimation> animation = blocks.createAnimation(QStringLiteral("door"));
        animation->setSize(QSize(1, 2));
        const QPointer<AnimationFrame> frame = animation->addFrame();
        frame->setIndex(0, 0, 6);
        frame->setIndex(1, 0, 7);
        f.map.addAnimation({animation->id(), QRect(4, 4, 1, 2), 0, 0, 0});

        // The null entry has to be skipped and the search go on to the next list. The block is 1
        // wide and 2 high, so tile 7 lands below tile 6.
        f.map.refreshAnimations({nullptr, &blocks});
        QCOMPARE(f.objects.cellAt(QPoint(4, 4)), cell(6));
        QCOMPARE(f.objects.cellAt(QPoint(4, 5)), cell(7));
        QCOMPARE(f.tiles.cellAt(QPoint(4, 5)), cell(0, true));
    }

    void removeColumnAtBeginShiftsContents()
    {
        Fixture f;
        TileAnimation* animation = f.block(QSize(2, 2));
        f.map.placeAnimation(animation, QPoint(0, 2));
        f.map.placeAnimation(animation, QPoint(5, 5));
        const QUuid bank = QUuid::createUuid();
        f.map.addSprite(single(bank, 0, QPoint(3, 3)));
        f.map.addSprite(single(bank, 1, QPoint(20, 9)));

        // Everything moves left by one cell, or 8 pixels. The block at (0, 2) loses its first
        // column and is dropped, while the one at (5, 5) moves to (4, 5). The sprite at x = 3
        // would land at -5 and is dropped; the one at x = 20 moves to 12.
        f.map.removeColumn(Brimlark::Begin);

        QCOMPARE(f.tiles.size(), QSize(9, 10));
        QCOMPARE(f.objects.size(), QSize(9, 10));
        QCOMPARE(f.map.sprites().size(), 1);
        QCOMPARE(f.map.sprites().first().pos, QPoint(12, 9));
        QCOMPARE(f.map.animatedBlocks()->rectAt(QPoint(4, 5)), QRect(4, 5, 2, 2));
        QVERIFY(f.map.animatedBlocks()->rectAt(QPoint(0, 2)).isNull());
        // The cut placement's remaining column of objects is cleared.
        QCOMPARE(f.objects.cellAt(QPoint(0, 2)), cell(0, true));
        QCOMPARE(f.objects.cellAt(QPoint(0, 3)), cell(0, true));
        QCOMPARE(f.objects.cellAt(QPoint(4, 5)).index, 1);
    }

    void growingAtEndMovesNothing_data()
    {
        QTest::addColumn<bool>("row");
        QTest::newRow("row") << true;
        QTest::newRow("column") << false;
    }
    void growingAtEndMovesNothing()
    {
        QFETCH(bool, row);
        Fixture f;
        // The block touches the right and bottom edges, and pixel (79, 79) is the last one of a
        // map of 10 x 10 cells, so even contents at the very edge must stay.
        f.map.placeAnimation(f.block(QSize(2, 2)), QPoint(8, 8));
        f.map.addSprite(single(QUuid::createUuid(), 0, QPoint(79, 79)));
        const Map::State before = f.map.state();
        QSignalSpy spy(&f.map, &Map::resized);
        if (row) {
            f.map.addRow(Brimlark::End);
        } else {
            f.map.addColumn(Brimlark::End);
        }
        QCOMPARE(f.tiles.size(), row ? QSize(10, 11) : QSize(11, 10));
        QCOMPARE(f.objects.size(), f.tiles.size());
        const Map::State after = f.map.state();
        QCOMPARE(after.sprites, before.sprites);
        QVERIFY(after.placements == before.placements);
        // Adding a row or column does not send resized; a call to resize() does.
        QCOMPARE(spy.count(), 0);
    }

    void addRowAtBeginMovesDown()
    {
        Fixture f;
        f.map.placeAnimation(f.block(QSize(1, 1)), QPoint(2, 9));
        f.map.addSprite(single(QUuid::createUuid(), 0, QPoint(4, 76)));
        // The new row on top pushes contents down by one cell: the block goes from row 9 to row
        // 10, which exists only since the growth, and the sprite from y = 76 to 84.
        f.map.addRow(Brimlark::Begin);
        QCOMPARE(f.map.animatedBlocks()->rectAt(QPoint(2, 10)), QRect(2, 10, 1, 1));
        QCOMPARE(f.map.sprites().first().pos, QPoint(4, 84));
    }

    void removeRowAtEndDropsCutPlacements()
    {
        Fixture f;
        f.map.placeAnimation(f.block(QSize(1, 2)), QPoint(1, 8));
        f.map.addSprite(single(QUuid::createUuid(), 0, QPoint(0, 72)));
        f.map.addSprite(single(QUuid::createUuid(), 0, QPoint(0, 71)));
        // Nine rows are left, which is 72 pixels. The block covers rows 8 and 9, so it is cut and
        // dropped, and its cell in row 8 is cleared. The sprite at y = 72 is just outside, while
        // the one at 71 is on the last line and stays.
        f.map.removeRow(Brimlark::End);
        QVERIFY(f.map.animatedBlocks()->rectAt(QPoint(1, 8)).isNull());
        QCOMPARE(f.objects.cellAt(QPoint(1, 8)), cell(0, true));
        QCOMPARE(f.map.sprites().size(), 1);
        QCOMPARE(f.map.sprites().first().pos, QPoint(0, 71));
    }

    void centredGrowthMovesContents()
    {
        Fixture f;
        f.map.placeAnimation(f.block(QSize(2, 2)), QPoint(3, 4));
        f.map.addSprite(single(QUuid::createUuid(), 0, QPoint(10, 10)));
        QSignalSpy spy(&f.map, &Map::resized);
        // Two more columns, centred, put one on each side. Contents therefore move right by one
        // cell: the block from x = 3 to 4 and the sprite from x = 10 to 18. The height stays the
        // same, so nothing moves down.
        f.map.resize(QSize(12, 10), Qt::AlignHCenter);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QPointer<Map>>(), QPointer<Map>(&f.map));
        QCOMPARE(f.tiles.size(), QSize(12, 10));
        QCOMPARE(f.objects.size(), QSize(12, 10));
        QCOMPARE(f.map.sprites().first().pos, QPoint(18, 10));
        QCOMPARE(f.map.animatedBlocks()->rectAt(QPoint(4, 4)), QRect(4, 4, 2, 2));
        QCOMPARE(f.objects.cellAt(QPoint(4, 4)).index, 1);
        QCOMPARE(f.map.dataSize(), 12 * 10 * 2);
    }

    void shrinkingDropsWhatFallsOff()
    {
        Fixture f;
        f.map.placeAnimation(f.block(QSize(2, 2)), QPoint(0, 0));
        f.map.placeAnimation(f.block(QSize(2, 2)), QPoint(7, 7));
        const QUuid bank = QUuid::createUuid();
        f.map.addSprite(single(bank, 0, QPoint(8, 8)));
        f.map.addSprite(single(bank, 1, QPoint(72, 72)));
        // Right and bottom alignment keeps columns and rows 5 to 9, so contents move by -5 cells,
        // or -40 pixels. The block at (7, 7) lands at (2, 2) and the sprite at 72 lands at 32. The
        // other block and the sprite at 8, which would land at -32, fall off.
        f.map.resize(QSize(5, 5), Qt::AlignRight | Qt::AlignBottom);
        QCOMPARE(f.map.animatedBlocks()->list().size(), 1);
        QCOMPARE(f.map.state().placements.size(), 1);
        QCOMPARE(f.map.state().placements.first().rect, QRect(2, 2, 2, 2));
        QCOMPARE(f.map.sprites().size(), 1);
        QCOMPARE(f.map.sprites().first().pos, QPoint(32, 32));
    }

    void tileEditsRenumberCells()
    {
        Fixture f;
        f.map.setTile(QPoint(0, 0), cell(4));
        f.map.setTile(QPoint(1, 0), cell(5));
        f.map.setTile(QPoint(2, 0), cell(6));
        f.objects.setCell(QPoint(0, 0), cell(6));
        // Cells that showed the deleted tile fall back to 0, and higher numbers drop by one, so 6
        // becomes 5 in both layers. The insertion at 5 then pushes that 5 up to 6 again and leaves
        // 4 alone.
        f.set.deleteTile(5);
        QCOMPARE(f.tiles.cellAt(QPoint(0, 0)).index, 4);
        QCOMPARE(f.tiles.cellAt(QPoint(1, 0)).index, 0);
        QCOMPARE(f.tiles.cellAt(QPoint(2, 0)).index, 5);
        QCOMPARE(f.objects.cellAt(QPoint(0, 0)).index, 5);
        f.set.insertTile(5);
        QCOMPARE(f.tiles.cellAt(QPoint(0, 0)).index, 4);
        QCOMPARE(f.tiles.cellAt(QPoint(2, 0)).index, 6);
    }

    void backgroundTileFollowsTileEdits_data()
    {
        QTest::addColumn<int>("background");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("after");
        QTest::newRow("delete below") << 6 << "delete 5" << 5;
        QTest::newRow("delete it") << 5 << "delete 5" << 0;
        QTest::newRow("delete above") << 4 << "delete 5" << 4;
        QTest::newRow("insert at it") << 5 << "insert 5" << 6;
        QTest::newRow("insert above") << 4 << "insert 5" << 4;
        QTest::newRow("move it") << 1 << "move 1 4" << 4;
        // Tile 1 moves up to place 4, so tiles 2 to 4 each step down by one and a background of 3
        // becomes 2.
        QTest::newRow("move past it") << 3 << "move 1 4" << 2;
        // -1 means no background and must not be taken for a tile number, even when the lowest
        // tile goes.
        QTest::newRow("none stays none") << -1 << "delete 0" << -1;
    }
    void backgroundTileFollowsTileEdits()
    {
        QFETCH(int, background);
        QFETCH(QString, edit);
        QFETCH(int, after);
        Fixture f;
        f.map.setBackgroundTileIndex(background);
        const QStringList words = edit.split(u' ');
        if (words.at(0) == u"delete") {
            f.set.deleteTile(words.at(1).toInt());
        } else if (words.at(0) == u"insert") {
            f.set.insertTile(words.at(1).toInt());
        } else {
            f.set.moveTile(words.at(1).toInt(), words.at(2).toInt());
        }
        QCOMPARE(f.map.backgroundTileIndex(), after);
    }

    void rebindingDropsOldTileSet()
    {
        Fixture f;
        TileSet other(8);
        other.setPalette(&f.palette);
        f.map.setTileSet(&other);
        QCOMPARE(f.map.tileSetId(), other.id());
        f.map.setTile(QPoint(0, 0), cell(3));
        // If the map still listened to the old set, this deletion would turn the cell's 3 into 2.
        f.set.deleteTile(0);
        QCOMPARE(f.tiles.cellAt(QPoint(0, 0)).index, 3);
        f.map.setTileSet(nullptr);
        QVERIFY(f.map.tileSetId().isNull());
    }

    void restoreUndoesPlacement()
    {
        Fixture f;
        // The snapshot is taken before the edit and must stay as it was while the map changes.
        // Restoring it takes back cells, placements and sprites together, and restoring the later
        // snapshot brings them all in again, as undo and redo would.
        const Map::State before = f.map.state();
        f.map.placeAnimation(f.block(QSize(2, 2)), QPoint(3, 4));
        f.map.addSprite(single(QUuid::createUuid(), 2));
        const Map::State placed = f.map.state();
        QVERIFY(placed != before);

        QSignalSpy spy(&f.map, &Map::restored);
        f.map.restore(before);
        QCOMPARE(spy.count(), 1);
        QVERIFY(f.map.state() == before);
        QVERIFY(f.map.animatedBlocks()->rectAt(QPoint(3, 4)).isNull());
        QCOMPARE(f.objects.cellAt(QPoint(3, 4)), Cell());
        QVERIFY(f.map.sprites().isEmpty());

        f.map.restore(placed);
        QVERIFY(f.map.state() == placed);
        QCOMPARE(f.map.animatedBlocks()->rectAt(QPoint(4, 5)), QRect(3, 4, 2, 2));
    }

    // The block list of placements is a child others can reach and delete; undo must not
    // fall over it.
    void restoreWithoutAnimatedBlocksKeepsCellsAndSprites()
    {
        Fixture f;
        f.map.placeAnimation(f.block(QSize(2, 2)), QPoint(3, 4));
        f.map.addSprite(single(QUuid::createUuid(), 2));
        const Map::State placed = f.map.state();
        // After this the map must report no block list instead of keeping a dangling pointer. The
        // restore then brings back cells and sprites, skips the placements and still sends its
        // signal.
        delete f.map.animatedBlocks();
        QVERIFY(!f.map.animatedBlocks());

        QSignalSpy spy(&f.map, &Map::restored);
        f.map.restore(placed);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(f.tiles.cellAt(QPoint(3, 4)), cell(0));
        QCOMPARE(f.objects.cellAt(QPoint(4, 5)), cell(4));
        QCOMPARE(f.map.sprites().size(), 1);
        const Map::State now = f.map.state();
        QVERIFY(now.placements.isEmpty());
        QVERIFY(now.tileCells == placed.tileCells);
    }

    void stateKeepsPlacementTiming()
    {
        Fixture f;
        // The last three numbers differ and none is 0, so a value that was dropped or swapped
        // would show, and setting startFrame to 0 below is a real change.
        const Map::State::Placement record{QUuid::createUuid(), QRect(1, 2, 3, 4), 5, 6, 7};
        f.map.addAnimation(record);
        const Map::State state = f.map.state();
        QCOMPARE(state.placements.size(), 1);
        QVERIFY(state.placements.first() == record);
        Map::State changed = state;
        changed.placements[0].startFrame = 0;
        QVERIFY(changed != state);
    }

    void stateSharesUntouchedRows()
    {
        Fixture f(QSize(16, 16));
        const Map::State before = f.map.state();
        QVERIFY(f.map.state() == before);
        f.map.setTile(QPoint(3, 7), cell(2));
        const Map::State after = f.map.state();
        QVERIFY(after != before);
        for (int row = 0; row < 16; ++row) {
            // Equal data pointers mean that both snapshots use the same row memory. The edit at
            // (3, 7) must detach row 7 alone, which keeps snapshots cheap. constData() is used
            // because asking a shared list for writable data would itself make a copy.
            const bool shared =
                after.tileCells.at(row).constData() == before.tileCells.at(row).constData();
            QCOMPARE(shared, row != 7);
        }
        QCOMPARE(before.tileCells.at(7).at(3), Cell());
    }

    void forwardsCellEdits()
    {
        Fixture f;
        QVERIFY(f.map.setTile(QPoint(1, 1), cell(3)));
        // setTile returns true only for a real change, so the same cell again gives false. So does
        // x = 10, one past the last column.
        QVERIFY(!f.map.setTile(QPoint(1, 1), cell(3)));
        QVERIFY(!f.map.setTile(QPoint(10, 1), cell(3)));
        f.map.fillTiles(QRect(0, 0, 2, 1), 2, false, true, false, true);
        QCOMPARE(f.tiles.cellAt(QPoint(1, 0)).index, 2);
        QVERIFY(f.tiles.cellAt(QPoint(1, 0)).flip);
        // Fixture hides the object layer at the start, so this call has an effect to check.
        f.map.setObjectLayerVisible(true);
        QVERIFY(f.objects.isVisible());
        f.map.setTileLayerVisible(false);
        QVERIFY(!f.tiles.isVisible());
    }
};

// Runs the tests without a GUI application. The moc output is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMap)
#include "tst_map.moc"
