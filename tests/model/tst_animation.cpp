/*
 * Checks an animation as the owner of a list of frames, where each frame is a grid of cells. Size
 * runs downwards: setting it on the animation resizes its frames. Edits run upwards: a cell setter
 * makes the frame emit its id, and the animation passes this on as the frame's index. Much of the
 * contract is about which calls emit and which stay silent, so spies are made after the setup and
 * count just the calls under test. State carries size, delay and the frames with their ids, and
 * setState puts them back.
 */
#include "model/animation.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The base is abstract; the two real kinds live elsewhere.
class PlainAnimation : public Animation
{
public:
    // The equal-name test sets "anim" again and expects no signal, so this default and that test
    // must change together.
    explicit PlainAnimation(int type = 0, const QString& name = QStringLiteral("anim"))
        : Animation(type, name)
    {}
    // Needed to make the class concrete; a null image is enough, as no test here looks at it.
    QImage previewImage(const QSize&) const override { return QImage(); }
};

using Cell = AnimationFrame::Cell;

// Flattens the grid row by row from the left, so 2 x 2 reads top-left, top-right, bottom-left,
// bottom-right. Offsets and flags are left out.
QList<int> indices(const AnimationFrame* frame)
{
    QList<int> result;
    for (const QList<Cell>& row : frame->cells()) {
        for (const Cell& cell : row) {
            result.append(cell.index);
        }
    }
    return result;
}

// Puts the given indices into the first frame's first row.
void setRow(Animation& anim, const QList<int>& values)
{
    // Size comes first, so that a frame added below already has the width the loop writes to. The
    // height becomes 1, which cuts further rows of existing frames.
    anim.setSize(QSize(int(values.size()), 1));
    if (anim.frameCount() == 0) {
        anim.addFrame();
    }
    for (int c = 0; c < values.size(); ++c) {
        // Emits a signal for each cell, so callers create their spies after this helper.
        anim.frame(0)->setIndex(0, c, values.at(c));
    }
}

