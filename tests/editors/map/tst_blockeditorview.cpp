/*
 * Tests the page that joins the list of blocks with the block animation editor. PageFixture fills
 * a block list with "door" and "lift" and shows the page, and the tests then click in the list,
 * its buttons and its menu and check the editor, the page's signals and the block list. Deleting
 * opens a modal question that holds up the test, so an Answerer has to be created before the click
 * that triggers it. The drop test also takes a tile from the picker grid to a cell of the chosen
 * block.
 */
#include "editors/map/blockeditorview.h"

#include "editors/map/blockanimationeditor.h"
#include "editors/pixel/animationcontrolwidget.h"
#include "editors/pixel/animationfixture.h"
#include "editors/pixel/animationlistwidget.h"
#include "editors/pixel/frameeditorwidget.h"
#include "editors/pixel/tilepickergrid.h"

#include <QApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using BlockEditor::AnimationEditorWidget;
using BlockEditor::View;

namespace {

// Answers the next question box with a button, from a timer, and remembers what it asked.
class Answerer : public QObject
{
public:
    // The timer keeps firing because the box appears some time after construction. It still runs
    // while the box waits for an answer, as the box has its own event loop, and that is what lets
    // the blocked test go on.
    explicit Answerer(QMessageBox::StandardButton answer)
        : m_answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, &Answerer::answer);
        m_timer.start(5);
    }

    // Stays 0 if no question ever came up, which is how a test proves that nothing was asked.
    int asked = 0;
    QString title;
    QString text;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Most likely the box is not open yet; the next timeout looks again.
        if (!box)
            return;
        ++asked;
        title = box->windowTitle();
        text = box->text();
        // Gives NoButton when the box has no default button, the same value the field starts with,
        // so asked must be checked as well. All details are read before the click below, which
        // closes the box.
        defaultButton = box->standardButton(box->defaultButton());
        box->button(m_answer)->click();
    }

    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

// The page is declared last and so destroyed first, while the blocks it shows still exist.
struct PageFixture
{
    AnimationProject project;
    QPointer<TileAnimation> door;
    QPointer<TileAnimation> lift;
    std::unique_ptr<View> page;

    // Both blocks exist before the page is built, so the list must pick them up at construction
    // and not through change signals.
    PageFixture()
    {
        door = project.blockAnimation(QStringLiteral("door"), QSize(3, 2), 3);
        lift = project.blockAnimation(QStringLiteral("lift"), QSize(2, 1), 1);
        page = std::make_unique<View>(project.blocks, nullptr);
        page->resize(1000, 600);
        page->show();
    }

    AnimationEditor::AnimationListWidget* list() const
    {
        return page->findChild<AnimationEditor::AnimationListWidget*>();
    }
    AnimationEditorWidget* editor() const { return page->findChild<AnimationEditorWidget*>(); }
    AnimationControlWidget* bar() const { return page->findChild<AnimationControlWidget*>(); }

    // Gives the names in displayed order, so the tests check sorting as well as content.
    QStringList itemTexts() const
    {
        QStringList texts;
        QListWidget* items = list()->listWidget();
        for (int i = 0; i < items->count(); ++i)
            texts.append(items->item(i)->text());
        return texts;
    }

    // Uses a mouse click rather than setting the current item, so the selection takes the user's
    // route. It picks the first exact match, so the name should be unique. A failed check leaves
    // only this helper, and the calling test runs on.
    void select(const QString& name)
    {
        QListWidget* items = list()->listWidget();
        const QList<QListWidgetItem*> found = items->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {},
                          items->visualItemRect(found.first()).center());
        QCOMPARE(items->currentItem(), found.first());
    }

    // Compares the whole entry text and gives null if no entry has it.
    QAction* menuEntry(const QString& text) const
    {
        for (QAction* action : list()->menu()->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }
};

} // namespace

