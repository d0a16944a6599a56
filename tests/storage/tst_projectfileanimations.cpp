/*
 * Checks that block lists, sprite banks and their animation frames pass correctly between model
 * objects and project JSON, in both directions. Write tests build a model by hand and compare the
 * JSON from ProjectFile with a literal; read tests pass JSON to ProjectFile and inspect the
 * objects it made. Sprite banks also need a picture, so their tests put a PNG into a fake archive
 * under the bank's id and hand over its reader. Palettes and tile sets are put into the project
 * before the object that names them, so that its ids can be resolved to live objects. The tests
 * share no state beyond constant ids and the two small helpers below.
 */
#include "model/animationframe.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spriteanim.h"
#include "model/spritebank.h"
#include "model/tileanimation.h"
#include "model/tileset.h"
#include "projectfixtures.h"
#include "storage/projectfile.h"
#include "testimages.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>

// Block lists, sprite banks and the frames of their animations in the project description.
class TestProjectFileAnimations : public QObject
{
    Q_OBJECT

private slots:
    void blockListWritesAnimationsAndFrames();
    void blockListWithoutTileSetWritesNullId();
    void blockListReadsEveryKey();
    void blockAnimationReadsDefaults();
    // Qt Test calls the slot with the _data suffix first and then runs the slot of the same name
    // once per row, so the two names must stay in step.
    void blockAnimationOutsideBoundsReadsAsDefault_data();
    void blockAnimationOutsideBoundsReadsAsDefault();
    void framesFillCellsRowByRow();
    void framesOutOfProportionToTheFileStop();
    void manyFramesReadInLittleTime();
    void framesPastTheBudgetAreDropped();

    void spriteBankWritesEveryKey();
    void spriteBankReadsEveryKey();
    void spriteBankReadsDefaults();
    void spriteBankDepth_data();
    void spriteBankDepth();
    void spriteOffsetsAreSignedBytes();
    void spriteBankWithEmptyOffsetsKeepsItsOwn();
    void spriteAnimationFramesAreReplacedWithNewIds();
    void spriteAnimationReadsDefaultSize();
    void spriteBankRefusesBadInput_data();
    void spriteBankRefusesBadInput();
    void spriteSheetWithoutColourTableKeepsPixelValues();
};

namespace {

// A sheet is one sprite wide and 16 pixels high per sprite, so sheet(3) makes a PNG of 16 x 48
// pixels. The colour list gives the picture a colour table; the greyscale test builds its own
// picture without one.
QByteArray sheet(int sprites, const QList<QRgb>& colours = distinctColours())
{
    return pngOf(countingPicture(16, 16 * sprites, colours));
}

// The entry name is built from bankId, so a bank object has to carry that same id for its sheet to
// be found.
FakeArchive archiveWithSheet(const QByteArray& png)
{
    return archiveHolding(QString("sprite/%1.png").arg(bankId), png);
}

} // namespace

void TestProjectFileAnimations::blockListWritesAnimationsAndFrames()
{
    // Declared before the block list, so it is destroyed after it and stays alive while the list
    // refers to it.
    TileSet tileSet(4);
    tileSet.setId(uuid(tileSetId));
    MapObjects blocks;
    blocks.setId(uuid(blocksId));
    blocks.setName("Doors");
    blocks.setTileSet(&tileSet);
    const QPointer<TileAnimation> door = blocks.createAnimationWithId(uuid(animationId), "Door");
    // The cell at row 0, column 1 exists only in a grid two cells wide, so the size has to be set
    // before the cell calls below.
    door->setSize(QSize(2, 1));
    door->setDelay(3);
    door->setMapObjectType(HorizontalPlatform);
    const QPointer<AnimationFrame> frame = door->addFrame();
    frame->setId(uuid(frameId));
    // The arguments are row, column and value: with one row, column 1 is the second entry of
    // "tileData" in the expected text. Flags that are not set here are still written, as false.
    frame->setIndex(0, 1, 7);
    frame->setOffset(0, 1, 2);
    frame->setFlipped(0, 0, true);
    frame->setMirrored(0, 1, true);
    frame->setRotated(0, 1, true);

    const QJsonObject expected = jsonObject(R"({
        "id": "{a1a1a1a1-b2b2-4c3c-8d4d-e5e5e5e5e5e5}", "name": "Doors",
        "tiles": "{6c1c0b59-1e0c-4a55-9b3c-0b1d7f5e1a01}",
        "animations": [{"id": "{99999999-8888-4777-8666-555555555555}", "name": "Door",
            "width": 2, "height": 1, "delay": 3, "type": 1,
            "frames": [{"id": "{12345678-9abc-4def-8123-456789abcdef}", "tileData": [
                {"index": 0, "offset": 0, "flip": true, "mirror": false, "rotate": false},
                {"index": 7, "offset": 2, "flip": false, "mirror": true, "rotate": true}]}]}]})");
    QCOMPARE(reparsed(ProjectFile::blocksToJson(&blocks)), expected);
}

