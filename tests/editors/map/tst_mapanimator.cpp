/*
 * Checks which animation frame MapAnimator reports for a placed block as steps are counted, and
 * when it sends framesAdvanced. A test places blocks or sprites on the map of a MapProject, hands
 * that map to the animator and advances it by hand with step(), so the results do not hang on
 * timing. One test waits for the real timer to cover setActive(). Frames are looked up by the
 * rectangle of a placement, which placed() returns.
 */
#include "editors/map/mapanimator.h"

#include "mapprojectfixture.h"

#include <QSignalSpy>
#include <QTest>

using MapEditor::MapAnimator;

namespace {

// Calls tick by name through the meta-object system, so it must stay a slot or invokable method of
// that name. The animator lives in this thread, which makes the call direct: the step is done on
// return.
void step(MapAnimator& animator)
{
    QVERIFY(QMetaObject::invokeMethod(&animator, "tick"));
}

// The result is the key for frameAt(): a block of 2 x 2 cells placed at (3, 4) gives QRect(3, 4,
// 2, 2).
QRect placed(Map* map, TileAnimation* animation, QPoint cell)
{
    map->placeAnimation(animation, cell);
    return QRect(cell, animation->size());
}

} // namespace

class TestMapAnimator : public QObject
{
    Q_OBJECT

private slots:
    void aDelayOfTwoShowsEachFrameForTwoSteps()
    {
        MapProject fixture;
        const QRect rect = placed(fixture.map, fixture.block(QSize(2, 2), 3, 2), QPoint(3, 4));
        MapAnimator animator;
        animator.setMap(fixture.map);
        QSignalSpy spy(&animator, &MapAnimator::framesAdvanced);
        // -1: nothing new in that step; the block keeps the frame it shows.
        const QList<int> written = {0, -1, 1, -1, 2, -1, 0};
        const QList<int> shown = {0, 0, 1, 1, 2, 2, 0};
        for (int i = 0; i < written.size(); ++i) {
            spy.clear();
            step(animator);
            QCOMPARE(spy.size(), written.at(i) < 0 ? 0 : 1);
            QCOMPARE(animator.frameAt(rect), shown.at(i));
        }
        QCOMPARE(animator.ticks(), qint64(7));
    }

    void everyCopyOfABlockShowsTheSameFrame()
    {
        MapProject fixture;
        QPointer<TileAnimation> animation = fixture.block(QSize(2, 2), 3, 2);
        const QList<QRect> rects = {placed(fixture.map, animation, QPoint(0, 0)),
                                    placed(fixture.map, animation, QPoint(10, 0)),
                                    placed(fixture.map, animation, QPoint(0, 10))};
        MapAnimator animator;
        animator.setMap(fixture.map);
        QSignalSpy spy(&animator, &MapAnimator::framesAdvanced);
        // One block with these frames sends four signals in seven steps, as tested above; with
        // three copies a signal is expected for each step.
        const QList<int> shown = {0, 0, 1, 1, 2, 2, 0};
        for (int i = 0; i < shown.size(); ++i) {
            step(animator);
            for (const QRect& rect : rects) {
                QCOMPARE(animator.frameAt(rect), shown.at(i));
            }
        }
        // The later copies get the current frame in the steps between.
        QCOMPARE(spy.size(), shown.size());
    }

    void spritesAloneKeepTheSignalComing_data()
    {
        QTest::addColumn<bool>("sprites");
        QTest::newRow("sprites only") << true;
        QTest::newRow("neither") << false;
    }

    void spritesAloneKeepTheSignalComing()
    {
        QFETCH(bool, sprites);
        MapProject fixture;
        if (sprites) {
            fixture.placeSprite(QPoint(8, 8));
        }
        MapAnimator animator;
        animator.setMap(fixture.map);
        QSignalSpy spy(&animator, &MapAnimator::framesAdvanced);
        for (int i = 0; i < 5; ++i) {
            step(animator);
        }
        // Without blocks there are no frames to report, yet a placed sprite alone must bring the
        // signal in each step. The steps are counted in both cases.
        QCOMPARE(spy.size(), sprites ? 5 : 0);
        QCOMPARE(animator.ticks(), qint64(5));
        QVERIFY(animator.frames().isEmpty());
    }

