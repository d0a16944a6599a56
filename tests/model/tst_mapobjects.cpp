/*
 * Checks a list of tile animations and how it follows the tile set it is bound to. Binding
 * registers the list with the tile set, hands the tile set to the animations and makes the list
 * listen to its changes. After that, a tile that is swapped, moved, inserted or deleted makes the
 * list rewrite the tile indices in its animations' cells. The tests of this build a row of known
 * indices, change the tile set or emit its signal, and read the row back. The rest cover naming,
 * ids, order, copying and deletion, with the signals they send.
 */
#include "model/mapobjects.h"
#include "model/tileanimation.h"
#include "model/tileset.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// One animation of one frame whose cells name the given tiles, in a row.
QPointer<TileAnimation> rowOfTiles(MapObjects& blocks, const QList<int>& indices)
{
    const QPointer<TileAnimation> animation = blocks.createAnimation(QStringLiteral("Row"));
    // The animation is one row high and as wide as the list is long. In the calls below, setIndex
    // takes the row first and the column second.
    animation->setSize(QSize(int(indices.size()), 1));
    animation->addFrame();
    for (int i = 0; i < indices.size(); ++i) {
        animation->frame(0)->setIndex(0, i, indices.at(i));
    }
    return animation;
}

// Reads row 0 only, which is the one row that rowOfTiles creates.
QList<int> indicesOf(const TileAnimation& animation, int frame = 0)
{
    QList<int> indices;
    for (int i = 0; i < animation.size().width(); ++i) {
        indices.append(animation.frame(frame)->cell(0, i).index);
    }
    return indices;
}

} // namespace

class TestMapObjects : public QObject
{
    Q_OBJECT

private slots:
    void newListIsEmpty()
    {
        MapObjects blocks;
        QCOMPARE(blocks.name(), QStringLiteral("Empty"));
        QVERIFY(blocks.tileSet().isNull());
        QVERIFY(blocks.animations().isEmpty());
        QVERIFY(!blocks.id().isNull());
    }

    void setNameAnnouncesOnlyChanges()
    {
        MapObjects blocks;
        QSignalSpy names(&blocks, &MapObjects::nameChanged);
        blocks.setName(QStringLiteral("Empty"));
        QCOMPARE(names.count(), 0);
        blocks.setName(QStringLiteral("Doors"));
        QCOMPARE(names.count(), 1);
        QCOMPARE(names.at(0).at(0).toString(), QStringLiteral("Doors"));
    }

    void bindingRegistersWithTheTileSet()
    {
        TileSet tiles(4);
        MapObjects blocks;
        blocks.setTileSet(&tiles);
        // Binding to the same tile set again must not register the list twice, so the count below
        // stays at 1.
        blocks.setTileSet(&tiles);
        QCOMPARE(blocks.tileSet().data(), &tiles);
        QCOMPARE(tiles.blockLists().size(), 1);
        QCOMPARE(tiles.blockLists().first().data(), &blocks);
    }

    void tileSetListsLiveBlockListsInOrder()
    {
        TileSet tiles(4);
        QList<MapObjects*> lists;
        // With six lists allocated one by one, an order by address or by hash is unlikely to match
        // the order of binding by chance.
        for (int i = 0; i < 6; ++i) {
            lists.append(new MapObjects);
            lists.last()->setTileSet(&tiles);
        }
        // Taking the pointer out of the expected list as its object is deleted leaves only live
        // lists to compare with, and keeps qDeleteAll from deleting it again.
        delete lists.takeAt(2);
        QList<MapObjects*> registered;
        for (const auto& list : tiles.blockLists()) {
            registered.append(list);
        }
        QCOMPARE(registered, lists);
        qDeleteAll(lists);
        QVERIFY(tiles.blockLists().isEmpty());
    }

    void createdAnimationIsBoundAndEmpty()
    {
        TileSet tiles(4);
        MapObjects blocks;
        blocks.setTileSet(&tiles);
        QSignalSpy changed(&blocks, &MapObjects::animationsChanged);
        const QPointer<TileAnimation> door = blocks.createAnimation(QStringLiteral("Door"));
        QVERIFY(door);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(door->name(), QStringLiteral("Door"));
        QCOMPARE(door->tileSet().data(), &tiles);
        QCOMPARE(door->frameCount(), 0);
        // The list is the QObject parent, so it deletes the animation along with itself.
        QCOMPARE(door->parent(), &blocks);
        QCOMPARE(blocks.animation(door->id()), door.data());

        // Unlike createAnimation, this call leaves the animation without a tile set even though
        // the list has one. It still joins the list, hence the second signal.
        const QPointer<TileAnimation> loose = blocks.createTileAnimation(QStringLiteral("Loose"));
        QVERIFY(loose->tileSet().isNull());
        QCOMPARE(changed.count(), 2);
    }

