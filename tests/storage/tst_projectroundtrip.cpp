/*
 * Builds one project in memory with palettes, tile sets, block lists, sprite banks, maps and
 * images, turns it into named byte entries, writes those to a zip archive in a temporary folder
 * and reads the archive into a second project. That work happens once, in initTestCase; the test
 * slots then compare the two projects one kind of asset at a time. They share both projects and
 * the first set of entries, so a slot must not change them. The last test turns the read project
 * into entries again and expects the same bytes, apart from the ids of sprite-animation frames.
 */
#include "model/animatedblocks.h"
#include "model/animationframe.h"
#include "model/animationproperties.h"
#include "model/image.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spriteanim.h"
#include "model/spritebank.h"
#include "model/tile.h"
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

// A project that uses every field of every asset, saved to an archive and read back.
class TestProjectRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others and skips them if it fails, so they can rely
    // on m_read being loaded.
    void initTestCase();
    void settingsSurvive();
    void palettesSurvive();
    void tileSetsSurvive();
    void mapsSurvive();
    void blockListsSurvive();
    void spriteBanksSurvive();
    void imagesSurvive();
    void writingAgainGivesTheSameArchive();

private:
    // Filled by buildProject and then only read; it is the reference for the comparisons.
    Project m_original;
    Project m_read;
    // Entry name to bytes, as first written. The map is sorted by name, so its key list can be
    // compared directly with that of a second write.
    QMap<QString, QByteArray> m_written;
};

namespace {

// The three bools are easy to swap: the order is rotate, flip, mirror, and then come the
// palette-independent number passed as offset and the set flag.
TileMap::TileData cell(int index, bool rotate, bool flip, bool mirror, int offset, bool set)
{
    return TileMap::TileData{index, rotate, flip, mirror, offset, set};
}

// Gives the cells differing contents from one running number k = seed + row * 3 + column. With
// seed 1, the cell at row 1, column 0 has k = 4: index 4, offset 1, flipped, not mirrored,
// rotated. The loops follow animation->size(), so the size has to be set, and the frame added,
// before this is called.
void fillFrame(Animation* animation, int frame, int seed)
{
    const QPointer<AnimationFrame> target = animation->frame(frame);
    for (int row = 0; row < animation->size().height(); ++row) {
        for (int column = 0; column < animation->size().width(); ++column) {
            const int k = seed + row * 3 + column;
            // The remainder keeps the index in 0 to 4, which fits the five tiles of the Walls set
            // that the block animations draw from.
            target->setIndex(row, column, k % 5);
            target->setOffset(row, column, k % 3);
            target->setFlipped(row, column, k % 2 == 0);
            target->setMirrored(row, column, k % 3 == 0);
            target->setRotated(row, column, k % 4 == 0);
        }
    }
}

// Makes an indexed picture whose pixel values depend on both coordinates, so swapped axes or
// shifted rows change the bytes. With seed 3, the pixel at x = 1, y = 2 is 3 + 5 + 22 = 30. An
// empty colour list leaves the picture without a colour table.
QImage picture(const QSize& size, int seed, const QList<QRgb>& colours)
{
    QImage image(size, QImage::Format_Indexed8);
    image.setColorTable(colours);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Writing through scanLine respects the padding QImage may put at the end of a row.
            image.scanLine(y)[x] = uchar((seed + x * 5 + y * 11) % 256);
        }
    }
    return image;
}

