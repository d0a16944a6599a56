/*
 * Checks a list of placements, which tie a rectangle of cells to an animation id and are looked up
 * by point or by exact rectangle. The list holds QPointers to objects that are its QObject
 * children. The tests therefore look at list() and at children(), since an entry can be gone while
 * its object lives on, or the reverse. The order of the add calls matters where placements
 * overlap: rectAt takes the first, placements() the last. No state passes from one test to the
 * next.
 */
#include "model/animatedblocks.h"

#include <QTest>

class TestAnimatedBlocks : public QObject
{
    Q_OBJECT

private slots:
    void addMakesAChildWithZeroTiming()
    {
        AnimatedBlocks blocks;
        const QUuid id = QUuid::createUuid();
        blocks.add(QRect(3, 4, 2, 2), id);
        QCOMPARE(blocks.list().size(), 1);
        const QPointer<AnimationProperties> placed = blocks.list().first();
        // QVERIFY leaves the test on failure, so a null entry is not dereferenced below.
        QVERIFY(placed);
        // The parent link is what ties the placement's lifetime to the list.
        QCOMPARE(placed->parent(), &blocks);
        QCOMPARE(placed->id(), id);
        QCOMPARE(placed->rect(), QRect(3, 4, 2, 2));
        QCOMPARE(placed->initialDelay(), 0);
        QCOMPARE(placed->repeatDelay(), 0);
        QCOMPARE(placed->startFrame(), 0);
    }

    void newPlacementIsEmpty()
    {
        AnimationProperties placement;
        QVERIFY(placement.id().isNull());
        // A null QRect has width and height 0, so it cannot be mistaken for one cell at the
        // origin.
        QVERIFY(placement.rect().isNull());
        placement.setInitialDelay(2);
        placement.setRepeatDelay(3);
        placement.setStartFrame(4);
        QCOMPARE(placement.initialDelay(), 2);
        QCOMPARE(placement.repeatDelay(), 3);
        QCOMPARE(placement.startFrame(), 4);
    }

    void appendTakesThePlacementOver()
    {
        AnimatedBlocks blocks;
        blocks.add(QRect(0, 0, 1, 1), QUuid::createUuid());
        // Created without a parent and not deleted here: append makes the list its parent, which
        // then deletes it.
        auto* placement = new AnimationProperties;
        placement->setRect(QRect(5, 5, 1, 1));
        blocks.append(placement);
        // Null is dropped, not stored, so the size below is 2: one from add and one from append.
        blocks.append(nullptr);
        QCOMPARE(blocks.list().size(), 2);
        QCOMPARE(blocks.list().at(1).data(), placement);
        QCOMPARE(placement->parent(), &blocks);
    }

    void rectAtIncludesTheEdges_data()
    {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("top-left") << QPoint(3, 4) << QRect(3, 4, 2, 2);
        // A QRect of width 2 at column 3 covers columns 3 and 4, and likewise rows 4 and 5. So (4,
        // 5) is the last cell inside and (5, 5) is one past it.
        QTest::newRow("right edge") << QPoint(4, 5) << QRect(3, 4, 2, 2);
        QTest::newRow("past right") << QPoint(5, 5) << QRect();
        QTest::newRow("above") << QPoint(3, 3) << QRect();
        QTest::newRow("second placement") << QPoint(10, 0) << QRect(10, 0, 1, 3);
    }
    void rectAtIncludesTheEdges()
    {
        QFETCH(QPoint, cell);
        QFETCH(QRect, expected);
        AnimatedBlocks blocks;
        blocks.add(QRect(3, 4, 2, 2), QUuid::createUuid());
        blocks.add(QRect(10, 0, 1, 3), QUuid::createUuid());
        QCOMPARE(blocks.rectAt(cell), expected);
    }

    void rectAtGivesTheFirstInListOrder()
    {
        AnimatedBlocks blocks;
        blocks.add(QRect(0, 0, 4, 4), QUuid::createUuid());
        blocks.add(QRect(1, 1, 1, 1), QUuid::createUuid());
        // The second rectangle fits the point exactly, but list order decides, not size.
        QCOMPARE(blocks.rectAt(QPoint(1, 1)), QRect(0, 0, 4, 4));
    }

