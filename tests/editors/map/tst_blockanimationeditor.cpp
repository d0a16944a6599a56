/*
 * Drives the block animation editor through its own fields, buttons, menu actions and mouse
 * events, then checks both what it displays and what it wrote to the TileAnimation. A test builds
 * an EditorFixture, makes a block with block(), hands it to the editor with setAnimation() and
 * works the controls that the fixture looks up in the widget tree. Playback is advanced by calling
 * the editor's animate method directly, so the frame order does not depend on real time. Several
 * tests take the block's state and the undo count as a baseline, and these must be read after the
 * block is built and before the editor is touched.
 */
#include "editors/map/blockanimationeditor.h"

#include "editors/pixel/animationcontrolwidget.h"
#include "editors/pixel/animationfixture.h"
#include "editors/pixel/dragformats.h"
#include "editors/pixel/frameeditorwidget.h"
#include "widgets/mapobjecttypecombo.h"
#include "widgets/toolpalette.h"

#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using BlockEditor::AnimationEditorWidget;
using Action = AnimationControlWidget::Action;
namespace Ui = Brimlark::Ui;

namespace {

// The editor is declared after the project, so it is destroyed first and does not outlive the
// tiles and blocks it shows.
struct EditorFixture
{
    AnimationProject project;
    AnimationEditorWidget editor{nullptr};

    // The tiles are set before any animation. The editor is shown at a fixed size so that clicks,
    // keystrokes and grabs act on a laid-out widget.
    EditorFixture()
    {
        editor.setTiles(project.tiles);
        editor.resize(900, 600);
        editor.show();
    }

    // A block of the given size and frames; frame f's cell (row, column) shows tile
    // (f + row + column) % 8.
    QPointer<TileAnimation> block(QSize size, int frames, int delay = 0)
    {
        // With a size of 0 x 0 the cell loops below do nothing, which lets the out-of-range test
        // build an empty block through the same helper. In a 3 x 2 block, frame 1's cell (1, 2)
        // gets tile (1 + 1 + 2) % 8 = 4, so neighbouring cells and successive frames differ.
        QPointer<TileAnimation> made = project.blockAnimation(QStringLiteral("door"), size, frames);
        for (int f = 0; f < made->frameCount(); ++f) {
            for (int row = 0; row < size.height(); ++row) {
                for (int column = 0; column < size.width(); ++column)
                    made->frame(f)->setIndex(row, column, (f + row + column) % 8);
            }
        }
        made->setDelay(delay);
        // Runs queued work caused by the edits above, so that a test reading the block's state or
        // the undo count next gets a settled baseline.
        QCoreApplication::processEvents();
        return made;
    }

    // Undo steps are kept under the id of the block list, not of the single animation, so edits to
    // different blocks share this stack.
    QUndoStack* stack() { return project.stacks.stack(project.blocks->id()); }

    // Matched by placeholder because each spin box also contains a QLineEdit of its own, which
    // findChildren returns as well.
    QLineEdit* nameEdit() const
    {
        for (QLineEdit* edit : editor.findChildren<QLineEdit*>()) {
            if (edit->placeholderText() == QStringLiteral("Name"))
                return edit;
        }
        return nullptr;
    }
    // The size and delay boxes have one type and are told apart by the start of their tooltip. A
    // reworded tooltip must be changed here too, since no match gives null.
    QSpinBox* spin(const QString& toolTipStart) const
    {
        for (QSpinBox* box : editor.findChildren<QSpinBox*>()) {
            if (box->toolTip().startsWith(toolTipStart))
                return box;
        }
        return nullptr;
    }
    QSpinBox* widthBox() const { return spin(QStringLiteral("Set the frame width")); }
    QSpinBox* heightBox() const { return spin(QStringLiteral("Set the frame height")); }
    QSpinBox* delayBox() const { return spin(QStringLiteral("Set the delay")); }
    // Recognised by its upper limit of 15. The size boxes end at 16 and the delay box at 50, so no
    // clash arises while those ranges stay as they are.
    QSpinBox* offsetBox() const
    {
        for (QSpinBox* box : editor.findChildren<QSpinBox*>()) {
            if (box->maximum() == 15)
                return box;
        }
        return nullptr;
    }
    MapObjectTypeCombo* typeBox() const { return editor.findChild<MapObjectTypeCombo*>(); }
    AnimationControlWidget* bar() const { return editor.findChild<AnimationControlWidget*>(); }
    AnimationEditor::FrameEditorWidget* frames() const
    {
        return editor.findChild<AnimationEditor::FrameEditorWidget*>();
    }
    ToolPalette* palette() const { return editor.findChild<ToolPalette*>(); }
    QTimer* timer() const { return editor.findChild<QTimer*>(QStringLiteral("playbackTimer")); }

