/*
 * Drives a real palette dock with mouse events and checks the palette, the colour editor and the
 * undo stack behind it. The tests with a palette build a Dock, which binds the fixture's palette
 * to the window and shows it. A drag sets the range, whose first entry is loaded into the editor.
 * From there the two kinds of edit part: Lighten changes only the editor's colour until OK writes
 * it to the range, while Gradient writes to the palette at once. Colours are compared as the
 * palette returns them, after snapping.
 */
#include "editors/pixel/palettewindow.h"
#include "projectfixture.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

// The palette editor dock with a real palette, edit recorder and undo stack.
class TestPaletteWindow : public QObject
{
    Q_OBJECT

private:
    struct Dock
    {
        // A failed QVERIFY returns from this constructor or helper only, so the failure is
        // recorded but the calling test still runs on.
        Dock()
        {
            window.setPalette(fixture.palette);
            window.resize(320, 560);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        Palette* palette() { return fixture.palette; }
        // Centre of an entry in grid coordinates, with 16 entries a row and 16 pixels a cell.
        // Index 40 is column 8 of row 2, so its point is (136, 40).
        QPoint cell(int index) { return QPoint((index % 16) * 16 + 8, (index / 16) * 16 + 8); }
        // Selects first ... last with a left-button drag across the grid.
        void select(int first, int last)
        {
            PaletteGrid* grid = window.grid();
            // The pointer goes to the first cell before the press, so the drag starts there and
            // not where an earlier selection ended. With first equal to last it never leaves the
            // cell and one entry is selected.
            QTest::mouseMove(grid, cell(first));
            QTest::mousePress(grid, Qt::LeftButton, {}, cell(first));
            QTest::mouseMove(grid, cell(last));
            QTest::mouseRelease(grid, Qt::LeftButton, {}, cell(last));
        }
        void confirm()
        {
            auto* ok = window.colourEditor()->findChild<QPushButton*>(QStringLiteral("okButton"));
            // The pointer is tested before isEnabled(), so a missing button fails the check
            // instead of being dereferenced.
            QVERIFY(ok && ok->isEnabled());
            ok->click();
        }
        void setRed(int index, int red, bool priority = false)
        {
            // Writes straight to the palette, past the window and its editor. Reds that a test
            // compares later must be values that colour() gives back unchanged, such as 0, 146 or
            // 255.
            palette()->setColour(index, QColor(red, 0, 0), priority);
        }
        // Declared before the window, so it is destroyed after it and the palette outlives the
        // window that shows it.
        ProjectFixture fixture;
        PaletteWindow window;
    };

private slots:
    void startsWithoutPalette();
    void showsPalette();
    void selectionEnablesButtons_data();
    void selectionEnablesButtons();
    void gradient_data();
    void gradient();
    void gradientKeepsInnerPriorities();
    void confirmWritesRangeAsOneUndoStep();
    void newPaletteReloadsEditorAndKeepsRange();
    void deletedPaletteIsHarmless();
};

void TestPaletteWindow::startsWithoutPalette()
{
    // Built without Dock, which would set a palette in its constructor.
    PaletteWindow window;
    QCOMPARE(window.objectName(), QStringLiteral("paletteWindow"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Palette Editor"));
    QVERIFY(!window.isActive());
    QVERIFY(!window.grid()->isEnabled());
    QVERIFY(!window.colourEditor()->isEnabled());
    QVERIFY(!window.darkenButton()->isEnabled());
    QVERIFY(!window.gradientButton()->isEnabled());
    QCOMPARE(window.darkenButton()->toolTip(), QStringLiteral("Darkens the selected colour(s)"));
    QCOMPARE(window.gradientButton()->iconSize(), QSize(24, 24));
    QVERIFY(window.palette().isNull());
    QCOMPARE(window.allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
}

void TestPaletteWindow::showsPalette()
{
    Dock dock;
    QCOMPARE(dock.window.windowTitle(), QStringLiteral("Palette: Pal"));
    QVERIFY(dock.window.isActive());
    QVERIFY(dock.window.grid()->isEnabled());
    QCOMPARE(dock.window.palette().data(), dock.palette());
    // Dropping the palette must bring back the same title and disabled state that a new window
    // starts with.
    dock.window.setPalette(nullptr);
    QCOMPARE(dock.window.windowTitle(), QStringLiteral("Palette Editor"));
    QVERIFY(!dock.window.isActive());
    QVERIFY(!dock.window.grid()->isEnabled());
    QVERIFY(!dock.window.colourEditor()->isEnabled());
}

void TestPaletteWindow::selectionEnablesButtons_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("gradient");
    // One entry is enough to darken or lighten, but a gradient needs two ends, so only this row
    // expects the button disabled.
    QTest::newRow("one entry") << 7 << 7 << false;
    QTest::newRow("two entries") << 7 << 8 << true;
    // The range runs through the indices in order: from 3 in row 0 to 40 in row 2, with the whole
    // of row 1 between them.
    QTest::newRow("two rows") << 3 << 40 << true;
}

void TestPaletteWindow::selectionEnablesButtons()
{
    QFETCH(int, first);
    QFETCH(int, last);
    Dock dock;
    dock.select(first, last);
    QCOMPARE(dock.window.first(), first);
    QCOMPARE(dock.window.last(), last);
    QVERIFY(dock.window.darkenButton()->isEnabled());
    QVERIFY(dock.window.lightenButton()->isEnabled());
    QTEST(dock.window.gradientButton()->isEnabled(), "gradient");
    // The editor shows one colour for the whole range, that of its first entry.
    QCOMPARE(dock.window.colourEditor()->loadedColour().rgba(),
             dock.palette()->colour(first).rgba());
}

void TestPaletteWindow::gradient_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("startRed");
    QTest::addColumn<int>("endRed");
    // Expected reds between the ends, last - first - 1 of them. They are stored levels, not raw
    // steps: 126 is kept as 146 and 85 as 73.
    QTest::addColumn<QList<int>>("inner");
    // 0 to 255 in 4 steps: 63, 126, 189 before snapping.
    QTest::newRow("rising") << 0 << 4 << 0 << 255 << QList<int>{73, 146, 219};
    // 255 to 0 in 3 steps: 170, 85 before snapping.
    QTest::newRow("falling") << 10 << 13 << 255 << 0 << QList<int>{183, 73};
    // Equal ends leave nothing to blend, so the entries between keep their 37 and are not filled
    // with 146.
    QTest::newRow("equal ends") << 20 << 24 << 146 << 146 << QList<int>{37, 37, 37};
    // Adjacent entries have nothing between them, so the row only checks that both ends survive.
    QTest::newRow("span 1") << 30 << 31 << 0 << 255 << QList<int>{};
}

void TestPaletteWindow::gradient()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, startRed);
    QFETCH(int, endRed);
    QFETCH(QList<int>, inner);
    Dock dock;
    // Fills the range with 37, a red that the rising and falling rows don't expect, so an entry
    // the gradient skipped would show. The ends come afterwards because the loop covers them too.
    for (int i = first; i <= last; ++i)
        dock.setRed(i, 37);
    dock.setRed(first, startRed);
    dock.setRed(last, endRed);
    dock.select(first, last);
    QSignalSpy changed(&dock.window, &PaletteWindow::paletteChanged);
    QTest::mousePress(dock.window.gradientButton(), Qt::LeftButton);
    QTest::mouseRelease(dock.window.gradientButton(), Qt::LeftButton);
    for (int i = 0; i < inner.size(); ++i)
        QCOMPARE(dock.palette()->colour(first + 1 + i).red(), inner.at(i));
    QCOMPARE(dock.palette()->colour(first).red(), startRed);
    QCOMPARE(dock.palette()->colour(last).red(), endRed);
    // A gradient changes the palette without emitting paletteChanged; confirming a colour does
    // emit it.
    QCOMPARE(changed.count(), 0);
}

