/*
 * Checks TileAnimation, whose frames are grids of cells that name tiles of a bound TileSet, with
 * an offset and flags for each cell. The tests step it with tick, copy it with clone or through a
 * saved state, refresh its offsets and compare its pictures by colour. A frame has to be added,
 * and the size set, before cells are written, and drawing also needs a tile set with a palette.
 * Signal spies are created after the set-up so that they count only the step under test.
 */
#include "model/palette.h"
#include "model/tileanimation.h"
#include "model/tileset.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A tile set of `count` tiles; tile n is filled with pixel value n + 1 and the colours are a
// grey ramp, so a drawn tile can be recognised by its colour.
void fillTiles(TileSet& tiles, Palette& palette)
{
    for (int i = 0; i < 256; ++i) {
        // i << 8 gives each entry a different raw value that still fits a ushort: 2 becomes 0x0200
        // and 255 becomes 0xFF00.
        palette.setRawColour(i, ushort(i << 8));
    }
    tiles.setPalette(&palette);
    for (int n = 0; n < tiles.count(); ++n) {
        QImage image(8, 8, QImage::Format_Indexed8);
        image.setColorTable(palette.colorTable());
        // Starting at 1 keeps tile 0 apart from pixel value 0.
        image.fill(uint(n + 1));
        tiles.setImage(n, image);
    }
}

void setIndices(TileAnimation& animation, int frame, const QList<int>& indices)
{
    const QSize size = animation.size();
    for (int i = 0; i < indices.size(); ++i) {
        // The list runs row by row and setIndex takes the row before the column: in a grid 3 cells
        // wide, list entry 2 goes to row 0, column 2.
        animation.frame(frame)->setIndex(i / size.width(), i % size.width(), indices.at(i));
    }
}

} // namespace

class TestTileAnimation : public QObject
{
    Q_OBJECT

private slots:
    void newAnimationHasNoFrame()
    {
        TileAnimation animation;
        QCOMPARE(animation.name(), QStringLiteral("Blocks!"));
        QCOMPARE(animation.type(), 0);
        QCOMPARE(animation.cellSize(), 8);
        QCOMPARE(animation.size(), QSize(1, 1));
        QCOMPARE(animation.frameCount(), 0);
        QCOMPARE(animation.mapObjectType(), NormalObject);
        QVERIFY(animation.tileSet().isNull());
    }

    void cloneKeepsFrameIdsAndTakesNewId()
    {
        TileSet tiles(4);
        TileAnimation door;
        door.setName(QStringLiteral("Door"));
        door.setTileSet(&tiles);
        door.setMapObjectType(HorizontalPlatform);
        door.setSize(QSize(2, 1));
        door.setDelay(7);
        door.addFrame();
        door.addFrame();
        // Only the second frame is given indices, so a clone that copied the first frame twice
        // would be noticed.
        setIndices(door, 1, {3, 2});

        const QPointer<TileAnimation> copy = door.clone();
        QVERIFY(copy);
        QVERIFY(!copy->parent());
        QCOMPARE(copy->name(), QStringLiteral("Door (Copy)"));
        QVERIFY(copy->id() != door.id());
        QCOMPARE(copy->tileSet().data(), &tiles);
        QCOMPARE(copy->mapObjectType(), HorizontalPlatform);
        QCOMPARE(copy->delay(), 7);
        QCOMPARE(copy->size(), QSize(2, 1));
        QCOMPARE(copy->frameCount(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(copy->frame(i)->id(), door.frame(i)->id());
        }
        QCOMPARE(copy->frame(1)->cell(0, 0).index, 3);
        QCOMPARE(copy->frame(1)->cell(0, 1).index, 2);
        // The copy has no parent that would delete it, so the test does.
        delete copy.data();
    }

    void tickAdvancesOnMultiplesOfDelay_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<QList<quint64>>("steps");
        QTest::addColumn<QList<qint64>>("frames");
        // tick returns the frame to show, or -1 when nothing changes. With delay 3, step 3 moves
        // on to frame 1, and asking for step 3 again returns 1 without moving further. Step 6
        // gives frame 2, and step 9 wraps round to 0 because there are three frames.
        QTest::newRow("delay 3") << 3 << QList<quint64>{1, 2, 3, 3, 4, 5, 6, 9}
                                 << QList<qint64>{-1, -1, 1, 1, -1, -1, 2, 0};
        QTest::newRow("delay 1") << 1 << QList<quint64>{1, 2, 2, 3, 4}
                                 << QList<qint64>{1, 2, 2, 0, 1};
        // With delay 0 the animation stays on frame 0: new steps return -1 and a repeated step
        // returns the current frame.
        QTest::newRow("delay 0") << 0 << QList<quint64>{1, 2, 2, 3} << QList<qint64>{-1, -1, 0, -1};
        // Step 0 shows frame 0 and does not advance, although 0 is a multiple of the delay.
        QTest::newRow("first step 0") << 2 << QList<quint64>{0, 0, 2} << QList<qint64>{0, 0, 1};
    }
    void tickAdvancesOnMultiplesOfDelay()
    {
        QFETCH(int, delay);
        QFETCH(QList<quint64>, steps);
        QFETCH(QList<qint64>, frames);
        TileAnimation animation;
        for (int i = 0; i < 3; ++i) {
            animation.addFrame();
        }
        animation.setDelay(delay);
        QList<qint64> seen;
        for (quint64 step : steps) {
            seen.append(animation.tick(step));
        }
        QCOMPARE(seen, frames);
    }

