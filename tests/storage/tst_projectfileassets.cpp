/*
 * Checks how ids, palette references, palettes, tile sets and images are turned into project JSON
 * and read back. Objects read from JSON land in a Project made by the test; tile sets and images
 * also take their pixels from a PNG in a fake archive, found by the object's id. Faulty values
 * inside a palette fall back to defaults, while a bad picture, count or mode makes the read return
 * false with a message and leaves the project's list empty. Palettes are read before the objects
 * that name them, so that the references can be resolved.
 */
#include "model/image.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/tile.h"
#include "model/tileset.h"
#include "projectfixtures.h"
#include "storage/projectfile.h"
#include "testimages.h"

#include <QJsonArray>
#include <QTest>

// Ids, references and the palette, tile-set and image objects of the project description.
class TestProjectFileAssets : public QObject
{
    Q_OBJECT

private slots:
    // The data slots fill a table and the test slot of the same name runs once for each of its
    // rows.
    void assetIdsReadStringsAndOtherwiseAreFresh_data();
    void assetIdsReadStringsAndOtherwiseAreFresh();
    void paletteReferenceIsEmptyWithoutLivePalette();

    void paletteWritesEveryWordInIndexOrder();
    void paletteReadsWordsAndDefaults_data();
    void paletteReadsWordsAndDefaults();
    void paletteWithoutIdGetsFreshId();

    void tileSetWritesOneEntryPerTile();
    void tileSetReadsOffsetsThenTiles();
    void tileSetRefusesBadInput_data();
    void tileSetRefusesBadInput();
    void tileSetAcceptsLargestCount();
    void tileSetPaletteReference_data();
    void tileSetPaletteReference();

    void imageWritesItsMode();
    void imageReadsEveryMode_data();
    void imageReadsEveryMode();
    void imageRefusesBadInput_data();
    void imageRefusesBadInput();
    void imageWithoutColourTableKeepsPixelValues();
    void imageKeepsNewPaletteWhenReferenceNamesNone();
    void imageInColourIsMappedToItsPalette();
};

namespace {

// Tiles are stacked in a strip 8 pixels wide, so strip(4) is 8 x 32. The default colour table has
// 256 equal entries: only the pixel values tell tiles apart, not their colours.
QByteArray strip(int tiles, const QList<QRgb>& colours = QList<QRgb>(256, 0))
{
    return pngOf(countingPicture(8, 8 * tiles, colours));
}

// A tile-set object of `count` tiles with its strip entry.
QJsonObject tileSetJson(int count)
{
    // The count is the only part that varies and has to agree with the height of the strip. The
    // name is there because refusal messages quote it.
    return QJsonObject{{"id", tileSetId}, {"name", "Walls"}, {"count", count}};
}

} // namespace

void TestProjectFileAssets::assetIdsReadStringsAndOtherwiseAreFresh_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QUuid>("expected"); // null: only checked to be null
    QTest::addColumn<bool>("fresh");

    const QUuid id = QUuid::fromString(QLatin1String(tileSetId));
    QTest::newRow("braced") << QJsonValue(tileSetId) << id << false;
    // A string is taken at its word: if it holds no id the result is the null id, not a fresh one.
    // Several assets with such strings therefore share the null id.
    QTest::newRow("not an id") << QJsonValue("wall") << QUuid() << false;
    QTest::newRow("empty") << QJsonValue("") << QUuid() << false;
    QTest::newRow("number") << QJsonValue(7) << QUuid() << true;
    // Undefined is what a JSON object returns for a key it does not have, so this row stands for a
    // missing key.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QUuid() << true;
}

void TestProjectFileAssets::assetIdsReadStringsAndOtherwiseAreFresh()
{
    QFETCH(QJsonValue, value);
    QFETCH(QUuid, expected);
    QFETCH(bool, fresh);

    const QUuid first = ProjectFile::idFromJson(value);
    if (fresh) {
        QVERIFY(!first.isNull());
        // A second call on the same value must give another id. Being non-null alone would also
        // hold for a fixed fallback id.
        QVERIFY(ProjectFile::idFromJson(value) != first);
    } else {
        QCOMPARE(first, expected);
    }
}

