/*
 * Checks how one map travels between the model and the project file, in both directions. A map is
 * stored in two places: a JSON object with its properties, placed blocks and placed sprites, and a
 * binary entry with the cells of its tile layer. ProjectFile::mapToJson and ProjectFile::entries
 * are tested as writers and ProjectFile::readMap as the reader. The byte string twoCells is shared
 * by the reading and the writing test, so both are held to the same layout. The other tests cover
 * missing keys, values of the wrong type and damaged cell data.
 */
#include "model/animatedblocks.h"
#include "model/animationproperties.h"
#include "model/map.h"
#include "model/project.h"
#include "model/tilemap.h"
#include "model/tileset.h"
#include "projectfixtures.h"
#include "storage/projectfile.h"

#include <QJsonArray>
#include <QTest>

// Map objects of the project description and the tile layer's cell-stream entry.
class TestProjectFileMaps : public QObject
{
    Q_OBJECT

private slots:
    void mapWritesEveryKey();
    void mapReadsEveryKey();
    void mapReadsDefaults();
    void placedBlocksOutsideTheMapAreDropped_data();
    void placedBlocksOutsideTheMapAreDropped();
    void placedSpriteFromEmptyElementTakesDefaults();
    void mapRefusesBadTileMapEntry_data();
    void mapRefusesBadTileMapEntry();
    void mapAcceptsLargestSide();
    void tileLayerEntryIsTheCellStream();
};

namespace {

// A 2 x 1 layer: cell (0, 0) tile 5, set, palette offset 3, rotate and mirror; cell (1, 0)
// tile 300, not set, flip; then the tile set's id.
const QByteArray twoCells = QByteArray::fromHex("00000001 00000002"
                                                "00000005 01 00000003 01 00 01"
                                                "0000012c 00 00000000 00 01 00"
                                                "6c1c0b59 1e0c 4a55 9b3c 0b1d7f5e1a01");

// The entry name is spelled out here and not taken from ProjectFile, so a change to the stored
// name makes these tests fail. There is no description in the archive, because readMap is handed
// its JSON object directly. In the stream the height comes before the width, each cell takes 12
// bytes and the tile set's id takes 16, so twoCells has 8 + 2 x 12 + 16 = 48 bytes.
FakeArchive archiveWithLayer(const QByteArray& stream)
{
    return archiveHolding(QString("tilemap/%1").arg(mapId), stream);
}

// A placed sprite that sets every field but the animation.
Map::PlacedSprite guard(bool flip)
{
    // The fields get different numbers, so that two keys mixed up in the reader or the writer show
    // in the comparison. The negative y shows that a sprite may lie outside the map, which a
    // placed block may not.
    Map::PlacedSprite sprite;
    sprite.bank = QUuid::fromString(QLatin1String(bankId));
    sprite.sprite = 3;
    sprite.pos = QPoint(17, -2);
    sprite.mirror = true;
    sprite.flip = flip;
    sprite.rotate = true;
    sprite.startFrame = 2;
    sprite.initialDelay = 7;
    sprite.repeatDelay = 8;
    sprite.paletteOffset = 9;
    sprite.name = "Guard";
    return sprite;
}

} // namespace