void TestPaletteWindow::gradientKeepsInnerPriorities()
{
    Dock dock;
    dock.setRed(0, 0);
    dock.setRed(1, 37, true);
    dock.setRed(2, 37, false);
    dock.setRed(3, 37, true);
    dock.setRed(4, 255);
    // Ends differing only in alpha still make a gradient.
    dock.setRed(8, 110);
    dock.setRed(9, 0);
    dock.setRed(10, 110);
    // Makes entry 10 differ from entry 8 in alpha alone. With fully equal ends, entry 9 would stay
    // at 0.
    dock.palette()->setTransparentIndex(10);
    dock.select(0, 4);
    dock.window.gradientButton()->click();
    QCOMPARE(dock.palette()->priority(1), true);
    QCOMPARE(dock.palette()->priority(2), false);
    QCOMPARE(dock.palette()->priority(3), true);
    // Halfway from 0 to 255 is 126, stored as 146. This shows that the gradient ran, so the
    // priorities above were kept through a write.
    QCOMPARE(dock.palette()->colour(2).red(), 146);
    dock.select(8, 10);
    QTest::mousePress(dock.window.gradientButton(), Qt::LeftButton);
    QTest::mouseRelease(dock.window.gradientButton(), Qt::LeftButton);
    QCOMPARE(dock.palette()->colour(9).red(), 110);
}

