/*
 * Edits a small project and checks which undo steps EditRecorder puts on which stack, and what
 * undo and redo then write back. For an edit to a palette, tile set, sprite bank or block list,
 * the recorder asks the provider in Stacks for the stack of the owner's id and adds a step there.
 * Each test builds its own ProjectFixture, so the stacks start empty. Sprite edits sit between
 * beginStructureChange and endStructureChange, and an animation made after the recorder needs a
 * turn of the event loop before its edits are recorded.
 */
#include "model/editrecorder.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spriteanim.h"
#include "model/spritebank.h"
#include "model/tile.h"
#include "model/tileanimation.h"
#include "model/tileset.h"

#include "../spritefixtures.h"

#include <QCoreApplication>
#include <QTest>
#include <QUndoStack>

#include <map>
#include <memory>

namespace {

// One undo stack per owner id, made on first use, as the document controller keeps them.
struct Stacks
{
    // Owned here and not by the recorder, so the steps are still there to undo after the recorder
    // is gone.
    std::map<QUuid, std::unique_ptr<QUndoStack>> byId;
    // Ids in the order they were asked for, repeats and refused requests included, so a test can
    // check the exact sequence.
    QList<QUuid> asked;
    // While true, the provider answers null and creates no entry for the id.
    bool refuse = false;

    // The returned function keeps a pointer to this object, so the Stacks must stay in place and
    // outlive the holder of the function. In ProjectFixture the recorder is declared last and so
    // is destroyed first.
    std::function<QUndoStack*(const QUuid&)> provider()
    {
        return [this](const QUuid& id) -> QUndoStack* {
            asked.append(id);
            if (refuse)
                return nullptr;
            // operator[] inserts an empty pointer for a new id, which is filled below; later
            // requests get the same stack with its history.
            std::unique_ptr<QUndoStack>& stack = byId[id];
            if (!stack)
                stack = std::make_unique<QUndoStack>();
            return stack.get();
        };
    }

    // Looks up with find instead of operator[], so that checking for a stack does not create one.
    // Null means that no request for this id has been granted.
    QUndoStack* stack(const QUuid& id) const
    {
        const auto found = byId.find(id);
        return found == byId.end() ? nullptr : found->second.get();
    }

    int count(const QUuid& id) const
    {
        const QUndoStack* found = stack(id);
        return found ? found->count() : 0;
    }

    // Counts steps, not stacks, over all owners. If it equals the count of one stack, no other
    // owner got a step. Undone steps still count, since QUndoStack keeps them for redo.
    int total() const
    {
        int sum = 0;
        for (const auto& entry : byId)
            sum += entry.second->count();
        return sum;
    }
};

TileMap::TileData cell(int index)
{
    return TileMap::TileData{index, false, false, false, 0, true};
}

// Used for both the setup and the expected lists, so the fields left at their defaults match when
// placements are compared.
Map::PlacedSprite single(const QUuid& bank, int sprite, int x)
{
    Map::PlacedSprite placement;
    placement.bank = bank;
    placement.sprite = sprite;
    placement.pos = QPoint(x, 0);
    return placement;
}

// A project of one palette, one 8-tile set used by two maps and one block list, and one
// 4-sprite bank whose sprites are placed on the first map. Every tile carries its number as
// its value and every sprite its number + 1 as its pixels, so that moves can be followed.
struct ProjectFixture
{
    Project project;
    Stacks stacks;
    QPointer<Palette> palette;
    QPointer<TileSet> tiles;
    QPointer<Map> first;
    QPointer<Map> second;
    QPointer<MapObjects> blocks;
    QPointer<TileAnimation> block;
    QPointer<SpriteBank> bank;
    // Turns null when the object is destroyed, which lets a test see that deleteAnimation really
    // removed it.
    QPointer<SpriteAnim> walk;
    // Belongs to no bank created here. The placement that uses it must not be touched by changes
    // to the fixture's own bank.
    QUuid otherBank = QUuid(QStringLiteral("{0b0b0b0b-0000-4000-8000-000000000001}"));
    std::unique_ptr<EditRecorder> recorder;