    void storedIdsAreKeptUnlessTaken()
    {
        MapObjects blocks;
        const QUuid id = QUuid::createUuid();
        const QPointer<TileAnimation> first = blocks.createAnimationWithId(id, QStringLiteral("A"));
        QCOMPARE(first->id(), id);
        QCOMPARE(first->name(), QStringLiteral("A"));
        // A second animation under the same id would hide the first and be lost on save.
        const QPointer<TileAnimation> second =
            blocks.createAnimationWithId(id, QStringLiteral("B"));
        QVERIFY(second->id() != id);
        // A null id can't identify anything, so the animation gets a fresh one instead.
        const QPointer<TileAnimation> third = blocks.createAnimationWithId({}, QStringLiteral("C"));
        QVERIFY(!third->id().isNull());
        QCOMPARE(blocks.animations().size(), 3);
        QCOMPARE(blocks.animation(id), first.data());
    }

    void animationsComeInTheOrderTheyWereAdded()
    {
        MapObjects blocks;
        QList<TileAnimation*> made;
        for (int i = 0; i < 20; ++i) {
            made.append(blocks.createAnimation(QString::number(i)));
        }
        // The same entry leaves both the expected list and the real one. Its 19 neighbours must
        // keep their order, which a container sorted by random ids would not give.
        blocks.deleteAnimation(made.takeAt(7)->id());
        QList<TileAnimation*> listed;
        for (const auto& animation : blocks.animations()) {
            listed.append(animation);
        }
        QCOMPARE(listed, made);
    }

    void duplicateCopiesIntoTheList()
    {
        TileSet tiles(4);
        MapObjects blocks;
        blocks.setTileSet(&tiles);
        const QPointer<TileAnimation> door = rowOfTiles(blocks, {1, 2});
        door->setName(QStringLiteral("Door"));
        // Connected after the row is built, so that the signal from creating the original isn't
        // counted.
        QSignalSpy changed(&blocks, &MapObjects::animationsChanged);

        // An unknown id gives a null pointer and no signal, and adds nothing to the list.
        QVERIFY(blocks.duplicateAnimation(QUuid::createUuid()).isNull());
        QCOMPARE(changed.count(), 0);

        const QPointer<TileAnimation> copy = blocks.duplicateAnimation(door->id());
        QVERIFY(copy);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(blocks.animations().size(), 2);
        QCOMPARE(copy->name(), QStringLiteral("Door (Copy)"));
        QCOMPARE(copy->parent(), &blocks);
        QCOMPARE(copy->tileSet().data(), &tiles);
        QCOMPARE(indicesOf(*copy), QList<int>({1, 2}));
        QCOMPARE(blocks.animation(copy->id()), copy.data());
    }

    void deleteRemovesOnlyWhatIsThere()
    {
        MapObjects blocks;
        const QPointer<TileAnimation> door = blocks.createAnimation(QStringLiteral("Door"));
        // Copied first, because the animation no longer exists when the id is looked up again
        // below.
        const QUuid id = door->id();
        QSignalSpy changed(&blocks, &MapObjects::animationsChanged);
        blocks.deleteAnimation(QUuid::createUuid());
        QCOMPARE(changed.count(), 0);
        blocks.deleteAnimation(id);
        QCOMPARE(changed.count(), 1);
        // The QPointer is already null here without an event loop having run, so the deletion
        // happens at once and is not deferred.
        QVERIFY(door.isNull());
        QVERIFY(blocks.animations().isEmpty());
        QVERIFY(!blocks.animation(id));
    }

    void tileSwapsExchangeIndices()
    {
        TileSet tiles(12);
        MapObjects blocks;
        blocks.setTileSet(&tiles);
        const QPointer<TileAnimation> a = rowOfTiles(blocks, {2, 9, 4});
        const QPointer<TileAnimation> b = rowOfTiles(blocks, {9, 9, 2});
        // Both directions have to be handled in one pass over the cells. Replacing 2 by 9 and then
        // 9 by 2 would turn 2, 9, 4 into 2, 2, 4 instead of 9, 2, 4. Emitting the signal directly
        // tests the list's reaction without touching the tiles.
        emit tiles.tileSwapped(2, 9);
        QCOMPARE(indicesOf(*a), QList<int>({9, 2, 4}));
        QCOMPARE(indicesOf(*b), QList<int>({2, 2, 9}));
    }

