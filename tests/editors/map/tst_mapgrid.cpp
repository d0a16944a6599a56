/*
 * Drives the map grid with simulated mouse and wheel events as well as direct calls, and checks
 * the map, the undo stack and the signals sent. A GridFixture supplies the map, its tile set, the
 * grid and the stack, and converts cells or map pixels to the widget points where the mouse acts.
 * Preparations go straight to the map and leave no undo step, which makes the step counts exact.
 * The last tests take away the map or the tile set and check that the grid then does nothing.
 */
#include "mapgridfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QWheelEvent>

#include <functional>

using Action = std::function<void(GridFixture&)>;
// Lets the test table carry functions in its columns: QVariant can store a type of one's own once
// it is declared as a metatype.
Q_DECLARE_METATYPE(Action)

// The map canvas: one undo step per gesture or command, mouse routing, structural edits, and
// its life without a map.
class TestMapGrid : public QObject
{
    Q_OBJECT

private:
    static void wheel(MapGrid* grid, int delta, Qt::KeyboardModifiers modifiers)
    {
        // The angle goes in the vertical part, in units where a usual wheel notch is 120; the
        // pixel delta stays empty. sendEvent() delivers at once, so the effect can be checked on
        // return.
        const QPoint at(100, 100);
        QWheelEvent event(at, grid->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid, &event);
    }

    // A placed sprite of the fixture's bank at a map pixel, added outside any edit.
    static void placeSprite(GridFixture& f, QPoint pos)
    {
        Map::PlacedSprite sprite;
        sprite.bank = f.spriteBank()->id();
        sprite.sprite = 0;
        sprite.pos = pos;
        f.map->addSprite(sprite);
    }

private slots:
    void init() { QApplication::clipboard()->clear(); }

    void everyEditIsOneStepThatUndoes_data();
    void everyEditIsOneStepThatUndoes();
    void clickOnSameTileMakesNoStep();
    void dragStartedOnBlockWritesNothing();
    void rightDragWritesEmptyCells();
    void rightButtonNeverPlacesBlock();
    void shiftDragSelectsFromDraw();
    void middleClickPicksAndKeepsMode();
    void removeColumnsKeepsOneColumn();
    void deletingSpriteMovesSelection();
    void undoShrinksSelectionAndReportsSize();
    void ctrlWheelZoomStopsAtBounds_data();
    void ctrlWheelZoomStopsAtBounds();
    void wheelScrollsOneCell();
    void relayoutClampsScroll();
    void modeAndSpriteSignalCounts();
    void nullChoicesDropOnlyThatChoice();
    void unhandledModeIsLogged();
    void pickerCursorComesFromResources();
    void worksUnshown();
    void withoutMapDoesNothing();
    void withoutTileSetDoesNothing();
    void lostMapLeavesGridEmpty();
};

