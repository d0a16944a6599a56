/*
 * Checks how ProjectFile turns a Project into archive entries and back: the JSON root, the
 * sequence in which entries are fetched, and the entries a save produces. Most reads run against a
 * FakeArchive, an in-memory map from entry name to bytes whose reader records each requested name
 * in `asked`, so ordering and early stops can be checked without a file on disk. The last test
 * goes through a real ZipFile instead. Write tests build a Project, call toJson or entries, and
 * compare the bytes or decode them again. Shared fixture ids appear both as constants and spelled
 * out inside raw JSON, and the two spellings have to agree for entries to be found.
 */
#include "model/animationframe.h"
#include "model/image.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spritebank.h"
#include "model/tileanimation.h"
#include "model/tilemap.h"
#include "model/tileset.h"
#include "projectfixtures.h"
#include "storage/projectfile.h"
#include "storage/zipfile.h"
#include "testimages.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

// The document root, the reading order and the archive's entry set.
class TestProjectFile : public QObject
{
    Q_OBJECT

private slots:
    void documentIsIndentedWithSortedKeys();
    void digestInputLeavesOnlyOpenDocumentsOut();
    void arraysKeepTheProjectsOrder();

    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
    // so both have to be renamed together. The column names and types must match the QFETCH calls.
    void rootReadsEveryKeyAndDefault_data();
    void rootReadsEveryKeyAndDefault();
    void newerVersionIsRefusedBeforeAnythingIsSet();
    void damagedDescriptionIsRefused_data();
    void damagedDescriptionIsRefused();
    void entriesAreAskedForInReadingOrder();
    void failingAssetEndsTheRead_data();
    void failingAssetEndsTheRead();
    void scratchPaletteFallsBackToFirstPalette_data();
    void scratchPaletteFallsBackToFirstPalette();
    void scratchImageFromItsEntry_data();
    void scratchImageFromItsEntry();
    void placedBlocksAreStampedAfterTheBlockLists();

    void projectWithoutAssetsHasTwoEntries();
    void entriesComeInNameOrder();
    void entryNamesUseBracedIds();
    void pictureThatDoesNotEncodeIsReported();
    void pictureEntriesHoldTheirPictures();
    void entriesTheReadersRefuseAreReported();
    void entriesNoAssetNamesAreIgnored();
    void archiveReaderTakesOnlyTheExactName();
};

namespace {

// One asset of each kind that has an entry, and all their entries.
FakeArchive oneOfEach(const QByteArray& json)
{
    // The entry names are built from the id constants, so a JSON text only reaches these entries
    // if it uses the same ids. Entries that the JSON does not refer to do no harm, which lets
    // other tests pass in a shorter description.
    FakeArchive archive;
    archive.entries.insert("project.json", json);
    // An 8 by 16 strip holds two 8 by 8 tiles, which matches "count": 2 in the descriptions used
    // with it.
    archive.entries.insert(QString("tileset/%1.png").arg(tileSetId),
                           pngOf(countingPicture(8, 16, distinctColours())));
    // Two by two cells leave room for the block that a later test places at column 1 with a height
    // of 2.
    archive.entries.insert(QString("tilemap/%1").arg(mapId), emptyLayer(2, 2));
    archive.entries.insert(QString("sprite/%1.png").arg(bankId),
                           pngOf(countingPicture(16, 16, distinctColours())));
    archive.entries.insert(QString("images/%1.png").arg(imageId),
                           pngOf(countingPicture(128, 96, distinctColours())));
    archive.entries.insert("scratch.png", pngOf(countingPicture(256, 192)));
    return archive;
}

// The tile set id appears three times: as the set's own id, in the map and in the block list, so
// both references can be resolved. There is no "scratchPalette" key, which makes the read fall
// back to the one palette.
const QByteArray oneOfEachJson = R"({
    "tilesets": [{"id": "{6c1c0b59-1e0c-4a55-9b3c-0b1d7f5e1a01}", "name": "T", "count": 2}],
    "maps": [{"id": "{8b0e6f1d-2c3a-4d5e-9f60-718293a4b5c6}", "name": "M",
              "tileset": "{6c1c0b59-1e0c-4a55-9b3c-0b1d7f5e1a01}"}],
    "sprites": [{"id": "{11111111-2222-4333-8444-555555555555}", "name": "S"}],
    "images": [{"id": "{0a7f5c2e-3d41-4b6a-8e19-2c5d7b9e4f02}", "name": "I", "type": 3}],
    "mapObjects": [{"name": "B", "tiles": "{6c1c0b59-1e0c-4a55-9b3c-0b1d7f5e1a01}"}],
    "palettes": [{"id": "{aaaaaaaa-0000-4000-8000-000000000001}", "name": "P"}]})";

} // namespace

