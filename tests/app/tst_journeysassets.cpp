/*
 * Builds projects from nothing through the user interface: it creates tile sets, maps, images and
 * sprite banks in their dialogs, draws on them with mouse clicks and compares the model with what
 * was drawn. Two of the cases then save, close and reopen from the Recent menu to see that the
 * content survives. Each case starts with newProject() on a fresh Window, and pressOk() hands
 * control back to the main window after an asset dialog. Model objects are held in QPointers,
 * since closing the project or deleting an asset destroys them.
 */
#include "app/journeyhelpers.h"
#include "app/startup.h"
#include "editors/map/mapgrid.h"
#include "editors/map/view.h"
#include "editors/pixel/canvas.h"
#include "editors/pixel/imagedialog.h"
#include "editors/pixel/imageeditorview.h"
#include "editors/pixel/spritedialog.h"
#include "editors/pixel/spritewindow.h"
#include "editors/pixel/tilepickergrid.h"
#include "editors/pixel/tilepickertool.h"
#include "editors/pixel/tilewindow.h"
#include "model/image.h"
#include "model/map.h"
#include "model/spritebank.h"
#include "model/tilemap.h"
#include "model/tileset.h"
#include "widgets/mapdialog.h"
#include "widgets/tilesetdialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QUndoStack>

using namespace Journey;

namespace {

// One click of the canvas's current tool on the pixel.
void drawPixel(Canvas* canvas, QPoint pixel)
{
    // A canvas in a closed tab or hidden dock stops the helper here, before any event is sent.
    QVERIFY(canvas && canvas->isVisible());
    // pixelRect() gives the area the pixel covers in the widget, so the click lands on the right
    // pixel at whatever zoom the canvas has.
    const QPoint at = canvas->pixelRect(pixel).center();
    QTest::mouseMove(canvas, at);
    QTest::mousePress(canvas, Qt::LeftButton, {}, at);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at);
}

// The Edit menu's entry with this key: Undo and Redo, whose texts follow the command.
QAction* editEntry(const Window& w, QKeySequence::StandardKey key)
{
    // QKeySequence(key) is the platform's main binding for the command, so the comparison works
    // wherever the tests run. Null is returned when no entry has it.
    for (QAction* action : w.menu(QStringLiteral("Edit"))->actions()) {
        if (action->shortcut() == QKeySequence(key)) {
            return action;
        }
    }
    return nullptr;
}

QAction* undoAction(const Window& w)
{
    return editEntry(w, QKeySequence::Undo);
}

QAction* redoAction(const Window& w)
{
    return editEntry(w, QKeySequence::Redo);
}

template <class Dialog> Dialog* shownDialog(const Window& w)
{
    auto* dialog = w->findChild<Dialog*>();
    // findChild also finds a dialog that exists but is hidden, so the wait is what proves that it
    // was opened. A dialog that is not on screen before the wait times out gives null, just like a
    // missing one.
    if (dialog && QTest::qWaitForWindowExposed(dialog)) {
        return dialog;
    }
    return nullptr;
}

void pressOk(const Window& w, QWidget* dialog)
{
    QVERIFY(dialog);
    QVERIFY(clickButton(dialog, QStringLiteral("Ok")));
    // A dialog that refused its input would stay open, so this also checks that the entered values
    // were accepted.
    QVERIFY(!dialog->isVisible());
    w.activate();
}

// Called on a window that has no project yet, so no question about unsaved work comes between Ok
// and the new project.
void newProject(const Window& w, const QString& name)
{
    QVERIFY(w.choose(QStringLiteral("File"), QStringLiteral("New")));
    QVERIFY(typeInto(w.file->projectDialog(), name));
    QVERIFY(clickButton(w.file->projectDialog(), QStringLiteral("Ok")));
    QVERIFY(w.project());
    w.activate();
}