// The order follows the references: palettes come first, then the tile sets and sprite banks that
// name them, then block lists and maps that name tile sets, blocks and sprites. The tests address
// assets by position, so a new asset placed before an existing one shifts what at(0) and at(1)
// mean there.
void buildProject(Project& project)
{
    project.setName("Everything");
    project.setScreenSize(QSize(256, 192));
    project.setPlayArea(QRect(8, 16, 240, 160));

    // Palettes: the standard one with priority bits and a transparent index, and a blank one.
    const QPointer<Palette> next = project.createPalette(CreateAction::StandardNext, "Next");
    next->setTransparentIndex(227);
    // Sets bit 0x0080 on entries 0, 17, 34 and so on and keeps their colour bits. palettesSurvive
    // asks for priority(17), so the step must keep hitting entry 17.
    for (int i = 0; i < Palette::Size; i += 17) {
        next->setRawColour(i, ushort(next->rawColour(i) | 0x0080));
    }
    const QPointer<Palette> blank = project.createPalette(CreateAction::Blank, "Blank");
    blank->setRawColour(1, 0xE000);
    blank->setRawColour(2, 0x1C81);
    // Renamed after creation, so the later name has to reach the archive; settingsSurvive looks
    // for "Dark" on the scratch palette.
    blank->setName("Dark");
    project.setScratchPalette(blank);
    project.setScratchImage(picture(QSize(256, 192), 3, {}));

    // Tile sets: one high-resolution on a palette, one left without a palette.
    const QPointer<TileSet> walls = project.createTileSet("Walls", next->id(), 5, true);
    // Gives the five tiles different metadata: offsets 0, 1, 2, 3, 0, attributes 0, 17, 34, 51, 68
    // and values 100 down to 96. A mix-up between tiles or between fields therefore shows.
    for (int i = 0; i < walls->count(); ++i) {
        walls->setImage(i, picture(QSize(8, 8), i * 13, next->colorTable()));
        walls->tile(i)->setOffset(i % 4);
        walls->tile(i)->setAttributes(i * 17 % 256);
        walls->tile(i)->setValue(100 - i);
    }
    const QPointer<TileSet> loose = project.createTileSet("Loose", blank->id(), 2);
    // The set is created with a palette id and then loses it, which gives the case where
    // tileSetsSurvive expects palette() to be null after loading.
    loose->setPalette(nullptr);
    loose->setImage(1, picture(QSize(8, 8), 77, QList<QRgb>(256, 0)));

    // Block lists: animations of several sizes and types on Walls; one list without a tile set.
    const QPointer<MapObjects> doors = project.createBlockList("Doors", walls->id());
    const QPointer<TileAnimation> door = doors->createAnimation("Door");
    // The size must be set before fillFrame, which reads it to know how many cells to fill.
    door->setSize(QSize(2, 2));
    door->setDelay(6);
    door->setMapObjectType(HorizontalPlatform);
    door->addFrame();
    door->addFrame();
    fillFrame(door, 0, 1);
    fillFrame(door, 1, 2);
    const QPointer<TileAnimation> torch = doors->createAnimation("Torch");
    torch->setDelay(2);
    torch->addFrame();
    fillFrame(torch, 0, 4);
    // A null id means that the list has no tile set; blockListsSurvive compares that through idOf.
    project.createBlockList("Nothing", QUuid());

    // Sprite banks: 4-bit with offsets and animations on Next, 8-bit without a palette.
    const QPointer<SpriteBank> heroes =
        project.createSpriteBank(Brimlark::FourBit, "Heroes", next->id());
    heroes->addSprite();
    heroes->addSprite();
    for (int i = 0; i < heroes->count(); ++i) {
        heroes->setImage(i, picture(QSize(16, 16), i * 31, next->colorTable()));
    }
    heroes->setTransparency(3);
    // Four bytes that read as -1, 5, 127 and -128 when signed, so both ends of the range and a
    // changed sign are covered.
    heroes->setOffsets(QByteArray::fromHex("ff057f80"));
    const QPointer<SpriteAnim> walk = heroes->createAnimation();
    walk->setName("Walk");
    walk->setSize(QSize(2, 1));
    walk->setDelay(4);
    walk->addFrame();
    walk->addFrame();
    fillFrame(walk, 0, 0);
    fillFrame(walk, 1, 5);
    // Frame 2 exists after only two addFrame calls because a new sprite animation already holds
    // one frame. Tile animations differ: the door above gets its two frames from two calls.
    fillFrame(walk, 2, 9);
    const QPointer<SpriteAnim> idle = heroes->createAnimation();
    idle->setName("Idle");
    const QPointer<SpriteBank> props =
        project.createSpriteBank(Brimlark::EightBit, "Props", QUuid());
    props->addSprite();
    props->setImage(1, picture(QSize(16, 16), 200, {}));

    // Maps: one with both layers, placed blocks and sprites; one without a tile set.
    const QPointer<Map> level = project.createMap("Level", walls->id(), QSize(7, 5));
    // The cells cover both corners of the 7 by 5 map, {0, 0} and {6, 4}. The third has set as
    // false while its other fields are filled, so the comparison of state() also takes in an unset
    // cell.
    level->setTile({0, 0}, cell(4, true, false, true, 2, true));
    level->setTile({6, 4}, cell(3, false, true, false, 15, true));
    level->setTile({3, 0}, cell(2, true, true, true, 1, false));
    level->placeAnimation(door, QPoint(1, 2));
    level->placeAnimation(torch, QPoint(5, 0));
    // The door was placed first, so first() is its placement. Start frame 1 is the second of the
    // door's two frames.
    AnimationProperties* placed = level->animatedBlocks()->list().first();
    placed->setInitialDelay(10);
    placed->setRepeatDelay(20);
    placed->setStartFrame(1);
    // The two placed sprites take the two forms a placement can have: this one names a sprite of
    // the bank by number, the next names an animation by id and adds its timing. Each sets fields
    // that the other leaves at their defaults.
    Map::PlacedSprite single;
    single.bank = heroes->id();
    single.sprite = 2;
    single.pos = QPoint(12, 30);
    single.mirror = true;
    single.paletteOffset = 5;
    single.name = "Guard";
    level->addSprite(single);
    Map::PlacedSprite animated;
    animated.bank = heroes->id();
    animated.animation = walk->id();
    animated.pos = QPoint(40, 8);
    animated.flip = true;
    animated.rotate = true;
    animated.startFrame = 2;
    animated.initialDelay = 3;
    animated.repeatDelay = 9;
    level->addSprite(animated);
    level->setGridVisible(true);
    level->setTileTransparencyIndex(7);
    level->setBackgroundTileIndex(4);
    // The visibility flags are deliberately unlike each other: sprites and tiles hidden, objects
    // shown. Reading one flag in place of the other would show for the tile and object layers.
    level->setSpriteLayerVisible(false);
    level->setTileLayerVisible(false);
    level->setObjectLayerVisible(true);
    const QPointer<Map> empty = project.createMap("Empty", QUuid(), QSize(1, 1));

    // Images in every mode, with and without a palette.
    const Brimlark::ImageMode modes[] = {Brimlark::Layer2_256x192, Brimlark::Layer2_320x256,
                                         Brimlark::Layer2_640x256, Brimlark::LoRes_128x96};
    // The 640x256 image gets a null palette id and hence an empty colour table; the other three
    // use Next. Each picture has the size its mode asks for and a seed taken from the mode.
    for (const Brimlark::ImageMode mode : modes) {
        const QUuid palette = mode == Brimlark::Layer2_640x256 ? QUuid() : next->id();
        const QPointer<Image> image =
            project.createImage(mode, QString("Mode %1").arg(mode), palette);
        image->setImage(picture(Image::modeSize(mode), int(mode) * 50,
                                image->palette() ? image->palette()->colorTable() : QList<QRgb>()));
    }

    // One id each from a map, an image and a sprite bank. Taking images().at(2) needs the loop
    // above to have run first.
    project.setOpenDocuments(
        {level->id().toString(), project.images().at(2)->id().toString(), heroes->id().toString()});
    Q_UNUSED(empty);
}

