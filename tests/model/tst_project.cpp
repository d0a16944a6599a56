/*
 * Exercises a project as the owner of palettes, tile sets, maps, block lists, sprite banks and
 * images. Each test builds its own Project, works on it through its public methods and checks
 * returned pointers, lists and signals. Log turns messages and creation signals into text lines in
 * one list, so the order between different signals can be compared. Many results are held in
 * QPointer, which becomes null when its object is destroyed, so a test can check a deletion
 * through the variable it already has.
 */
#include "model/image.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spritebank.h"
#include "model/tilemap.h"
#include "model/tileset.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Records every message and creation signal of a project in the order they come.
struct Log
{
    // The lambdas capture this without a context object, so they stay connected as long as the
    // project lives, and a copy of a Log would receive nothing. A Log records only what comes
    // after its construction, so tests place it behind any setup they want to leave out.
    explicit Log(Project* project)
    {
        QObject::connect(project, &Project::showMessage, [this](const QString& text, int time) {
            // The display time goes into the line too, so a changed duration fails a comparison
            // just as a changed text does.
            lines << QStringLiteral("message %1 %2").arg(text).arg(time);
        });
        // The name is read while the signal is being handled, so an object must be named before
        // the project announces it. The same holds for the connections below.
        QObject::connect(project, &Project::paletteCreated,
                         [this](QPointer<Palette> p) { lines << "palette " + p->name(); });
        QObject::connect(project, &Project::tilesetCreated,
                         [this](QPointer<TileSet> t) { lines << "tileset " + t->name(); });
        QObject::connect(project, &Project::mapCreated,
                         [this](QPointer<Map> m) { lines << "map " + m->name(); });
        QObject::connect(project, &Project::blocksCreated,
                         [this](QPointer<MapObjects> b) { lines << "blocks " + b->name(); });
        QObject::connect(project, &Project::spritesCreated,
                         [this](QPointer<SpriteBank> s) { lines << "sprites " + s->name(); });
        QObject::connect(project, &Project::imageCreated,
                         [this](QPointer<Image> i) { lines << "image " + i->name(); });
    }
    QStringList lines;
};

// Reads all 256 raw colours, so one comparison covers a whole palette. Other properties, such as
// the transparent index, are not included.
QList<ushort> words(const Palette& palette)
{
    QList<ushort> result;
    for (int i = 0; i < 256; ++i) {
        result.append(palette.rawColour(i));
    }
    return result;
}

// A dead pointer still gives an entry, so length and positions stay comparable and a failure
// prints readable text instead of crashing on a null pointer.
template <typename T> QStringList names(const QList<QPointer<T>>& assets)
{
    QStringList result;
    for (const QPointer<T>& asset : assets) {
        result.append(asset ? asset->name() : QStringLiteral("<gone>"));
    }
    return result;
}

} // namespace

class TestProject : public QObject
{
    Q_OBJECT

private slots:
    void newProjectDefaults()
    {
        Project project;
        QCOMPARE(project.name(), QStringLiteral("untitled"));
        QVERIFY(!project.id().isNull());
        QCOMPARE(project.screenSize(), QSize(320, 256));
        QCOMPARE(project.playArea(), QRect(0, 0, 320, 256));
        const QImage scratch = project.scratchImage();
        QCOMPARE(scratch.size(), QSize(256, 192));
        QCOMPARE(scratch.format(), QImage::Format_Indexed8);
        // The bottom right corner of a 256 by 192 image, so the last pixel is cleared as well.
        QCOMPARE(scratch.pixelIndex(255, 191), 0);
        QVERIFY(project.scratchPaletteId().isNull());
        QVERIFY(project.scratchPalette().isNull());
        QVERIFY(project.palettes().isEmpty() && project.tileSets().isEmpty());
        QVERIFY(project.maps().isEmpty() && project.images().isEmpty());
        QVERIFY(project.spriteBanks().isEmpty() && project.blockLists().isEmpty());
        QVERIFY(project.openDocuments().isEmpty());
    }

