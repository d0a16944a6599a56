/*
 * Drives a map's binary export and its block map import through real files in temporary folders.
 * The export tests compare the written bytes or file names with expected ones. The import tests
 * write a map file of block numbers and a block file of tile numbers, import the pair and look at
 * the layers. A refused import must leave size, cells and sprites alone and emit no resized
 * signal, so the bad input test captures the map's state first.
 */
#include "model/map.h"
#include "model/palette.h"
#include "model/tilemap.h"
#include "model/tileset.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Cell = TileMap::TileData;

// Members are destroyed in reverse order, so the map goes before the layers and the tile set it
// was given, and the tile set before its palette. The tile set has 16 tiles, which makes 15 the
// highest tile number an import can accept.
struct Fixture
{
    explicit Fixture(QSize size)
        : tiles(size.width(), size.height())
        , objects(size.width(), size.height())
    {
        set.setPalette(&palette);
        map.setTileMaps(&tiles, &objects);
        map.setTileSet(&set);
        map.resize(size, Qt::AlignTop);
    }

    Palette palette;
    TileSet set{16};
    TileMap tiles;
    TileMap objects;
    Map map{QStringLiteral("level1")};
};

// Returns true only if the file opened and took all the bytes. It is closed on leaving the
// function, so callers can read it back at once.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A block map and its block file in a temporary folder; either can be left out.
struct BlockFiles
{
    BlockFiles(const QByteArray& mapBytes, const QByteArray& blockBytes, bool withMap = true,
               bool withBlocks = true)
        : mapPath(dir.filePath(QStringLiteral("set.nxm")))
        , blockPath(dir.filePath(QStringLiteral("set.nxb")))
    {
        written = (!withMap || writeFile(mapPath, mapBytes)) &&
                  (!withBlocks || writeFile(blockPath, blockBytes));
    }

    // Has to stay ahead of the two paths, because members are initialised in the order they are
    // declared and both paths are built from it. The folder vanishes with this object, which must
    // therefore live until the import is done.
    QTemporaryDir dir;
    QString mapPath;
    QString blockPath;
    // A failed QVERIFY inside the constructor would only leave the constructor, so the result is
    // kept here for the test to check.
    bool written = false;
};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<int> indices(const TileMap& layer)
{
    QList<int> result;
    for (int y = 0; y < layer.size().height(); ++y) {
        for (int x = 0; x < layer.size().width(); ++x) {
            result.append(layer.cellAt(QPoint(x, y)).index);
        }
    }
    return result;
}

// Eight words 1..8: block 0 = tiles 1, 2, 3, 4 and block 1 = tiles 5, 6, 7, 8.
const QByteArray EightWords = QByteArray::fromHex("01000200030004000500060007000800");

// 4 x 2 cells: one block row holding block 1 then block 0, padded to 256 bytes.
QByteArray fourByTwo()
{
    // Width 4 and height 2 take one byte each, and block numbers are little-endian words. A block
    // covers 2 x 2 cells, so the row holds 4 / 2 = 2 numbers in 4 bytes, followed by 252 bytes of
    // padding.
    return QByteArray::fromHex("0402"
                               "0100"
                               "0000") +
           QByteArray(252, '\0');
}

} // namespace

class TestMapFile : public QObject
{
    Q_OBJECT

private slots:
    void exportWritesNextEntries()
    {
        Fixture f(QSize(3, 2));
        Cell first;
        first.index = 1;
        first.paletteOffset = 2;
        first.mirror = true;
        f.map.setTile(QPoint(0, 0), first);
        Cell last;
        last.index = 300;
        last.paletteOffset = 3;
        last.rotate = last.flip = last.mirror = true;
        last.set = true;
        f.map.setTile(QPoint(2, 1), last);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.bin"));
        QVERIFY(f.map.exportTileMap(path));
        const QByteArray bytes = readFile(path);
        // Each cell is two bytes, the low 8 bits of the tile index and then the attributes. The
        // first cell gives 01 and (2 << 4) + 8 for mirror = 28. The last has index 300 = 0x12c, so
        // 2c comes first; then (3 << 4) + 14 for rotate, flip and mirror + 1 for the ninth index
        // bit = 3f.
        QCOMPARE(bytes, QByteArray::fromHex("0128"
                                            "0000"
                                            "0000"
                                            "0000"
                                            "0000"
                                            "2c3f"));
        QCOMPARE(bytes.size(), f.map.dataSize());
    }

