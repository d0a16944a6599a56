/*
 * Checks the frame editor widget from the outside: size, zoom, frame navigation, drag and drop,
 * clicks, the context menu, tooltips, painting and undo. The usual test builds an
 * AnimationProject, asks it for a sprite or block animation and hands that to a widget, mostly
 * through the Editor helper. Input goes in as synthetic Qt events or direct calls, and results are
 * read from the widget, the animation's frames and signal spies. The widget names a cell as
 * QPoint(column, row) while a frame takes (row, column), so QPoint(1, 0) and cell(0, 1) are the
 * same cell.
 */
#include "editors/pixel/dragformats.h"
#include "editors/pixel/frameeditorwidget.h"

#include "animationfixture.h"
#include "widgets/paintcounter.h"

#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using AnimationEditor::FrameEditorWidget;

namespace {

// A shown frame editor of an animation that draws each cell in a grey of its index.
struct Editor
{
    // Without a parent it is a window of its own. The tests declare their fixture before the
    // Editor, so the widget is destroyed before the animation project.
    FrameEditorWidget widget{nullptr};

    explicit Editor(Animation* animation)
    {
        widget.setAnimation(animation);
        // Codes the cell into the colour: ten times the index in red, ten times the offset in
        // green. Index 5 with offset 0 gives qRgb(50, 0, 0), the value
        // paintsCellsThroughTheFunction looks for.
        widget.setCellImageFunction([](const AnimationFrame::Cell& cell) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(qRgb(cell.index * 10, cell.offset * 10, 0));
            return image;
        });
        widget.show();
    }

    // Turns column and row into a widget position. The cell size depends on the animation kind and
    // the zoom, so it is asked for on each call: with 128 pixel sprite cells, cell (1, 0) has its
    // centre at (192, 64). There is no range check, so a cell outside the grid gives a point
    // outside it.
    QPoint centre(QPoint cell) const
    {
        const int cs = widget.cellPixels();
        return QPoint(cell.x() * cs + cs / 2, cell.y() * cs + cs / 2);
    }

    // Sends a drag enter, a move and a drop of `data` over a cell; returns whether the enter
    // was accepted.
    bool drop(QMimeData* data, QPoint cell, bool leave = false)
    {
        const QPoint at = centre(cell);
        // The events are handled before sendEvent returns, so no real pointer is involved. They
        // only point at the data, which the caller keeps and must not delete during the call.
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &enter);
        // A refused entry ends the sequence, so the widget gets neither a move nor a drop.
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &move);
        // With leave set, the drag goes out again in place of the drop. The result is still true
        // because the entry was accepted.
        if (leave) {
            QDragLeaveEvent leaveEvent;
            QCoreApplication::sendEvent(&widget, &leaveEvent);
            return true;
        }
        QDropEvent dropEvent(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &dropEvent);
        return true;
    }
};

} // namespace

// Qt Test runs the private slots in turn. A slot ending in _data only fills the table for its
// namesake, which then runs once per row.
class TestFrameEditorWidget : public QObject
{
    Q_OBJECT

private slots:
    // A hint is cells times base cell size times the starting zoom of 8. Sprite cells are 16
    // pixels, so 2x1 gives 2 * 16 * 8 = 256 by 128; block cells are 8 pixels, so 3x4 gives 192 by
    // 256. Without an animation the hint is 64 by 64.
    void sizeHintFollowsAnimationAndZoom_data()
    {
        QTest::addColumn<int>("type"); // -1 none, 0 block, 1 sprite
        QTest::addColumn<QSize>("cells");
        QTest::addColumn<QSize>("hint");
        QTest::newRow("sprite 2x1") << 1 << QSize(2, 1) << QSize(256, 128);
        QTest::newRow("block 2x1") << 0 << QSize(2, 1) << QSize(128, 64);
        QTest::newRow("block 3x4") << 0 << QSize(3, 4) << QSize(192, 256);
        QTest::newRow("none") << -1 << QSize() << QSize(64, 64);
    }