// Saves the entries the way the store does and reads them back through the archive.
bool saveAndLoad(const QMap<QString, QByteArray>& entries, Project* into, QString* error)
{
    // The folder is removed when this function returns. The reading ZipFile is declared later, so
    // it is destroyed before the folder goes.
    QTemporaryDir folder;
    const QString path = folder.filePath("everything.brimlark");
    {
        // The writer has its own scope and is closed before the archive is opened for reading.
        // close() is checked too, because an archive that was not finished does not count as
        // saved.
        ZipFile zip;
        if (!zip.create(path)) {
            return false;
        }
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            if (!zip.add(entry.key(), entry.value())) {
                return false;
            }
        }
        if (!zip.close()) {
            return false;
        }
    }
    // Only ProjectFile::read is given the error text; a failure to create, fill, close or open the
    // archive returns false and leaves the text as it was.
    ZipFile zip;
    return zip.openRead(path) && ProjectFile::read(into, ProjectFile::archiveReader(&zip), error);
}

// Turns a missing asset into a null id, so two missing references compare equal and one missing
// reference fails the comparison without being dereferenced.
template <typename Asset> QUuid idOf(const Asset* asset)
{
    return asset ? asset->id() : QUuid();
}

// A failed QCOMPARE returns from this helper only; the failure is recorded, but the calling test
// goes on. Frame counts are compared before the loop, so a shorter animation is never indexed past
// its end. With sameIds false the frame ids must differ, not merely be allowed to.
void compareFrames(const Animation* read, const Animation* original, bool sameIds)
{
    QCOMPARE(read->id(), original->id());
    QCOMPARE(read->name(), original->name());
    QCOMPARE(read->size(), original->size());
    QCOMPARE(read->delay(), original->delay());
    QCOMPARE(read->frameCount(), original->frameCount());
    for (int i = 0; i < original->frameCount(); ++i) {
        QCOMPARE(read->frame(i)->cells(), original->frame(i)->cells());
        QCOMPARE(read->frame(i)->id() == original->frame(i)->id(), sameIds);
    }
}