void TestProjectFile::documentIsIndentedWithSortedKeys()
{
    Project project;
    project.setId(uuid(projectId));
    project.setName("Demo");
    project.setOpenDocuments({mapId});

    // Compared byte for byte, so indentation, key order, the line break inside empty arrays and
    // the final newline all count. Keys are sorted inside nested objects too, height before width.
    // An unset scratch palette is written as the null id rather than left out.
    const QByteArray expected =
        "{\n"
        "    \"formatVersion\": 2,\n"
        "    \"id\": \"{0f0e0d0c-0b0a-4908-8706-050403020100}\",\n"
        "    \"images\": [\n"
        "    ],\n"
        "    \"mapObjects\": [\n"
        "    ],\n"
        "    \"maps\": [\n"
        "    ],\n"
        "    \"name\": \"Demo\",\n"
        "    \"opendocuments\": [\n"
        "        \"{8b0e6f1d-2c3a-4d5e-9f60-718293a4b5c6}\"\n"
        "    ],\n"
        "    \"palettes\": [\n"
        "    ],\n"
        "    \"play_area\": {\n"
        "        \"height\": 256,\n"
        "        \"width\": 320,\n"
        "        \"x\": 0,\n"
        "        \"y\": 0\n"
        "    },\n"
        "    \"scratchPalette\": \"{00000000-0000-0000-0000-000000000000}\",\n"
        "    \"screen_size\": {\n"
        "        \"height\": 256,\n"
        "        \"width\": 320\n"
        "    },\n"
        "    \"sprites\": [\n"
        "    ],\n"
        "    \"tilesets\": [\n"
        "    ]\n"
        "}\n";
    QCOMPARE(ProjectFile::toJson(&project, true), expected);
}

void TestProjectFile::digestInputLeavesOnlyOpenDocumentsOut()
{
    Project project;
    project.setOpenDocuments({mapId, imageId});
    // Not const, because take() below removes the open documents from it. What remains must then
    // equal the digest version exactly, which proves that no other key differs.
    QJsonObject saved = QJsonDocument::fromJson(ProjectFile::toJson(&project, true)).object();
    const QJsonObject digest =
        QJsonDocument::fromJson(ProjectFile::toJson(&project, false)).object();
    QCOMPARE(saved.take("opendocuments").toArray(), (QJsonArray{mapId, imageId}));
    QCOMPARE(digest, saved);

    const QMap<QString, QByteArray> forSave = ProjectFile::entries(&project, true);
    const QMap<QString, QByteArray> forDigest = ProjectFile::entries(&project, false);
    // Both variants name the same entries; only the content of project.json depends on the flag.
    QCOMPARE(forSave.keys(), forDigest.keys());
    QVERIFY(forSave.value("project.json") != forDigest.value("project.json"));
    QCOMPARE(forSave.value("scratch.png"), forDigest.value("scratch.png"));

    // Opening a document changes what is saved, not what the digest reads.
    project.setOpenDocuments({});
    // Every entry is compared here, not just the JSON, so a digest over them stays the same when
    // documents are opened or closed.
    QCOMPARE(ProjectFile::entries(&project, false), forDigest);
    QVERIFY(ProjectFile::entries(&project, true) != forSave);
}

void TestProjectFile::arraysKeepTheProjectsOrder()
{
    // Random ids: neither their text nor a hash of them gives the order they were added in.
    Project project;
    QStringList added;
    for (int i = 0; i < 20; ++i) {
        added.append(QUuid::createUuid().toString(QUuid::WithBraces));
        // Reads a palette from a bare object straight into the project, so only the id is given
        // and no archive is needed.
        ProjectFile::readPalette(&project, QJsonObject{{"id", added.last()}});
    }
    QStringList written;
    const QJsonObject root = QJsonDocument::fromJson(ProjectFile::toJson(&project, true)).object();
    for (const QJsonValue& palette : root.value("palettes").toArray()) {
        written.append(palette.toObject().value("id").toString());
    }
    QCOMPARE(written, added);
    // Writing the same project twice must give the same bytes, otherwise an unchanged project
    // would look changed.
    QCOMPARE(ProjectFile::toJson(&project, true), ProjectFile::toJson(&project, true));
}

