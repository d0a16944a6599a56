/*
 * Runs the sprite animation page over a real bank and checks that list, tool bar, frame editor,
 * controls and timer agree. Selecting a row binds its animation to all of them; edits then go
 * through the page to the animation and, apart from renaming, adding and cloning, onto the bank's
 * undo stack. Playback is stepped by calling the animate slot directly, so no test waits for the
 * timer. Work the page puts off until the event loop runs, such as redrawing previews, needs
 * processEvents() before it can be checked.
 */
#include "editors/pixel/spritebankview.h"

#include "animationfixture.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using SpriteEditor::View;
using Action = AnimationControlWidget::Action;
namespace Ui = Brimlark::Ui;

namespace {

// A shown page over the fixture's bank; its delete question answers from `answer`.
struct Page
{
    // Held by reference, so the project has to be declared before the page and outlive it.
    AnimationProject& fixture;
    View view;
    // Read when the question is asked, so a test can change it between two deletions.
    bool answer = true;
    int asked = 0;

    explicit Page(AnimationProject& project)
        : fixture(project)
        , view(project.bank, nullptr)
    {
        // Takes the place of the modal box, which would block the test until someone answered. The
        // lambda captures this, so a Page must stay where it was built.
        view.setDeleteQuestion([this](QWidget*) {
            ++asked;
            return answer;
        });
        view.resize(900, 600);
        view.show();
    }

    void selectRow(int row) { view.animationList()->listWidget()->setCurrentRow(row); }
    void click(Action action) { view.controls()->action(action)->trigger(); }
    // Calls the slot by name, as one timer tick would, and returns when it is done. No event loop
    // runs in between, so a running timer can't slip in ticks of its own.
    void tick() { QMetaObject::invokeMethod(&view, "animate"); }
    QString label() const { return view.controls()->labelText(); }
    int shown() const { return view.frameEditor()->currentFrame(); }
    bool editingEnabled() const
    {
        // Controls and tool palette have to be enabled together; one alone counts as disabled.
        return view.controls()->isEnabled() && view.toolPalette()->isEnabled();
    }
};

} // namespace

class TestSpriteBankView : public QObject
{
    Q_OBJECT

private slots:
    void opensWithEveryAnimationUnselected()
    {
        AnimationProject fixture;
        for (const char* name : {"c", "a", "b"})
            fixture.spriteAnimation(name, QSize(1, 1), 1);
        Page page(fixture);
        QCOMPARE(page.view.animationList()->listWidget()->count(), 3);
        // A filled list doesn't select anything by itself, so the editing widgets stay disabled
        // until a row is chosen.
        QVERIFY(!page.view.frameEditor()->animation());
        QVERIFY(!page.view.controls()->isEnabled());
        QVERIFY(!page.view.toolPalette()->isEnabled());
        QVERIFY(!page.view.toolBar()->isEnabled());
        QCOMPARE(page.view.timer().timerType(), Qt::PreciseTimer);
        QCOMPARE(page.view.toolBar()->nameEdit()->placeholderText(), QString("Enter a name..."));
    }

    void nullBankGivesAnEmptyDisabledPage()
    {
        View view(nullptr, nullptr);
        view.show();
        QVERIFY(!view.isEnabled());
        QCOMPARE(view.animationList()->listWidget()->count(), 0);
        // The slots are called by name because a disabled page can't reach them through its
        // buttons. Each must return without a bank to work on.
        QMetaObject::invokeMethod(&view, "addAnimation");
        QMetaObject::invokeMethod(&view, "deleteAnimation");
        QMetaObject::invokeMethod(&view, "animate");
        QCOMPARE(view.animationList()->listWidget()->count(), 0);
        QVERIFY(!view.timer().isActive());
    }