    void tickWithoutFramesShowsNothing()
    {
        TileAnimation animation;
        animation.setDelay(1);
        QCOMPARE(animation.tick(0), qint64(-1));
        QCOMPARE(animation.tick(1), qint64(-1));
        // A repeated step normally returns the current frame; without frames there is none, so the
        // answer stays -1.
        QCOMPARE(animation.tick(1), qint64(-1));
    }

    void tickRestartsWhenFramesWereRemoved()
    {
        TileAnimation animation;
        for (int i = 0; i < 3; ++i) {
            animation.addFrame();
        }
        animation.setDelay(1);
        QCOMPARE(animation.tick(1), qint64(1));
        QCOMPARE(animation.tick(2), qint64(2));
        animation.removeFrame(2);
        animation.removeFrame(1);
        // Step 2 is repeated, but frame 2, which it showed before, is gone. The answer must be a
        // frame that exists, so it falls back to 0.
        QCOMPARE(animation.tick(2), qint64(0));
    }

    void settingTheSameTypeStillAnnouncesIt()
    {
        TileAnimation animation;
        QSignalSpy content(&animation, &Animation::contentChanged);
        // A new animation already has this type, yet the call counts: both calls must signal.
        animation.setMapObjectType(NormalObject);
        animation.setMapObjectType(HorizontalPlatform);
        QCOMPARE(content.count(), 2);
        QCOMPARE(animation.mapObjectType(), HorizontalPlatform);
    }

    void updateOffsetsTakesEachTilesOffset()
    {
        TileSet tiles(4);
        tiles.setPaletteOffset(1, 5);
        tiles.setPaletteOffset(2, 9);
        TileAnimation animation;
        animation.setTileSet(&tiles);
        animation.setSize(QSize(3, 1));
        animation.addFrame();
        animation.addFrame();
        // Index 40 is beyond the four tiles of the set, so this cell has no tile to take an offset
        // from.
        setIndices(animation, 0, {1, 2, 40});
        setIndices(animation, 1, {2, 0, 1});
        animation.frame(0)->setOffset(0, 2, 7);
        QSignalSpy frames(&animation, &Animation::frameChanged);

        animation.updateOffsets();

        QCOMPARE(frames.count(), 5); // one per cell that names a tile
        QCOMPARE(animation.frame(0)->cell(0, 0).offset, 5);
        QCOMPARE(animation.frame(0)->cell(0, 1).offset, 9);
        QCOMPARE(animation.frame(0)->cell(0, 2).offset, 7); // names no tile: unchanged
        QCOMPARE(animation.frame(1)->cell(0, 0).offset, 9);
        QCOMPARE(animation.frame(1)->cell(0, 1).offset, 0);
        QCOMPARE(animation.frame(1)->cell(0, 2).offset, 5);
    }

    void updateOffsetsWithoutTileSetDoesNothing()
    {
        TileAnimation animation;
        animation.addFrame();
        // With no tile set there is no offset to read, so the 3 must survive and no signal may be
        // sent.
        animation.frame(0)->setOffset(0, 0, 3);
        QSignalSpy frames(&animation, &Animation::frameChanged);
        animation.updateOffsets();
        QCOMPARE(frames.count(), 0);
        QCOMPARE(animation.frame(0)->cell(0, 0).offset, 3);
    }

