/*
 * Tests what the map grid's tools do to the map when the mouse is pressed, moved and released over
 * it. Each test builds a GridFixture, prepares the map directly or picks a tool through the grid,
 * and then sends mouse events at points computed from cells or map pixels. It checks the outcome
 * in three places: the map's content, the commands on the stack, and the state the grid reports,
 * such as its mode, cursor and selection. Preparing the map directly adds no command, so the stack
 * counts only what the mouse did.
 */
#include "mapgridfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

// The map tools driven by synthetic mouse events on a 700 x 500 grid showing a 40 x 32 map
// (cells of 32 pixels, the map area at (14, 10)).
class TestMapTools : public QObject
{
    Q_OBJECT

private slots:
    // The clipboard belongs to the whole application, so cells copied by one test would still be
    // there for the next one.
    void init() { QApplication::clipboard()->clear(); }

    void drawWritesCurrentTileWithFlagsAndOffset();
    void blockPlacement_data();
    void blockPlacement();
    void dragOnAfterPlacingPlacesNoSecondBlock();
    void hoveringBlockShowsMoveCursorAndIsRemovable();
    void hiddenLayerBlocksTheTool();
    void spritePlacementSnapsAndDragIsClamped();
    void spriteClickWithoutMoveEmitsClicked();
    void spriteOutsideMapIsNotPlaced();
    void spriteToolIgnoresRightButton();
    void pickReturnsToModeItCameFrom();
    void pasteCentresOnPointerAndPastesAgain();
    void pasteRefusedAfterClipboardChanged_data();
    void pasteRefusedAfterClipboardChanged();
    void pasteOfAnotherTileSetIsRefused();
    void selectDragSelectsCellsInsideMap();
    void selectRightClickOpensMenuOnlyWithSelection();
};

void TestMapTools::drawWritesCurrentTileWithFlagsAndOffset()
{
    GridFixture f;
    f.tiles->setPaletteOffset(6, 9);
    f.grid->setCurrentTileIndex(6);
    f.grid->setRotated(true);
    f.grid->setFlipped(true);
    f.clickCell(QPoint(2, 3));
    TileData expected = tile(6);
    expected.rotate = true;
    expected.flip = true;
    expected.paletteOffset = 9;
    QCOMPARE(f.cell(QPoint(2, 3)), expected);
    QCOMPARE(f.grid->currentTileData(false).set, false);
}

// The map has columns 0 to 39 and rows 0 to 31. A 2 x 2 block at (38, 30) fills the last two of
// each and still fits, while 3 x 1 at (38, 5) would need column 40 and 1 x 2 at (5, 31) row 32.
// The block already there covers cells 4 to 5 both ways, so one at (3, 4) shares column 4 with it
// and one at (6, 4) only touches it.
void TestMapTools::blockPlacement_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("withFrame");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<bool>("placed");
    QTest::newRow("inside") << QSize(2, 2) << true << QPoint(10, 10) << true;
    QTest::newRow("at the last cells") << QSize(2, 2) << true << QPoint(38, 30) << true;
    QTest::newRow("over the right edge") << QSize(3, 1) << true << QPoint(38, 5) << false;
    QTest::newRow("over the bottom edge") << QSize(1, 2) << true << QPoint(5, 31) << false;
    QTest::newRow("overlapping a block") << QSize(2, 2) << true << QPoint(3, 4) << false;
    QTest::newRow("touching a block") << QSize(2, 2) << true << QPoint(6, 4) << true;
    QTest::newRow("no frames") << QSize(2, 2) << false << QPoint(10, 10) << false;
}
// At 32 pixels a cell, column 38 would start at 14 + 38 * 32 = 1230, far outside the 700 pixel
// wide grid, so the zoom is changed before the click. The block placed first goes straight to the
// map, hence one block but no command at the start.
void TestMapTools::blockPlacement()
{
    QFETCH(QSize, size);
    QFETCH(bool, withFrame);
    QFETCH(QPoint, cell);
    QFETCH(bool, placed);
    GridFixture f;
    f.map->placeAnimation(f.block(QSize(2, 2)), QPoint(4, 4));
    f.grid->setCurrentTileAnimation(f.block(size, withFrame));
    // The view shows the cells asked for.
    f.grid->setZoom(1);
    const Map::State before = f.map->state();
    f.clickCell(cell);
    QCOMPARE(f.map->animatedBlocks()->list().size(), placed ? 2 : 1);
    QCOMPARE(f.stack.count(), placed ? 1 : 0);
    if (placed) {
        QCOMPARE(f.map->animatedBlocks()->list().last()->rect(), QRect(cell, size));
        // Placing writes two layers: the object layer gets the block's tile, and the map cell
        // under it becomes tile 0.
        QCOMPARE(f.map->objectLayer()->cellAt(cell).index, 5);
        QCOMPARE(f.cell(cell), tile(0));
    } else {
        QVERIFY(f.map->state() == before);
    }
}