// A list that has lost its tile set still writes a "tiles" key, holding the null id as text. This
// differs from a sprite bank, which writes an empty string when it has no palette.
void TestProjectFileAnimations::blockListWithoutTileSetWritesNullId()
{
    MapObjects blocks;
    {
        // The inner block destroys the tile set while the list still refers to it, so the null id
        // must come from a reference that was cleared and not from one that was never set.
        TileSet tileSet(4);
        blocks.setTileSet(&tileSet);
    }
    const QJsonObject json = ProjectFile::blocksToJson(&blocks);
    QCOMPARE(json.value("tiles").toString(), QString(nullId));

    Project project;
    // Reading the text back must end with no tile set again: the null id is accepted and the list
    // is still added.
    ProjectFile::readBlocks(&project, json);
    QCOMPARE(project.blockLists().size(), 1);
    QVERIFY(!project.blockLists().first()->tileSet());
}

void TestProjectFileAnimations::blockListReadsEveryKey()
{
    Project project;
    auto* tileSet = new TileSet(8, &project);
    tileSet->setId(uuid(tileSetId));
    // The tile set has to be in the project before the blocks are read, because the reference is
    // an id that is looked up there.
    project.addTileSet(tileSet);
    // The cells leave out some flags and the second frame is an empty object, so one read covers
    // both given keys and defaults.
    ProjectFile::readBlocks(&project, jsonObject(R"({
        "id": "{a1a1a1a1-b2b2-4c3c-8d4d-e5e5e5e5e5e5}", "name": "Doors",
        "tiles": "{6c1c0b59-1e0c-4a55-9b3c-0b1d7f5e1a01}",
        "animations": [{"id": "{99999999-8888-4777-8666-555555555555}", "name": "Door",
            "width": 2, "height": 1, "delay": 3, "type": 1,
            "frames": [{"id": "{12345678-9abc-4def-8123-456789abcdef}", "tileData": [
                {"index": 0, "offset": 0, "flip": true},
                {"index": 7, "offset": 2, "mirror": true, "rotate": true}]}, {}]}]})"));

    QCOMPARE(project.blockLists().size(), 1);
    const MapObjects* blocks = project.blockLists().first();
    QCOMPARE(blocks->id(), uuid(blocksId));
    QCOMPARE(blocks->name(), QString("Doors"));
    QCOMPARE(blocks->tileSet().data(), tileSet);
    QCOMPARE(blocks->animations().size(), 1);
    const TileAnimation* door = blocks->animations().first();
    QCOMPARE(door->id(), uuid(animationId));
    QCOMPARE(door->name(), QString("Door"));
    QCOMPARE(door->size(), QSize(2, 1));
    QCOMPARE(door->delay(), 3);
    QCOMPARE(door->mapObjectType(), HorizontalPlatform);
    // Nothing in the animation's own JSON names a tile set; it reports the one of the list that
    // holds it.
    QCOMPARE(door->tileSet().data(), tileSet);
    QCOMPARE(door->frameCount(), 2);
    // Block frames keep their ids; a frame without one reads the null id.
    QCOMPARE(door->frame(0)->id(), uuid(frameId));
    QVERIFY(door->frame(1)->id().isNull());
    // The grid is a list of rows, so its size is the height of 1 and its first row holds the two
    // cells.
    const AnimationFrame::Grid cells = door->frame(0)->cells();
    QCOMPARE(cells.size(), 1);
    // A cell lists index, offset, flip, mirror and rotate in that order; keys missing from the
    // JSON read as false.
    QCOMPARE(cells.first().at(0), (AnimationFrame::Cell{0, 0, true, false, false}));
    QCOMPARE(cells.first().at(1), (AnimationFrame::Cell{7, 2, false, true, true}));
    // The empty frame object still gets a full grid from the animation's size of 2 x 1: one row of
    // two default cells.
    QCOMPARE(door->frame(1)->cells(),
             (AnimationFrame::Grid{QList<AnimationFrame::Cell>(2, AnimationFrame::Cell{})}));
}