void TestProjectFileAssets::paletteReferenceIsEmptyWithoutLivePalette()
{
    auto* palette = new Palette;
    palette->setId(QUuid::fromString(QLatin1String(paletteId)));
    QPointer<Palette> pointer(palette);
    QCOMPARE(ProjectFile::idOrEmpty(pointer), QString::fromLatin1(paletteId));
    // Deleting the palette clears the QPointer, so the next call sees a null pointer and not a
    // dangling one.
    delete palette;
    QCOMPARE(ProjectFile::idOrEmpty(pointer), QString());
    QCOMPARE(ProjectFile::idOrEmpty(nullptr), QString());
}

void TestProjectFileAssets::paletteWritesEveryWordInIndexOrder()
{
    Palette palette;
    palette.setId(QUuid::fromString(QLatin1String(paletteId)));
    palette.setName("Sky");
    palette.setTransparentIndex(5);
    // Every word is set to 0 first, so the expected array needs only the three words changed below
    // and does not depend on the colours of a new palette.
    for (int i = 0; i < Palette::Size; ++i) {
        palette.setRawColour(i, 0);
    }
    palette.setRawColour(0, 0xE000);   // red, priority clear
    palette.setRawColour(1, 0x0081);   // priority bit and blue bit 0
    palette.setRawColour(255, 0xFFFF); // every bit

    QJsonArray colours;
    for (int i = 0; i < Palette::Size; ++i) {
        colours.append(0);
    }
    // The words are written as plain decimal numbers: 0xE000 is 57344, 0x0081 is 129 and 0xFFFF is
    // 65535. The low bit of blue and the priority bit must survive, as the raw word is stored and
    // not a colour.
    colours[0] = 57344;
    colours[1] = 129;
    colours[255] = 65535;
    QJsonObject expected = jsonObject(R"({"id": "{3e2d1c0b-5a4f-4e3d-9c2b-1a0f9e8d7c03}",
                                          "name": "Sky", "transparency_index": 5})");
    expected.insert("colours", colours);
    QCOMPARE(reparsed(ProjectFile::paletteToJson(&palette)), reparsed(expected));
}

void TestProjectFileAssets::paletteReadsWordsAndDefaults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("transparent");
    QTest::addColumn<QList<int>>("words"); // the first words; all others must be 0

    QByteArray many = R"({"colours": [)";
    QList<int> first256;
    // The values run from 1000 to 1299. The last one kept is 1255, at index 255, and the 44 after
    // it are dropped.
    for (int i = 0; i < 300; ++i) {
        many += QByteArray::number(1000 + i) + (i < 299 ? "," : "]}");
        if (i < 256) {
            first256.append(1000 + i);
        }
    }
    QTest::newRow("300 values take the first 256") << many << -1 << first256;
    QTest::newRow("10 values leave the rest 0")
        << QByteArray(R"({"colours": [9,8,7,6,5,4,3,2,1,10], "transparency_index": 3})") << 3
        << QList<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 10};
    // 65541 is 65536 + 5, so its low 16 bits are 5; those of -1 are all set.
    QTest::newRow("low 16 bits") << QByteArray(R"({"colours": [65541, -1]})") << -1
                                 << QList<int>{5, 0xFFFF};
    // A fraction, a text, a boolean and a number past the range of int each read as 0. They still
    // use up their index, so the 3 stays at index 4.
    QTest::newRow("no whole number reads as 0")
        << QByteArray(R"({"colours": [2.5, "7", true, 4294967296, 3]})") << -1
        << QList<int>{0, 0, 0, 0, 3};
    QTest::newRow("everything missing") << QByteArray("{}") << -1 << QList<int>{};
    // A transparency index given as text is ignored too and reads as -1.
    QTest::newRow("colours not an array")
        << QByteArray(R"({"colours": 5, "transparency_index": "2"})") << -1 << QList<int>{};
}