    void sizeHintFollowsAnimationAndZoom()
    {
        QFETCH(int, type);
        QFETCH(QSize, cells);
        QFETCH(QSize, hint);
        AnimationProject fixture;
        Animation* animation = nullptr;
        if (type == 1)
            animation = fixture.spriteAnimation("walk", cells, 1);
        else if (type == 0)
            animation = fixture.blockAnimation("door", cells, 1);
        FrameEditorWidget widget(nullptr);
        widget.setAnimation(animation);
        QCOMPARE(widget.sizeHint(), hint);
        // The widget is never shown and sits in no layout, so its size can only match the hint if
        // setAnimation resizes it at once.
        QCOMPARE(widget.size(), hint);
        QCOMPARE(widget.isEnabled(), animation != nullptr);
        QCOMPARE(widget.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }

    // Four steps from the starting zoom of 8, each doubling or halving it. The repeated last value
    // shows that the zoom stops at 64 and at 1.
    void zoomSteps_data()
    {
        QTest::addColumn<bool>("in");
        QTest::addColumn<QList<int>>("zooms");
        QTest::newRow("in") << true << QList<int>{16, 32, 64, 64};
        QTest::newRow("out") << false << QList<int>{4, 2, 1, 1};
    }

    void zoomSteps()
    {
        QFETCH(bool, in);
        QFETCH(QList<int>, zooms);
        AnimationProject fixture;
        FrameEditorWidget widget(nullptr);
        widget.setAnimation(fixture.spriteAnimation("walk", QSize(1, 1), 1));
        QCOMPARE(widget.zoom(), 8);
        for (int zoom : zooms) {
            in ? widget.zoomIn() : widget.zoomOut();
            QCOMPARE(widget.zoom(), zoom);
            // One 16 pixel sprite cell makes each side 16 * zoom, so 1024 at the upper limit. The
            // resize has to happen within the zoom call itself.
            QCOMPARE(widget.size(), QSize(16 * zoom, 16 * zoom));
        }
    }

    // Requests are pulled into the range 0 to frames - 1: with four frames, 9 becomes 3 and -3
    // becomes 0. An animation with no frames has no valid index, which -1 stands for.
    void setCurrentFrameClamps_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("current");
        QTest::newRow("inside") << 4 << 2 << 2;
        QTest::newRow("past the end") << 4 << 9 << 3;
        QTest::newRow("negative") << 4 << -3 << 0;
        QTest::newRow("no frames") << 0 << 3 << -1;
    }

