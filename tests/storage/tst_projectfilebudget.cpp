/*
 * Feeds extreme project descriptions to ProjectFile::read and checks whether they load or are
 * turned down with one fixed error. The helpers build JSON text by repetition and put it into an
 * in-memory archive, next to the map and tile-set entries that the description may name. Most
 * limits are tested from both sides: a project at or below the limit must load, and one just past
 * it must be refused. The last tests turn to writing, where ProjectFile::entries must report a
 * description that could not be read back. Tests with a timer build their archive first, so only
 * the read is timed.
 */
#include "model/animatedblocks.h"
#include "model/image.h"
#include "model/map.h"
#include "model/project.h"
#include "model/tilemap.h"
#include "projectfixtures.h"
#include "storage/projectfile.h"
#include "storage/projectfiledetail.h"
#include "storage/projectstore.h"
#include "storage/zipfile.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace ProjectFile::Detail;

// Hostile descriptions: every read ends quickly, with the project or with "Invalid project
// file", whatever the file names.
class TestProjectFileBudget : public QObject
{
    Q_OBJECT

private slots:
    void playAreaAtTheLargestCoordinates_data();
    void playAreaAtTheLargestCoordinates();
    void stampingWorkIsBounded();
    void blocksOverEveryCellStillLoad();
    void manyPlacementsAndAnimationsLoadInLinearTime();
    void duplicateAssetIdsAreRefused_data();
    void duplicateAssetIdsAreRefused();
    void distinctIdsAndIdsOfOtherKindsAreNoDuplicates();
    void tooManyObjectsAreRefused_data();
    void tooManyObjectsAreRefused();
    void objectsUpToTheBudgetLoad();
    void oversizedDescriptionIsRefusedUnparsed();
    void oversizedDescriptionIsRefusedByTheStoreUninflated();
    void oversizedDescriptionIsNotWritten();
    void largestSavableProjectFitsTheBudget();
    void projectBeyondTheBudgetIsNotWritten();
};

