/*
 * Checks what a tile set writes to and reads from files and PNG data, against bytes and pixel
 * values worked out by hand. A typical export test fills tiles with setRow or fill, writes them to
 * a file in the shared temporary folder and compares its bytes; import tests go the other way,
 * writing bytes first and reading pixels back with row. The folder lasts for the whole run, so the
 * tests keep to different file names. Functions ending in _data supply the rows for the test of
 * the same name.
 */
#include "model/palette.h"
#include "model/tile.h"
#include "model/tileset.h"

#include "model/filebytes.h"

#include <QBuffer>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// qRgb sets alpha to 255, so the entries are opaque black, 0xFF000000, and differ from the zero
// table expected of a strip without a palette.
const QList<QRgb> blackTable(256, qRgb(0, 0, 0));

// Writes one row of eight pixel values into a tile.
void setRow(TileSet& tiles, int index, int y, const QList<uint>& pixels)
{
    // The list must hold at least eight values, because at() does not accept an index past the
    // end.
    for (int x = 0; x < 8; ++x) {
        // On an indexed image setPixel takes a colour table index, not a colour, and the index
        // must lie inside the table: a value such as 0xFF needs all 256 entries.
        tiles.tileImage(index)->setPixel(x, y, pixels.at(x));
    }
}

// Reads palette indices, not colours, and returns them as uint because QCOMPARE needs the same
// type on both sides.
QList<uint> row(const QImage& image, int y)
{
    QList<uint> pixels;
    for (int x = 0; x < 8; ++x) {
        pixels << uint(image.pixelIndex(x, y));
    }
    return pixels;
}