    void createPaletteFills_data()
    {
        // The action is stored as a number and cast to CreateAction in the test. The expected
        // column names the way the test builds its reference palette.
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("withSource");
        QTest::addColumn<QString>("expected");
        QTest::newRow("copy named source") << 1 << true << "source";
        // With no source id the copy falls back to the palette added last, not the first one.
        QTest::newRow("copy last added") << 1 << false << "last";
        QTest::newRow("standard") << 2 << false << "standard";
        // This row and the next pass a source that must be ignored: the result is black although
        // the source has 0x1234 in entry 7.
        QTest::newRow("blank") << 3 << true << "black";
        QTest::newRow("none") << 0 << true << "black";
    }
    void createPaletteFills()
    {
        QFETCH(int, action);
        QFETCH(bool, withSource);
        QFETCH(QString, expected);
        Project project;
        const QPointer<Palette> source = project.createPalette(CreateAction::Blank, "source");
        // Entry 7 differs between the two palettes, so the comparison can tell which one was
        // copied.
        source->setRawColour(7, 0x1234);
        const QPointer<Palette> last = project.createPalette(CreateAction::Blank, "last");
        last->setRawColour(7, 0x4321);

        const QPointer<Palette> palette =
            project.createPalette(CreateAction(action), "new", withSource ? source->id() : QUuid());
        QVERIFY(palette);
        QCOMPARE(palette->name(), QStringLiteral("new"));
        QCOMPARE(palette->parent(), &project);
        // Stays as constructed when black is expected, so a fresh Palette defines what black means
        // here.
        Palette reference;
        if (expected == u"source") {
            reference.copyFrom(source);
        } else if (expected == u"last") {
            reference.copyFrom(last);
        } else if (expected == u"standard") {
            reference.setStandardNext();
        }
        QCOMPARE(words(*palette), words(reference));
    }

    void copyWithoutAnyPaletteIsBlack()
    {
        Project project;
        // There is neither a source id nor an earlier palette to fall back to, so the new palette
        // keeps its initial colours instead of the creation failing.
        const QPointer<Palette> palette = project.createPalette(CreateAction::CopyColours, "p");
        QCOMPARE(words(*palette), words(Palette()));
    }

    void createPaletteAnnounces()
    {
        Project project;
        Log log(&project);
        project.createPalette(CreateAction::Blank, "Greens");
        // The message comes before the creation signal, and 2500 is its time argument.
        QCOMPARE(log.lines,
                 QStringList({"message New palette added: Greens 2500", "palette Greens"}));
    }

    void createTileSetMakesPaletteFirst()
    {
        Project project;
        Log log(&project);
        // A null palette id makes the project create a palette under the name of the set.
        const QPointer<TileSet> set = project.createTileSet("Rocks", QUuid());
        // The palette is fully announced before the set, so a listener to tilesetCreated has
        // already heard of the palette that the set refers to.
        QCOMPARE(log.lines,
                 QStringList({"message New palette added: Rocks 2500", "palette Rocks",
                              "message New tile set added: Rocks 2500", "tileset Rocks"}));
        // No count was passed, so 512 tiles and normal resolution are the defaults.
        QCOMPARE(set->count(), 512);
        QVERIFY(!set->hiRes());
        QCOMPARE(project.palettes().size(), 1);
        QCOMPARE(set->paletteId(), project.palettes().first()->id());
        QCOMPARE(set->parent(), &project);
    }