void TestProjectFileAnimations::blockAnimationReadsDefaults()
{
    Project project;
    // The second element is the number 5. It still makes an animation, one with defaults
    // throughout and no frames, so the positions of later animations would not shift.
    ProjectFile::readBlocks(&project, jsonObject(R"({"animations": [{"frames": [{}, {}]}, 5]})"));
    const MapObjects* blocks = project.blockLists().first();
    QVERIFY(blocks->id().isNull());
    QCOMPARE(blocks->name(), QString());
    QVERIFY(!blocks->tileSet());
    QCOMPARE(blocks->animations().size(), 2);
    const TileAnimation* animation = blocks->animations().first();
    QCOMPARE(animation->name(), QString());
    // Block animations without a size read as 0 x 0, so their frames count but hold no cells.
    // Sprite animations read as 1 x 1 in the same case.
    QCOMPARE(animation->size(), QSize(0, 0));
    QCOMPARE(animation->delay(), 0);
    QCOMPARE(animation->mapObjectType(), NormalObject);
    QCOMPARE(animation->frameCount(), 2);
    QVERIFY(animation->frame(0)->cells().isEmpty());
    QCOMPARE(blocks->animations().at(1)->frameCount(), 0);
}

void TestProjectFileAnimations::blockAnimationOutsideBoundsReadsAsDefault_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("type");

    // A side of 64 is the largest that is kept, for width and height alike.
    QTest::newRow("largest") << QByteArray(R"({"width": 64, "height": 64})") << QSize(64, 64) << 0;
    // One side out of range discards both: 65 x 2 reads as 0 x 0 and not as 0 x 2.
    QTest::newRow("too wide") << QByteArray(R"({"width": 65, "height": 2})") << QSize(0, 0) << 0;
    QTest::newRow("too high") << QByteArray(R"({"width": 2, "height": 100000})") << QSize(0, 0)
                              << 0;
    QTest::newRow("negative") << QByteArray(R"({"width": -1, "height": 2})") << QSize(0, 0) << 0;
    // A type outside the known ones reads as 0, which is also what a missing type gives.
    QTest::newRow("unknown type") << QByteArray(R"({"type": 7})") << QSize(0, 0) << 0;
    QTest::newRow("type 1") << QByteArray(R"({"type": 1})") << QSize(0, 0) << 1;
}

void TestProjectFileAnimations::blockAnimationOutsideBoundsReadsAsDefault()
{
    QFETCH(QByteArray, json);
    QFETCH(QSize, size);
    QFETCH(int, type);

    QJsonObject animation = QJsonDocument::fromJson(json).object();
    // Each row gets one empty frame, so the test can see that reading goes on after a refused size
    // and that the frame takes the size the animation ended up with.
    animation.insert("frames", QJsonArray{QJsonObject{}});
    Project project;
    ProjectFile::readBlocks(&project, QJsonObject{{"animations", QJsonArray{animation}}});
    const TileAnimation* read = project.blockLists().first()->animations().first();
    QCOMPARE(read->size(), size);
    QCOMPARE(int(read->mapObjectType()), type);
    QCOMPARE(read->frameCount(), 1);
    QCOMPARE(read->frame(0)->size(), size);
}