// Each test makes its own blocks and page, so deleting or adding blocks in one cannot affect the
// next.
class TestBlockEditorView : public QObject
{
    Q_OBJECT

private slots:
    void listsTheBlocksWithTheEditorDisabled();
    void selectingABlockShowsIt();
    void addingTwiceMakesTwoNewObjects();
    void cloningSelectsAndShowsTheCopy();
    void cloneWithNothingSelectedDoesNothing();
    void deleteWithNothingSelectedAsksNothing();
    void deleteAnsweredNoShowsTheBlockAgainStopped();
    void deleteAnsweredYesRemovesTheBlock();
    void tileFromThePickerDropsIntoTheChosenBlock();
    void nullBlockListGivesAnEmptyPage();
};

void TestBlockEditorView::listsTheBlocksWithTheEditorDisabled()
{
    PageFixture f;
    QCOMPARE(f.page->orientation(), Qt::Horizontal);
    QCOMPARE(f.page->count(), 2);
    QCOMPARE(f.page->widget(0), f.list());
    QCOMPARE(f.page->widget(1), f.editor());
    QCOMPARE(f.itemTexts(), (QStringList{"door", "lift"}));
    QVERIFY(f.list()->addButton());
    QVERIFY(f.menuEntry(QStringLiteral("Clone")));
    // No block is chosen at the start, which is why the editor stays empty although the list has
    // entries.
    QCOMPARE(f.list()->listWidget()->currentItem(), nullptr);
    QVERIFY(!f.editor()->isEnabled());
    QCOMPARE(f.editor()->animation(), nullptr);
}

// Switches from one block to another, so the editor must replace what it shows and not just fill
// itself once.
void TestBlockEditorView::selectingABlockShowsIt()
{
    PageFixture f;
    f.select(QStringLiteral("lift"));
    QCOMPARE(f.editor()->animation(), f.lift.data());
    QVERIFY(f.editor()->isEnabled());
    f.select(QStringLiteral("door"));
    QCOMPARE(f.editor()->animation(), f.door.data());
    QCOMPARE(f.bar()->labelText(), QStringLiteral("Frame 1 of 3"));
}

// Two clicks must give two separate blocks, even though they share one name.
void TestBlockEditorView::addingTwiceMakesTwoNewObjects()
{
    PageFixture f;
    QSignalSpy added(f.page.get(), &View::animationAdded);
    QTest::mouseClick(f.list()->addButton(), Qt::LeftButton);
    QTest::mouseClick(f.list()->addButton(), Qt::LeftButton);

    QCOMPARE(added.count(), 2);
    QList<TileAnimation*> made;
    for (const QList<QVariant>& arguments : added)
        made.append(arguments.at(0).value<TileAnimation*>());
    QVERIFY(made.at(0) != made.at(1));
    for (TileAnimation* block : made) {
        QCOMPARE(block->name(), QStringLiteral("New Object"));
        QCOMPARE(block->frameCount(), 1);
        QCOMPARE(block->size(), QSize(1, 1));
        QCOMPARE(block->delay(), 0);
        QCOMPARE(block->mapObjectType(), NormalObject);
        // Looking the block up by its id shows that it belongs to the block list and is not just
        // an object sent with the signal.
        QCOMPARE(f.project.blocks->animation(block->id()), block);
    }
    // The list is sorted by name with capitals before small letters, so the new blocks come first
    // although they were made last.
    QCOMPARE(f.itemTexts(), (QStringList{"New Object", "New Object", "door", "lift"}));
    // Compared by pointer, because both new entries read the same and the text could not tell
    // which one is current.
    QCOMPARE(f.list()->currentAnimation(), made.at(1));
    QCOMPARE(f.editor()->animation(), made.at(1));
    QVERIFY(f.editor()->isEnabled());
    QCOMPARE(f.bar()->labelText(), QStringLiteral("Frame 1 of 1"));
}

