/*
 * Tests selecting, cutting, copying, filling and clearing on the map grid, with the system
 * clipboard as the place where copied data is read back. Cells are prepared directly on the map,
 * which leaves the undo stack empty, so a count on the stack belongs to the command under test.
 * Commands are called on the grid or triggered from its context menu. Selections are given in
 * cells, while copied pictures are measured in pixels, eight to a cell.
 */
#include "mapgridfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

// Selection, clipboard and context menu of the map canvas.
class TestMapClipboard : public QObject
{
    Q_OBJECT

private:
    // Fills the cells of a 3 x 2 selection at (1, 0) with six different records.
    static void fillSix(GridFixture& f)
    {
        // c is assigned anew from tile() before each cell, so that the offset and flags of the
        // previous one do not carry over. Cell (3, 0) is not written and keeps what the new map
        // put there.
        TileData c;
        c = tile(2);
        f.map->setTile(QPoint(1, 0), c);
        c = tile(3);
        c.paletteOffset = 5;
        c.rotate = true;
        f.map->setTile(QPoint(2, 0), c);
        c = tile(300);
        c.mirror = true;
        f.map->setTile(QPoint(1, 1), c);
        c = tile(4);
        c.flip = true;
        f.map->setTile(QPoint(2, 1), c);
        c = tile(15);
        c.paletteOffset = 15;
        f.map->setTile(QPoint(3, 1), c);
    }

    // Runs an action of the context menu while it is open.
    static void triggerMenu(GridFixture& f, const QString& text)
    {
        // Set up before the click, so that the lambda can run while the menu is open; it captures
        // the text by value because it runs later. If no menu is open by then, nothing is
        // triggered and the caller's checks have to show it.
        QTimer::singleShot(50, [text] {
            if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions()) {
                    if (action->text() == text) {
                        action->trigger();
                    }
                }
                menu->close();
            }
        });
        f.clickCell(f.grid->selection().topLeft(), Qt::RightButton);
    }

private slots:
    // The clipboard is shared by the tests, and what an earlier one left there could pass for a
    // result.
    void init() { QApplication::clipboard()->clear(); }

    void cutPutsCellsOnClipboardAndClears();
    void copyFromMenuLeavesSelectModeWithPasteRect();
    void copyAsImageIsIndexedWithPaletteId();
    void copyAsImageRefusesHugePictures();
    void selectAllThenNone();
    void fillWritesFlagsAndDefaultOffset();
    void clearAndFillWithoutChangeMakeNoStep();
    void copyToNewMapCarriesSize();
};

void TestMapClipboard::cutPutsCellsOnClipboardAndClears()
{
    GridFixture f;
    fillSix(f);
    f.grid->setMode(Brimlark::Ui::Select);
    f.grid->setSelection(QRect(1, 0, 3, 2));
    const Map::State before = f.map->state();
    f.grid->cut();
    const QByteArray expected = QByteArray::fromHex("00000002"
                                                    "00000003"
                                                    "00000002"
                                                    "01"
                                                    "00000000"
                                                    "000000"
                                                    "00000003"
                                                    "01"
                                                    "00000005"
                                                    "010000"
                                                    "00000000"
                                                    "00"
                                                    "00000000"
                                                    "000000"
                                                    "0000012c"
                                                    "01"
                                                    "00000000"
                                                    "000001"
                                                    "00000004"
                                                    "01"
                                                    "00000000"
                                                    "000100"
                                                    "0000000f"
                                                    "01"
                                                    "0000000f"
                                                    "000000") +
                                f.tiles->id().toRfc4122();
    const QByteArray clip = QApplication::clipboard()->mimeData()->data(TileMap::MimeType);
    // The sizes are compared first to tell a wrong length from wrong contents. The tile set's id
    // supplies the last 16 of the 96 bytes.
    QCOMPARE(clip.size(), 96);
    QCOMPARE(clip, expected);
    // A cleared cell holds tile 0 without flags, with the palette offset that the tile set gives
    // to tile 0.
    const TileData cleared{0, false, false, false, f.tiles->paletteOffset(0), true};
    for (int y = 0; y < 2; ++y) {
        for (int x = 1; x < 4; ++x) {
            QCOMPARE(f.cell(QPoint(x, y)), cleared);
        }
    }
    QVERIFY(f.grid->selection().isNull());
    QCOMPARE(f.stack.count(), 1);
    QCOMPARE(f.stack.text(0), QStringLiteral("Cut"));
    f.stack.undo();
    QVERIFY(f.map->state() == before);
}

void TestMapClipboard::copyFromMenuLeavesSelectModeWithPasteRect()
{
    GridFixture f;
    fillSix(f);
    f.grid->setMode(Brimlark::Ui::Select);
    f.dragCells({{1, 0}, {3, 1}});
    QCOMPARE(f.grid->selection(), QRect(1, 0, 3, 2));
    triggerMenu(f, QStringLiteral("Copy"));
    // The mode stays Select, but the rectangle moves from the selection to the paste rectangle.
    // Copying changes no cell, so the stack stays empty.
    QCOMPARE(f.grid->mode(), Brimlark::Ui::Select);
    QVERIFY(f.grid->selection().isNull());
    QCOMPARE(f.grid->pasteRect(), QRect(1, 0, 3, 2));
    const TileMap::Clip clip = TileMap::fromMimeData(QApplication::clipboard()->mimeData());
    QCOMPARE(clip.size, QSize(3, 2));
    QCOMPARE(clip.tileSetId, f.tiles->id());
    QCOMPARE(f.stack.count(), 0);
}