void TestProjectFile::rootReadsEveryKeyAndDefault_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QUuid>("id");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("play");
    QTest::addColumn<QUuid>("scratchPalette");
    QTest::addColumn<QStringList>("openDocuments");

    // The 5 in the open documents is not a string and becomes an empty one, keeping its position:
    // "a", "", then the map id. The scratch palette id matches no palette, but as the project has
    // none, it is kept as read.
    QTest::newRow("every key")
        << QByteArray(R"({"formatVersion": 2, "id": "{0f0e0d0c-0b0a-4908-8706-050403020100}",
            "name": "Demo", "screen_size": {"width": 256, "height": 192},
            "play_area": {"x": 8, "y": 16, "width": 240, "height": 160},
            "scratchPalette": "{11111111-2222-4333-8444-555555555555}",
            "opendocuments": ["a", 5, "{8b0e6f1d-2c3a-4d5e-9f60-718293a4b5c6}"]})")
        << "Demo" << uuid(projectId) << QSize(256, 192) << QRect(8, 16, 240, 160) << uuid(bankId)
        << QStringList{"a", "", mapId};
    // An empty object is a valid project. The missing name is read as an empty string, so it
    // replaces the "untitled" of a new project.
    QTest::newRow("nothing, so version 1") << QByteArray("{}") << "" << QUuid() << QSize(320, 256)
                                           << QRect(0, 0, 320, 256) << QUuid() << QStringList();
    // Width and height default separately: 640 is kept and the height becomes 256. The play area's
    // missing width becomes 320, not the 640 of the screen read beside it.
    QTest::newRow("each size key on its own")
        << QByteArray(R"({"screen_size": {"width": 640}, "play_area": {"y": 4, "height": 9}})")
        << "" << QUuid() << QSize(640, 256) << QRect(0, 4, 320, 9) << QUuid() << QStringList();
    // 2147483647 is the largest 32-bit int, so an area 2 wide starting there would have its last
    // column at 2147483648, which does not fit. The whole area then falls back to its default;
    // even the valid y of 4 is dropped.
    QTest::newRow("play area beyond the coordinates")
        << QByteArray(R"({"play_area": {"x": 2147483647, "y": 4, "width": 2}})") << "" << QUuid()
        << QSize(320, 256) << QRect(0, 0, 320, 256) << QUuid() << QStringList();
    // A value of the wrong type counts as missing. The version "9" is a string, so it does not
    // cause the refusal that a number above 2 would.
    QTest::newRow("wrong types")
        << QByteArray(R"({"formatVersion": "9", "id": 5, "name": [], "screen_size": 640,
            "play_area": [1, 2], "scratchPalette": "x", "opendocuments": "a"})")
        << "" << QUuid() << QSize(320, 256) << QRect(0, 0, 320, 256) << QUuid() << QStringList();
}

void TestProjectFile::rootReadsEveryKeyAndDefault()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, name);
    QFETCH(QUuid, id);
    QFETCH(QSize, screen);
    QFETCH(QRect, play);
    QFETCH(QUuid, scratchPalette);
    QFETCH(QStringList, openDocuments);

    Project project;
    QString error;
    // The archive holds project.json alone, so this also shows that a missing scratch.png does not
    // make the read fail.
    QVERIFY(ProjectFile::read(&project, archiveHolding("project.json", json).reader(), &error));
    QCOMPARE(error, QString());
    QCOMPARE(project.name(), name);
    QCOMPARE(project.id(), id);
    QCOMPARE(project.screenSize(), screen);
    QCOMPARE(project.playArea(), play);
    QCOMPARE(project.scratchPaletteId(), scratchPalette);
    QCOMPARE(project.openDocuments(), openDocuments);
    QVERIFY(project.palettes().isEmpty() && project.maps().isEmpty());
}

void TestProjectFile::newerVersionIsRefusedBeforeAnythingIsSet()
{
    Project project;
    // Reading a description without an id gives a null id, as the empty object above shows, so the
    // id is compared with the one held before the call.
    const QUuid before = project.id();
    QString error;
    // Version 3 is one above the 2 that toJson writes. The name and the palette are there to leave
    // a trace if anything were read before the version check.
    const QByteArray json = R"({"formatVersion": 3, "name": "Future", "palettes": [{}]})";
    QVERIFY(!ProjectFile::read(&project, archiveHolding("project.json", json).reader(), &error));
    QCOMPARE(error, QString("Project file is from a newer version of Brimlark"));
    // The name of a fresh project, so it shows that "Future" was not taken over.
    QCOMPARE(project.name(), QString("untitled"));
    QCOMPARE(project.id(), before);
    QVERIFY(project.palettes().isEmpty());
}

void TestProjectFile::damagedDescriptionIsRefused_data()
{
    QTest::addColumn<QByteArray>("json");

    // An archive reader returns empty bytes for a name it does not have, so an absent description
    // and an empty one are the same case.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("no JSON") << QByteArray("PK\x03\x04 not json");
    QTest::newRow("cut short") << QByteArray(R"({"name": "Demo", "palettes": [{"name")");
    // This row and the next are well-formed JSON, but the root has to be an object.
    QTest::newRow("root is an array") << QByteArray(R"([{"name": "Demo"}])");
    QTest::newRow("root is a string") << QByteArray(R"("Demo")");
    // The object is complete before the stray x, so a parser that stopped at the closing brace
    // would accept it.
    QTest::newRow("trailing garbage") << QByteArray(R"({"name": "Demo"} x)");
}