    void press(Action action) { bar()->action(action)->trigger(); }
    // Calls animate by name, one playback step per call, whether or not the timer runs. The name
    // must stay known to the meta-object system. A failing QVERIFY here returns from tick() only,
    // and the test itself carries on.
    void tick() { QVERIFY(QMetaObject::invokeMethod(&editor, "animate")); }
    QString label() const { return bar()->labelText(); }

    // Takes the column first, while cell() and setIndex() take the row first. The click lands in
    // the middle of the cell: with 64-pixel cells, column 2 and row 1 give the point (160, 96).
    void clickCell(int column, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        const int cs = frames()->cellPixels();
        QTest::mouseClick(frames(), button, {}, QPoint(column * cs + cs / 2, row * cs + cs / 2));
    }
};

} // namespace

// Each test body creates its own EditorFixture, so no block, selection or undo step carries over
// and the tests can run in any order or alone.
class TestBlockAnimationEditor : public QObject
{
    Q_OBJECT

private slots:
    void startsEmptyAndDisabled();
    void showingFillsTheFields();
    void playUsesThePreciseDelayInterval_data();
    void playUsesThePreciseDelayInterval();
    void changingTheDelayDuringPlayChangesTheSpeed();
    void frameLabelHoldsAtBothEnds();
    void playbackLoops();
    void addFrameDuringPlayShowsItAndGoesOn();
    void deleteFrameOnTheOnlyFrameLeavesAFreshOne();
    void deleteFrameShowsThePreviousOne();
    void blockWithoutFramesStepsAndPlaysSafely();
    void paintPaletteIsOneUndoStepOverEveryFrame();
    void mirroredCellChecksButtonAndMenuEntry();
    void cellButtonsSetTheSelectedCellsFlags();
    void offsetBoxShowsAndSetsTheSelectedCell();
    void droppedTileFillsTheCell();
    void nameChangesWithEachKeystroke();
    void widthSixteenResizesEveryFrame();
    void typingASizeCropsNothingOnTheWay();
    void blockTypeIsWritten();
    void outOfRangeBlockIsShownClampedAndLeftUnchanged_data();
    void outOfRangeBlockIsShownClampedAndLeftUnchanged();
    void settingAnAnimationStopsAndShowsFrameOne();
    void deletingTheAnimationWhileShownAndPlayingEmptiesTheEditor();
    void goneTileSetDrawsNothing();
};

// Covers the state before any animation is set: the controls exist and are configured, but the
// editor as a whole is disabled.
void TestBlockAnimationEditor::startsEmptyAndDisabled()
{
    EditorFixture f;
    QVERIFY(!f.editor.isEnabled());
    QCOMPARE(f.editor.animation(), nullptr);
    QVERIFY(f.timer());
    QCOMPARE(f.timer()->timerType(), Qt::PreciseTimer);
    QCOMPARE(f.palette()->action(Ui::PaintPalette)->toolTip(),
             QStringLiteral("Update palette offsets to default values"));
    for (Ui::ToolButton tool : {Ui::RotateCW, Ui::Flip, Ui::Mirror})
        QVERIFY(f.palette()->action(tool)->isCheckable());
    QCOMPARE(f.delayBox()->specialValueText(), QStringLiteral("None"));
    QCOMPARE(f.delayBox()->toolTip(), QStringLiteral("Set the delay between animation frames\n"
                                                     "0 = No Delay, 1 = 25fps, 2 = 12.5fps"));
    // Called directly, past the disabled buttons, to show that play() itself refuses to start
    // without an animation.
    f.editor.play();
    QVERIFY(!f.editor.isPlaying());
}