void TestProjectFileMaps::mapWritesEveryKey()
{
    // The tile set and the two layers are declared before the map that points to them, so they are
    // destroyed after it.
    TileSet tileSet(4);
    tileSet.setId(QUuid::fromString(QLatin1String(tileSetId)));
    TileMap tiles(3, 2);
    TileMap objects(3, 2);
    // The tile layer keeps its default and stays visible. With the two layers in different states,
    // a writer that swapped their keys would be caught.
    objects.setVisible(false);
    Map map("Level 1");
    map.setId(QUuid::fromString(QLatin1String(mapId)));
    map.setTileMaps(&tiles, &objects);
    map.setTileSet(&tileSet);
    map.setTileTransparencyIndex(4);
    map.setGridVisible(true);
    map.setSpriteLayerVisible(false);
    map.setBackgroundTileIndex(2);
    // The block covers columns 1 to 2 and rows 0 to 1, so it just fits the 3 x 2 map.
    map.addAnimation({QUuid::fromString(QLatin1String(animationId)), QRect(1, 0, 2, 2), 5, 6, 1});
    map.addSprite(guard(false));
    // A sprite with nothing set is written with its full set of keys, including the null ids and
    // the sprite index -1.
    map.addSprite(Map::PlacedSprite());

    const QJsonObject expected = jsonObject(R"({
        "id": "{8b0e6f1d-2c3a-4d5e-9f60-718293a4b5c6}", "name": "Level 1",
        "tileset": "{6c1c0b59-1e0c-4a55-9b3c-0b1d7f5e1a01}", "tile_transparency": 4,
        "grid_visible": true, "tileLayerVisible": true, "objectLayerVisible": false,
        "spriteLayerVisible": false, "backgroundTileIndex": 2,
        "animations": [{"id": "{99999999-8888-4777-8666-555555555555}", "x": 1, "y": 0,
                        "width": 2, "height": 2, "initialDelay": 5, "repeatDelay": 6,
                        "startFrame": 1}],
        "sprites": [{"bank": "{11111111-2222-4333-8444-555555555555}",
                     "animation": "{00000000-0000-0000-0000-000000000000}", "sprite": 3,
                     "x": 17, "y": -2, "mirror": true, "flip": false, "rotate": true,
                     "startFrame": 2, "initialDelay": 7, "repeatDelay": 8, "paletteOffset": 9,
                     "name": "Guard"},
                    {"bank": "{00000000-0000-0000-0000-000000000000}",
                     "animation": "{00000000-0000-0000-0000-000000000000}", "sprite": -1,
                     "x": 0, "y": 0, "mirror": false, "flip": false, "rotate": false,
                     "startFrame": 0, "initialDelay": 0, "repeatDelay": 0, "paletteOffset": 0,
                     "name": ""}]})");
    // The objects are compared whole, so a key that is missing and a key that is new both fail the
    // test. The order of the keys plays no part.
    QCOMPARE(reparsed(ProjectFile::mapToJson(&map)), expected);

    // Without a tile set the key stays in the JSON and holds the null id.
    map.setTileSet(nullptr);
    QCOMPARE(ProjectFile::mapToJson(&map).value("tileset").toString(),
             QString("{00000000-0000-0000-0000-000000000000}"));
}