// A row holds a setup, an action and the name expected for the undo step. The setup runs before
// the state is recorded and must leave no step on the stack; the action must leave exactly one and
// really change the map.
void TestMapGrid::everyEditIsOneStepThatUndoes_data()
{
    QTest::addColumn<Action>("setup");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("text");
    const Action none = [](GridFixture&) {};
    // Fills the cells (0, 1) to (3, 1) with the tiles 2 to 5. The selection covers (1, 0) to (3,
    // 1), so it holds both written and untouched cells.
    const Action selection = [](GridFixture& f) {
        for (int x = 0; x < 4; ++x) {
            f.map->setTile(QPoint(x, 1), tile(x + 2));
        }
        f.grid->setSelection(QRect(1, 0, 3, 2));
    };
    const Action sprite = [](GridFixture& f) {
        placeSprite(f, QPoint(40, 40));
        f.grid->setMode(Brimlark::Ui::PlaceSprite);
    };

    QTest::newRow("draw stroke") << none << Action([](GridFixture& f) {
        f.grid->setCurrentTileIndex(3);
        f.dragCells({{1, 1}, {2, 1}, {3, 1}, {3, 2}, {4, 2}});
    }) << "Paint";
    QTest::newRow("draw with a block") << none << Action([](GridFixture& f) {
        f.grid->setCurrentTileAnimation(f.block(QSize(2, 2)));
        // Choosing a block switches the grid to PlaceAnim, so Draw is set after it; the other
        // order would repeat the next row.
        f.grid->setMode(Brimlark::Ui::Draw);
        f.clickCell(QPoint(4, 4));
    }) << "Place Animation";
    QTest::newRow("place animation tool") << none << Action([](GridFixture& f) {
        f.grid->setCurrentTileAnimation(f.block(QSize(3, 1)));
        f.clickCell(QPoint(6, 2));
    }) << "Place Animation";
    // A tile is painted here, but the step takes its name from the tool.
    QTest::newRow("place animation tool painting a tile") << none << Action([](GridFixture& f) {
        f.grid->setMode(Brimlark::Ui::PlaceAnim);
        f.grid->setCurrentTileIndex(7);
        f.clickCell(QPoint(6, 2));
    }) << "Place Animation";
    QTest::newRow("place sprite") << none << Action([](GridFixture& f) {
        f.grid->setCurrentSprite(f.spriteBank()->id(), 0);
        f.clickCell(QPoint(5, 5));
    }) << "Place Sprite";
    // The grab point (44, 44) lies inside the sprite placed at (40, 40). The moves between press
    // and release must merge into one step.
    QTest::newRow("move sprite") << sprite << Action([](GridFixture& f) {
        f.drag({f.pointOfMapPixel(QPoint(44, 44)), f.pointOfMapPixel(QPoint(50, 44)),
                f.pointOfMapPixel(QPoint(60, 52))});
    }) << "Move Sprite";
    QTest::newRow("paste") << selection << Action([](GridFixture& f) {
        // The clipboard is filled from the tile layer directly, because startPaste() is refused
        // without map data. The cells (0, 1) to (2, 1) are then pasted by the click at (10, 10).
        QApplication::clipboard()->setMimeData(f.layer()->toMimeData(QRect(0, 1, 3, 1)));
        f.grid->startPaste();
        f.clickCell(QPoint(10, 10));
    }) << "Paste";
    // The edit is opened by hand and closed by a mouse release that had no press. With no gesture
    // to name it, the step is called Edit.
    QTest::newRow("bracket open at release") << none << Action([](GridFixture& f) {
        f.grid->setMode(Brimlark::Ui::Select);
        f.grid->beginEdit();
        f.map->setTile(QPoint(2, 2), tile(9));
        QTest::mouseRelease(f.grid.get(), Qt::LeftButton, {}, f.centreOf(QPoint(2, 2)));
    }) << "Edit";
    QTest::newRow("clear") << selection << Action([](GridFixture& f) { f.grid->clearSelection(); })
                           << "Clear";
    QTest::newRow("cut") << selection << Action([](GridFixture& f) { f.grid->cut(); }) << "Cut";
    QTest::newRow("fill") << selection << Action([](GridFixture& f) {
        f.grid->setCurrentTileIndex(11);
        f.grid->fillSelection();
    }) << "Fill";
    QTest::newRow("add rows") << none
                              << Action([](GridFixture& f) { f.grid->addRows(Brimlark::Begin, 2); })
                              << "Add Rows";
    QTest::newRow("add columns") << none << Action([](GridFixture& f) {
        f.grid->addColumns(Brimlark::End, 3);
    }) << "Add Columns";
    QTest::newRow("remove rows") << selection << Action([](GridFixture& f) {
        f.grid->removeRows(Brimlark::Begin, 1);
    }) << "Remove Rows";
    QTest::newRow("remove columns")
        << selection << Action([](GridFixture& f) { f.grid->removeColumns(Brimlark::End, 4); })
        << "Remove Columns";
    QTest::newRow("resize") << selection << Action([](GridFixture& f) {
        f.grid->resizeMap(QSize(20, 10), Qt::AlignRight | Qt::AlignBottom);
    }) << "Resize Map";
    // removeAnimation() takes no argument and works on the block under the pointer, hence the
    // mouse move first. (3, 3) is the last cell of the 2 x 2 block at (2, 2).
    QTest::newRow("remove animation") << Action([](GridFixture& f) {
        f.map->placeAnimation(f.block(QSize(2, 2)), QPoint(2, 2));
    }) << Action([](GridFixture& f) {
        QTest::mouseMove(f.grid.get(), f.centreOf(QPoint(3, 3)));
        QVERIFY(f.grid->removeAnimation());
    }) << "Remove Animation";
    QTest::newRow("delete sprite") << sprite << Action([](GridFixture& f) {
        QTest::mouseMove(f.grid.get(), f.pointOfMapPixel(QPoint(45, 45)));
        QVERIFY(f.grid->deleteSprite());
    }) << "Delete Sprite";
    // Selecting the sprite is not an edit, so the stack is checked between the click and the
    // change.
    QTest::newRow("sprite properties") << sprite << Action([](GridFixture& f) {
        f.click(f.pointOfMapPixel(QPoint(45, 45)));
        QCOMPARE(f.grid->selectedSprite(), 0);
        QCOMPARE(f.stack.count(), 0);
        Map::PlacedSprite changed = f.map->sprites().first();
        changed.mirror = true;
        changed.paletteOffset = 3;
        f.grid->updateSelectedSprite(changed);
    }) << "Sprite Properties";
}