namespace {

constexpr int intMax = std::numeric_limits<int>::max();

// n copies of an element joined by commas.
QByteArray repeated(const QByteArray& element, qint64 n)
{
    QByteArray text;
    // Room for n elements and n commas, one byte more than the result needs, so the text doesn't
    // regrow while tens of thousands of copies are appended. With n = 0 the loop doesn't run and
    // the result is empty.
    text.reserve((element.size() + 1) * n);
    for (qint64 i = 0; i < n; ++i) {
        if (i > 0) {
            text += ',';
        }
        text += element;
    }
    return text;
}

// An archive of a description, a map `mapId` of the given size and a one-tile set.
FakeArchive withMap(const QByteArray& json, int width, int height)
{
    FakeArchive archive = archiveHolding("project.json", json);
    // The entries go in whether or not the description names them, so a refusal can't come from a
    // missing map or tile-set entry under these two ids.
    archive.entries.insert(ProjectFile::tileMapEntryName(uuid(mapId)), emptyLayer(width, height));
    archive.entries.insert(ProjectFile::tileSetEntryName(uuid(tileSetId)),
                           pngOf(countingPicture(8, 8, distinctColours())));
    return archive;
}

// A map `mapId` with the given placements, and a block list of one block animation of the
// given size under `animationId`.
QByteArray mapWithBlocks(const QByteArray& placements, int animationCount = 1,
                         QSize animationSize = QSize(1, 1))
{
    // All copies of this animation carry the same id, and its single frame describes one tile,
    // index 1, whatever size is asked for. Tests look for that index in the object layer to see
    // that a placement was stamped.
    const QByteArray animation = QByteArray(R"({"id": ")") + animationId + R"(", "width": )" +
                                 QByteArray::number(animationSize.width()) + R"(, "height": )" +
                                 QByteArray::number(animationSize.height()) +
                                 R"(, "frames": [{"tileData": [{"index": 1}]}]})";
    return QByteArray(R"({"tilesets": [{"id": ")") + tileSetId + R"(", "count": 1}],
        "maps": [{"id": ")" +
           mapId + R"(", "tileset": ")" + tileSetId + R"(", "animations": [)" + placements + R"(]}],
        "mapObjects": [{"tiles": ")" +
           tileSetId + R"(", "animations": [)" + repeated(animation, animationCount) + "]}]}";
}

// The numbers are written as given, without a range check. The id is the one mapWithBlocks gives
// its animations, so a placement finds its animation when the map is read.
QByteArray placement(int x, int y, int width, int height)
{
    return QByteArray(R"({"id": ")") + animationId + R"(", "x": )" + QByteArray::number(x) +
           R"(, "y": )" + QByteArray::number(y) + R"(, "width": )" + QByteArray::number(width) +
           R"(, "height": )" + QByteArray::number(height) + "}";
}

bool readsAs(const FakeArchive& archive, Project* project, QString* error)
{
    return ProjectFile::read(project, archive.reader(), error);
}

// A failed check returns from this helper only. The calling test is marked as failed but goes on
// with its next line, so its own later checks still run.
void verifyRefused(const FakeArchive& archive)
{
    Project project;
    QString error;
    QVERIFY(!readsAs(archive, &project, &error));
    QCOMPARE(error, QString("Invalid project file"));
}

} // namespace

void TestProjectFileBudget::playAreaAtTheLargestCoordinates_data()
{
    QTest::addColumn<QByteArray>("area");
    // The area has no "y" and expects 0 there. With x = 2147483647 and width 1 the right edge is x
    // + 1 - 1 = 2147483647, which still fits.
    QTest::addColumn<QRect>("expected");
    // x + width - 1 fits an int, x + width does not; the area is kept, built from its corners.
    QTest::newRow("largest x") << QByteArray(R"({"x": 2147483647, "width": 1, "height": 1})")
                               << QRect(QPoint(intMax, 0), QPoint(intMax, 0));
    QTest::newRow("largest y") << QByteArray(R"({"y": 2147483647, "width": 1, "height": 1})")
                               << QRect(QPoint(0, intMax), QPoint(0, intMax));
    // A width of 0 is kept, not replaced: the right edge is x + 0 - 1 = 2147483646, one less than
    // the left, which is how QRect holds an empty rectangle.
    QTest::newRow("empty at the largest x")
        << QByteArray(R"({"x": 2147483647, "width": 0, "height": 1})")
        << QRect(QPoint(intMax, 0), QPoint(intMax - 1, 0));
    // Here the right edge would be 2147483647 + 2 - 1 = 2147483648, one more than an int holds, so
    // the area falls back to 320 x 256 at the origin.
    QTest::newRow("past the largest x")
        << QByteArray(R"({"x": 2147483647, "width": 2, "height": 1})") << QRect(0, 0, 320, 256);
    // The right edge, 2147483647 - 2147483648 - 1 = -2, fits an int, so a check of the edge alone
    // would let this through. The width has to be turned down for its sign.
    QTest::newRow("negative width")
        << QByteArray(R"({"x": 2147483647, "width": -2147483648, "height": 1})")
        << QRect(0, 0, 320, 256);
}

void TestProjectFileBudget::playAreaAtTheLargestCoordinates()
{
    QFETCH(QByteArray, area);
    QFETCH(QRect, expected);
    Project project;
    QString error;
    // The read must succeed in every row. A play area that can't be used is replaced by the
    // default and doesn't make the file invalid.
    QVERIFY(readsAs(archiveHolding("project.json", R"({"play_area": )" + area + "}"), &project,
                    &error));
    QCOMPARE(project.playArea(), expected);
}

// The placements are valid one by one, and each lies inside the map. Only their sum, 200,000 x
// 9999 = 1,999,800,000 cells, is too much, so the reader has to keep a running total over the
// whole map.
void TestProjectFileBudget::stampingWorkIsBounded()
{
    // 200,000 blocks, each over the whole of a 9999 x 1 map: two billion cells to stamp.
    const FakeArchive archive =
        withMap(mapWithBlocks(repeated(placement(0, 0, 9999, 1), 200000)), 9999, 1);
    // The limit of 20 seconds is generous, so that a slow machine passes while a read that really
    // stamps every cell is likely to be noticed.
    QElapsedTimer timer;
    timer.start();
    verifyRefused(archive);
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
}

void TestProjectFileBudget::blocksOverEveryCellStillLoad()
{
    // Blocks over every cell of the largest map (4096 x 4096) fill and stamp each cell once:
    // two thirds of the stamping budget. Read here on a quarter of the side.
    static_assert(2 * qint64(TileMap::MaxCells) <= StampLimit);
    // The 16 x 16 blocks of 64 x 64 cells tile the 1024 x 1024 map without gap or overlap,
    // 1,048,576 cells in all. The animation has the same size as the placements.
    QByteArray placements;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The comma depends on the text gathered so far, not on x or y, so only the very first
            // placement goes without one.
            placements += (placements.isEmpty() ? "" : ",") + placement(x * 64, y * 64, 64, 64);
        }
    }
    const FakeArchive archive = withMap(mapWithBlocks(placements, 1, QSize(64, 64)), 1024, 1024);
    Project project;
    QString error;
    QVERIFY2(readsAs(archive, &project, &error), qPrintable(error));
    const Map* map = project.maps().first();
    QCOMPARE(map->animatedBlocks()->list().size(), 256);
    // The last block starts at 15 x 64 = 960 in both directions, and the frame's one tile lands in
    // its first cell. The next check takes the opposite corner, 960 + 63 = 1023, which is also the
    // map's last cell.
    QCOMPARE(map->objectLayer()->cellAt(QPoint(960, 960)).index, 1);
    QVERIFY(map->tileLayer()->cellAt(QPoint(1023, 1023)).set);
}