void TestProjectFileMaps::mapReadsEveryKey()
{
    Project project;
    // The tile set has to be in the project before the map is read, because the map names it by id
    // and the test expects this very object back. Its 400 tiles cover the index 300 used in the
    // cells.
    auto* tileSet = new TileSet(400, &project);
    tileSet->setId(QUuid::fromString(QLatin1String(tileSetId)));
    project.addTileSet(tileSet);
    // The four visibility flags are the opposite of what mapReadsDefaults expects for missing
    // keys, so a key the reader overlooked would show. The sprite has no "animation" key, which
    // must give the null id, as in guard().
    const QJsonObject json = jsonObject(R"({
        "id": "{8b0e6f1d-2c3a-4d5e-9f60-718293a4b5c6}", "name": "Level 1",
        "tileset": "{6c1c0b59-1e0c-4a55-9b3c-0b1d7f5e1a01}", "tile_transparency": 4,
        "grid_visible": false, "tileLayerVisible": false, "objectLayerVisible": true,
        "spriteLayerVisible": false, "backgroundTileIndex": 2,
        "animations": [{"id": "{99999999-8888-4777-8666-555555555555}", "x": 1, "y": 0,
                        "width": 1, "height": 1, "initialDelay": 5, "repeatDelay": 6,
                        "startFrame": 1}],
        "sprites": [{"bank": "{11111111-2222-4333-8444-555555555555}", "sprite": 3,
                     "x": 17, "y": -2, "mirror": true, "flip": true, "rotate": true,
                     "startFrame": 2, "initialDelay": 7, "repeatDelay": 8, "paletteOffset": 9,
                     "name": "Guard"}]})");
    const FakeArchive archive = archiveWithLayer(twoCells);
    QString error;
    QVERIFY(ProjectFile::readMap(&project, json, archive.reader(), &error));

    QCOMPARE(project.maps().size(), 1);
    const Map* map = project.maps().first();
    QCOMPARE(map->id(), QUuid::fromString(QLatin1String(mapId)));
    QCOMPARE(map->name(), QString("Level 1"));
    QCOMPARE(map->tileSet(), tileSet);
    QCOMPARE(map->tileTransparencyIndex(), 4);
    QVERIFY(!map->gridVisible());
    QVERIFY(!map->spriteLayerVisible());
    QCOMPARE(map->backgroundTileIndex(), 2);

    const TileMap* tiles = map->tileLayer();
    QCOMPARE(tiles->size(), QSize(2, 1));
    QVERIFY(!tiles->isVisible());
    // The second value is the set flag, the third is flip and the fifth is the palette offset. The
    // two cells have opposite flags throughout, so a flag that is read as a constant fails in one
    // of them.
    QCOMPARE(tiles->cellAt({0, 0}), (TileMap::TileData{5, true, false, true, 3, true}));
    QCOMPARE(tiles->cellAt({1, 0}), (TileMap::TileData{300, false, true, false, 0, false}));
    const TileMap* objects = map->objectLayer();
    QCOMPARE(objects->size(), QSize(2, 1));
    QVERIFY(objects->isVisible());
    // The object layer has no entry of its own and takes its size from the tile layer. The cell
    // checked here lies outside the placement, which covers only column 1.
    QCOMPARE(objects->cellAt({0, 0}), TileMap::TileData());
    // Both layers belong to the project and are deleted with it. The test for bad entries relies
    // on this when it searches the project's children for layers left behind.
    QCOMPARE(tiles->parent(), &project);
    QCOMPARE(objects->parent(), &project);

    const QList<QPointer<AnimationProperties>>& placements = map->animatedBlocks()->list();
    QCOMPARE(placements.size(), 1);
    // The project has no block animation with this id, yet the placement is kept with its id
    // unchanged.
    QCOMPARE(placements.first()->id(), QUuid::fromString(QLatin1String(animationId)));
    QCOMPARE(placements.first()->rect(), QRect(1, 0, 1, 1));
    QCOMPARE(placements.first()->initialDelay(), 5);
    QCOMPARE(placements.first()->repeatDelay(), 6);
    QCOMPARE(placements.first()->startFrame(), 1);

    QCOMPARE(map->sprites(), QList<Map::PlacedSprite>{guard(true)});
}

void TestProjectFileMaps::mapReadsDefaults()
{
    // The JSON holds nothing but the id. Both tile indices then read as -1 and the tile set as
    // null, and the object layer is the only layer that starts hidden.
    Project project;
    const FakeArchive archive = archiveWithLayer(emptyLayer(3, 2));
    QString error;
    QVERIFY(ProjectFile::readMap(&project, QJsonObject{{"id", mapId}}, archive.reader(), &error));
    const Map* map = project.maps().first();
    QCOMPARE(map->name(), QString());
    QVERIFY(!map->tileSet());
    QCOMPARE(map->tileTransparencyIndex(), -1);
    QVERIFY(map->gridVisible());
    QVERIFY(map->spriteLayerVisible());
    QCOMPARE(map->backgroundTileIndex(), -1);
    QVERIFY(map->tileLayer()->isVisible());
    QVERIFY(!map->objectLayer()->isVisible());
    QCOMPARE(map->objectLayer()->size(), QSize(3, 2));
    QVERIFY(map->animatedBlocks()->list().isEmpty());
    QVERIFY(map->sprites().isEmpty());
}