void TestMapClipboard::copyAsImageIsIndexedWithPaletteId()
{
    GridFixture f;
    f.map->setTile(QPoint(0, 0), tile(3));
    f.map->setTile(QPoint(3, 1), tile(7));
    f.grid->setTransparencyIndex(3);
    f.grid->setSelection(QRect(0, 0, 4, 2));
    f.grid->copyAsImage();
    const QImage image = qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData());
    // 4 x 2 cells of 8 pixels give 32 x 16. Pixel (2, 2) is in cell (0, 0) with tile 3 and must be
    // transparent; pixel (30, 12) is in cell (3, 1), as 30 / 8 = 3 and 12 / 8 = 1, and must have
    // colour 7. This relies on the fixture's tiles using their own number as colour at these
    // points.
    QCOMPARE(image.size(), QSize(32, 16));
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(image.text(QStringLiteral("paletteid")), f.palette->id().toString(QUuid::WithBraces));
    QCOMPARE(qAlpha(image.pixel(2, 2)), 0);
    QCOMPARE(image.pixel(30, 12), f.palette->colorTable().at(7));
}

void TestMapClipboard::copyAsImageRefusesHugePictures()
{
    // 1100 cells are 8800 pixels wide and are refused with a message. 1024 cells, 8192 pixels, are
    // still accepted, so the message count stays at 1.
    GridFixture f(QSize(1100, 4));
    QSignalSpy messages(f.grid.get(), &MapGrid::statusMessage);
    f.grid->selectAll();
    f.grid->copyAsImage();
    QCOMPARE(messages.count(), 1);
    // A platform may give no mime data for an empty clipboard, so null counts as no image.
    const QMimeData* nothing = QApplication::clipboard()->mimeData();
    QVERIFY(!nothing || !nothing->hasImage());
    f.grid->setSelection(QRect(0, 0, 1024, 4));
    f.grid->copyAsImage();
    QCOMPARE(messages.count(), 1);
    const QMimeData* image = QApplication::clipboard()->mimeData();
    QVERIFY(image && image->hasImage());
}

void TestMapClipboard::selectAllThenNone()
{
    GridFixture f;
    f.map->setTile(QPoint(2, 2), tile(4));
    f.grid->selectAll();
    QCOMPARE(f.grid->mode(), Brimlark::Ui::Select);
    QCOMPARE(f.grid->selection(), QRect(0, 0, 40, 32));
    f.grid->selectNone();
    QVERIFY(f.grid->selection().isNull());
    // Delete after select none clears nothing.
    f.grid->clearSelection();
    QCOMPARE(f.cell(QPoint(2, 2)), tile(4));
    QCOMPARE(f.stack.count(), 0);
}

void TestMapClipboard::fillWritesFlagsAndDefaultOffset()
{
    GridFixture f;
    f.tiles->setPaletteOffset(9, 6);
    f.grid->setCurrentTileIndex(9);
    f.grid->setRotated(true);
    f.grid->setMirrored(true);
    f.grid->setMode(Brimlark::Ui::Select);
    f.grid->setSelection(QRect(2, 3, 2, 2));
    triggerMenu(f, QStringLiteral("Fill"));
    // Rotated and mirrored come from the grid, the offset 6 from the tile set. Flip was not
    // switched on and stays false.
    const TileData filled{9, true, false, true, 6, true};
    for (int y = 3; y < 5; ++y) {
        for (int x = 2; x < 4; ++x) {
            QCOMPARE(f.cell(QPoint(x, y)), filled);
        }
    }
    QCOMPARE(f.stack.count(), 1);
    QCOMPARE(f.stack.text(0), QStringLiteral("Fill"));
    // No fill while a block is being placed.
    f.grid->setCurrentTileAnimation(f.block(QSize(1, 1)));
    f.grid->setSelection(QRect(0, 0, 2, 2));
    f.grid->fillSelection();
    QCOMPARE(f.stack.count(), 1);
}

void TestMapClipboard::clearAndFillWithoutChangeMakeNoStep()
{
    GridFixture f;
    // The cells already hold what clearing and filling with tile 0 would write. Both commands run,
    // but an edit without a difference must not become an undo step.
    f.map->fillTiles(QRect(0, 0, 3, 3), 0, false, false, false, true);
    f.grid->setSelection(QRect(0, 0, 3, 3));
    f.grid->clearSelection();
    f.grid->setCurrentTileIndex(0);
    f.grid->fillSelection();
    QCOMPARE(f.stack.count(), 0);
}

void TestMapClipboard::copyToNewMapCarriesSize()
{
    GridFixture f;
    f.grid->setSelection(QRect(5, 6, 7, 3));
    QSignalSpy created(f.grid.get(), &MapGrid::createMapFromSelection);
    // The signal carries the id of the map and the size in cells; the cells themselves travel on
    // the clipboard.
    f.grid->mapFromSelection();
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.first().at(0).toUuid(), f.map->id());
    QCOMPARE(created.first().at(1).toSize(), QSize(7, 3));
    QCOMPARE(TileMap::fromMimeData(QApplication::clipboard()->mimeData()).size, QSize(7, 3));
}

QTEST_MAIN(TestMapClipboard)
#include "tst_mapclipboard.moc"