void TestProjectFile::damagedDescriptionIsRefused()
{
    QFETCH(QByteArray, json);

    // Refused rather than read as an empty project, which a save would then write over the
    // damaged file.
    Project project;
    const QUuid before = project.id();
    QString error;
    QVERIFY(!ProjectFile::read(&project, archiveHolding("project.json", json).reader(), &error));
    QCOMPARE(error, QString("Invalid project file"));
    QCOMPARE(project.name(), QString("untitled"));
    QCOMPARE(project.id(), before);
}

void TestProjectFile::entriesAreAskedForInReadingOrder()
{
    const FakeArchive archive = oneOfEach(oneOfEachJson);
    Project project;
    QString error;
    QVERIFY2(ProjectFile::read(&project, archive.reader(), &error), qPrintable(error));
    // Palettes and block lists have no entries of their own, so nothing is requested for them.
    // Comparing the whole list also shows that each entry is requested just once.
    const QStringList expected{"project.json",
                               QString("tileset/%1.png").arg(tileSetId),
                               QString("tilemap/%1").arg(mapId),
                               QString("sprite/%1.png").arg(bankId),
                               QString("images/%1.png").arg(imageId),
                               "scratch.png"};
    QCOMPARE(*archive.asked, expected);

    // References resolve against what was read before, whatever the keys' order in the text.
    const QPointer<Palette> palette = project.palettes().first();
    const QPointer<TileSet> tileSet = project.tileSets().first();
    // Compares pointers: the map must refer to the very tile set object that the project holds,
    // not to an equal one.
    QCOMPARE(project.maps().first()->tileSet(), tileSet.data());
    QCOMPARE(project.blockLists().first()->tileSet(), tileSet);
    QCOMPARE(project.spriteBanks().size(), 1);
    QCOMPARE(project.images().size(), 1);
    QCOMPARE(project.scratchPaletteId(), palette->id());
}

void TestProjectFile::failingAssetEndsTheRead_data()
{
    // The asked column is the number of entries requested up to and including the broken one. For
    // the tile set that is project.json plus the strip, so 2, and each later kind adds one.
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("asked");

    QTest::newRow("tile set") << QString("tileset/%1.png").arg(tileSetId)
                              << "Failed to load tile set tileImage \"tileset/" +
                                     QString(tileSetId) + ".png\" from project file"
                              << 2;
    QTest::newRow("map") << QString("tilemap/%1").arg(mapId)
                         << "Failed to load tile map anim for map M" << 3;
    QTest::newRow("sprite bank") << QString("sprite/%1.png").arg(bankId)
                                 << "Project has a missing sprite anim" << 4;
    QTest::newRow("image") << QString("images/%1.png").arg(imageId) << "Failed to load tile image I"
                           << 5;
}

void TestProjectFile::failingAssetEndsTheRead()
{
    QFETCH(QString, broken);
    QFETCH(QString, error);
    QFETCH(int, asked);

    FakeArchive archive = oneOfEach(oneOfEachJson);
    // Only the bytes go; the JSON still names the asset, so the read comes to it and gets nothing.
    archive.entries.remove(broken);
    Project project;
    QString message;
    QVERIFY(!ProjectFile::read(&project, archive.reader(), &message));
    QCOMPARE(message, error);
    QCOMPARE(archive.asked->size(), asked);
    // The broken entry is the last one requested, so the read stopped there instead of going on to
    // the next asset.
    QCOMPARE(archive.asked->last(), broken);
    // Holds even for the image row, so block lists are read only after all the assets that have
    // entries.
    QVERIFY(project.blockLists().isEmpty());
}

void TestProjectFile::scratchPaletteFallsBackToFirstPalette_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");

    const QString first = "{aaaaaaaa-0000-4000-8000-000000000001}";
    const QString second = "{bbbbbbbb-0000-4000-8000-000000000002}";
    // The id given belongs to neither palette, so the first one in the array is used.
    QTest::newRow("names none, two palettes")
        << QByteArray(R"({"scratchPalette": "{cccccccc-0000-4000-8000-000000000003}",
            "palettes": [{"id": "{aaaaaaaa-0000-4000-8000-000000000001}"},
                         {"id": "{bbbbbbbb-0000-4000-8000-000000000002}"}]})")
        << first;
    // Guards against a fallback that always takes the first palette, even when the id given
    // exists.
    QTest::newRow("names the second")
        << QByteArray(R"({"scratchPalette": "{bbbbbbbb-0000-4000-8000-000000000002}",
            "palettes": [{"id": "{aaaaaaaa-0000-4000-8000-000000000001}"},
                         {"id": "{bbbbbbbb-0000-4000-8000-000000000002}"}]})")
        << second;
    // With nothing to fall back to, the unknown id stays as it was read and is not reset to null.
    QTest::newRow("no palettes")
        << QByteArray(R"({"scratchPalette": "{cccccccc-0000-4000-8000-000000000003}"})")
        << "{cccccccc-0000-4000-8000-000000000003}";
}