    ProjectFixture()
    {
        palette = project.createPalette(CreateAction::StandardNext, QStringLiteral("colours"));
        tiles = project.createTileSet(QStringLiteral("tiles"), palette->id(), 8);
        for (int i = 0; i < tiles->count(); ++i)
            tiles->tile(i)->setValue(i);
        first = project.createMap(QStringLiteral("first"), tiles->id(), QSize(4, 2));
        second = project.createMap(QStringLiteral("second"), tiles->id(), QSize(4, 2));
        // Row 0 of first reads 0, 1, 2, 3 and row 1 of second reads 3, 2, 1, 0, so a restore that
        // mixed up the two maps would show.
        for (int x = 0; x < 4; ++x) {
            first->setTile(QPoint(x, 0), cell(x));
            second->setTile(QPoint(x, 1), cell(3 - x));
        }
        blocks = project.createBlockList(QStringLiteral("blocks"), tiles->id());
        block = blocks->createAnimation(QStringLiteral("door"));
        block->setWidth(2);
        block->addFrame();
        // Tiles 0 and 3 are the two ends of the move in the tile set test, so that test also
        // covers indices stored in block frames.
        block->frame(0)->setIndex(0, 0, 0);
        block->frame(0)->setIndex(0, 1, 3);

        bank =
            project.createSpriteBank(Brimlark::EightBit, QStringLiteral("sprites"), palette->id());
        // A new bank already holds one sprite, so three more make four.
        for (int i = 1; i < 4; ++i)
            bank->addSprite();
        for (int i = 0; i < 4; ++i)
            bank->setImage(i, filledSprite(i + 1));
        walk = bank->createAnimation();
        walk->frame(0)->setIndex(0, 0, 3);
        // Sprites 0 to 3 land at x 0, 16, 32 and 48. The two placements added after them also name
        // sprite 2, but one carries an animation and the other another bank.
        for (int i = 0; i < 4; ++i)
            first->addSprite(single(bank->id(), i, i * 16));
        Map::PlacedSprite animated = single(bank->id(), 2, 100);
        animated.animation = walk->id();
        first->addSprite(animated);
        first->addSprite(single(otherBank, 2, 120));

        // Made last, so that the setup above records nothing and its result is the state that undo
        // returns to.
        recorder = std::make_unique<EditRecorder>(&project, stacks.provider());
    }

    QList<int> tileValues() const
    {
        QList<int> values;
        for (int i = 0; i < tiles->count(); ++i)
            values.append(tiles->tile(i)->value());
        return values;
    }

    static QList<int> row(const Map* map, int y)
    {
        QList<int> indices;
        for (int x = 0; x < 4; ++x)
            indices.append(map->tileLayer()->cellAt(QPoint(x, y)).index);
        return indices;
    }

    QList<int> blockCells() const
    {
        return {block->frame(0)->cell(0, 0).index, block->frame(0)->cell(0, 1).index};
    }

    // One pixel is enough to tell the sprites apart. The list starts as 1, 2, 3, 4.
    QList<int> sprites() const
    {
        QList<int> values;
        for (int i = 0; i < bank->count(); ++i)
            values.append(bank->spriteImage(i, false, false, false).pixelIndex(0, 0));
        return values;
    }
};

// Passed through the data table as int and cast back in the test's switch.
enum TileOperation { MoveTile, DeleteTile, InsertTile, CopyTile };

} // namespace

class TestEditRecorder : public QObject
{
    Q_OBJECT

private slots:
    void colourEditsBecomeOneStepOnThePaletteStack();
    void refusedColourEditIsLostAndTheNextOneRecorded();
    void tileSetStepRestoresTilesMapsAndBlocks_data();
    void tileSetStepRestoresTilesMapsAndBlocks();
    void tileSetUndoKeepsSpritesPlacedSince();
    void structureChangedAloneRecordsNothing();
    void spriteDeleteUndoBringsBackPlacements();
    void spriteMoveUndoRenumbersPlacementsBack();
    void spriteUndoKeepsPlacementsMadeSince();
    void spriteAnimationEditsMergeOnTheBankStack();
    void equalDelayRecordsNothing();
    void blockTypeChangeIsAFrameEditOfTheBlockList();
    void newAnimationIsRecordedFromTheNextTurn();
    void deletedAnimationLeavesTheBankRecorded();
    void assetsCreatedLaterAreTracked();
    void stepsGoToTheOwnersStack();
    void deferredScanDiesWithTheRecorder();
    void undoAfterRecorderIsGoneWritesNothing();
};