    void animationAtNeedsTheExactRectangle_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("found");
        QTest::newRow("exact") << QRect(3, 4, 2, 2) << true;
        // The two misses share the corner or the size with the placed rectangle, so comparing just
        // one of these would wrongly find it.
        QTest::newRow("other size") << QRect(3, 4, 1, 2) << false;
        QTest::newRow("other place") << QRect(4, 4, 2, 2) << false;
    }
    void animationAtNeedsTheExactRectangle()
    {
        QFETCH(QRect, rect);
        QFETCH(bool, found);
        AnimatedBlocks blocks;
        const QUuid id = QUuid::createUuid();
        blocks.add(QRect(3, 4, 2, 2), id);
        QCOMPARE(blocks.animationAt(rect), found ? id : QUuid());
    }

    void removeTakesOutAndReleasesEveryMatch()
    {
        AnimatedBlocks blocks;
        const QUuid kept = QUuid::createUuid();
        // The matches stand at both ends of the list, so a removal that stopped at the first would
        // leave the third.
        blocks.add(QRect(1, 1, 2, 2), QUuid::createUuid());
        blocks.add(QRect(5, 5, 1, 1), kept);
        blocks.add(QRect(1, 1, 2, 2), QUuid::createUuid());
        // Guards taken before the removal. No event loop runs here, so they turn null in time only
        // if the objects are deleted at once, not through deleteLater.
        const QPointer<AnimationProperties> first = blocks.list().at(0);
        const QPointer<AnimationProperties> third = blocks.list().at(2);

        QVERIFY(blocks.remove(QRect(1, 1, 2, 2)));
        QCOMPARE(blocks.list().size(), 1);
        QCOMPARE(blocks.list().first()->id(), kept);
        // Released, not left behind as children of the list.
        QVERIFY(first.isNull());
        QVERIFY(third.isNull());
        QCOMPARE(blocks.children().size(), 1);
    }

    void removeOfAnUnplacedRectangleChangesNothing()
    {
        AnimatedBlocks blocks;
        blocks.add(QRect(1, 1, 2, 2), QUuid::createUuid());
        // One row less than the placed rectangle: overlap is not enough, and the result is false.
        QVERIFY(!blocks.remove(QRect(1, 1, 2, 1)));
        QCOMPARE(blocks.list().size(), 1);
        QCOMPARE(blocks.children().size(), 1);
    }

    void placementsLetTheLaterOfTwoWin()
    {
        AnimatedBlocks blocks;
        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        const QUuid c = QUuid::createUuid();
        blocks.add(QRect(0, 0, 2, 2), a);
        blocks.add(QRect(4, 0, 1, 1), b);
        blocks.add(QRect(0, 0, 2, 2), c);
        const QHash<QRect, QUuid> table = blocks.placements();
        // a and c share a rectangle, which is the key, so three placements give two entries and c
        // replaces a.
        QCOMPARE(table.size(), 2);
        QCOMPARE(table.value(QRect(0, 0, 2, 2)), c);
        QCOMPARE(table.value(QRect(4, 0, 1, 1)), b);
    }

    void deadPlacementsAreSkipped()
    {
        AnimatedBlocks blocks;
        const QUuid live = QUuid::createUuid();
        blocks.add(QRect(0, 0, 2, 2), QUuid::createUuid());
        blocks.add(QRect(0, 0, 2, 2), live);
        // Deleting the object behind the list's back leaves a null QPointer in it. The size stays
        // 2, and whatever walks the list has to test for null.
        delete blocks.list().first().data();
        QCOMPARE(blocks.list().size(), 2);
        QCOMPARE(blocks.rectAt(QPoint(1, 1)), QRect(0, 0, 2, 2));
        QCOMPARE(blocks.animationAt(QRect(0, 0, 2, 2)), live);
        QCOMPARE(blocks.placements().size(), 1);
        QVERIFY(blocks.remove(QRect(0, 0, 2, 2)));
        // The live match was taken out and the dead entry stayed: it has no rectangle left to
        // compare, so remove passes over it.
        QVERIFY(blocks.list().first().isNull());
    }

    void clearDeletesEveryPlacement()
    {
        AnimatedBlocks blocks;
        blocks.add(QRect(0, 0, 1, 1), QUuid::createUuid());
        blocks.add(QRect(2, 0, 1, 1), QUuid::createUuid());
        const QPointer<AnimationProperties> one = blocks.list().first();
        blocks.clear();
        QVERIFY(blocks.list().isEmpty());
        QVERIFY(one.isNull());
        QVERIFY(blocks.children().isEmpty());
        QVERIFY(blocks.rectAt(QPoint(0, 0)).isNull());
    }
};

// Creates a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAnimatedBlocks)
#include "tst_animatedblocks.moc"