void TestMapGrid::everyEditIsOneStepThatUndoes()
{
    QFETCH(Action, setup);
    QFETCH(Action, action);
    QFETCH(QString, text);
    GridFixture f;
    setup(f);
    const Map::State before = f.map->state();
    action(f);
    const Map::State after = f.map->state();
    QCOMPARE(f.stack.count(), 1);
    QCOMPARE(f.stack.text(0), text);
    QVERIFY(after != before);
    f.stack.undo();
    QVERIFY(f.map->state() == before);
    f.stack.redo();
    QVERIFY(f.map->state() == after);
}

void TestMapGrid::clickOnSameTileMakesNoStep()
{
    GridFixture f;
    f.grid->setCurrentTileIndex(4);
    f.clickCell(QPoint(3, 3));
    QCOMPARE(f.stack.count(), 1);
    f.clickCell(QPoint(3, 3));
    QCOMPARE(f.stack.count(), 1);
    QCOMPARE(f.cell(QPoint(3, 3)).index, 4);
}

void TestMapGrid::dragStartedOnBlockWritesNothing()
{
    GridFixture f;
    f.map->placeAnimation(f.block(QSize(2, 2)), QPoint(4, 4));
    f.grid->setCurrentTileIndex(7);
    const Map::State before = f.map->state();
    // The drag leaves the block at (6, 4), since the block covers columns 4 and 5. Where the drag
    // began decides: the cells outside stay unwritten as well.
    f.dragCells({{4, 4}, {6, 4}, {7, 4}});
    QCOMPARE(f.stack.count(), 0);
    QVERIFY(f.map->state() == before);
    // Started beside the block, the same drag writes the tile layer under it.
    f.dragCells({{3, 5}, {4, 5}, {5, 5}, {6, 5}});
    QCOMPARE(f.stack.count(), 1);
    QCOMPARE(f.cell(QPoint(4, 5)).index, 7);
    QCOMPARE(f.cell(QPoint(6, 5)).index, 7);
}

void TestMapGrid::rightDragWritesEmptyCells()
{
    GridFixture f;
    for (int x = 0; x < 4; ++x) {
        TileData data = tile(7);
        data.rotate = true;
        data.paletteOffset = 2;
        f.map->setTile(QPoint(x, 0), data);
    }
    const Map::State before = f.map->state();
    f.grid->setCurrentTileIndex(5);
    f.grid->setMirrored(true);
    // The right button erases: the current tile 5 and the mirror setting must not show up in the
    // cells. The drag ends at column 2, so the cell in column 3 is not touched.
    f.dragCells({{0, 0}, {1, 0}, {2, 0}}, Qt::RightButton);
    QCOMPARE(f.stack.count(), 1);
    QCOMPARE(f.stack.text(0), QStringLiteral("Paint"));
    for (int x = 0; x < 3; ++x) {
        QCOMPARE(f.cell(QPoint(x, 0)), TileData());
    }
    const QByteArray next = f.layer()->toBytes();
    QCOMPARE(next.left(8), QByteArray::fromHex("0000000000000722"));
    f.stack.undo();
    QVERIFY(f.map->state() == before);
}

void TestMapGrid::rightButtonNeverPlacesBlock()
{
    GridFixture f;
    f.map->setTile(QPoint(8, 8), tile(3));
    f.grid->setCurrentTileAnimation(f.block(QSize(2, 2)));
    f.grid->setMode(Brimlark::Ui::Draw);
    f.clickCell(QPoint(8, 8), Qt::RightButton);
    QVERIFY(f.map->animatedBlocks()->list().isEmpty());
    QCOMPARE(f.cell(QPoint(8, 8)), TileData());
    // The click erased the cell and did not place the block, but the step is still named after the
    // block.
    QCOMPARE(f.stack.text(0), QStringLiteral("Place Animation"));
}