// The 1 x 1 block would fit on every cell of this path, so only the rule of one block for each
// press keeps the count at one.
void TestMapTools::dragOnAfterPlacingPlacesNoSecondBlock()
{
    GridFixture f;
    f.grid->setCurrentTileAnimation(f.block(QSize(1, 1)));
    f.dragCells({{2, 2}, {3, 2}, {5, 2}, {7, 2}});
    QCOMPARE(f.map->animatedBlocks()->list().size(), 1);
    QCOMPARE(f.stack.count(), 1);
    QCOMPARE(f.stack.text(0), QStringLiteral("Place Animation"));
}

void TestMapTools::hoveringBlockShowsMoveCursorAndIsRemovable()
{
    GridFixture f;
    f.map->placeAnimation(f.block(QSize(2, 1)), QPoint(4, 4));
    QTest::mouseMove(f.grid.get(), f.centreOf(QPoint(5, 4)));
    // The pointer is over the block's second cell, yet the rectangle is that of the whole block.
    QCOMPARE(f.grid->objectRect(), QRect(4, 4, 2, 1));
    QCOMPARE(f.grid->cursor().shape(), Qt::SizeAllCursor);
    QTest::mouseMove(f.grid.get(), f.centreOf(QPoint(8, 8)));
    QVERIFY(f.grid->objectRect().isNull());
    QCOMPARE(f.grid->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!f.grid->removeAnimation());
    // Another tool forgets the block: Delete there removes none the pointer has left.
    QTest::mouseMove(f.grid.get(), f.centreOf(QPoint(4, 4)));
    // The block is under the pointer again, so the mode change alone must make removeAnimation()
    // return false.
    QCOMPARE(f.grid->objectRect(), QRect(4, 4, 2, 1));
    f.grid->setMode(Brimlark::Ui::Select);
    QVERIFY(!f.grid->removeAnimation());
    QCOMPARE(f.map->animatedBlocks()->list().size(), 1);
}

// Each tool depends on the layer it edits. Hiding the map stops the tile tool, and hiding the
// sprites stops the sprite tool although the map is visible again by then.
void TestMapTools::hiddenLayerBlocksTheTool()
{
    GridFixture f;
    f.grid->setCurrentTileIndex(3);
    f.grid->setMapVisibility(false);
    QCOMPARE(f.grid->cursor().shape(), Qt::ForbiddenCursor);
    f.clickCell(QPoint(1, 1));
    QCOMPARE(f.cell(QPoint(1, 1)), TileData());
    QCOMPARE(f.stack.count(), 0);
    f.grid->setMapVisibility(true);
    QCOMPARE(f.grid->cursor().shape(), Qt::ArrowCursor);
    f.grid->setMode(Brimlark::Ui::PlaceSprite);
    QCOMPARE(f.grid->cursor().shape(), Qt::CrossCursor);
    f.grid->setSpriteVisibility(false);
    QCOMPARE(f.grid->cursor().shape(), Qt::ForbiddenCursor);
}

void TestMapTools::spritePlacementSnapsAndDragIsClamped()
{
    GridFixture f(QSize(10, 8));
    f.grid->setCurrentSprite(f.spriteBank()->id(), 0);
    f.grid->setSnapToSize(2);
    QSignalSpy selected(f.grid.get(), &MapGrid::selectedSpriteChanged);
    f.click(f.pointOfMapPixel(QPoint(37, 21)));
    QCOMPARE(f.map->sprites().size(), 1);
    // The clicked pixel (37, 21) is rounded down to the snap grid, not to the nearest step.
    QCOMPARE(f.map->sprites().first().pos, QPoint(32, 16));
    QCOMPARE(f.map->sprites().first().bank, f.bank->id());
    QCOMPARE(f.stack.text(0), QStringLiteral("Place Sprite"));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(f.grid->selectedSprite(), 0);

    // Grabbed 5 pixels in, moved by whole snap steps, keeping the grab offset.
    f.drag({f.pointOfMapPixel(QPoint(37, 21)), f.pointOfMapPixel(QPoint(45, 21)),
            f.pointOfMapPixel(QPoint(55, 40))});
    // The end point (55, 40) less the grab offset of (5, 5) is (50, 35), which snaps down to (48,
    // 32).
    QCOMPARE(f.map->sprites().first().pos, QPoint(48, 32));
    // The drag passes through several points but ends as a single command.
    QCOMPARE(f.stack.count(), 2);
    QCOMPARE(f.stack.text(1), QStringLiteral("Move Sprite"));

    // Dragged past the map's top-left corner, it stops on the map's first pixel.
    f.grid->setSnapToSize(1);
    f.drag({f.pointOfMapPixel(QPoint(53, 37)), f.pointOfMapPixel(QPoint(30, 20)),
            f.pointOfMapPixel(QPoint(2, 1))});
    // The sprite at (48, 32) is again held 5 pixels in, so (2, 1) would put it at (-3, -4); both
    // values are raised to 0.
    QCOMPARE(f.map->sprites().first().pos, QPoint(0, 0));
    f.grid->removeRows(Brimlark::End, 1);
    QCOMPARE(f.map->sprites().size(), 1);
}