    void unknownEmptyAndStillAnimationsStayAsTheyAre()
    {
        MapProject fixture;
        QPointer<TileAnimation> still = fixture.block(QSize(1, 1), 3, 0);
        QPointer<TileAnimation> empty = fixture.block(QSize(1, 1), 0, 1);
        const QRect stillRect = placed(fixture.map, still, QPoint(1, 1));
        const QRect emptyRect = placed(fixture.map, empty, QPoint(3, 3));
        // A placement whose id belongs to no animation, as a fresh random id does. Like the
        // animation without frames, it has to report -1.
        fixture.map->animatedBlocks()->add(QRect(6, 6, 2, 2), QUuid::createUuid());
        MapAnimator animator;
        animator.setMap(fixture.map);
        for (int i = 0; i < 6; ++i) {
            step(animator);
            // Delay 0 never advances: the block keeps its first frame.
            QCOMPARE(animator.frameAt(stillRect), 0);
            QCOMPARE(animator.frameAt(emptyRect), -1);
            QCOMPARE(animator.frameAt(QRect(6, 6, 2, 2)), -1);
        }
    }

    void removedPlacementsDropOut()
    {
        MapProject fixture;
        const QRect rect = placed(fixture.map, fixture.block(QSize(2, 1), 2, 1), QPoint(2, 2));
        MapAnimator animator;
        animator.setMap(fixture.map);
        step(animator);
        QCOMPARE(animator.frames().size(), 1);
        QVERIFY(fixture.map->removeAnimation(rect));
        step(animator);
        QVERIFY(animator.frames().isEmpty());
    }

    void withoutAMapStepsDoNothing()
    {
        MapAnimator animator;
        QSignalSpy spy(&animator, &MapAnimator::framesAdvanced);
        animator.setActive(true);
        QVERIFY(animator.isActive());
        step(animator);
        QCOMPARE(animator.ticks(), qint64(0));
        QVERIFY(spy.isEmpty());
        {
            // The animator outlives this project and must notice by itself that its map is
            // destroyed.
            MapProject fixture;
            animator.setMap(fixture.map);
            step(animator);
            QCOMPARE(animator.ticks(), qint64(1));
        }
        // The map went with its project.
        step(animator);
        QCOMPARE(animator.ticks(), qint64(1));
        animator.setActive(false);
        QVERIFY(!animator.isActive());
    }

    void theCounterSurvivesStopsAndNewMaps()
    {
        MapProject fixture;
        const QRect rect = placed(fixture.map, fixture.block(QSize(1, 1), 3, 1), QPoint(0, 0));
        MapAnimator animator;
        animator.setMap(fixture.map);
        animator.setActive(true);
        // The timer needs a running event loop, which this macro provides while it polls for up to
        // two seconds.
        QTRY_VERIFY_WITH_TIMEOUT(animator.ticks() >= 3, 2000);
        animator.setActive(false);
        const qint64 stopped = animator.ticks();
        const int frame = animator.frameAt(rect);
        // Events are handled during this wait, so a timer that was still running would change the
        // counter.
        QTest::qWait(60);
        QCOMPARE(animator.ticks(), stopped);
        QCOMPARE(animator.frameAt(rect), frame);
        // Setting the same map keeps the frames and setting null empties them, but neither resets
        // the counter: the next step gives stopped + 1.
        animator.setMap(fixture.map);
        QCOMPARE(animator.frameAt(rect), frame);
        animator.setMap(nullptr);
        QVERIFY(animator.frames().isEmpty());
        animator.setMap(fixture.map);
        step(animator);
        QCOMPARE(animator.ticks(), stopped + 1);
    }
};

QTEST_MAIN(TestMapAnimator)
#include "tst_mapanimator.moc"