    void setCurrentFrameClamps()
    {
        QFETCH(int, frames);
        QFETCH(int, request);
        QFETCH(int, current);
        AnimationProject fixture;
        QPointer<TileAnimation> door = fixture.blockAnimation("door", QSize(2, 1), frames);
        QCOMPARE(door->frameCount(), frames);
        Editor editor(door);
        // Attached after Editor has set the animation, so only the signal from setCurrentFrame is
        // counted. It carries the clamped index, not the requested one, and comes even when there
        // are no frames.
        QSignalSpy changed(&editor.widget, &FrameEditorWidget::currentFrameChanged);
        editor.widget.setCurrentFrame(request);
        QCOMPARE(editor.widget.currentFrame(), current);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), current);
        // With no frame to draw, the widget still has to paint, and shows dark grey.
        if (frames == 0) {
            const QImage shot = editor.widget.grab().toImage();
            QCOMPARE(shot.pixel(3, 3), QColor(Qt::darkGray).rgb());
        }
    }

    // Stepping past either end stays there, yet still emits currentFrameChanged with the same
    // index. With three frames the five calls report 2, 2, 1, 0, 0, so receivers must cope with
    // repeated values.
    void navigationHasNoWrapAround()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(1, 1), 3);
        Editor editor(walk);
        QSignalSpy changed(&editor.widget, &FrameEditorWidget::currentFrameChanged);
        editor.widget.lastFrame();
        editor.widget.nextFrame();
        editor.widget.previousFrame();
        editor.widget.firstFrame();
        editor.widget.previousFrame();
        QList<int> indices;
        for (const QList<QVariant>& arguments : changed)
            indices << arguments.at(0).toInt();
        QCOMPARE(indices, (QList<int>{2, 2, 1, 0, 0}));
    }

    // After an add the last index is current: four frames become five and index 4 is shown. A
    // delete moves to the frame before, so removing 2 leaves 1 current; the first frame has none
    // before it, so the index stays at 0.
    void addAndDeleteFrameShowTheRightFrame()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(1, 1), 4);
        Editor editor(walk);
        editor.widget.addFrame();
        QCOMPARE(walk->frameCount(), 5);
        QCOMPARE(editor.widget.currentFrame(), 4);
        editor.widget.setCurrentFrame(2);
        editor.widget.deleteFrame();
        QCOMPARE(walk->frameCount(), 4);
        QCOMPARE(editor.widget.currentFrame(), 1);
        editor.widget.firstFrame();
        editor.widget.deleteFrame();
        QCOMPARE(editor.widget.currentFrame(), 0);
    }

    void contentChangeReclampsTheCurrentFrame()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(1, 1), 4);
        Editor editor(walk);
        editor.widget.lastFrame();
        // The frames are changed on the animation itself, with no call to the widget. Index 3 is
        // out of range once a single frame is left, so the widget has to come back to 0 on its
        // own.
        walk->clearFrames();
        walk->addFrame();
        QCOMPARE(editor.widget.currentFrame(), 0);
    }

    // A tile drop writes both index and offset to the target cell, selects that cell and clears
    // the drop highlight. selectedCellChanged comes once, and currentCell() then gives the new
    // content.
    void tileDropSetsIndexAndOffsetAndSelects()
    {
        AnimationProject fixture;
        QPointer<TileAnimation> door = fixture.blockAnimation("door", QSize(2, 1), 1);
        Editor editor(door);
        QSignalSpy selectedSpy(&editor.widget, &FrameEditorWidget::selectedCellChanged);
        std::unique_ptr<QMimeData> tile(DragFormats::tileMimeData(5, 3));
        QVERIFY(editor.drop(tile.get(), QPoint(1, 0)));
        const AnimationFrame::Cell cell = door->frame(0)->cell(0, 1);
        QCOMPARE(cell.index, 5);
        QCOMPARE(cell.offset, 3);
        QCOMPARE(editor.widget.selectedCell(), QPoint(1, 0));
        QCOMPARE(editor.widget.dropCell(), QPoint(-1, -1));
        QCOMPARE(selectedSpy.size(), 1);
        QCOMPARE(selectedSpy.at(0).at(0).toPoint(), QPoint(1, 0));
        QCOMPARE(editor.widget.currentCell(), cell);
    }

    // Sprite data carries an index and no offset, so the drop must keep the offset and the flip
    // that the cell already has.
    void spriteDropChangesOnlyTheIndex()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(2, 2), 1);
        walk->frame(0)->setOffset(1, 0, 4);
        walk->frame(0)->setFlipped(1, 0, true);
        Editor editor(walk);
        std::unique_ptr<QMimeData> sprite(DragFormats::spriteMimeData(3));
        // Column 0, row 1 is cell(1, 0) of the frame. Swapped coordinates would name another valid
        // cell of the 2x2 grid, and the checks below would fail.
        QVERIFY(editor.drop(sprite.get(), QPoint(0, 1)));
        const AnimationFrame::Cell cell = walk->frame(0)->cell(1, 0);
        QCOMPARE(cell.index, 3);
        QCOMPARE(cell.offset, 4);
        QVERIFY(cell.flip);
    }

    // The entered column is what Editor::drop should return. The kind of data is judged on entry,
    // so a sprite over blocks is turned away there. The values are judged later: a negative index,
    // or an offset of 16 or -1, is let in and then has no effect.
    void dropsOfTheWrongKindOrRangeChangeNothing_data()
    {
        QTest::addColumn<bool>("spriteAnimation");
        QTest::addColumn<bool>("spriteDrag");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("entered");
        QTest::newRow("sprite onto block") << false << true << 2 << 0 << false;
        QTest::newRow("tile onto sprites") << true << false << 2 << 0 << false;
        QTest::newRow("negative sprite") << true << true << -1 << 0 << true;
        QTest::newRow("negative tile") << false << false << -4 << 0 << true;
        QTest::newRow("offset 16") << false << false << 2 << 16 << true;
        QTest::newRow("offset -1") << false << false << 2 << -1 << true;
    }

    void dropsOfTheWrongKindOrRangeChangeNothing()
    {
        QFETCH(bool, spriteAnimation);
        QFETCH(bool, spriteDrag);
        QFETCH(int, index);
        QFETCH(int, offset);
        QFETCH(bool, entered);
        AnimationProject fixture;
        // Both branches of the conditional need a common type, so one is cast to the base class
        // and the other converts to it.
        Animation* animation =
            spriteAnimation ? static_cast<Animation*>(fixture.spriteAnimation("a", {1, 1}, 1))
                            : fixture.blockAnimation("b", {1, 1}, 1);
        Editor editor(animation);
        std::unique_ptr<QMimeData> data(spriteDrag ? DragFormats::spriteMimeData(index)
                                                   : DragFormats::tileMimeData(index, offset));
        QCOMPARE(editor.drop(data.get(), QPoint(0, 0)), entered);
        // An untouched cell equals a default Cell, so equality shows that nothing was written. A
        // drop without effect selects nothing either: (-1, -1) stands for no selection.
        QCOMPARE(animation->frame(0)->cell(0, 0), AnimationFrame::Cell{});
        QCOMPARE(editor.widget.selectedCell(), QPoint(-1, -1));
    }

    // The events are sent one by one instead of through Editor::drop, because the highlighted cell
    // has to be read between the move and the leave.
    void leavingClearsTheDropHighlight()
    {
        AnimationProject fixture;
        Editor editor(fixture.spriteAnimation("walk", QSize(2, 1), 1));
        std::unique_ptr<QMimeData> sprite(DragFormats::spriteMimeData(1));
        const QPoint at = editor.centre(QPoint(1, 0));
        QDragEnterEvent enter(at, Qt::MoveAction, sprite.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&editor.widget, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, sprite.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&editor.widget, &move);
        QCOMPARE(editor.widget.dropCell(), QPoint(1, 0));
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&editor.widget, &leave);
        QCOMPARE(editor.widget.dropCell(), QPoint(-1, -1));
    }

    void dragMovesRepaintOnlyWhenTheCellChanges()
    {
        AnimationProject fixture;
        Editor editor(fixture.spriteAnimation("walk", QSize(2, 1), 1));
        // The window has to be on screen before paints are counted, since a window that is not
        // exposed gets none.
        QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));
        std::unique_ptr<QMimeData> sprite(DragFormats::spriteMimeData(1));
        const auto moveTo = [&](QPoint at) {
            QDragMoveEvent move(at, Qt::MoveAction, sprite.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&editor.widget, &move);
        };
        const QPoint at = editor.centre(QPoint(1, 0));
        QDragEnterEvent enter(at, Qt::MoveAction, sprite.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&editor.widget, &enter);
        PaintCounter paints(&editor.widget);
        // The first move marks a cell: wait for that repaint before counting.
        moveTo(at);
        QTRY_VERIFY(paints.count > 0);
        paints.count = 0;
        // This is (193, 65), still in column 1, which spans x 128 to 255, so the highlighted cell
        // stays the same.
        moveTo(at + QPoint(1, 1));
        // Qt queues repaints and delivers them from the event loop. Reading the counter at once
        // would give zero even if a repaint had been requested.
        QTest::qWait(50);
        QCOMPARE(paints.count, 0);
        QCOMPARE(editor.widget.dropCell(), QPoint(1, 0));
        moveTo(editor.centre(QPoint(0, 0)));
        QTRY_VERIFY(paints.count > 0);
        QCOMPARE(editor.widget.dropCell(), QPoint(0, 0));
        // The application keeps the widget that took the entry until the drag leaves.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&editor.widget, &leave);
    }

    void releaseSelectsAValidCellOnly()
    {
        AnimationProject fixture;
        Editor editor(fixture.spriteAnimation("walk", QSize(2, 1), 1));
        QSignalSpy selectedSpy(&editor.widget, &FrameEditorWidget::selectedCellChanged);
        QTest::mouseClick(&editor.widget, Qt::LeftButton, {}, editor.centre(QPoint(1, 0)));
        QCOMPARE(editor.widget.selectedCell(), QPoint(1, 0));
        QCOMPARE(selectedSpy.size(), 1);
        // Below the grid: the widget is one row high, so row 1 is not a cell.
        editor.widget.resize(256, 256);
        // The point is (64, 192): inside the enlarged widget but below the 128 pixel high grid.
        // The earlier selection stays and no second signal comes.
        QTest::mouseClick(&editor.widget, Qt::LeftButton, {}, editor.centre(QPoint(0, 1)));
        QCOMPARE(editor.widget.selectedCell(), QPoint(1, 0));
        QCOMPARE(selectedSpy.size(), 1);
    }

    void rightClickChecksTheMenuFromTheCellAndAppliesIt()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(2, 1), 1);
        walk->frame(0)->setFlipped(0, 1, true);
        Editor editor(walk);
        QCOMPARE(editor.widget.menu()->title(), QString("Frame"));
        const QList<QAction*> actions = editor.widget.menu()->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions.at(0)->text(), QString("Rotated"));
        // The right click makes this cell the target and sets the check marks from it: only the
        // flip is on, so only the second action is checked. The menu does not block, so the test
        // goes on while it is open.
        QTest::mouseClick(&editor.widget, Qt::RightButton, {}, editor.centre(QPoint(1, 0)));
        QVERIFY(editor.widget.menu()->isVisible());
        QVERIFY(!actions.at(0)->isChecked());
        QVERIFY(actions.at(1)->isChecked());
        QVERIFY(!actions.at(2)->isChecked());
        editor.widget.menu()->hide();
        // Created after the click, so it counts only what the trigger causes: one signal, although
        // three flags are written.
        QSignalSpy selectedSpy(&editor.widget, &FrameEditorWidget::selectedCellChanged);
        actions.at(0)->trigger(); // checks rotate, then writes all three
        const AnimationFrame::Cell cell = walk->frame(0)->cell(0, 1);
        QVERIFY(cell.rotate);
        // The flip survives because its action was checked from the cell beforehand. With stale
        // check marks, writing all three flags would have cleared it.
        QVERIFY(cell.flip);
        QVERIFY(!cell.mirror);
        QCOMPARE(selectedSpy.size(), 1);
    }

    // The setters act on the selected cell and leave cell (0, 0) alone while none is selected.
    // After the click on column 0, row 1, the three calls add up in cell(1, 0), each keeping what
    // the others wrote.
    void slotsWriteTheSelectedCell()
    {
        AnimationProject fixture;
        QPointer<TileAnimation> door = fixture.blockAnimation("door", QSize(2, 2), 1);
        Editor editor(door);
        editor.widget.setRotated(true); // no selection yet
        QCOMPARE(door->frame(0)->cell(0, 0), AnimationFrame::Cell{});
        QTest::mouseClick(&editor.widget, Qt::LeftButton, {}, editor.centre(QPoint(0, 1)));
        editor.widget.setRotated(true);
        editor.widget.setMirrored(true);
        editor.widget.setOffset(7);
        const AnimationFrame::Cell cell = door->frame(0)->cell(1, 0);
        QVERIFY(cell.rotate);
        QVERIFY(cell.mirror);
        QVERIFY(!cell.flip);
        QCOMPARE(cell.offset, 7);
    }

    // Setting actions takes the widget's own ones out of the menu and shows the given ones in
    // their place. The null third action is left out, so the menu holds two entries.
    void cellActionsReplaceTheOwnOnes()
    {
        AnimationProject fixture;
        Editor editor(fixture.spriteAnimation("walk", QSize(1, 1), 1));
        // Becomes null when the action is destroyed, which is how the test sees the deletion.
        QPointer<QAction> own = editor.widget.menu()->actions().at(0);
        // These belong to the test, not to the menu. Declared after the editor, they are destroyed
        // first, and a QAction takes itself out of its widgets when it goes.
        QAction rotate("R"), flip("F");
        rotate.setCheckable(true);
        editor.widget.setCellActions(&rotate, &flip, nullptr);
        QCOMPARE(editor.widget.menu()->actions(), (QList<QAction*>{&rotate, &flip}));
        // An object given to deleteLater lives until its deferred delete event is handled. No
        // event loop is running here, so such events are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!own);
        // Opening the menu has to work with the mirror action absent. The fresh cell is not
        // rotated, so the rotate action stays unchecked.
        QTest::mouseClick(&editor.widget, Qt::RightButton, {}, editor.centre(QPoint(0, 0)));
        editor.widget.menu()->hide();
        QVERIFY(!rotate.isChecked());
    }

    void tooltipDescribesTheCell()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(2, 1), 1);
        walk->frame(0)->setIndex(0, 1, 12);
        walk->frame(0)->setOffset(0, 1, 2);
        walk->frame(0)->setFlipped(0, 1, true);
        walk->frame(0)->setRotated(0, 1, true);
        Editor editor(walk);
        const QPoint at = editor.centre(QPoint(1, 0));
        QHelpEvent help(QEvent::ToolTip, at, editor.widget.mapToGlobal(at));
        QVERIFY(QCoreApplication::sendEvent(&editor.widget, &help));
        // The text is compared exactly, tabs and line breaks included, so a change of wording in
        // the widget has to be made here too.
        QCOMPARE(QToolTip::text(),
                 QString("Index:\t12\nOffset:\t2\nFlip\tYes\nMirror:\tNo\nRotate:\tYes"));
        editor.widget.resize(400, 400);
        // Inside the enlarged widget but beyond the 256 by 128 grid. Events start out accepted, so
        // the widget itself has to ignore this one.
        const QPoint outside(300, 300);
        QHelpEvent away(QEvent::ToolTip, outside, editor.widget.mapToGlobal(outside));
        QCoreApplication::sendEvent(&editor.widget, &away);
        QVERIFY(!away.isAccepted());
    }

    void paintsCellsThroughTheFunction()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(2, 1), 1);
        walk->frame(0)->setIndex(0, 1, 5);
        Editor editor(walk);
        // grab() renders the widget into a pixmap, here two cells of 128 pixels side by side. The
        // sampled points are their centres, so the 8 pixel images must have been scaled up to the
        // cell.
        const QImage shot = editor.widget.grab().toImage();
        QCOMPARE(shot.size(), QSize(256, 128));
        QCOMPARE(shot.pixel(64, 64), qRgb(0, 0, 0));
        QCOMPARE(shot.pixel(192, 64), qRgb(50, 0, 0));
    }

    void withoutAnimationEverythingIsANoOp()
    {
        FrameEditorWidget widget(nullptr);
        QSignalSpy changed(&widget, &FrameEditorWidget::currentFrameChanged);
        widget.nextFrame();
        widget.addFrame();
        widget.deleteFrame();
        widget.setRotated(true);
        widget.setOffset(3);
        // Without an animation the frame calls emit nothing at all, unlike an animation with no
        // frames, which still reports -1.
        QCOMPARE(changed.size(), 0);
        QCOMPARE(widget.currentCell(), AnimationFrame::Cell{});
        std::unique_ptr<QMimeData> tile(DragFormats::tileMimeData(1, 1));
        QDropEvent drop(QPointF(4, 4), Qt::MoveAction, tile.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(&widget, &drop);
        // Grabbing runs the paint code, which has to get by without an animation.
        QVERIFY(!widget.grab().isNull());
    }

    void unshownEditorTakesDropsAndClicks()
    {
        AnimationProject fixture;
        QPointer<TileAnimation> door = fixture.blockAnimation("door", QSize(2, 1), 1);
        FrameEditorWidget widget(nullptr);
        widget.setAnimation(door);
        std::unique_ptr<QMimeData> tile(DragFormats::tileMimeData(6, 2));
        // The application hands a drop only to the widget that took the drag's entry.
        QDragEnterEvent enter(QPoint(70, 4), Qt::MoveAction, tile.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(&widget, &enter);
        QDropEvent drop(QPointF(70, 4), Qt::MoveAction, tile.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(&widget, &drop);
        QCOMPARE(door->frame(0)->cell(0, 1).index, 6);
        // The point (4, 4) lies in cell (0, 0), so the click moves the selection away from the
        // cell of the drop.
        QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(widget.selectedCell(), QPoint(0, 0));
    }

    void deletedAnimationBehavesAsNone()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(2, 1), 2);
        Editor editor(walk);
        // The bank deletes the animation without any call to the widget. From then on animation()
        // has to be null and the widget must behave as if it had none, down to the 64 by 64 hint.
        fixture.bank->deleteAnimation(walk->id());
        QVERIFY(!editor.widget.animation());
        editor.widget.nextFrame();
        QCOMPARE(editor.widget.sizeHint(), QSize(64, 64));
        QVERIFY(!editor.widget.grab().isNull());
    }

    void frameEditsBecomeEditFramesSteps()
    {
        AnimationProject fixture;
        QPointer<SpriteAnim> walk = fixture.spriteAnimation("walk", QSize(2, 1), 1);
        QUndoStack* stack = fixture.bankStack();
        // The stack may already hold steps from building the animation, so later counts are taken
        // relative to this one.
        const int before = stack->count();
        Editor editor(walk);
        std::unique_ptr<QMimeData> sprite(DragFormats::spriteMimeData(2));
        // One drop makes one undo step, and undoing it brings the index back from 2 to 0.
        editor.drop(sprite.get(), QPoint(1, 0));
        QCOMPARE(stack->count(), before + 1);
        QCOMPARE(stack->text(stack->count() - 1), QString("Edit Frames"));
        stack->undo();
        QCOMPARE(walk->frame(0)->cell(0, 1).index, 0);
    }
};

// Supplies main() with the QApplication that widgets need. The class with Q_OBJECT is defined in
// this source file, so its moc output has to be included after it.
QTEST_MAIN(TestFrameEditorWidget)
#include "tst_frameeditorwidget.moc"