void TestMapTools::spriteClickWithoutMoveEmitsClicked()
{
    GridFixture f;
    Map::PlacedSprite sprite;
    sprite.bank = f.spriteBank()->id();
    sprite.sprite = 0;
    sprite.pos = QPoint(16, 16);
    f.map->addSprite(sprite);
    f.grid->setMode(Brimlark::Ui::PlaceSprite);
    QSignalSpy clicked(f.grid.get(), &MapGrid::spriteClicked);
    // One pixel of movement on the widget is too little for a drag, so it counts as a click and
    // leaves no move command.
    f.drag({f.pointOfMapPixel(QPoint(20, 20)), f.pointOfMapPixel(QPoint(20, 20)) + QPoint(1, 1)});
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().at(0).toInt(), 0);
    QCOMPARE(f.stack.count(), 0);
    // A sprite whose bank the grid does not know cannot be hit.
    f.grid->setSpriteBanks({});
    f.click(f.pointOfMapPixel(QPoint(20, 20)));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(f.grid->selectedSprite(), -1);
}

void TestMapTools::spriteOutsideMapIsNotPlaced()
{
    GridFixture f(QSize(4, 3));
    f.grid->setCurrentSprite(f.spriteBank()->id(), 0);
    f.click(f.pointOfMapPixel(QPoint(10, 10)));
    QCOMPARE(f.grid->selectedSprite(), 0);
    // Below the map, in the margin.
    f.click(f.pointOfMapPixel(QPoint(10, 30)));
    QCOMPARE(f.map->sprites().size(), 1);
    // A click in the margin keeps the selection, unlike a click on the map that hits no sprite,
    // which sets it to -1 in spriteClickWithoutMoveEmitsClicked().
    QCOMPARE(f.grid->selectedSprite(), 0);
    QCOMPARE(f.stack.count(), 1);
}

void TestMapTools::spriteToolIgnoresRightButton()
{
    GridFixture f;
    f.grid->setCurrentSprite(f.spriteBank()->id(), 0);
    f.click(f.pointOfMapPixel(QPoint(40, 40)), Qt::RightButton);
    QVERIFY(f.map->sprites().isEmpty());
    QCOMPARE(f.stack.count(), 0);
}

void TestMapTools::pickReturnsToModeItCameFrom()
{
    GridFixture f;
    TileData data = tile(8);
    data.mirror = true;
    f.map->setTile(QPoint(4, 2), data);
    f.grid->setMode(Brimlark::Ui::Select);
    f.grid->setMode(Brimlark::Ui::Pick);
    QSignalSpy picked(f.grid.get(), &MapGrid::tilePicked);
    // The right button neither picks nor leaves the mode. Only a successful pick goes back to
    // Select, the mode set before Pick.
    f.clickCell(QPoint(4, 2), Qt::RightButton);
    QCOMPARE(picked.count(), 0);
    QCOMPARE(f.grid->mode(), Brimlark::Ui::Pick);
    f.clickCell(QPoint(4, 2));
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().at(0).value<TileData>(), data);
    QCOMPARE(f.grid->mode(), Brimlark::Ui::Select);
}

void TestMapTools::pasteCentresOnPointerAndPastesAgain()
{
    GridFixture f;
    for (int i = 0; i < 6; ++i) {
        f.map->setTile(QPoint(i % 3, i / 3), tile(i + 1));
    }
    QApplication::clipboard()->setMimeData(f.layer()->toMimeData(QRect(0, 0, 3, 2)));
    f.grid->startPaste();
    QCOMPARE(f.grid->mode(), Brimlark::Ui::Paste);
    QTest::mouseMove(f.grid.get(), f.centreOf(QPoint(10, 10)));
    // The block is 3 x 2, so its corner is at 10 - 3 / 2 = 9 and 10 - 2 / 2 = 9. Its last cell,
    // tile 6, then lands on (11, 10), and the click at (20, 5) starts at (19, 4).
    QCOMPARE(f.grid->pasteRect(), QRect(9, 9, 3, 2));
    f.clickCell(QPoint(10, 10));
    f.clickCell(QPoint(20, 5));
    QCOMPARE(f.stack.count(), 2);
    QCOMPARE(f.cell(QPoint(9, 9)), tile(1));
    QCOMPARE(f.cell(QPoint(11, 10)), tile(6));
    QCOMPARE(f.cell(QPoint(19, 4)), tile(1));
    QCOMPARE(f.grid->mode(), Brimlark::Ui::Paste);
    // The right button pastes nothing.
    f.clickCell(QPoint(30, 20), Qt::RightButton);
    QCOMPARE(f.stack.count(), 2);
}