void TestProjectFileAssets::paletteReadsWordsAndDefaults()
{
    QFETCH(QByteArray, json);
    QFETCH(int, transparent);
    QFETCH(QList<int>, words);

    Project project;
    // Reading a palette takes no archive and reports no error: any object, even an empty one, adds
    // a palette.
    ProjectFile::readPalette(&project, QJsonDocument::fromJson(json).object());
    QCOMPARE(project.palettes().size(), 1);
    const Palette* palette = project.palettes().first();
    QCOMPARE(palette->transparentIndex(), transparent);
    QCOMPARE(palette->name(), QString());
    for (int i = 0; i < Palette::Size; ++i) {
        // value(i, 0) gives 0 past the end of the list, so the loop also checks that all words the
        // row does not name are 0.
        QCOMPARE(int(palette->rawColour(i)), words.value(i, 0));
    }
}

void TestProjectFileAssets::paletteWithoutIdGetsFreshId()
{
    Project project;
    ProjectFile::readPalette(&project, jsonObject(R"({"name": "A"})"));
    // Only a missing id is replaced by a fresh one. The text here is no id, so the second palette
    // is added with the null id.
    ProjectFile::readPalette(&project, jsonObject(R"({"name": "B", "id": "nonsense"})"));
    QCOMPARE(project.palettes().size(), 2);
    QVERIFY(!project.palettes().at(0)->id().isNull());
    QCOMPARE(project.palettes().at(0)->name(), QString("A"));
    QVERIFY(project.palettes().at(1)->id().isNull());
}

void TestProjectFileAssets::tileSetWritesOneEntryPerTile()
{
    Palette palette;
    palette.setId(QUuid::fromString(QLatin1String(paletteId)));
    TileSet tileSet(2);
    tileSet.setId(QUuid::fromString(QLatin1String(tileSetId)));
    tileSet.setName("Walls");
    tileSet.setHiRes(true);
    tileSet.setPalette(&palette);
    // An offset is written twice, in the "offsets" list and in the tile's own object. The reader
    // relies on both, so they must agree.
    tileSet.tile(0)->setOffset(3);
    // The attributes go out as one combined number; these two together make 143.
    tileSet.tile(0)->setAttributes(Tile::TA_SOLID | Tile::TA_DOOR);
    // Negative values keep their sign in the JSON.
    tileSet.tile(1)->setValue(-7);

    const QJsonObject expected = jsonObject(R"({
        "id": "{6c1c0b59-1e0c-4a55-9b3c-0b1d7f5e1a01}", "name": "Walls", "hires": true,
        "palette": "{3e2d1c0b-5a4f-4e3d-9c2b-1a0f9e8d7c03}", "count": 2, "offsets": [3, 0],
        "tiles": [{"offset": 3, "attributes": 143, "value": 0},
                  {"offset": 0, "attributes": 0, "value": -7}]})");
    QCOMPARE(reparsed(ProjectFile::tileSetToJson(&tileSet)), expected);

    tileSet.setPalette(nullptr);
    // A tile set without a palette writes an empty string, which can be read back as no reference.
    QCOMPARE(ProjectFile::tileSetToJson(&tileSet).value("palette").toString(), QString(""));
}