// The type is changed before setAnimation(), so the fields must be filled from the block rather
// than from a later change signal.
void TestBlockAnimationEditor::showingFillsTheFields()
{
    EditorFixture f;
    const QPointer<TileAnimation> block = f.block(QSize(3, 2), 4, 7);
    block->setMapObjectType(HorizontalPlatform);
    f.editor.setAnimation(block);
    QVERIFY(f.editor.isEnabled());
    QCOMPARE(f.nameEdit()->text(), QStringLiteral("door"));
    QCOMPARE(f.widthBox()->value(), 3);
    QCOMPARE(f.heightBox()->value(), 2);
    QCOMPARE(f.delayBox()->value(), 7);
    QCOMPARE(f.typeBox()->currentType(), HorizontalPlatform);
    QCOMPARE(f.label(), QStringLiteral("Frame 1 of 4"));
    QCOMPARE(f.frames()->animation(), block.data());
    // The frame view asks for 64 pixels per cell, so 3 columns by 2 rows give 192 x 128.
    QCOMPARE(f.frames()->sizeHint(), QSize(3 * 64, 2 * 64));
}

// The interval in milliseconds is (delay + 1) * 20: a delay of 0 gives 20, 1 gives 40 and 50 gives
// 1020. The last row uses the highest delay the box can show.
void TestBlockAnimationEditor::playUsesThePreciseDelayInterval_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("interval");
    QTest::newRow("none") << 0 << 20;
    QTest::newRow("1") << 1 << 40;
    QTest::newRow("50") << 50 << 1020;
}

void TestBlockAnimationEditor::playUsesThePreciseDelayInterval()
{
    QFETCH(int, delay);
    QFETCH(int, interval);
    EditorFixture f;
    f.editor.setAnimation(f.block(QSize(1, 1), 2, delay));
    f.press(AnimationControlWidget::Play);
    QVERIFY(f.editor.isPlaying());
    QCOMPARE(f.timer()->interval(), interval);
    // Checked again after starting, because a start that replaced the timer type would let Qt
    // round the interval.
    QCOMPARE(f.timer()->timerType(), Qt::PreciseTimer);
}

// The new delay has to reach both the block and the running timer without stopping playback.
void TestBlockAnimationEditor::changingTheDelayDuringPlayChangesTheSpeed()
{
    EditorFixture f;
    const QPointer<TileAnimation> block = f.block(QSize(1, 1), 2);
    f.editor.setAnimation(block);
    f.press(AnimationControlWidget::Play);
    f.delayBox()->setValue(5);
    QCOMPARE(block->delay(), 5);
    QVERIFY(f.editor.isPlaying());
    // A delay of 5 gives (5 + 1) * 20 = 120 ms.
    QCOMPARE(f.timer()->interval(), 120);
    QCOMPARE(f.delayBox()->text(), QStringLiteral("5"));
    f.delayBox()->setValue(0);
    // Zero is the value at which the box shows its special text, so text() gives "None" and not
    // "0".
    QCOMPARE(f.delayBox()->text(), QStringLiteral("None"));
    QCOMPARE(f.timer()->interval(), 20);
}

// Stepping by button stops at the first and last frame, unlike playback, which wraps round.
// currentFrame() counts from 0 while the label counts from 1, and the editor and its frame view
// must agree on the index.
void TestBlockAnimationEditor::frameLabelHoldsAtBothEnds()
{
    EditorFixture f;
    f.editor.setAnimation(f.block(QSize(1, 1), 3));
    QCOMPARE(f.label(), QStringLiteral("Frame 1 of 3"));
    f.press(AnimationControlWidget::PreviousFrame);
    QCOMPARE(f.label(), QStringLiteral("Frame 1 of 3"));
    QCOMPARE(f.editor.currentFrame(), 0);
    f.press(AnimationControlWidget::NextFrame);
    QCOMPARE(f.label(), QStringLiteral("Frame 2 of 3"));
    QCOMPARE(f.frames()->currentFrame(), 1);
    f.press(AnimationControlWidget::GotoLast);
    QCOMPARE(f.label(), QStringLiteral("Frame 3 of 3"));
    f.press(AnimationControlWidget::NextFrame);
    QCOMPARE(f.label(), QStringLiteral("Frame 3 of 3"));
    QCOMPARE(f.editor.currentFrame(), 2);
    QCOMPARE(f.frames()->currentFrame(), 2);
    f.press(AnimationControlWidget::GotoFirst);
    QCOMPARE(f.label(), QStringLiteral("Frame 1 of 3"));
    QCOMPARE(f.frames()->currentFrame(), 0);
}

