/*
 * Tests an undo command template that stores whole states, here mostly lists of integers, and
 * hands them to a callback on undo and redo. The edit helper puts the new state into a Thing, then
 * builds a command with a chosen merge id, target, window and timestamp, while writerFor supplies
 * the callback. Since only that callback logs its writes, the tests can tell a write by the
 * command from the edit itself.
 */
#include "model/snapshotcommand.h"

#include <QPointer>
#include <QTest>
#include <QUndoStack>

namespace {

// The edited object of a test: a list of values and a log of every state written into it.
class Thing : public QObject
{
public:
    QList<int> values;
    QList<QList<int>> writes;
};

using ListCommand = SnapshotCommand<QList<int>>;

std::function<void(const QList<int>&)> writerFor(Thing* thing)
{
    // The callback can outlive the thing because the stack keeps it. The QPointer becomes null on
    // deletion, and the callback then returns without writing.
    QPointer<Thing> guard(thing);
    return [guard](const QList<int>& state) {
        if (!guard)
            return;
        guard->values = state;
        guard->writes.append(state);
    };
}

} // namespace

class TestSnapshotCommand : public QObject
{
    Q_OBJECT

    // An edit that the thing already holds, stamped at a chosen time.
    ListCommand* edit(Thing* thing, const QList<int>& after, int id, const QVariant& target,
                      qint64 window, qint64 time)
    {
        // Copied before the assignment below replaces it, or the command would have no older state
        // to return to.
        const QList<int> before = thing->values;
        thing->values = after;
        auto* command =
            new ListCommand("Edit Frames", before, after, writerFor(thing), id, target, window);
        // Set before the push, during which the stack may already merge.
        command->m_timestamp = time;
        return command;
    }

private slots:
    void pushChangesNothingAndUndoRedoAlternate();
    void mergeFollowsIdTargetAndWindow_data();
    void mergeFollowsIdTargetAndWindow();
    void steadyBurstStaysOneCommandUntilAPause();
    void commandsOfOtherStateTypesNeverMerge();
    void undoAfterObjectIsGoneWritesNothing();
};

void TestSnapshotCommand::pushChangesNothingAndUndoRedoAlternate()
{
    Thing thing;
    thing.values = {1};
    QUndoStack stack;
    // An id of -1 keeps QUndoStack from merging the command at all.
    stack.push(edit(&thing, {1, 2}, -1, {}, -1, 0));
    QVERIFY(thing.writes.isEmpty());
    QCOMPARE(thing.values, QList<int>({1, 2}));
    QCOMPARE(stack.text(0), QStringLiteral("Edit Frames"));

    stack.undo();
    QCOMPARE(thing.values, QList<int>({1}));
    stack.redo();
    QCOMPARE(thing.values, QList<int>({1, 2}));
    stack.undo();
    stack.redo();
    // Four writes for four calls: the redo that push makes is not among them.
    QCOMPARE(thing.writes, QList<QList<int>>({{1}, {1, 2}, {1}, {1, 2}}));
}

void TestSnapshotCommand::mergeFollowsIdTargetAndWindow_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QVariant>("secondTarget");
    QTest::addColumn<qint64>("window");
    QTest::addColumn<qint64>("gap");
    QTest::addColumn<int>("commands");

    const QVariant target = QStringLiteral("{11111111-2222-4333-8444-555555555555}");
    const QVariant other = QStringLiteral("{11111111-2222-4333-8444-666666666666}");
    QTest::newRow("frames 100 ms apart") << 1003 << target << qint64(100) << qint64(100) << 1;
    // The window is inclusive: 100 merges, 101 does not.
    QTest::newRow("frames 101 ms apart") << 1003 << target << qint64(100) << qint64(101) << 2;
    // The gap is 0 and the id is the same, so only the target keeps these two apart.
    QTest::newRow("two animations") << 1003 << other << qint64(100) << qint64(0) << 2;
    // A window of -1 removes the time limit: edits 100 seconds apart still merge.
    QTest::newRow("no time limit") << 1002 << target << qint64(-1) << qint64(100000) << 1;
    QTest::newRow("structural edits") << -1 << QVariant() << qint64(-1) << qint64(0) << 2;
}

void TestSnapshotCommand::mergeFollowsIdTargetAndWindow()
{
    QFETCH(int, id);
    QFETCH(QVariant, secondTarget);
    QFETCH(qint64, window);
    QFETCH(qint64, gap);
    QFETCH(int, commands);

    // Repeats the text of target in the data function, so rows that pass target match and the row
    // with other does not.
    const QVariant firstTarget =
        id == -1 ? QVariant() : QVariant(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));
    Thing thing;
    thing.values = {0};
    QUndoStack stack;
    stack.push(edit(&thing, {1}, id, firstTarget, window, 5000));
    stack.push(edit(&thing, {2}, id, secondTarget, window, 5000 + gap));
    QCOMPARE(stack.count(), commands);

    stack.undo();
    // A merged undo goes back past both edits to 0, a separate one only to 1. The redo gives 2
    // either way.
    QCOMPARE(thing.values, commands == 1 ? QList<int>({0}) : QList<int>({1}));
    stack.redo();
    QCOMPARE(thing.values, QList<int>({2}));
}

void TestSnapshotCommand::steadyBurstStaysOneCommandUntilAPause()
{
    Thing thing;
    thing.values = {0};
    QUndoStack stack;
    const QVariant target = QStringLiteral("{11111111-2222-4333-8444-555555555555}");
    qint64 time = 0;
    // The 50 edits span 49 * 90 = 4410 ms, far beyond the window of 100, but each gap is only 90,
    // so the window must run from the latest edit.
    for (int i = 1; i <= 50; ++i, time += 90)
        stack.push(edit(&thing, {i}, 1003, target, 100, time));
    QCOMPARE(stack.count(), 1);

    // After the loop time is 4500 and the last edit was at 4410, so this one at 4511 comes 101 ms
    // later, just outside the window.
    stack.push(edit(&thing, {51}, 1003, target, 100, time - 90 + 101));
    QCOMPARE(stack.count(), 2);
    stack.undo();
    QCOMPARE(thing.values, QList<int>({50}));
    stack.undo();
    QCOMPARE(thing.values, QList<int>({0}));
}

void TestSnapshotCommand::commandsOfOtherStateTypesNeverMerge()
{
    ListCommand list("Edit Frames", {}, {}, {}, 1003, QStringLiteral("k"), -1);
    SnapshotCommand<QString> text("Edit Frames", {}, {}, {}, 1003, QStringLiteral("k"), -1);
    // Id, target and window all match, so only the state type differs. Calling mergeWith directly
    // bypasses the stack's own check, and both directions must refuse.
    QVERIFY(!list.mergeWith(&text));
    QVERIFY(!text.mergeWith(&list));
}

void TestSnapshotCommand::undoAfterObjectIsGoneWritesNothing()
{
    QUndoStack stack;
    auto* thing = new Thing;
    stack.push(edit(thing, {1}, -1, {}, -1, 0));
    delete thing;
    // Undo and redo still move the index, while the guard in the callback stops any write to the
    // deleted thing.
    stack.undo();
    QCOMPARE(stack.index(), 0);
    stack.redo();
    QCOMPARE(stack.index(), 1);
}

QTEST_GUILESS_MAIN(TestSnapshotCommand)
#include "tst_snapshotcommand.moc"