    void tileSetsChangedListsEverySet()
    {
        Project project;
        const QPointer<Palette> palette = project.createPalette(CreateAction::Blank, "p");
        project.createTileSet("one", palette->id(), 4);
        // Starts after the first set exists, so the count of 1 belongs to the second set alone,
        // while the payload must list both.
        QSignalSpy spy(&project, &Project::tileSetsChanged);
        const QPointer<TileSet> two = project.createTileSet("two", palette->id(), 4, true);
        QVERIFY(two->hiRes());
        QCOMPARE(spy.count(), 1);
        // The signal carries a hash from set id to name with the full current state, not just the
        // addition.
        const auto list = spy.at(0).at(0).value<QHash<QUuid, QString>>();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.value(two->id()), QStringLiteral("two"));
    }

    void createMapWithUnknownTileSet()
    {
        Project project;
        Log log(&project);
        // The random id matches no tile set. The map is created all the same and simply has none.
        const QPointer<Map> map = project.createMap("World", QUuid::createUuid(), QSize(6, 4));
        QVERIFY(map);
        // createMap sends only the creation signal; the message for a new map comes from addMap,
        // as addAnnounces shows.
        QCOMPARE(log.lines, QStringList({"map World"}));
        QVERIFY(!map->tileSet());
        QCOMPARE(map->tileLayer()->size(), QSize(6, 4));
        QCOMPARE(map->objectLayer()->size(), QSize(6, 4));
        QVERIFY(map->tileLayer()->isVisible());
        QVERIFY(!map->objectLayer()->isVisible());
        // The layers belong to the project, not to the map.
        QCOMPARE(map->tileLayer()->parent(), &project);
        // Fetched before the deletion, because map is null afterwards and could no longer lead to
        // the layer.
        QPointer<TileMap> layer = map->tileLayer();
        QVERIFY(project.deleteMap(map->id()));
        QVERIFY(!map);
        QVERIFY(layer);
    }

    void createMapBindsTileSet()
    {
        Project project;
        const QPointer<TileSet> set = project.createTileSet("t", QUuid(), 8);
        const QPointer<Map> map = project.createMap("m", set->id(), QSize(3, 3));
        QCOMPARE(map->tileSet(), set.data());
        QCOMPARE(project.map(map->id()), map);
        // A width of 0 is refused with a null result, and the map count below stays at 1, so
        // nothing half made is kept.
        QVERIFY(!project.createMap("empty", set->id(), QSize(0, 3)));
        QCOMPARE(project.maps().size(), 1);
    }

    void createBlockListAndSpriteBankAndImage()
    {
        Project project;
        const QPointer<Palette> palette = project.createPalette(CreateAction::Blank, "p");
        const QPointer<TileSet> set = project.createTileSet("t", palette->id(), 4);
        // Connected after the palette and the tile set are made, so their lines do not appear
        // below.
        Log log(&project);
        const QPointer<MapObjects> blocks = project.createBlockList("Doors", set->id());
        const QPointer<SpriteBank> bank =
            project.createSpriteBank(Brimlark::EightBit, "Hero", palette->id());
        const QPointer<Image> image =
            project.createImage(Brimlark::Layer2_320x256, "Title", palette->id());
        // Only the block list comes with a message; the sprite bank and the image send just their
        // signal.
        QCOMPARE(log.lines, QStringList({"message New block set added: Doors 2500", "blocks Doors",
                                         "sprites Hero", "image Title"}));
        QCOMPARE(blocks->tileSet(), set);
        QCOMPARE(bank->palette(), palette);
        QCOMPARE(bank->depth(), int(Brimlark::EightBit));
        QCOMPARE(image->paletteId(), palette->id());
        // The size follows from the image mode, as no size is passed to createImage.
        QCOMPARE(image->image().size(), QSize(320, 256));
        QCOMPARE(project.blockList(blocks->id()), blocks);
        QCOMPARE(project.spriteBank(bank->id()), bank);
        QCOMPARE(project.image(image->id()), image);
    }

    void createImageRefusesUnknownMode()
    {
        Project project;
        QSignalSpy spy(&project, &Project::imageCreated);
        // The cast makes a value that createImage does not accept. A refusal must leave no trace:
        // null result, empty list and no signal.
        QVERIFY(!project.createImage(Brimlark::ImageMode(7), "bad", QUuid()));
        QVERIFY(project.images().isEmpty());
        QCOMPARE(spy.count(), 0);
    }

    void listsKeepInsertionOrder()
    {
        Project project;
        // The names are in no alphabetical order, so a list sorted by name would fail. Eight
        // entries also make it unlikely that a hash order by id matches by chance.
        const QStringList order{"m", "c", "x", "a", "q", "b", "z", "k"};
        for (const QString& name : order) {
            project.createPalette(CreateAction::Blank, name);
            project.createMap(name, QUuid(), QSize(1, 1));
        }
        QCOMPARE(names(project.palettes()), order);
        QCOMPARE(project.paletteNames(), order);
        QCOMPARE(names(project.maps()), order);
    }

    void addReplacesSameId()
    {
        Project project;
        const QPointer<Palette> first = project.createPalette(CreateAction::Blank, "first");
        const QPointer<Palette> second = project.createPalette(CreateAction::Blank, "second");
        auto* replacement = new Palette(&project);
        // The id has to be set before addPalette, which uses it to find the entry to replace.
        replacement->setId(first->id());
        replacement->setName("replacement");
        project.addPalette(replacement);
        // The replaced palette is deleted by the project, so pointers to it held elsewhere become
        // invalid.
        QVERIFY(!first);
        // The replacement takes the old position instead of going to the end, where the result
        // would be second, replacement.
        QCOMPARE(names(project.palettes()), QStringList({"replacement", "second"}));
        QCOMPARE(project.palette(replacement->id()), replacement);
        // Adding the same object again changes nothing.
        project.addPalette(replacement);
        QCOMPARE(project.palettes().size(), 2);
        // Replacing an entry deletes the old object, so adding the same object again must be told
        // apart or the project would destroy the palette it is keeping.
        QVERIFY(project.palette(replacement->id()));
    }

    void addTakesOwnership()
    {
        Project project;
        // Created without a parent, so addMap has to set it. From then on the project deletes the
        // map, which is why the test does not.
        auto* map = new Map("loose");
        project.addMap(map);
        QCOMPARE(map->parent(), &project);
    }

    void addAnnounces()
    {
        Project project;
        Log log(&project);
        auto* set = new TileSet(2, &project);
        set->setName("S");
        project.addTileSet(set);
        project.addMap(new Map("M", &project));
        auto* blocks = new MapObjects(&project);
        blocks->setName("B");
        project.addBlockList(blocks);
        project.addSpriteBank(new SpriteBank(Brimlark::FourBit, &project));
        project.addImage(new Image(Brimlark::LoRes_128x96, &project));
        // The add methods send messages but no creation signals, so no line such as "tileset S"
        // appears. The sprite bank message has time 0 and no name, and addImage logs nothing.
        QCOMPARE(log.lines,
                 QStringList({"message New tile set added: S 2500", "message New map added: M 2500",
                              "message New block set added: B 2500",
                              "message New Sprite Bank Added 0"}));
    }

    void clonesOfUnknownIdsAreNull()
    {
        Project project;
        Log log(&project);
        const QUuid id = QUuid::createUuid();
        // An unknown id gives null without a message or a new asset, so a caller has to check the
        // result.
        QVERIFY(!project.clonePalette(id));
        QVERIFY(!project.cloneTileSet(id));
        QVERIFY(!project.cloneMap(id));
        QVERIFY(log.lines.isEmpty());
        QVERIFY(project.palettes().isEmpty());
    }

    void clonePaletteKeepsColoursAndTransparency()
    {
        Project project;
        const QPointer<Palette> source = project.createPalette(CreateAction::StandardNext, "Sky");
        source->setTransparentIndex(227);
        const QPointer<Palette> copy = project.clonePalette(source->id());
        QCOMPARE(copy->name(), QStringLiteral("Sky (copy)"));
        QCOMPARE(words(*copy), words(*source));
        // Checked on its own because words reads only the colours.
        QCOMPARE(copy->transparentIndex(), 227);
        // A clone needs a new id: with the same one, adding it would replace and delete its
        // source.
        QVERIFY(copy->id() != source->id());
        // The suffix is appended to whatever name the source has, so a clone of a clone carries it
        // twice.
        QCOMPARE(project.clonePalette(copy->id())->name(), QStringLiteral("Sky (copy) (copy)"));
    }

    void cloneTileSetKeepsTilesAndHiRes()
    {
        Project project;
        const QPointer<Palette> palette = project.createPalette(CreateAction::Blank, "p");
        const QPointer<TileSet> source = project.createTileSet("Hi", palette->id(), 3, true);
        // Tile 2 is the last of the three, so the per-tile offsets must be copied to the end.
        source->setPaletteOffset(2, 5);
        const QPointer<TileSet> copy = project.cloneTileSet(source->id());
        QCOMPARE(copy->name(), QStringLiteral("Hi (copy)"));
        QCOMPARE(copy->count(), 3);
        QCOMPARE(copy->paletteOffset(2), 5);
        QVERIFY(copy->hiRes());
        QCOMPARE(copy->paletteId(), palette->id());
        // The clone refers to the palette of its source. Passing a null id on to createTileSet
        // would have made a second palette.
        QCOMPARE(project.palettes().size(), 1);
    }

    void cloneMapCopiesTileLayer()
    {
        Project project;
        const QPointer<TileSet> set = project.createTileSet("t", QUuid(), 8);
        const QPointer<Map> source = project.createMap("Cave", set->id(), QSize(3, 2));
        TileMap::TileData cell;
        cell.index = 4;
        cell.flip = true;
        cell.set = true;
        // (2, 1) is the last cell of a 3 by 2 map, so a copy that stops short in either direction
        // fails.
        source->setTile(QPoint(2, 1), cell);
        const QPointer<Map> copy = project.cloneMap(source->id());
        QCOMPARE(copy->name(), QStringLiteral("Cave (copy)"));
        QCOMPARE(copy->tileSet(), set.data());
        QCOMPARE(copy->tileLayer()->size(), QSize(3, 2));
        QCOMPARE(copy->tileLayer()->cellAt(QPoint(2, 1)), cell);
        QCOMPARE(copy->tileLayer()->cells(), source->tileLayer()->cells());
        // Equal cells are not enough: with a shared layer, an edit of one map would show in the
        // other.
        QVERIFY(copy->tileLayer() != source->tileLayer());
    }

    void deletePaletteRefusals_data()
    {
        // The user column names what refers to the palette; an empty text means nothing does.
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("unused") << "" << true;
        QTest::newRow("scratch") << "scratch" << false;
        QTest::newRow("tile set") << "tileset" << false;
        QTest::newRow("sprite bank") << "sprites" << false;
        QTest::newRow("image") << "image" << false;
    }
    void deletePaletteRefusals()
    {
        QFETCH(QString, user);
        QFETCH(bool, deleted);
        Project project;
        const QPointer<Palette> palette = project.createPalette(CreateAction::Blank, "p");
        if (user == u"scratch") {
            project.setScratchPalette(palette);
            QCOMPARE(project.scratchPalette(), palette);
        } else if (user == u"tileset") {
            project.createTileSet("t", palette->id(), 1);
        } else if (user == u"sprites") {
            project.createSpriteBank(Brimlark::FourBit, "s", palette->id());
        } else if (user == u"image") {
            project.createImage(Brimlark::LoRes_128x96, "i", palette->id());
        }
        // The return value, the pointer and the list must agree: a refusal returns false and
        // leaves the palette alive and listed.
        QCOMPARE(project.deletePalette(palette->id()), deleted);
        QCOMPARE(palette.isNull(), deleted);
        QCOMPARE(project.palettes().size(), deleted ? 0 : 1);
    }

    void deleteTileSetRefusedWhileMapUsesIt()
    {
        Project project;
        const QPointer<TileSet> used = project.createTileSet("used", QUuid(), 1);
        const QPointer<TileSet> blocksOnly = project.createTileSet("blocks", QUuid(), 1);
        const QPointer<Map> map = project.createMap("m", used->id(), QSize(1, 1));
        // Using a tile set in a block list does not protect it, while using it in a map does.
        project.createBlockList("b", blocksOnly->id());
        QVERIFY(!project.deleteTileSet(used->id()));
        QVERIFY(used);
        QVERIFY(project.deleteTileSet(blocksOnly->id()));
        QVERIFY(!blocksOnly);
        // Nothing about the refusal is remembered: once the map is gone, the same deletion
        // succeeds.
        QVERIFY(project.deleteMap(map->id()));
        QVERIFY(project.deleteTileSet(used->id()));
        QVERIFY(project.tileSets().isEmpty());
    }

    void deleteBlocksRefusedWhileMapUsesTileSet()
    {
        Project project;
        const QPointer<TileSet> set = project.createTileSet("t", QUuid(), 1);
        const QPointer<MapObjects> blocks = project.createBlockList("b", set->id());
        const QPointer<Map> map = project.createMap("m", set->id(), QSize(1, 1));
        // The map has no direct link to the block list here. The deletion is refused because both
        // use the same tile set.
        QVERIFY(!project.deleteBlocks(blocks->id()));
        QVERIFY(blocks);
        project.deleteMap(map->id());
        QVERIFY(project.deleteBlocks(blocks->id()));
        QVERIFY(!blocks);
    }

    void deleteUnknownIdChangesNothing()
    {
        Project project;
        project.createPalette(CreateAction::Blank, "p");
        const QUuid id = QUuid::createUuid();
        // An unknown id counts as success, so false from these methods tells of an asset still in
        // use, not of a missing one.
        QVERIFY(project.deletePalette(id));
        QVERIFY(project.deleteTileSet(id));
        QVERIFY(project.deleteBlocks(id));
        QVERIFY(project.deleteMap(id));
        QVERIFY(project.deleteSpriteBank(id));
        QCOMPARE(project.palettes().size(), 1);
    }

    void lookupsDoNotAdd()
    {
        Project project;
        const QUuid id = QUuid::createUuid();
        // A lookup must not insert a null entry for the missing key, as the index operator of a
        // QHash would; the empty lists below show that.
        QVERIFY(!project.palette(id));
        QVERIFY(!project.map(id));
        QVERIFY(!project.image(id));
        QVERIFY(project.palettes().isEmpty());
        QVERIFY(project.maps().isEmpty());
        // The id of an absent palette may be stored. Only the lookup through scratchPalette then
        // gives null.
        project.setScratchPaletteId(id);
        QVERIFY(!project.scratchPalette());
    }

    void spriteEditsRenumberMaps()
    {
        Project project;
        const QPointer<SpriteBank> bank = project.createSpriteBank(Brimlark::EightBit, "s", {});
        for (int i = 0; i < 3; ++i) {
            bank->addSprite();
        }
        const QPointer<Map> map = project.createMap("m", QUuid(), QSize(4, 4));
        // Placement i shows sprite i at first, so the lists below read directly as old number to
        // new number. The map is not touched again; its numbers change only through edits of the
        // bank.
        for (int i = 0; i < 4; ++i) {
            Map::PlacedSprite placed;
            placed.bank = bank->id();
            placed.sprite = i;
            map->addSprite(placed);
        }
        // Sprite 0 moves to position 2, sprites 1 and 2 step down by one, and 3 lies outside the
        // moved range: 0, 1, 2, 3 become 2, 0, 1, 3.
        bank->moveSprite(0, 2);
        QList<int> indices;
        for (const Map::PlacedSprite& placed : map->sprites()) {
            indices << placed.sprite;
        }
        QCOMPARE(indices, QList<int>({2, 0, 1, 3}));
        // The placement that shows sprite 1 is removed, and numbers above 1 drop by one: 2, 0, 1,
        // 3 become 1, 0, 2.
        bank->deleteSprite(1);
        indices.clear();
        for (const Map::PlacedSprite& placed : map->sprites()) {
            indices << placed.sprite;
        }
        QCOMPARE(indices, QList<int>({1, 0, 2}));
    }

    void addingBankTwiceRenumbersOnce()
    {
        Project project;
        auto* bank = new SpriteBank(Brimlark::EightBit, &project);
        bank->addSprite();
        bank->addSprite();
        project.addSpriteBank(bank);
        // The second add must not make the maps react twice to each edit of the bank.
        project.addSpriteBank(bank);
        const QPointer<Map> map = project.createMap("m", QUuid(), QSize(1, 1));
        Map::PlacedSprite placed;
        placed.bank = bank->id();
        placed.sprite = 2;
        map->addSprite(placed);
        bank->deleteSprite(0);
        // Deleting sprite 0 takes the placement from 2 to 1. Renumbering it twice would give 0.
        QCOMPARE(map->sprites().first().sprite, 1);
    }

    void destructionDeletesAssets()
    {
        // Declared outside the block, so the pointers can still be read after the project is
        // destroyed.
        QPointer<Map> map;
        QPointer<TileSet> set;
        QPointer<Palette> palette;
        QPointer<Image> image;
        {
            Project project;
            palette = project.createPalette(CreateAction::Blank, "p");
            set = project.createTileSet("t", palette->id(), 1);
            map = project.createMap("m", set->id(), QSize(1, 1));
            image = project.createImage(Brimlark::LoRes_128x96, "i", palette->id());
        }
        // None of the assets is deleted by hand, so the project alone must have destroyed them.
        QVERIFY(!map && !set && !palette && !image);
    }
};

QTEST_GUILESS_MAIN(TestProject)
#include "tst_project.moc"
