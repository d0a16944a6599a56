/*
 * Checks the tile picker: its grid layout, zoom, selection, tooltip, context menu, and drag and
 * drop, along with the undo steps these leave. Tests either build a bare grid for pure geometry or
 * use Picker, which shows the whole tool over a project fixture and sends it input events. Tile i
 * starts out with pixel value i, so a list of pixel values reveals how tiles were moved, copied or
 * removed. Edits go through the tile set and its undo stack, and the grid must follow the set's
 * changes without being told by the test.
 */
#include "editors/pixel/dragformats.h"
#include "editors/pixel/tilepickergrid.h"
#include "editors/pixel/tilepickertool.h"
#include "projectfixture.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

// The tile picker dock and its grid, driven through real mouse, wheel, menu and drop events.
class TestTilePicker : public QObject
{
    Q_OBJECT

private:
    struct Picker
    {
        explicit Picker(int tiles = 16, QSize size = QSize(240, 400))
            : fixture(tiles)
        {
            tool.setTileSet(fixture.tileSet);
            tool.resize(size);
            tool.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tool));
        }
        TilePickerGrid* grid() { return tool.grid(); }
        // Works out the middle of a cell from the grid's current size and columns. With cells of
        // 48 and 4 columns, index 5 is column 1, row 1, so the point is (72, 72).
        QPoint centre(int index)
        {
            const int s = grid()->cellSize();
            const int cols = grid()->columns();
            return QPoint((index % cols) * s + s / 2, (index / cols) * s + s / 2);
        }
        // Moves the mouse first, so the grid has seen the pointer on the tile before the button
        // goes down.
        void click(int index, Qt::MouseButton button = Qt::LeftButton,
                   Qt::KeyboardModifiers modifiers = {})
        {
            QTest::mouseMove(grid(), centre(index));
            QTest::mousePress(grid(), button, modifiers, centre(index));
            QTest::mouseRelease(grid(), button, modifiers, centre(index));
        }
        // Opens the context menu on a tile and triggers the entry with that text.
        void menu(int index, const QString& text)
        {
            click(index, Qt::RightButton);
            QMenu* menu = grid()->contextMenu();
            QVERIFY(menu->isVisible());
            QAction* found = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->text() == text)
                    found = action;
            }
            QVERIFY2(found, qPrintable(text));
            // Triggers the entry directly instead of clicking it. That does not close the menu, so
            // it is hidden by hand, and a disabled entry would do nothing.
            found->trigger();
            menu->hide();
        }
        // Drops a payload naming `payload` onto tile `target`.
        void drop(int payload, int target, Qt::KeyboardModifiers modifiers)
        {
            // Drag and drop events do not own their data, so it is kept here until the last of the
            // three is handled. They are sent in the order of a real drag: enter, move, drop.
            std::unique_ptr<QMimeData> data(DragFormats::tileMimeData(payload, 0));
            const QPointF at = centre(target);
            QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, data.get(), Qt::LeftButton,
                                  modifiers);
            QApplication::sendEvent(grid(), &enter);
            QDragMoveEvent move(at.toPoint(), Qt::MoveAction, data.get(), Qt::LeftButton,
                                modifiers);
            QApplication::sendEvent(grid(), &move);
            QDropEvent dropEvent(at, Qt::MoveAction, data.get(), Qt::LeftButton, modifiers);
            QApplication::sendEvent(grid(), &dropEvent);
        }
        // Declared before the tool and so destroyed after it; the tool never outlives the tile set
        // at the end of a test.
        ProjectFixture fixture;
        TilePickerTool tool;
    };