// A search of every animation for every placement would take up to 30,000 x 30,000 = 900 million
// steps. The map has a single cell, so stamping costs next to nothing and the time measures the
// lookup. Animations that share an id within a block list are accepted, unlike assets that share
// one.
void TestProjectFileBudget::manyPlacementsAndAnimationsLoadInLinearTime()
{
    // 30,000 of each took minutes when every placement searched every animation.
    const FakeArchive archive =
        withMap(mapWithBlocks(repeated(placement(0, 0, 1, 1), 30000), 30000), 1, 1);
    QElapsedTimer timer;
    timer.start();
    Project project;
    QString error;
    QVERIFY2(readsAs(archive, &project, &error), qPrintable(error));
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(project.maps().first()->animatedBlocks()->list().size(), 30000);
    QCOMPARE(project.maps().first()->objectLayer()->cellAt(QPoint(0, 0)).index, 1);
}

// Each row repeats one kind of asset with the same id. The maps row lists its tile set once, so
// that the maps are the only duplicates in it.
void TestProjectFileBudget::duplicateAssetIdsAreRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    const QByteArray tileSet = QByteArray(R"({"id": ")") + tileSetId + R"(", "count": 1})";
    const QByteArray map = QByteArray(R"({"id": ")") + mapId + R"("})";
    const QByteArray palette = QByteArray(R"({"id": ")") + paletteId + R"("})";
    const QByteArray bank = QByteArray(R"({"id": ")") + bankId + R"("})";
    const QByteArray image = QByteArray(R"({"id": ")") + imageId + R"(", "type": 3})";
    const QByteArray blocks = QByteArray(R"({"id": ")") + blocksId + R"("})";
    QTest::newRow("palettes") << R"({"palettes": [)" + repeated(palette, 2) + "]}";
    QTest::newRow("tile sets") << R"({"tilesets": [)" + repeated(tileSet, 200) + "]}";
    QTest::newRow("maps") << R"({"tilesets": [)" + tileSet + R"(], "maps": [)" + repeated(map, 16) +
                                 "]}";
    QTest::newRow("sprite banks") << R"({"sprites": [)" + repeated(bank, 2) + "]}";
    QTest::newRow("images") << R"({"images": [)" + repeated(image, 2) + "]}";
    QTest::newRow("block lists") << R"({"mapObjects": [)" + repeated(blocks, 2) + "]}";
    // Two strings that are no ids both name the null id.
    QTest::newRow("two ids that are no ids")
        << QByteArray(R"({"palettes": [{"id": "x"}, {"id": "y"}]})");
}

// The pictures for the bank and the image are present, as are the map and the tile set, so the
// repeated id is what is left to refuse. The list in `asked` then shows that the check ran on the
// description alone, before another entry was requested.
void TestProjectFileBudget::duplicateAssetIdsAreRefused()
{
    QFETCH(QByteArray, json);
    FakeArchive archive = withMap(json, 2, 2);
    archive.entries.insert(ProjectFile::spriteEntryName(uuid(bankId)),
                           pngOf(countingPicture(16, 16)));
    archive.entries.insert(ProjectFile::imageEntryName(uuid(imageId)),
                           pngOf(countingPicture(128, 96)));
    verifyRefused(archive);
    // Nothing is decoded before the refusal.
    QCOMPARE(*archive.asked, QStringList{"project.json"});
}

// The first two palettes have no usable id. If both were given the null id they would clash with
// each other, and the file would be refused. The third palette uses the map's id, so ids have to
// be compared within one kind only.
void TestProjectFileBudget::distinctIdsAndIdsOfOtherKindsAreNoDuplicates()
{
    // Palettes without an id string get fresh ids; one id may name assets of two kinds.
    const QByteArray json = QByteArray(R"({"palettes": [{}, {"id": 5}, {"id": ")") + mapId +
                            R"("}], "tilesets": [{"id": ")" + tileSetId +
                            R"(", "count": 1}], "maps": [{"id": ")" + mapId + R"("}]})";
    Project project;
    QString error;
    QVERIFY2(readsAs(withMap(json, 2, 2), &project, &error), qPrintable(error));
    QCOMPARE(project.palettes().size(), 3);
    QCOMPARE(project.maps().size(), 1);
}

void TestProjectFileBudget::tooManyObjectsAreRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    // Gives the smallest count whose cost passes the limit, also when the division leaves a
    // remainder. With a limit of 10 and a cost of 3 it gives 10 / 3 + 1 = 4, which costs 12, while
    // 3 would cost 9 and still fit.
    auto beyond = [](qint64 cost) { return ObjectCost::Limit / cost + 1; };
    QTest::newRow("empty palettes")
        << R"({"palettes": [)" + repeated("{}", beyond(ObjectCost::Palette)) + "]}";
    // The elements here are numbers where a document would be named, and other rows use empty
    // objects. They must count against the budget all the same, so the charge depends on the
    // length of the array and not on what it holds.
    QTest::newRow("open documents")
        << R"({"opendocuments": [)" + repeated("0", beyond(ObjectCost::OpenDocument)) + "]}";
    QTest::newRow("block lists") << R"({"mapObjects": [)" +
                                        repeated("{}", beyond(ObjectCost::BlockList)) + "]}";
    QTest::newRow("block animations") << R"({"mapObjects": [{"animations": [)" +
                                             repeated("{}", beyond(ObjectCost::Animation)) + "]}]}";
    // The text stops inside the map object, after a comma. The rows below add one array and then
    // close the array, the map, the list of maps and the description.
    const QByteArray map = QByteArray(R"({"tilesets": [{"id": ")") + tileSetId +
                           R"(", "count": 1}], "maps": [{"id": ")" + mapId + R"(", )";
    QTest::newRow("placements") << map + R"("animations": [)" +
                                       repeated("{}", beyond(ObjectCost::Placement)) + "]}]}";
    QTest::newRow("placed sprites")
        << map + R"("sprites": [)" + repeated("0", beyond(ObjectCost::PlacedSprite)) + "]}]}";
    // Tile sets without duplicates: each set of 65,536 tiles has its own strip.
    const qint64 sets = ObjectCost::Limit / (65536 * ObjectCost::Tile) + 1;
    // The index, padded to twelve digits, becomes the last group of the id, so the ids differ and
    // the duplicate check can't be what refuses the file.
    QByteArray tileSets;
    for (qint64 i = 0; i < sets; ++i) {
        tileSets += QByteArray(i ? "," : "") +
                    R"({"count": 65536, "id": "{00000000-0000-4000-8000-)" +
                    QByteArray::number(i).rightJustified(12, '0') + R"("})";
    }
    QTest::newRow("tile sets") << R"({"tilesets": [)" + tileSets + "]}";
}