void TestEditRecorder::colourEditsBecomeOneStepOnThePaletteStack()
{
    ProjectFixture f;
    const ushort start = f.palette->rawColour(5);
    f.palette->setColour(5, QColor(255, 0, 0), false);
    const ushort red = f.palette->rawColour(5);
    // This call passes true as its last argument and joins the step of the first edit, so one undo
    // has to go back to start and not to red.
    f.palette->setColour(5, QColor(0, 0, 255), true);
    const ushort blue = f.palette->rawColour(5);

    QUndoStack* stack = f.stacks.stack(f.palette->id());
    QVERIFY(stack);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), QStringLiteral("Colour"));
    // Guards the checks below: if the edits had left the raw value alone, comparing it after undo
    // would prove nothing.
    QVERIFY(red != start && blue != red);

    stack->undo();
    QCOMPARE(f.palette->rawColour(5), start);
    stack->redo();
    QCOMPARE(f.palette->rawColour(5), blue);
    QCOMPARE(f.stacks.total(), 1);
}

void TestEditRecorder::refusedColourEditIsLostAndTheNextOneRecorded()
{
    ProjectFixture f;
    // The palette still changes while the provider refuses; only the step is lost. The green edit
    // must then take red as its old value, so its undo stops at red and not at the colour from
    // before the refusal.
    f.stacks.refuse = true;
    f.palette->setColour(1, QColor(255, 0, 0), false);
    f.stacks.refuse = false;
    const ushort red = f.palette->rawColour(1);
    f.palette->setColour(1, QColor(0, 255, 0), false);

    QUndoStack* stack = f.stacks.stack(f.palette->id());
    QCOMPARE(stack->count(), 1);
    stack->undo();
    QCOMPARE(f.palette->rawColour(1), red);
}

void TestEditRecorder::tileSetStepRestoresTilesMapsAndBlocks_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("text");
    QTest::newRow("move") << int(MoveTile) << QStringLiteral("Move Tile");
    QTest::newRow("delete") << int(DeleteTile) << QStringLiteral("Delete Tile");
    QTest::newRow("insert") << int(InsertTile) << QStringLiteral("Insert Tile");
    // Copies a blank tile onto a blank tile: nothing visible changes, still one step.
    QTest::newRow("copy") << int(CopyTile) << QStringLiteral("Copy Tile");
}

void TestEditRecorder::tileSetStepRestoresTilesMapsAndBlocks()
{
    QFETCH(int, operation);
    QFETCH(QString, text);
    ProjectFixture f;
    const QList<int> values = f.tileValues();
    const QList<int> firstRow = ProjectFixture::row(f.first, 0);
    const QList<int> secondRow = ProjectFixture::row(f.second, 1);
    const QList<int> blockCells = f.blockCells();

    switch (TileOperation(operation)) {
    case MoveTile:
        f.tiles->moveTile(0, 3);
        break;
    case DeleteTile:
        f.tiles->deleteTile(1);
        break;
    case InsertTile:
        f.tiles->insertTile(0);
        break;
    case CopyTile:
        f.tiles->copyTile(5, 6);
        break;
    }
    const QList<int> movedValues = f.tileValues();
    const QList<int> movedFirst = ProjectFixture::row(f.first, 0);
    const QList<int> movedBlocks = f.blockCells();
    // A move, delete or insert has to change both the tile values and the map row, otherwise the
    // undo checks below would pass without anything being restored. The copy is exempt from this.
    if (operation != CopyTile) {
        QVERIFY(movedValues != values);
        QVERIFY(movedFirst != firstRow);
    }

    QUndoStack* stack = f.stacks.stack(f.tiles->id());
    QVERIFY(stack);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), text);
    QCOMPARE(f.stacks.total(), 1);

    stack->undo();
    QCOMPARE(f.tileValues(), values);
    QCOMPARE(ProjectFixture::row(f.first, 0), firstRow);
    QCOMPARE(ProjectFixture::row(f.second, 1), secondRow);
    QCOMPARE(f.blockCells(), blockCells);

    stack->redo();
    QCOMPARE(f.tileValues(), movedValues);
    QCOMPARE(ProjectFixture::row(f.first, 0), movedFirst);
    QCOMPARE(f.blockCells(), movedBlocks);

    // Neither the restores nor the block animations they rewrote recorded anything.
    QCoreApplication::processEvents();
    QCOMPARE(f.stacks.total(), 1);
    QCOMPARE(stack->count(), 1);
}