    void previewCentresAWideBlockInASquare()
    {
        // Declaration order matters for the teardown: the animation goes first, then the tile set,
        // then the palette they draw with.
        Palette palette;
        TileSet tiles(4);
        fillTiles(tiles, palette);
        TileAnimation animation;
        animation.setTileSet(&tiles);
        animation.setSize(QSize(2, 1));
        animation.addFrame();
        setIndices(animation, 0, {1, 2});

        // Two cells side by side are 16x8 pixels and fit the width at scale 1. The 8 rows left
        // over are split into 4 above and 4 below.
        const QImage preview = animation.previewImage(QSize(16, 16));
        QCOMPARE(preview.size(), QSize(16, 16));
        const QRgb background = qRgb(32, 32, 32);
        for (int x = 0; x < 16; ++x) {
            // The first and last row of both margins; a block placed one row too high or too low
            // would cover row 3 or 12.
            for (int y : {0, 3, 12, 15}) {
                QCOMPARE(preview.pixel(x, y), background);
            }
        }
        // Tile 1 holds pixel 2, tile 2 pixel 3; the block fills rows 4 to 11.
        QCOMPARE(preview.pixel(0, 4), palette.colour(2).rgb());
        QCOMPARE(preview.pixel(7, 11), palette.colour(2).rgb());
        QCOMPARE(preview.pixel(8, 4), palette.colour(3).rgb());
    }

    void previewWithoutTilesIsBackground()
    {
        TileAnimation animation;
        animation.addFrame();
        const QImage preview = animation.previewImage(QSize(10, 6));
        QCOMPARE(preview.size(), QSize(10, 6));
        QCOMPARE(preview.pixel(9, 5), qRgb(32, 32, 32));
    }

    void frameImageDrawsTheFirstFrameTurned()
    {
        Palette palette;
        TileSet tiles(4);
        fillTiles(tiles, palette);
        QImage corner(8, 8, QImage::Format_Indexed8);
        corner.setColorTable(palette.colorTable());
        corner.fill(0);
        corner.setPixel(0, 0, 5);
        tiles.setImage(3, corner);

        TileAnimation animation;
        animation.setTileSet(&tiles);
        animation.setSize(QSize(1, 2));
        animation.addFrame();
        animation.addFrame();
        setIndices(animation, 0, {3, 40});
        // The second frame shows other tiles, so drawing it instead of the first would give other
        // colours.
        setIndices(animation, 1, {1, 1});
        animation.frame(0)->setMirrored(0, 0, true);
        animation.frame(0)->setOffset(0, 0, 1);

        // One cell by two is 8x16 pixels, drawn here at scale 2. The mirrored pixel (7, 0) covers
        // x 14 and 15, and the second cell begins at row 16. Offset 1 adds 16 to the indices: 5
        // becomes 21 and 0 becomes 16.
        const QImage image = animation.frameImage(QSize(16, 32));
        QCOMPARE(image.size(), QSize(16, 32));
        // Mirrored: the set pixel lands top right; offset 1 shows pixel 5 as entry 21.
        QCOMPARE(image.pixel(14, 0), palette.colour(21).rgb());
        QCOMPARE(image.pixel(0, 0), palette.colour(16).rgb());
        // The cell naming no tile stays clear.
        QCOMPARE(qAlpha(image.pixel(4, 20)), 0);
    }

    void stateCarriesTheTypeSilently()
    {
        TileAnimation animation;
        animation.addFrame();
        animation.setMapObjectType(HorizontalPlatform);
        const TileAnimation::State saved = animation.state();
        QCOMPARE(saved.mapObjectType, int(HorizontalPlatform));

        TileAnimation other;
        QSignalSpy content(&other, &Animation::contentChanged);
        QSignalSpy size(&other, &Animation::sizeChanged);
        other.setState(saved);
        QCOMPARE(other.mapObjectType(), HorizontalPlatform);
        QCOMPARE(other.frameCount(), 1);
        // The state also carries the frame ids, so a restored frame is still found under the id it
        // had.
        QCOMPARE(other.frame(0)->id(), animation.frame(0)->id());
        QCOMPARE(content.count(), 1); // the base's restore, nothing for the type
        QCOMPARE(size.count(), 1);
    }
};

QTEST_MAIN(TestTileAnimation)
#include "tst_tileanimation.moc"