void TestMapTools::pasteRefusedAfterClipboardChanged_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("text") << 0;
    QTest::newRow("empty block") << 1;
    QTest::newRow("other tile set") << 2;
}
// The paste starts with valid cells, and the clipboard is replaced before the click. The click
// therefore has to look at the clipboard again, change nothing on a mismatch and return to the
// earlier mode.
void TestMapTools::pasteRefusedAfterClipboardChanged()
{
    QFETCH(int, change);
    GridFixture f;
    f.map->fillTiles(QRect(0, 0, 3, 2), 4, false, false, false, true);
    f.grid->setMode(Brimlark::Ui::Select);
    QApplication::clipboard()->setMimeData(f.layer()->toMimeData(QRect(0, 0, 3, 2)));
    f.grid->startPaste();
    QCOMPARE(f.grid->mode(), Brimlark::Ui::Paste);
    QTest::mouseMove(f.grid.get(), f.centreOf(QPoint(10, 10)));
    auto* mime = new QMimeData;
    if (change == 0) {
        mime->setText(QStringLiteral("not cells"));
    } else if (change == 1) {
        // The format is the right one but the region has no cells, so checking the MIME type alone
        // would not be enough to refuse it.
        mime->setData(TileMap::MimeType, f.layer()->writeRegion(QRect(0, 0, 0, 0)));
    } else {
        TileMap other(3, 2);
        mime->setData(TileMap::MimeType, other.writeRegion(other.rect()));
    }
    QApplication::clipboard()->setMimeData(mime);
    const Map::State before = f.map->state();
    f.clickCell(QPoint(10, 10));
    QVERIFY(f.map->state() == before);
    QCOMPARE(f.stack.count(), 0);
    QCOMPARE(f.grid->mode(), Brimlark::Ui::Select);
}

void TestMapTools::pasteOfAnotherTileSetIsRefused()
{
    GridFixture f;
    f.grid->setMode(Brimlark::Ui::Select);
    TileMap other(3, 2);
    QApplication::clipboard()->setMimeData(other.toMimeData(other.rect()));
    QSignalSpy modes(f.grid.get(), &MapGrid::modeChanged);
    f.grid->startPaste();
    QCOMPARE(f.grid->mode(), Brimlark::Ui::Select);
    QVERIFY(f.grid->pasteRect().isNull());
}

void TestMapTools::selectDragSelectsCellsInsideMap()
{
    GridFixture f(QSize(4, 3));
    f.grid->setMode(Brimlark::Ui::Select);
    // From the margin left of and above the map to its second cell.
    const QPoint area = f.grid->viewMetrics().mapArea().topLeft();
    // The start lies 20 pixels outside the map area and is cut to cell (0, 0). With (1, 1) as the
    // other corner, both included, the selection is 2 x 2.
    f.drag({area - QPoint(20, 20), f.centreOf(QPoint(1, 1))});
    QCOMPARE(f.grid->selection(), QRect(0, 0, 2, 2));
    QVERIFY(f.grid->contextMenu()->isHidden());
}

// The timer is started before the click because an open menu holds up the test until something
// closes it. In the first half qWait() gives the timer time to look for a menu. In the second half
// the texts are compared right after the click, which works only if the click returns after the
// menu has closed.
void TestMapTools::selectRightClickOpensMenuOnlyWithSelection()
{
    GridFixture f;
    f.grid->setMode(Brimlark::Ui::Select);
    bool opened = false;
    QTimer::singleShot(50, [&] {
        if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = true;
            menu->close();
        }
    });
    f.clickCell(QPoint(2, 2), Qt::RightButton);
    QTest::qWait(100);
    QVERIFY(!opened);
    f.grid->setSelection(QRect(1, 1, 2, 2));
    QStringList texts;
    QTimer::singleShot(50, [&] {
        if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) {
                texts << action->text();
            }
            menu->close();
        }
    });
    f.clickCell(QPoint(2, 2), Qt::RightButton);
    QCOMPARE(texts, QStringList({"Cut", "Copy", "Copy to new map", "Copy as Image", "Fill"}));
    // An open menu can take the button's release, so the grid must not go on counting the right
    // button as held.
    QCOMPARE(f.grid->mouseButtons(), Qt::NoButton);
}

QTEST_MAIN(TestMapTools)
#include "tst_maptools.moc"