void TestMapGrid::shiftDragSelectsFromDraw()
{
    GridFixture f;
    QSignalSpy modes(f.grid.get(), &MapGrid::modeChanged);
    f.drag({f.centreOf(QPoint(2, 2)), f.centreOf(QPoint(4, 3)), f.centreOf(QPoint(5, 4))},
           Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(f.grid->mode(), Brimlark::Ui::Select);
    QVERIFY(!modes.isEmpty());
    QCOMPARE(modes.last().at(0).value<Brimlark::ToolButton>(), Brimlark::Ui::Select);
    // Both corners are inclusive, so the drag from (2, 2) to (5, 4) selects 4 x 3 cells. Shift
    // makes it a selection: no tile is painted, although the grid began in Draw.
    QCOMPARE(f.grid->selection(), QRect(QPoint(2, 2), QPoint(5, 4)));
    QCOMPARE(f.stack.count(), 0);
}

void TestMapGrid::middleClickPicksAndKeepsMode()
{
    GridFixture f;
    TileData data = tile(6);
    data.flip = true;
    data.paletteOffset = 4;
    f.map->setTile(QPoint(3, 2), data);
    f.grid->setMode(Brimlark::Ui::Select);
    QSignalSpy picked(f.grid.get(), &MapGrid::tilePicked);
    f.drag({f.centreOf(QPoint(3, 2)), f.centreOf(QPoint(5, 5))}, Qt::MiddleButton);
    // One signal for the whole drag, with the data of the cell where it ended.
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().at(0).value<TileData>(), f.cell(QPoint(5, 5)));
    f.click(f.centreOf(QPoint(3, 2)), Qt::MiddleButton);
    QCOMPARE(picked.last().at(0).value<TileData>(), data);
    QCOMPARE(f.grid->mode(), Brimlark::Ui::Select);
    QCOMPARE(f.stack.count(), 0);
    QVERIFY(f.grid->selection().isNull());
}

void TestMapGrid::removeColumnsKeepsOneColumn()
{
    GridFixture f(QSize(3, 4));
    QSignalSpy resized(f.grid.get(), &MapGrid::mapResized);
    // Removing five of three columns is cut down to two, because one column has to remain.
    // mapResized reports the size that resulted.
    f.grid->removeColumns(Brimlark::End, 5);
    QCOMPARE(f.layer()->size(), QSize(1, 4));
    QCOMPARE(f.stack.count(), 1);
    QCOMPARE(f.stack.text(0), QStringLiteral("Remove Columns"));
    QCOMPARE(resized.last().at(0).toSize(), QSize(1, 4));
}

void TestMapGrid::deletingSpriteMovesSelection()
{
    GridFixture f;
    for (int i = 0; i < 5; ++i) {
        // The sprites start at x = 2, 22, 42, 62 and 82, so the pixels 45 and 85 used below are in
        // sprites 2 and 4.
        placeSprite(f, QPoint(20 * i + 2, 4));
    }
    f.grid->setMode(Brimlark::Ui::PlaceSprite);
    f.click(f.pointOfMapPixel(QPoint(85, 10)));
    QCOMPARE(f.grid->selectedSprite(), 4);
    QSignalSpy selected(f.grid.get(), &MapGrid::selectedSpriteChanged);
    QTest::mouseMove(f.grid.get(), f.pointOfMapPixel(QPoint(45, 10)));
    QCOMPARE(f.grid->hoverSprite(), 2);
    QVERIFY(f.grid->deleteSprite());
    // Removing sprite 2 moves the later ones down by one, and the selection follows its sprite
    // from 4 to 3. Deleting that sprite too leaves nothing selected, and the last call fails
    // because no sprite is left under the pointer.
    QCOMPARE(f.grid->selectedSprite(), 3);
    QCOMPARE(selected.count(), 1);
    QTest::mouseMove(f.grid.get(), f.pointOfMapPixel(QPoint(85, 10)));
    QCOMPARE(f.grid->hoverSprite(), 3);
    QVERIFY(f.grid->deleteSprite());
    QCOMPARE(f.grid->selectedSprite(), -1);
    QCOMPARE(f.map->sprites().size(), 3);
    QVERIFY(!f.grid->deleteSprite());
}