void TestProjectFileBudget::tooManyObjectsAreRefused()
{
    QFETCH(QByteArray, json);
    FakeArchive archive = withMap(json, 2, 2);
    // One strip of 65,536 tiles, 8 pixels wide and 524,288 high, is encoded once and stored under
    // sixteen names. The names pad the number just as the ids in the data function do, so they
    // belong to the sets 0 to 15.
    const QByteArray strip = pngOf(countingPicture(8, 8 * 65536, distinctColours()));
    for (int i = 0; i < 16; ++i) {
        archive.entries.insert(
            QString("tileset/{00000000-0000-4000-8000-%1}.png").arg(i, 12, 10, QChar('0')), strip);
    }
    QElapsedTimer timer;
    timer.start();
    verifyRefused(archive);
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
}

void TestProjectFileBudget::objectsUpToTheBudgetLoad()
{
    // Exactly as many palettes as the budget pays for, and one open document less than it
    // would pay for with them.
    const qint64 palettes = ObjectCost::Limit / ObjectCost::Palette / 2;
    // Palettes and documents each take half the budget, rounded down, so their sum can't pass the
    // limit. With a limit of 100 and a cost of 3, a half is 100 / 2 / 3 = 16 items for 48.
    const qint64 documents = ObjectCost::Limit / 2 / ObjectCost::OpenDocument;
    const QByteArray json = R"({"palettes": [)" + repeated("{}", palettes) +
                            R"(], "opendocuments": [)" + repeated(R"("")", documents) + "]}";
    Project project;
    QString error;
    QVERIFY2(readsAs(archiveHolding("project.json", json), &project, &error), qPrintable(error));
    QCOMPARE(project.palettes().size(), palettes);
    QCOMPARE(project.openDocuments().size(), documents);
}