// Also proves that playing only changes what is displayed: the block's state and the undo count
// are compared with values taken before the start.
void TestBlockAnimationEditor::playbackLoops()
{
    EditorFixture f;
    const QPointer<TileAnimation> block = f.block(QSize(1, 1), 3);
    f.editor.setAnimation(block);
    const TileAnimation::State before = block->state();
    const int steps = f.stack()->count();
    f.press(AnimationControlWidget::Play);
    QStringList labels;
    // Four ticks over three frames are enough to pass the wrap: the index runs 1, 2, 0, 1.
    for (int i = 0; i < 4; ++i) {
        f.tick();
        labels.append(f.label());
    }
    QCOMPARE(labels, (QStringList{"Frame 2 of 3", "Frame 3 of 3", "Frame 1 of 3", "Frame 2 of 3"}));
    f.press(AnimationControlWidget::Pause);
    QVERIFY(!f.editor.isPlaying());
    f.press(AnimationControlWidget::Pause); // unchecking does not resume
    QVERIFY(!f.editor.isPlaying());
    f.press(AnimationControlWidget::Play);
    f.press(AnimationControlWidget::Stop);
    QVERIFY(!f.editor.isPlaying());
    // The last tick left index 1, and neither pausing, playing again nor stopping returns to the
    // first frame.
    QCOMPARE(f.editor.currentFrame(), 1);
    // Queued work is run first, so that an undo step recorded late would still be caught by the
    // comparisons below.
    QCoreApplication::processEvents();
    QCOMPARE(block->state(), before);
    QCOMPARE(f.stack()->count(), steps);
}

// The single tick puts playback on the second of three frames. The new frame is appended at index
// 3, not inserted after the current one, and becomes the current frame.
void TestBlockAnimationEditor::addFrameDuringPlayShowsItAndGoesOn()
{
    EditorFixture f;
    const QPointer<TileAnimation> block = f.block(QSize(2, 1), 3);
    f.editor.setAnimation(block);
    f.press(AnimationControlWidget::Play);
    f.tick();
    f.press(AnimationControlWidget::AddFrame);
    QCOMPARE(block->frameCount(), 4);
    QCOMPARE(f.editor.currentFrame(), 3);
    QCOMPARE(f.frames()->currentFrame(), 3);
    QCOMPARE(f.label(), QStringLiteral("Frame 4 of 4"));
    QVERIFY(f.editor.isPlaying());
    // Playback continues from the added frame, which is the last one, so the next step wraps to
    // the first.
    f.tick();
    QCOMPARE(f.label(), QStringLiteral("Frame 1 of 4"));
}

// A block that has frames is not left without any: deleting the only one puts a frame of the same
// size with default cells in its place.
void TestBlockAnimationEditor::deleteFrameOnTheOnlyFrameLeavesAFreshOne()
{
    EditorFixture f;
    const QPointer<TileAnimation> block = f.block(QSize(2, 2), 1);
    // Tile 5 marks the old frame, so a default cell at the same place afterwards shows that the
    // content was really replaced.
    block->frame(0)->setIndex(1, 1, 5);
    f.editor.setAnimation(block);
    f.press(AnimationControlWidget::DeleteFrame);
    QCOMPARE(block->frameCount(), 1);
    QCOMPARE(block->frame(0)->cell(1, 1), AnimationFrame::Cell{});
    QCOMPARE(block->frame(0)->size(), QSize(2, 2));
    QCOMPARE(f.editor.currentFrame(), 0);
    QCOMPARE(f.label(), QStringLiteral("Frame 1 of 1"));
}

// Deleting index 2 of three frames moves to index 1. At index 0 there is no previous frame, so the
// index stays 0 and the following frame moves into its place.
void TestBlockAnimationEditor::deleteFrameShowsThePreviousOne()
{
    EditorFixture f;
    const QPointer<TileAnimation> block = f.block(QSize(1, 1), 3);
    f.editor.setAnimation(block);
    f.press(AnimationControlWidget::GotoLast);
    f.press(AnimationControlWidget::DeleteFrame);
    QCOMPARE(block->frameCount(), 2);
    QCOMPARE(f.editor.currentFrame(), 1);
    QCOMPARE(f.frames()->currentFrame(), 1);
    QCOMPARE(f.label(), QStringLiteral("Frame 2 of 2"));
    f.press(AnimationControlWidget::GotoFirst);
    f.press(AnimationControlWidget::DeleteFrame);
    QCOMPARE(f.editor.currentFrame(), 0);
    QCOMPARE(f.label(), QStringLiteral("Frame 1 of 1"));
}