void TestMapGrid::undoShrinksSelectionAndReportsSize()
{
    GridFixture f(QSize(10, 10));
    f.grid->addRows(Brimlark::End, 3);
    // The map has 13 rows here and the selection covers rows 8 to 12. Undo takes it back to 10
    // rows, of which 8 and 9 are still selected: height 2.
    f.grid->setSelection(QRect(2, 8, 4, 5));
    QSignalSpy resized(f.grid.get(), &MapGrid::mapResized);
    f.stack.undo();
    QCOMPARE(f.layer()->size(), QSize(10, 10));
    QCOMPARE(f.grid->selection(), QRect(2, 8, 4, 2));
    QCOMPARE(resized.last().at(0).toSize(), QSize(10, 10));
}

void TestMapGrid::ctrlWheelZoomStopsAtBounds_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("zoom");
    QTest::newRow("up at 8") << 8 << 120 << 8;
    QTest::newRow("down at 1") << 1 << -120 << 1;
    QTest::newRow("up") << 4 << 120 << 5;
    QTest::newRow("down") << 4 << -120 << 3;
}
void TestMapGrid::ctrlWheelZoomStopsAtBounds()
{
    QFETCH(int, start);
    QFETCH(int, delta);
    QFETCH(int, zoom);
    GridFixture f;
    f.grid->setZoom(start);
    // Control wins over Shift, which alone would scroll sideways.
    wheel(f.grid.get(), delta, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.grid->viewMetrics().zoom(), zoom);
    QCOMPARE(f.grid->viewMetrics().cellSize(), zoom * 8);
}

void TestMapGrid::wheelScrollsOneCell()
{
    GridFixture f;
    QSignalSpy positions(f.grid.get(), &MapGrid::scrollPositionChanged);
    // Three notches in one event still scroll by a single cell. The last event of the test finds
    // the view at the top, changes nothing and sends no signal, which leaves three signals for
    // four events.
    wheel(f.grid.get(), -360, {});
    QCOMPARE(f.grid->viewMetrics().scroll(), QPoint(0, 1));
    wheel(f.grid.get(), -120, Qt::ShiftModifier);
    QCOMPARE(f.grid->viewMetrics().scroll(), QPoint(1, 1));
    wheel(f.grid.get(), 120, {});
    QCOMPARE(f.grid->viewMetrics().scroll(), QPoint(1, 0));
    wheel(f.grid.get(), 120, {});
    QCOMPARE(positions.count(), 3);
}

void TestMapGrid::relayoutClampsScroll()
{
    GridFixture f;
    QSignalSpy deltas(f.grid.get(), &MapGrid::scrollDeltaChanged);
    QSignalSpy positions(f.grid.get(), &MapGrid::scrollPositionChanged);
    f.grid->setHorizontalScrollPosition(19);
    f.grid->setVerticalScrollPosition(17);
    // At zoom 2 a cell has 16 pixels. The 40 columns fit, but 496 pixels hold just 31 of the 32
    // rows, so the scroll range is 0 by 1 and the position (19, 17) is cut to (0, 1). The two
    // setters send no position signal; the one counted comes from this cut.
    f.grid->setZoom(2);
    QCOMPARE(deltas.last().at(0).toInt(), 0);
    QCOMPARE(deltas.last().at(1).toInt(), 1);
    QCOMPARE(f.grid->viewMetrics().scroll(), QPoint(0, 1));
    QCOMPARE(positions.count(), 1);
    QCOMPARE(positions.last().at(0).toPoint(), QPoint(0, 1));
    // Switching the viewport off lays out at once.
    f.grid->setViewPort(true, QSize(5, 4));
    QCOMPARE(f.grid->viewMetrics().mapArea().size(), QSize(80, 64));
    f.grid->setViewPort(false, QSize(5, 4));
    QCOMPARE(f.grid->viewMetrics().mapArea().size(), QSize(640, 496));
}