void TestProjectFileMaps::placedBlocksOutsideTheMapAreDropped_data()
{
    QTest::addColumn<QByteArray>("placement");
    QTest::addColumn<bool>("kept");
    // The map is 3 x 2 cells.
    QTest::newRow("whole map") << QByteArray(R"({"width": 3, "height": 2})") << true;
    // The block ends exactly at the map's edges, 2 + 1 = 3 and 1 + 1 = 2, which is still inside.
    QTest::newRow("last cell") << QByteArray(R"({"x": 2, "y": 1, "width": 1, "height": 1})")
                               << true;
    QTest::newRow("empty element") << QByteArray("{}") << false;
    QTest::newRow("not an object") << QByteArray("7") << false;
    // A missing width counts as 0, and a block without area is dropped.
    QTest::newRow("no width") << QByteArray(R"({"x": 2, "height": 1})") << false;
    QTest::newRow("negative height") << QByteArray(R"({"width": 1, "height": -1})") << false;
    // The block would end at 2 + 2 = 4, one column past the width of 3. It is dropped as a whole,
    // not cut down to the part inside the map.
    QTest::newRow("past the right edge")
        << QByteArray(R"({"x": 2, "width": 2, "height": 1})") << false;
    QTest::newRow("past the bottom edge")
        << QByteArray(R"({"y": 1, "width": 1, "height": 2})") << false;
    // This block covers the columns -1 and 0. Its right edge is inside the map, so the left edge
    // has to be checked as well.
    QTest::newRow("left of the map")
        << QByteArray(R"({"x": -1, "width": 2, "height": 1})") << false;
    // x + width - 1 fits an int, x + width does not: must neither overflow nor be kept.
    QTest::newRow("largest x") << QByteArray(R"({"x": 2147483647, "width": 1, "height": 1})")
                               << false;
    QTest::newRow("largest y") << QByteArray(R"({"y": 2147483647, "width": 1, "height": 1})")
                               << false;
    // The right edge is -2147483648 + 2147483647 - 1 = -2, so the block lies wholly to the left of
    // the map although its width is the largest an int can hold.
    QTest::newRow("smallest x") << QByteArray(
                                       R"({"x": -2147483648, "width": 2147483647, "height": 1})")
                                << false;
}

void TestProjectFileMaps::placedBlocksOutsideTheMapAreDropped()
{
    QFETCH(QByteArray, placement);
    QFETCH(bool, kept);
    Project project;
    const FakeArchive archive = archiveWithLayer(emptyLayer(3, 2));
    const QJsonObject json = jsonObject(
        R"({"id": "{8b0e6f1d-2c3a-4d5e-9f60-718293a4b5c6}", "animations": [)" + placement + "]}");
    QString error;
    // A placement that is dropped doesn't fail the map: the read succeeds in every row, and only
    // the list shows the difference.
    QVERIFY(ProjectFile::readMap(&project, json, archive.reader(), &error));
    const QList<QPointer<AnimationProperties>>& placements =
        project.maps().first()->animatedBlocks()->list();
    QCOMPARE(placements.size(), kept ? 1 : 0);
    if (kept) {
        // The expected rectangle comes from the same JSON. toInt() gives 0 for a missing key, as
        // the reader is expected to do, so the "whole map" row, which has no position, must start
        // at (0, 0).
        const QJsonObject fields = jsonObject(placement);
        QCOMPARE(placements.first()->rect(),
                 QRect(fields.value("x").toInt(), fields.value("y").toInt(),
                       fields.value("width").toInt(), fields.value("height").toInt()));
        // The kept rows name no animation. The placement stays in the list all the same, with a
        // null id.
        QVERIFY(placements.first()->id().isNull());
        QCOMPARE(placements.first()->initialDelay(), 0);
    }
}

void TestProjectFileMaps::placedSpriteFromEmptyElementTakesDefaults()
{
    Project project;
    const FakeArchive archive = archiveWithLayer(emptyLayer(3, 2));
    // The three elements are an empty object, a plain string and an object whose values have the
    // wrong types. The text "3" is not turned into a number, nor 1 into true. Unlike a placed
    // block, a sprite element that can't be used is kept as a default sprite, so the list still
    // has three entries.
    const QJsonObject json = jsonObject(R"({"id": "{8b0e6f1d-2c3a-4d5e-9f60-718293a4b5c6}",
        "sprites": [{}, "sprite", {"sprite": "3", "mirror": 1, "bank": 5}]})");
    QString error;
    QVERIFY(ProjectFile::readMap(&project, json, archive.reader(), &error));
    const QList<Map::PlacedSprite> sprites = project.maps().first()->sprites();
    QCOMPARE(sprites.size(), 3);
    for (const Map::PlacedSprite& sprite : sprites) {
        QCOMPARE(sprite, Map::PlacedSprite());
        QCOMPARE(sprite.sprite, -1);
        QVERIFY(sprite.bank.isNull() && sprite.animation.isNull());
    }
}