// A block with no frames is a valid state that every control has to survive, with the index kept
// at 0.
void TestBlockAnimationEditor::blockWithoutFramesStepsAndPlaysSafely()
{
    EditorFixture f;
    // Created straight from the block list, because the fixture's block() goes through a helper
    // that is given a frame count and size.
    const QPointer<TileAnimation> block = f.project.blocks->createAnimation(QStringLiteral("bare"));
    QCOMPARE(block->frameCount(), 0);
    f.editor.setAnimation(block);
    QCOMPARE(f.label(), QStringLiteral("Frame 0 of 0"));
    f.press(AnimationControlWidget::Play);
    for (int i = 0; i < 3; ++i)
        f.tick();
    for (Action action : {AnimationControlWidget::NextFrame, AnimationControlWidget::GotoLast,
                          AnimationControlWidget::PreviousFrame, AnimationControlWidget::GotoFirst,
                          AnimationControlWidget::DeleteFrame}) {
        // DeleteFrame belongs in this list too: with nothing to delete, it must not create the
        // replacement frame that deleting an only frame does.
        f.press(action);
        QCOMPARE(f.editor.currentFrame(), 0);
        QCOMPARE(f.label(), QStringLiteral("Frame 0 of 0"));
    }
    QCOMPARE(block->frameCount(), 0);
    // Clicks where a cell would be; with no frame there is nothing to select, and this must do no
    // harm.
    f.clickCell(0, 0);
    f.press(AnimationControlWidget::AddFrame);
    QCOMPARE(block->frameCount(), 1);
    QCOMPARE(f.label(), QStringLiteral("Frame 1 of 1"));
    // With one frame, the step wraps from index 0 back to index 0.
    f.tick();
    QCOMPARE(f.label(), QStringLiteral("Frame 1 of 1"));
}

// The button copies each tile's palette offset from the tile set into the cells that use the tile,
// in all frames and not just the displayed one, as a single undo step.
void TestBlockAnimationEditor::paintPaletteIsOneUndoStepOverEveryFrame()
{
    EditorFixture f;
    // Gives neighbouring tiles different offsets, so a cell that took the offset of another tile
    // is noticed: tile 2 gets 6 and tile 4 gets 12.
    for (int i = 0; i < f.project.tiles->count(); ++i)
        f.project.tiles->setPaletteOffset(i, (i * 3) % 16);
    const QPointer<TileAnimation> block = f.block(QSize(2, 2), 3);
    f.editor.setAnimation(block);
    const TileAnimation::State before = block->state();
    f.stack()->setClean(); // no merging into the steps that built the block
    const int steps = f.stack()->count();

    f.palette()->action(Ui::PaintPalette)->trigger();
    QCoreApplication::processEvents();

    for (int frame = 0; frame < 3; ++frame) {
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                const AnimationFrame::Cell cell = block->frame(frame)->cell(row, column);
                QCOMPARE(cell.offset, (cell.index * 3) % 16);
            }
        }
    }
    // Twelve cells in three frames changed, yet one undo has to bring back the complete earlier
    // state.
    QCOMPARE(f.stack()->count(), steps + 1);
    f.stack()->undo();
    QCOMPARE(block->state(), before);
}

// The palette button and the context menu entry are one shared QAction, so a single checked state
// serves both and they cannot disagree.
void TestBlockAnimationEditor::mirroredCellChecksButtonAndMenuEntry()
{
    EditorFixture f;
    const QPointer<TileAnimation> block = f.block(QSize(3, 2), 2);
    // The arguments are row 1, column 2, the cell that clickCell(2, 1) selects further down.
    block->frame(0)->setMirrored(1, 2, true);
    QCoreApplication::processEvents();
    f.editor.setAnimation(block);
    QAction* mirror = f.palette()->action(Ui::Mirror);
    QVERIFY(f.frames()->menu()->actions().contains(mirror));
    QCOMPARE(f.frames()->menu()->actions(),
             (QList<QAction*>{f.palette()->action(Ui::RotateCW), f.palette()->action(Ui::Flip),
                              mirror}));

    const TileAnimation::State before = block->state();
    const int steps = f.stack()->count();
    f.clickCell(2, 1);
    QCOMPARE(f.frames()->selectedCell(), QPoint(2, 1));
    QVERIFY(mirror->isChecked());
    QVERIFY(!f.palette()->action(Ui::RotateCW)->isChecked());
    QVERIFY(!f.palette()->action(Ui::Flip)->isChecked());
    // Moving to an unmirrored cell has to clear the check mark. The editor changes it from code
    // here, and that change must not be written to the newly selected cell.
    f.clickCell(0, 0);
    QVERIFY(!mirror->isChecked());
    QCoreApplication::processEvents();
    QCOMPARE(block->state(), before); // selecting writes nothing
    QCOMPARE(f.stack()->count(), steps);
}

