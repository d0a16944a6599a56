/*
 * Drives a TileWindow through its public calls and simulated input, and compares three places that
 * must agree: the canvas image, the pixels stored in the tile set, and the undo stack. Most tests
 * start from a Dock, which joins the window to a ProjectFixture, then select a tile, draw or
 * scroll, and read the results back. Tile numbers in the window start at 1 while indexes in the
 * tile set start at 0, so number 4 is index 3. In the fixture the tile at index i starts out
 * filled with colour i, which is why the expected pixels often equal the index.
 */
#include "editors/pixel/tilepickertool.h"
#include "editors/pixel/tilewindow.h"
#include "projectfixture.h"
#include "widgets/paintcounter.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

// The tile editor dock with a real tile set, edit recorder and undo stacks.
class TestTileWindow : public QObject
{
    Q_OBJECT

private:
    // The window is declared after the fixture, so it is built later and destroyed first, while
    // the tile set, palette and stacks it uses still exist.
    struct Dock
    {
        explicit Dock(int tiles = 16, bool hiRes = false)
            : fixture(tiles, hiRes)
        {
            // Registers the enum under this name so that Qt can carry it in a QVariant or a queued
            // signal.
            qRegisterMetaType<PixelEditCommand::Kind>("PixelEditCommand::Kind");
            // The provider comes before the tile set and before any edit, since edits made without
            // one are not recorded.
            window.setUndoStackProvider(fixture.provider());
            window.setPalette(fixture.palette);
            window.setTileSet(fixture.tileSet);
            window.resize(360, 700);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        Canvas* canvas() { return window.canvas(); }
        // Gives canvas widget coordinates for an image pixel. The centre keeps the click away from
        // the borders between pixels.
        QPoint centre(QPoint pixel) { return canvas()->pixelRect(pixel).center(); }
        // One freehand click with the current tool.
        void draw(QPoint pixel, Qt::MouseButton button = Qt::LeftButton)
        {
            QTest::mouseMove(canvas(), centre(pixel));
            QTest::mousePress(canvas(), button, {}, centre(pixel));
            QTest::mouseRelease(canvas(), button, {}, centre(pixel));
        }
        // Reads what the canvas holds, not what the tile set stores, so that a test can compare
        // the two separately.
        int shown(QPoint pixel = QPoint(0, 0)) { return canvas()->image().pixelIndex(pixel); }
        QUndoStack* stack() { return fixture.tileStack(); }
        ProjectFixture fixture;
        TileWindow window;
    };

private slots:
    void startsEmpty();
    void showsTileSet();
    void tileSetSwitch_data();
    void tileSetSwitch();
    void setTileIndexIgnoresNumbersOutsideTheSet_data();
    void setTileIndexIgnoresNumbersOutsideTheSet();
    void remapWriteBack_data();
    void remapWriteBack();
    void strokeIsOneUndoStepWithTileKey();
    void threeMovesMakeOneScrollStep();
    void drawBetweenMovesSplitsThem();
    void undoOfAnotherTileLeavesCanvas();
    void undoAfterTileSetDeletedDoesNothing();
    void ownWriteBackAnnouncesAndUnchangedIsSkipped();
    void changesFromElsewhereShowAgain_data();
    void changesFromElsewhereShowAgain();
    void strokeAfterPickerMoveChangesOnlyTheShownTile();
    void paletteOffsetHasNoUndo();
    void pickReturnsToDraw();
    void applyPaletteNeedsTileSet();
    void selectorFollowsThePaletteShown();
    void offsetBoxKeepsItsFocus();
    void hiResShowsDoubleHeight();
    void plainArrowScrollsCanvas();
    void unshownWithoutModelIsHarmless();
};

void TestTileWindow::startsEmpty()
{
    TileWindow window;
    QSignalSpy active(&window, &TileWindow::activeStateChanged);
    QCOMPARE(window.objectName(), QStringLiteral("TileEditor"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tile Editor"));
    QVERIFY(!window.isActive());
    QCOMPARE(window.colourSelector()->foreIndex(), 1);
    QCOMPARE(window.colourSelector()->backIndex(), 0);
    QCOMPARE(window.canvas()->ink(), 1);
    QCOMPARE(window.canvas()->paper(), 0);
    QVERIFY(!window.tools()->action(Brimlark::Ui::Grid)->isChecked());
    QVERIFY(!window.canvas()->checkersVisible());
    QVERIFY(window.canvas()->gridLinesVisible());
    QCOMPARE(window.canvas()->zoomLevel(), 32);
    QCOMPARE(window.canvas()->imageType(), Brimlark::Ui::Offset16);
    // 256 divided by the zoom of 32 gives 8 cells each way.
    QCOMPARE(window.canvas()->size(), QSize(256, 256));
    // Setting null on a window that has no set still announces its state, once and as inactive.
    window.setTileSet(nullptr);
    QCOMPARE(active.count(), 1);
    QCOMPARE(active.at(0).at(0).toBool(), false);
}

void TestTileWindow::showsTileSet()
{
    Dock dock;
    QCOMPARE(dock.window.windowTitle(), QStringLiteral("Tiles"));
    QVERIFY(dock.window.isActive());
    QCOMPARE(dock.window.currentTile(), 1);
    QCOMPARE(dock.window.tileSet(), dock.fixture.tileSet);
    // Number 4 selects index 3, so the canvas shows colour 3 and the sheet must hold the very same
    // Tile object, not a copy.
    dock.window.setTileIndex(4);
    QCOMPARE(dock.window.currentTile(), 4);
    QCOMPARE(dock.shown(), 3);
    QCOMPARE(dock.window.sheet()->tile().data(), dock.fixture.tileSet->tile(3));
    dock.fixture.tileSet->setName(QStringLiteral("Renamed"));
    QCOMPARE(dock.window.windowTitle(), QStringLiteral("Renamed"));
}

void TestTileWindow::tileSetSwitch_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("otherCount");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("canvasEnabled");
    QTest::newRow("keeps the number") << 3 << 8 << 3 << true;
    QTest::newRow("clamps to the last") << 10 << 4 << 4 << true;
    // With no tiles there is no last number to clamp to, so the number falls back to 1 and the
    // canvas is disabled. The window still reports itself active because a set is assigned.
    QTest::newRow("no tiles") << 5 << 0 << 1 << false;
}

void TestTileWindow::tileSetSwitch()
{
    QFETCH(int, number);
    QFETCH(int, otherCount);
    QFETCH(int, expected);
    Dock dock;
    dock.window.setTileIndex(number);
    QPointer<TileSet> other = dock.fixture.project.createTileSet(
        QStringLiteral("Other"), dock.fixture.palette->id(), otherCount);
    for (int i = 0; i < otherCount; ++i) {
        other->setImage(i, dock.fixture.filled(9));
        // Offset 0 leaves the high four bits at zero, so colour 9 reaches the canvas unchanged.
        other->setPaletteOffset(i, 0);
    }
    QSignalSpy active(&dock.window, &TileWindow::activeStateChanged);
    dock.window.setTileSet(other);
    QCOMPARE(active.count(), 1);
    QVERIFY(active.at(0).at(0).toBool());
    QCOMPARE(dock.window.currentTile(), expected);
    QTEST(dock.canvas()->isEnabled(), "canvasEnabled");
    if (otherCount > 0)
        QCOMPARE(dock.shown(), 9);
    // The old set is no longer followed.
    dock.fixture.tileSet->setName(QStringLiteral("Old"));
    QCOMPARE(dock.window.windowTitle(), QStringLiteral("Other"));
    dock.fixture.tileSet->clearImage(0);
    if (otherCount > 0)
        QCOMPARE(dock.shown(), 9);
}

void TestTileWindow::setTileIndexIgnoresNumbersOutsideTheSet_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("0") << 0;
    // The default Dock has 16 tiles, so 17 is the first number past the end.
    QTest::newRow("count + 1") << 17;
    QTest::newRow("negative") << -3;
}

void TestTileWindow::setTileIndexIgnoresNumbersOutsideTheSet()
{
    QFETCH(int, number);
    Dock dock;
    dock.window.setTileIndex(5);
    dock.window.setTileIndex(number);
    QCOMPARE(dock.window.currentTile(), 5);
    // The stroke must land at index 4, which proves that the index used for writing stayed at tile
    // 5 along with the number shown.
    dock.draw(QPoint(1, 1));
    QCOMPARE(dock.fixture.pixel(4, QPoint(1, 1)), 1);
    QCOMPARE(dock.fixture.tileSet->count(), 16);
}

void TestTileWindow::remapWriteBack_data()
{
    QTest::addColumn<int>("storedOffset");
    QTest::addColumn<int>("storedPixel");
    QTest::addColumn<int>("tilePixel");
    QTest::addColumn<int>("canvasPixel");
    QTest::addColumn<int>("box");
    // Offset differs from the box: the remapped canvas goes back into the tile.
    QTest::newRow("offset differs") << 2 << 0x05 << 0x25 << 0x25 << 3;
    // Offset equals the box: the tile keeps the pixels as loaded.
    QTest::newRow("offset equals") << 0 << 0x35 << 0x35 << 0x05 << 1;
}

void TestTileWindow::remapWriteBack()
{
    QFETCH(int, storedOffset);
    QFETCH(int, storedPixel);
    Dock dock;
    TileSet* set = dock.fixture.tileSet;
    set->setImage(6, dock.fixture.filled(storedPixel));
    set->setPaletteOffset(6, storedOffset);
    // The spy starts after the tile is prepared, so it counts just the signals caused by selecting
    // the tile.
    QSignalSpy changed(set, &TileSet::tileChanged);
    dock.window.setTileIndex(7);
    QTEST(dock.fixture.pixel(6), "tilePixel");
    QTEST(dock.shown(), "canvasPixel");
    QTEST(dock.window.paletteOffsetBox()->value(), "box");
    QTEST(dock.window.colourSelector()->bank(), "box");
    QCOMPARE(set->paletteOffset(6), storedOffset);
    // The box starts at 1. One tileChanged is expected when the loaded offset moves it, and none
    // when it stays there.
    QCOMPARE(changed.count(), storedOffset + 1 == 1 ? 0 : 1);
    // Remapping on load is not an edit by the user, so it must leave no undo step.
    QCOMPARE(dock.stack()->count(), 0);
}

void TestTileWindow::strokeIsOneUndoStepWithTileKey()
{
    Dock dock;
    dock.window.setTileIndex(3);
    dock.draw(QPoint(2, 2));
    QCOMPARE(dock.fixture.pixel(2, QPoint(2, 2)), 1);
    QCOMPARE(dock.stack()->count(), 1);
    auto* command = static_cast<const PixelEditCommand*>(dock.stack()->command(0));
    // The id keeps a stroke from joining its neighbours, so each one can be undone alone. Undo and
    // redo must then change the tile set and the canvas together.
    QCOMPARE(command->id(), int(PixelEditCommand::NoMerge));
    dock.stack()->undo();
    QCOMPARE(dock.fixture.pixel(2, QPoint(2, 2)), 2);
    QCOMPARE(dock.shown(QPoint(2, 2)), 2);
    dock.stack()->redo();
    QCOMPARE(dock.fixture.pixel(2, QPoint(2, 2)), 1);
    QCOMPARE(dock.shown(QPoint(2, 2)), 1);
}

void TestTileWindow::threeMovesMakeOneScrollStep()
{
    Dock dock;
    QImage image = dock.fixture.filled(0);
    image.setPixel(0, 0, 7);
    dock.fixture.tileSet->setImage(0, image);
    dock.window.setTileIndex(1);
    // The scroll wraps around: the pixel goes from x = 0 to 7, then 6, then 5. The three moves
    // merge, so a single undo must bring it back to 0, which needs the image from before the first
    // move.
    for (int i = 0; i < 3; ++i)
        dock.window.tools()->setState(Brimlark::Ui::MoveLeft);
    QCOMPARE(dock.fixture.pixel(0, QPoint(5, 0)), 7);
    QCOMPARE(dock.stack()->count(), 1);
    QCOMPARE(dock.stack()->undoText(), QStringLiteral("Scroll"));
    dock.stack()->undo();
    QCOMPARE(dock.fixture.pixel(0, QPoint(0, 0)), 7);
    QCOMPARE(dock.shown(QPoint(0, 0)), 7);
}

void TestTileWindow::drawBetweenMovesSplitsThem()
{
    Dock dock;
    QImage image = dock.fixture.filled(2);
    // One odd pixel makes each scroll a real change, since a plain filled image would look the
    // same after moving.
    image.setPixel(0, 0, 7);
    dock.fixture.tileSet->setImage(2, image);
    dock.window.setTileIndex(3);
    dock.window.tools()->setState(Brimlark::Ui::MoveLeft);
    dock.draw(QPoint(3, 3));
    // The stack can merge a command just with the one on top. The stroke lies above the first
    // move, so the next move starts a new step and the last one joins it: move, stroke, move makes
    // 3.
    dock.window.tools()->setState(Brimlark::Ui::MoveLeft);
    dock.window.tools()->setState(Brimlark::Ui::MoveLeft);
    QCOMPARE(dock.stack()->count(), 3);
}

void TestTileWindow::undoOfAnotherTileLeavesCanvas()
{
    Dock dock;
    QSignalSpy changed(dock.fixture.tileSet.data(), &TileSet::tileChanged);
    dock.window.setTileIndex(5);
    dock.draw(QPoint(4, 4));
    dock.window.setTileIndex(7);
    // Drops the signals from drawing and switching, leaving the count to the undo alone.
    changed.clear();
    dock.stack()->undo();
    QCOMPARE(dock.fixture.pixel(4, QPoint(4, 4)), 4);
    QCOMPARE(dock.window.currentTile(), 7);
    // The window shows index 6, so its colour 6 must stay although the undo writes to index 4.
    QCOMPARE(dock.shown(QPoint(4, 4)), 6);
    // The picker and other views hear of tile 5.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 4);
}

void TestTileWindow::undoAfterTileSetDeletedDoesNothing()
{
    Dock dock;
    dock.draw(QPoint(1, 1));
    QCOMPARE(dock.stack()->count(), 1);
    // The pointer is taken before the tile set is deleted, so the undo below reaches the stack
    // without asking the fixture again.
    QUndoStack* stack = dock.stack();
    delete dock.fixture.tileSet.data();
    stack->undo();
    // From here the window has no set at all. The calls must cope with that, and the title returns
    // to its default.
    dock.window.setTileSet(nullptr);
    dock.window.setTileIndex(2);
    dock.window.paletteOffsetChanged(3);
    dock.window.imageChanged();
    QCOMPARE(dock.window.windowTitle(), QStringLiteral("Tile Editor"));
}

void TestTileWindow::ownWriteBackAnnouncesAndUnchangedIsSkipped()
{
    Dock dock;
    QSignalSpy changed(dock.fixture.tileSet.data(), &TileSet::tileChanged);
    dock.draw(QPoint(6, 6));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0);
    // Drawing the same ink on the same pixel changes nothing and writes nothing.
    dock.draw(QPoint(6, 6));
    // Selecting the tile again gives the window another chance to write back. The counts stay at 1
    // because the canvas and the tile already agree.
    dock.window.setTileIndex(1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(dock.stack()->count(), 1);
}

void TestTileWindow::changesFromElsewhereShowAgain_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("expected");
    QTest::newRow("clear") << "clear" << 0;
    QTest::newRow("copy") << "copy" << 9;
    QTest::newRow("font-like write") << "write" << 12;
    QTest::newRow("structure undo") << "undo" << 3;
}