void TestProjectFileAnimations::framesFillCellsRowByRow()
{
    SpriteAnim animation;
    // Clearing first makes the frame count and positions checked below come from the read alone.
    animation.clearFrames();
    animation.setSize(QSize(2, 2));
    // Four elements for a 2 x 2 grid: too few cells, too many cells, a cell key that is no array,
    // and an element that is no object.
    const QJsonArray frames = QJsonDocument::fromJson(R"([
        {"anim": [{"index": 1}, {"index": 2}, {"index": 3}]},
        {"anim": [{"index": 1}, {"index": 2}, {"index": 3}, {"index": 4}, {"index": 5}]},
        {"anim": 9}, 4])")
                                  .array();
    // The key is a parameter because sprite frames store their cells under "anim" and block frames
    // under "tileData".
    ProjectFile::readFrames(&animation, frames, "anim", false);
    QCOMPARE(animation.frameCount(), 4);
    // Flattens one frame's grid row by row, so that the result can be compared with the order of
    // the cells in the JSON.
    auto indices = [&animation](int frame) {
        QList<int> values;
        for (const QList<AnimationFrame::Cell>& cells : animation.frame(frame)->cells()) {
            for (const AnimationFrame::Cell& cell : cells) {
                values.append(cell.index);
            }
        }
        return values;
    };
    // The third value starts the second row, and the cell left over stays 0. In the next frame the
    // fifth value has no cell and is dropped.
    QCOMPARE(indices(0), (QList<int>{1, 2, 3, 0}));
    QCOMPARE(indices(1), (QList<int>{1, 2, 3, 4}));
    // Malformed elements are not skipped: each still makes a frame of zero cells, which keeps the
    // numbers of the other frames.
    QCOMPARE(indices(2), (QList<int>{0, 0, 0, 0}));
    QCOMPARE(indices(3), (QList<int>{0, 0, 0, 0}));

    // Under the other key the cells are not found.
    SpriteAnim other;
    // The size is left as the constructor sets it. The check below takes the first cell of the
    // first row, so it relies on a new animation being at least one cell large.
    other.clearFrames();
    ProjectFile::readFrames(&other, frames, "tileData", false);
    QCOMPARE(other.frame(0)->cells().first().first().index, 0);
}

void TestProjectFileAnimations::framesOutOfProportionToTheFileStop()
{
    // Every "{}" stands for a whole 64 x 64 grid of zero cells: a file of a few kilobytes may
    // not make gigabytes of frames. Files this program writes give every cell.
    QJsonArray frames;
    for (int i = 0; i < 5000; ++i) {
        frames.append(QJsonObject());
    }
    // 5000 frames of 64 x 64 ask for 20,480,000 cells from about 15,000 characters of text.
    const QJsonObject animation{{"width", 64}, {"height", 64}, {"frames", frames}};
    Project project;
    ProjectFile::readBlocks(&project, QJsonObject{{"animations", QJsonArray{animation}}});
    const int kept = project.blockLists().first()->animations().first()->frameCount();
    // The bounds are wide on purpose: the read must stop early, but the test does not fix the
    // exact frame. 500 frames of this size are already 2,048,000 cells. The animation itself stays
    // in the list with the frames read so far.
    QVERIFY2(kept > 500 && kept < 5000, qPrintable(QString::number(kept)));

    QJsonObject bank{
        {"id", bankId},
        {"animations", QJsonArray{QJsonObject{{"width", 64}, {"height", 64}, {"frames", frames}}}}};
    // The sheet is a valid one, so the refusal below can only come from the frames.
    const FakeArchive archive = archiveWithSheet(sheet(1));
    QString error;
    // A bank treats the same frames as an error, where a block list just keeps fewer of them.
    QVERIFY(!ProjectFile::readSpriteBank(&project, bank, archive.reader(), &error));
    QCOMPARE(error, QString("Project has a missing sprite anim"));
}