// Each trigger toggles one flag of the selected cell and leaves its other flags and the other
// cells alone. clickCell(1, 0) selects column 1 of row 0, which is cell(0, 1) in the frame.
void TestBlockAnimationEditor::cellButtonsSetTheSelectedCellsFlags()
{
    EditorFixture f;
    const QPointer<TileAnimation> block = f.block(QSize(2, 2), 1);
    f.editor.setAnimation(block);
    f.clickCell(1, 0);
    f.palette()->action(Ui::RotateCW)->trigger();
    f.palette()->action(Ui::Flip)->trigger();
    QCOMPARE(block->frame(0)->cell(0, 1).rotate, true);
    QCOMPARE(block->frame(0)->cell(0, 1).flip, true);
    QCOMPARE(block->frame(0)->cell(0, 1).mirror, false);
    QCOMPARE(block->frame(0)->cell(0, 0).rotate, false);
    f.palette()->action(Ui::Flip)->trigger();
    QCOMPARE(block->frame(0)->cell(0, 1).flip, false);

    const int zoom = f.frames()->zoom();
    f.palette()->action(Ui::ZoomIn)->trigger();
    // One zoom step doubles the factor, and the opposite step brings back the exact old value.
    QCOMPARE(f.frames()->zoom(), zoom * 2);
    f.palette()->action(Ui::ZoomOut)->trigger();
    QCOMPARE(f.frames()->zoom(), zoom);
}

// Works in both directions: selecting a cell loads its offset into the box, and changing the box
// writes to that cell only.
void TestBlockAnimationEditor::offsetBoxShowsAndSetsTheSelectedCell()
{
    EditorFixture f;
    const QPointer<TileAnimation> block = f.block(QSize(2, 1), 1);
    block->frame(0)->setOffset(0, 1, 9);
    f.editor.setAnimation(block);
    f.clickCell(1, 0);
    QCOMPARE(f.offsetBox()->value(), 9);
    f.offsetBox()->setValue(4);
    QCOMPARE(block->frame(0)->cell(0, 1).offset, 4);
    QCOMPARE(block->frame(0)->cell(0, 0).offset, 0);
}

// Drag events are sent straight to the frame view, so no real drag loop is needed. The cell at row
// 1, column 2 starts with tile (0 + 1 + 2) % 8 = 3, so finding tile 5 there proves the drop.
void TestBlockAnimationEditor::droppedTileFillsTheCell()
{
    EditorFixture f;
    const QPointer<TileAnimation> block = f.block(QSize(3, 2), 1);
    f.editor.setAnimation(block);
    // Carries tile 5 with palette offset 3. The test keeps ownership, and the data must outlive
    // both events, which only point to it.
    std::unique_ptr<QMimeData> data(DragFormats::tileMimeData(5, 3));
    const int cs = f.frames()->cellPixels();
    // Three pixels inside column 2 of row 1, close to the cell's corner, so an error in turning
    // pixels into cells would pick a neighbour.
    const QPoint at(2 * cs + 3, cs + 3);
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.frames(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.frames(), &drop);
    QCOMPARE(block->frame(0)->cell(1, 2).index, 5);
    QCOMPARE(block->frame(0)->cell(1, 2).offset, 3);
    // Nothing was clicked, so the box can show 3 only if the drop also selected the cell it
    // filled.
    QCOMPARE(f.offsetBox()->value(), 3);
}