void TestTileWindow::changesFromElsewhereShowAgain()
{
    QFETCH(QString, change);
    Dock dock;
    TileSet* set = dock.fixture.tileSet;
    dock.window.setTileIndex(4);
    if (change == QLatin1String("clear")) {
        set->clearImage(3);
    } else if (change == QLatin1String("copy")) {
        set->copyTile(9, 3);
    } else if (change == QLatin1String("write")) {
        set->setImage(3, dock.fixture.filled(12));
        // Announces the direct write so that views showing index 3 load it again.
        set->notifyImageChanged(3);
    } else {
        // Clearing between begin and end records one structure step. Undoing it restores the
        // fixture's colour 3, and the canvas must follow.
        set->beginStructureChange();
        set->clearImage(3);
        set->endStructureChange(QStringLiteral("Clear Tile"));
        dock.stack()->undo();
    }
    QTEST(dock.shown(), "expected");
    // A stroke writes the canvas image into the tile. If the canvas still held the old picture,
    // pixel (0, 0) would lose the outside change here.
    dock.draw(QPoint(7, 7));
    QCOMPARE(dock.fixture.pixel(3, QPoint(7, 7)), 1);
    QTEST(dock.fixture.pixel(3, QPoint(0, 0)), "expected");
}

void TestTileWindow::strokeAfterPickerMoveChangesOnlyTheShownTile()
{
    Dock dock;
    TilePickerTool picker;
    picker.setTileSet(dock.fixture.tileSet);
    dock.window.setTileIndex(2);
    // Moving index 1 to 4 turns the colours 0, 1, 2, 3, 4, 5 into 0, 2, 3, 4, 1, 5. The window
    // stays on index 1, which now has colour 2.
    dock.fixture.tileSet->moveTile(1, 4);
    // Index 1 now holds what was tile index 2.
    QCOMPARE(dock.shown(), 2);
    dock.draw(QPoint(0, 0));
    QCOMPARE(dock.fixture.pixel(1, QPoint(0, 0)), 1);
    // The neighbouring pixel tells the tiles apart: the ink is 1, the same as the fill of the tile
    // that moved away, so pixel (0, 0) alone would prove nothing.
    QCOMPARE(dock.fixture.pixel(1, QPoint(1, 0)), 2);
    const QList<int> values{0, 1, 3, 4, 1, 5};
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(dock.fixture.pixel(i, QPoint(0, 0)), values.at(i));
    QCOMPARE(dock.fixture.pixel(4, QPoint(1, 0)), 1);
}