void TestProjectFileAnimations::manyFramesReadInLittleTime()
{
    // 100,000 frames are a few hundred kilobytes of text; reading them must not cost a search
    // of the frame list per frame (which took about a minute).
    QJsonArray frames;
    for (int i = 0; i < 100000; ++i) {
        frames.append(QJsonObject());
    }
    // Without a size the frames have no cells, so the time measured is that of adding frames and
    // not of filling grids.
    const QJsonObject animation{{"frames", frames}};
    Project project;
    QElapsedTimer timer;
    timer.start();
    ProjectFile::readBlocks(&project, QJsonObject{{"animations", QJsonArray{animation}}});
    // Searching a growing list for each of 100,000 frames would take about 5,000,000,000 steps.
    // The limit of ten seconds leaves slow machines ample room and still catches that.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    // All frames must arrive: 100,000 is below the number at which a read stops.
    QCOMPARE(project.blockLists().first()->animations().first()->frameCount(), 100000);
}

void TestProjectFileAnimations::framesPastTheBudgetAreDropped()
{
    // Each frame object costs memory far beyond its "{}": a read stops at 262,144 of them.
    const int allowed = (1 << 22) / 16;
    QJsonArray frames;
    // (1 << 22) / 16 is 4,194,304 / 16 = 262,144. Going five past it shows that the read stops
    // exactly there.
    for (int i = 0; i < allowed + 5; ++i) {
        frames.append(QJsonObject());
    }
    Project project;
    // No size is given, so the frames have no cells at all and the limit must count the frame
    // objects themselves.
    ProjectFile::readBlocks(
        &project, QJsonObject{{"animations", QJsonArray{QJsonObject{{"frames", frames}}}}});
    QCOMPARE(project.blockLists().first()->animations().first()->frameCount(), allowed);
}

void TestProjectFileAnimations::spriteBankWritesEveryKey()
{
    Palette palette;
    palette.setId(uuid(paletteId));
    SpriteBank bank(Brimlark::FourBit);
    bank.setId(uuid(bankId));
    bank.setName("Heroes");
    bank.setPalette(&palette);
    bank.setTransparency(3);
    // The bytes are written as signed numbers: ff becomes -1, c8 becomes 200 - 256 = -56 and 05
    // stays 5.
    bank.setOffsets(QByteArray::fromHex("ff c8 05"));
    const QPointer<SpriteAnim> walk = bank.createAnimationWithId(uuid(animationId));
    walk->setName("Walk");
    walk->setDelay(4);
    // A new sprite animation already has one frame of one cell, so none is added here; a new block
    // animation starts empty and needs addFrame.
    walk->frame(0)->setId(uuid(frameId));
    walk->frame(0)->setIndex(0, 0, 2);
    walk->frame(0)->setOffset(0, 0, 1);

    const QJsonObject expected = jsonObject(R"({
        "id": "{11111111-2222-4333-8444-555555555555}", "name": "Heroes",
        "palette": "{3e2d1c0b-5a4f-4e3d-9c2b-1a0f9e8d7c03}", "transparency": 3, "depth": 0,
        "offsets": [-1, -56, 5],
        "animations": [{"id": "{99999999-8888-4777-8666-555555555555}", "name": "Walk",
            "width": 1, "height": 1, "delay": 4,
            "frames": [{"id": "{12345678-9abc-4def-8123-456789abcdef}", "anim": [
                {"index": 2, "offset": 1, "flip": false, "mirror": false, "rotate": false}]}]}]})");
    QCOMPARE(reparsed(ProjectFile::spriteBankToJson(&bank)), expected);

    // Without a palette the key is still written, as an empty string.
    bank.setPalette(nullptr);
    QCOMPARE(ProjectFile::spriteBankToJson(&bank).value("palette").toString(), QString(""));
}

