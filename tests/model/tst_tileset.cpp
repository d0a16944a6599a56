/*
 * Exercises TileSet through construction, edits, snapshots and palette binding, and pins down both
 * the resulting tiles and the signals sent on the way. A typical test builds a small set, marks
 * its tiles with number(), attaches a SignalLog or QSignalSpy, performs the edit, then compares
 * order, pixels and log. The recorder has to be attached after the setup, so that the log holds
 * nothing but the edit under test. Tests share no state: each one builds its own set, and the
 * functions ending in _data feed rows to the test of the same name.
 */
#include "model/palette.h"
#include "model/tile.h"
#include "model/tileset.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Records the tile set's signals in the order they arrive.
class SignalLog : public QObject
{
public:
    // The log is the context object of every connection, so the connections end when it is
    // destroyed. Tests declare it after the tile set, so it goes away first.
    explicit SignalLog(TileSet* tiles)
    {
        connect(tiles, &TileSet::tileChanged, this, [this](int i) { add("changed", i); });
        connect(tiles, &TileSet::tileDeleted, this, [this](int i) { add("deleted", i); });
        connect(tiles, &TileSet::tileInserted, this, [this](int i) { add("inserted", i); });
        // Both positions are kept in the order they were emitted, so "swapped 3 2" and "swapped 2
        // 3" count as different entries.
        connect(tiles, &TileSet::tileSwapped, this,
                [this](int a, int b) { entries << QStringLiteral("swapped %1 %2").arg(a).arg(b); });
        connect(tiles, &TileSet::structureAboutToChange, this,
                [this] { entries << QStringLiteral("about"); });
        connect(tiles, &TileSet::structureChanged, this,
                [this](const QString& text) { entries << QStringLiteral("structure ") + text; });
        connect(tiles, &TileSet::restored, this, [this] { entries << QStringLiteral("restored"); });
    }

    // One list for all signals shows their order relative to each other, which separate spies
    // could not.
    QStringList entries;

private:
    // Builds entries such as "deleted 1". The text in what is wrapped without a copy, which is
    // fine for the string literals passed here.
    void add(const char* what, int index)
    {
        entries << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(index);
    }
};

// Tile i gets value i and pixel (0, 0) = i, so that tiles can be told apart after edits.
void number(TileSet& tiles)
{
    for (int i = 0; i < tiles.count(); ++i) {
        tiles.tile(i)->setValue(i);
        // The image is indexed, so setPixel takes a colour table index, not a colour. The tile
        // number must therefore stay below the size of the table.
        tiles.tileImage(i)->setPixel(0, 0, uint(i));
    }
}

// Lists the tile values by position. After number(), {0, 2, 3} means that the tile once at 1 is
// gone and the later ones moved down.
QList<int> values(const TileSet& tiles)
{
    QList<int> result;
    for (int i = 0; i < tiles.count(); ++i) {
        result << tiles.tile(i)->value();
    }
    return result;
}

// Compares table indices, not colours. An image without pixels passes, so a test that doubts the
// size has to check it separately.
bool allPixels(const QImage& image, uint value)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelIndex(x, y) != int(value)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