private slots:
    void geometry_data();
    void geometry();
    void narrowGridShowsOneCell();
    void dragPayloadBytes();
    void zoomActionsFollowZoom_data();
    void zoomActionsFollowZoom();
    void ctrlWheelZoomsWithinLimits_data();
    void ctrlWheelZoomsWithinLimits();
    void plainWheelScrolls();
    void clickSelectsOnceAndDoubleClickOpens();
    void switchingTileSetClearsSelectionSilently();
    void tooltipShowsIndexAndStoredOffset();
    void menuEntriesAreOneUndoStepEach_data();
    void menuEntriesAreOneUndoStepEach();
    void deleteDisabledForTheOnlyTile();
    void rightClickOffTilesShowsNoMenu();
    void pasteBeforeCopyOrOntoItselfDoesNothing();
    void dropModifiers_data();
    void dropModifiers();
    void dropOfForeignPayloadDoesNothing();
    void heightFollowsCountAtOnce();
    void undoOfStructureResizes();
    void fewTilesStillFillTheViewport();
    void titleAndPlaceholder();
    void nullAndDeletedTileSetAreHarmless();
    void tilesFromTheLimitOnAreDarkened();
};

void TestTilePicker::geometry_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("index");
    // Rows = count / columns + 1: a full last row gets one spare row.
    QTest::newRow("zoom 6, 200 wide") << 6 << 200 << 16 << 4 << 5 << QPoint(100, 50) << 6;
    // The point is column 3, row 3, which would be index 15, but the last of 15 tiles is 14.
    QTest::newRow("partial last row") << 6 << 200 << 15 << 4 << 4 << QPoint(190, 150) << -1;
    // Four columns end at x = 192, so 195 is in the unused strip at the right and must not wrap to
    // the next row.
    QTest::newRow("past the columns") << 6 << 200 << 16 << 4 << 5 << QPoint(195, 5) << -1;
    QTest::newRow("last tile") << 6 << 200 << 15 << 4 << 4 << QPoint(140, 150) << 14;
    // Cells of 8 give 100 / 8 = 12 columns and 40 / 12 + 1 = 4 rows. Point (17, 9) is column 2,
    // row 1: 12 + 2 = 14.
    QTest::newRow("zoom 1") << 1 << 100 << 40 << 12 << 4 << QPoint(17, 9) << 14;
    // Integer division would turn -1 / 48 into column 0, so negative positions need a check of
    // their own.
    QTest::newRow("negative") << 6 << 200 << 16 << 4 << 5 << QPoint(-1, 3) << -1;
}

void TestTilePicker::geometry()
{
    QFETCH(int, zoom);
    QFETCH(int, width);
    QFETCH(int, count);
    ProjectFixture fixture(count);
    TilePickerGrid grid;
    grid.setTileSet(fixture.tileSet);
    grid.setZoom(zoom);
    grid.resize(width, 100);
    QCOMPARE(grid.cellSize(), 8 * zoom);
    QTEST(grid.columns(), "columns");
    QTEST(grid.rows(), "rows");
    QFETCH(int, rows);
    QCOMPARE(grid.heightForWidth(width), rows * 8 * zoom);
    QFETCH(QPoint, point);
    QTEST(grid.indexAt(point), "index");
}

void TestTilePicker::narrowGridShowsOneCell()
{
    ProjectFixture fixture(16);
    TilePickerGrid grid;
    QCOMPARE(grid.zoom(), 6);
    // Without a tile set the height does not depend on a count: it is 16 times the zoom, 96 here.
    QCOMPARE(grid.heightForWidth(40), 16 * 6);
    grid.setTileSet(fixture.tileSet);
    // A width of 40 is less than one cell of 48, so the division gives no columns. The grid then
    // counts as one column and one row, and a point in what would be the second row hits nothing
    // although 16 tiles exist.
    grid.resize(40, 100);
    QCOMPARE(grid.columns(), 1);
    QCOMPARE(grid.rows(), 1);
    QCOMPARE(grid.indexAt(QPoint(5, 5)), 0);
    QCOMPARE(grid.indexAt(QPoint(5, 60)), -1);
}