void TestProjectFileAssets::tileSetReadsOffsetsThenTiles()
{
    const FakeArchive archive = archiveHolding(QString("tileset/%1.png").arg(tileSetId), strip(4));
    // There are six offsets for four tiles, of which the last two are ignored, and three tile
    // elements, of which the last is no object.
    const QJsonObject json = jsonObject(R"({
        "id": "{6c1c0b59-1e0c-4a55-9b3c-0b1d7f5e1a01}", "name": "Walls", "hires": true,
        "count": 4, "offsets": [1, 2, 3, 4, 5, 6],
        "tiles": [{"offset": 9, "attributes": 16, "value": 40}, {"value": 41}, 7]})");

    Project project;
    QString error;
    QVERIFY(ProjectFile::readTileSet(&project, json, archive.reader(), &error));
    QCOMPARE(error, QString());
    QCOMPARE(project.tileSets().size(), 1);
    TileSet* tileSet = project.tileSets().first();
    QCOMPARE(tileSet->id(), QUuid::fromString(QLatin1String(tileSetId)));
    QCOMPARE(tileSet->name(), QString("Walls"));
    QVERIFY(tileSet->hiRes());
    QCOMPARE(tileSet->count(), 4);
    // Tile 0 takes every key of its element, tile 1 the defaults of the missing ones, and the
    // element that is no object reads as all defaults; tile 3 keeps its offset from "offsets".
    const QList<QList<int>> expected{{9, 16, 40}, {0, 0, 41}, {0, 0, 0}, {4, 0, 0}};
    // The offsets are applied first and the tile elements then overwrite them. Tile 1 shows the
    // effect: its offset of 2 becomes 0, because its element exists but has no "offset" key.
    for (int i = 0; i < 4; ++i) {
        const Tile* tile = tileSet->tile(i);
        QCOMPARE((QList<int>{tile->offset(), tile->attributes(), tile->value()}), expected.at(i));
    }
    // Tile 3 is cut from rows 24 to 31 of the strip, 3 x 8 being its first row.
    QCOMPARE(pixelBytes(*tileSet->tileImage(3)),
             pixelBytes(countingPicture(8, 32).copy(0, 24, 8, 8)));
    QVERIFY(!tileSet->palette());
}

void TestProjectFileAssets::tileSetRefusesBadInput_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("tilesMade"); // whether the refusal came only after the tiles

    // This message names the entry that was looked for. The other one names the tile set and
    // covers every fault in the strip or the count.
    const QString missing =
        QString("Failed to load tile set tileImage \"tileset/%1.png\" from project file")
            .arg(tileSetId);
    const QString badStrip = "Error setting tile set anim - Walls";
    QTest::newRow("entry missing") << tileSetJson(2) << QByteArray() << missing << false;
    // Three tiles need 24 rows, but the strip has 16.
    QTest::newRow("count does not match the strip")
        << tileSetJson(3) << strip(2) << badStrip << false;
    // A missing count means 512 tiles, or 4096 rows, which this strip of 16 rows does not have.
    QTest::newRow("count missing reads 512")
        << QJsonObject{{"id", tileSetId}, {"name", "Walls"}} << strip(2) << badStrip << false;
    QTest::newRow("count 0") << tileSetJson(0) << strip(1) << badStrip << false;
    QTest::newRow("count negative") << tileSetJson(-3) << strip(1) << badStrip << false;
    // One more than the largest count that is accepted.
    QTest::newRow("count past the bound") << tileSetJson(65537) << strip(1) << badStrip << false;
    QTest::newRow("strip too wide")
        << tileSetJson(2) << pngOf(countingPicture(16, 16, {0})) << badStrip << false;
    QTest::newRow("entry no picture")
        << tileSetJson(2) << QByteArray("not a png") << badStrip << false;
    // The size of 8 x 16 suits two tiles, so this strip passes the checks of its size and is
    // refused only later, for having no indexed pixels. By then the tile set has been made.
    QImage colour(8, 16, QImage::Format_RGB32);
    colour.fill(Qt::red);
    QTest::newRow("strip in colour") << tileSetJson(2) << pngOf(colour) << badStrip << true;
    // Without an id the entry looked for has a name the test cannot predict, so only the start of
    // the message is given.
    QTest::newRow("no id, so no entry") << QJsonObject{{"name", "Walls"}, {"count", 2}} << strip(2)
                                        << QString("Failed to load tile set tileImage") << false;
}

