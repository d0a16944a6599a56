/*
 * Exercises the animation list with sprite and block animations from a project fixture, checking
 * item texts, the current animation and the emitted signals. The number given to the constructor
 * selects optional parts: 0 leaves out buttons and menu, 4 adds a line with frames and size to
 * each item, and 7 gives buttons, menu and the extra line together. The fixture is declared before
 * the list in each test, so the list is destroyed first, while the project still exists. Spies are
 * mostly created after the set-up, so that they count just the step under test.
 */
#include "editors/pixel/animationlistwidget.h"

#include "animationfixture.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using AnimationEditor::AnimationListWidget;

namespace {

// Texts come in row order, so a comparison with the result checks the sorting as well as the
// wording.
QStringList itemTexts(AnimationListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.listWidget()->count(); ++row)
        texts << list.listWidget()->item(row)->text();
    return texts;
}

// The animation carried by the i-th recorded signal. For selectedItemChanged, null means that
// nothing is selected any more.
Animation* selected(const QSignalSpy& spy, int i)
{
    return spy.at(i).at(0).value<Animation*>();
}

} // namespace

class TestAnimationListWidget : public QObject
{
    Q_OBJECT

private slots:
    // The spies store signal arguments as QVariant, so the pointer type is registered once before
    // the first test runs.
    void initTestCase() { qRegisterMetaType<Animation*>(); }