void TestProjectFileAnimations::spriteBankReadsEveryKey()
{
    Project project;
    // The palette goes in first, since the bank names it by id.
    ProjectFile::readPalette(&project, QJsonObject{{"id", paletteId}});
    const Palette* palette = project.palettes().first();
    const QJsonObject json = jsonObject(R"({
        "id": "{11111111-2222-4333-8444-555555555555}", "name": "Heroes",
        "palette": "{3e2d1c0b-5a4f-4e3d-9c2b-1a0f9e8d7c03}", "transparency": 3, "depth": 0,
        "offsets": [1, 2, 3],
        "animations": [{"id": "{99999999-8888-4777-8666-555555555555}", "name": "Walk",
            "width": 2, "height": 1, "delay": 4,
            "frames": [{"anim": [{"index": 2, "offset": 1, "rotate": true}, {"index": 1}]}]}]})");
    // Three sprites make a sheet 48 pixels high; the bank's count of 3 comes from that height, as
    // no JSON key states it.
    const FakeArchive archive = archiveWithSheet(sheet(3));
    QString error;
    QVERIFY(ProjectFile::readSpriteBank(&project, json, archive.reader(), &error));

    QCOMPARE(project.spriteBanks().size(), 1);
    const SpriteBank* bank = project.spriteBanks().first();
    QCOMPARE(bank->id(), uuid(bankId));
    QCOMPARE(bank->name(), QString("Heroes"));
    QCOMPARE(bank->palette().data(), palette);
    QCOMPARE(bank->transparency(), 3);
    QCOMPARE(bank->depth(), int(Brimlark::FourBit));
    QCOMPARE(bank->offsets(), QByteArray::fromHex("010203"));
    QCOMPARE(bank->count(), 3);
    // Pixel values and colours are checked apart: the values come from the PNG, while the colour
    // table must be the palette's and not the one stored in the PNG.
    QCOMPARE(pixelBytes(bank->sheet()), pixelBytes(countingPicture(16, 48)));
    QCOMPARE(bank->sheet().colorTable(), palette->colorTable());

    QCOMPARE(bank->animations().size(), 1);
    const SpriteAnim* walk = bank->animations().first();
    QCOMPARE(walk->id(), uuid(animationId));
    QCOMPARE(walk->name(), QString("Walk"));
    QCOMPARE(walk->size(), QSize(2, 1));
    QCOMPARE(walk->delay(), 4);
    // The frame read takes the place of the one a new sprite animation starts with, so the count
    // is 1 and not 2.
    QCOMPARE(walk->frameCount(), 1);
    QCOMPARE(walk->frame(0)->cells(),
             (AnimationFrame::Grid{{AnimationFrame::Cell{2, 1, false, false, true},
                                    AnimationFrame::Cell{1, 0, false, false, false}}}));
}

void TestProjectFileAnimations::spriteBankReadsDefaults()
{
    Project project;
    const FakeArchive archive = archiveWithSheet(sheet(1));
    QString error;
    // Only the id is given, because without it the sheet could not be found; every other key is
    // left to its default.
    QVERIFY(ProjectFile::readSpriteBank(&project, QJsonObject{{"id", bankId}}, archive.reader(),
                                        &error));
    const SpriteBank* bank = project.spriteBanks().first();
    QCOMPARE(bank->name(), QString());
    QVERIFY(!bank->palette());
    // A missing transparency reads as -1, since 0 would be a valid colour index.
    QCOMPARE(bank->transparency(), -1);
    QCOMPARE(bank->depth(), int(Brimlark::EightBit));
    QVERIFY(bank->animations().isEmpty());
}

void TestProjectFileAnimations::spriteBankDepth_data()
{
    QTest::addColumn<QJsonValue>("depth");
    QTest::addColumn<int>("expected");

    QTest::newRow("0") << QJsonValue(0) << int(Brimlark::FourBit);
    QTest::newRow("1") << QJsonValue(1) << int(Brimlark::EightBit);
    // Only the two depths a bank can have; anything else reads as the default.
    QTest::newRow("7") << QJsonValue(7) << int(Brimlark::EightBit);
    QTest::newRow("-1") << QJsonValue(-1) << int(Brimlark::EightBit);
    // Text is not converted to a number. If it were, "0" would give FourBit; as it is, the default
    // EightBit shows that it was ignored.
    QTest::newRow("text") << QJsonValue("0") << int(Brimlark::EightBit);
}