void TestTileWindow::paletteOffsetHasNoUndo()
{
    Dock dock;
    dock.window.setTileIndex(2);
    // Box value 5 means offset 4. The stored pixel 0x01 becomes 0x41 and the ink moves to the same
    // bank, yet nothing goes on the undo stack.
    dock.window.paletteOffsetBox()->setValue(5);
    QCOMPARE(dock.fixture.tileSet->paletteOffset(1), 4);
    QCOMPARE(dock.fixture.pixel(1), 0x41);
    QCOMPARE(dock.window.colourSelector()->bank(), 5);
    QCOMPARE(dock.canvas()->ink() >> 4, 4);
    QCOMPARE(dock.stack()->count(), 0);
}

void TestTileWindow::pickReturnsToDraw()
{
    Dock dock;
    dock.window.setTileIndex(6);
    dock.window.tools()->setState(Brimlark::Ui::Pick);
    QCOMPARE(dock.canvas()->mode(), Brimlark::Ui::Pick);
    // Picking with the right button sets the background colour. Index 5 is filled with colour 5,
    // and one pick is enough to leave the mode.
    dock.draw(QPoint(2, 2), Qt::RightButton);
    QCOMPARE(dock.canvas()->mode(), Brimlark::Ui::Draw);
    QVERIFY(dock.window.tools()->action(Brimlark::Ui::Draw)->isChecked());
    QCOMPARE(dock.window.colourSelector()->backIndex(), 5);
    QCOMPARE(dock.canvas()->paper(), 5);
}