void TestTilePicker::dragPayloadBytes()
{
    ProjectFixture fixture(8);
    fixture.tileSet->setPaletteOffset(5, 3);
    TilePickerGrid grid;
    grid.setTileSet(fixture.tileSet);
    // The caller owns the returned data, hence the unique_ptr. A null result means the index has
    // no tile: with 8 tiles, both 8 and -1 are refused.
    std::unique_ptr<QMimeData> data(grid.dragData(5));
    QVERIFY(data);
    QCOMPARE(data->formats(), QStringList{QStringLiteral("brimlark/tile-drag-anim")});
    // The payload is two 32-bit numbers, high byte first: the tile index 5 and then its palette
    // offset 3.
    QCOMPARE(data->data(QStringLiteral("brimlark/tile-drag-anim")).toHex(),
             QByteArray("0000000500000003"));
    QVERIFY(!grid.dragData(8));
    QVERIFY(!grid.dragData(-1));
}

void TestTilePicker::zoomActionsFollowZoom_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("checked");
    QTest::newRow("1") << 1 << 1 << "1x";
    QTest::newRow("4") << 4 << 4 << "4x";
    QTest::newRow("8") << 8 << 8 << "8x";
    // Zoom 6 is valid but has no entry of its own, so nothing may stay checked. The same goes for
    // 16, the upper limit that 40 is cut down to; 0 is raised to 1, which does have an entry.
    QTest::newRow("6 checks none") << 6 << 6 << "";
    QTest::newRow("clamped high") << 40 << 16 << "";
    QTest::newRow("clamped low") << 0 << 1 << "1x";
}

void TestTilePicker::zoomActionsFollowZoom()
{
    QFETCH(int, zoom);
    QFETCH(QString, checked);
    TilePickerTool tool;
    const QList<QAction*> actions = tool.zoomActions();
    // The order matters, as the test picks actions by position: in, out, a separator, then four
    // fixed levels, the last being 8x.
    QCOMPARE(actions.size(), 7);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("Zoom In"));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("Zoom Out"));
    QVERIFY(actions.at(2)->isSeparator());
    tool.setZoom(zoom);
    QTEST(tool.zoom(), "expected");
    QString found;
    for (QAction* action : actions) {
        if (action->isChecked())
            found = action->text();
    }
    QCOMPARE(found, checked);

    // Zooming in and out goes one level at a time: 4 to 5, then twice down to 3. Choosing a fixed
    // level jumps there directly.
    tool.setZoom(4);
    actions.at(0)->trigger();
    QCOMPARE(tool.zoom(), 5);
    actions.at(1)->trigger();
    actions.at(1)->trigger();
    QCOMPARE(tool.zoom(), 3);
    actions.at(6)->trigger();
    QCOMPARE(tool.zoom(), 8);
    QVERIFY(actions.at(6)->isChecked());
}

void TestTilePicker::ctrlWheelZoomsWithinLimits_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");
    // A delta of 120 is one notch of an ordinary wheel and changes the zoom by one. The last two
    // rows start at a limit and must stay there.
    QTest::newRow("in") << 6 << 120 << 7;
    QTest::newRow("out") << 6 << -120 << 5;
    QTest::newRow("stays at 16") << 16 << 120 << 16;
    QTest::newRow("stays at 1") << 1 << -120 << 1;
}