// Compares whole cells, so a set flag or offset counts as well as an index. An empty grid also
// gives true, which is why callers check the size separately.
bool allZero(const AnimationFrame* frame)
{
    for (const QList<Cell>& row : frame->cells()) {
        for (const Cell& cell : row) {
            if (cell != Cell{}) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

class TestAnimation : public QObject
{
    Q_OBJECT

private slots:
    void newAnimationHasNoFrames()
    {
        PlainAnimation anim(1, QStringLiteral("Run"));
        QCOMPARE(anim.frameCount(), 0);
        // Null comes back only because the list is empty; once there is a frame, an index outside
        // the list gives the first one.
        QVERIFY(anim.frame(0).isNull());
        QCOMPARE(anim.size(), QSize(1, 1));
        QCOMPARE(anim.delay(), 0);
        QCOMPARE(anim.name(), QStringLiteral("Run"));
        QVERIFY(!anim.id().isNull());
    }

    void cellSizeFollowsType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("cellSize");
        QTest::newRow("block") << 0 << 8;
        QTest::newRow("sprite") << 1 << 16;
        // A type with no meaning of its own here: it falls to 16 like type 1, not to 8.
        QTest::newRow("other") << 7 << 16;
    }
    void cellSizeFollowsType()
    {
        QFETCH(int, type);
        QFETCH(int, cellSize);
        PlainAnimation anim(type);
        QCOMPARE(anim.type(), type);
        QCOMPARE(anim.cellSize(), cellSize);
    }

    void newFrameHasAnimationSizeOfZeroCells()
    {
        PlainAnimation anim;
        anim.setSize(QSize(3, 2));
        QSignalSpy content(&anim, &Animation::contentChanged);
        QPointer<AnimationFrame> frame = anim.addFrame();
        QVERIFY(frame);
        QCOMPARE(content.count(), 1);
        QCOMPARE(frame->parent(), &anim);
        QCOMPARE(frame->size(), QSize(3, 2));
        // The grid is a list of rows, so the outer count is the height, 2, and the inner one the
        // width, 3.
        QCOMPARE(frame->cells().size(), 2);
        QCOMPARE(frame->cells().at(1).size(), 3);
        QVERIFY(allZero(frame));
    }

    void standaloneFrameIsOneZeroCell()
    {
        AnimationFrame frame;
        QCOMPARE(frame.size(), QSize(1, 1));
        QCOMPARE(frame.cell(0, 0), Cell{});
        // An empty grid is a valid size and is not raised to 1 x 1.
        frame.resize(QSize(0, 0));
        QCOMPARE(frame.size(), QSize(0, 0));
    }

    void growingKeepsCellsAndShrinkingDropsThem()
    {
        PlainAnimation anim;
        anim.setSize(QSize(2, 2));
        QPointer<AnimationFrame> frame = anim.addFrame();
        frame->setIndex(0, 0, 1);
        frame->setIndex(0, 1, 2);
        frame->setIndex(1, 0, 3);
        // This cell gets an offset and a flag but no index, so a resize that carried over indices
        // alone would fail.
        frame->setOffset(1, 1, 4);
        frame->setRotated(1, 1, true);
        // A value of its own: edits and resizes of the frame do not reach it.
        const AnimationFrame::Grid before = frame->cells();

        QSignalSpy sized(&anim, &Animation::sizeChanged);
        anim.setSize(QSize(3, 3));
        QCOMPARE(sized.count(), 1);
        QCOMPARE(sized.at(0).at(0).toSize(), QSize(3, 3));
        QCOMPARE(frame->size(), QSize(3, 3));
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 2; ++c) {
                QCOMPARE(frame->cell(r, c), before.at(r).at(c));
            }
        }
        // Walks the new third column and the new third row together; the corner (2, 2) belongs to
        // both.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(frame->cell(i, 2), Cell{});
            QCOMPARE(frame->cell(2, i), Cell{});
        }

        // Growth added cells at the right and at the bottom, so cutting back to 2 x 2 gives the
        // first grid again.
        anim.setSize(QSize(2, 2));
        QCOMPARE(frame->cells(), before);
    }

    void widthAndHeightSetOneSide()
    {
        PlainAnimation anim;
        anim.addFrame();
        // The other side is kept: 1 x 1 becomes 4 x 1, then 4 x 3, and the existing frame follows.
        anim.setWidth(4);
        QCOMPARE(anim.size(), QSize(4, 1));
        anim.setHeight(3);
        QCOMPARE(anim.size(), QSize(4, 3));
        QCOMPARE(anim.frame(0)->size(), QSize(4, 3));
    }

    void equalSizeAndNameEmitNothingButDelayAlwaysEmits()
    {
        PlainAnimation anim;
        QSignalSpy sized(&anim, &Animation::sizeChanged);
        QSignalSpy named(&anim, &Animation::nameChanged);
        QSignalSpy delayed(&anim, &Animation::delayChanged);
        // 1 x 1, "anim" and 0 are the values a new PlainAnimation already has. Size and name
        // compare first and stay silent, while the delay is announced even when equal.
        anim.setSize(QSize(1, 1));
        anim.setName(QStringLiteral("anim"));
        anim.setDelay(0);
        QCOMPARE(sized.count(), 0);
        QCOMPARE(named.count(), 0);
        QCOMPARE(delayed.count(), 1);
        QCOMPARE(delayed.at(0).at(0).toInt(), 0);

        anim.setName(QStringLiteral("Walk"));
        QCOMPARE(named.count(), 1);
        QCOMPARE(named.at(0).at(0).toString(), QStringLiteral("Walk"));
        anim.setDelay(5);
        QCOMPARE(anim.delay(), 5);
        QCOMPARE(delayed.count(), 2);
    }

    void sizesOutsideTheBoundAreRefused_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("too wide") << QSize(Animation::MaxSide + 1, 1);
        QTest::newRow("too high") << QSize(1, Animation::MaxSide + 1);
        // The area is 2 to the power 40, which is 0 in 32 bits, so a bound on the area computed in
        // int would let this pass. The sides have to be checked one by one.
        QTest::newRow("huge") << QSize(1 << 20, 1 << 20);
        QTest::newRow("negative width") << QSize(-1, 2);
        QTest::newRow("negative height") << QSize(2, -5);
    }
    void sizesOutsideTheBoundAreRefused()
    {
        QFETCH(QSize, size);
        PlainAnimation anim;
        // Not the default 1 x 1, so that a refusal can be told from a fall back to the default.
        anim.setSize(QSize(2, 3));
        anim.addFrame();
        QSignalSpy sized(&anim, &Animation::sizeChanged);
        // Demands the warning as well as hiding it: the test fails if no matching message comes.
        // One call covers one message, hence the second call before setState.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("size out of range"));
        anim.setSize(size);
        QCOMPARE(anim.size(), QSize(2, 3));
        QCOMPARE(anim.frame(0)->size(), QSize(2, 3));
        QCOMPARE(sized.count(), 0);

        // A valid state except for its size. It must be refused as a whole: taking the frames and
        // leaving the size would still emit contentChanged.
        Animation::State state = anim.state();
        state.size = size;
        QSignalSpy content(&anim, &Animation::contentChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("size out of range"));
        anim.setState(state);
        QCOMPARE(anim.size(), QSize(2, 3));
        QCOMPARE(anim.frameCount(), 1);
        QCOMPARE(content.count(), 0);

        // A frame without an animation keeps the same bound itself and stays at its initial 1 x 1.
        AnimationFrame frame;
        frame.resize(size);
        QCOMPARE(frame.size(), QSize(1, 1));
    }

    void sizesOnTheBoundAreTaken_data()
    {
        QTest::addColumn<QSize>("size");
        // The bound is inclusive: MaxSide is taken here, and MaxSide + 1 is refused in the test
        // above. At the other end 0 is taken and -1 refused.
        QTest::newRow("largest") << QSize(Animation::MaxSide, Animation::MaxSide);
        QTest::newRow("empty") << QSize(0, 0);
    }
    void sizesOnTheBoundAreTaken()
    {
        QFETCH(QSize, size);
        PlainAnimation anim;
        anim.addFrame();
        anim.setSize(size);
        QCOMPARE(anim.size(), size);
        QCOMPARE(anim.frame(0)->size(), size);
    }

    void framesOutsideTheListGiveTheFirst_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("negative") << -1;
        // Three frames have the indices 0 to 2, so 3 is the first one outside.
        QTest::newRow("count") << 3;
        QTest::newRow("far") << 1000;
    }
    void framesOutsideTheListGiveTheFirst()
    {
        QFETCH(int, index);
        PlainAnimation anim;
        const QPointer<AnimationFrame> first = anim.addFrame();
        anim.addFrame();
        anim.addFrame();
        // A caller cannot detect a bad index by testing for null; it gets a real frame and would
        // edit the first one.
        QCOMPARE(anim.frame(index), first);
        QCOMPARE(anim.frame(2), anim.frame(2));
        QVERIFY(anim.frame(2) != first);
    }

    void removingTheOnlyFrameLeavesAFreshOne()
    {
        PlainAnimation anim;
        anim.setSize(QSize(2, 1));
        QPointer<AnimationFrame> only = anim.addFrame();
        only->setIndex(0, 1, 9);
        // Copied now, because the frame is deleted by the removal.
        const QUuid oldId = only->id();
        QSignalSpy changed(&anim, &Animation::frameChanged);
        QSignalSpy content(&anim, &Animation::contentChanged);
        anim.removeFrame(0);
        QVERIFY(only.isNull());
        // The count does not drop to 0: a new frame with its own id, the animation's size and zero
        // cells takes the place of the old one.
        QCOMPARE(anim.frameCount(), 1);
        QVERIFY(anim.frame(0)->id() != oldId);
        QCOMPARE(anim.frame(0)->size(), QSize(2, 1));
        QVERIFY(allZero(anim.frame(0)));
        QCOMPARE(changed.count(), 1);
        // The replacement is reported as a change of frame 0, in addition to the contentChanged
        // for the list.
        QCOMPARE(changed.at(0).at(0).toInt(), 0);
        QCOMPARE(content.count(), 1);
    }

    void removingAMiddleFrameKeepsTheOthers()
    {
        PlainAnimation anim;
        const QPointer<AnimationFrame> a = anim.addFrame();
        const QPointer<AnimationFrame> b = anim.addFrame();
        const QPointer<AnimationFrame> c = anim.addFrame();
        anim.removeFrame(1);
        QVERIFY(b.isNull());
        QCOMPARE(anim.frameCount(), 2);
        QCOMPARE(anim.frame(0), a);
        // The same object moves from index 2 to index 1, so an index kept across a removal may
        // name another frame, while pointers and ids of the remaining frames stay good.
        QCOMPARE(anim.frame(1), c);
    }

    void removingOutsideTheListDoesNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("negative") << -1;
        QTest::newRow("count") << 2;
    }
    void removingOutsideTheListDoesNothing()
    {
        QFETCH(int, index);
        PlainAnimation anim;
        anim.addFrame();
        anim.addFrame();
        QSignalSpy changed(&anim, &Animation::frameChanged);
        QSignalSpy content(&anim, &Animation::contentChanged);
        anim.removeFrame(index);
        QCOMPARE(anim.frameCount(), 2);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(content.count(), 0);
    }

    void clearFramesEmptiesSilently()
    {
        PlainAnimation anim;
        const QPointer<AnimationFrame> a = anim.addFrame();
        anim.addFrame();
        QSignalSpy content(&anim, &Animation::contentChanged);
        // Unlike removeFrame, this puts in no fresh frame and emits no contentChanged, so a
        // listener learns nothing of it from that signal.
        anim.clearFrames();
        QCOMPARE(anim.frameCount(), 0);
        QVERIFY(a.isNull());
        QVERIFY(anim.frame(0).isNull());
        QCOMPARE(content.count(), 0);
    }

    void cellEditReachesTheAnimationAsFrameIndex()
    {
        PlainAnimation anim;
        anim.addFrame();
        anim.addFrame();
        QPointer<AnimationFrame> third = anim.addFrame();
        QSignalSpy frameSpy(third.data(), &AnimationFrame::frameChanged);
        QSignalSpy animSpy(&anim, &Animation::frameChanged);
        third->setIndex(0, 0, 5);
        QCOMPARE(frameSpy.count(), 1);
        // The same edit is reported in two forms: the frame knows just its own id, and the
        // animation turns that into the position, here 2 for the third frame.
        QCOMPARE(frameSpy.at(0).at(0).value<QUuid>(), third->id());
        QCOMPARE(animSpy.count(), 1);
        QCOMPARE(animSpy.at(0).at(0).toInt(), 2);
    }

    void everyCellSetterStoresAndEmitsEvenForEqualValues()
    {
        PlainAnimation anim;
        anim.setSize(QSize(2, 2));
        QPointer<AnimationFrame> frame = anim.addFrame();
        QSignalSpy spy(frame.data(), &AnimationFrame::frameChanged);
        frame->setIndex(1, 0, 7);
        frame->setOffset(1, 0, 3);
        frame->setFlipped(1, 0, true);
        frame->setMirrored(1, 0, true);
        frame->setRotated(1, 0, true);
        frame->setRotated(1, 0, true);
        // Six calls give six signals; the second setRotated changes nothing and still counts.
        QCOMPARE(spy.count(), 6);
        // Index and offset come first, then the three flags. Together they show that no setter
        // resets what another one stored.
        const Cell expected{7, 3, true, true, true};
        QCOMPARE(frame->cell(1, 0), expected);
        QCOMPARE(frame->cell(0, 0), Cell{});
    }

    void cellsOutsideTheGridAreRefused_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // A size of 3 x 2 has columns 0 to 2 and rows 0 to 1, so column 3 and row 2 are the first
        // ones outside.
        QTest::newRow("column at row length") << 0 << 3;
        QTest::newRow("row at count") << 2 << 0;
        QTest::newRow("negative row") << -1 << 0;
        QTest::newRow("negative column") << 0 << -1;
    }
    void cellsOutsideTheGridAreRefused()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        PlainAnimation anim;
        anim.setSize(QSize(3, 2));
        QPointer<AnimationFrame> frame = anim.addFrame();
        const AnimationFrame::Grid before = frame->cells();
        QSignalSpy frameSpy(frame.data(), &AnimationFrame::frameChanged);
        QSignalSpy animSpy(&anim, &Animation::frameChanged);
        frame->setIndex(row, column, 5);
        frame->setOffset(row, column, 5);
        frame->setFlipped(row, column, true);
        frame->setMirrored(row, column, true);
        frame->setRotated(row, column, true);
        QCOMPARE(frameSpy.count(), 0);
        QCOMPARE(animSpy.count(), 0);
        QCOMPARE(frame->cells(), before);
        // Reading outside the grid is allowed and gives a zero cell, so this result alone does not
        // tell whether the position exists.
        QCOMPARE(frame->cell(row, column), Cell{});
    }

    void setCellsKeepsTheAnimationSize()
    {
        PlainAnimation anim;
        anim.setSize(QSize(2, 2));
        QPointer<AnimationFrame> frame = anim.addFrame();
        QSignalSpy spy(frame.data(), &AnimationFrame::frameChanged);
        // Ragged and too tall: cut and padded to 2 x 2.
        const AnimationFrame::Grid ragged{{Cell{1}}, {Cell{2}, Cell{3}, Cell{4}}, {Cell{5}}};
        // Row {1} is padded to 1, 0; row {2, 3, 4} is cut to 2, 3; the third row is dropped. The
        // whole grid counts as one change.
        frame->setCells(ragged);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(frame->size(), QSize(2, 2));
        QCOMPARE(indices(frame), (QList<int>{1, 0, 2, 3}));
    }

    void setCellsOfAStandaloneFrameEvensTheRows()
    {
        AnimationFrame frame;
        // With no animation to fix the size, it follows the given grid: two rows, the shorter one
        // filled up with a zero cell to width 2.
        frame.setCells({{Cell{1}, Cell{2}}, {Cell{3}}});
        QCOMPARE(frame.size(), QSize(2, 2));
        QCOMPARE(indices(&frame), (QList<int>{1, 2, 3, 0}));
    }

    void indexRemovedRenumbers()
    {
        PlainAnimation anim;
        setRow(anim, {3, 5, 6});
        anim.addFrame();
        anim.frame(1)->setIndex(0, 2, 9);
        QSignalSpy changed(&anim, &Animation::frameChanged);
        QSignalSpy content(&anim, &Animation::contentChanged);
        // Indices below 5 stay, 5 itself becomes 0 and higher ones move down by one: 3, 5, 6 turns
        // into 3, 0, 5, and the 9 in the second frame into 8. No signal is emitted.
        anim.indexRemoved(5);
        QCOMPARE(indices(anim.frame(0)), (QList<int>{3, 0, 5}));
        QCOMPARE(indices(anim.frame(1)), (QList<int>{0, 0, 8}));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(content.count(), 0);
    }

    void swapTilesExchangesTwoIndices()
    {
        PlainAnimation anim;
        setRow(anim, {1, 4, 7});
        QSignalSpy changed(&anim, &Animation::frameChanged);
        anim.swapTiles(1, 4);
        QCOMPARE(indices(anim.frame(0)), (QList<int>{4, 1, 7}));
        QCOMPARE(changed.count(), 0);
    }

    // Frames that use neither index keep their cells; the others change only those cells.
    void swapTilesTouchesOnlyFramesThatUseThem()
    {
        PlainAnimation anim;
        setRow(anim, {2, 0, 6});
        // The second frame uses neither 6 nor 2, and the third uses just 6, so one-sided use is
        // covered too.
        anim.addFrame()->setIndex(0, 1, 9);
        anim.addFrame()->setIndex(0, 0, 6);
        const AnimationFrame::Grid untouched = anim.frame(1)->cells();
        QSignalSpy changed(&anim, &Animation::frameChanged);
        QSignalSpy content(&anim, &Animation::contentChanged);
        // The larger index comes first here, unlike in the test above: the order of the arguments
        // must not matter.
        anim.swapTiles(6, 2);
        QCOMPARE(indices(anim.frame(0)), (QList<int>{6, 0, 2}));
        QCOMPARE(anim.frame(1)->cells(), untouched);
        QCOMPARE(indices(anim.frame(2)), (QList<int>{2, 0, 0}));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(content.count(), 0);
    }

    void stateRoundTripKeepsIdsAndGrids()
    {
        PlainAnimation anim;
        anim.setSize(QSize(2, 1));
        anim.setDelay(4);
        anim.addFrame()->setIndex(0, 1, 3);
        anim.addFrame()->setFlipped(0, 0, true);
        const Animation::State saved = anim.state();
        QCOMPARE(saved.frames.size(), 2);
        QCOMPARE(saved.frames.at(0).id, anim.frame(0)->id());

        // Size, delay, frame count and cells all move away from the saved state. Cell (3, 3)
        // exists only in the larger grid, so it must be gone after the restore.
        anim.setSize(QSize(4, 4));
        anim.setDelay(9);
        anim.removeFrame(0);
        anim.frame(0)->setIndex(3, 3, 1);

        QList<QByteArray> order;
        // One shared list records the signals, since separate spies could count them but not show
        // their order.
        connect(&anim, &Animation::sizeChanged, this, [&] { order << "size"; });
        connect(&anim, &Animation::frameChanged, this,
                [&](int i) { order << "frame" + QByteArray::number(i); });
        connect(&anim, &Animation::contentChanged, this, [&] { order << "content"; });
        anim.setState(saved);
        // Listeners hear of the new size before they are told to look at frames. One frame signal
        // is enough for two restored frames, because contentChanged covers the list.
        QCOMPARE(order, (QList<QByteArray>{"size", "frame0", "content"}));
        QCOMPARE(anim.state(), saved);
        QCOMPARE(anim.size(), QSize(2, 1));
        QCOMPARE(anim.delay(), 4);
        QCOMPARE(anim.frame(1)->id(), saved.frames.at(1).id);
        QCOMPARE(anim.frame(0)->cell(0, 1).index, 3);

        // Restored frames are wired like new ones.
        QSignalSpy changed(&anim, &Animation::frameChanged);
        anim.frame(1)->setIndex(0, 0, 2);
        // A frame connected twice would give 2 here, and one not connected 0.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 1);
    }

    void stateWithoutFramesLeavesNone()
    {
        PlainAnimation anim;
        anim.addFrame();
        // The fields are size, delay and frames. An empty frame list is taken literally, with no
        // fresh frame as after removeFrame.
        anim.setState(Animation::State{QSize(2, 2), 1, {}});
        QCOMPARE(anim.frameCount(), 0);
        QCOMPARE(anim.size(), QSize(2, 2));
        QVERIFY(anim.frame(0).isNull());
    }

    void copyFramesCopiesSizeAndGridsOnly_data()
    {
        QTest::addColumn<bool>("keepIds");
        QTest::newRow("new ids") << false;
        QTest::newRow("kept ids") << true;
    }
    void copyFramesCopiesSizeAndGridsOnly()
    {
        QFETCH(bool, keepIds);
        PlainAnimation source(0, QStringLiteral("Door"));
        source.setSize(QSize(2, 2));
        source.setDelay(6);
        source.addFrame()->setIndex(1, 1, 8);
        source.addFrame()->setMirrored(0, 1, true);

        PlainAnimation target(0, QStringLiteral("Other"));
        // The target's own frame must go, otherwise the count below would be 3.
        target.addFrame();
        QSignalSpy sized(&target, &Animation::sizeChanged);
        QSignalSpy content(&target, &Animation::contentChanged);
        QSignalSpy changed(&target, &Animation::frameChanged);
        target.copyFrames(&source, keepIds);
        // Counts cannot be negative, so a sum of 0 means that each is 0. The copy is silent
        // although the size changes from 1 x 1 to 2 x 2.
        QCOMPARE(sized.count() + content.count() + changed.count(), 0);
        QCOMPARE(target.size(), QSize(2, 2));
        QCOMPARE(target.delay(), 0);
        QCOMPARE(target.name(), QStringLiteral("Other"));
        QCOMPARE(target.frameCount(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(target.frame(i)->cells(), source.frame(i)->cells());
            // Covers both rows at once: the ids must be equal when keepIds is true and differ when
            // it is false.
            QCOMPARE(target.frame(i)->id() == source.frame(i)->id(), keepIds);
            // The target owns copies; the source keeps its own frames.
            QCOMPARE(target.frame(i)->parent(), &target);
        }
    }

    void copyFramesFromItselfKeepsTheFrames()
    {
        PlainAnimation anim;
        anim.setSize(QSize(2, 1));
        anim.addFrame()->setIndex(0, 1, 4);
        const Animation::State before = anim.state();
        // Source and target are the same object, so clearing the target's frames before reading
        // the source would lose them. The ids are kept so that the whole state can be compared.
        anim.copyFrames(&anim, true);
        QCOMPARE(anim.state(), before);
        // A null source must leave the frames alone rather than clear them.
        anim.copyFrames(nullptr, true);
        QCOMPARE(anim.state(), before);
    }
};

QTEST_GUILESS_MAIN(TestAnimation)
#include "tst_animation.moc"