class TestTileSet : public QObject
{
    Q_OBJECT

private slots:
    void constructionBuildsTilesOfOffsetZero_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        QTest::newRow("none") << 0 << 0;
        // A negative count gives an empty set, the same as zero.
        QTest::newRow("negative") << -3 << 0;
        QTest::newRow("five") << 5 << 5;
    }
    void constructionBuildsTilesOfOffsetZero()
    {
        QFETCH(int, count);
        QFETCH(int, expected);
        TileSet tiles(count);
        QCOMPARE(tiles.count(), expected);
        for (int i = 0; i < tiles.count(); ++i) {
            QCOMPARE(tiles.paletteOffset(i), 0);
            // The set is the QObject parent of its tiles, so they are destroyed along with it.
            QCOMPARE(tiles.tile(i)->parent(), &tiles);
        }
    }

    void defaultSetHasFiveHundredTwelveTiles()
    {
        TileSet tiles;
        QCOMPARE(tiles.count(), 512);
        QVERIFY(tiles.name().isEmpty());
        QVERIFY(!tiles.hiRes());
        QVERIFY(tiles.paletteId().isNull());
        // The set has an id of its own from the start, while the palette id stays null until a
        // palette is bound.
        QVERIFY(!tiles.id().isNull());
    }

    void setNameSignalsOnlyChanges()
    {
        TileSet tiles(1);
        QSignalSpy spy(&tiles, &TileSet::nameChanged);
        tiles.setName(QStringLiteral("walls"));
        // Setting the same name again must not signal, so the spy still counts one.
        tiles.setName(QStringLiteral("walls"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("walls"));
        QCOMPARE(tiles.name(), QStringLiteral("walls"));
    }

    void insertTileAddsBlankTileOfOffsetOne()
    {
        TileSet tiles(3);
        number(tiles);
        SignalLog log(&tiles);
        tiles.insertTile(0);
        QCOMPARE(tiles.count(), 4);
        // An inserted tile starts with palette offset 1, unlike the tiles made by the constructor,
        // which start with 0.
        QCOMPARE(tiles.paletteOffset(0), 1);
        QCOMPARE(tiles.tile(0)->attributes(), 0);
        QVERIFY(allPixels(*tiles.tileImage(0), 0));
        // The first 0 is the new tile and the second is the old tile 0. Values alone cannot tell
        // these two apart, so the pixel checks below show that the pictures moved up as well.
        QCOMPARE(values(tiles), QList<int>({0, 0, 1, 2}));
        QCOMPARE(tiles.tileImage(1)->pixelIndex(0, 0), 0);
        QCOMPARE(tiles.tileImage(3)->pixelIndex(0, 0), 2);
        QCOMPARE(log.entries, QStringList({"about", "inserted 0", "structure Insert Tile"}));
    }

    void insertTileAtCountAppends()
    {
        TileSet tiles(3);
        number(tiles);
        // The index equal to the count is valid for insertion and appends; the former last tile
        // keeps its place and picture.
        tiles.insertTile(3);
        QCOMPARE(tiles.count(), 4);
        QCOMPARE(tiles.paletteOffset(3), 1);
        QCOMPARE(tiles.tileImage(2)->pixelIndex(0, 0), 2);
    }

    void deleteTileRemovesAndSignals()
    {
        TileSet tiles(4);
        number(tiles);
        SignalLog log(&tiles);
        // QPointer turns null when its object is destroyed. No event loop runs between the call
        // and the check, so the tile must be deleted within deleteTile() itself, not later.
        QPointer<Tile> gone = tiles.tile(1);
        tiles.deleteTile(1);
        QVERIFY(gone.isNull());
        QCOMPARE(values(tiles), QList<int>({0, 2, 3}));
        QCOMPARE(log.entries, QStringList({"about", "deleted 1", "structure Delete Tile"}));
    }

    void outOfRangeEditsAreRefused_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("negative") << -1;
        QTest::newRow("count") << 3;
        QTest::newRow("far") << 1000;
    }
    void outOfRangeEditsAreRefused()
    {
        QFETCH(int, index);
        TileSet tiles(3);
        number(tiles);
        SignalLog log(&tiles);
        // The picture is a valid 8 by 8 indexed image with a full table, so the index is the one
        // thing wrong with the calls below.
        QImage image(8, 8, QImage::Format_Indexed8);
        image.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));
        image.fill(9);

        QCOMPARE(tiles.tile(index), nullptr);
        QCOMPARE(tiles.tileImage(index), nullptr);
        // A bad index yields 0, which is also a valid offset, so callers cannot detect the error
        // from this result.
        QCOMPARE(tiles.paletteOffset(index), 0);
        tiles.setImage(index, image);
        tiles.setPaletteOffset(index, 5);
        tiles.clearImage(index);
        tiles.deleteTile(index);
        tiles.importImage(index, image, 3);
        // With three tiles, index 3 is the append position and would be accepted, so that row
        // leaves insertion out.
        if (index != 3) {
            tiles.insertTile(index);
        }
        QCOMPARE(tiles.count(), 3);
        QCOMPARE(values(tiles), QList<int>({0, 1, 2}));
        // setImage() and setPaletteOffset() send no signal even when they succeed, so an empty log
        // would not prove a refusal; the contents are compared too.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(tiles.tileImage(i)->pixelIndex(0, 0), i);
            QCOMPARE(tiles.paletteOffset(i), 0);
        }
        QVERIFY(log.entries.isEmpty());
    }

    void insertTilePastCountIsRefused()
    {
        TileSet tiles(3);
        SignalLog log(&tiles);
        // Position 4 is one past the append position of a set of three.
        tiles.insertTile(4);
        tiles.insertTile(-1);
        QCOMPARE(tiles.count(), 3);
        QVERIFY(log.entries.isEmpty());
    }

    void imageOutOfRangeIsBlankTile()
    {
        TileSet tiles(2);
        // This must come before the call that logs. The test also fails if the message never
        // arrives with exactly this type and text.
        QTest::ignoreMessage(QtInfoMsg, "Image index out of range 2");
        const QImage image = tiles.image(2, false, false, false, 3);
        QCOMPARE(image.size(), QSize(8, 8));
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QCOMPARE(image.colorCount(), 256);
        QVERIFY(allPixels(image, 0));
    }

    void imageDrawsWithOffsetAndOrientation()
    {
        TileSet tiles(1);
        tiles.tileImage(0)->setPixel(0, 0, 0x25);
        // The first flag mirrors left to right, so the pixel at x = 0 lands at x = 7. The offset
        // replaces the high four bits and keeps the low ones: 0x25 with offset 3 becomes 0x35, and
        // 0 becomes 0x30. The stored picture stays as it was.
        const QImage image = tiles.image(0, true, false, false, 3);
        QCOMPARE(image.pixelIndex(7, 0), 0x35);
        QCOMPARE(image.pixelIndex(0, 0), 0x30);
        QCOMPARE(tiles.tileImage(0)->pixelIndex(0, 0), 0x25);
    }

    void setImageAndOffsetAreSilent()
    {
        TileSet tiles(2);
        SignalLog log(&tiles);
        QImage image(8, 8, QImage::Format_Indexed8);
        image.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));
        image.fill(4);
        tiles.setImage(1, image);
        tiles.setPaletteOffset(1, 7);
        QVERIFY(log.entries.isEmpty());
        QVERIFY(allPixels(*tiles.tileImage(1), 4));
        QCOMPARE(tiles.paletteOffset(1), 7);
        // Since the setters are silent, the caller announces the change itself, once, after all of
        // them are done.
        tiles.notifyImageChanged(1);
        QCOMPARE(log.entries, QStringList({"changed 1"}));
    }

    void moveTileIsChainOfSwaps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<QStringList>("signalLog");
        // The target is the final position. Moving 0 to 3 passes through 1 0 2 3 4 and 1 2 0 3 4
        // to 1 2 3 0 4, so listeners can follow the move by applying each swap in turn.
        QTest::newRow("forward") << 0 << 3 << QList<int>({1, 2, 3, 0, 4})
                                 << QStringList({"about", "swapped 0 1", "swapped 1 2",
                                                 "swapped 2 3", "structure Move Tile"});
        QTest::newRow("backward") << 3 << 0 << QList<int>({3, 0, 1, 2, 4})
                                  << QStringList({"about", "swapped 3 2", "swapped 2 1",
                                                  "swapped 1 0", "structure Move Tile"});
        QTest::newRow("neighbour") << 4 << 3 << QList<int>({0, 1, 2, 4, 3})
                                   << QStringList({"about", "swapped 4 3", "structure Move Tile"});
        // A move that does nothing or is refused sends no signal at all, not even the
        // announcement, so listeners never wait for a matching end.
        QTest::newRow("same") << 2 << 2 << QList<int>({0, 1, 2, 3, 4}) << QStringList();
        QTest::newRow("negative") << -1 << 2 << QList<int>({0, 1, 2, 3, 4}) << QStringList();
        // Unlike insertTile(), moveTile() refuses a target equal to the count.
        QTest::newRow("past end") << 0 << 5 << QList<int>({0, 1, 2, 3, 4}) << QStringList();
    }
    void moveTileIsChainOfSwaps()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, order);
        QFETCH(QStringList, signalLog);
        TileSet tiles(5);
        number(tiles);
        SignalLog log(&tiles);
        tiles.moveTile(from, to);
        QCOMPARE(values(tiles), order);
        QCOMPARE(log.entries, signalLog);
    }

    void copyTileCopiesImageAndOffsetOnly()
    {
        TileSet tiles(5);
        number(tiles);
        tiles.setPaletteOffset(1, 6);
        // Gives the target attributes of its own, so the checks can show that they survive the
        // copy, as does its value.
        tiles.tile(4)->setAttributes(0x21);
        SignalLog log(&tiles);
        tiles.copyTile(1, 4);
        QCOMPARE(tiles.tileImage(4)->pixelIndex(0, 0), 1);
        QCOMPARE(tiles.paletteOffset(4), 6);
        QCOMPARE(tiles.tile(4)->attributes(), 0x21);
        QCOMPARE(tiles.tile(4)->value(), 4);
        QCOMPARE(log.entries, QStringList({"about", "changed 4", "structure Copy Tile"}));

        // The copy is a picture of its own.
        tiles.tileImage(4)->setPixel(1, 1, 9);
        QCOMPARE(tiles.tileImage(1)->pixelIndex(1, 1), 0);
    }

    void copyTileRefusesBadPositions_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("same") << 2 << 2;
        QTest::newRow("negative from") << -1 << 2;
        QTest::newRow("to past end") << 0 << 5;
    }
    void copyTileRefusesBadPositions()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        TileSet tiles(5);
        number(tiles);
        SignalLog log(&tiles);
        tiles.copyTile(from, to);
        QVERIFY(log.entries.isEmpty());
        // The refused copy must leave every picture alone, so each tile still shows its own
        // number.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(tiles.tileImage(i)->pixelIndex(0, 0), i);
        }
    }

    void restoreUndoesStructuralEdits()
    {
        TileSet tiles(4);
        number(tiles);
        tiles.setPaletteOffset(2, 5);
        tiles.tile(3)->setAttributes(0x80);
        const QList<TileSet::TileState> before = tiles.snapshot();
        QCOMPARE(before.size(), 4);
        QCOMPARE(before.at(2).offset, 5);

        // The values go from 0 1 2 3 to 1 2 3, then 1 0 0 2 3 after both insertions, then 0 0 2 1
        // 3 after the move. The set now has five tiles in another order, so restore() has to
        // correct count, order and contents together.
        tiles.deleteTile(0);
        tiles.insertTile(1);
        tiles.insertTile(1);
        tiles.moveTile(0, 3);
        tiles.tileImage(0)->setPixel(3, 3, 7);

        // Attached after the edits, so it shows that restoring sends one "restored" in place of
        // the announcement, the single steps and the structure signal.
        SignalLog log(&tiles);
        tiles.restore(before);
        QCOMPARE(log.entries, QStringList({"restored"}));
        QCOMPARE(tiles.count(), 4);
        QCOMPARE(values(tiles), QList<int>({0, 1, 2, 3}));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(tiles.tileImage(i)->pixelIndex(0, 0), i);
            QCOMPARE(tiles.tileImage(i)->pixelIndex(3, 3), 0);
            QCOMPARE(tiles.tile(i)->parent(), &tiles);
        }
        QCOMPARE(tiles.paletteOffset(2), 5);
        QCOMPARE(tiles.tile(3)->attributes(), 0x80);
    }

    void snapshotIsDeepCopy()
    {
        TileSet tiles(1);
        const QList<TileSet::TileState> states = tiles.snapshot();
        // Drawing into the live tile must not reach the picture held in the snapshot.
        tiles.tileImage(0)->setPixel(0, 0, 3);
        QCOMPARE(states.at(0).image.pixelIndex(0, 0), 0);
    }

    void copyTilesFromClonesOtherSet()
    {
        TileSet source(3);
        number(source);
        source.tile(1)->setAttributes(0x0F);
        // The target starts with more tiles than the source, so the surplus has to go. Its name
        // and resolution flag belong to the set, not to the tiles, and stay.
        TileSet copy(7);
        copy.setName(QStringLiteral("kept"));
        copy.setHiRes(true);
        copy.copyTilesFrom(source);
        QCOMPARE(copy.count(), 3);
        QCOMPARE(values(copy), QList<int>({0, 1, 2}));
        QCOMPARE(copy.tile(1)->attributes(), 0x0F);
        QCOMPARE(copy.tile(1)->parent(), &copy);
        QVERIFY(copy.tile(1) != source.tile(1));
        QCOMPARE(copy.name(), QStringLiteral("kept"));
        QVERIFY(copy.hiRes());
    }

    void copyTilesFromItselfKeepsTiles()
    {
        TileSet tiles(3);
        number(tiles);
        // Source and target are the same object here; clearing the target before reading the
        // source would lose every tile.
        tiles.copyTilesFrom(tiles);
        QCOMPARE(tiles.count(), 3);
        QCOMPARE(values(tiles), QList<int>({0, 1, 2}));
    }

    void paletteBindingTracksPaletteLife()
    {
        TileSet tiles(2);
        // Created on the heap so that it can be deleted while the set is still bound to it. The
        // set must then report no palette instead of keeping a dangling pointer.
        auto* palette = new Palette;
        tiles.setPalette(palette);
        QCOMPARE(tiles.paletteId(), palette->id());
        QCOMPARE(tiles.palette().data(), palette);
        delete palette;
        QVERIFY(tiles.paletteId().isNull());
        QVERIFY(tiles.palette().isNull());
    }

    void unbindingLeavesNoConnection()
    {
        TileSet tiles(2);
        Palette palette;
        tiles.setPalette(&palette);
        tiles.setPalette(nullptr);
        QVERIFY(tiles.paletteId().isNull());
        QSignalSpy spy(&tiles, &TileSet::tileChanged);
        palette.setColour(7, QColor(255, 0, 0), false);
        QCOMPARE(spy.count(), 0);
        // The tile keeps its black entry, so neither a signal nor a colour gets through after
        // unbinding.
        QCOMPARE(tiles.tileImage(0)->color(7), qRgb(0, 0, 0));
    }

    void colourChangeUpdatesEveryTileOnce()
    {
        TileSet tiles(3);
        // Declared after the set and therefore destroyed before it, while still bound.
        Palette palette;
        tiles.setPalette(&palette);
        QSignalSpy spy(&tiles, &TileSet::tileChanged);
        palette.setColour(7, QColor(255, 0, 0), false);
        // One signal with index 0 stands for the change to all three tiles, so a listener must not
        // take it to mean that tile 0 alone changed.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 0);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(tiles.tileImage(i)->color(7), qRgb(255, 0, 0));
            QCOMPARE(tiles.tileImage(i)->color(6), qRgb(0, 0, 0));
        }
    }

    // The signal carries the snapped colour (32, 32, 32); the palette shows level 1 as 37.
    void colourChangeUsesDisplayedColour()
    {
        TileSet tiles(1);
        Palette palette;
        // Entry 7 is both the transparent index and the one being changed. The tiles still receive
        // its opaque colour, since qRgb() sets full alpha.
        palette.setTransparentIndex(7);
        tiles.setPalette(&palette);
        palette.setColour(7, QColor(25, 25, 25), false);
        QCOMPARE(tiles.tileImage(0)->color(7), qRgb(37, 37, 37));
        palette.applyRawColour(7, 0xE000);
        QCOMPARE(tiles.tileImage(0)->color(7), qRgb(255, 0, 0));
    }

    void bindingAnotherPaletteRefreshesTables()
    {
        TileSet tiles(2);
        Palette first;
        Palette second;
        // Both palettes get their colours before they are bound, so binding itself has to copy the
        // table into the tiles.
        first.setColour(3, QColor(255, 0, 0), false);
        second.setColour(3, QColor(0, 0, 255), false);
        tiles.setPalette(&first);
        QCOMPARE(tiles.tileImage(1)->color(3), qRgb(255, 0, 0));

        QSignalSpy spy(&tiles, &TileSet::tileChanged);
        tiles.setPalette(&second);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 0);
        QCOMPARE(tiles.tileImage(0)->colorTable(), second.colorTable());
        QCOMPARE(tiles.tileImage(1)->colorTable(), second.colorTable());
        QCOMPARE(tiles.paletteId(), second.id());

        // The first palette no longer reaches the tiles.
        first.setColour(3, QColor(0, 255, 0), false);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(tiles.tileImage(0)->color(3), qRgb(0, 0, 255));
    }

    void restoreTakesCurrentPaletteColours()
    {
        TileSet tiles(1);
        Palette palette;
        tiles.setPalette(&palette);
        // The pictures in this snapshot carry the colour table from before the change below.
        // Restoring brings back their pixels but takes the colours from the palette as it is now.
        const QList<TileSet::TileState> before = tiles.snapshot();
        palette.setColour(2, QColor(0, 255, 0), false);
        tiles.restore(before);
        QCOMPARE(tiles.tileImage(0)->color(2), qRgb(0, 255, 0));
    }

    void clearImageUsesPaletteTable()
    {
        TileSet tiles(2);
        Palette palette;
        palette.setStandardNext();
        tiles.setPalette(&palette);
        // Writes straight into the picture, past the set, so that there is something to clear. In
        // contrast to setImage(), clearImage() announces the change itself.
        tiles.tileImage(1)->fill(5);
        SignalLog log(&tiles);
        tiles.clearImage(1);
        QCOMPARE(log.entries, QStringList({"changed 1"}));
        QVERIFY(allPixels(*tiles.tileImage(1), 0));
        QCOMPARE(tiles.tileImage(1)->colorTable(), palette.colorTable());
    }

    void clearImageWithoutPaletteIsBlack()
    {
        TileSet tiles(1);
        tiles.tileImage(0)->fill(5);
        tiles.clearImage(0);
        QVERIFY(allPixels(*tiles.tileImage(0), 0));
        // With no palette to take colours from, the table still has 256 entries, all of them
        // opaque black.
        QCOMPARE(tiles.tileImage(0)->colorTable(), QList<QRgb>(256, qRgb(0, 0, 0)));
    }
};

// Runs the tests with a core application and no window system, which is enough for QImage and
// QColor. The moc file has to be included below because the Q_OBJECT class is defined in a source
// file, not in a header.
QTEST_GUILESS_MAIN(TestTileSet)
#include "tst_tileset.moc"