void TestProjectFile::scratchPaletteFallsBackToFirstPalette()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);

    Project project;
    QString error;
    QVERIFY(ProjectFile::read(&project, archiveHolding("project.json", json).reader(), &error));
    QCOMPARE(project.scratchPaletteId().toString(QUuid::WithBraces), expected);
}

void TestProjectFile::scratchImageFromItsEntry_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("replaced");

    // The scratch picture is optional. In the rows marked false the read still succeeds and the
    // project keeps the picture it started with.
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not a picture") << QByteArray("garbage") << false;
    // This is a valid PNG only one pixel high, so it is refused for its width alone.
    QTest::newRow("larger than any bitmap") << pngOf(countingPicture(4097, 1)) << false;
    // Differs from the 256 by 192 of a new project, so the read has to take over the size as well
    // as the pixels.
    QTest::newRow("without colour table") << pngOf(countingPicture(320, 256)) << true;
    QTest::newRow("with colour table")
        << pngOf(countingPicture(128, 96, distinctColours())) << true;
}

void TestProjectFile::scratchImageFromItsEntry()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, replaced);

    FakeArchive archive = archiveHolding("project.json", "{}");
    archive.entries.insert("scratch.png", entry);
    Project project;
    // A QImage shares its pixels until one side changes, so this copy keeps the starting picture
    // even if the read replaces it.
    const QImage before = project.scratchImage();
    QString error;
    QVERIFY(ProjectFile::read(&project, archive.reader(), &error));
    const QImage scratch = project.scratchImage();
    // Checked for all rows: kept or replaced, the scratch image stays indexed, with one byte per
    // pixel.
    QCOMPARE(scratch.format(), QImage::Format_Indexed8);
    if (replaced) {
        const QImage picture = QImage::fromData(entry, "png");
        QCOMPARE(scratch.size(), picture.size());
        QCOMPARE(pixelBytes(scratch), pixelBytes(picture));
    } else {
        QCOMPARE(scratch.size(), before.size());
        QCOMPARE(pixelBytes(scratch), pixelBytes(before));
    }
}

void TestProjectFile::placedBlocksAreStampedAfterTheBlockLists()
{
    // The map comes before the block list that holds its placed animation; the last pass of
    // the read stamps the animation's first frame into the new, empty object layer.
    const QByteArray json = R"({
        "tilesets": [{"id": "{6c1c0b59-1e0c-4a55-9b3c-0b1d7f5e1a01}", "count": 2}],
        "maps": [{"id": "{8b0e6f1d-2c3a-4d5e-9f60-718293a4b5c6}",
                  "tileset": "{6c1c0b59-1e0c-4a55-9b3c-0b1d7f5e1a01}",
                  "animations": [{"id": "{99999999-8888-4777-8666-555555555555}",
                                  "x": 1, "y": 0, "width": 1, "height": 2},
                                 {"id": "{77777777-8888-4777-8666-555555555555}",
                                  "x": 0, "y": 0, "width": 1, "height": 1}]}],
        "mapObjects": [{"tiles": "{6c1c0b59-1e0c-4a55-9b3c-0b1d7f5e1a01}",
            "animations": [{"id": "{99999999-8888-4777-8666-555555555555}",
                "width": 1, "height": 2,
                "frames": [{"tileData": [{"index": 1, "offset": 2, "flip": true},
                                         {"index": 1, "mirror": true}]},
                           {"tileData": [{"index": 0}, {"index": 0}]}]}]}]})";
    // The description has no sprites or images, so those entries go unused; the strip and the two
    // by two map are the ones that matter.
    FakeArchive archive = oneOfEach(json);
    Project project;
    QString error;
    QVERIFY2(ProjectFile::read(&project, archive.reader(), &error), qPrintable(error));

    const Map* map = project.maps().first();
    const TileMap* objects = map->objectLayer();
    // The first frame is laid out row by row from (1, 0). It is 1 wide and 2 high, so its first
    // item, index 1 with offset 2 and flip, lands at (1, 0) and its second, index 1 with mirror,
    // at (1, 1). The second frame has index 0 in both places, so index 1 here also proves which
    // frame was used.
    QCOMPARE(objects->cellAt({1, 0}), (TileMap::TileData{1, false, true, false, 2, true}));
    QCOMPARE(objects->cellAt({1, 1}), (TileMap::TileData{1, false, false, true, 0, true}));
    // Stamping also reaches the tile layer below: the cells under the block hold index 0 without
    // offset, flip or mirror, and none of the frame's values.
    for (const QPoint cell : {QPoint(1, 0), QPoint(1, 1)}) {
        QCOMPARE(map->tileLayer()->cellAt(cell),
                 (TileMap::TileData{0, false, false, false, 0, true}));
    }
    // The placement whose animation is nowhere could never be drawn: it is dropped, and
    // neither layer is touched where it was.
    QCOMPARE(map->animatedBlocks()->list().size(), 1);
    QCOMPARE(map->animatedBlocks()->list().first()->rect(), QRect(1, 0, 1, 2));
    QCOMPARE(objects->cellAt({0, 0}), TileMap::TileData());
    QCOMPARE(map->tileLayer()->cellAt({0, 0}), TileMap::TileData());
    // The cell beside the lower half of the block, which shows that stamping stays inside the
    // block's own column.
    QCOMPARE(map->tileLayer()->cellAt({0, 1}), TileMap::TileData());
}