void TestEditRecorder::tileSetUndoKeepsSpritesPlacedSince()
{
    ProjectFixture f;
    f.tiles->moveTile(0, 3);
    const int placed = f.first->addSprite(single(f.bank->id(), 1, 40));
    const Map::PlacedSprite later = f.first->sprites().at(placed);

    // Undo puts back the map's tile cells but leaves its sprite list alone, so the placement added
    // after the move keeps its index and contents.
    f.stacks.stack(f.tiles->id())->undo();
    QCOMPARE(ProjectFixture::row(f.first, 0), QList<int>({0, 1, 2, 3}));
    QCOMPARE(f.first->sprites().size(), placed + 1);
    QVERIFY(f.first->sprites().at(placed) == later);
}

void TestEditRecorder::structureChangedAloneRecordsNothing()
{
    ProjectFixture f;
    // A signal with no tile change behind it, and an end without a begin, hold nothing to undo, so
    // neither may add a step.
    emit f.tiles->structureChanged(QStringLiteral("Move Tile"));
    f.bank->endStructureChange(QStringLiteral("Delete Sprite"));
    QCOMPARE(f.stacks.total(), 0);
}

void TestEditRecorder::spriteDeleteUndoBringsBackPlacements()
{
    ProjectFixture f;
    const QList<Map::PlacedSprite> placed = f.first->sprites();
    const QList<int> sprites = f.sprites();
    f.bank->beginStructureChange();
    f.bank->deleteSprite(2);
    // The name given here becomes the text of the step.
    f.bank->endStructureChange(QStringLiteral("Delete Sprite"));

    const QList<Map::PlacedSprite> afterDelete = f.first->sprites();
    // Six placements become five: just the plain sprite 2 at x 32 goes. The animated one and the
    // one from the other bank stay, although both name sprite 2.
    QCOMPARE(afterDelete.size(), placed.size() - 1);
    QCOMPARE(afterDelete.at(2).sprite, 2); // was sprite 3
    QCOMPARE(f.sprites(), QList<int>({1, 2, 4}));
    // The walk frame pointed at sprite 3, which the delete shifted down to 2, so the frame index
    // has to follow.
    QCOMPARE(f.walk->frame(0)->cell(0, 0).index, 2);

    QUndoStack* stack = f.stacks.stack(f.bank->id());
    QVERIFY(stack);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), QStringLiteral("Delete Sprite"));
    // The map changed only as a result of the bank edit, so its own stack gets no step.
    QCOMPARE(f.stacks.count(f.first->id()), 0);

    stack->undo();
    QCOMPARE(f.sprites(), sprites);
    QVERIFY(f.first->sprites() == placed);
    QCOMPARE(f.walk->frame(0)->cell(0, 0).index, 3);
    stack->redo();
    QCOMPARE(f.sprites(), QList<int>({1, 2, 4}));
    QVERIFY(f.first->sprites() == afterDelete);
    // Undoing again after a redo shows that the redo also keeps what is needed to bring the
    // removed placement back.
    stack->undo();
    QVERIFY(f.first->sprites() == placed);
    QCOMPARE(f.stacks.total(), 1);
}

void TestEditRecorder::spriteMoveUndoRenumbersPlacementsBack()
{
    ProjectFixture f;
    const QList<Map::PlacedSprite> placed = f.first->sprites();
    f.bank->beginStructureChange();
    // Sprite 1 goes to place 3 and sprites 2 and 3 move down by one, so pixels 1, 2, 3, 4 become
    // 1, 3, 4, 2 and the placement of sprite 1 now names 3.
    f.bank->moveSprite(1, 3);
    f.bank->endStructureChange(QStringLiteral("Move Sprite"));
    const QList<Map::PlacedSprite> moved = f.first->sprites();
    QCOMPARE(f.sprites(), QList<int>({1, 3, 4, 2}));
    QCOMPARE(moved.at(1).sprite, 3);

    QUndoStack* stack = f.stacks.stack(f.bank->id());
    QCOMPARE(stack->text(0), QStringLiteral("Move Sprite"));
    stack->undo();
    QCOMPARE(f.sprites(), QList<int>({1, 2, 3, 4}));
    QVERIFY(f.first->sprites() == placed);
    stack->redo();
    QVERIFY(f.first->sprites() == moved);
}