void TestProjectFileBudget::oversizedDescriptionIsRefusedUnparsed()
{
    // Spaces around an empty object: valid JSON, one byte too many.
    QByteArray json(ProjectFile::MaxJsonSize - 2, ' ');
    // The two braces bring the text to exactly MaxJsonSize bytes, which must still load. The space
    // added later leaves the JSON valid, so its size is the only ground for the refusal.
    json.prepend('{').append('}');
    Project project;
    QString error;
    QVERIFY(readsAs(archiveHolding("project.json", json), &project, &error));
    json.append(' ');
    verifyRefused(archiveHolding("project.json", json));
}

void TestProjectFileBudget::oversizedDescriptionIsRefusedByTheStoreUninflated()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.brimlark");
    {
        // The archive is closed, and the ZipFile is gone at the end of this block, before the
        // store opens the same path.
        ZipFile zip;
        QVERIFY(zip.create(path));
        QVERIFY(zip.add("project.json",
                        "{" + QByteArray(ProjectFile::MaxJsonSize, ' ') + "\"name\": \"x\"}"));
        QVERIFY(zip.close());
    }
    // The run of spaces deflates to very little, so the file on disk is small and its size gives
    // no hint. The refusal has to rest on the size of the entry once inflated.
    QVERIFY(QFileInfo(path).size() < 256 * 1024);
    ProjectStore store;
    store.newProject("Empty");
    // The spy has to exist before load() is called, since it records only signals sent after it
    // was made.
    QSignalSpy errors(&store, &ProjectStore::loadError);
    QVERIFY(!store.load(path));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().first().toString(), QString("Invalid project file"));
}