// Colour tables are compared where a palette gives them; a tile set without a palette is
// stored with a table of zeros.
void compareImages(const QImage& read, const QImage& original, bool tables = true)
{
    QCOMPARE(read.format(), QImage::Format_Indexed8);
    QCOMPARE(read.size(), original.size());
    QCOMPARE(pixelBytes(read), pixelBytes(original));
    if (tables) {
        QCOMPARE(read.colorTable(), original.colorTable());
    }
}

// The text with every sprite-animation frame id put in its place by a placeholder: the only
// values that a reload changes.
QByteArray withoutSpriteFrameIds(QByteArray text)
{
    // The ids are found by parsing, but the replacing is done in the original text, so the
    // comparison still covers key order, spacing and number format.
    const QJsonObject root = QJsonDocument::fromJson(text).object();
    int n = 0;
    for (const QJsonValue& bank : root.value("sprites").toArray()) {
        for (const QJsonValue& animation : bank.toObject().value("animations").toArray()) {
            for (const QJsonValue& frame : animation.toObject().value("frames").toArray()) {
                // The counter runs on across banks and animations, so the nth frame gets the same
                // placeholder in both texts as long as the order is unchanged.
                text.replace(frame.toObject().value("id").toString().toLatin1(),
                             "frame " + QByteArray::number(n++));
            }
        }
    }
    // An empty result means that no frame was found. Two such results would compare equal, which
    // is why the last test also requires a non-empty one.
    return n > 0 ? text : QByteArray();
}

} // namespace

void TestProjectRoundTrip::initTestCase()
{
    buildProject(m_original);
    QStringList unwritable;
    // The true asks for the form that is saved to disk, with the open documents in it. Names of
    // entries that could not be made are collected in unwritable, which must stay empty.
    m_written = ProjectFile::entries(&m_original, true, &unwritable);
    QVERIFY(unwritable.isEmpty());
    QString error;
    QVERIFY2(saveAndLoad(m_written, &m_read, &error), qPrintable(error));
}

void TestProjectRoundTrip::settingsSurvive()
{
    QCOMPARE(m_read.id(), m_original.id());
    QCOMPARE(m_read.name(), QString("Everything"));
    QCOMPARE(m_read.screenSize(), QSize(256, 192));
    QCOMPARE(m_read.playArea(), QRect(8, 16, 240, 160));
    QCOMPARE(m_read.openDocuments(), m_original.openDocuments());
    QCOMPARE(m_read.scratchPaletteId(), m_original.scratchPaletteId());
    QCOMPARE(m_read.scratchPalette()->name(), QString("Dark"));
    // The scratch image has no colour table: it comes back with its pixel values, indexed.
    const QImage scratch = m_read.scratchImage();
    QCOMPARE(scratch.format(), QImage::Format_Indexed8);
    QCOMPARE(pixelBytes(scratch), pixelBytes(m_original.scratchImage()));
}