void TestTileWindow::applyPaletteNeedsTileSet()
{
    ProjectFixture fixture;
    QPointer<Palette> other =
        fixture.project.createPalette(CreateAction::Blank, QStringLiteral("Other"));
    TileWindow window;
    // Without a tile set the call must change nothing, neither the canvas nor the set that the
    // window does not know yet.
    window.applyPalette(other);
    QVERIFY(window.canvas()->palette().isNull());
    QCOMPARE(fixture.tileSet->palette(), fixture.palette);

    window.setTileSet(fixture.tileSet);
    window.applyPalette(other);
    // With a set, the palette is assigned to the set itself and also reaches the canvas, selector
    // and palette editor.
    QCOMPARE(fixture.tileSet->palette(), other);
    QCOMPARE(window.canvas()->palette(), other);
    QCOMPARE(window.colourSelector()->palette(), other);
    QCOMPARE(window.paletteEditor()->palette(), other);
}

void TestTileWindow::selectorFollowsThePaletteShown()
{
    Dock dock;
    PaintCounter paints(dock.window.colourSelector());
    // Handles paints still waiting from showing the window before the counter is reset, so they
    // are not taken for a reaction to the colour change.
    QCoreApplication::processEvents();
    paints.count = 0;
    dock.fixture.palette->setColour(3, QColor(255, 0, 0), false);
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 1);

    QPointer<Palette> other =
        dock.fixture.project.createPalette(CreateAction::Blank, QStringLiteral("Other"));
    dock.window.setPalette(other);
    // Setting the same palette again must neither keep the old one connected nor lose the new one.
    // The counts below test both: 0 for the old palette, 1 for the new.
    dock.window.setPalette(other);
    QCoreApplication::processEvents();
    paints.count = 0;
    dock.fixture.palette->setColour(4, QColor(0, 255, 0), false);
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 0);
    other->setColour(4, QColor(0, 255, 0), false);
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 1);
}