void TestProjectFileBudget::oversizedDescriptionIsNotWritten()
{
    Project project;
    // The character takes three bytes in UTF-8, so a name of half the limit in characters needs
    // about one and a half times the limit in bytes. A check that counted characters would miss
    // it.
    project.setName(QString(ProjectFile::MaxJsonSize / 2, QChar(0x263a)));
    QStringList unwritable;
    ProjectFile::entries(&project, true, &unwritable);
    QCOMPARE(unwritable, QStringList{"project.json"});
}

// The sum covers the map, the tile set, the bank and the image as four assets, plus what they
// contain. The bank and the image are checked by this sum only; the read further down leaves them
// out.
void TestProjectFileBudget::largestSavableProjectFitsTheBudget()
{
    // A 4096 x 4096 map, a set of 65,536 tiles, a bank of 65,536 sprites and a 4096 x 4096
    // image, with a palette, a block list and a thousand placed blocks and sprites.
    const qint64 cost = 4 * ObjectCost::Asset + qint64(TileMap::MaxCells) * ObjectCost::MapCell +
                        65536 * ObjectCost::Tile + 65536 * ObjectCost::Sprite +
                        4096 * 4096 * ObjectCost::Pixel + ObjectCost::Palette +
                        ObjectCost::BlockList + 1000 * ObjectCost::Animation +
                        1000 * ObjectCost::Placement + 1000 * ObjectCost::PlacedSprite;
    QVERIFY(cost <= ObjectCost::Limit);

    // The largest map and the largest tile set, read for real.
    FakeArchive archive =
        withMap(QByteArray(R"({"tilesets": [{"id": ")") + tileSetId + R"(", "count": 65536}],
            "maps": [{"id": ")" +
                    mapId + R"(", "tileset": ")" + tileSetId + R"("}]})",
                4096, 4096);
    // Replaces the one-tile picture that withMap stored under the same name, because the
    // description now asks for 65,536 tiles.
    archive.entries.insert(ProjectFile::tileSetEntryName(uuid(tileSetId)),
                           pngOf(countingPicture(8, 8 * 65536, distinctColours())));
    Project project;
    QString error;
    QVERIFY2(readsAs(archive, &project, &error), qPrintable(error));
    QCOMPARE(project.maps().first()->tileLayer()->size(), QSize(4096, 4096));
}

void TestProjectFileBudget::projectBeyondTheBudgetIsNotWritten()
{
    // Fifteen images of 4096 x 4096 are written; a sixteenth would make a file that cannot be
    // opened, so the description is reported as unwritable instead. (They share one picture.)
    static_assert(15 * (ObjectCost::Asset + 4096 * 4096 * ObjectCost::Pixel) <= ObjectCost::Limit);
    // Together the two assertions place the limit between fifteen and sixteen images. If a cost or
    // the limit changes so that this no longer holds, the build stops here and the counts in this
    // test have to be chosen anew.
    static_assert(16 * (ObjectCost::Asset + 4096 * 4096 * ObjectCost::Pixel) > ObjectCost::Limit);
    QImage picture(4096, 4096, QImage::Format_Indexed8);
    picture.setColorTable(distinctColours());
    picture.fill(1);
    Project project;
    for (int i = 0; i < 15; ++i) {
        project.createImage(Brimlark::LoRes_128x96, QString::number(i), QUuid())->setImage(picture);
    }
    QStringList unwritable;
    ProjectFile::entries(&project, true, &unwritable);
    QVERIFY2(unwritable.isEmpty(), qPrintable(unwritable.join(' ')));
    project.createImage(Brimlark::LoRes_128x96, "Sixteenth", QUuid())->setImage(picture);
    // The same list is used again. It was found empty after the first call, so the name in it can
    // only come from this one.
    ProjectFile::entries(&project, true, &unwritable);
    QCOMPARE(unwritable, QStringList{"project.json"});
}

// Runs on a QCoreApplication, without a display, which is enough for QImage. The moc file is
// included below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestProjectFileBudget)
#include "tst_projectfilebudget.moc"