// The copy takes over the frames and size and becomes the current block in both the list and the
// editor, while the original stays.
void TestBlockEditorView::cloningSelectsAndShowsTheCopy()
{
    PageFixture f;
    f.select(QStringLiteral("door"));
    QSignalSpy added(f.page.get(), &View::animationAdded);
    f.menuEntry(QStringLiteral("Clone"))->trigger();

    QCOMPARE(added.count(), 1);
    auto* copy = added.at(0).at(0).value<TileAnimation*>();
    QVERIFY(copy && copy != f.door);
    QCOMPARE(copy->name(), QStringLiteral("door (Copy)"));
    QCOMPARE(copy->frameCount(), 3);
    QCOMPARE(copy->size(), QSize(3, 2));
    QCOMPARE(f.itemTexts(), (QStringList{"door", "door (Copy)", "lift"}));
    QCOMPARE(f.list()->currentAnimation(), copy);
    QCOMPARE(f.editor()->animation(), copy);
}

// With no current block there is nothing to copy, so neither a signal nor a new block may result.
void TestBlockEditorView::cloneWithNothingSelectedDoesNothing()
{
    PageFixture f;
    QSignalSpy added(f.page.get(), &View::animationAdded);
    f.menuEntry(QStringLiteral("Clone"))->trigger();
    QCOMPARE(added.count(), 0);
    QCOMPARE(f.project.blocks->animations().size(), 2);
}

void TestBlockEditorView::deleteWithNothingSelectedAsksNothing()
{
    PageFixture f;
    f.select(QStringLiteral("door"));
    // A block was chosen before, so this catches a page that remembers the earlier choice and
    // would delete it.
    f.list()->clearCurrentItem();
    // Present only as a precaution: an unexpected question would otherwise block the test, and
    // here it is counted instead.
    Answerer answerer(QMessageBox::Yes);
    QSignalSpy removed(f.page.get(), &View::animationRemoved);
    f.menuEntry(QStringLiteral("Delete"))->trigger(); // a question would be answered inside
    QCOMPARE(answerer.asked, 0);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(f.project.blocks->animations().size(), 2);
    QVERIFY(!f.editor()->isEnabled());
    QCOMPARE(f.editor()->animation(), nullptr);
}

void TestBlockEditorView::deleteAnsweredNoShowsTheBlockAgainStopped()
{
    PageFixture f;
    f.select(QStringLiteral("door"));
    // Moves off the first frame and starts playback, so that the reset checked at the end is a
    // visible change.
    f.bar()->action(AnimationControlWidget::NextFrame)->trigger();
    f.bar()->action(AnimationControlWidget::Play)->trigger();
    QVERIFY(f.editor()->isPlaying());
    QSignalSpy removed(f.page.get(), &View::animationRemoved);
    Answerer answerer(QMessageBox::No);

    // Returns only after the question has been answered, so the checks below see the final state.
    QTest::mouseClick(f.list()->deleteButton(), Qt::LeftButton);

    QCOMPARE(answerer.asked, 1);
    QCOMPARE(answerer.title, QStringLiteral("Delete?"));
    QCOMPARE(answerer.text, QStringLiteral("Are you sure you want to remove this animation?"));
    QCOMPARE(answerer.defaultButton, QMessageBox::NoButton);
    QCOMPARE(removed.count(), 0);
    QVERIFY(f.door);
    QCOMPARE(f.itemTexts(), (QStringList{"door", "lift"}));
    QCOMPARE(f.editor()->animation(), f.door.data());
    QVERIFY(f.editor()->isEnabled());
    // Refusing the deletion does not resume playback: the block is shown afresh, stopped and on
    // its first frame.
    QVERIFY(!f.editor()->isPlaying());
    QCOMPARE(f.editor()->currentFrame(), 0);
    QCOMPARE(f.bar()->labelText(), QStringLiteral("Frame 1 of 3"));
}