void TestProjectFile::projectWithoutAssetsHasTwoEntries()
{
    Project project;
    QStringList unwritable;
    const QMap<QString, QByteArray> entries = ProjectFile::entries(&project, true, &unwritable);
    // A scratch picture is written even for an empty project, so these two names are the least a
    // save produces.
    QCOMPARE(entries.keys(), (QStringList{"project.json", "scratch.png"}));
    QCOMPARE(entries.value("project.json"), ProjectFile::toJson(&project, true));
    QVERIFY(unwritable.isEmpty());
    const QImage scratch = QImage::fromData(entries.value("scratch.png"), "png");
    QCOMPARE(scratch.size(), QSize(256, 192));
}

void TestProjectFile::entriesComeInNameOrder()
{
    Project project;
    // Created in order of dependency, since each later call takes the id of an earlier asset.
    const QPointer<Palette> palette = project.createPalette(CreateAction::Blank, "P");
    const QPointer<TileSet> tileSet = project.createTileSet("T", palette->id(), 2);
    const QPointer<Map> map = project.createMap("M", tileSet->id(), QSize(2, 2));
    const QPointer<Image> image = project.createImage(Brimlark::LoRes_128x96, "I", palette->id());
    const QMap<QString, QByteArray> entries = ProjectFile::entries(&project, true);
    // The QMap sorts by name, so images/ comes first and tilemap/ before tileset/, as m sorts
    // before s. This is not the reading order, in which project.json comes first. The palette adds
    // no entry because it lives in the JSON.
    const QStringList expected{QString("images/%1.png").arg(image->id().toString()), "project.json",
                               "scratch.png", QString("tilemap/%1").arg(map->id().toString()),
                               QString("tileset/%1.png").arg(tileSet->id().toString())};
    QCOMPARE(entries.keys(), expected);
    for (const QByteArray& bytes : entries) {
        QVERIFY(!bytes.isEmpty());
    }
}

void TestProjectFile::entryNamesUseBracedIds()
{
    // A null id still gives a complete name instead of an empty one.
    QCOMPARE(ProjectFile::tileSetEntryName(QUuid()),
             QString("tileset/{00000000-0000-0000-0000-000000000000}.png"));
    // Given in upper case but written in lower case, as QUuid formats it. This matters because
    // entry names are matched exactly, including case.
    const QUuid id = QUuid::fromString(QLatin1String("{ABCDEF01-2345-4678-9ABC-DEF012345678}"));
    QCOMPARE(ProjectFile::tileMapEntryName(id),
             QString("tilemap/{abcdef01-2345-4678-9abc-def012345678}"));
    QCOMPARE(ProjectFile::spriteEntryName(id),
             QString("sprite/{abcdef01-2345-4678-9abc-def012345678}.png"));
    QCOMPARE(ProjectFile::imageEntryName(id),
             QString("images/{abcdef01-2345-4678-9abc-def012345678}.png"));
    QCOMPARE(ProjectFile::projectJsonName, QString("project.json"));
    QCOMPARE(ProjectFile::scratchImageName, QString("scratch.png"));
}