    void bindingTwiceAppliesASwapOnce()
    {
        TileSet tiles(12);
        MapObjects blocks;
        blocks.setTileSet(&tiles);
        blocks.setTileSet(&tiles);
        const QPointer<TileAnimation> a = rowOfTiles(blocks, {2, 9});
        // Had the second binding connected the signal again, the cells would be swapped twice and
        // end up at 2, 9 as before.
        emit tiles.tileSwapped(2, 9);
        QCOMPARE(indicesOf(*a), QList<int>({9, 2}));
    }

    void movedTilesKeepTheirCells()
    {
        TileSet tiles(5);
        MapObjects blocks;
        blocks.setTileSet(&tiles);
        const QPointer<TileAnimation> a = rowOfTiles(blocks, {0, 1, 2, 3, 4});
        tiles.moveTile(0, 3); // T1 T2 T3 T0 T4
        // The cells follow their tiles: T0 now sits at 3, T1 to T3 each moved down by one, and T4
        // stayed where it was.
        QCOMPARE(indicesOf(*a), QList<int>({3, 0, 1, 2, 4}));
    }

    // Deleting a tile sets the cells that used it to 0 and lowers higher indices by one: deleting
    // 5 turns 3, 5, 6, 4 into 3, 0, 5, 4. Inserting raises indices at or above the position, so
    // inserting at 8, past the last tile, changes nothing.
    void tileDeletionsAndInsertionsShiftCells_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("delete 5") << false << 5 << QList<int>{3, 5, 6, 4} << QList<int>{3, 0, 5, 4};
        QTest::newRow("delete 0") << false << 0 << QList<int>{0, 1, 7} << QList<int>{0, 0, 6};
        QTest::newRow("insert 5") << true << 5 << QList<int>{4, 5, 6} << QList<int>{4, 6, 7};
        QTest::newRow("insert at end") << true << 8 << QList<int>{0, 7} << QList<int>{0, 7};
    }
    void tileDeletionsAndInsertionsShiftCells()
    {
        QFETCH(bool, insert);
        QFETCH(int, position);
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        TileSet tiles(8);
        MapObjects blocks;
        blocks.setTileSet(&tiles);
        const QPointer<TileAnimation> a = rowOfTiles(blocks, before);
        // The second frame gets the same indices, to prove that the shift reaches beyond the first
        // frame.
        a->addFrame();
        for (int i = 0; i < before.size(); ++i) {
            a->frame(1)->setIndex(0, i, before.at(i));
        }
        // Has to be connected after both frames are filled, since only changes made by the tile
        // set's edit may count.
        QSignalSpy frames(a.data(), &Animation::frameChanged);
        if (insert) {
            tiles.insertTile(position);
        } else {
            tiles.deleteTile(position);
        }
        QCOMPARE(indicesOf(*a, 0), after);
        QCOMPARE(indicesOf(*a, 1), after);
        // Part of the tile set's structural edit, which makes the undo step.
        QCOMPARE(frames.count(), 0);
    }

    void rebindingFollowsOnlyTheNewTileSet()
    {
        TileSet first(12);
        TileSet second(12);
        MapObjects blocks;
        blocks.setTileSet(&first);
        const QPointer<TileAnimation> a = rowOfTiles(blocks, {2, 9});
        // Rebinding also moves the animations already in the list, and ends the connection to the
        // first tile set. Its swap below must leave 2, 9 alone.
        blocks.setTileSet(&second);
        QCOMPARE(a->tileSet().data(), &second);
        emit first.tileSwapped(2, 9);
        QCOMPARE(indicesOf(*a), QList<int>({2, 9}));
        emit second.tileSwapped(2, 9);
        QCOMPARE(indicesOf(*a), QList<int>({9, 2}));
    }

    void deletedTileSetIsForgotten()
    {
        MapObjects blocks;
        {
            // The inner scope destroys the tile set while the list lives on, so the list must drop
            // its pointer by itself. An animation created later then starts without a tile set.
            TileSet tiles(4);
            blocks.setTileSet(&tiles);
        }
        QVERIFY(blocks.tileSet().isNull());
        const QPointer<TileAnimation> a = blocks.createAnimation(QStringLiteral("A"));
        QVERIFY(a->tileSet().isNull());
    }
};

QTEST_GUILESS_MAIN(TestMapObjects)
#include "tst_mapobjects.moc"