void TestTileWindow::offsetBoxKeepsItsFocus()
{
    Dock dock;
    // Canvas and tile number pass their focus to the window, but the offset box must keep it, or
    // typed digits would never reach it.
    QVERIFY(!dock.window.paletteOffsetBox()->focusProxy());
    QCOMPARE(dock.canvas()->focusProxy(), &dock.window);
    QCOMPARE(dock.window.tileNumber()->focusProxy(), &dock.window);
    // A widget reports focus just while its window is active.
    dock.window.activateWindow();
    dock.window.paletteOffsetBox()->setFocus();
    QVERIFY(dock.window.paletteOffsetBox()->hasFocus());
    dock.window.paletteOffsetBox()->selectAll();
    QTest::keyClicks(dock.window.paletteOffsetBox(), QStringLiteral("4"));
    // Typing 4 stores offset 3, which turns the zero pixels of index 0 into 0x30.
    QCOMPARE(dock.fixture.tileSet->paletteOffset(0), 3);
    QCOMPARE(dock.fixture.pixel(0), 0x30);
}

void TestTileWindow::hiResShowsDoubleHeight()
{
    Dock dock(4, true);
    QVERIFY(dock.canvas()->doubleHeight());
    // Cells are twice as tall but the canvas keeps its size, so 256 / 64 = 4 rows fit at a time.
    QCOMPARE(dock.canvas()->cellHeight(), 64);
    QCOMPARE(dock.canvas()->size(), QSize(256, 256));
}