void TestTilePicker::ctrlWheelZoomsWithinLimits()
{
    QFETCH(int, start);
    QFETCH(int, delta);
    Picker picker;
    picker.tool.setZoom(start);
    const QPoint at(10, 10);
    QWheelEvent event(at, picker.grid()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(picker.grid(), &event);
    // The event is accepted even when the zoom is at its limit, so that a Ctrl+wheel turn does not
    // go on to scroll the area around the grid.
    QVERIFY(event.isAccepted());
    QTEST(picker.tool.zoom(), "expected");
}

void TestTilePicker::plainWheelScrolls()
{
    Picker picker(512, QSize(240, 300));
    // The grid sits in the scroll area's viewport, so the area is two parents up.
    auto* area = qobject_cast<QScrollArea*>(picker.grid()->parentWidget()->parentWidget());
    QVERIFY(area);
    // Makes sure there is something to scroll; 512 tiles are far taller than the window.
    QVERIFY(area->verticalScrollBar()->maximum() > 0);
    const QPoint at(10, 10);
    QWheelEvent event(at, picker.grid()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(picker.grid(), &event);
    // Left unaccepted, so that the scroll area gets it.
    QVERIFY(!event.isAccepted());
    QCOMPARE(picker.tool.zoom(), 6);
}

void TestTilePicker::clickSelectsOnceAndDoubleClickOpens()
{
    Picker picker;
    QSignalSpy selected(&picker.tool, &TilePickerTool::selectedTileChanged);
    QSignalSpy opened(&picker.tool, &TilePickerTool::tileDoubleClicked);
    picker.click(5);
    // A second click on the selected tile must not emit the signal again.
    picker.click(5);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), 5);
    QCOMPARE(picker.grid()->selectedIndex(), 5);

    QTest::mouseDClick(picker.grid(), Qt::LeftButton, {}, picker.centre(2));
    QCOMPARE(opened.count(), 1);
    // The double-click signal counts from one, so index 2 arrives as 3, whereas
    // selectedTileChanged passes the index itself.
    QCOMPARE(opened.at(0).at(0).toInt(), 3);

    picker.tool.setSelectedIndex(7);
    // The count goes from one to two, so the double click on tile 2 emitted no selection change,
    // and selecting from code emits like a click does.
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected.at(1).at(0).toInt(), 7);
    picker.tool.setSelectedIndex(7);
    QCOMPARE(selected.count(), 2);
}

void TestTilePicker::switchingTileSetClearsSelectionSilently()
{
    Picker picker;
    picker.click(3);
    // Created after the click, so it would catch a signal from the switch alone. The selection
    // drops to -1 without one, so a listener that keeps the index must handle the switch itself.
    QSignalSpy selected(&picker.tool, &TilePickerTool::selectedTileChanged);
    QPointer<TileSet> other = picker.fixture.project.createTileSet(QStringLiteral("Other"),
                                                                   picker.fixture.palette->id(), 4);
    picker.tool.setTileSet(other);
    QCOMPARE(picker.grid()->selectedIndex(), -1);
    QCOMPARE(selected.count(), 0);
}

void TestTilePicker::tooltipShowsIndexAndStoredOffset()
{
    Picker picker;
    // Set before the pointer arrives, so the tooltip must read the offset from the tile set, not
    // from a default.
    picker.fixture.tileSet->setPaletteOffset(6, 9);
    QTest::mouseMove(picker.grid(), picker.centre(6));
    QCOMPARE(picker.grid()->hoverIndex(), 6);
    QCOMPARE(picker.grid()->toolTip(), QStringLiteral("Index: 6\nPalette Offset: 9"));
    // Near the right edge, past the last whole column, there is no tile; both the hover index and
    // the tooltip must be cleared.
    QTest::mouseMove(picker.grid(), QPoint(picker.grid()->width() - 2, 2));
    QCOMPARE(picker.grid()->hoverIndex(), -1);
    QVERIFY(picker.grid()->toolTip().isEmpty());
}

// The undo text can differ from the menu entry: "Paste Image" is recorded as "Copy Tile". The
// count is that of the tile set after the edit, starting from 16.
void TestTilePicker::menuEntriesAreOneUndoStepEach_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<int>("count");
    QTest::newRow("Clear") << "Clear"
                           << "Clear Tile" << 16;
    QTest::newRow("Paste Image") << "Paste Image"
                                 << "Copy Tile" << 16;
    QTest::newRow("Insert") << "Insert"
                            << "Insert Tile" << 17;
    QTest::newRow("Delete") << "Delete"
                            << "Delete Tile" << 15;
}