void TestProjectFileAssets::tileSetRefusesBadInput()
{
    QFETCH(QJsonObject, json);
    QFETCH(QByteArray, entry);
    QFETCH(QString, error);
    QFETCH(bool, tilesMade);

    const FakeArchive archive = archiveHolding(QString("tileset/%1.png").arg(tileSetId), entry);
    Project project;
    QString message;
    QVERIFY(!ProjectFile::readTileSet(&project, json, archive.reader(), &message));
    // Comparing the start is enough for all rows and is needed for the one without an id.
    QVERIFY2(message.startsWith(error), qPrintable(message));
    QVERIFY(project.tileSets().isEmpty());
    // A tile set refused late is still a child of the project, though not in its list, and is
    // freed along with it. For the other rows no child may exist, which shows that a bad count is
    // caught before any tiles are made.
    QCOMPARE(!project.findChildren<TileSet*>().isEmpty(), tilesMade);
}

void TestProjectFileAssets::tileSetAcceptsLargestCount()
{
    // The strip is 524,288 rows high. The bound includes 65536 itself, and 65537 is refused in the
    // table above.
    const FakeArchive archive =
        archiveHolding(QString("tileset/%1.png").arg(tileSetId), strip(65536));
    Project project;
    QString error;
    QVERIFY(ProjectFile::readTileSet(&project, tileSetJson(65536), archive.reader(), &error));
    QCOMPARE(project.tileSets().first()->count(), 65536);
}

void TestProjectFileAssets::tileSetPaletteReference_data()
{
    QTest::addColumn<QJsonValue>("reference");
    QTest::addColumn<bool>("nullPaletteExists");
    QTest::addColumn<int>("expected"); // 0 none, 1 the palette with the id, 2 the null-id one

    QTest::newRow("by id") << QJsonValue(paletteId) << false << 1;
    QTest::newRow("empty string") << QJsonValue("") << false << 0;
    // The empty string reads as the null id, so it finds a palette whose own id is null. Such
    // palettes come from an id string that cannot be read.
    QTest::newRow("empty string with a null-id palette") << QJsonValue("") << true << 2;
    // A missing key is different: it finds nothing, even when a palette with the null id exists.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << true << 0;
    QTest::newRow("unknown id") << QJsonValue("{00000000-0000-0000-0000-00000000abcd}") << false
                                << 0;
}

void TestProjectFileAssets::tileSetPaletteReference()
{
    QFETCH(QJsonValue, reference);
    QFETCH(bool, nullPaletteExists);
    QFETCH(int, expected);

    Project project;
    ProjectFile::readPalette(&project, QJsonObject{{"id", paletteId}});
    if (nullPaletteExists) {
        // An empty id string gives this palette the null id; leaving the key out would give it a
        // fresh one and the row would lose its point.
        ProjectFile::readPalette(&project, QJsonObject{{"id", ""}});
    }
    QJsonObject json = tileSetJson(2);
    // The key is left out altogether for an undefined reference, which is the case the row is
    // about.
    if (!reference.isUndefined()) {
        json.insert("palette", reference);
    }
    const FakeArchive archive = archiveHolding(QString("tileset/%1.png").arg(tileSetId), strip(2));
    QString error;
    QVERIFY(ProjectFile::readTileSet(&project, json, archive.reader(), &error));
    const QPointer<Palette> palette = project.tileSets().first()->palette();
    switch (expected) {
    // A reference that finds nothing is no error: the tile set is read and just has no palette.
    case 0:
        QVERIFY(!palette);
        break;
    case 1:
        QCOMPARE(palette->id(), QUuid::fromString(QLatin1String(paletteId)));
        break;
    default:
        QVERIFY(palette && palette->id().isNull());
    }
}