void TestProjectRoundTrip::palettesSurvive()
{
    // The count is checked first, since QCOMPARE leaves the test on a mismatch and so keeps at(p)
    // within the list. The other tests rely on the same order.
    QCOMPARE(m_read.palettes().size(), 2);
    for (int p = 0; p < 2; ++p) {
        const Palette* read = m_read.palettes().at(p);
        const Palette* original = m_original.palettes().at(p);
        QCOMPARE(read->id(), original->id());
        QCOMPARE(read->name(), original->name());
        QCOMPARE(read->transparentIndex(), original->transparentIndex());
        for (int i = 0; i < Palette::Size; ++i) {
            QCOMPARE(read->rawColour(i), original->rawColour(i));
        }
    }
    // Fixed values, in addition to comparing the projects, catch a setting that never took effect
    // in either of them.
    QCOMPARE(m_read.palettes().first()->transparentIndex(), 227);
    QVERIFY(m_read.palettes().first()->priority(17));
}

void TestProjectRoundTrip::tileSetsSurvive()
{
    QCOMPARE(m_read.tileSets().size(), 2);
    for (int s = 0; s < 2; ++s) {
        const TileSet* read = m_read.tileSets().at(s);
        const TileSet* original = m_original.tileSets().at(s);
        QCOMPARE(read->id(), original->id());
        QCOMPARE(read->name(), original->name());
        QCOMPARE(read->hiRes(), original->hiRes());
        QCOMPARE(read->paletteId(), original->paletteId());
        QCOMPARE(read->count(), original->count());
        for (int i = 0; i < original->count(); ++i) {
            QCOMPARE(read->tile(i)->offset(), original->tile(i)->offset());
            QCOMPARE(read->tile(i)->attributes(), original->tile(i)->attributes());
            QCOMPARE(read->tile(i)->value(), original->tile(i)->value());
            // The palette pointer serves as the tables flag: it is false for the Loose set, whose
            // colour table is not compared.
            compareImages(*read->tileImage(i), *original->tileImage(i), original->palette());
        }
    }
    QVERIFY(m_read.tileSets().first()->hiRes());
    QVERIFY(!m_read.tileSets().at(1)->palette());
}

void TestProjectRoundTrip::mapsSurvive()
{
    QCOMPARE(m_read.maps().size(), 2);
    for (int m = 0; m < 2; ++m) {
        const Map* read = m_read.maps().at(m);
        const Map* original = m_original.maps().at(m);
        QCOMPARE(read->id(), original->id());
        QCOMPARE(read->name(), original->name());
        QCOMPARE(read->tileSetId(), original->tileSetId());
        // The stored id and the resolved object are compared separately: an id can come back right
        // while the link to the loaded tile set is missing.
        QCOMPARE(idOf(read->tileSet()), idOf(original->tileSet()));
        QCOMPARE(read->gridVisible(), original->gridVisible());
        QCOMPARE(read->tileTransparencyIndex(), original->tileTransparencyIndex());
        QCOMPARE(read->backgroundTileIndex(), original->backgroundTileIndex());
        QCOMPARE(read->spriteLayerVisible(), original->spriteLayerVisible());
        QCOMPARE(read->tileLayer()->isVisible(), original->tileLayer()->isVisible());
        QCOMPARE(read->objectLayer()->isVisible(), original->objectLayer()->isVisible());
        // Both layers: the tile layer from its entry, the object layer stamped from the placed
        // blocks (the original shows the first frame of each, as a placement does).
        QCOMPARE(read->state(), original->state());
    }
    const Map* level = m_read.maps().first();
    QCOMPARE(level->sprites().size(), 2);
    QCOMPARE(level->animatedBlocks()->list().size(), 2);
    QCOMPARE(level->animatedBlocks()->list().first()->startFrame(), 1);
    // {1, 2} is where the door was placed, so a set cell there shows that loading stamped the
    // block onto the object layer.
    QCOMPARE(level->objectLayer()->cellAt({1, 2}).set, true);
    QVERIFY(!level->tileLayer()->isVisible() && level->objectLayer()->isVisible());
    QVERIFY(!m_read.maps().at(1)->tileSet());
}