void TestProjectFile::pictureThatDoesNotEncodeIsReported()
{
    // A tile set without tiles has no strip; saved as an empty entry, the archive would not
    // load again.
    Project project;
    // The project is passed as the QObject parent and so owns the set; addTileSet then enters it
    // in the project's list. The fixed id makes the expected entry name known in advance.
    auto* empty = new TileSet(0, &project);
    empty->setId(uuid(tileSetId));
    project.addTileSet(empty);
    // A set that does encode, to show that only the failing one is reported.
    project.createTileSet("Fine", QUuid(), 1);
    QStringList unwritable;
    const QMap<QString, QByteArray> entries = ProjectFile::entries(&project, true, &unwritable);
    QCOMPARE(unwritable, QStringList{QString("tileset/%1.png").arg(tileSetId)});
    // The failed entry stays in the map with empty bytes. Callers therefore have to look at the
    // reported names; the presence of a key does not mean that it can be saved.
    QVERIFY(entries.contains(unwritable.first()));
    QVERIFY(entries.value(unwritable.first()).isEmpty());

    // A project that can be saved reports nothing.
    project.deleteTileSet(empty->id());
    // Cleared by hand so that the check below does not depend on whether entries() empties the
    // list itself.
    unwritable.clear();
    ProjectFile::entries(&project, true, &unwritable);
    QVERIFY(unwritable.isEmpty());
}

void TestProjectFile::pictureEntriesHoldTheirPictures()
{
    Project project;
    const QPointer<Palette> palette = project.createPalette(CreateAction::StandardNext, "P");
    // All pictures below use this one colour table, so each decoded entry can be compared with the
    // same list.
    const QList<QRgb> colours = palette->colorTable();

    // The strip: 8 pixels wide, tile k in rows 8k to 8k + 7, with the palette's colours.
    const QPointer<TileSet> tileSet = project.createTileSet("T", palette->id(), 2);
    const QImage strip = countingPicture(8, 16, colours);
    // The strip is cut into rows 0 to 7 and 8 to 15 and set tile by tile; the saved entry must
    // join them into the same picture again.
    tileSet->setImage(0, strip.copy(0, 0, 8, 8));
    tileSet->setImage(1, strip.copy(0, 8, 8, 8));
    const QPointer<SpriteBank> bank =
        project.createSpriteBank(Brimlark::EightBit, "S", palette->id());
    bank->addSprite();
    bank->setSheet(countingPicture(16, 32, colours));
    const QPointer<Image> image = project.createImage(Brimlark::LoRes_128x96, "I", palette->id());
    image->setImage(countingPicture(128, 96, colours));
    project.setScratchImage(countingPicture(256, 192, colours));

    const QMap<QString, QByteArray> entries = ProjectFile::entries(&project, true);
    const QList<QPair<QString, QImage>> expected{
        {QString("tileset/%1.png").arg(tileSet->id().toString()), strip},
        {QString("sprite/%1.png").arg(bank->id().toString()), countingPicture(16, 32, colours)},
        {QString("images/%1.png").arg(image->id().toString()), countingPicture(128, 96, colours)},
        {"scratch.png", countingPicture(256, 192, colours)},
    };
    for (const auto& [name, picture] : expected) {
        const QImage decoded = QImage::fromData(entries.value(name), "png");
        QCOMPARE(decoded.format(), QImage::Format_Indexed8);
        QCOMPARE(decoded.size(), picture.size());
        QCOMPARE(pixelBytes(decoded), pixelBytes(picture));
        // Equal pixel bytes are not enough: in an indexed image they are only positions in the
        // table, so another table would show other colours.
        QCOMPARE(decoded.colorTable(), colours);
    }
}