void TestBlockAnimationEditor::nameChangesWithEachKeystroke()
{
    EditorFixture f;
    const QPointer<TileAnimation> block = f.block(QSize(1, 1), 1);
    f.editor.setAnimation(block);
    QSignalSpy names(block.data(), &Animation::nameChanged);
    f.nameEdit()->setFocus();
    // Puts the cursor behind "door" without selecting it, so the keys append to the name instead
    // of replacing it.
    f.nameEdit()->end(false);
    QTest::keyClicks(f.nameEdit(), QStringLiteral("way"));
    // One signal per key: the name is written while typing, unlike the width, which waits for
    // Return.
    QCOMPARE(names.count(), 3);
    QCOMPARE(names.at(0).at(0).toString(), QStringLiteral("doorw"));
    QCOMPARE(names.at(1).at(0).toString(), QStringLiteral("doorwa"));
    QCOMPARE(block->name(), QStringLiteral("doorway"));
}

// Resizing applies to the block and to all its frames, including those not displayed.
void TestBlockAnimationEditor::widthSixteenResizesEveryFrame()
{
    EditorFixture f;
    const QPointer<TileAnimation> block = f.block(QSize(2, 3), 3);
    f.editor.setAnimation(block);
    f.widthBox()->setValue(16);
    QCOMPARE(block->size(), QSize(16, 3));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(block->frame(i)->size(), QSize(16, 3));
    QCOMPARE(f.frames()->sizeHint(), QSize(16 * 64, 3 * 64));
    // 16 is the upper limit, so the box turns 17 into 16 and the block keeps its size.
    f.widthBox()->setValue(17);
    QCOMPARE(block->size(), QSize(16, 3));
    f.heightBox()->setValue(1);
    QCOMPARE(block->frame(2)->size(), QSize(16, 1));
}

// Typing "12" passes through "1". Were that written, the ten columns would shrink to one and the
// tile in column 9 would be lost before the second digit arrived.
void TestBlockAnimationEditor::typingASizeCropsNothingOnTheWay()
{
    EditorFixture f;
    const QPointer<TileAnimation> block = f.block(QSize(10, 1), 2);
    block->frame(1)->setIndex(0, 9, 7);
    f.editor.setAnimation(block);
    QSignalSpy sizes(block.data(), &Animation::sizeChanged);
    f.widthBox()->setFocus();
    f.widthBox()->selectAll();
    QTest::keyClicks(f.widthBox(), QStringLiteral("12"));
    // No size may reach the block until Return is pressed, which then produces a single change to
    // 12 columns.
    QCOMPARE(sizes.count(), 0);
    QTest::keyClick(f.widthBox(), Qt::Key_Return);
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(block->size(), QSize(12, 1));
    QCOMPARE(block->frame(1)->cell(0, 9).index, 7);
}

// The entries carry their type as an int, so the entry is found by value and not by its text or
// position.
void TestBlockAnimationEditor::blockTypeIsWritten()
{
    EditorFixture f;
    const QPointer<TileAnimation> block = f.block(QSize(1, 1), 1);
    f.editor.setAnimation(block);
    f.typeBox()->setCurrentIndex(f.typeBox()->findData(int(HorizontalPlatform)));
    QCOMPARE(block->mapObjectType(), HorizontalPlatform);
}

// A size or delay outside the range of the boxes is displayed as the nearest limit, but playback
// uses the stored delay: 70 gives (70 + 1) * 20 = 1420 ms, not the 1020 ms of the displayed 50.
void TestBlockAnimationEditor::outOfRangeBlockIsShownClampedAndLeftUnchanged_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<int>("shownDelay");
    QTest::addColumn<int>("interval");
    QTest::newRow("0 x 0") << QSize(0, 0) << 0 << QSize(1, 1) << 0 << 20;
    QTest::newRow("20 x 20, delay 70") << QSize(20, 20) << 70 << QSize(16, 16) << 50 << 1420;
}