void TestMapGrid::modeAndSpriteSignalCounts()
{
    GridFixture f;
    placeSprite(f, QPoint(16, 16));
    QSignalSpy modes(f.grid.get(), &MapGrid::modeChanged);
    QSignalSpy selected(f.grid.get(), &MapGrid::selectedSpriteChanged);
    f.grid->setMode(Brimlark::Ui::Draw);
    // Draw is already the mode, so setting it again is silent. The same holds for the second click
    // on the selected sprite below.
    QCOMPARE(modes.count(), 0);
    f.grid->setMode(Brimlark::Ui::PlaceSprite);
    QCOMPARE(modes.count(), 1);
    f.click(f.pointOfMapPixel(QPoint(20, 20)));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.last().at(0).toInt(), 0);
    f.click(f.pointOfMapPixel(QPoint(20, 20)));
    QCOMPARE(selected.count(), 1);
    // Leaving PlaceSprite drops the selected sprite, which is reported as -1.
    f.grid->setMode(Brimlark::Ui::Select);
    QCOMPARE(modes.count(), 2);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected.last().at(0).toInt(), -1);
    // A Shift press from Draw announces Select from setMode and once more after it.
    f.grid->setMode(Brimlark::Ui::Draw);
    modes.clear();
    f.click(f.centreOf(QPoint(1, 1)), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(modes.count(), 2);
    // Paste without map data on the clipboard is refused: the grid returns to Select and says
    // so once.
    modes.clear();
    f.grid->startPaste();
    QCOMPARE(f.grid->mode(), Brimlark::Ui::Select);
    QCOMPARE(modes.count(), 1);
    QCOMPARE(modes.last().at(0).value<Brimlark::ToolButton>(), Brimlark::Ui::Select);
    // An undo reports the selected sprite in every case.
    selected.clear();
    f.grid->setCurrentTileIndex(2);
    f.grid->setMode(Brimlark::Ui::Draw);
    f.clickCell(QPoint(3, 3));
    f.stack.undo();
    QCOMPARE(selected.count(), 1);
}

void TestMapGrid::nullChoicesDropOnlyThatChoice()
{
    GridFixture f;
    f.grid->setCurrentTileIndex(6);
    // Null for one kind of choice must not disturb another. A real choice does: the block switches
    // the mode and sets the tile index to -1.
    f.grid->setCurrentTileAnimation(nullptr);
    QCOMPARE(f.grid->currentTileIndex(), 6);
    QCOMPARE(f.grid->mode(), Brimlark::Ui::Draw);
    const QPointer<TileAnimation> block = f.block(QSize(1, 1));
    f.grid->setCurrentTileAnimation(block);
    QCOMPARE(f.grid->mode(), Brimlark::Ui::PlaceAnim);
    QCOMPARE(f.grid->currentTileIndex(), -1);
    f.grid->setCurrentSpriteAnimation(nullptr);
    f.grid->setCurrentSprite(QUuid(), -1);
    QCOMPARE(f.grid->currentTileAnimation(), block);
    QCOMPARE(f.grid->mode(), Brimlark::Ui::PlaceAnim);
    QVERIFY(!f.grid->currentSprite());
    // Choosing a sprite drops the block.
    f.grid->setCurrentSprite(f.spriteBank()->id(), 0);
    QVERIFY(!f.grid->currentTileAnimation());
    QVERIFY(f.grid->currentSprite());
    QCOMPARE(f.grid->mode(), Brimlark::Ui::PlaceSprite);
    f.grid->setCurrentSprite(QUuid(), -1);
    QVERIFY(!f.grid->currentSprite());
    QCOMPARE(f.grid->mode(), Brimlark::Ui::PlaceSprite);
}

void TestMapGrid::unhandledModeIsLogged()
{
    GridFixture f;
    // Has to be announced before the call that logs it. The text must match exactly, and the test
    // fails if the message does not come.
    QTest::ignoreMessage(QtInfoMsg,
                         "MapWidget::setMode( Brimlark::Ui::Line ) Unhandled switch case");
    f.grid->setMode(Brimlark::Ui::Line);
    QCOMPARE(f.grid->mode(), Brimlark::Ui::Line);
    // The Draw tool stays current.
    f.grid->setCurrentTileIndex(2);
    f.clickCell(QPoint(1, 1));
    QCOMPARE(f.cell(QPoint(1, 1)).index, 2);
}

void TestMapGrid::pickerCursorComesFromResources()
{
    GridFixture f;
    f.grid->setMode(Brimlark::Ui::Pick);
    QVERIFY(!f.grid->cursor().pixmap().isNull());
    QCOMPARE(f.grid->cursor().hotSpot(), QPoint(5, 28));
}

