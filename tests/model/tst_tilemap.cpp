/*
 * Checks TileMap, a grid of cells that each name a tile, an offset, three orientation flags and
 * whether the cell is set. Edits change the stored cells, while the picture is drawn from them on
 * request and in chunks; many tests therefore draw, edit and draw again to catch a stale picture.
 * Tile exchanges, snapshots, clips, the cell stream and the Next form must all agree on the same
 * cells. A map follows its bound tile set and, through it, the palette; without both it draws
 * blank.
 */
#include "model/palette.h"
#include "model/tilemap.h"
#include "model/tileset.h"

#include <QMimeData>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>

using TileData = TileMap::TileData;

namespace {

// A fixed id, so that the stream tests can spell out its 16 bytes.
const QUuid setId = QUuid::fromString(QStringLiteral("{00112233-4455-6677-8899-aabbccddeeff}"));

// The order differs from TileData, where the offset comes after the three flags. A cell made here
// is set unless told otherwise, so cell(0) shows tile 0 and is not the zero cell TileData().
TileData cell(int index, bool set = true, int offset = 0, bool rotate = false, bool flip = false,
              bool mirror = false)
{
    return TileData{index, rotate, flip, mirror, offset, set};
}

// Cell (x, y) gets tile index y * 10 + x + 1, so that every cell can be traced after a move.
void number(TileMap& map)
{
    for (int y = 0; y < map.size().height(); ++y) {
        for (int x = 0; x < map.size().width(); ++x) {
            // The numbers are unique only while the map is at most 10 cells wide: at x = 10 the
            // first row would reach 11, the number of cell (0, 1). They start at 1, which leaves 0
            // to mark cells that were added.
            map.setCell(QPoint(x, y), cell(y * 10 + x + 1));
        }
    }
}

// Flattens the rows from the top into one list. It looks at the index alone, so tests that care
// about flags or offsets compare whole cells.
QList<int> indices(const TileMap& map)
{
    QList<int> result;
    for (const TileMap::Row& row : map.cells()) {
        for (const TileData& c : row) {
            result << c.index;
        }
    }
    return result;
}

// The caller owns the returned object; the tests put it in a scoped pointer.
QMimeData* mimeWith(const QByteArray& bytes)
{
    auto* mime = new QMimeData;
    mime->setData(TileMap::MimeType, bytes);
    return mime;
}

// A tile set of four tiles over the standard Next palette; tile i is filled with pixel i + 1.
struct Fixture
{
    // Declared before the tile set, so it is built first and destroyed last, as the set keeps
    // using it.
    Palette palette;
    TileSet tiles{4};

    Fixture()
    {
        palette.setStandardNext();
        tiles.setPalette(&palette);
        tiles.setId(setId);
        for (int i = 0; i < tiles.count(); ++i) {
            // Pixel values start at 1, so tile 0 can be told from an empty cell, which draws as 0.
            tiles.tileImage(i)->fill(uint(i + 1));
        }
    }
};

// A one-cell map showing tile 1, which draws as pixel 0x02.
struct OneCellMap : Fixture
{
    // Members of a derived class are destroyed before its base, so the map goes before the tile
    // set it is bound to.
    TileMap map{1, 1};

    OneCellMap()
    {
        map.setTileSet(&tiles);
        map.setCell(QPoint(0, 0), cell(1));
    }

    // Eight pixels a cell and no transparent colour (-1), so the pixels match those of the tile
    // one to one.
    QImage picture() { return map.regionImage(map.rect(), 8, -1); }
};

} // namespace