// Guards against a clamped display value being written back. Showing, clicking, stepping and
// playing must leave the block, its signals and the undo stack untouched.
void TestBlockAnimationEditor::outOfRangeBlockIsShownClampedAndLeftUnchanged()
{
    QFETCH(QSize, size);
    QFETCH(int, delay);
    QFETCH(QSize, shown);
    QFETCH(int, shownDelay);
    QFETCH(int, interval);

    EditorFixture f;
    const QPointer<TileAnimation> block = f.block(size, 2, delay);
    const TileAnimation::State before = block->state();
    const int steps = f.stack()->count();
    // The spies are attached after the block is built, so they count only changes that come from
    // the editor.
    QSignalSpy delays(block.data(), &Animation::delayChanged);
    QSignalSpy sizes(block.data(), &Animation::sizeChanged);

    f.editor.setAnimation(block);
    f.clickCell(0, 0);
    f.press(AnimationControlWidget::NextFrame);
    f.press(AnimationControlWidget::Play);
    QCoreApplication::processEvents();

    QCOMPARE(f.widthBox()->value(), shown.width());
    QCOMPARE(f.heightBox()->value(), shown.height());
    QCOMPARE(f.delayBox()->value(), shownDelay);
    QCOMPARE(f.timer()->interval(), interval);
    QCOMPARE(block->state(), before);
    QCOMPARE(delays.count(), 0);
    QCOMPARE(sizes.count(), 0);
    QCOMPARE(f.stack()->count(), steps);

    // A field the user changes is written; the other keeps its stored value.
    f.heightBox()->setValue(shown.height() == 1 ? 2 : 3);
    // The height box gets 2 or 3, which differs from its displayed value in both rows and so
    // counts as a change. The width must stay at 0 or 20 although its box reads 1 or 16.
    QCOMPARE(block->size().width(), size.width());
}

void TestBlockAnimationEditor::settingAnAnimationStopsAndShowsFrameOne()
{
    EditorFixture f;
    const QPointer<TileAnimation> first = f.block(QSize(1, 1), 3);
    f.editor.setAnimation(first);
    f.press(AnimationControlWidget::Play);
    f.tick();
    // Setting the animation that is already shown counts as a fresh start: playback ends and the
    // first frame returns.
    f.editor.setAnimation(first);
    QVERIFY(!f.editor.isPlaying());
    QCOMPARE(f.editor.currentFrame(), 0);
    QCOMPARE(f.label(), QStringLiteral("Frame 1 of 3"));

    // Null is the way to empty the editor. It must also cut the link from the fields to the old
    // block, which still exists here and would otherwise be renamed.
    f.editor.setAnimation(nullptr);
    QVERIFY(!f.editor.isEnabled());
    QCOMPARE(f.frames()->animation(), nullptr);
    QSignalSpy names(first.data(), &Animation::nameChanged);
    f.nameEdit()->setText(QStringLiteral("elsewhere")); // no longer connected
    QCOMPARE(names.count(), 0);
}

// The block list may delete a block at any moment, even while it plays. The editor has to notice
// this by itself, without a call to setAnimation().
void TestBlockAnimationEditor::deletingTheAnimationWhileShownAndPlayingEmptiesTheEditor()
{
    EditorFixture f;
    const QPointer<TileAnimation> block = f.block(QSize(2, 2), 3);
    f.editor.setAnimation(block);
    f.clickCell(1, 1);
    f.press(AnimationControlWidget::Play);
    f.tick();

    f.project.blocks->deleteAnimation(block->id());
    QVERIFY(block.isNull());

    QVERIFY(!f.editor.isPlaying());
    QVERIFY(!f.editor.isEnabled());
    QCOMPARE(f.editor.animation(), nullptr);
    // A step that arrives after the deletion must find nothing to do.
    f.tick();
    for (Action action : {AnimationControlWidget::Play, AnimationControlWidget::NextFrame,
                          AnimationControlWidget::AddFrame, AnimationControlWidget::DeleteFrame})
        f.press(action);
    QVERIFY(!f.editor.isPlaying());
    f.palette()->action(Ui::PaintPalette)->trigger();
    // The fields can still be changed from code while the editor is disabled, and there is no
    // block left to write to.
    f.widthBox()->setValue(4);
    // Forces a paint, which must cope with the missing animation.
    f.editor.grab();
}

// After the deletion there is nothing to compare: the test passes if painting gets through with a
// tile set that has gone and then with none set.
void TestBlockAnimationEditor::goneTileSetDrawsNothing()
{
    EditorFixture f;
    const QPointer<TileAnimation> block = f.block(QSize(2, 2), 1);
    f.editor.setAnimation(block);
    QVERIFY(!f.frames()->grab().isNull());
    // Deleted behind the editor's back, before setTiles(nullptr), so the first paint afterwards
    // meets a tile set that was never taken away from it.
    delete f.project.tiles.data();
    f.frames()->grab();
    f.editor.setTiles(nullptr);
    f.frames()->grab();
}

// The test class is declared in a .cpp file, so its moc output has to be included below for the
// slots to be found.
QTEST_MAIN(TestBlockAnimationEditor)
#include "tst_blockanimationeditor.moc"