void TestMapGrid::worksUnshown()
{
    GridFixture f(QSize(40, 32), QSize(700, 500), false);
    // The map area is centred in the 700 x 500 widget: (700 - 672) / 2 = 14 and (500 - 480) / 2 =
    // 10. The layout must exist without the widget having been shown.
    QCOMPARE(f.grid->viewMetrics().mapArea(), QRect(14, 10, 672, 480));
    f.grid->setCurrentTileIndex(3);
    f.clickCell(QPoint(2, 2));
    QCOMPARE(f.cell(QPoint(2, 2)).index, 3);
    f.grid->setZoom(8);
    QCOMPARE(f.grid->viewMetrics().mapArea(), QRect(30, 26, 640, 448));
    f.grid->fitTo();
    // The rows are the tighter side: 500 / 32 gives 15 and 700 / 40 gives 17. The fitted cell size
    // need not be a multiple of 8.
    QCOMPARE(f.grid->viewMetrics().cellSize(), 15);
    QCOMPARE(f.grid->grab().size(), QSize(700, 500));
}

void TestMapGrid::withoutMapDoesNothing()
{
    MapGrid grid;
    QUndoStack stack;
    grid.setUndoStack(&stack);
    grid.resize(300, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(!grid.isEnabled());
    // From here on the calls have no map to work on. They must return quietly, put nothing on the
    // stack, and report failure where the result is checked.
    grid.setZoom(3);
    grid.fitTo();
    grid.addRows(Brimlark::End, 2);
    grid.removeColumns(Brimlark::Begin, 2);
    grid.resizeMap(QSize(3, 3), Qt::AlignCenter);
    grid.selectAll();
    grid.setSelection(QRect(0, 0, 2, 2));
    grid.copy();
    grid.cut();
    grid.clearSelection();
    grid.fillSelection();
    grid.copyAsImage();
    grid.mapFromSelection();
    grid.startPaste();
    grid.scrollRight();
    grid.setMapVisibility(false);
    grid.resetPaletteOffsets();
    QVERIFY(!grid.deleteSprite());
    QVERIFY(!grid.removeAnimation());
    grid.updateSelectedSprite(Map::PlacedSprite());
    grid.grab();
    QCOMPARE(stack.count(), 0);

    // A map without layers is shown as none.
    Map bare(QStringLiteral("bare"));
    grid.setMap(&bare);
    QVERIFY(!grid.isEnabled());
    grid.addRows(Brimlark::End, 1);
    grid.grab();
    QCOMPARE(stack.count(), 0);
}

void TestMapGrid::withoutTileSetDoesNothing()
{
    GridFixture f;
    delete f.tiles.data();
    f.grid->setMap(f.map);
    QVERIFY(!f.grid->isEnabled());
    const Map::State before = f.map->state();
    f.grid->addRows(Brimlark::End, 1);
    f.grid->selectAll();
    f.grid->clearSelection();
    QCOMPARE(f.grid->grab().toImage().pixel(350, 250), f.grid->palette().window().color().rgb());
    QVERIFY(f.map->state() == before);
    QCOMPARE(f.stack.count(), 0);
}

void TestMapGrid::lostMapLeavesGridEmpty()
{
    GridFixture f;
    f.grid->setCurrentTileIndex(2);
    QTest::mouseMove(f.grid.get(), f.centreOf(QPoint(1, 1)));
    // The press starts a stroke that is still open when the map is deleted. The release after it
    // must neither write nor finish an undo step.
    QTest::mousePress(f.grid.get(), Qt::LeftButton, {}, f.centreOf(QPoint(1, 1)));
    delete f.map.data();
    QVERIFY(!f.grid->isEnabled());
    QVERIFY(!f.grid->map());
    // The grid is disabled by now and does not take the release, which Qt Test reports as a
    // warning, so the message has to be announced first.
    QTest::ignoreMessage(QtWarningMsg,
                         "Mouse event \"MouseRelease\" not accepted by receiving widget");
    QTest::mouseRelease(f.grid.get(), Qt::LeftButton, {}, f.centreOf(QPoint(2, 1)));
    f.grid->addRows(Brimlark::End, 1);
    f.grid->selectAll();
    f.grid->cut();
    f.grid->grab();
    QCOMPARE(f.stack.count(), 0);
}

QTEST_MAIN(TestMapGrid)
#include "tst_mapgrid.moc"