void TestProjectFileAnimations::spriteBankDepth()
{
    QFETCH(QJsonValue, depth);
    QFETCH(int, expected);

    Project project;
    const FakeArchive archive = archiveWithSheet(sheet(1));
    QString error;
    // A depth outside the two known ones does not make the read fail; the bank is added all the
    // same.
    QVERIFY(ProjectFile::readSpriteBank(&project, QJsonObject{{"id", bankId}, {"depth", depth}},
                                        archive.reader(), &error));
    QCOMPARE(project.spriteBanks().first()->depth(), expected);
}

void TestProjectFileAnimations::spriteOffsetsAreSignedBytes()
{
    Project project;
    const FakeArchive archive = archiveWithSheet(sheet(1));
    QString error;
    // Each number keeps its low eight bits: -1 gives ff, 200 gives c8 and 256 + 7 gives 07. The
    // text is no number and gives 00, holding its place in the list.
    const QJsonObject json{{"id", bankId}, {"offsets", QJsonArray{-1, 200, 256 + 7, "x"}}};
    QVERIFY(ProjectFile::readSpriteBank(&project, json, archive.reader(), &error));
    SpriteBank* bank = project.spriteBanks().first();
    QCOMPARE(bank->offsets(), QByteArray::fromHex("ffc80700"));
    // Writing gives the signed form, so 200 comes back as -56: the numbers differ from those read,
    // but the bytes are the same.
    QCOMPARE(ProjectFile::spriteBankToJson(bank).value("offsets").toArray(),
             (QJsonArray{-1, -56, 7, 0}));
}

void TestProjectFileAnimations::spriteBankWithEmptyOffsetsKeepsItsOwn()
{
    Project project;
    const FakeArchive archive = archiveWithSheet(sheet(1));
    QString error;
    // An empty array does not empty the offsets; the bank keeps those it was constructed with.
    const QJsonObject json{{"id", bankId}, {"offsets", QJsonArray()}};
    QVERIFY(ProjectFile::readSpriteBank(&project, json, archive.reader(), &error));
    // The comparison uses an eight-bit bank because that is the depth a missing "depth" key gives.
    QCOMPARE(project.spriteBanks().first()->offsets(), SpriteBank(Brimlark::EightBit).offsets());
}

void TestProjectFileAnimations::spriteAnimationFramesAreReplacedWithNewIds()
{
    Project project;
    const FakeArchive archive = archiveWithSheet(sheet(1));
    // The same frame, and so the same id, is used three times. Keeping ids would give three equal
    // ones, which the set below would show as a single entry.
    const QJsonObject frame{{"id", frameId}};
    const QJsonObject json{
        {"id", bankId},
        {"animations", QJsonArray{QJsonObject{{"frames", QJsonArray{frame, frame, frame}}}}}};
    QString error;
    QVERIFY(ProjectFile::readSpriteBank(&project, json, archive.reader(), &error));
    const SpriteAnim* animation = project.spriteBanks().first()->animations().first();
    QCOMPARE(animation->frameCount(), 3);
    QSet<QUuid> ids;
    for (int i = 0; i < 3; ++i) {
        ids.insert(animation->frame(i)->id());
    }
    QCOMPARE(ids.size(), 3);
    // Unlike block frames, sprite frames drop the id from the JSON. The new ids must be neither
    // that one nor null.
    QVERIFY(!ids.contains(uuid(frameId)));
    QVERIFY(!ids.contains(QUuid()));
}