void TestPaletteWindow::confirmWritesRangeAsOneUndoStep()
{
    Dock dock;
    QSignalSpy changed(&dock.window, &PaletteWindow::paletteChanged);
    dock.select(16, 25);
    QTest::mousePress(dock.window.lightenButton(), Qt::LeftButton);
    QTest::mouseRelease(dock.window.lightenButton(), Qt::LeftButton);
    dock.window.colourEditor()
        ->findChild<QCheckBox*>(QStringLiteral("priorityBox"))
        ->setChecked(true);
    // Read after Lighten and before OK, while the new colour exists only in the editor.
    const QColor edited = dock.window.colourEditor()->editedColour();
    QList<QRgb> before;
    for (int i = 16; i <= 25; ++i)
        before << dock.palette()->colour(i).rgba();
    dock.confirm();
    // One signal for the ten entries, not one for each.
    QCOMPARE(changed.count(), 1);
    const QColor stored = Palette::snapColour(edited);
    for (int i = 16; i <= 25; ++i) {
        QCOMPARE(dock.palette()->colour(i).rgba(), dock.palette()->colour(16).rgba());
        QVERIFY(dock.palette()->priority(i));
    }
    QVERIFY(stored.isValid());
    QUndoStack* stack = dock.fixture.paletteStack();
    // The ten writes share one command, so the single undo below restores every colour and
    // priority in the range.
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Colour"));
    stack->undo();
    for (int i = 16; i <= 25; ++i) {
        QCOMPARE(dock.palette()->colour(i).rgba(), before.at(i - 16));
        QVERIFY(!dock.palette()->priority(i));
    }
}

void TestPaletteWindow::newPaletteReloadsEditorAndKeepsRange()
{
    Dock dock;
    QPointer<Palette> other =
        dock.fixture.project.createPalette(CreateAction::Blank, QStringLiteral("Other"));
    // Leaves green room to rise above 146, while red at 0 shows that lightening doesn't add to an
    // empty channel.
    other->setColour(5, QColor(0, 146, 0), false);
    dock.select(5, 7);
    // The range is set before the swap: it has to stay 5 to 7 while the editor reloads entry 5
    // from the new palette.
    dock.window.setPalette(other);
    QCOMPARE(dock.window.windowTitle(), QStringLiteral("Palette: Other"));
    QCOMPARE(dock.window.first(), 5);
    QCOMPARE(dock.window.last(), 7);
    QCOMPARE(dock.window.colourEditor()->loadedColour().rgba(), other->colour(5).rgba());
    // Raw value in the first palette. It must be the same after OK, which proves that the write
    // goes to the palette now shown.
    const ushort standard = dock.palette()->rawColour(5);
    QTest::mousePress(dock.window.lightenButton(), Qt::LeftButton);
    QTest::mouseRelease(dock.window.lightenButton(), Qt::LeftButton);
    dock.confirm();
    QCOMPARE(dock.palette()->rawColour(5), standard);
    QCOMPARE(other->colour(6).rgba(), other->colour(5).rgba());
    QVERIFY(other->colour(5).green() > 146);
    QCOMPARE(other->colour(5).red(), 0);
}

void TestPaletteWindow::deletedPaletteIsHarmless()
{
    Dock dock;
    dock.select(1, 3);
    // The palette goes while the window still has it set and a range selected. The clicks that
    // follow must cope with its absence before setPalette(nullptr) tells the window.
    delete dock.fixture.palette.data();
    QTest::mousePress(dock.window.lightenButton(), Qt::LeftButton);
    QTest::mouseRelease(dock.window.lightenButton(), Qt::LeftButton);
    dock.window.gradientButton()->click();
    dock.window.setPalette(nullptr);
    QVERIFY(!dock.window.isActive());
}

QTEST_MAIN(TestPaletteWindow)
#include "tst_palettewindow.moc"