void TestTilePicker::menuEntriesAreOneUndoStepEach()
{
    QFETCH(QString, entry);
    Picker picker;
    ProjectFixture& f = picker.fixture;
    f.tileSet->setPaletteOffset(2, 4);
    // Copying just remembers the tile's index. It changes no tile and so must leave the undo stack
    // empty.
    picker.menu(2, QStringLiteral("Copy Image"));
    QCOMPARE(picker.grid()->copyIndex(), 2);
    QUndoStack* stack = f.tileStack();
    QCOMPARE(stack->count(), 0);

    picker.menu(5, entry);
    QTEST(f.tileSet->count(), "count");
    QCOMPARE(stack->count(), 1);
    QTEST(stack->undoText(), "undoText");
    if (entry == QLatin1String("Clear")) {
        QCOMPARE(f.pixel(5), 0);
    } else if (entry == QLatin1String("Paste Image")) {
        QCOMPARE(f.pixel(5), 2);
        // Pasting carries the palette offset along with the pixels: tile 5 takes the 4 that was
        // set on tile 2.
        QCOMPARE(f.tileSet->paletteOffset(5), 4);
    } else if (entry == QLatin1String("Insert")) {
        // The new tile takes the clicked place, so the old tile 5 is now at index 6. After a
        // delete the reverse holds and the old tile 6 is at index 5.
        QCOMPARE(f.pixel(6), 5);
    } else {
        QCOMPARE(f.pixel(5), 6);
    }

    // One undo must restore the whole set: the count, each tile's pixels and the palette offset of
    // tile 5.
    stack->undo();
    QCOMPARE(f.tileSet->count(), 16);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(f.pixel(i), i);
    QCOMPARE(f.tileSet->paletteOffset(5), 0);
}

void TestTilePicker::deleteDisabledForTheOnlyTile()
{
    Picker picker(1);
    picker.click(0, Qt::RightButton);
    QMenu* menu = picker.grid()->contextMenu();
    QVERIFY(menu->isVisible());
    QAction* remove = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == QLatin1String("Delete"))
            remove = action;
    }
    QVERIFY(remove);
    QVERIFY(!remove->isEnabled());
    // Triggering a disabled action does nothing, so the count below must still be 1.
    remove->trigger();
    menu->hide();
    QCOMPARE(picker.fixture.tileSet->count(), 1);

    picker.fixture.tileSet->insertTile(1);
    // Opening the menu again must refresh the state of the same action object, now that there are
    // two tiles.
    picker.click(0, Qt::RightButton);
    QVERIFY(remove->isEnabled());
    menu->hide();
}

void TestTilePicker::rightClickOffTilesShowsNoMenu()
{
    Picker picker(3);
    // Lies in the first column just above the bottom edge. Three tiles do not fill the grid, which
    // stretches to the viewport, so this is empty ground.
    const QPoint off(picker.grid()->cellSize() / 2, picker.grid()->height() - 4);
    QCOMPARE(picker.grid()->indexAt(off), -1);
    QTest::mousePress(picker.grid(), Qt::RightButton, {}, off);
    QTest::mouseRelease(picker.grid(), Qt::RightButton, {}, off);
    QVERIFY(!picker.grid()->contextMenu()->isVisible());
}

// The first paste has no source yet, and the last has the same tile as source and target. Neither
// may push a step.
void TestTilePicker::pasteBeforeCopyOrOntoItselfDoesNothing()
{
    Picker picker;
    picker.menu(4, QStringLiteral("Paste Image"));
    picker.menu(4, QStringLiteral("Copy Image"));
    picker.menu(4, QStringLiteral("Paste Image"));
    QCOMPARE(picker.fixture.tileStack()->count(), 0);
    QCOMPARE(picker.fixture.pixel(4), 4);
}