void TestProjectFileAnimations::spriteAnimationReadsDefaultSize()
{
    Project project;
    const FakeArchive archive = archiveWithSheet(sheet(1));
    // Each side has its own default of 1. The second object gives a width of 0, which is accepted
    // as it is, so its size is 0 x 1.
    const QJsonObject json{{"id", bankId},
                           {"animations", QJsonArray{QJsonObject{}, QJsonObject{{"width", 0}}}}};
    QString error;
    QVERIFY(ProjectFile::readSpriteBank(&project, json, archive.reader(), &error));
    const QList<QPointer<SpriteAnim>> animations = project.spriteBanks().first()->animations();
    QCOMPARE(animations.size(), 2);
    QCOMPARE(animations.at(0)->size(), QSize(1, 1));
    QCOMPARE(animations.at(0)->name(), QString());
    // Without a "frames" key no frame is left, not even the one a new sprite animation starts
    // with.
    QCOMPARE(animations.at(0)->frameCount(), 0);
    QCOMPARE(animations.at(1)->size(), QSize(0, 1));
}

void TestProjectFileAnimations::spriteBankRefusesBadInput_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QByteArray>("entry");

    const QJsonObject plain{{"id", bankId}};
    QTest::newRow("entry missing") << plain << QByteArray();
    QTest::newRow("not a picture") << plain << QByteArray("PNG?");
    // A sheet has to be exactly one sprite wide. This one is two wide, though its height would
    // fit.
    QTest::newRow("too wide") << plain << pngOf(countingPicture(32, 16, distinctColours()));
    // 24 rows are one and a half sprites, and the height must be a multiple of 16.
    QTest::newRow("part of a sprite") << plain << pngOf(countingPicture(16, 24, distinctColours()));
    // The sheet is good but stored under bankId, which an object without an id does not lead to.
    QTest::newRow("no id, so no entry") << QJsonObject() << sheet(1);
    // Makes a bank whose only fault can be the size of its animation, as its rows use a valid
    // sheet.
    auto withSize = [](int width, int height) {
        return QJsonObject{
            {"id", bankId},
            {"animations", QJsonArray{QJsonObject{{"width", width}, {"height", height}}}}};
    };
    // Sizes that a block animation replaces by 0 x 0 make the whole bank fail here.
    QTest::newRow("animation too wide") << withSize(65, 1) << sheet(1);
    QTest::newRow("animation too high") << withSize(1, 1000000) << sheet(1);
    QTest::newRow("animation negative") << withSize(-2, 1) << sheet(1);
}

void TestProjectFileAnimations::spriteBankRefusesBadInput()
{
    QFETCH(QJsonObject, json);
    QFETCH(QByteArray, entry);

    Project project;
    const FakeArchive archive = archiveWithSheet(entry);
    QString error;
    QVERIFY(!ProjectFile::readSpriteBank(&project, json, archive.reader(), &error));
    // All rows share one message, so it does not tell a bad sheet from a bad animation.
    QCOMPARE(error, QString("Project has a missing sprite anim"));
    // A bank that fails must not appear in the project, however far the read had come.
    QVERIFY(project.spriteBanks().isEmpty());
}

void TestProjectFileAnimations::spriteSheetWithoutColourTableKeepsPixelValues()
{
    // A bank without a palette has a sheet without a colour table, stored as greyscale.
    Project project;
    const QImage picture = countingPicture(16, 32);
    const FakeArchive archive = archiveWithSheet(pngOf(picture));
    QString error;
    QVERIFY(ProjectFile::readSpriteBank(&project, QJsonObject{{"id", bankId}}, archive.reader(),
                                        &error));
    const QImage read = project.spriteBanks().first()->sheet();
    // The sheet must be indexed in memory even though the PNG holds grey levels. Each level is
    // taken as the pixel index itself, not matched to a colour.
    QCOMPARE(read.format(), QImage::Format_Indexed8);
    QCOMPARE(pixelBytes(read), pixelBytes(picture));
}

// Generates a main function with a core application only, so the tests run without a display; code
// that needs a window system cannot be tested here. The moc file is included because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestProjectFileAnimations)
#include "tst_projectfileanimations.moc"