class TestTileMap : public QObject
{
    Q_OBJECT

private slots:
    void newMapIsZeroCells()
    {
        TileMap map(3, 2);
        QCOMPARE(map.size(), QSize(3, 2));
        QCOMPARE(map.rect(), QRect(0, 0, 3, 2));
        QVERIFY(map.isVisible());
        QVERIFY(!map.id().isNull());
        QCOMPARE(map.cells().size(), 2);
        for (const TileMap::Row& row : map.cells()) {
            QCOMPARE(row, TileMap::Row(3));
        }
        // Rendering an unbound map must warn: QTest fails the test if an announced message does
        // not arrive. The picture still has its full size, 3 * 8 by 2 * 8, with index 0
        // throughout.
        QTest::ignoreMessage(QtWarningMsg, "_tiles==nullptr");
        const QImage image = map.render();
        QCOMPARE(image.size(), QSize(24, 16));
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 24; ++x) {
                QCOMPARE(image.pixelIndex(x, y), 0);
            }
        }
        TileMap standard;
        QCOMPARE(standard.size(), QSize(40, 32));
    }

    void cellAtOutsideIsZeroCell()
    {
        TileMap map(2, 2);
        map.setCell(QPoint(1, 1), cell(7, true, 2));
        QCOMPARE(map.cellAt(QPoint(1, 1)), cell(7, true, 2));
        QCOMPARE(map.cellAt(QPoint(2, 0)), TileData());
        QCOMPARE(map.cellAt(QPoint(-1, 1)), TileData());
    }

    void cellsCompareAllSixFields()
    {
        // Each comparison below changes one field of this cell, in the order index, set, offset,
        // rotate, flip, mirror, so a field left out of the comparison operator is found.
        const TileData base = cell(3, true, 2, true, false, true);
        QVERIFY(base == cell(3, true, 2, true, false, true));
        QVERIFY(base != cell(4, true, 2, true, false, true));
        QVERIFY(base != cell(3, false, 2, true, false, true));
        QVERIFY(base != cell(3, true, 1, true, false, true));
        QVERIFY(base != cell(3, true, 2, false, false, true));
        QVERIFY(base != cell(3, true, 2, true, true, true));
        QVERIFY(base != cell(3, true, 2, true, false, false));
    }

    void setCellRefusesOutsideAndUnchanged()
    {
        TileMap map(2, 2);
        QVERIFY(!map.setCell(QPoint(2, 0), cell(1)));
        QVERIFY(!map.setCell(QPoint(0, -1), cell(1)));
        // New cells are zero cells already, so writing one changes nothing and returns false.
        QVERIFY(!map.setCell(QPoint(0, 0), TileData()));
        QVERIFY(map.setCell(QPoint(0, 0), cell(1)));
        QVERIFY(!map.setCell(QPoint(0, 0), cell(1)));
    }

    void setCellPatchesOnlyItsBlock()
    {
        Fixture f;
        TileMap map(3, 1);
        map.setTileSet(&f.tiles);
        map.setCell(QPoint(0, 0), cell(0));
        // Tile 1 is filled with 2, and offset 2 goes into the high nibble: 0x22.
        map.setCell(QPoint(1, 0), cell(1, true, 2));
        QImage image = map.regionImage(map.rect(), 8, -1);
        QCOMPARE(image.pixelIndex(0, 0), 0x01);
        QCOMPARE(image.pixelIndex(8, 7), 0x22);
        QCOMPARE(image.pixelIndex(16, 0), 0);

        // A silent pixel change shows only where a block is redrawn.
        f.tiles.tileImage(0)->fill(9);
        // The cell is equal to the stored one, so setCell returns before any redraw and the block
        // keeps the old pixel 1.
        QVERIFY(!map.setCell(QPoint(0, 0), cell(0)));
        // This block is drawn after the silent change and so shows the new pixel: offset 1 and
        // pixel 9 make 0x19.
        QVERIFY(map.setCell(QPoint(2, 0), cell(0, true, 1, true)));
        image = map.regionImage(map.rect(), 8, -1);
        QCOMPARE(image.pixelIndex(0, 0), 0x01);
        QCOMPARE(image.pixelIndex(16, 0), 0x19);

        // The index stays 0 but the cell is no longer set, so its block must be cleared to 0.
        QVERIFY(map.setCell(QPoint(2, 0), cell(0, false)));
        QCOMPARE(map.regionImage(map.rect(), 8, -1).pixelIndex(17, 3), 0);
    }

    // Whether the picture exists when the cells are written or is drawn afterwards, it shows
    // the same.
    void pictureAfterEditsIsTheSameWhenFirstDrawnLater()
    {
        Fixture f;
        TileMap drawnFirst(3, 2);
        TileMap drawnLater(3, 2);
        for (TileMap* map : {&drawnFirst, &drawnLater}) {
            map->setTileSet(&f.tiles);
        }
        // The result is not needed. The call makes this map draw its picture now, so that the
        // edits below have to update it; the other map draws from finished cells.
        drawnFirst.regionImage(drawnFirst.rect(), 8, -1);
        for (TileMap* map : {&drawnFirst, &drawnLater}) {
            map->setCell(QPoint(0, 0), cell(2, true, 4));
            map->setCell(QPoint(2, 1), cell(1, true, 0, true, false, true));
            map->setCell(QPoint(1, 0), cell(3, false));
            // The last argument of fillRect is the set flag, after rotate, flip and mirror. This
            // fills the left two cells of the lower row.
            map->fillRect(QRect(0, 1, 2, 1), 3, false, true, false, true);
        }
        const QImage later = drawnLater.regionImage(drawnLater.rect(), 8, -1);
        QCOMPARE(later, drawnFirst.regionImage(drawnFirst.rect(), 8, -1));
        // Tile 2 is filled with 3 and the cell has offset 4, which gives 0x43.
        QCOMPARE(later.pixelIndex(2, 2), 0x43);
        QCOMPARE(later.pixelIndex(8, 0), 0);
        QCOMPARE(later.colorTable().size(), 256);
    }

    void renderDrawsSetCellsWithPalette()
    {
        Fixture f;
        TileMap map(2, 2);
        map.setTileSet(&f.tiles);
        map.setCell(QPoint(0, 0), cell(2, true, 4));
        // Not set, so it draws blank even though it names tile 3.
        map.setCell(QPoint(1, 1), cell(3, false));
        // One odd pixel makes the turn visible: rotated clockwise it moves from the left corner of
        // the block to the right one, x = 8 + 7 = 15.
        f.tiles.tileImage(1)->setPixel(0, 0, 0x07);
        map.setCell(QPoint(1, 0), cell(1, true, 0, true));
        const QImage image = map.render();
        QCOMPARE(image.size(), QSize(16, 16));
        QCOMPARE(image.colorTable(), f.palette.colorTable());
        QCOMPARE(image.pixelIndex(3, 3), 0x43);
        QCOMPARE(image.pixelIndex(15, 0), 0x07);
        QCOMPARE(image.pixelIndex(8, 0), 0x02);
        QCOMPARE(image.pixelIndex(12, 12), 0);
        QCOMPARE(image.pixelIndex(0, 12), 0);
    }

    void renderWithoutPaletteIsBlank()
    {
        TileSet tiles(2);
        tiles.tileImage(1)->fill(5);
        TileMap map(1, 1);
        map.setTileSet(&tiles);
        map.setCell(QPoint(0, 0), cell(1));
        // The same warning is given when a tile set is bound but has no palette.
        QTest::ignoreMessage(QtWarningMsg, "_tiles==nullptr");
        const QImage image = map.render();
        QCOMPARE(image.size(), QSize(8, 8));
        QCOMPARE(image.pixelIndex(4, 4), 0);
    }

    // An edit never draws a missing picture, whatever is bound: without a palette the picture
    // is blank, and once one is bound it shows every stored cell.
    void pictureWithoutPaletteIsBlankUntilOneIsBound()
    {
        TileSet tiles(2);
        tiles.tileImage(1)->fill(5);
        TileMap map(2, 1);
        map.setTileSet(&tiles);
        QVERIFY(map.setCell(QPoint(0, 0), cell(1)));
        // The edit is stored, but no chunk may be drawn for it.
        QCOMPARE(map.drawnChunkCount(), 0);
        QTest::ignoreMessage(QtWarningMsg, "_tiles==nullptr");
        QCOMPARE(map.regionImage(map.rect(), 8, -1).pixelIndex(3, 3), 0);
        QVERIFY(map.setCell(QPoint(1, 0), cell(1, true, 2)));
        // The blank picture shown above was not kept as a drawn chunk, so it cannot hide the cells
        // once there is a palette.
        QCOMPARE(map.drawnChunkCount(), 0);
        Palette palette;
        palette.setStandardNext();
        tiles.setPalette(&palette);
        // Both cells written without a palette appear now. The second has offset 2, so its pixel 5
        // is drawn as 0x25.
        const QImage image = map.regionImage(map.rect(), 8, -1);
        QCOMPARE(image.pixelIndex(3, 3), 0x05);
        QCOMPARE(image.pixelIndex(11, 3), 0x25);
    }

    // Editing a map never builds its missing picture, whatever is bound: a large layer would
    // cost 64 bytes a cell before anyone looks at it.
    void setCellNeverBuildsAMissingPicture_data()
    {
        QTest::addColumn<bool>("withTileSet");
        QTest::addColumn<bool>("withPalette");
        QTest::newRow("nothing bound") << false << false;
        QTest::newRow("tile set without palette") << true << false;
        QTest::newRow("tile set and palette") << true << true;
    }
    void setCellNeverBuildsAMissingPicture()
    {
        QFETCH(bool, withTileSet);
        QFETCH(bool, withPalette);
        Fixture f;
        if (!withPalette) {
            f.tiles.setPalette(nullptr);
        }
        // 2896 * 2896 is 8386816 cells. At 64 bytes a cell the whole picture would take 536756224
        // bytes, so building it by accident would be costly.
        TileMap map(2896, 2896);
        if (withTileSet) {
            map.setTileSet(&f.tiles);
        }
        // A picture would be 2896 * 8 pixels a side; rendering one unbound warns.
        QTest::failOnWarning("_tiles==nullptr");
        QVERIFY(map.setCell(QPoint(2895, 2895), cell(1)));
        map.fillRect(QRect(0, 0, 3, 3), 2, false, false, false, true);
        QCOMPARE(map.cellAt(QPoint(2895, 2895)), cell(1));
        QCOMPARE(map.cellAt(QPoint(2, 2)).index, 2);
    }

    // Edits, pastes and restores on a map of several chunks show the same picture as one drawn
    // from the cells afresh, and draw only the chunks that were asked for.
    void chunkedPictureFollowsEveryEdit()
    {
        Fixture f;
        TileMap map(150, 70);
        map.setTileSet(&f.tiles);
        // The fixed seed makes each run repeat the same edits, so a failure can be reproduced.
        QRandomGenerator random(7);
        const auto randomCell = [&random] {
            // Three cells in four are set on average, so blank blocks occur among drawn ones.
            return cell(int(random.bounded(4)), random.bounded(4) != 0, int(random.bounded(16)),
                        random.bounded(2) == 1, random.bounded(2) == 1, random.bounded(2) == 1);
        };
        // Compares a region with tiles drawn straight from the tile set, without the map's stored
        // picture. It returns a bool because the QTest macros leave just the function they stand
        // in, which here would be the lambda and not the test.
        const auto check = [&map, &f](QRect cells) {
            const QImage image = map.regionImage(cells, 8, -1);
            for (int y = 0; y < cells.height(); ++y) {
                for (int x = 0; x < cells.width(); ++x) {
                    const TileData c = map.cellAt(cells.topLeft() + QPoint(x, y));
                    const QImage tile =
                        c.set ? f.tiles.image(c.index, c.rotate, c.flip, c.mirror, c.paletteOffset)
                              : QImage();
                    // Samples pixels 0, 3 and 6 in each direction, nine of the 64 in a block.
                    for (int py = 0; py < 8; py += 3) {
                        for (int px = 0; px < 8; px += 3) {
                            // An unset cell has a null tile image and must show index 0.
                            const int expected = tile.isNull() ? 0 : tile.pixelIndex(px, py);
                            if (image.pixelIndex(x * 8 + px, y * 8 + py) != expected) {
                                return false;
                            }
                        }
                    }
                }
            }
            return true;
        };
        // The first view draws only the chunks it shows.
        const QRect view(60, 10, 10, 60);
        QVERIFY(check(view));
        QCOMPARE(map.drawnChunkCount(), 4);
        // A snapshot of the map while its cells are all zero, restored further down.
        const TileMap::Rows start = map.cells();
        for (int i = 0; i < 300; ++i) {
            // Edits fall over the whole map, inside the drawn chunks and outside them; the latter
            // must turn up when those chunks are drawn at the end.
            map.setCell(QPoint(int(random.bounded(150)), int(random.bounded(70))), randomCell());
        }
        QVERIFY(check(view));
        const TileMap::Rows edited = map.cells();
        QMimeData mime;
        mime.setData(TileMap::MimeType, map.writeRegion(QRect(0, 0, 3, 2)));
        // Six cells, at columns 62 to 64 and rows 63 and 64, inside the area checked next.
        map.pasteMimeData(QPoint(62, 63), &mime);
        QVERIFY(check(QRect(60, 60, 10, 10)));
        const std::unique_ptr<QMimeData> large(map.toMimeData(QRect(0, 0, 40, 40)));
        // A paste of 40 * 40 = 1600 cells at columns 58 to 97 and rows 20 to 59, reaching well
        // past the right edge of the view.
        map.pasteMimeData(QPoint(58, 20), large.get());
        QVERIFY(check(view));
        map.setState(start);
        // A restore redraws cells in the chunks already drawn and draws no others.
        QCOMPARE(map.drawnChunkCount(), 4);
        QVERIFY(check(view));
        map.setState(edited);
        QVERIFY(check(view));
        // The full map needs the two chunks that no view has touched so far; they are drawn from
        // the cells as they are now.
        QVERIFY(check(map.rect()));
        QCOMPARE(map.drawnChunkCount(), 6);
    }

    // Looking over a large map keeps only the chunks shown last, and still shows each edit.
    void drawnChunksAreBounded()
    {
        Fixture f;
        // 20 * 15 is 300 chunks, looked at one by one below.
        TileMap map(20 * TileMap::ChunkCells, 15 * TileMap::ChunkCells);
        map.setTileSet(&f.tiles);
        map.setCell(QPoint(0, 0), cell(2));
        const QRect corner(0, 0, 4, 4);
        QCOMPARE(map.regionImage(corner, 8, -1).pixelIndex(0, 0), 0x03);
        const int chunk = TileMap::ChunkCells;
        for (int cy = 0; cy < 15; ++cy) {
            for (int cx = 0; cx < 20; ++cx) {
                // Starting one cell in from the corner keeps the 2x2 view inside a single chunk.
                map.regionImage(QRect(cx * chunk + 1, cy * chunk + 1, 2, 2), 8, -1);
                QVERIFY(map.drawnChunkCount() <= TileMap::MaxDrawnChunks);
            }
        }
        QCOMPARE(map.drawnChunkCount(), TileMap::MaxDrawnChunks);
        // The corner chunk is the one shown longest ago. Whether or not it is still held, the next
        // view must contain both the old cell and this edit.
        map.setCell(QPoint(1, 0), cell(3));
        const QImage image = map.regionImage(corner, 8, -1);
        QCOMPARE(image.pixelIndex(0, 0), 0x03);
        QCOMPARE(image.pixelIndex(8, 0), 0x04);
    }

    void regionImageIsKeptUntilWhatItShowsChanges()
    {
        Fixture f;
        TileMap map(100, 100);
        map.setTileSet(&f.tiles);
        const QRect view(0, 0, 20, 20);
        const QImage first = map.regionImage(view, 16, 3);
        QCOMPARE(map.regionImage(view, 16, 3).cacheKey(), first.cacheKey());
        // The transparent index is part of the request, so another value must not be answered with
        // the stored image.
        QVERIFY(map.regionImage(view, 16, 4).cacheKey() != first.cacheKey());
        // The request with index 4 may have displaced the first image, so the comparison starts
        // again from this one.
        const QImage again = map.regionImage(view, 16, 3);
        // An edit outside every drawn chunk changes nothing shown.
        map.setCell(QPoint(90, 90), cell(2));
        QCOMPARE(map.regionImage(view, 16, 3).cacheKey(), again.cacheKey());
        // Cell (5, 5) lies inside the view, so this edit must produce a new image. At 16 pixels a
        // cell it starts at pixel 80, and tile 2 draws as 3.
        map.setCell(QPoint(5, 5), cell(2));
        const QImage edited = map.regionImage(view, 16, 3);
        QVERIFY(edited.cacheKey() != again.cacheKey());
        QCOMPARE(edited.pixelIndex(5 * 16, 5 * 16), 0x03);
        // The view was asked for with transparent index 3, so the new tile's pixels are clear.
        QCOMPARE(qAlpha(edited.color(0x03)), 0);
    }

    void fillRectUsesTileOffsetAndSkipsOutside()
    {
        Fixture f;
        f.tiles.setPaletteOffset(2, 6);
        TileMap map(3, 2);
        map.setTileSet(&f.tiles);
        // The rectangle covers columns 1 to 5 and rows 0 to 4, of which four cells exist; the rest
        // is skipped. fillRect takes no offset, so the cells get the tile's own, 6.
        map.fillRect(QRect(1, 0, 5, 5), 2, true, false, true, true);
        QCOMPARE(map.cellAt(QPoint(0, 0)), TileData());
        QCOMPARE(map.cellAt(QPoint(1, 0)), cell(2, true, 6, true, false, true));
        QCOMPARE(map.cellAt(QPoint(2, 1)), cell(2, true, 6, true, false, true));
        // Tile 99 is not in the set. The index is stored all the same, with offset 0, and the cell
        // is left unset as asked.
        map.fillRect(QRect(0, 0, 1, 1), 99, false, false, false, false);
        QCOMPARE(map.cellAt(QPoint(0, 0)), cell(99, false, 0));
    }

    void fillRectWithoutTileSetHasOffsetZero()
    {
        TileMap map(2, 1);
        map.fillRect(map.rect(), 3, false, true, false, true);
        QCOMPARE(map.cellAt(QPoint(1, 0)), cell(3, true, 0, false, true));
    }

    void rowsAndColumnsGrowAndShrinkAtEitherEnd()
    {
        TileMap map(2, 2);
        number(map);
        QSignalSpy spy(&map, &TileMap::tilesChanged);
        map.addColumn(Brimlark::Begin);
        // Begin adds on the left and End on the right; for rows they mean top and bottom. The
        // zeros are the new cells.
        QCOMPARE(indices(map), QList<int>({0, 1, 2, 0, 11, 12}));
        map.addColumn(Brimlark::End);
        QCOMPARE(indices(map), QList<int>({0, 1, 2, 0, 0, 11, 12, 0}));
        map.addRow(Brimlark::Begin);
        map.addRow(Brimlark::End);
        QCOMPARE(map.size(), QSize(4, 4));
        QCOMPARE(indices(map), QList<int>({0, 0, 0, 0, 0, 1, 2, 0, 0, 11, 12, 0, 0, 0, 0, 0}));
        map.removeRow(Brimlark::Begin);
        map.removeColumn(Brimlark::End);
        QCOMPARE(indices(map), QList<int>({0, 1, 2, 0, 11, 12, 0, 0, 0}));
        map.removeRow(Brimlark::End);
        map.removeColumn(Brimlark::Begin);
        QCOMPARE(map.size(), QSize(2, 2));
        QCOMPARE(indices(map), QList<int>({1, 2, 11, 12}));
        // Changing the size does not send tilesChanged, in contrast to swapTiles and setState.
        QCOMPARE(spy.count(), 0);
    }

    void addingColumnRedrawsMap()
    {
        OneCellMap f;
        // Draws the picture at its old width first, so that a stored image surviving the change of
        // size would be caught.
        QCOMPARE(f.picture().width(), 8);
        f.map.addColumn(Brimlark::Begin);
        const QImage image = f.picture();
        QCOMPARE(image.width(), 16);
        QCOMPARE(image.pixelIndex(0, 0), 0);
        // The old column now begins 8 pixels further right.
        QCOMPARE(image.pixelIndex(8, 0), 0x02);
    }

    void resizePlacesContentByAnchor_data()
    {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<QPoint>("moved");
        // Centring moves the content by half the difference: (7 - 4) / 2 is 1 after integer
        // division.
        QTest::newRow("grow centre")
            << QSize(4, 1) << QSize(7, 1) << int(Qt::AlignHCenter) << QPoint(1, 0);
        // Half the difference is rounded towards zero here too: (4 - 7) / 2 is -1, not -2.
        QTest::newRow("shrink centre")
            << QSize(7, 1) << QSize(4, 1) << int(Qt::AlignHCenter) << QPoint(-1, 0);
        QTest::newRow("shrink bottom right")
            << QSize(5, 5) << QSize(3, 3) << int(Qt::AlignBottom | Qt::AlignRight)
            << QPoint(-2, -2);
        QTest::newRow("grow bottom right")
            << QSize(4, 4) << QSize(6, 6) << int(Qt::AlignBottom | Qt::AlignRight) << QPoint(2, 2);
        QTest::newRow("grow top left")
            << QSize(3, 3) << QSize(6, 5) << int(Qt::AlignTop | Qt::AlignLeft) << QPoint(0, 0);
        // Without an anchor the content stays at the top left, as with the row above.
        QTest::newRow("no anchor") << QSize(3, 3) << QSize(2, 6) << 0 << QPoint(0, 0);
        QTest::newRow("centre both")
            << QSize(4, 4) << QSize(8, 7) << int(Qt::AlignCenter) << QPoint(2, 1);
        QTest::newRow("shrink vcentre")
            << QSize(6, 6) << QSize(6, 3) << int(Qt::AlignVCenter) << QPoint(0, -1);
        // When both are given, the centre wins: (8 - 4) / 2 = 2, where the right edge would give
        // 4.
        QTest::newRow("centre before right")
            << QSize(4, 2) << QSize(8, 2) << int(Qt::AlignHCenter | Qt::AlignRight) << QPoint(2, 0);
        // The two directions are worked out separately, so one can grow while the other shrinks.
        QTest::newRow("grow one way, shrink other")
            << QSize(4, 4) << QSize(6, 2) << int(Qt::AlignRight | Qt::AlignBottom) << QPoint(2, -2);
        QTest::newRow("same size")
            << QSize(3, 3) << QSize(3, 3) << int(Qt::AlignCenter) << QPoint(0, 0);
    }
    void resizePlacesContentByAnchor()
    {
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        QFETCH(int, anchor);
        QFETCH(QPoint, moved);
        TileMap map(from.width(), from.height());
        number(map);
        QSignalSpy spy(&map, &TileMap::tilesChanged);
        // resize returns how far the old content moved, so a caller can shift things placed on the
        // map by the same amount.
        QCOMPARE(map.resize(to, Qt::Alignment(anchor)), moved);
        QCOMPARE(map.size(), to);
        QCOMPARE(map.cells().size(), to.height());
        for (int y = 0; y < to.height(); ++y) {
            QCOMPARE(map.cells().at(y).size(), to.width());
            for (int x = 0; x < to.width(); ++x) {
                // Traces a new cell back to its old place. For 4 to 7 cells centred, new x = 1 is
                // old x = 0 and holds 1, while new x = 0 is old x = -1, outside the old grid, and
                // must be 0.
                const QPoint old = QPoint(x, y) - moved;
                const bool kept = QRect(QPoint(0, 0), from).contains(old);
                QCOMPARE(map.cellAt(QPoint(x, y)).index, kept ? old.y() * 10 + old.x() + 1 : 0);
            }
        }
        QCOMPARE(spy.count(), 0);
    }

    void shrinkCentreKeepsMiddleColumns()
    {
        TileMap map(7, 1);
        number(map);
        map.resize(QSize(4, 1), Qt::AlignHCenter);
        // The content moved by -1, so one column is lost on the left and two on the right.
        QCOMPARE(indices(map), QList<int>({2, 3, 4, 5}));
    }

    void setStateReplacesGridAndSignals()
    {
        TileMap map(5, 5);
        QSignalSpy spy(&map, &TileMap::tilesChanged);
        // The second row is shorter than the first; the missing cells are filled up with zero
        // cells.
        TileMap::Rows rows = {{cell(1), cell(2), cell(3)}, {cell(4)}};
        map.setState(rows);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(map.size(), QSize(3, 2));
        QCOMPARE(indices(map), QList<int>({1, 2, 3, 4, 0, 0}));
        // An empty state is valid: it leaves a map of 0 by 0 cells and still signals.
        map.setState({});
        QCOMPARE(map.size(), QSize(0, 0));
        QCOMPARE(spy.count(), 2);
    }

    void cellsSnapshotIsIndependent()
    {
        TileMap map(3, 3);
        const TileMap::Rows before = map.cells();
        // The edit must reach the map alone. If the snapshot shared its rows with the map,
        // restoring it would bring nothing back.
        map.setCell(QPoint(1, 1), cell(5));
        QCOMPARE(before.at(1).at(1), TileData());
        map.setState(before);
        QCOMPARE(map.cellAt(QPoint(1, 1)), TileData());
    }

    void shiftTilesRenumbers_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<QList<int>>("expected");
        // Deleting tile 5 sends its cells to 0 and moves higher ones down, so 6 becomes 5. Index 4
        // lies below the start and stays.
        QTest::newRow("deleted") << -1 << QList<int>({4, 0, 5, 0});
        QTest::newRow("inserted") << 1 << QList<int>({4, 6, 7, 0});
        QTest::newRow("two inserted") << 2 << QList<int>({4, 7, 8, 0});
        QTest::newRow("nothing") << 0 << QList<int>({4, 5, 6, 0});
    }
    void shiftTilesRenumbers()
    {
        QFETCH(int, delta);
        QFETCH(QList<int>, expected);
        TileMap map(4, 1);
        map.setCell(QPoint(0, 0), cell(4));
        // Not set, yet renumbered like the others, so the index is still right if the cell is set
        // later.
        map.setCell(QPoint(1, 0), cell(5, false));
        map.setCell(QPoint(2, 0), cell(6));
        QSignalSpy spy(&map, &TileMap::tilesChanged);
        map.shiftTiles(5, delta);
        QCOMPARE(indices(map), expected);
        QCOMPARE(spy.count(), 0);
    }

    void swapTilesExchangesIndicesAndSignals()
    {
        TileMap map(4, 1);
        map.setCell(QPoint(0, 0), cell(1));
        // An unset cell takes part in the exchange as well.
        map.setCell(QPoint(1, 0), cell(2, false));
        map.setCell(QPoint(2, 0), cell(3));
        QSignalSpy spy(&map, &TileMap::tilesChanged);
        map.swapTiles(1, 2);
        QCOMPARE(indices(map), QList<int>({2, 1, 3, 0}));
        QCOMPARE(spy.count(), 1);
        // No cell uses 7 or 8, so there is nothing to announce.
        map.swapTiles(7, 8);
        QCOMPARE(spy.count(), 1);
    }

    void cellsFollowTileMoves()
    {
        Fixture f;
        TileMap map(4, 1);
        map.setTileSet(&f.tiles);
        for (int x = 0; x < 4; ++x) {
            map.setCell(QPoint(x, 0), cell(x));
        }
        const QImage before = map.render();
        QSignalSpy spy(&map, &TileMap::tilesChanged);
        // The move goes through two exchanges, 0 with 1 and then 1 with 2, hence two signals. Cell
        // 0 follows its tile to index 1 and then to 2.
        f.tiles.moveTile(0, 2);
        QCOMPARE(indices(map), QList<int>({2, 0, 1, 3}));
        QCOMPARE(spy.count(), 2);
        // Tiles and cell indices moved together, so the map must look the same as before.
        QCOMPARE(map.render(), before);
    }

    // A chain of exchanges, as a long tile move sends them, reaches every way of reading the
    // cells as if each exchange had been applied on its own.
    void tileExchangesChainLikeSingleSwaps_data()
    {
        QTest::addColumn<QString>("reader");
        for (const char* reader : {"cellAt", "cells", "cell stream", "Next form", "setCell"}) {
            QTest::newRow(reader) << QString::fromLatin1(reader);
        }
    }
    void tileExchangesChainLikeSingleSwaps()
    {
        QFETCH(QString, reader);
        TileMap map(5, 1);
        // 9 takes part in none of the exchanges and must come through unchanged.
        const QList<int> start{0, 1, 2, 3, 9};
        for (int x = 0; x < 5; ++x) {
            map.setCell(QPoint(x, 0), cell(start.at(x)));
        }
        QSignalSpy spy(&map, &TileMap::tilesChanged);
        // Tile 0 moves to 3, then 3 and 2 change places, and two unused tiles do.
        map.swapTiles(0, 1);
        // Starting from 0 1 2 3, the first swap gives 1 0 2 3 and this one 2 0 1 3. The next gives
        // 3 0 1 2, and swapping 3 with 2 ends at 2 0 1 3.
        map.swapTiles(1, 2);
        map.swapTiles(2, 3);
        map.swapTiles(3, 2);
        map.swapTiles(7, 8);
        // Four swaps touch cells in use; the one of 7 and 8 does not and stays silent.
        QCOMPARE(spy.count(), 4);
        const QList<int> expected{2, 0, 1, 3, 9};

        // The stream holds 12 bytes a cell after an 8-byte header, so the test reads the five
        // records as the 60 bytes from position 8, leaving out the id that follows them.
        QList<int> seen;
        if (reader == "cellAt") {
            for (int x = 0; x < 5; ++x) {
                seen << map.cellAt(QPoint(x, 0)).index;
            }
        } else if (reader == "cells") {
            seen = indices(map);
        } else if (reader == "cell stream") {
            // Five records: index, set, offset 0, no flags.
            QCOMPARE(map.writeRegion(map.rect()).mid(8, 60), QByteArray::fromHex("00000002"
                                                                                 "01"
                                                                                 "00000000"
                                                                                 "000000"
                                                                                 "00000000"
                                                                                 "01"
                                                                                 "00000000"
                                                                                 "000000"
                                                                                 "00000001"
                                                                                 "01"
                                                                                 "00000000"
                                                                                 "000000"
                                                                                 "00000003"
                                                                                 "01"
                                                                                 "00000000"
                                                                                 "000000"
                                                                                 "00000009"
                                                                                 "01"
                                                                                 "00000000"
                                                                                 "000000"));
            // The bytes were compared above, so this merely satisfies the common check at the end.
            seen = expected;
        } else if (reader == "Next form") {
            // Two bytes a cell with the low byte of the index first, so index 2 is written as 02
            // 00.
            QCOMPARE(map.toBytes(), QByteArray::fromHex("0200000001000300"
                                                        "0900"));
            seen = expected;
        } else {
            // Cell 0 has held index 2 since the exchanges, so writing it again changes nothing. An
            // edit must be compared with the exchanged index, not with the 0 first stored.
            QVERIFY(!map.setCell(QPoint(0, 0), cell(2)));
            QVERIFY(map.setCell(QPoint(1, 0), cell(2)));
            // The new cell and the exchanged one both hold 2 now and must both become 0; setCell
            // itself sent no signal, so the count rises by one.
            map.swapTiles(0, 2);
            QCOMPARE(spy.count(), 5);
            QCOMPARE(indices(map), QList<int>({0, 0, 1, 3, 9}));
            seen = expected;
        }
        QCOMPARE(seen, expected);
    }

    void exchangedTilesAreDrawnUnderTheirNewIndex()
    {
        Fixture f;
        TileMap map(4, 1);
        map.setTileSet(&f.tiles);
        for (int x = 0; x < 4; ++x) {
            map.setCell(QPoint(x, 0), cell(x));
        }
        QCOMPARE(map.regionImage(map.rect(), 8, -1).pixelIndex(8, 0), 0x02);
        // The map is asked to swap directly and the tile set keeps its order, so the picture
        // changes, unlike after moveTile.
        map.swapTiles(1, 3);
        map.swapTiles(3, 0);
        const QImage image = map.regionImage(map.rect(), 8, -1);
        // Cells 0 1 2 3 now show tiles 3 0 2 1, drawn as pixel index + 1.
        QCOMPARE(image.pixelIndex(0, 0), 0x04);
        QCOMPARE(image.pixelIndex(8, 0), 0x01);
        QCOMPARE(image.pixelIndex(16, 0), 0x03);
        QCOMPARE(image.pixelIndex(24, 0), 0x02);
    }

    // The map first learns that no cell uses `first`; then an edit brings it in, and the next
    // exchange must find it.
    void tileExchangeFindsIndicesThatEditsBroughtIn_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("first");
        QTest::addColumn<QList<int>>("expected");
        // Cells 5 5 become 5 7, and swapping 7 with 8 gives 5 8.
        QTest::newRow("setCell") << "setCell" << 7 << QList<int>({5, 8});
        QTest::newRow("fillRect") << "fillRect" << 7 << QList<int>({8, 8});
        QTest::newRow("setState") << "setState" << 7 << QList<int>({8, 5});
        QTest::newRow("paste") << "paste" << 7 << QList<int>({8, 5});
        QTest::newRow("shiftTiles") << "shiftTiles" << 7 << QList<int>({8, 8});
        // Growing the map brings in zero cells, so these rows exchange index 0 instead of 7.
        QTest::newRow("addColumn") << "addColumn" << 0 << QList<int>({5, 5, 8});
        QTest::newRow("addRow") << "addRow" << 0 << QList<int>({8, 8, 5, 5});
        QTest::newRow("resize") << "resize" << 0 << QList<int>({5, 5, 8});
    }
    void tileExchangeFindsIndicesThatEditsBroughtIn()
    {
        QFETCH(QString, edit);
        QFETCH(int, first);
        QFETCH(QList<int>, expected);
        TileMap map(2, 1);
        map.fillRect(map.rect(), 5, false, false, false, true);
        QSignalSpy spy(&map, &TileMap::tilesChanged);
        // With both cells at 5 there is nothing to exchange. This is the point where a map that
        // remembers which indices are in use would note that `first` is not among them.
        map.swapTiles(first, 8);
        QCOMPARE(spy.count(), 0);

        if (edit == "setCell") {
            map.setCell(QPoint(1, 0), cell(7));
        } else if (edit == "fillRect") {
            map.fillRect(map.rect(), 7, false, false, false, true);
        } else if (edit == "setState") {
            map.setState({{cell(7), cell(5)}});
        } else if (edit == "paste") {
            TileMap clip(1, 1);
            clip.setCell(QPoint(0, 0), cell(7));
            QScopedPointer<QMimeData> mime(clip.toMimeData(clip.rect()));
            map.pasteMimeData(QPoint(0, 0), mime.data());
        } else if (edit == "shiftTiles") {
            // Moves indices from 5 upwards by 2, so both cells become 7.
            map.shiftTiles(5, 2);
        } else if (edit == "addColumn") {
            map.addColumn(Brimlark::End);
        } else if (edit == "addRow") {
            map.addRow(Brimlark::Begin);
        } else {
            map.resize(QSize(3, 1), Qt::AlignLeft);
        }
        // Some of the edits signal on their own, so the count is taken afresh before the second
        // exchange.
        const int changes = spy.count();
        map.swapTiles(first, 8);
        QCOMPARE(spy.count(), changes + 1);
        QCOMPARE(indices(map), expected);
    }

    void tileExchangeIgnoresIndicesThatEditsTookOut()
    {
        TileMap map(2, 2);
        map.setCell(QPoint(1, 0), cell(7));
        map.setCell(QPoint(0, 1), cell(9));
        QSignalSpy spy(&map, &TileMap::tilesChanged);
        map.swapTiles(7, 8);
        QCOMPARE(spy.count(), 1);
        // Removes the only cell with index 8, so the next exchange has nothing to change and must
        // not signal.
        map.removeColumn(Brimlark::End);
        map.swapTiles(8, 3);
        QCOMPARE(spy.count(), 1);
        // Takes out the 9 in the same way, leaving the one zero cell.
        map.removeRow(Brimlark::End);
        map.swapTiles(9, 3);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(indices(map), QList<int>({0}));
    }

    // A long mix of edits, exchanges and reads, checked against plain rows edited one cell at
    // a time: the map's pending exchanges and index counts must never show.
    void editsAndExchangesMatchPlainRows()
    {
        QRandomGenerator random(2024);
        TileMap map(6, 5);
        // The plain copy is the reference: each change is made to it by the simplest means and to
        // the map by its own call.
        TileMap::Rows plain = map.cells();
        QSignalSpy spy(&map, &TileMap::tilesChanged);
        int announced = 0;
        // Applies a change to each cell of the plain rows; the cells are passed by reference so
        // that the change sticks.
        auto each = [&plain](auto change) {
            for (TileMap::Row& row : plain) {
                for (TileData& c : row) {
                    change(c);
                }
            }
        };
        for (int step = 0; step < 4000; ++step) {
            // Few different indices on a grid of 30 cells make it likely that an exchange or shift
            // meets cells in use.
            const int a = int(random.bounded(8));
            const int b = int(random.bounded(8));
            const QPoint pos(int(random.bounded(6)), int(random.bounded(5)));
            switch (random.bounded(6)) {
            case 0:
            case 1: {
                bool changed = false;
                each([&](TileData& c) {
                    // Swapping a tile with itself changes nothing and is not announced, even if
                    // cells use it.
                    if (a != b && (c.index == a || c.index == b)) {
                        c.index = c.index == a ? b : a;
                        changed = true;
                    }
                });
                // An exchange signals once, however many cells it changes.
                announced += changed ? 1 : 0;
                map.swapTiles(a, b);
                break;
            }
            case 2:
                plain[pos.y()][pos.x()] = cell(a, b % 2 == 0, b);
                // Cells are written set and unset alike, and no signal is expected, so the count
                // is left alone.
                map.setCell(pos, cell(a, b % 2 == 0, b));
                break;
            case 3:
                // Deleting tile a, or inserting one there.
                each([&](TileData& c) {
                    if (b % 2 == 0) {
                        c.index = c.index == a ? 0 : c.index > a ? c.index - 1 : c.index;
                    } else if (c.index >= a) {
                        ++c.index;
                    }
                });
                // An even b stands for deleting tile a, where cells with index a drop to 0 and
                // higher ones move down; an odd b inserts a tile there, where indices from a
                // upwards rise by one.
                map.shiftTiles(a, b % 2 == 0 ? -1 : 1);
                break;
            case 4:
                // Reads a single cell while exchanges may still be pending, which differs from
                // reading the rows as a whole.
                QCOMPARE(map.cellAt(pos), plain.at(pos.y()).at(pos.x()));
                break;
            default:
                // One time in eight the map gets its own contents back through setState, which
                // signals although nothing differs.
                if (b == 0) {
                    map.setState(plain);
                    ++announced;
                } else {
                    QCOMPARE(map.cells(), plain);
                }
            }
            // Checked after each step, so a missing or extra signal is caught by the operation
            // that caused it.
            QCOMPARE(spy.count(), announced);
        }
        QCOMPARE(map.cells(), plain);
    }

    // Rows handed out before or between exchanges keep what they held.
    void cellsTakenAroundExchangesStayAsTaken()
    {
        TileMap map(2, 1);
        map.setCell(QPoint(0, 0), cell(1));
        map.setCell(QPoint(1, 0), cell(2));
        const TileMap::Rows before = map.cells();
        map.swapTiles(1, 2);
        const TileMap::Rows between = map.cells();
        // The cells go from 1 2 to 2 1 and then to 3 1, while the two snapshots must stay at the
        // first two stages.
        map.swapTiles(2, 3);
        QCOMPARE(before, TileMap::Rows({{cell(1), cell(2)}}));
        QCOMPARE(between, TileMap::Rows({{cell(2), cell(1)}}));
        QCOMPARE(indices(map), QList<int>({3, 1}));

        // New cells replace the old ones whole; exchanges made before do not reach them.
        map.swapTiles(1, 4);
        // The cells come back as 1 and 2. Had the earlier exchange of 1 and 4 still applied, the
        // first one would read as 4.
        map.setState(before);
        QCOMPARE(map.cells(), before);
        // No cell holds 4 after the restore, so this must leave the cells alone.
        map.swapTiles(4, 5);
        QCOMPARE(map.cells(), before);
    }

    void updateOffsetsTakesTileDefaults()
    {
        Fixture f;
        f.tiles.setPaletteOffset(3, 7);
        TileMap map(3, 1);
        map.setTileSet(&f.tiles);
        map.setCell(QPoint(0, 0), cell(3, true, 0));
        // Tile 99 does not exist, so its cell falls back to offset 0 and does not keep the 5.
        map.setCell(QPoint(1, 0), cell(99, true, 5));
        // Unset cells are updated too; tile 1 has the default offset 0.
        map.setCell(QPoint(2, 0), cell(1, false, 2));
        // Draws once with the old offset, so that the last check proves a redraw: offset 7 and
        // pixel 4 give 0x74.
        QCOMPARE(map.regionImage(map.rect(), 8, -1).pixelIndex(0, 0), 0x04);
        map.updateOffsets();
        QCOMPARE(map.cellAt(QPoint(0, 0)).paletteOffset, 7);
        QCOMPARE(map.cellAt(QPoint(1, 0)).paletteOffset, 0);
        QCOMPARE(map.cellAt(QPoint(2, 0)).paletteOffset, 0);
        QCOMPARE(map.regionImage(map.rect(), 8, -1).pixelIndex(0, 0), 0x74);
    }

    void tileChangeRedrawsMap()
    {
        OneCellMap f;
        QCOMPARE(f.picture().pixelIndex(0, 0), 0x02);
        f.tiles.tileImage(1)->fill(6);
        // The notice names tile 3 although tile 1 was changed, and the map still has to show the
        // new pixels of tile 1.
        f.tiles.notifyImageChanged(3);
        QCOMPARE(f.picture().pixelIndex(0, 0), 0x06);
    }

    void restoredTileSetRedrawsMap()
    {
        OneCellMap f;
        const QList<TileSet::TileState> before = f.tiles.snapshot();
        f.tiles.tileImage(1)->fill(6);
        f.tiles.notifyImageChanged(1);
        QCOMPARE(f.picture().pixelIndex(0, 0), 0x06);
        // No notice is sent by hand here: the restore itself must make the map draw afresh.
        f.tiles.restore(before);
        QCOMPARE(f.picture().pixelIndex(0, 0), 0x02);
    }

    void reboundPaletteRedrawsMap()
    {
        OneCellMap f;
        QCOMPARE(f.picture().colorTable(), f.palette.colorTable());
        Palette other;
        other.setColour(2, QColor(255, 0, 0), false);
        // Neither cells nor tiles change, only the palette behind them, and the picture must pick
        // up its colours.
        f.tiles.setPalette(&other);
        QCOMPARE(f.picture().color(2), qRgb(255, 0, 0));
        // The newly bound palette is followed from now on, so a later change of colour shows as
        // well.
        other.setColour(2, QColor(0, 0, 255), false);
        QCOMPARE(f.picture().color(2), qRgb(0, 0, 255));
    }

    void unboundTileSetNoLongerReaches()
    {
        Fixture f;
        TileMap map(2, 1);
        map.setTileSet(&f.tiles);
        map.setCell(QPoint(0, 0), cell(0));
        map.setTileSet(nullptr);
        QSignalSpy spy(&map, &TileMap::tilesChanged);
        // While bound, this move would have turned index 0 into 1 and sent a signal.
        f.tiles.moveTile(0, 1);
        QCOMPARE(map.cellAt(QPoint(0, 0)).index, 0);
        QCOMPARE(spy.count(), 0);
    }

    void regionImageScalesAndMakesBankColourTransparent_data()
    {
        QTest::addColumn<int>("transparent");
        QTest::newRow("index 0") << 0;
        QTest::newRow("index 5") << 5;
        QTest::newRow("none") << -1;
    }
    void regionImageScalesAndMakesBankColourTransparent()
    {
        QFETCH(int, transparent);
        Fixture f;
        TileMap map(3, 2);
        map.setTileSet(&f.tiles);
        map.setCell(QPoint(1, 0), cell(2, true, 1));
        // The region starts at column 1, so its first cell is the one just set. At 16 pixels a
        // cell each tile pixel is doubled; offset 1 and pixel 3 give 0x13.
        const QImage image = map.regionImage(QRect(1, 0, 2, 1), 16, transparent);
        QCOMPARE(image.size(), QSize(32, 16));
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QCOMPARE(image.pixelIndex(0, 0), 0x13);
        QCOMPARE(image.pixelIndex(15, 15), 0x13);
        QCOMPARE(image.pixelIndex(16, 0), 0);
        QCOMPARE(image.colorCount(), 256);
        for (int i = 0; i < 256; ++i) {
            const QRgb expected = f.palette.colorTable().at(i);
            QCOMPARE(image.color(i) & 0xFFFFFF, expected & 0xFFFFFF);
            // The transparent colour is taken from every bank of 16: for 5 these are entries 5,
            // 21, 37 and so on up to 245. With -1 no entry matches. The check before this one
            // requires the red, green and blue of clear entries to be kept.
            QCOMPARE(qAlpha(image.color(i)), (i & 15) == transparent ? 0 : 255);
        }
    }

    void regionImageWithoutPaletteHasFullTable()
    {
        TileMap map(2, 2);
        QTest::ignoreMessage(QtWarningMsg, "_tiles==nullptr");
        // Two cells of 4 pixels give 8 a side. Even without a palette the table has 256 black
        // entries, with the transparent one clear.
        const QImage image = map.regionImage(QRect(0, 0, 2, 2), 4, 3);
        QCOMPARE(image.size(), QSize(8, 8));
        QCOMPARE(image.colorCount(), 256);
        QCOMPARE(image.color(3), qRgba(0, 0, 0, 0));
        QCOMPARE(image.color(4), qRgb(0, 0, 0));
    }

    void emptyMapHasNoImage()
    {
        TileMap map(0, 3);
        // With no columns there is nothing to draw, so the image is null, not blank, and the byte
        // form is empty.
        QVERIFY(map.render().isNull());
        QVERIFY(map.regionImage(QRect(0, 0, 1, 1), 8, -1).isNull());
        QVERIFY(!map.setCell(QPoint(0, 0), cell(1)));
        QCOMPARE(map.toBytes(), QByteArray());
    }

    void cellStreamIsHeightWidthRecordsId()
    {
        Fixture f;
        TileMap map(3, 2);
        map.setTileSet(&f.tiles);
        // Written as the first record: 300 is 0000012c, then the set byte, the offset in four
        // bytes, and one byte each for rotate, flip and mirror.
        map.setCell(QPoint(0, 1), cell(300, true, 3, true, false, true));
        map.setCell(QPoint(1, 1), cell(5, false));
        const QByteArray expected = QByteArray::fromHex("00000001"
                                                        "00000002"
                                                        "0000012c"
                                                        "01"
                                                        "00000003"
                                                        "010001"
                                                        "00000005"
                                                        "00"
                                                        "00000000"
                                                        "000000"
                                                        "00112233445566778899aabbccddeeff");
        // Height and width take 8 bytes, the two records 12 each and the tile set id 16: 8 + 24 +
        // 16 = 48. Numbers are stored with the high byte first, and the height comes before the
        // width.
        QCOMPARE(expected.size(), 48);
        QCOMPARE(map.writeRegion(QRect(0, 1, 2, 1)), expected);
    }

    void cellStreamPastGridCarriesZeroCells()
    {
        TileMap map(3, 2);
        // Negative indices are written in two's complement, so -2 becomes fffffffe.
        map.setCell(QPoint(2, 1), cell(-2, true, 15, false, true, false));
        const QByteArray expected = QByteArray::fromHex("00000001"
                                                        "00000002"
                                                        "fffffffe"
                                                        "01"
                                                        "0000000f"
                                                        "000100"
                                                        "00000000"
                                                        "00"
                                                        "00000000"
                                                        "000000"
                                                        "00000000000000000000000000000000");
        // Column 3 does not exist, so the second record is a zero cell and the region keeps the
        // width asked for. The map has no tile set, so the id is null.
        QCOMPARE(map.writeRegion(QRect(2, 1, 2, 1)), expected);
    }

    void cellStreamRoundTrips()
    {
        TileMap map(3, 2);
        map.setCell(QPoint(0, 0), cell(511, true, 9, true, true, true));
        // Not set but with an index and offset; these must survive the trip although the cell
        // draws nothing.
        map.setCell(QPoint(2, 1), cell(17, false, 2, false, true, false));
        QObject parent;
        TileMap* copy = TileMap::fromBytes(map.writeRegion(map.rect()), &parent);
        QVERIFY(copy);
        QCOMPARE(copy->parent(), &parent);
        QCOMPARE(copy->size(), QSize(3, 2));
        QCOMPARE(copy->cells(), map.cells());
        // The copy is a map of its own: the cells are the same, but it gets a new id.
        QVERIFY(copy->id() != map.id());
        QVERIFY(copy->isVisible());
    }

    // Flags are bytes read as a data stream reads a bool: any value but 0 is true.
    void cellStreamFlagsReadAnyNonZeroByteAsTrue()
    {
        const QByteArray stream = QByteArray::fromHex("00000001"
                                                      "00000002"
                                                      "00000007"
                                                      "02"
                                                      "00000005"
                                                      "ff8001"
                                                      "fffffff0"
                                                      "00"
                                                      "80000000"
                                                      "000000"
                                                      "00112233445566778899aabbccddeeff");
        // Owns the map that fromBytes returns and deletes it at the end of the test.
        QObject parent;
        TileMap* map = TileMap::fromBytes(stream, &parent);
        QVERIFY(map);
        QCOMPARE(map->cellAt(QPoint(0, 0)), cell(7, true, 5, true, true, true));
        // fffffff0 reads as -16 and 80000000 as the smallest int; neither is refused or brought
        // into range.
        QCOMPARE(map->cellAt(QPoint(1, 0)), cell(-16, false, std::numeric_limits<int>::min()));
        // Written back, the flags are 0 and 1 again.
        QCOMPARE(map->writeRegion(map->rect()),
                 QByteArray::fromHex("00000001"
                                     "00000002"
                                     "00000007"
                                     "01"
                                     "00000005"
                                     "010101"
                                     "fffffff0"
                                     "00"
                                     "80000000"
                                     "000000"
                                     "00000000000000000000000000000000"));

        // The same bytes go through the clip reader and a paste, which must understand the flags
        // in the same way.
        QScopedPointer<QMimeData> mime(mimeWith(stream));
        const TileMap::Clip clip = TileMap::fromMimeData(mime.data());
        QCOMPARE(clip.tileSetId, setId);
        QCOMPARE(clip.cells, QList<TileData>({cell(7, true, 5, true, true, true),
                                              cell(-16, false, std::numeric_limits<int>::min())}));
        TileMap target(2, 1);
        target.pasteMimeData(QPoint(0, 0), mime.data());
        QCOMPARE(target.cells(), map->cells());
    }

    // The clip's cells are all there; the id after them is missing or cut short.
    void clipWithoutWholeIdHasNullId_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::newRow("missing") << QByteArray();
        // Fifteen of the sixteen bytes. A partial id must not be filled up or used.
        QTest::newRow("cut short") << QByteArray::fromHex("00112233445566778899aabbccddee");
    }
    void clipWithoutWholeIdHasNullId()
    {
        QFETCH(QByteArray, id);
        const QByteArray stream = QByteArray::fromHex("00000001"
                                                      "00000001"
                                                      "00000003"
                                                      "01"
                                                      "00000004"
                                                      "000000") +
                                  id;
        QScopedPointer<QMimeData> mime(mimeWith(stream));
        const TileMap::Clip clip = TileMap::fromMimeData(mime.data());
        // The missing id does not spoil the clip: size and cells are delivered as usual.
        QVERIFY(clip.tileSetId.isNull());
        QCOMPARE(clip.size, QSize(1, 1));
        QCOMPARE(clip.cells, QList<TileData>({cell(3, true, 4)}));
    }

    void badStreamsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        // A valid 12-byte record: index 1, set, offset 2, no flags. With it, the refusal can be
        // put down to the header or the length.
        const QByteArray record = QByteArray::fromHex("000000010100000002000000");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("short header") << QByteArray::fromHex("00000001000000");
        QTest::newRow("negative height") << QByteArray::fromHex("ffffffff00000001") + record;
        QTest::newRow("negative width") << QByteArray::fromHex("00000001ffffffff") + record;
        // The header asks for two cells and the data holds one.
        QTest::newRow("records missing") << QByteArray::fromHex("0000000100000002") + record;
        QTest::newRow("record cut short")
            << QByteArray::fromHex("0000000100000001") + record.left(11);
        // 0x1001 * 0x1000 is 16781312 cells, one row of 4096 more than 0x1000 * 0x1000.
        QTest::newRow("too many cells") << QByteArray::fromHex("0000100100001000") + record;
        // The product of these sides does not fit into 32 bits, so a check in plain int arithmetic
        // could be fooled.
        QTest::newRow("huge") << QByteArray::fromHex("7fffffff7fffffff") + record;
        // No cells, but a grid of that many empty rows or that long an empty row.
        QTest::newRow("no columns, huge height") << QByteArray::fromHex("7fffffff00000000");
        QTest::newRow("no rows, huge width") << QByteArray::fromHex("000000007fffffff");
        // 0x01000001 is 16777217. With no rows the cell count is 0, so the long side has to be
        // checked by itself.
        QTest::newRow("no rows, one column too many") << QByteArray::fromHex("0000000001000001");
        // An empty side goes only with a side a map can have (9999 cells).
        QTest::newRow("no rows, 10000 columns") << QByteArray::fromHex("0000000000002710");
        QTest::newRow("no columns, 10000 rows") << QByteArray::fromHex("0000271000000000");
    }

    // The largest empty grids a map can have are still read, and cost no row of cells.
    void emptyStreamsOfAMapSideAreRead_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QSize>("size");
        // 0x270f is 9999. The stream puts the height first, while QSize takes the width first.
        QTest::newRow("no rows") << QByteArray::fromHex("000000000000270f") << QSize(9999, 0);
        QTest::newRow("no columns") << QByteArray::fromHex("0000270f00000000") << QSize(0, 9999);
    }
    void emptyStreamsOfAMapSideAreRead()
    {
        QFETCH(QByteArray, data);
        QFETCH(QSize, size);
        QScopedPointer<TileMap> map(TileMap::fromBytes(data, nullptr));
        QVERIFY(map);
        QCOMPARE(map->size(), size);
        // Without columns the map still has its 9999 rows, each of them empty.
        QCOMPARE(map->cells().size(), size.height());
        QScopedPointer<QMimeData> mime(mimeWith(data));
        QCOMPARE(TileMap::fromMimeData(mime.data()).size, size);
    }
    void badStreamsAreRefused()
    {
        QFETCH(QByteArray, data);
        QVERIFY(!TileMap::fromBytes(data, nullptr));

        QScopedPointer<QMimeData> mime(mimeWith(data));
        const TileMap::Clip clip = TileMap::fromMimeData(mime.data());
        QVERIFY(clip.tileSetId.isNull());
        // A refused stream gives the size of a default clip, -1 by -1, which differs from the 0 of
        // a stream that was read but is empty on one side.
        QCOMPARE(clip.size, QSize(-1, -1));
        QVERIFY(clip.cells.isEmpty());

        TileMap map(2, 2);
        number(map);
        // Pasting a refused clip leaves the map as it was.
        map.pasteMimeData(QPoint(0, 0), mime.data());
        QCOMPARE(indices(map), QList<int>({1, 2, 11, 12}));
    }

    void largestAcceptedStreamNeedsAllItsRecords()
    {
        // A header for 4096 * 4096 cells with no records behind it must fail and not produce a map
        // of zero cells.
        QVERIFY(!TileMap::fromBytes(QByteArray::fromHex("0000100000001000"), nullptr));
        // No rows need no records, so the eight header bytes are a complete stream, and the width
        // of 5 is kept.
        TileMap* none = TileMap::fromBytes(QByteArray::fromHex("0000000000000005"), nullptr);
        QVERIFY(none);
        QCOMPARE(none->size(), QSize(5, 0));
        delete none;
    }

    void mimeDataCarriesClip()
    {
        Fixture f;
        TileMap map(3, 3);
        map.setTileSet(&f.tiles);
        number(map);
        QScopedPointer<QMimeData> mime(map.toMimeData(QRect(1, 1, 2, 1)));
        QVERIFY(mime->hasFormat(QStringLiteral("brimlark-map-toNextData")));
        QCOMPARE(mime->data(TileMap::MimeType), map.writeRegion(QRect(1, 1, 2, 1)));
        // The reader returns the cells row by row: the region starts at (1, 1), so they are
        // numbered 12 and 13.
        const TileMap::Clip clip = TileMap::fromMimeData(mime.data());
        QCOMPARE(clip.tileSetId, setId);
        QCOMPARE(clip.size, QSize(2, 1));
        QCOMPARE(clip.cells, QList<TileData>({cell(12), cell(13)}));
    }

    void mimeDataWithoutFormatIsEmptyClip()
    {
        QMimeData mime;
        mime.setText(QStringLiteral("cells"));
        // A null pointer and data without the map's format must be treated alike.
        for (const QMimeData* data :
             {static_cast<const QMimeData*>(nullptr), static_cast<const QMimeData*>(&mime)}) {
            const TileMap::Clip clip = TileMap::fromMimeData(data);
            QVERIFY(clip.tileSetId.isNull());
            QVERIFY(clip.size.isEmpty());
            QCOMPARE(clip.size, QSize(-1, -1));
            QVERIFY(clip.cells.isEmpty());
        }
        TileMap map(1, 1);
        map.pasteMimeData(QPoint(0, 0), &mime);
        map.pasteMimeData(QPoint(0, 0), nullptr);
        QCOMPARE(map.cellAt(QPoint(0, 0)), TileData());
    }

    void pasteWritesOnlyCellsInside()
    {
        TileMap source(3, 3);
        number(source);
        // An unset cell inside the clip, to show that a paste copies it too and does not skip it
        // as a gap.
        source.setCell(QPoint(1, 1), cell(12, false, 4));
        QScopedPointer<QMimeData> mime(source.toMimeData(source.rect()));

        Fixture f;
        TileMap map(3, 3);
        map.setTileSet(&f.tiles);
        map.fillRect(map.rect(), 3, false, false, false, true);
        const QImage before = map.regionImage(map.rect(), 8, -1);
        QCOMPARE(before.pixelIndex(0, 0), 0x04);
        // Shifted by (-1, -1), the clip's first row and column fall outside and its cell (1, 1)
        // lands on (0, 0). The target's last row and column are not covered and keep tile 3.
        map.pasteMimeData(QPoint(-1, -1), mime.data());
        QCOMPARE(indices(map), QList<int>({12, 13, 3, 22, 23, 3, 3, 3, 3}));
        QCOMPARE(map.cellAt(QPoint(0, 0)), cell(12, false, 4));
        // The map image is redrawn: cell (0, 0) is now empty.
        QCOMPARE(map.regionImage(map.rect(), 8, -1).pixelIndex(0, 0), 0);
    }

    // Clip cell (x, y) holds y * 10 + x + 1; the target starts as zero cells.
    void pasteTakesTheClipCellsThatLandInside_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("whole") << QPoint(0, 0) << QList<int>({1, 2, 3, 11, 12, 13, 21, 22, 23});
        // At (1, 2) only the first two cells of the clip's top row fit, which puts 1 and 2 at the
        // end of the last row.
        QTest::newRow("bottom right") << QPoint(1, 2) << QList<int>({0, 0, 0, 0, 0, 0, 0, 1, 2});
        // The top row of the clip lies above the map, so its left column contributes 11 and 21 to
        // the map's last column, and the third row is not reached.
        QTest::newRow("right, above") << QPoint(2, -1) << QList<int>({0, 0, 11, 0, 0, 21, 0, 0, 0});
        // Two columns are cut off on the left; the clip's last column leaves 3 and 13 in the first
        // column.
        QTest::newRow("left") << QPoint(-2, 1) << QList<int>({0, 0, 0, 3, 0, 0, 13, 0, 0});
        QTest::newRow("beyond") << QPoint(3, 0) << QList<int>(9, 0);
    }
    void pasteTakesTheClipCellsThatLandInside()
    {
        QFETCH(QPoint, at);
        QFETCH(QList<int>, expected);
        TileMap source(3, 3);
        number(source);
        QScopedPointer<QMimeData> mime(source.toMimeData(source.rect()));
        TileMap map(3, 3);
        map.pasteMimeData(at, mime.data());
        QCOMPARE(indices(map), expected);
    }

    void nextFormIsTwoBytesPerCell()
    {
        TileMap map(3, 1);
        // 300 is 0x12c: the first byte takes the low eight bits, 2c. The second is 3f: offset 3 in
        // the high nibble, then mirror 8, flip 4, rotate 2 and bit 8 of the index as 1.
        map.setCell(QPoint(0, 0), cell(300, true, 3, true, true, true));
        // Values that are too large are cut to their bits: index 0x3FF keeps nine, offset 0x13
        // keeps four and becomes 3. With flip set the second byte is 0x30 + 4 + 1 = 0x35.
        map.setCell(QPoint(1, 0), cell(0x3FF, false, 0x13, false, true, false));
        // The set flag has no place in this form: the cell is written with its index and its
        // rotate bit although it is unset.
        map.setCell(QPoint(2, 0), cell(7, false, 0, true, false, false));
        QCOMPARE(map.toBytes(), QByteArray::fromHex("2c3f"
                                                    "ff35"
                                                    "0702"));
    }
};

QTEST_GUILESS_MAIN(TestTileMap)
#include "tst_tilemap.moc"