void TestTilePicker::dropModifiers_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("target");
    QTest::addColumn<QList<int>>("pixels");
    QTest::addColumn<QString>("undoText");
    const QList<int> unchanged{0, 1, 2, 3, 4, 5};
    // Tile 1 is taken out and ends at index 4, so tiles 2 to 4 each move down by one. With Shift,
    // tile 4 is overwritten instead and nothing shifts.
    QTest::newRow("none moves") << int(Qt::NoModifier) << 4 << QList<int>{0, 2, 3, 4, 1, 5}
                                << "Move Tile";
    QTest::newRow("shift copies") << int(Qt::ShiftModifier) << 4 << QList<int>{0, 1, 2, 3, 1, 5}
                                  << "Copy Tile";
    QTest::newRow("ctrl nothing") << int(Qt::ControlModifier) << 4 << unchanged << "";
    QTest::newRow("alt nothing") << int(Qt::AltModifier) << 4 << unchanged << "";
    // Shift combined with another key is refused; it must not be treated as plain Shift.
    QTest::newRow("shift+ctrl nothing")
        << int(Qt::ShiftModifier | Qt::ControlModifier) << 4 << unchanged << "";
    QTest::newRow("onto itself") << int(Qt::NoModifier) << 1 << unchanged << "";
}

void TestTilePicker::dropModifiers()
{
    QFETCH(int, modifiers);
    QFETCH(int, target);
    QFETCH(QList<int>, pixels);
    QFETCH(QString, undoText);
    Picker picker;
    // The press marks tile 1 as the one being dragged. Without it the grid would take the payload
    // for a foreign one and ignore the drop.
    picker.click(1);
    picker.drop(1, target, Qt::KeyboardModifiers(modifiers));
    // The drop marker must be gone afterwards, also in the rows where the drop changes nothing.
    QCOMPARE(picker.grid()->dropIndex(), -1);
    for (int i = 0; i < pixels.size(); ++i)
        QCOMPARE(picker.fixture.pixel(i), pixels.at(i));
    QUndoStack* stack = picker.fixture.tileStack();
    QCOMPARE(stack->count(), undoText.isEmpty() ? 0 : 1);
    QCOMPARE(stack->undoText(), undoText);
}

