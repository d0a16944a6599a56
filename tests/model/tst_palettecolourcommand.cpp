/*
 * Pushes palette colour commands on a QUndoStack and compares the palette's raw words after undo
 * and redo. The edit helper writes the new colour into the palette first and then builds a command
 * with a chosen timestamp, so merging depends on numbers in the test and not on the clock. A push
 * must therefore leave the palette as it is, and writes come only with later undo and redo calls.
 */
#include "model/palette.h"
#include "model/palettecolourcommand.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

class TestPaletteColourCommand : public QObject
{
    Q_OBJECT

    // A command for an edit that the palette already holds, stamped at a chosen time.
    PaletteColourCommand* edit(Palette* palette, int index, ushort after, qint64 time)
    {
        // Must be read before the next line writes the entry, or before would equal after and an
        // undo would restore nothing.
        const ushort before = palette->rawColour(index);
        palette->setRawColour(index, after);
        auto* command = new PaletteColourCommand(palette, index, before, after);
        // QUndoStack tries to merge during push, so the time has to be set before the command is
        // handed over.
        command->m_timestamp = time;
        return command;
    }

private slots:
    void pushChangesNothingAndUndoRedoAlternate();
    void editsMergeWithinTheWindow_data();
    void editsMergeWithinTheWindow();
    void mergedEditsOfOneEntryKeepFirstBeforeAndLastAfter();
    void mergedEditsOfTwoEntriesUndoInIndexOrder();
    void editsOfTwoPalettesNeverMerge();
    void nothingMergesIntoTheCleanState();
    void undoAfterPaletteIsGoneWritesNothing();
};

void TestPaletteColourCommand::pushChangesNothingAndUndoRedoAlternate()
{
    Palette palette;
    palette.setRawColour(5, 0x1200);
    QUndoStack stack;
    QSignalSpy changed(&palette, &Palette::colourChanged);
    QSignalSpy edited(&palette, &Palette::colourEdited);

    // The spies already listen while edit writes the colour, so the zero count below covers both
    // that write and the push.
    stack.push(edit(&palette, 5, 0xE001, 0));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(palette.rawColour(5), ushort(0xE001));
    QCOMPARE(stack.text(0), QStringLiteral("Colour"));
    QCOMPARE(stack.command(0)->id(), 1001);

    const QList<ushort> expected = {0x1200, 0xE001, 0x1200, 0xE001};
    for (int step = 0; step < expected.size(); ++step) {
        if (step % 2 == 0)
            stack.undo();
        else
            stack.redo();
        QCOMPARE(palette.rawColour(5), expected[step]);
    }
    // One colourChanged for each of the four undo and redo calls, while colourEdited stays silent.
    QCOMPARE(changed.count(), 4);
    QCOMPARE(edited.count(), 0);
}

void TestPaletteColourCommand::editsMergeWithinTheWindow_data()
{
    QTest::addColumn<qint64>("gap");
    QTest::addColumn<int>("commands");
    QTest::newRow("together") << qint64(0) << 1;
    QTest::newRow("400 ms") << qint64(400) << 1;
    // The limit is inclusive: a gap of 400 still merges, 401 starts a second command.
    QTest::newRow("401 ms") << qint64(401) << 2;
    QTest::newRow("clock went back") << qint64(-5000) << 1;
}

void TestPaletteColourCommand::editsMergeWithinTheWindow()
{
    QFETCH(qint64, gap);
    QFETCH(int, commands);
    Palette palette;
    QUndoStack stack;
    stack.push(edit(&palette, 1, 0x2000, 10000));
    stack.push(edit(&palette, 2, 0x4000, 10000 + gap));
    // The two edits touch entries 1 and 2, so a count of 1 shows that merging does not need the
    // same entry.
    QCOMPARE(stack.count(), commands);
}

void TestPaletteColourCommand::mergedEditsOfOneEntryKeepFirstBeforeAndLastAfter()
{
    Palette palette;
    palette.setRawColour(5, 0x2000); // W1
    QUndoStack stack;
    stack.push(edit(&palette, 5, 0x4000, 1000));
    stack.push(edit(&palette, 5, 0x6000, 1300));
    // The window runs from the latest edit of the burst.
    stack.push(edit(&palette, 5, 0x8000, 1700));
    // The last edit comes 700 ms after the first but 400 ms after the second, so it still joins
    // the burst.
    QCOMPARE(stack.count(), 1);

    stack.undo();
    QCOMPARE(palette.rawColour(5), ushort(0x2000));
    stack.redo();
    QCOMPARE(palette.rawColour(5), ushort(0x8000));
}

void TestPaletteColourCommand::mergedEditsOfTwoEntriesUndoInIndexOrder()
{
    Palette palette;
    palette.setRawColour(5, 0x2000);
    palette.setRawColour(7, 0x0100);
    QUndoStack stack;
    // Entry 7 is edited before entry 5, so the signal order checked below can only come from the
    // index.
    stack.push(edit(&palette, 7, 0x0300, 0));
    stack.push(edit(&palette, 5, 0x4000, 100));
    QCOMPARE(stack.count(), 1);

    QSignalSpy changed(&palette, &Palette::colourChanged);
    stack.undo();
    QCOMPARE(palette.rawColour(5), ushort(0x2000));
    QCOMPARE(palette.rawColour(7), ushort(0x0100));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toInt(), 5);
    QCOMPARE(changed.at(1).at(0).toInt(), 7);

    stack.redo();
    QCOMPARE(palette.rawColour(5), ushort(0x4000));
    QCOMPARE(palette.rawColour(7), ushort(0x0300));
}

void TestPaletteColourCommand::editsOfTwoPalettesNeverMerge()
{
    Palette first;
    Palette second;
    QUndoStack stack;
    stack.push(edit(&first, 1, 0x2000, 0));
    stack.push(edit(&second, 1, 0x2000, 0));
    // Index, value and time are equal in both edits, so the palette alone keeps them apart.
    QCOMPARE(stack.count(), 2);
    stack.undo();
    QCOMPARE(first.rawColour(1), ushort(0x2000));
    QCOMPARE(second.rawColour(1), ushort(0));
}

void TestPaletteColourCommand::nothingMergesIntoTheCleanState()
{
    Palette palette;
    QUndoStack stack;
    stack.push(edit(&palette, 1, 0x2000, 0));
    // QUndoStack does not merge into the command at the clean index, so the edit 10 ms later stays
    // separate and one undo returns to the saved state.
    stack.setClean();
    stack.push(edit(&palette, 1, 0x4000, 10));
    QCOMPARE(stack.count(), 2);
    stack.undo();
    QVERIFY(stack.isClean());
    QCOMPARE(palette.rawColour(1), ushort(0x2000));
}

void TestPaletteColourCommand::undoAfterPaletteIsGoneWritesNothing()
{
    QUndoStack stack;
    auto* palette = new Palette;
    stack.push(edit(palette, 1, 0x2000, 0));
    delete palette;
    // The command outlives its palette here. The stack index still moves both ways although there
    // is nothing left to write.
    stack.undo();
    QCOMPARE(stack.index(), 0);
    stack.redo();
    QCOMPARE(stack.index(), 1);
}

QTEST_GUILESS_MAIN(TestPaletteColourCommand)
#include "tst_palettecolourcommand.moc"