void TestProjectFileAssets::imageWritesItsMode()
{
    Palette palette;
    palette.setId(QUuid::fromString(QLatin1String(paletteId)));
    // The mode is written as its number, 3 for this one, and the JSON does not state the size in
    // pixels.
    Image image(Brimlark::LoRes_128x96);
    image.setId(QUuid::fromString(QLatin1String(imageId)));
    image.setName("Title");
    image.setPalette(&palette);
    QCOMPARE(reparsed(ProjectFile::imageToJson(&image)), jsonObject(R"({
        "id": "{0a7f5c2e-3d41-4b6a-8e19-2c5d7b9e4f02}", "name": "Title",
        "palette": "{3e2d1c0b-5a4f-4e3d-9c2b-1a0f9e8d7c03}", "type": 3})"));
    image.setPalette(nullptr);
    QCOMPARE(ProjectFile::imageToJson(&image).value("palette").toString(), QString(""));
}

void TestProjectFileAssets::imageReadsEveryMode_data()
{
    QTest::addColumn<QJsonValue>("type");
    QTest::addColumn<QSize>("size");

    // The size follows from the mode, so every row pairs a mode with the picture that fits it. A
    // missing type reads as 0.
    QTest::newRow("missing reads 0") << QJsonValue(QJsonValue::Undefined) << QSize(256, 192);
    QTest::newRow("0") << QJsonValue(0) << QSize(256, 192);
    QTest::newRow("1") << QJsonValue(1) << QSize(320, 256);
    QTest::newRow("2") << QJsonValue(2) << QSize(640, 256);
    QTest::newRow("3") << QJsonValue(3) << QSize(128, 96);
}

void TestProjectFileAssets::imageReadsEveryMode()
{
    QFETCH(QJsonValue, type);
    QFETCH(QSize, size);

    Project project;
    ProjectFile::readPalette(&project, QJsonObject{{"id", paletteId}});
    QJsonObject json{{"id", imageId}, {"name", "Title"}, {"palette", paletteId}};
    if (!type.isUndefined()) {
        json.insert("type", type);
    }
    // The picture has its own colour table, so the test can tell whether the image keeps it or
    // takes that of the palette.
    const QImage picture = countingPicture(size.width(), size.height(), distinctColours());
    const FakeArchive archive =
        archiveHolding(QString("images/%1.png").arg(imageId), pngOf(picture));
    QString error;
    QVERIFY(ProjectFile::readImage(&project, json, archive.reader(), &error));

    QCOMPARE(project.images().size(), 1);
    const Image* image = project.images().first();
    QCOMPARE(image->id(), QUuid::fromString(QLatin1String(imageId)));
    QCOMPARE(image->name(), QString("Title"));
    // toInt(0) gives 0 for an undefined value, so the row without a type is checked against mode
    // 0.
    QCOMPARE(image->mode(), type.toInt(0));
    QCOMPARE(image->palette().data(), project.palettes().first().data());
    QCOMPARE(image->image().format(), QImage::Format_Indexed8);
    QCOMPARE(pixelBytes(image->image()), pixelBytes(picture));
    // The colours must be the palette's. The ones stored in the PNG are replaced, while the pixel
    // values stay as they are.
    QCOMPARE(image->image().colorTable(), project.palettes().first()->colorTable());
}

void TestProjectFileAssets::imageRefusesBadInput_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QByteArray>("entry");

    const QJsonObject json{{"id", imageId}, {"name", "Title"}, {"type", 0}};
    QTest::newRow("entry missing") << json << QByteArray();
    QTest::newRow("not a picture") << json << QByteArray("\x89PNG garbage");
    // 4097 pixels is far past the longest side of any mode, which is 640.
    QTest::newRow("wider than any picture") << json << pngOf(countingPicture(4097, 1));
    QTest::newRow("taller than any picture") << json << pngOf(countingPicture(1, 4097));
    QJsonObject unknown = json;
    // The modes end at 3. The picture has the size of mode 0, so only the type can be the reason
    // for the refusal.
    unknown.insert("type", 4);
    QTest::newRow("unknown mode") << unknown << pngOf(countingPicture(256, 192));
    // The archive holds the picture under imageId alone, so an object without that id does not
    // reach it.
    QJsonObject noId = json;
    noId.remove("id");
    QTest::newRow("no id, so the null id's entry") << noId << pngOf(countingPicture(256, 192));
}