void TestTilePicker::dropOfForeignPayloadDoesNothing()
{
    Picker picker;
    picker.click(1);
    // A payload naming another tile than the pressed one came from elsewhere.
    picker.drop(3, 4, Qt::NoModifier);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(picker.fixture.pixel(i), i);
    // Data without the format is refused at the door.
    QMimeData text;
    text.setText(QStringLiteral("3"));
    QDragEnterEvent enter(picker.centre(4), Qt::MoveAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(picker.grid(), &enter);
    QVERIFY(!enter.isAccepted());
}

void TestTilePicker::heightFollowsCountAtOnce()
{
    Picker picker(16, QSize(240, 600));
    TilePickerGrid* grid = picker.grid();
    const int s = grid->cellSize();
    const int cols = grid->columns();
    // Says that the grid is at least as tall as its rows need; it may be taller to fill the
    // viewport.
    QCOMPARE(grid->height(), qMax(grid->heightForWidth(grid->width()), grid->height()));
    const int before = grid->heightForWidth(grid->width());
    // As many tiles as there are columns add exactly one row, hence one cell of height. No events
    // are processed before the checks, so the grid must resize during the change itself.
    for (int i = 0; i < cols; ++i)
        picker.fixture.tileSet->insertTile(0);
    QCOMPARE(grid->heightForWidth(grid->width()), before + s);
    QVERIFY(grid->height() >= before + s);
    picker.menu(0, QStringLiteral("Insert"));
    QVERIFY(grid->height() >= grid->heightForWidth(grid->width()));
}

void TestTilePicker::undoOfStructureResizes()
{
    // The window is kept low so that even 16 tiles are taller than the viewport: at 4 columns they
    // need 5 * 48 = 240. The final height is then set by the rows and not by stretching.
    Picker picker(16, QSize(240, 200));
    TilePickerGrid* grid = picker.grid();
    for (int i = 0; i < 20; ++i)
        picker.fixture.tileSet->insertTile(0);
    const int tall = grid->height();
    // Each insertion was its own step, so 20 undos bring the count back to 16.
    for (int i = 0; i < 20; ++i)
        picker.fixture.tileStack()->undo();
    QCOMPARE(picker.fixture.tileSet->count(), 16);
    QVERIFY(grid->height() < tall);
    QCOMPARE(grid->height(), grid->heightForWidth(grid->width()));
}

void TestTilePicker::fewTilesStillFillTheViewport()
{
    Picker picker(3, QSize(240, 400));
    TilePickerGrid* grid = picker.grid();
    picker.fixture.tileSet->insertTile(0);
    // Confirms the precondition: the rows alone would be shorter than the viewport. The insertion
    // just before makes sure that a resize after a change keeps the stretching too.
    QVERIFY(grid->heightForWidth(grid->width()) < grid->parentWidget()->height());
    QCOMPARE(grid->height(), grid->parentWidget()->height());
}

void TestTilePicker::titleAndPlaceholder()
{
    Picker picker;
    QCOMPARE(picker.tool.objectName(), QStringLiteral("TilePickerTool"));
    // The part after the colon is the tile set's name, which in this fixture is also "Tiles". With
    // no set, the plain title remains.
    QCOMPARE(picker.tool.windowTitle(), QStringLiteral("Tiles: Tiles"));
    QVERIFY(picker.tool.isActive());
    picker.tool.setTileSet(nullptr);
    QCOMPARE(picker.tool.windowTitle(), QStringLiteral("Tiles"));
    QVERIFY(!picker.tool.isActive());
}

void TestTilePicker::nullAndDeletedTileSetAreHarmless()
{
    // This tool is never shown and has no tile set. Apart from the hit test, which must find no
    // tile, it is enough that the calls return.
    TilePickerTool unshown;
    unshown.setSelectedIndex(3);
    unshown.setZoom(7);
    QCOMPARE(unshown.grid()->indexAt(QPoint(1, 1)), -1);
    QTest::mouseClick(unshown.grid(), Qt::RightButton, {}, QPoint(1, 1));
    QTest::mouseMove(unshown.grid(), QPoint(5, 5));

    Picker picker;
    picker.click(2);
    // Deletes the set while the grid still shows it with tile 2 selected. Hovering, the menu, a
    // drop and painting must each notice that it is gone.
    delete picker.fixture.tileSet.data();
    QTest::mouseMove(picker.grid(), picker.centre(3));
    picker.click(3, Qt::RightButton);
    QVERIFY(!picker.grid()->contextMenu()->isVisible());
    picker.drop(1, 4, Qt::NoModifier);
    picker.grid()->repaint();
    picker.tool.setTileSet(nullptr);
}

void TestTilePicker::tilesFromTheLimitOnAreDarkened()
{
    ProjectFixture fixture(514);
    // Gives the four tiles around the limit the same fill, so a difference in brightness can come
    // from the overlay alone.
    for (int i = 510; i < 514; ++i)
        fixture.tileSet->setImage(i, fixture.filled(255));
    TilePickerGrid grid;
    grid.setTileSet(fixture.tileSet);
    grid.setZoom(1);
    // Ten columns of 8 and 514 / 10 + 1 = 52 rows give a height of 416, enough for the last tiles
    // to be in the grabbed image.
    grid.resize(8 * 10, grid.heightForWidth(80));
    const QImage shot = grid.grab().toImage();
    // Tile 511 is the last full-colour one; 512 and 513 carry the dark overlay.
    const QRgb last = shot.pixel(1 * 8 + 2, 51 * 8 + 2);
    const QRgb first = shot.pixel(2 * 8 + 2, 51 * 8 + 2);
    const QRgb second = shot.pixel(3 * 8 + 2, 51 * 8 + 2);
    QVERIFY(qRed(first) < qRed(last));
    QCOMPARE(first, second);
}

// The moc include must follow the class definition, as its generated code refers to
// TestTilePicker.
QTEST_MAIN(TestTilePicker)
#include "tst_tilepicker.moc"