    void flagsZeroGiveNoButtonsAndNoMenu()
    {
        AnimationProject fixture;
        AnimationListWidget list(0, nullptr);
        QVERIFY(!list.addButton());
        QVERIFY(!list.deleteButton());
        QVERIFY(list.menu()->actions().isEmpty());
        QCOMPARE(list.listWidget()->contextMenuPolicy(), Qt::DefaultContextMenu);
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(2, 2), 3);
        QSignalSpy selectedSpy(&list, &AnimationListWidget::selectedItemChanged);
        // Passing true makes the new item current, which is why one selection signal follows. The
        // tests that pass false add items without asking for that.
        list.addAnimation(walk, true);
        QCOMPARE(itemTexts(list), QStringList{"walk"});
        QCOMPARE(selectedSpy.size(), 1);
        QCOMPARE(selected(selectedSpy, 0), walk.data());
        QCOMPARE(list.listWidget()->iconSize(), QSize(48, 48));
    }

    void detailedItemsShowFramesAndSizeSortedByText()
    {
        AnimationProject fixture;
        AnimationListWidget list(7, nullptr);
        QVERIFY(list.addButton());
        QCOMPARE(list.addButton()->toolTip(), QString("Add a new animation"));
        QCOMPARE(list.deleteButton()->toolTip(), QString("Delete the selected animation"));
        QVERIFY(!list.deleteButton()->isEnabled());
        QCOMPARE(list.listWidget()->contextMenuPolicy(), Qt::CustomContextMenu);
        QStringList menu;
        for (QAction* action : list.menu()->actions())
            menu << action->text();
        QCOMPARE(menu, (QStringList{"Add", "Delete", "Clone"}));

        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(2, 2), 3);
        // A name that looks like a placeholder must come through unchanged. If the text were built
        // with chained arg() calls, the %2 inside the name could be replaced by the frame count.
        QPointer<SpriteAnim> percentRun = fixture.spriteAnimation("%2run", QSize(1, 4), 1);
        // The null entry is skipped, so three entries give two items. They are sorted by text,
        // which puts "%2run" first although it was passed last, and none of them becomes current.
        list.setAnimations({walk, nullptr, percentRun});
        QCOMPARE(itemTexts(list),
                 (QStringList{"%2run\n1 frame(s) [1x4]", "walk\n3 frame(s) [2x2]"}));
        QCOMPARE(list.listWidget()->item(1)->toolTip(), QString("walk"));
        QVERIFY(!list.listWidget()->item(1)->icon().isNull());
        QVERIFY(!list.currentAnimation());
    }

    void itemsFollowTheirAnimationButKeepTheirPlaceUntilTheNextAddition()
    {
        AnimationProject fixture;
        AnimationListWidget list(4, nullptr);
        QPointer<SpriteAnim> a = fixture.spriteAnimation("a", QSize(1, 1), 1);
        QPointer<SpriteAnim> b = fixture.spriteAnimation("b", QSize(1, 1), 1);
        list.addAnimation(a, false);
        list.addAnimation(b, false);
        // A rename updates the text and tooltip in place but does not sort again, so "z" stays
        // above "b".
        a->setName("z");
        QCOMPARE(itemTexts(list), (QStringList{"z\n1 frame(s) [1x1]", "b\n1 frame(s) [1x1]"}));
        QCOMPARE(list.listWidget()->item(0)->toolTip(), QString("z"));
        a->addFrame();
        b->setWidth(3);
        QCOMPARE(itemTexts(list), (QStringList{"z\n2 frame(s) [1x1]", "b\n1 frame(s) [3x1]"}));
        QPointer<SpriteAnim> c = fixture.spriteAnimation("c", QSize(1, 1), 1);
        // Adding an item sorts the whole list again, giving b, c, z. The rows are identified by
        // the id kept under Qt::UserRole, since the text of the first animation has changed since
        // it was added.
        list.addAnimation(c, false);
        QCOMPARE(list.listWidget()->item(0)->data(Qt::UserRole).toUuid(), b->id());
        QCOMPARE(list.listWidget()->item(2)->data(Qt::UserRole).toUuid(), a->id());
    }

    void removingTheLastItemReportsNoneAndDisablesDelete()
    {
        AnimationProject fixture;
        AnimationListWidget list(1, nullptr);
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(1, 1), 1);
        list.addAnimation(walk, true);
        QVERIFY(list.deleteButton()->isEnabled());
        QSignalSpy selectedSpy(&list, &AnimationListWidget::selectedItemChanged);
        // Removing the current and sole item has to be reported exactly once, with null, so that
        // listeners let go of the animation.
        list.removeAnimation(walk->id());
        QCOMPARE(list.listWidget()->count(), 0);
        QCOMPARE(selectedSpy.size(), 1);
        QCOMPARE(selected(selectedSpy, 0), nullptr);
        QVERIFY(!list.deleteButton()->isEnabled());
        // Cut off: a rename no longer reaches the list.
        walk->setName("other");
        QCOMPARE(list.listWidget()->count(), 0);
    }

    void clearCurrentItemReportsNone()
    {
        AnimationProject fixture;
        AnimationListWidget list(3, nullptr);
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(1, 1), 1);
        list.addAnimation(walk, true);
        QSignalSpy selectedSpy(&list, &AnimationListWidget::selectedItemChanged);
        list.clearCurrentItem();
        QCOMPARE(selectedSpy.size(), 1);
        QCOMPARE(selected(selectedSpy, 0), nullptr);
        QVERIFY(!list.deleteButton()->isEnabled());
    }

    void requestsComeFromButtonsAndMenu()
    {
        AnimationProject fixture;
        AnimationListWidget list(3, nullptr);
        list.resize(200, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy added(&list, &AnimationListWidget::addRequested);
        QSignalSpy removed(&list, &AnimationListWidget::removeRequested);
        QSignalSpy cloned(&list, &AnimationListWidget::cloneRequested);
        QTest::mouseClick(list.addButton(), Qt::LeftButton);
        QCOMPARE(added.size(), 1);
        // The menu order is Add, Delete, Clone, so index 2 is Clone.
        list.menu()->actions().at(2)->trigger();
        QCOMPARE(cloned.size(), 0); // no current item
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(1, 1), 1);
        // The delete button is enabled just while an item is current, and a click on a disabled
        // button does nothing, so the animation has to be added and selected first.
        list.addAnimation(walk, true);
        QTest::mouseClick(list.deleteButton(), Qt::LeftButton);
        QCOMPARE(removed.size(), 1);
        list.menu()->actions().at(0)->trigger();
        list.menu()->actions().at(1)->trigger();
        // Nothing handles the remove requests here, so the item is still present and current after
        // two of them, and Clone can still report walk.
        list.menu()->actions().at(2)->trigger();
        // Add and Delete have each been asked for once by button and once by menu, which makes two
        // signals apiece.
        QCOMPARE(added.size(), 2);
        QCOMPARE(removed.size(), 2);
        QCOMPARE(cloned.size(), 1);
        QCOMPARE(selected(cloned, 0), walk.data());
    }

    void deadAnimationsGiveNullAndAreSkipped()
    {
        AnimationProject fixture;
        AnimationListWidget list(4, nullptr);
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(1, 1), 1);
        list.addAnimation(walk, true);
        // The id is read before the deletion, because walk is null afterwards and could no longer
        // supply it.
        const QUuid id = walk->id();
        fixture.bank->deleteAnimation(id);
        QVERIFY(!walk);
        QVERIFY(!list.currentAnimation());
        // Refreshing has to pass over the dead animation without touching it. The item stays in
        // the list until it is removed by its id, which works without the animation object.
        list.refreshItems();
        QCOMPARE(list.listWidget()->count(), 1);
        list.removeAnimation(id);
        QCOMPARE(list.listWidget()->count(), 0);
    }

    void blockAnimationsAreListedToo()
    {
        AnimationProject fixture;
        AnimationListWidget list(3, nullptr);
        QPointer<TileAnimation> door = fixture.blockAnimation("door", QSize(2, 1), 2);
        // Both kinds of animation go through the same addAnimation call. With 3 as the constructor
        // value the item shows the bare name, without frames and size.
        list.addAnimation(door, true);
        QCOMPARE(itemTexts(list), QStringList{"door"});
        QCOMPARE(list.currentAnimation(), door.data());
        list.clear();
        QCOMPARE(list.listWidget()->count(), 0);
        QVERIFY(!list.currentAnimation());
    }
};

QTEST_MAIN(TestAnimationListWidget)
#include "tst_animationlistwidget.moc"