void TestBlockEditorView::deleteAnsweredYesRemovesTheBlock()
{
    PageFixture f;
    f.select(QStringLiteral("door"));
    f.bar()->action(AnimationControlWidget::Play)->trigger();
    // Kept separately because f.door turns null with the deletion, and the id is needed afterwards
    // to look for the block.
    const QUuid id = f.door->id();
    bool aliveWhenRemoved = false;
    bool stoppedWhenRemoved = false;
    // Records the state at the moment of the signal. Listeners must still get a living block that
    // the block list can find, and playback must already have stopped; checks made after the click
    // would be too late for this.
    connect(f.page.get(), &View::animationRemoved, this, [&](TileAnimation* animation) {
        aliveWhenRemoved = animation == f.door.data() && f.project.blocks->animation(id);
        stoppedWhenRemoved = !f.editor()->isPlaying();
    });
    QSignalSpy removed(f.page.get(), &View::animationRemoved);
    Answerer answerer(QMessageBox::Yes);

    QTest::mouseClick(f.list()->deleteButton(), Qt::LeftButton);

    QCOMPARE(answerer.asked, 1);
    QCOMPARE(removed.count(), 1);
    QVERIFY(aliveWhenRemoved);
    QVERIFY(stoppedWhenRemoved);
    QVERIFY(f.door.isNull());
    QCOMPARE(f.project.blocks->animation(id), nullptr);
    QCOMPARE(f.itemTexts(), QStringList{"lift"});
    QVERIFY(f.editor()->animation() != f.door.data() || !f.editor()->animation());

    // Deleting the last block leaves the editor empty and disabled.
    f.select(QStringLiteral("lift"));
    // The first answerer is still polling, but both press Yes, so it does not matter which of them
    // reaches the box first.
    Answerer again(QMessageBox::Yes);
    QTest::mouseClick(f.list()->deleteButton(), Qt::LeftButton);
    QVERIFY(f.lift.isNull());
    QCOMPARE(f.itemTexts(), QStringList());
    QCOMPARE(f.editor()->animation(), nullptr);
    QVERIFY(!f.editor()->isEnabled());
}

void TestBlockEditorView::tileFromThePickerDropsIntoTheChosenBlock()
{
    PageFixture f;
    // Set before the drag data is made, because the picker puts the tile's offset into it and the
    // cell is expected to receive that 3.
    f.project.tiles->setPaletteOffset(5, 3);
    TilePickerGrid picker;
    picker.setTileSet(f.project.tiles);
    f.select(QStringLiteral("door"));
    auto* frames = f.page->findChild<AnimationEditor::FrameEditorWidget*>();
    QCoreApplication::processEvents();
    // Keeps the drop from merging into the steps that built the blocks, so that it counts as one
    // step of its own.
    f.project.stacks.stack(f.project.blocks->id())->setClean();
    const int steps = f.project.stacks.stack(f.project.blocks->id())->count();

    const AnimationFrame::Cell before = f.door->frame(0)->cell(1, 2);
    const std::unique_ptr<QMimeData> data(picker.dragData(5));
    QVERIFY(data);
    const int cs = frames->cellPixels();
    // Two pixels inside column 2 of row 1; with 64-pixel cells that is (130, 66).
    const QPointF at(2 * cs + 2, cs + 2);
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(frames, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(frames, &drop);
    QCoreApplication::processEvents();

    const AnimationFrame::Cell cell = f.door->frame(0)->cell(1, 2);
    QCOMPARE(cell.index, 5);
    QCOMPARE(cell.offset, 3);
    // The selection is given as (column, row), so this is the same cell as cell(1, 2).
    QCOMPARE(frames->selectedCell(), QPoint(2, 1));
    QCOMPARE(f.project.stacks.stack(f.project.blocks->id())->count(), steps + 1);
    // Tile and offset were set by one drop, so a single undo must restore the cell completely.
    f.project.stacks.stack(f.project.blocks->id())->undo();
    QCOMPARE(f.door->frame(0)->cell(1, 2), before);
}

// A page without a block list must still build and show itself; its add button then has nowhere to
// put a block and does nothing.
void TestBlockEditorView::nullBlockListGivesAnEmptyPage()
{
    View page(nullptr, nullptr);
    page.resize(600, 400);
    page.show();
    auto* list = page.findChild<AnimationEditor::AnimationListWidget*>();
    QSignalSpy added(&page, &View::animationAdded);
    QTest::mouseClick(list->addButton(), Qt::LeftButton);
    QCOMPARE(added.count(), 0);
    QCOMPARE(list->listWidget()->count(), 0);
    QVERIFY(!page.findChild<AnimationEditorWidget*>()->isEnabled());
}

QTEST_MAIN(TestBlockEditorView)
#include "tst_blockeditorview.moc"