void TestProjectFileAssets::imageRefusesBadInput()
{
    QFETCH(QJsonObject, json);
    QFETCH(QByteArray, entry);

    const FakeArchive archive = archiveHolding(QString("images/%1.png").arg(imageId), entry);
    Project project;
    QString error;
    QVERIFY(!ProjectFile::readImage(&project, json, archive.reader(), &error));
    // The message ends with the image's name, which is why each row has to give one.
    QCOMPARE(error, QString("Failed to load tile image Title"));
    QVERIFY(project.images().isEmpty());
}

void TestProjectFileAssets::imageWithoutColourTableKeepsPixelValues()
{
    // An image without a palette has no colour table and is stored as a greyscale PNG.
    const QImage picture = countingPicture(256, 192);
    const FakeArchive archive =
        archiveHolding(QString("images/%1.png").arg(imageId), pngOf(picture));
    Project project;
    QString error;
    QVERIFY(
        ProjectFile::readImage(&project, QJsonObject{{"id", imageId}}, archive.reader(), &error));
    const QImage read = project.images().first()->image();
    // The result must be indexed even without a palette. The grey levels of the PNG become the
    // pixel indices unchanged.
    QCOMPARE(read.format(), QImage::Format_Indexed8);
    QCOMPARE(pixelBytes(read), pixelBytes(picture));
}

void TestProjectFileAssets::imageKeepsNewPaletteWhenReferenceNamesNone()
{
    Project project;
    ProjectFile::readPalette(&project, QJsonObject{{"id", paletteId}});
    const FakeArchive archive =
        archiveHolding(QString("images/%1.png").arg(imageId), pngOf(countingPicture(256, 192)));
    QString error;
    // The id is well formed but belongs to no palette in the project.
    const QJsonObject json{{"id", imageId}, {"palette", "{00000000-0000-0000-0000-0000000000ff}"}};
    // An unknown palette does not fail the read, and the palette that happens to be in the project
    // is not used in its place.
    QVERIFY(ProjectFile::readImage(&project, json, archive.reader(), &error));
    QVERIFY(!project.images().first()->palette());
}

void TestProjectFileAssets::imageInColourIsMappedToItsPalette()
{
    Project project;
    ProjectFile::readPalette(&project, QJsonObject{{"id", paletteId}});
    Palette* palette = project.palettes().first();
    // A palette read without colours has every word 0, so all its entries would look alike and no
    // pixel could be traced to one index. This call gives it colours that can be told apart.
    palette->setStandardNext();
    QImage colour(256, 192, QImage::Format_RGB32);
    // The whole picture gets the colour at index 77 and a single pixel that at index 200, so the
    // mapping is checked both for the background and for an exception.
    colour.fill(palette->colour(77).rgb());
    colour.setPixel(3, 4, palette->colour(200).rgb());
    const FakeArchive archive =
        archiveHolding(QString("images/%1.png").arg(imageId), pngOf(colour));
    QString error;
    // Here a picture in full colour is accepted and each pixel is matched to a palette entry. A
    // tile-set strip in colour is refused instead.
    QVERIFY(ProjectFile::readImage(&project, QJsonObject{{"id", imageId}, {"palette", paletteId}},
                                   archive.reader(), &error));
    const QImage read = project.images().first()->image();
    QCOMPARE(read.format(), QImage::Format_Indexed8);
    QCOMPARE(read.pixelIndex(0, 0), 77);
    QCOMPARE(read.pixelIndex(3, 4), 200);
}

// Builds a main function without a GUI application, which is enough because QImage needs no
// display.
QTEST_GUILESS_MAIN(TestProjectFileAssets)
#include "tst_projectfileassets.moc"