    void selectingBindsTheBarEditorAndTimer_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("interval");
        // The interval is (delay + 1) * 20 ms, so delay 0 still gives 20 and delay 2 gives 60.
        QTest::newRow("delay 0") << 0 << 20;
        QTest::newRow("delay 2") << 2 << 60;
        QTest::newRow("delay 50") << 50 << 1020;
    }

    void selectingBindsTheBarEditorAndTimer()
    {
        QFETCH(int, delay);
        QFETCH(int, interval);
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(2, 3), 4);
        // Set before the page exists, so the delay box and the timer can only have it from loading
        // the animation.
        walk->setDelay(delay);
        Page page(fixture);
        page.selectRow(0);
        QCOMPARE(page.view.frameEditor()->animation(), walk.data());
        QCOMPARE(page.view.toolBar()->nameEdit()->text(), QString("walk"));
        QCOMPARE(page.view.toolBar()->widthBox()->value(), 2);
        QCOMPARE(page.view.toolBar()->heightBox()->value(), 3);
        QCOMPARE(page.view.toolBar()->delayBox()->value(), delay);
        QCOMPARE(page.view.timer().interval(), interval);
        // The label counts from 1, whereas currentFrame() counts from 0.
        QCOMPARE(page.label(), QString("Frame 1 of 4"));
        QVERIFY(page.editingEnabled());
    }

    void delayBoxRetimesPlaybackAtOnce()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(1, 1), 3);
        walk->setDelay(2);
        Page page(fixture);
        page.selectRow(0);
        page.click(AnimationControlWidget::Play);
        QVERIFY(page.view.timer().isActive());
        QCOMPARE(page.view.timer().interval(), 60);
        // Editing the box must retime the running timer, from 60 to 20 ms, without a stop and a
        // new Play.
        page.view.toolBar()->delayBox()->setValue(0);
        QCOMPARE(page.view.timer().interval(), 20);
        QCOMPARE(walk->delay(), 0);
        QVERIFY(page.view.timer().isActive());
    }

    void playbackLoopsFromThePlayPosition()
    {
        AnimationProject fixture;
        fixture.spriteAnimation("walk", QSize(1, 1), 3);
        Page page(fixture);
        page.selectRow(0);
        page.click(AnimationControlWidget::Play);
        QStringList labels;
        QList<int> frames;
        for (int i = 0; i < 4; ++i) {
            // A tick shows the frame at the play position and then advances it, so the first one
            // shows frame 1 and not frame 2. The fourth has wrapped round to the start.
            page.tick();
            labels << page.label();
            frames << page.shown();
        }
        QCOMPARE(labels,
                 (QStringList{"Frame 1 of 3", "Frame 2 of 3", "Frame 3 of 3", "Frame 1 of 3"}));
        QCOMPARE(frames, (QList<int>{0, 1, 2, 0}));
        // Stopping at frame 2 and playing again goes on with frame 3.
        page.tick();
        page.click(AnimationControlWidget::Stop);
        QVERIFY(!page.view.timer().isActive());
        // Moves only the editor to frame 1. The play position stays at index 2, where the last
        // tick left it, and Play goes on from there.
        page.click(AnimationControlWidget::GotoFirst);
        page.click(AnimationControlWidget::Play);
        page.tick();
        QCOMPARE(page.label(), QString("Frame 3 of 3"));
        QCOMPARE(page.shown(), 2);
    }

    void pauseStopsAndResumes()
    {
        AnimationProject fixture;
        fixture.spriteAnimation("walk", QSize(1, 1), 3);
        Page page(fixture);
        page.selectRow(0);
        page.click(AnimationControlWidget::Play);
        // Pause is a toggle: the first click stops the timer and the second starts it again.
        page.click(AnimationControlWidget::Pause);
        QVERIFY(!page.view.timer().isActive());
        page.click(AnimationControlWidget::Pause);
        QVERIFY(page.view.timer().isActive());
    }

    void switchingToAShorterAnimationWrapsThePosition()
    {
        AnimationProject fixture;
        fixture.spriteAnimation("a long", QSize(1, 1), 5);
        fixture.spriteAnimation("b short", QSize(1, 1), 2);
        Page page(fixture);
        page.selectRow(0);
        page.click(AnimationControlWidget::Play);
        for (int i = 0; i < 4; ++i)
            page.tick();
        // Four ticks have shown indices 0 to 3, so index 4 is next. The shorter animation doesn't
        // have it.
        QCOMPARE(page.view.playPosition(), 4);
        page.selectRow(1);
        // Selecting another row doesn't stop playback, unlike cloning, which does.
        QVERIFY(page.view.timer().isActive());
        page.tick();
        // Position 4 becomes the last frame, index 1, and not 4 % 2 = 0. The position then wraps
        // to 0 for the next tick.
        QCOMPARE(page.label(), QString("Frame 2 of 2"));
        QCOMPARE(page.shown(), 1);
        QCOMPARE(page.view.playPosition(), 0);
        page.tick();
        QCOMPARE(page.shown(), 0);
    }

    void tickWithoutAnAnimationStopsTheTimer()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(1, 1), 2);
        Page page(fixture);
        page.selectRow(0);
        page.click(AnimationControlWidget::Play);
        // Deletes the animation through the bank while it plays, past the page's own delete. The
        // timer must be stopped by the end of the next tick and not run on with nothing to show.
        fixture.bank->deleteAnimation(walk->id());
        page.tick();
        QVERIFY(!page.view.timer().isActive());
    }

    void playingWritesNothing()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(2, 2), 4);
        // The first argument is the row and the second the column, so this turns the right-hand
        // cell of the top row, in frame 2 only.
        walk->frame(1)->setRotated(0, 1, true);
        QCoreApplication::processEvents();
        Page page(fixture);
        page.selectRow(0);
        page.view.frameEditor()->setCurrentFrame(1);
        // One and a half cells across is the middle of column 1, and 8 pixels down is still row 0:
        // the cell rotated above.
        const QPoint cell(page.view.frameEditor()->cellPixels() * 3 / 2, 8);
        QTest::mouseClick(page.view.frameEditor(), Qt::LeftButton, {}, cell);
        QVERIFY(page.view.toolPalette()->action(Ui::RotateCW)->isChecked());
        QUndoStack* stack = fixture.bankStack();
        // A command can't merge into one at the clean mark, so a write during playback would raise
        // the count as well as clear the clean state.
        stack->setClean();
        const int count = stack->count();
        const Animation::State state = walk->state();
        const QString name = walk->name();
        page.click(AnimationControlWidget::Play);
        QList<bool> rotated;
        for (int i = 0; i < 100; ++i) {
            // The selected cell stays selected from frame to frame and the button follows its
            // rotation. Setting the button this way must not be taken for a click, which would
            // write to the cell.
            page.tick();
            rotated << page.view.toolPalette()->action(Ui::RotateCW)->isChecked();
        }
        QCoreApplication::processEvents();
        QCOMPARE(stack->count(), count);
        QVERIFY(stack->isClean());
        QCOMPARE(walk->state(), state);
        QCOMPARE(walk->name(), name);
        // One loop of the four frames; only index 1 has the rotated cell.
        QCOMPARE(rotated.mid(0, 4), (QList<bool>{false, true, false, false}));
    }

    void deletingFramesKeepsTheLabelInStep()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(1, 1), 4);
        Page page(fixture);
        page.selectRow(0);
        page.view.frameEditor()->setCurrentFrame(2);
        page.click(AnimationControlWidget::DeleteFrame);
        // After a deletion the editor steps back one frame, from index 2 to 1, which the label
        // gives as 2 of 3.
        QCOMPARE(page.shown(), 1);
        QCOMPARE(page.label(), QString("Frame 2 of 3"));
        page.click(AnimationControlWidget::AddFrame);
        // The new frame goes to the end and is shown at once, wherever the editor was before.
        QCOMPARE(page.shown(), 3);
        QCOMPARE(page.label(), QString("Frame 4 of 4"));

        QPointer<SpriteAnim> single = fixture.spriteAnimation("z single", QSize(1, 1), 1);
        // Binds the one-frame animation to the page, so the delete below acts on it and not on
        // walk.
        page.view.animationList()->addAnimation(single, true);
        page.click(AnimationControlWidget::DeleteFrame);
        // An animation keeps at least one frame, so deleting the last one changes nothing.
        QCOMPARE(single->frameCount(), 1);
        QCOMPARE(page.label(), QString("Frame 1 of 1"));
    }

    void frameSizeAndDelayEditsAreUndoSteps()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(1, 1), 1);
        Page page(fixture);
        page.selectRow(0);
        QUndoStack* stack = fixture.bankStack();
        // The later counts are relative to this one, so steps already on the stack don't matter.
        const int start = stack->count();
        // Quick edits of one animation merge; a clean mark in between keeps them apart.
        page.click(AnimationControlWidget::AddFrame);
        stack->setClean();
        page.view.toolBar()->widthBox()->setValue(3);
        stack->setClean();
        page.view.toolBar()->delayBox()->setValue(4);
        QCOMPARE(stack->count(), start + 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(stack->text(start + i), QString("Edit Frames"));

        // Undo moves the bar back without writing anything back.
        stack->undo();
        QCOMPARE(walk->delay(), 0);
        QCOMPARE(page.view.toolBar()->delayBox()->value(), 0);
        QCOMPARE(page.view.timer().interval(), 20);
        stack->undo();
        QCOMPARE(walk->size(), QSize(1, 1));
        QCOMPARE(page.view.toolBar()->widthBox()->value(), 1);
        stack->undo();
        QCOMPARE(walk->frameCount(), 1);
        // If updating a box during undo pushed a command, the stack would drop its redo steps and
        // move the index. An index at start with all three steps still counted rules that out.
        QCOMPARE(stack->index(), start);
        QCOMPARE(stack->count(), start + 3);
    }

    void renamingInTheBarRenamesWithoutAStep()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(1, 1), 1);
        Page page(fixture);
        page.selectRow(0);
        const int count = fixture.bankStack()->count();
        QLineEdit* name = page.view.toolBar()->nameEdit();
        name->setFocus();
        // Typed after the loaded name, where setting the text leaves the cursor. The animation and
        // its list row must follow without Enter being pressed.
        QTest::keyClicks(name, "er");
        QCOMPARE(walk->name(), QString("walker"));
        QCOMPARE(page.view.animationList()->listWidget()->item(0)->text(),
                 QString("walker\n1 frame(s) [1x1]"));
        QCOMPARE(fixture.bankStack()->count(), count);
        // The other direction: a name set on the animation has to reach the edit field.
        walk->setName("elsewhere");
        QCOMPARE(name->text(), QString("elsewhere"));
    }

    void addAndCloneSelectTheNewAnimationWithoutAStep()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(2, 1), 3);
        walk->setDelay(5);
        Page page(fixture);
        const int count = fixture.bankStack()->count();
        QTest::mouseClick(page.view.animationList()->addButton(), Qt::LeftButton);
        QCOMPARE(fixture.bank->animations().size(), 2);
        QVERIFY(page.view.frameEditor()->animation());
        // The added animation is selected in place of nothing, and it must not be the one that was
        // there already.
        QVERIFY(page.view.frameEditor()->animation() != walk.data());
        QVERIFY(page.editingEnabled());

        page.click(AnimationControlWidget::Play);
        // The added animation is still selected here, so the source of the copy is the argument
        // and not the selection. The type in Q_ARG has to match the slot's parameter by name,
        // hence Animation* for a SpriteAnim.
        QMetaObject::invokeMethod(&page.view, "cloneAnimation", Q_ARG(Animation*, walk.data()));
        QVERIFY(!page.view.timer().isActive());
        auto* copy = qobject_cast<SpriteAnim*>(page.view.frameEditor()->animation());
        QVERIFY(copy && copy != walk.data());
        QCOMPARE(copy->name(), QString("walk (copy)"));
        QCOMPARE(copy->frameCount(), 3);
        QCOMPARE(copy->size(), QSize(2, 1));
        // The copy takes over walk's delay of 5, giving (5 + 1) * 20 = 120 ms.
        QCOMPARE(page.view.timer().interval(), 120);
        // Delivers queued work first, so a step pushed late would still be counted.
        QCoreApplication::processEvents();
        QCOMPARE(fixture.bankStack()->count(), count);
    }

    void deleteAsksAndKeepsEditingForTheNeighbour()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> a = fixture.spriteAnimation("a", QSize(1, 1), 1);
        QPointer<SpriteAnim> b = fixture.spriteAnimation("b", QSize(1, 1), 1);
        Page page(fixture);
        page.selectRow(0);
        page.answer = false;
        QTest::mouseClick(page.view.animationList()->deleteButton(), Qt::LeftButton);
        QCOMPARE(page.asked, 1);
        // The QPointer turns null when its object is destroyed, so this shows that a refused
        // deletion leaves the animation alive.
        QVERIFY(a);
        QCOMPARE(page.view.frameEditor()->animation(), a.data());

        page.answer = true;
        QTest::mouseClick(page.view.animationList()->deleteButton(), Qt::LeftButton);
        QVERIFY(!a);
        QCOMPARE(fixture.bank->animations().size(), 1);
        // Deleting the selected row moves the selection to its neighbour, and the page binds that
        // one so editing can go on.
        QCOMPARE(page.view.frameEditor()->animation(), b.data());
        QCOMPARE(page.view.toolBar()->nameEdit()->text(), QString("b"));
        QVERIFY(page.editingEnabled());

        QTest::mouseClick(page.view.animationList()->deleteButton(), Qt::LeftButton);
        QVERIFY(!b);
        QVERIFY(!page.view.frameEditor()->animation());
        QVERIFY(!page.view.toolBar()->isEnabled());
        QVERIFY(!page.editingEnabled());
        // With no animation left the editor must paint a plain dark grey, with nothing of the
        // deleted one still on screen.
        const QImage shot = page.view.frameEditor()->grab().toImage();
        QCOMPARE(shot.pixel(2, 2), QColor(Qt::darkGray).rgb());
    }

    void paletteToolsEditTheSelectedCell()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(2, 1), 1);
        Page page(fixture);
        page.selectRow(0);
        // Selects the cell at row 0, column 0, which the flip then changes.
        QTest::mouseClick(page.view.frameEditor(), Qt::LeftButton, {}, QPoint(10, 10));
        page.view.toolPalette()->action(Ui::Flip)->trigger();
        QVERIFY(walk->frame(0)->cell(0, 0).flip);
        page.view.toolPalette()->action(Ui::ZoomIn)->trigger();
        // Zoom goes in factors of two: two steps out from 16 pass 8 and end at 4.
        QCOMPARE(page.view.frameEditor()->zoom(), 16);
        page.view.toolPalette()->action(Ui::ZoomOut)->trigger();
        page.view.toolPalette()->action(Ui::ZoomOut)->trigger();
        QCOMPARE(page.view.frameEditor()->zoom(), 4);
        // Has to be set up before the call. The test also fails if the warning never comes, so it
        // proves that an unsupported tool is reported and otherwise ignored.
        QTest::ignoreMessage(QtWarningMsg, "Unhandled button Draw");
        QMetaObject::invokeMethod(&page.view, "toolClicked", Q_ARG(Brimlark::ToolButton, Ui::Draw),
                                  Q_ARG(bool, true));
    }

    void deleteAsksThroughTheRealQuestion()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(1, 1), 1);
        // A bare View, because Page would replace the question being tested.
        View view(fixture.bank, nullptr);
        view.show();
        view.animationList()->listWidget()->setCurrentRow(0);
        QString title;
        QString text;
        // Queued before the click, which doesn't return while the modal box is open. The box's own
        // event loop runs this lambda, so the locals it captures by reference are still alive.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            QVERIFY(box->button(QMessageBox::No));
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        QTest::mouseClick(view.animationList()->deleteButton(), Qt::LeftButton);
        QCOMPARE(title, QString("Delete?"));
        QCOMPARE(text, QString("Are you sure you want to remove this animation?"));
        QVERIFY(!walk);
    }

    void spriteDeletionRefreshesPreviews()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(1, 1), 1);
        // Makes the preview depend on sprite 1, the one deleted below.
        walk->frame(0)->setIndex(0, 0, 1);
        Page page(fixture);
        // The pointer is used again after the refresh, which must therefore change the item's icon
        // and keep the item.
        QListWidgetItem* item = page.view.animationList()->listWidget()->item(0);
        const QImage before = item->icon().pixmap(48, 48).toImage();
        // The cell's sprite goes; its cell is renumbered without a frame signal.
        fixture.bank->deleteSprite(1);
        // The preview is redrawn from the event loop, not inside deleteSprite().
        QCoreApplication::processEvents();
        QVERIFY(item->icon().pixmap(48, 48).toImage() != before);
    }

    void unshownPageTakesCallsWithoutCrashing()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(1, 1), 2);
        // Never shown, so nothing here may rely on the widgets having been laid out or painted.
        View view(fixture.bank, nullptr);
        view.animationList()->listWidget()->setCurrentRow(0);
        view.controls()->action(AnimationControlWidget::Play)->trigger();
        QMetaObject::invokeMethod(&view, "animate");
        QMetaObject::invokeMethod(&view, "animate");
        // The first tick shows index 0 and the second index 1.
        QCOMPARE(view.frameEditor()->currentFrame(), 1);
        view.controls()->action(AnimationControlWidget::AddFrame)->trigger();
        QCOMPARE(walk->frameCount(), 3);
        fixture.bank->deleteAnimation(walk->id());
        QMetaObject::invokeMethod(&view, "animate");
        QVERIFY(!view.timer().isActive());
        // Triggered with no animation left; there is no result to compare, the call only has to
        // return.
        view.controls()->action(AnimationControlWidget::NextFrame)->trigger();
    }

    void previewsFollowSpritesOncePerTurn()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(1, 1), 1);
        walk->frame(0)->setIndex(0, 0, 2);
        Page page(fixture);
        QListWidgetItem* item = page.view.animationList()->listWidget()->item(0);
        // The cache key identifies the pixmap itself, so it tells whether the icon was replaced,
        // whatever its pixels look like.
        const qint64 before = item->icon().pixmap(48, 48).cacheKey();
        const QImage oldIcon = item->icon().pixmap(48, 48).toImage();
        fixture.bank->setImage(2, filledSprite(9));
        fixture.bank->setImage(2, filledSprite(10));
        // Neither change has touched the icon yet. Both fall in the same turn of the event loop,
        // and the redraw waits for it to run.
        QCOMPARE(item->icon().pixmap(48, 48).cacheKey(), before);
        QCoreApplication::processEvents();
        QVERIFY(item->icon().pixmap(48, 48).toImage() != oldIcon);
    }
};

QTEST_MAIN(TestSpriteBankView)
#include "tst_spritebankview.moc"