// Encodes in memory. An indexed image comes back indexed and a 32-bit one does not, so the format
// chosen by a test survives the trip.
QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestTileSetFiles : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files of earlier tests and data rows are still there: a
    // test that reuses a name must overwrite or remove the file.
    QTemporaryDir m_dir;

    // Joins the names without creating anything, so a path through a folder that does not exist
    // can serve as a failing target.
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // QtTest runs this before the tests and skips them if it fails, so no test has to check the
    // folder again.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void nxtOfBlankSetIsAllZero()
    {
        // A default set has 512 tiles: at two pixels per byte a tile takes 32 bytes, and 512 * 32
        // = 16384.
        TileSet tiles;
        QVERIFY(tiles.exportNxt(path("blank.nxt")));
        QCOMPARE(FileBytes::read(path("blank.nxt")), QByteArray(16384, '\0'));
    }

    void nxtPacksLowNibblesLeftFirst()
    {
        // The two rows sit at the very start and the very end of the output, which pins down both
        // the tile order and the row order.
        TileSet tiles(2);
        setRow(tiles, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8});
        setRow(tiles, 1, 7, {0x1F, 0xA0, 0, 0, 0, 0, 0x0C, 0xFD});
        QVERIFY(tiles.exportNxt(path("two.nxt")));
        // A row takes 4 bytes, so 28 zero bytes follow row 0 of the first tile and 28 more precede
        // row 7 of the second. High nibbles are dropped: 0x1F and 0xA0 pack to f0, 0x0C and 0xFD
        // to cd.
        const QByteArray expected = QByteArray::fromHex("12345678"
                                                        "00000000000000000000000000000000"
                                                        "000000000000000000000000"
                                                        "00000000000000000000000000000000"
                                                        "000000000000000000000000"
                                                        "f00000cd");
        QCOMPARE(FileBytes::read(path("two.nxt")), expected);
    }

    // The format has room for neither the high nibble nor the palette offset: 0x1F returns as 0x0F
    // and 0x37 as 7, offset 4 is lost, and the import sets the target's 9 back to 0.
    void nxtRoundTripKeepsLowNibbles()
    {
        TileSet tiles(1);
        setRow(tiles, 0, 3, {0x1F, 1, 2, 3, 4, 5, 6, 0x37});
        tiles.setPaletteOffset(0, 4);
        QVERIFY(tiles.exportNxt(path("round.nxt")));
        TileSet back(1);
        back.setPaletteOffset(0, 9);
        QVERIFY(back.importNxt(path("round.nxt")));
        QCOMPARE(row(*back.tileImage(0), 3), QList<uint>({0x0F, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(back.paletteOffset(0), 0);
    }

    void importNxtFillsWholeTilesOnly()
    {
        // 100 bytes make three whole tiles of 32 and 4 bytes left over. Those are 0x33, so a tile
        // 3 filled from them would show the value 3.
        QByteArray bytes = QByteArray::fromHex("12345678") + QByteArray(28, '\0');
        bytes += QByteArray(32, '\x11') + QByteArray(32, '\x22') + QByteArray(4, '\x33');
        QCOMPARE(bytes.size(), 100);
        QVERIFY(FileBytes::write(path("hundred.nxt"), bytes));

        TileSet tiles;
        for (int i = 0; i < 5; ++i) {
            // Offset 7 and pixel value 9 occur nowhere in the file, so they show which tiles the
            // import has touched.
            tiles.setPaletteOffset(i, 7);
            tiles.tileImage(i)->fill(9);
        }
        QSignalSpy spy(&tiles, &TileSet::tileChanged);
        QVERIFY(tiles.importNxt(path("hundred.nxt")));
        // The import reports no single tiles, so code listening to tileChanged does not learn of
        // it.
        QCOMPARE(spy.count(), 0);
        QCOMPARE(row(*tiles.tileImage(0), 0), QList<uint>({1, 2, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(row(*tiles.tileImage(1), 4), QList<uint>({1, 1, 1, 1, 1, 1, 1, 1}));
        QCOMPARE(row(*tiles.tileImage(2), 7), QList<uint>({2, 2, 2, 2, 2, 2, 2, 2}));
        // Imported tiles lose their old offset and, as the set has no palette, get the opaque
        // black table.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(tiles.paletteOffset(i), 0);
            QCOMPARE(tiles.tileImage(i)->colorTable(), blackTable);
        }
        // The 4 spare bytes are ignored: tile 3 keeps its offset and its pixels.
        QCOMPARE(tiles.paletteOffset(3), 7);
        QCOMPARE(row(*tiles.tileImage(3), 0), QList<uint>({9, 9, 9, 9, 9, 9, 9, 9}));
    }

    void importNxtTakesPaletteTable()
    {
        // The set is given a pointer, so the palette is declared first and is destroyed after the
        // set.
        Palette palette;
        palette.setStandardNext();
        TileSet tiles(1);
        tiles.setPalette(&palette);
        // One tile of bytes 0x45, which unpack to 4 and then 5, high nibble first.
        QVERIFY(FileBytes::write(path("one.nxt"), QByteArray(32, '\x45')));
        QVERIFY(tiles.importNxt(path("one.nxt")));
        QCOMPARE(tiles.tileImage(0)->colorTable(), palette.colorTable());
        QCOMPARE(row(*tiles.tileImage(0), 0), QList<uint>({4, 5, 4, 5, 4, 5, 4, 5}));
    }

    void importNxtOfMissingFileFails()
    {
        TileSet tiles(1);
        QVERIFY(!tiles.importNxt(path("missing.nxt")));
    }

    void blocksCarryOffsetInHighNibble()
    {
        // Here a pixel takes a whole byte: low nibble of the palette offset above, low nibble of
        // the pixel below. Offset 2 with pixel 0xF3 gives 0x23, and offset 0x1A with pixel 0 gives
        // 0xA0.
        TileSet tiles(2);
        tiles.setPaletteOffset(0, 2);
        tiles.tileImage(0)->fill(5);
        tiles.tileImage(0)->setPixel(1, 0, 0xF3);
        tiles.setPaletteOffset(1, 0x1A);
        QVERIFY(tiles.exportBlocks(path("blocks.bin"), 1, 2, false));
        // The first row holds the odd pixel at x = 1, seven plain rows complete the tile, and the
        // 64 bytes of tile 1 follow.
        const QByteArray expected = QByteArray::fromHex("2523252525252525") +
                                    QByteArray::fromHex("2525252525252525").repeated(7) +
                                    QByteArray(64, '\xA0');
        QCOMPARE(FileBytes::read(path("blocks.bin")), expected);
    }

    void blocksRangeCountsFromOne_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray t0(64, '\x01');
        const QByteArray t1(64, '\x02');
        const QByteArray t2(64, '\x03');
        // Both ends are counted from one and included, and are cut to the tiles there are: 0 and
        // -5 act as 1, 9999 as 3. A range such as 3 to 2 gives an empty file and still succeeds.
        QTest::newRow("first tile") << 0 << 1 << t0;
        QTest::newRow("middle") << 2 << 2 << t1;
        QTest::newRow("empty range") << 3 << 2 << QByteArray();
        QTest::newRow("past end") << 1 << 9999 << t0 + t1 + t2;
        QTest::newRow("negative") << -5 << 2 << t0 + t1;
    }
    void blocksRangeCountsFromOne()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QByteArray, expected);
        TileSet tiles(3);
        for (int i = 0; i < 3; ++i) {
            // The palette offset is 0 by default, so tile i is written as 64 bytes of i + 1.
            tiles.tileImage(i)->fill(uint(i + 1));
        }
        const QString name = path("range.bin");
        // The previous row used the same name. Without the removal the exists check could pass on
        // its file, which matters for the empty range.
        QFile::remove(name);
        QVERIFY(tiles.exportBlocks(name, first, last, false));
        QVERIFY(QFile::exists(name));
        QCOMPARE(FileBytes::read(name), expected);
    }

    void rotatedBlocksAreTransposed()
    {
        TileSet tiles(1);
        setRow(tiles, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8});
        QVERIFY(tiles.exportBlocks(path("rotated.bin"), 1, 1, true));
        // Pixel (x, y) is written at byte x * 8 + y, so the top row runs down the left column:
        // value 3 at x = 2 lands at byte 16. A quarter turn anticlockwise would also fill that
        // column, but from 8 down to 1.
        QByteArray expected(64, '\0');
        for (int y = 0; y < 8; ++y) {
            expected[y * 8] = char(y + 1);
        }
        QCOMPARE(FileBytes::read(path("rotated.bin")), expected);
    }

    void attributeListingHasConstantsAndSixteenValuesPerLine()
    {
        // One tile more than fits on a line, so the last value starts a second db line.
        TileSet tiles(17);
        tiles.tile(0)->setAttributes(0x0F);
        tiles.tile(16)->setAttributes(0x80);
        QVERIFY(tiles.exportAttributesAsm(path("attrs.asm")));
        // The comparison is byte for byte: tabs, the padding before the equals signs, capital hex
        // digits in the constants but small ones in the data, and no comma at the end of a line.
        const QByteArray expected = "\tTA_NONE        = $00\n"
                                    "\tTA_TOPSOLID    = $01\n"
                                    "\tTA_LEFTSOLID   = $02\n"
                                    "\tTA_RIGHTSOLID  = $04\n"
                                    "\tTA_BOTTOMSOLID = $08\n"
                                    "\tTA_SOLID       = $0F\n"
                                    "\tTA_DEADLY      = $10\n"
                                    "\tTA_COLLECTIBLE = $20\n"
                                    "\tTA_LADDER      = $40\n"
                                    "\tTA_DOOR        = $80\n"
                                    "\tdb\t$0f,$00,$00,$00,$00,$00,$00,$00,"
                                    "$00,$00,$00,$00,$00,$00,$00,$00\n"
                                    "\tdb\t$80\n";
        QCOMPARE(FileBytes::read(path("attrs.asm")), expected);
    }

    void attributeListingMasksToByte()
    {
        // Attributes are kept as int, but a db value is one byte, so the low eight bits are
        // written: 0x100 becomes $00, -1 becomes $ff and 0x1A5 becomes $a5.
        TileSet tiles(3);
        tiles.tile(0)->setAttributes(0x100);
        tiles.tile(1)->setAttributes(-1);
        tiles.tile(2)->setAttributes(0x1A5);
        QVERIFY(tiles.exportAttributesAsm(path("masked.asm")));
        QVERIFY(FileBytes::read(path("masked.asm")).endsWith("\tdb\t$00,$ff,$a5\n"));
    }

    void attributeListingOfEmptySetIsConstantsOnly()
    {
        TileSet tiles(0);
        QVERIFY(tiles.exportAttributesAsm(path("empty.asm")));
        const QByteArray text = FileBytes::read(path("empty.asm"));
        // Ten line ends for the ten constants: a set without tiles adds no db line, not even an
        // empty one.
        QCOMPARE(text.count('\n'), 10);
        QVERIFY(text.endsWith("\tTA_DOOR        = $80\n"));
    }

    void attributeBytesOnePerTile()
    {
        // Tile 1 is left at its default of 0, and 0x190 is cut to its low byte 0x90.
        TileSet tiles(3);
        tiles.tile(0)->setAttributes(0x21);
        tiles.tile(2)->setAttributes(0x190);
        QVERIFY(tiles.exportAttributes(path("attrs.bin")));
        QCOMPARE(FileBytes::read(path("attrs.bin")), QByteArray::fromHex("210090"));
    }

    void exportsReportWriteFailures()
    {
        TileSet tiles(2);
        // The parent folder is missing, so the file cannot be opened for writing. The exports must
        // return false and not create the folder themselves.
        const QString nowhere = path("no/such/folder/file");
        QVERIFY(!tiles.exportNxt(nowhere));
        QVERIFY(!tiles.exportBlocks(nowhere, 1, 2, false));
        QVERIFY(!tiles.exportAttributesAsm(nowhere));
        QVERIFY(!tiles.exportAttributes(nowhere));
        QVERIFY(!tiles.exportToFolder(path("no/such/folder")));
    }

    void exportToFolderNamesFileAfterSet()
    {
        // A folder of its own, since the file name is made by the export and not chosen by the
        // test.
        QTemporaryDir dir;
        TileSet tiles(1);
        tiles.setName(QStringLiteral("level one"));
        tiles.tileImage(0)->fill(3);
        QVERIFY(tiles.exportToFolder(dir.path()));
        // The name goes in unchanged, space included, followed by _tiles.nxt; two pixels of 3 pack
        // to 0x33.
        QCOMPARE(FileBytes::read(dir.filePath("level one_tiles.nxt")), QByteArray(32, '\x33'));
    }

    void exportToFolderStaysInFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // Dots and both kinds of slash turn into one underscore apiece, so "../" becomes three. An
        // empty name is replaced by untitled.
        QTest::newRow("parent") << "../escape"
                                << "___escape_tiles.nxt";
        QTest::newRow("absolute") << "/tmp/escape"
                                  << "_tmp_escape_tiles.nxt";
        QTest::newRow("backslash") << "..\\up"
                                   << "___up_tiles.nxt";
        QTest::newRow("empty") << ""
                               << "untitled_tiles.nxt";
    }
    void exportToFolderStaysInFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QTemporaryDir parent;
        // The target lies one level down, so a name that climbed out with ".." would leave its
        // file in parent, where the last check looks.
        const QString folder = parent.filePath("out");
        QVERIFY(QDir().mkpath(folder));
        TileSet tiles(1);
        tiles.setName(name);
        QVERIFY(tiles.exportToFolder(folder));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({file}));
        QCOMPARE(QDir(parent.path()).entryList(QDir::Files), QStringList());
    }

    void pngStripRoundTrips()
    {
        Palette palette;
        palette.setStandardNext();
        palette.setTransparentIndex(4);
        TileSet tiles(3);
        tiles.setPalette(&palette);
        setRow(tiles, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7});
        // Values above 0x0F show that the strip keeps whole bytes, unlike the nxt format.
        setRow(tiles, 1, 5, {0xFF, 0x80, 0x10, 0, 0, 0, 0, 0x0F});
        tiles.tileImage(2)->fill(0xAB);
        const QByteArray png = tiles.toPng(&palette);

        // Decoding with QImage checks the strip itself, apart from what fromPng makes of it.
        const QImage strip = QImage::fromData(png, "PNG");
        QCOMPARE(strip.size(), QSize(8, 24));
        QCOMPARE(strip.format(), QImage::Format_Indexed8);
        QCOMPARE(strip.colorTable(), palette.colorTable());
        // Tiles are stacked downwards, so row 5 of tile 1 is strip row 8 + 5 = 13.
        QCOMPARE(strip.pixelIndex(1, 13), 0x80);

        TileSet back(3);
        QVERIFY(back.fromPng(png));
        for (int i = 0; i < 3; ++i) {
            for (int y = 0; y < 8; ++y) {
                QCOMPARE(row(*back.tileImage(i), y), row(*tiles.tileImage(i), y));
            }
            // The receiving set was given no palette, so this table can only have come from the
            // PNG.
            QCOMPARE(back.tileImage(i)->colorTable(), palette.colorTable());
        }
    }

    // The tiles read from one strip share its table but change apart.
    void tilesReadFromPngChangeApart()
    {
        Palette palette;
        palette.setStandardNext();
        TileSet tiles(2);
        tiles.setPalette(&palette);
        tiles.tileImage(0)->fill(0x11);
        tiles.tileImage(1)->fill(0x22);
        TileSet back(2);
        QVERIFY(back.fromPng(tiles.toPng(&palette)));
        // One tile changes a pixel and the other a table entry, so a shared buffer would show up
        // in the checks below whichever part was shared.
        back.tileImage(0)->setPixel(0, 0, 0x33);
        back.tile(1)->setColor(0x22, QColor(0, 0, 255));
        QCOMPARE(back.tileImage(1)->pixelIndex(0, 0), 0x22);
        // Tile 0 must still have the palette's colour at 0x22, while tile 1 has blue there.
        QCOMPARE(back.tileImage(0)->color(0x22), palette.colorTable().at(0x22));
        QCOMPARE(back.tileImage(1)->color(0x22), qRgb(0, 0, 255));
        QCOMPARE(back.tileImage(0)->pixelIndex(0, 0), 0x33);
        QCOMPARE(back.tileImage(0)->pixelIndex(1, 0), 0x11);
    }

    void pngStripWithoutPaletteHasZeroTable()
    {
        TileSet tiles(2);
        tiles.tileImage(1)->fill(0x42);
        const QByteArray png = tiles.toPng(nullptr);
        const QImage strip = QImage::fromData(png, "PNG");
        QCOMPARE(strip.format(), QImage::Format_Indexed8);
        // Entries of 0 are fully transparent black, not the opaque black of blackTable.
        QCOMPARE(strip.colorTable(), QList<QRgb>(256, 0));
        TileSet back(2);
        QVERIFY(back.fromPng(png));
        // The table has one colour throughout, yet 0x42 survives, because the PNG stores indices
        // and not colours.
        QCOMPARE(row(*back.tileImage(1), 7), QList<uint>(8, 0x42));
    }

    void fromPngRefusesWrongStrips_data()
    {
        QTest::addColumn<QByteArray>("data");
        // The set under test has two tiles and so expects an indexed strip of 8 x 16. The images
        // miss that in one respect at a time: width, height or format.
        QImage wide(16, 16, QImage::Format_Indexed8);
        wide.setColorTable(blackTable);
        wide.fill(1);
        QImage shortStrip(8, 8, QImage::Format_Indexed8);
        shortStrip.setColorTable(blackTable);
        shortStrip.fill(1);
        QImage rgb(8, 16, QImage::Format_ARGB32);
        rgb.fill(Qt::red);
        QTest::newRow("too wide") << pngOf(wide);
        QTest::newRow("one tile short") << pngOf(shortStrip);
        QTest::newRow("32-bit") << pngOf(rgb);
        QTest::newRow("not an image") << QByteArray("not a png at all");
        QTest::newRow("empty") << QByteArray();
    }
    void fromPngRefusesWrongStrips()
    {
        QFETCH(QByteArray, data);
        TileSet tiles(2);
        // Different values per tile show that a refused strip has changed neither of them.
        tiles.tileImage(0)->fill(7);
        tiles.tileImage(1)->fill(8);
        QVERIFY(!tiles.fromPng(data));
        QCOMPARE(row(*tiles.tileImage(0), 0), QList<uint>(8, 7));
        QCOMPARE(row(*tiles.tileImage(1), 7), QList<uint>(8, 8));
    }

    void emptySetHasEmptyStrip()
    {
        TileSet tiles(0);
        // A set without tiles gives no PNG at all, and fromPng takes that empty array back as
        // success. With tiles in the set the same array is refused.
        QVERIFY(tiles.toPng(nullptr).isEmpty());
        QVERIFY(tiles.fromPng(QByteArray()));
    }

    void zxFontFillsTilesFromIndex_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("lastFilled");
        // A glyph takes 8 bytes, so 768 bytes are 96 glyphs for tiles 32 to 127. With 64 tiles the
        // rest is dropped without failing. 12 bytes fill tile 32 and then fail on the half glyph,
        // while an empty file fills nothing and succeeds; 31 stands for that.
        QTest::newRow("whole font") << 512 << 768 << true << 127;
        QTest::newRow("set too small") << 64 << 768 << true << 63;
        QTest::newRow("cut short") << 512 << 12 << false << 32;
        QTest::newRow("empty") << 512 << 0 << true << 31;
    }
    void zxFontFillsTilesFromIndex()
    {
        QFETCH(int, count);
        QFETCH(int, bytes);
        QFETCH(bool, result);
        QFETCH(int, lastFilled);
        QVERIFY(FileBytes::write(path("font.bin"), QByteArray(bytes, '\xFF')));
        TileSet tiles(count);
        QSignalSpy spy(&tiles, &TileSet::tileChanged);
        // The arguments are the first tile, the value for set bits, the value for clear bits and
        // the palette offset. Bytes of 0xFF set every bit, so filled tiles hold 6.
        QCOMPARE(tiles.importZXFont(32, 6, 2, 3, path("font.bin")), result);
        // One signal per filled tile, counted from tile 32: 127 - 31 = 96 for the whole font.
        QCOMPARE(spy.count(), lastFilled - 31);
        QCOMPARE(tiles.paletteOffset(31), 0);
        QCOMPARE(tiles.tileImage(31)->pixelIndex(0, 0), 0);
        // Skipped for the empty file, where the spy has no first or last signal to read.
        if (lastFilled >= 32) {
            QCOMPARE(spy.first().at(0).toInt(), 32);
            QCOMPARE(spy.last().at(0).toInt(), lastFilled);
            QCOMPARE(tiles.paletteOffset(lastFilled), 3);
            QCOMPARE(row(*tiles.tileImage(lastFilled), 7), QList<uint>(8, 6));
        }
        // With 64 tiles the last one is filled, and there is no tile after it to look at.
        if (lastFilled + 1 < count) {
            QCOMPARE(tiles.paletteOffset(lastFilled + 1), 0);
            QCOMPARE(tiles.tileImage(lastFilled + 1)->pixelIndex(0, 0), 0);
        }
    }

    void zxFontBitSevenIsLeftmostPixel()
    {
        // One byte per row, top row first: 0x80 sets the leftmost pixel, 0x01 the rightmost, and
        // 0xa5 is 10100101. Set bits become 9 and clear bits 4.
        QVERIFY(FileBytes::write(path("glyph.bin"), QByteArray::fromHex("80010000000000a5")));
        Palette palette;
        palette.setStandardNext();
        TileSet tiles(1);
        tiles.setPalette(&palette);
        QVERIFY(tiles.importZXFont(0, 9, 4, 1, path("glyph.bin")));
        const QImage& image = *tiles.tileImage(0);
        QCOMPARE(row(image, 0), QList<uint>({9, 4, 4, 4, 4, 4, 4, 4}));
        QCOMPARE(row(image, 1), QList<uint>({4, 4, 4, 4, 4, 4, 4, 9}));
        QCOMPARE(row(image, 2), QList<uint>(8, 4));
        QCOMPARE(row(image, 7), QList<uint>({9, 4, 9, 4, 4, 9, 4, 9}));
        QCOMPARE(image.colorTable(), palette.colorTable());
    }

    void zxFontRefusesBadStartAndMissingFile()
    {
        QVERIFY(FileBytes::write(path("glyph2.bin"), QByteArray(8, '\xFF')));
        TileSet tiles(4);
        QSignalSpy spy(&tiles, &TileSet::tileChanged);
        // The file is a good one, so the negative start alone causes the failure.
        QVERIFY(!tiles.importZXFont(-1, 1, 0, 0, path("glyph2.bin")));
        QVERIFY(!tiles.importZXFont(0, 1, 0, 0, path("missing.bin")));
        QCOMPARE(spy.count(), 0);
        // A start at the end fills nothing but is not a failure.
        QVERIFY(tiles.importZXFont(4, 1, 0, 0, path("glyph2.bin")));
        QCOMPARE(spy.count(), 0);
    }

    void importImageMatchesPaletteEntries_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("red");
        // The second column is the area expected to match the red entry; the rest of the tile must
        // be 0.
        QTest::newRow("tile") << QSize(8, 8) << QSize(8, 8);
        QTest::newRow("smaller is padded with 0") << QSize(3, 2) << QSize(3, 2);
        QTest::newRow("larger keeps top left") << QSize(16, 12) << QSize(8, 8);
    }
    void importImageMatchesPaletteEntries()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, red);
        Palette palette;
        // The picture uses 250, 3, 0 and 0, 250, 0, which are near these entries but not equal, so
        // the import has to choose the closest one.
        palette.setColour(5, QColor(255, 0, 0), false);
        palette.setColour(9, QColor(0, 255, 0), false);
        TileSet tiles(2);
        tiles.setPalette(&palette);
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0, 250, 0));
        // Red covers the top left 8 x 8 or the whole of a smaller picture, and a larger one stays
        // green outside it. Scaling or taking another part would bring 9 into the tile.
        for (int y = 0; y < qMin(8, size.height()); ++y) {
            for (int x = 0; x < qMin(8, size.width()); ++x) {
                image.setPixel(x, y, qRgb(250, 3, 0));
            }
        }
        QSignalSpy spy(&tiles, &TileSet::tileChanged);
        tiles.importImage(1, image, 2);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
        QCOMPARE(tiles.paletteOffset(1), 2);
        const QImage& tile = *tiles.tileImage(1);
        QCOMPARE(tile.size(), QSize(8, 8));
        QCOMPARE(tile.format(), QImage::Format_Indexed8);
        QCOMPARE(tile.colorTable(), palette.colorTable());
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool inRed = x < red.width() && y < red.height();
                // Pixels beyond a smaller picture get index 0: for 3 x 2 that is 58 of the 64.
                QCOMPARE(tile.pixelIndex(x, y), inRed ? 5 : 0);
            }
        }
    }

    void importImageWithoutPaletteIsBlack()
    {
        TileSet tiles(1);
        QImage image(8, 8, QImage::Format_RGB32);
        // White has no palette to be matched against, so it ends up as index 0 with the black
        // table, while the offset is still taken over.
        image.fill(Qt::white);
        tiles.importImage(0, image, 4);
        QCOMPARE(row(*tiles.tileImage(0), 3), QList<uint>(8, 0));
        QCOMPARE(tiles.tileImage(0)->colorTable(), blackTable);
        QCOMPARE(tiles.paletteOffset(0), 4);
        // A null image has no pixels to copy and must leave the row at 0.
        tiles.importImage(0, QImage(), 1);
        QCOMPARE(row(*tiles.tileImage(0), 0), QList<uint>(8, 0));
    }
};

// Runs under QCoreApplication, without a display: QImage needs no GUI application, unlike QPixmap.
QTEST_GUILESS_MAIN(TestTileSetFiles)
#include "tst_tilesetfiles.moc"