void TestProjectFileMaps::mapRefusesBadTileMapEntry_data()
{
    QTest::addColumn<QByteArray>("stream");

    QTest::newRow("missing") << QByteArray();
    // Six bytes of the eight that hold height and width.
    QTest::newRow("header cut short") << QByteArray::fromHex("000000010000");
    QTest::newRow("one byte short") << twoCells.left(twoCells.size() - 1);
    QTest::newRow("one byte over") << twoCells + QByteArray(1, '\0');
    // The cells are complete here, but the stream has to end with the 16 bytes of the tile set's
    // id.
    QTest::newRow("without the tile-set id") << twoCells.left(twoCells.size() - 16);
    QTest::newRow("width 0") << emptyLayer(0, 3);
    QTest::newRow("height 0") << emptyLayer(3, 0);
    // 10000 is one more than the largest side, 9999, which mapAcceptsLargestSide reads
    // successfully.
    QTest::newRow("width past the bound") << emptyLayer(10000, 1);
    QTest::newRow("height past the bound") << emptyLayer(1, 10000);
    QByteArray negative = emptyLayer(1, 1);
    // The first byte is the highest byte of the big-endian height, so a height of 1 becomes
    // ff000001, which is -16777215 as a signed number.
    negative[0] = char(0xFF);
    QTest::newRow("negative height") << negative;
    // Declares 9999 x 9999 cells and holds one.
    QTest::newRow("largest size, data of one cell")
        << QByteArray::fromHex("0000270f 0000270f") + QByteArray(12 + 16, '\0');
}

// The row with 9999 x 9999 cells would need 99,980,001 x 12 bytes, about 1.2 billion, while only
// 28 bytes follow its header. Both sides are within the bound for a single side, so that bound
// alone doesn't refuse it.
void TestProjectFileMaps::mapRefusesBadTileMapEntry()
{
    QFETCH(QByteArray, stream);

    Project project;
    const FakeArchive archive = archiveWithLayer(stream);
    // The name is given because the error message quotes it.
    const QJsonObject json{{"id", mapId}, {"name", "Level 1"}};
    QString error;
    QVERIFY(!ProjectFile::readMap(&project, json, archive.reader(), &error));
    QCOMPARE(error, QString("Failed to load tile map anim for map Level 1"));
    // A refused map leaves nothing behind: it is not in the project's list, and no layer remains
    // among the project's children.
    QVERIFY(project.maps().isEmpty());
    QVERIFY(project.findChildren<TileMap*>().isEmpty());
}

// The second side is kept at 2, so the layer has just 19,998 cells and the test is about the
// length of a side and not about the area.
void TestProjectFileMaps::mapAcceptsLargestSide()
{
    Project project;
    const FakeArchive archive = archiveWithLayer(emptyLayer(9999, 2));
    QString error;
    QVERIFY(ProjectFile::readMap(&project, QJsonObject{{"id", mapId}}, archive.reader(), &error));
    QCOMPARE(project.maps().first()->tileLayer()->size(), QSize(9999, 2));
    QCOMPARE(project.maps().first()->objectLayer()->size(), QSize(9999, 2));
}

// Builds through the model the same two cells that mapReadsEveryKey reads, and expects the same
// bytes. With both tests passing, what is written can be read back unchanged.
void TestProjectFileMaps::tileLayerEntryIsTheCellStream()
{
    Project project;
    auto* tileSet = new TileSet(400, &project);
    tileSet->setId(QUuid::fromString(QLatin1String(tileSetId)));
    project.addTileSet(tileSet);
    const QPointer<Map> map = project.createMap("Level 1", tileSet->id(), QSize(2, 1));
    // createMap picks the id, so it is replaced by the known one before writing; the entry is
    // named after it. The tile set's id, set above, makes up the last 16 bytes of the stream.
    map->setId(QUuid::fromString(QLatin1String(mapId)));
    map->setTile({0, 0}, TileMap::TileData{5, true, false, true, 3, true});
    map->setTile({1, 0}, TileMap::TileData{300, false, true, false, 0, false});

    const QMap<QString, QByteArray> entries = ProjectFile::entries(&project, true);
    // Compared as hex text so that a failure shows readable bytes. A missing entry gives an empty
    // value and fails here too.
    QCOMPARE(entries.value(QString("tilemap/%1").arg(mapId)).toHex(), twoCells.toHex());
}

QTEST_GUILESS_MAIN(TestProjectFileMaps)
#include "tst_projectfilemaps.moc"