void TestEditRecorder::spriteUndoKeepsPlacementsMadeSince()
{
    ProjectFixture f;
    const QList<Map::PlacedSprite> placed = f.first->sprites();
    f.bank->beginStructureChange();
    f.bank->deleteSprite(2);
    f.bank->endStructureChange(QStringLiteral("Delete Sprite"));
    // Placed after the delete: sprite 2 is now the one that was sprite 3 (pixels 4).
    f.first->addSprite(single(f.bank->id(), 2, 200));
    f.second->addSprite(single(f.bank->id(), 0, 8));

    // With the old sprite 2 back in its slot, the sprite placed at x 200 is number 3 again. Undo
    // therefore has to renumber that placement; writing back the old list would drop it.
    f.stacks.stack(f.bank->id())->undo();
    QList<Map::PlacedSprite> expected = placed;
    expected.append(single(f.bank->id(), 3, 200));
    QVERIFY(f.first->sprites() == expected);
    QCOMPARE(f.sprites().at(f.first->sprites().last().sprite), 4);
    // Sprite 0 lies below the deleted one, so its number holds and the second map stays as it is.
    QVERIFY(f.second->sprites() == QList<Map::PlacedSprite>({single(f.bank->id(), 0, 8)}));

    // Redo deletes sprite 2 again with what was placed of it since; undo brings all back.
    f.first->addSprite(single(f.bank->id(), 2, 220));
    f.stacks.stack(f.bank->id())->redo();
    // Eight placements before the redo, less those at x 32 and x 220, leave six, which is the size
    // of the original list.
    QCOMPARE(f.first->sprites().size(), placed.size());
    f.stacks.stack(f.bank->id())->undo();
    expected.append(single(f.bank->id(), 2, 220));
    QVERIFY(f.first->sprites() == expected);
}

void TestEditRecorder::spriteAnimationEditsMergeOnTheBankStack()
{
    ProjectFixture f;
    const int delay = f.walk->delay();
    f.walk->setDelay(delay + 1);
    f.walk->setDelay(delay + 2);

    QUndoStack* stack = f.stacks.stack(f.bank->id());
    QVERIFY(stack);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), QStringLiteral("Edit Frames"));
    // QUndoStack tries to merge two commands only when their ids are equal and not -1. Frame edits
    // of a bank carry 1003, those of a block list 1002.
    QCOMPARE(stack->command(0)->id(), 1003);

    stack->undo();
    QCOMPARE(f.walk->delay(), delay);
    stack->redo();
    QCOMPARE(f.walk->delay(), delay + 2);
    QCOMPARE(f.stacks.total(), 1);
}

void TestEditRecorder::equalDelayRecordsNothing()
{
    ProjectFixture f;
    // Setting the value already held must not leave an empty step to undo, for sprite and block
    // animations alike.
    f.walk->setDelay(f.walk->delay());
    f.block->setDelay(f.block->delay());
    QCOMPARE(f.stacks.total(), 0);
}

void TestEditRecorder::blockTypeChangeIsAFrameEditOfTheBlockList()
{
    ProjectFixture f;
    f.block->setMapObjectType(HorizontalPlatform);

    QUndoStack* stack = f.stacks.stack(f.blocks->id());
    QVERIFY(stack);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), QStringLiteral("Edit Frames"));
    QCOMPARE(stack->command(0)->id(), 1002);
    QCOMPARE(f.stacks.total(), 1);

    stack->undo();
    QCOMPARE(f.block->mapObjectType(), NormalObject);
    stack->redo();
    QCOMPARE(f.block->mapObjectType(), HorizontalPlatform);
}

void TestEditRecorder::newAnimationIsRecordedFromTheNextTurn()
{
    ProjectFixture f;
    QPointer<SpriteAnim> run = f.bank->createAnimation();
    QPointer<TileAnimation> lift = f.blocks->createAnimation(QStringLiteral("lift"));
    // The recorder takes in new animations on the next turn of the event loop, so these edits go
    // unrecorded, and 4 becomes the value that the later undo returns to.
    run->setDelay(4);
    lift->setDelay(4);
    QCOMPARE(f.stacks.total(), 0);

    QCoreApplication::processEvents();
    run->setDelay(5);
    lift->setDelay(5);
    QCOMPARE(f.stacks.count(f.bank->id()), 1);
    QCOMPARE(f.stacks.count(f.blocks->id()), 1);
    f.stacks.stack(f.bank->id())->undo();
    QCOMPARE(run->delay(), 4);
}

void TestEditRecorder::deletedAnimationLeavesTheBankRecorded()
{
    ProjectFixture f;
    f.bank->deleteAnimation(f.walk->id());
    // The object is destroyed, not just taken out of the bank, so the step recorded below has to
    // work without it.
    QVERIFY(!f.walk);
    QCoreApplication::processEvents();
    f.bank->beginStructureChange();
    f.bank->addSprite();
    f.bank->endStructureChange(QStringLiteral("Add Sprite"));

    QUndoStack* stack = f.stacks.stack(f.bank->id());
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), QStringLiteral("Add Sprite"));
    stack->undo();
    QCOMPARE(f.bank->count(), 4);
    stack->redo();
    QCOMPARE(f.bank->count(), 5);
}