void TestProjectFile::entriesTheReadersRefuseAreReported()
{
    // Saving what the readers refuse would give an archive that never loads again: each such
    // entry is reported, and the read of the set indeed fails at it.
    auto check = [](Project& project, const QString& name, const QString& message) {
        // A failed check in here returns from the lambda only, so the test carries on with its
        // next case.
        QStringList unwritable;
        const QMap<QString, QByteArray> entries = ProjectFile::entries(&project, true, &unwritable);
        QCOMPARE(unwritable, QStringList{name});
        // Unlike the tile set without tiles, these entries do have bytes. They are reported
        // because of what they contain, not because encoding failed.
        QVERIFY(!entries.value(name).isEmpty());
        FakeArchive archive;
        archive.entries = entries;
        Project read;
        QString error;
        // Reads the reported set back into a fresh project. The message names the asset, which
        // ties the failure to the entry just reported.
        QVERIFY(!ProjectFile::read(&read, archive.reader(), &error));
        QCOMPARE(error, message);
    };

    {
        Project project;
        // One tile more than the 65536 that still load at the end of this test.
        const QPointer<TileSet> tileSet = project.createTileSet("Huge", QUuid(), 65537);
        check(project, QString("tileset/%1.png").arg(tileSet->id().toString()),
              "Error setting tile set anim - Huge");
    }
    // Covers each side on its own at one above the 9999 that still loads, and a map without any
    // cells.
    for (const QSize size : {QSize(10000, 1), QSize(1, 10000), QSize(0, 0)}) {
        Project project;
        const QPointer<Map> map = project.createMap("Wide", QUuid(), QSize(2, 2));
        map->resize(size, Qt::AlignTop | Qt::AlignLeft);
        // Makes sure that resize() kept the size as given; if it had limited it, the case would no
        // longer test the entry.
        QCOMPARE(map->tileLayer()->size(), size);
        check(project, QString("tilemap/%1").arg(map->id().toString()),
              "Failed to load tile map anim for map Wide");
    }
    {
        Project project;
        const QPointer<Image> image = project.createImage(Brimlark::LoRes_128x96, "Odd", QUuid());
        image->setImage(countingPicture(4097, 1));
        check(project, QString("images/%1.png").arg(image->id().toString()),
              "Failed to load tile image Odd");
    }

    // The largest of each still loads, and an image of a size other than its mode's.
    Project project;
    // 65536 tiles of 8 rows make a strip 524288 pixels high, far beyond the 4097 that is too much
    // for an image, so strips are not held to the same limit.
    project.createTileSet("Largest", QUuid(), 65536);
    project.createMap("Wide", QUuid(), QSize(9999, 1));
    project.createImage(Brimlark::LoRes_128x96, "Odd", QUuid())->setImage(countingPicture(128, 97));
    QStringList unwritable;
    FakeArchive archive;
    archive.entries = ProjectFile::entries(&project, true, &unwritable);
    QVERIFY(unwritable.isEmpty());
    Project read;
    QString error;
    QVERIFY2(ProjectFile::read(&read, archive.reader(), &error), qPrintable(error));
    // 97 rows rather than the mode's 96: the picture keeps its own size and is not fitted to the
    // mode.
    QCOMPARE(read.images().first()->image().size(), QSize(128, 97));
}

void TestProjectFile::entriesNoAssetNamesAreIgnored()
{
    FakeArchive archive = oneOfEach(oneOfEachJson);
    Project plain;
    QString error;
    QVERIFY(ProjectFile::read(&plain, archive.reader(), &error));
    // An id that no tile set in the description has, so nothing ever requests this entry.
    archive.entries.insert("tileset/{99999999-8888-4777-8666-555555555555}.png", "x");
    archive.entries.insert("notes.txt", "hello");
    // Differs from the real description only in case. Were it taken instead, the project would
    // come out empty.
    archive.entries.insert("Project.json", "{}");
    Project extra;
    QVERIFY(ProjectFile::read(&extra, archive.reader(), &error));
    // Comparing everything a save would write shows that the extra entries neither changed the
    // project nor were carried along into it.
    QCOMPARE(ProjectFile::entries(&extra, true), ProjectFile::entries(&plain, true));
}

void TestProjectFile::archiveReaderTakesOnlyTheExactName()
{
    // Declared first and so destroyed last: the folder is removed only after the zip objects
    // inside it are gone.
    QTemporaryDir folder;
    const QString path = folder.filePath("case.brimlark");
    {
        ZipFile zip;
        QVERIFY(zip.create(path));
        // The capitalised name is added first, so a lookup that ignored case would be likely to
        // return "upper" for "scratch.png".
        QVERIFY(zip.add("Scratch.png", "upper"));
        QVERIFY(zip.add("scratch.png", "lower"));
        // This name and the next exist only in a different case, so asking for the usual spelling
        // must give empty bytes instead of the near match.
        QVERIFY(zip.add("PROJECT.JSON", "{}"));
        QVERIFY(zip.add(QString("Tileset/%1.png").arg(tileSetId), "strip"));
        QVERIFY(zip.close());
    }
    ZipFile zip;
    QVERIFY(zip.openRead(path));
    // The reader works on the zip passed by pointer, which therefore has to stay open and in scope
    // for as long as the reader is called.
    const ProjectFile::EntryReader reader = ProjectFile::archiveReader(&zip);
    QCOMPARE(reader("scratch.png"), QByteArray("lower"));
    QCOMPARE(reader("Scratch.png"), QByteArray("upper"));
    QCOMPARE(reader("project.json"), QByteArray());
    QCOMPARE(reader(QString("tileset/%1.png").arg(tileSetId)), QByteArray());

    Project project;
    QString error;
    // The description is there only as PROJECT.JSON, so the read gets empty bytes and refuses the
    // file just as it does a missing description.
    QVERIFY(!ProjectFile::read(&project, reader, &error));
    QCOMPARE(error, QString("Invalid project file"));
}

// No window system is needed, since QImage works without a GUI application. The .moc include below
// is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