void TestTileWindow::plainArrowScrollsCanvas()
{
    Dock dock(4, true);
    dock.window.activateWindow();
    dock.window.setFocus();
    // The key goes to the window and not to the canvas. One press scrolls the view by one row.
    QTest::keyClick(&dock.window, Qt::Key_Down);
    QCOMPARE(dock.canvas()->scrollPosition(), QPoint(0, 1));
}

// Calls the slots and edit commands with no tile set, palette or provider. Tile 3 is refused
// because there is no set to hold it, so the number stays at 1.
void TestTileWindow::unshownWithoutModelIsHarmless()
{
    TileWindow window;
    window.setPalette(nullptr);
    window.setTileIndex(3);
    window.paletteOffsetChanged(2);
    window.imageChanged();
    window.cut();
    window.copy();
    window.paste();
    window.selectAll();
    window.selectNone();
    QCOMPARE(window.currentTile(), 1);
    // Being declared after the window, this fixture is destroyed first, so the window must also
    // survive being closed down later than the project it showed.
    ProjectFixture fixture;
    window.setTileSet(fixture.tileSet);
    // No provider: edits change the tile but are recorded nowhere.
    window.tools()->setState(Brimlark::Ui::MoveLeft);
    QCOMPARE(fixture.tileStack()->count(), 0);
}

QTEST_MAIN(TestTileWindow)
#include "tst_tilewindow.moc"