    void exportToFolderReplacesFile()
    {
        Fixture f(QSize(2, 1));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("level1_tilemap.bin"));
        // The old file is longer than the 4 bytes that two cells need, so a write that didn't
        // truncate it would leave a tail behind.
        QVERIFY(writeFile(path, QByteArray(100, 'x')));
        QVERIFY(f.map.exportToFolder(dir.path()));
        QCOMPARE(readFile(path), QByteArray::fromHex("00000000"));
    }

    // Path separators and leading dots become underscores: the two dots and the slash of
    // "../escape" give three of them.
    void exportToFolderStaysInFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("parent") << "../escape"
                                << "___escape_tilemap.bin";
        QTest::newRow("sub folder") << "sub/level"
                                    << "sub_level_tilemap.bin";
        QTest::newRow("absolute") << "/tmp/level"
                                  << "_tmp_level_tilemap.bin";
        QTest::newRow("backslash") << "a\\b"
                                   << "a_b_tilemap.bin";
        QTest::newRow("hidden") << ".level"
                                << "_level_tilemap.bin";
    }
    void exportToFolderStaysInFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QTemporaryDir outer;
        QVERIFY(QDir(outer.path()).mkdir(QStringLiteral("out")));
        const QString folder = outer.filePath(QStringLiteral("out"));
        Fixture f(QSize(1, 1));
        f.map.setName(name);
        QVERIFY(f.map.exportToFolder(folder));
        // On Unix, QDir::Files leaves hidden files out, so a name that kept its leading dot would
        // be missing from this list.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{file});
        QCOMPARE(QDir(outer.path()).entryList(QDir::Files), QStringList());
    }

    void exportToMissingFolderFails()
    {
        Fixture f(QSize(1, 1));
        QTemporaryDir dir;
        QVERIFY(!f.map.exportToFolder(dir.filePath(QStringLiteral("missing"))));
    }

    void importFillsTilesFromBlocks()
    {
        // Block 1 needs words 4..7: 4 * 1 + 4 equals the word count, the last valid block.
        const BlockFiles files(fourByTwo(), EightWords);
        QVERIFY(files.written);
        Fixture f(QSize(1, 1));
        // Created after the fixture, whose constructor resizes the map too, so that only the
        // import is counted.
        QSignalSpy spy(&f.map, &Map::resized);
        QVERIFY(f.map.importBlockMap(files.mapPath, files.blockPath));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(f.tiles.size(), QSize(4, 2));
        // Block 1 comes first, so its tiles 5, 6 over 7, 8 fill the left half, and tiles 1, 2 over
        // 3, 4 of block 0 fill the right half.
        QCOMPARE(indices(f.tiles), QList<int>({5, 6, 1, 2, 7, 8, 3, 4}));
        const Cell cell = f.tiles.cellAt(QPoint(1, 1));
        QVERIFY(cell.set);
        QVERIFY(!cell.rotate && !cell.flip && !cell.mirror);
        QCOMPARE(cell.paletteOffset, 0);
        // The object layer grows with it and stays empty.
        QCOMPARE(f.objects.size(), QSize(4, 2));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                QCOMPARE(f.objects.cellAt(QPoint(x, y)), Cell());
            }
        }
    }

    void importOddSizeSkipsOutsideCells()
    {
        // 3 x 3 cells: two block rows of two blocks, each row padded by 256 - 3 bytes.
        const QByteArray bytes = QByteArray::fromHex("0303"
                                                     "0000"
                                                     "0100") +
                                 QByteArray(253, '\0') +
                                 QByteArray::fromHex("0100"
                                                     "0000");
        // The padding is 256 minus the width in cells, not minus the bytes of block numbers, so
        // the first block row takes 4 + 253 = 257 bytes. The last block row may end without its
        // padding.
        const BlockFiles files(bytes, EightWords);
        QVERIFY(files.written);
        Fixture f(QSize(1, 1));
        QVERIFY(f.map.importBlockMap(files.mapPath, files.blockPath));
        QCOMPARE(f.tiles.size(), QSize(3, 3));
        // Both block rows reach one column past the right edge, and the second also one row past
        // the bottom. The top row of cells keeps 1, 2, 5 and drops 6; the bottom row keeps 5, 6 of
        // block 1 and 1 of block 0.
        QCOMPARE(indices(f.tiles), QList<int>({1, 2, 5, 3, 4, 7, 5, 6, 1}));
    }

    void importRefusesBadInput_data()
    {
        QTest::addColumn<QByteArray>("mapBytes");
        QTest::addColumn<QByteArray>("blockBytes");
        QTest::addColumn<bool>("mapExists");
        QTest::addColumn<bool>("blocksExist");
        const QByteArray good = fourByTwo();
        QTest::newRow("missing map file") << good << EightWords << false << true;
        QTest::newRow("missing block file") << good << EightWords << true << false;
        QTest::newRow("empty map file") << QByteArray() << EightWords << true << true;
        QTest::newRow("one byte") << QByteArray::fromHex("04") << EightWords << true << true;
        QTest::newRow("zero width") << QByteArray::fromHex("0002"
                                                           "0000")
                                    << EightWords << true << true;
        QTest::newRow("zero height") << QByteArray::fromHex("0400"
                                                            "0000")
                                     << EightWords << true << true;
        QTest::newRow("truncated block number") << QByteArray::fromHex("0402"
                                                                       "0100"
                                                                       "00")
                                                << EightWords << true << true;
        // Two block rows of 256 bytes each; the first row's padding is cut short.
        QTest::newRow("truncated padding") << QByteArray::fromHex("0404"
                                                                  "0000"
                                                                  "0000"
                                                                  "0000"
                                                                  "0000")
                                           << EightWords << true << true;
        // Block 2 would need words 8 to 11, but the block file ends at word 7.
        QTest::newRow("block past block file") << QByteArray::fromHex("0402"
                                                                      "0200"
                                                                      "0000")
                                               << EightWords << true << true;
        QTest::newRow("empty block file") << good << QByteArray() << true << true;
        // The fifth word is 0x0010 = 16, one past the last of the 16 tiles.
        QTest::newRow("tile past tile set")
            << good << QByteArray::fromHex("01000200030004001000060007000800") << true << true;
        QTest::newRow("negative tile")
            << good << QByteArray::fromHex("0100020003000400ffff060007000800") << true << true;
    }
    void importRefusesBadInput()
    {
        QFETCH(QByteArray, mapBytes);
        QFETCH(QByteArray, blockBytes);
        QFETCH(bool, mapExists);
        QFETCH(bool, blocksExist);
        const BlockFiles files(mapBytes, blockBytes, mapExists, blocksExist);
        QVERIFY(files.written);
        // The painted cell below sits in the last row of this 2 x 3 map, so a resize to the 4 x 2
        // of the files before the failure was noticed would show.
        Fixture f(QSize(2, 3));
        Cell cell;
        cell.index = 9;
        cell.set = true;
        f.map.setTile(QPoint(1, 2), cell);
        Map::PlacedSprite sprite;
        sprite.pos = QPoint(8, 8);
        f.map.addSprite(sprite);
        const Map::State before = f.map.state();
        QSignalSpy spy(&f.map, &Map::resized);

        QVERIFY(!f.map.importBlockMap(files.mapPath, files.blockPath));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(f.tiles.size(), QSize(2, 3));
        QVERIFY(f.map.state() == before);
    }

    void importNeedsTileSet()
    {
        const BlockFiles files(fourByTwo(), EightWords);
        QVERIFY(files.written);
        Fixture f(QSize(1, 1));
        // The same files import well when a tile set is present, so its absence is the only cause
        // of the refusal.
        f.map.setTileSet(nullptr);
        QVERIFY(!f.map.importBlockMap(files.mapPath, files.blockPath));
        QCOMPARE(f.tiles.size(), QSize(1, 1));
    }
};

QTEST_GUILESS_MAIN(TestMapFile)
#include "tst_mapfile.moc"