void TestProjectRoundTrip::blockListsSurvive()
{
    QCOMPARE(m_read.blockLists().size(), 2);
    for (int b = 0; b < 2; ++b) {
        const MapObjects* read = m_read.blockLists().at(b);
        const MapObjects* original = m_original.blockLists().at(b);
        QCOMPARE(read->id(), original->id());
        QCOMPARE(read->name(), original->name());
        QCOMPARE(idOf(read->tileSet().data()), idOf(original->tileSet().data()));
        QCOMPARE(read->animations().size(), original->animations().size());
        for (int a = 0; a < original->animations().size(); ++a) {
            const TileAnimation* animation = read->animations().at(a);
            QCOMPARE(animation->mapObjectType(), original->animations().at(a)->mapObjectType());
            // Each loaded animation must point to the tile set of its own list within the loaded
            // project.
            QCOMPARE(animation->tileSet().data(), read->tileSet().data());
            compareFrames(animation, original->animations().at(a), true);
        }
    }
    QCOMPARE(m_read.blockLists().first()->animations().first()->mapObjectType(),
             HorizontalPlatform);
}

void TestProjectRoundTrip::spriteBanksSurvive()
{
    QCOMPARE(m_read.spriteBanks().size(), 2);
    for (int s = 0; s < 2; ++s) {
        const SpriteBank* read = m_read.spriteBanks().at(s);
        const SpriteBank* original = m_original.spriteBanks().at(s);
        QCOMPARE(read->id(), original->id());
        QCOMPARE(read->name(), original->name());
        QCOMPARE(idOf(read->palette().data()), idOf(original->palette().data()));
        QCOMPARE(read->transparency(), original->transparency());
        QCOMPARE(read->depth(), original->depth());
        QCOMPARE(read->offsets(), original->offsets());
        QCOMPARE(read->count(), original->count());
        // Colour tables are compared here even for Props, which has no palette, as compareImages
        // does so by default.
        compareImages(read->sheet(), original->sheet());
        QCOMPARE(read->animations().size(), original->animations().size());
        for (int a = 0; a < original->animations().size(); ++a) {
            // Sprite-animation frames get new ids on every load.
            compareFrames(read->animations().at(a), original->animations().at(a), false);
        }
    }
    QCOMPARE(m_read.spriteBanks().first()->depth(), int(Brimlark::FourBit));
    QCOMPARE(m_read.spriteBanks().at(1)->depth(), int(Brimlark::EightBit));
}

void TestProjectRoundTrip::imagesSurvive()
{
    QCOMPARE(m_read.images().size(), 4);
    for (int i = 0; i < 4; ++i) {
        const Image* read = m_read.images().at(i);
        const Image* original = m_original.images().at(i);
        QCOMPARE(read->id(), original->id());
        QCOMPARE(read->name(), original->name());
        QCOMPARE(read->mode(), original->mode());
        QCOMPARE(read->paletteId(), original->paletteId());
        compareImages(read->image(), original->image());
    }
}

void TestProjectRoundTrip::writingAgainGivesTheSameArchive()
{
    const QMap<QString, QByteArray> again = ProjectFile::entries(&m_read, true);
    QCOMPARE(again.keys(), m_written.keys());
    for (const QString& name : m_written.keys()) {
        // project.json is compared on its own below, because it holds the frame ids that change on
        // loading.
        if (name != ProjectFile::projectJsonName) {
            QVERIFY2(again.value(name) == m_written.value(name), qPrintable(name));
        }
    }
    const QByteArray first = m_written.value(ProjectFile::projectJsonName);
    const QByteArray second = again.value(ProjectFile::projectJsonName);
    QVERIFY(first != second); // the sprite frames' ids
    QCOMPARE(withoutSpriteFrameIds(second), withoutSpriteFrameIds(first));
    QVERIFY(!withoutSpriteFrameIds(first).isEmpty());
}

// The guiless main is enough, since QImage works without a window system. The generated moc file
// has to be included at the end because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestProjectRoundTrip)
#include "tst_projectroundtrip.moc"