void TestEditRecorder::assetsCreatedLaterAreTracked()
{
    ProjectFixture f;
    QPointer<Palette> palette = f.project.createPalette(CreateAction::Blank, QStringLiteral("p"));
    QPointer<TileSet> tiles = f.project.createTileSet(QStringLiteral("t"), palette->id(), 4);
    QPointer<SpriteBank> bank =
        f.project.createSpriteBank(Brimlark::FourBit, QStringLiteral("s"), palette->id());
    QPointer<MapObjects> blocks = f.project.createBlockList(QStringLiteral("b"), tiles->id());
    QPointer<TileAnimation> block = blocks->createAnimation(QStringLiteral("a"));
    // Lets the recorder take in what was just made before any of it is edited.
    QCoreApplication::processEvents();

    palette->setColour(0, QColor(255, 255, 255), false);
    tiles->insertTile(0);
    bank->beginStructureChange();
    bank->addSprite();
    bank->endStructureChange(QStringLiteral("Add Sprite"));
    block->setDelay(3);

    QCOMPARE(f.stacks.count(palette->id()), 1);
    QCOMPARE(f.stacks.count(tiles->id()), 1);
    QCOMPARE(f.stacks.count(bank->id()), 1);
    QCOMPARE(f.stacks.count(blocks->id()), 1);
}

void TestEditRecorder::stepsGoToTheOwnersStack()
{
    ProjectFixture f;
    f.palette->setColour(9, QColor(0, 255, 0), false);
    f.tiles->moveTile(1, 2);
    f.bank->beginStructureChange();
    f.bank->clearSprite(0);
    f.bank->endStructureChange(QStringLiteral("Clear Sprite"));
    f.walk->setDelay(9);
    f.block->setDelay(9);

    // One request per step, in the order of the edits. The bank appears twice because the clear
    // and the walk delay stay separate steps. The maps are absent although the tile move touches
    // tiles they use.
    const QList<QUuid> owners = {f.palette->id(), f.tiles->id(), f.bank->id(), f.bank->id(),
                                 f.blocks->id()};
    QCOMPARE(f.stacks.asked, owners);
    QCOMPARE(f.stacks.count(f.palette->id()), 1);
    QCOMPARE(f.stacks.count(f.tiles->id()), 1);
    QCOMPARE(f.stacks.count(f.bank->id()), 2);
    QCOMPARE(f.stacks.count(f.blocks->id()), 1);
    QCOMPARE(f.stacks.count(f.first->id()), 0);
    QCOMPARE(f.stacks.count(f.second->id()), 0);
}

void TestEditRecorder::deferredScanDiesWithTheRecorder()
{
    ProjectFixture f;
    f.bank->createAnimation();
    f.blocks->createAnimation(QStringLiteral("late"));
    // The new animations leave work waiting for the event loop. Running the loop after the
    // recorder is gone shows that this work goes with it.
    f.recorder.reset();
    QCoreApplication::processEvents();

    // Declared after the fixture, so it is destroyed before the project and stacks it uses.
    auto recorder = std::make_unique<EditRecorder>(&f.project, f.stacks.provider());
    f.bank->createAnimation();
    // This time the recorder lives and the bank goes first, so the waiting work has to cope with a
    // bank that no longer exists.
    delete f.bank.data();
    QCoreApplication::processEvents();
    QCOMPARE(f.stacks.total(), 0);
}

void TestEditRecorder::undoAfterRecorderIsGoneWritesNothing()
{
    ProjectFixture f;
    f.walk->setDelay(7);
    f.tiles->moveTile(0, 1);
    f.recorder.reset();
    // The steps are still on their stacks, but undoing them must leave the project alone: the
    // delay stays 7 and the first two tiles stay swapped as 1, 0.
    f.stacks.stack(f.bank->id())->undo();
    f.stacks.stack(f.tiles->id())->undo();
    QCOMPARE(f.walk->delay(), 7);
    QCOMPARE(f.tileValues().mid(0, 2), QList<int>({1, 0}));
}

QTEST_GUILESS_MAIN(TestEditRecorder)
#include "tst_editrecorder.moc"
