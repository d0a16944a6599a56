/*
 * Checks that an undo command moves a map between two captured states, driven through a
 * QUndoStack. The map is edited first, and the command then gets the states from just before and
 * just after that edit. Pushing therefore has nothing left to change, although QUndoStack::push
 * calls redo once; only later undo and redo calls restore a state. The last test deletes the map
 * while its command is still on the stack.
 */
#include "model/map.h"
#include "model/mapeditcommand.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

namespace {

// A 4 x 3 map whose layers are owned by the fixture.
struct MapFixture
{
    // The layers are declared before the map, so they are destroyed after it and the map's layer
    // pointers stay valid for its whole life.
    TileMap tiles{4, 3};
    TileMap objects{4, 3};
    Map map{QStringLiteral("level")};

    MapFixture() { map.setTileMaps(&tiles, &objects); }
};

TileMap::TileData tile(int index)
{
    TileMap::TileData data;
    data.index = index;
    data.set = true;
    return data;
}

Map::PlacedSprite sprite(int index)
{
    Map::PlacedSprite placement;
    placement.bank = QUuid(QStringLiteral("{5e0b7c1a-0000-4000-8000-000000000001}"));
    placement.sprite = index;
    placement.pos = QPoint(8, 16);
    return placement;
}

// Paints one cell and places one sprite, as one edit of the map canvas would.
MapEditCommand* paint(Map& map, int index)
{
    // This copy has to be taken before the two edits below, or undo would have no earlier state to
    // return to.
    const Map::State before = map.state();
    map.setTile(QPoint(1, 2), tile(index));
    map.addSprite(sprite(index));
    return new MapEditCommand(QStringLiteral("Edit"), &map, before, map.state());
}

} // namespace

class TestMapEditCommand : public QObject
{
    Q_OBJECT

private slots:
    void pushChangesNothingAndUndoRedoAlternate();
    void mapEditsNeverMerge();
    void undoAfterMapIsGoneWritesNothing();
};

void TestMapEditCommand::pushChangesNothingAndUndoRedoAlternate()
{
    MapFixture fixture;
    const Map::State start = fixture.map.state();
    QUndoStack stack;
    MapEditCommand* command = paint(fixture.map, 7);
    const Map::State edited = fixture.map.state();
    QSignalSpy restored(&fixture.map, &Map::restored);

    stack.push(command);
    QCOMPARE(restored.count(), 0);
    QVERIFY(fixture.map.state() == edited);
    QCOMPARE(stack.text(0), QStringLiteral("Edit"));
    // An id of -1 keeps QUndoStack from trying to merge this command with the one before it.
    QCOMPARE(command->id(), -1);

    stack.undo();
    QVERIFY(fixture.map.state() == start);
    QVERIFY(fixture.map.sprites().isEmpty());
    stack.redo();
    QVERIFY(fixture.map.state() == edited);
    QCOMPARE(fixture.map.tileLayer()->cellAt(QPoint(1, 2)), tile(7));
    stack.undo();
    QVERIFY(fixture.map.state() == start);
    stack.redo();
    QVERIFY(fixture.map.state() == edited);
    // Two undos and two redos make four; the redo run by push adds none.
    QCOMPARE(restored.count(), 4);
}

void TestMapEditCommand::mapEditsNeverMerge()
{
    MapFixture fixture;
    QUndoStack stack;
    stack.push(paint(fixture.map, 1));
    const Map::State afterFirst = fixture.map.state();
    stack.push(paint(fixture.map, 2));
    QCOMPARE(stack.count(), 2);
    stack.undo();
    QVERIFY(fixture.map.state() == afterFirst);
}

void TestMapEditCommand::undoAfterMapIsGoneWritesNothing()
{
    TileMap tiles(4, 3);
    TileMap objects(4, 3);
    auto* map = new Map(QStringLiteral("gone"));
    map->setTileMaps(&tiles, &objects);
    QUndoStack stack;
    stack.push(paint(*map, 3));
    // The layers are locals that outlive the map, so their cells can still be compared after the
    // delete.
    const TileMap::Rows painted = tiles.cells();
    delete map;

    stack.undo();
    QCOMPARE(stack.index(), 0);
    QVERIFY(tiles.cells() == painted);
    stack.redo();
    QCOMPARE(stack.index(), 1);
    stack.undo();
    QVERIFY(tiles.cells() == painted);
}

QTEST_GUILESS_MAIN(TestMapEditCommand)
#include "tst_mapeditcommand.moc"