// Saves through File > Save, answering the save dialog the first time.
void saveAs(const Window& w, const QString& file)
{
    // The answer is arranged before the menu entry is chosen, because the save dialog opens and
    // closes within that call. Choosing the file afterwards would be too late.
    chooseFileWhenShown(w.controller->saveDialog(), file);
    QVERIFY(w.choose(QStringLiteral("File"), QStringLiteral("Save")));
    QVERIFY(!w.controller->saveDialog()->isVisible());
    QVERIFY(!w.controller->isModified());
}

QPoint cellCentre(MapEditor::View* page, QPoint cell)
{
    // The page is not checked here, so callers must have verified it before asking for a cell.
    return page->grid()->viewMetrics().widgetRectOfCells(QRect(cell, QSize(1, 1))).center();
}

} // namespace

class TestJourneysAssets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::prepare(); }
    void init() { failOnUnexpectedWarnings(); }

    // New project, a tile set drawn and undone, a map painted with a picked tile, saved,
    // closed and found again from the recent list as it was.
    void buildSaveAndReopen()
    {
        Home home;
        const QString file = home.path(QStringLiteral("cave.brimlark"));
        Window w;
        UnsavedAnswers answers;
        newProject(w, QStringLiteral("Cave"));

        QVERIFY(w.choose(QStringLiteral("Tiles"), QStringLiteral("New Tile Set")));
        auto* tileDialog = shownDialog<TileSetDialog>(w);
        QVERIFY(tileDialog);
        QTest::keyClicks(tileDialog->findChild<QLineEdit*>(), QStringLiteral("rocks"));
        pressOk(w, tileDialog);
        QCOMPARE(w.project()->tileSets().size(), 1);
        QPointer<TileSet> tiles = w.project()->tileSets().constFirst();

        auto* tileWindow = w->findChild<TileWindow*>();
        // The window may take up the new tile set only after some events have run, so the
        // comparison is retried instead of made once.
        QTRY_COMPARE(tileWindow->tileSet(), tiles);
        // The colour before and after the click is read from the tile itself. The case therefore
        // does not depend on which colour the tool starts with, only on the click changing it.
        const int before = tiles->tileImage(0)->pixelIndex(2, 2);
        drawPixel(tileWindow->canvas(), QPoint(2, 2));
        const int drawn = tiles->tileImage(0)->pixelIndex(2, 2);
        QVERIFY(drawn != before);
        QAction* undo = undoAction(w);
        QVERIFY(undo && undo->isEnabled());
        undo->trigger();
        QCOMPARE(tiles->tileImage(0)->pixelIndex(2, 2), before);
        redoAction(w)->trigger();
        // Redo has to bring back the exact colour drawn, not merely something other than the old
        // one.
        QCOMPARE(tiles->tileImage(0)->pixelIndex(2, 2), drawn);

        QVERIFY(w.choose(QStringLiteral("Map"), QStringLiteral("New Map")));
        auto* mapDialog = shownDialog<MapDialog>(w);
        QVERIFY(mapDialog);
        mapDialog->findChild<QLineEdit*>()->setText(QStringLiteral("level"));
        // The two size fields are told apart by their order alone. At 20 by 16 the map has room
        // for the cells used below, columns 1 to 4 of row 2.
        const QList<QSpinBox*> sides = mapDialog->findChildren<QSpinBox*>();
        sides.at(0)->setValue(20);
        sides.at(1)->setValue(16);
        // The project has one tile set, and the dialog must offer it without the user choosing.
        QCOMPARE(mapDialog->findChild<QComboBox*>()->currentText(), QStringLiteral("rocks"));
        pressOk(w, mapDialog);
        QCOMPARE(w.project()->maps().size(), 1);
        QPointer<Map> map = w.project()->maps().constFirst();
        auto* page = qobject_cast<MapEditor::View*>(w.tabs->currentWidget());
        QVERIFY(page);
        QCOMPARE(page->map(), map);

        auto* picker = w->findChild<TilePickerTool*>();
        QTRY_COMPARE(picker->tileSet(), tiles);
        const QPoint pick = tileCentre(picker->grid(), 3);
        QTest::mousePress(picker->grid(), Qt::LeftButton, {}, pick);
        QTest::mouseRelease(picker->grid(), Qt::LeftButton, {}, pick);
        MapEditor::MapGrid* grid = page->grid();
        // The stroke starts at (1, 2), passes (2, 2) and ends at (3, 2), so exactly these three
        // cells should hold tile 3.
        QTest::mouseMove(grid, cellCentre(page, QPoint(1, 2)));
        QTest::mousePress(grid, Qt::LeftButton, {}, cellCentre(page, QPoint(1, 2)));
        QTest::mouseMove(grid, cellCentre(page, QPoint(2, 2)));
        QTest::mouseMove(grid, cellCentre(page, QPoint(3, 2)));
        QTest::mouseRelease(grid, Qt::LeftButton, {}, cellCentre(page, QPoint(3, 2)));
        for (int x = 1; x <= 3; ++x) {
            QCOMPARE(map->tileLayer()->cellAt(QPoint(x, 2)).index, 3);
        }

        saveAs(w, file);
        // The id is copied out because the map object goes away with the project, while the
        // reopened map must carry the same id.
        const QUuid mapId = map->id();
        QVERIFY(w.choose(QStringLiteral("File"), QStringLiteral("Close")));
        QVERIFY(!w.project());
        QCOMPARE(w.tabs->count(), 0);

        entry(w.file, QStringLiteral("Recent"))->menu()->actions().constFirst()->trigger();
        QVERIFY(w.project());
        // Nothing was double-clicked after reopening, so this tab was restored from the saved
        // project.
        QCOMPARE(w.tabs->count(), 1);
        page = qobject_cast<MapEditor::View*>(w.tabs->widget(0));
        QVERIFY(page && page->map());
        QCOMPARE(page->map()->id(), mapId);
        for (int x = 1; x <= 3; ++x) {
            QCOMPARE(page->map()->tileLayer()->cellAt(QPoint(x, 2)).index, 3);
        }
        // The cell just right of the stroke was never painted and must still hold index 0.
        QCOMPARE(page->map()->tileLayer()->cellAt(QPoint(4, 2)).index, 0);
        // The stack is looked up by the same id as before the close, so this shows that the old
        // history was dropped and that loading added no commands.
        QCOMPARE(w.documents->undoStack(mapId)->count(), 0);
        QVERIFY(!undoAction(w)->isEnabled());

        QVERIFY(w.choose(QStringLiteral("File"), QStringLiteral("Quit")));
        QVERIFY(!w->isVisible());
        // The project was saved before Close and not touched after reopening, so neither Close nor
        // Quit had a reason to ask.
        QCOMPARE(answers.asked(), 0);
    }

    // An image drawn, its tab closed and opened again from the browser keeps its picture and
    // starts a new history; the scratch picture survives a save and a reopen.
    void imagesKeepTheirPictures()
    {
        Home home;
        const QString file = home.path(QStringLiteral("pictures.brimlark"));
        Window w;
        newProject(w, QStringLiteral("Pictures"));

        QVERIFY(w.choose(QStringLiteral("Image"), QStringLiteral("New Image")));
        auto* dialog = shownDialog<ImageDialog>(w);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->findChild<QLineEdit*>(), QStringLiteral("title"));
        pressOk(w, dialog);
        QCOMPARE(w.project()->images().size(), 1);
        QPointer<Image> image = w.project()->images().constFirst();
        auto* page = qobject_cast<ImageEditor::View*>(w.tabs->currentWidget());
        QVERIFY(page);
        drawPixel(page->canvas(), QPoint(10, 12));
        const int drawn = image->image().pixelIndex(10, 12);
        // A pixel still at 0 would mean that the click left no mark, and the later comparisons
        // would prove nothing.
        QVERIFY(drawn != 0);

        const int index = w.tabs->indexOf(page);
        // Emits the signal that the tab bar sends when a tab's close button is clicked, so the
        // close runs through the window's own handling.
        emit w.tabs->tabBar()->tabCloseRequested(index);
        QCOMPARE(w.tabs->count(), 0);
        doubleClick(w.tree(), leafNamed(w.tree(), QStringLiteral("title")));
        // The old page went with its tab, so the pointer is set again before it is used.
        page = qobject_cast<ImageEditor::View*>(w.tabs->currentWidget());
        QVERIFY(page);
        // Reads the picture from the new page, not from the model, to show that the page loaded
        // what had been drawn.
        QCOMPARE(page->image().pixelIndex(10, 12), drawn);
        QVERIFY(!undoAction(w)->isEnabled());

        QAction* scratch = nullptr;
        // The entry sits in a submenu of View, so actions without a menu are passed over.
        for (QAction* action : w.menu(QStringLiteral("View"))->actions()) {
            if (action->menu()) {
                scratch = entry(action->menu(), QStringLiteral("Scratch Image Editor"));
            }
        }
        QVERIFY(scratch && scratch->isEnabled());
        scratch->trigger();
        auto* scratchPage = qobject_cast<ImageEditor::View*>(w.tabs->currentWidget());
        QVERIFY(scratchPage && scratchPage != page);
        drawPixel(scratchPage->canvas(), QPoint(3, 4));
        // QImage shares its data and copies it on change, so this value keeps the picture after
        // the project it came from is closed.
        const QImage scratchPicture = w.project()->scratchImage();
        QVERIFY(scratchPicture.pixelIndex(3, 4) != 0);

        saveAs(w, file);
        QVERIFY(w.choose(QStringLiteral("File"), QStringLiteral("Close")));
        entry(w.file, QStringLiteral("Recent"))->menu()->actions().constFirst()->trigger();
        QVERIFY(w.project());
        // QImage compares by content, so the whole picture is checked and not just the pixel that
        // was drawn.
        QCOMPARE(w.project()->scratchImage(), scratchPicture);
        QCOMPARE(w.project()->images().constFirst()->image().pixelIndex(10, 12), drawn);
    }

    // A sprite bank drawn in the dock, undone there, then deleted with its tab open.
    void spriteBankDrawnAndDeleted()
    {
        Home home;
        Window w;
        newProject(w, QStringLiteral("Sprites"));

        QVERIFY(w.choose(QStringLiteral("Sprites"), QStringLiteral("New")));
        auto* dialog = shownDialog<SpriteDialog>(w);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->findChild<QLineEdit*>(), QStringLiteral("hero"));
        pressOk(w, dialog);
        QCOMPARE(w.project()->spriteBanks().size(), 1);
        QPointer<SpriteBank> bank = w.project()->spriteBanks().constFirst();

        doubleClick(w.tree(), leafNamed(w.tree(), QStringLiteral("hero")));
        QVERIFY(w.tabs->count() >= 1);
        auto* dock = w->findChild<SpriteWindow*>();
        // The dock follows the opened bank, possibly after a few events. Drawing before that could
        // miss the bank.
        QTRY_COMPARE(dock->sprites(), bank);
        const int before = bank->sheet().pixelIndex(5, 6);
        drawPixel(dock->canvas(), QPoint(5, 6));
        QVERIFY(bank->sheet().pixelIndex(5, 6) != before);
        // Ctrl+Z where the user drew.
        dock->canvas()->setFocus();
        QTest::keyClick(dock->canvas(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(bank->sheet().pixelIndex(5, 6), before);

        // The last argument names the entry to choose. The returned list holds the entries the
        // menu offered.
        const QStringList offered = contextMenuAt(
            w.tree(), leafNamed(w.tree(), QStringLiteral("hero")), QStringLiteral("Delete"));
        QVERIFY(offered.contains(QStringLiteral("Delete")));
        // The bank may be destroyed only when the event loop runs again, so the QPointer is polled
        // until it turns null. The tab, the dock and the tree are checked after that.
        QTRY_VERIFY(!bank);
        QCOMPARE(w.tabs->count(), 0);
        QVERIFY(!dock->sprites());
        QVERIFY(!leafNamed(w.tree(), QStringLiteral("hero")));
    }
};

// Supplies main() and runs the slots above. The moc code is included below because the class is
// declared in this .cpp file.
QTEST_MAIN(TestJourneysAssets)
#include "tst_journeysassets.moc"
