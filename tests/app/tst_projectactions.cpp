/*
 * Runs the project-wide create, copy and delete actions inside a Shell, which supplies the window,
 * project, tree, tabs, docks and menus, and checks that one call leaves them all in agreement. A
 * test usually sets up items directly on the project, notes ids, undo stacks and the tab count,
 * calls the action, then compares the model with what the interface shows. Ids are copied before a
 * deletion, because the object can't be asked afterwards, and QPointers that turn null prove that
 * an object is gone. The last test takes the same route through menus and dialogs, as a user
 * would.
 */
#include "app/messageboxcatcher.h"
#include "app/projectactions.h"
#include "app/shellfixture.h"
#include "app/testhome.h"
#include "editors/map/mapgrid.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/spritebank.h"
#include "model/tilemap.h"
#include "model/tileset.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>
#include <QUndoStack>

namespace {

// The actions object is found by type among the window's children at any depth, so it must stay a
// descendant of the window.
ProjectActions* actionsOf(const Shell& shell)
{
    return shell.window->findChild<ProjectActions*>();
}

QTreeWidget* treeOf(const Shell& shell)
{
    return shell.browser->findChild<QTreeWidget*>();
}

// Walks the whole tree, hidden items included, and compares the id stored in column 0 under
// UserRole. An item without an id reads as a null QUuid, so a null id is no use as an argument.
bool hasLeaf(const Shell& shell, const QUuid& id)
{
    for (QTreeWidgetItemIterator it(treeOf(shell)); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toUuid() == id) {
            return true;
        }
    }
    return false;
}

// Gathers the texts of labels at any depth and skips empty ones. Callers should search the result,
// not rely on positions in it.
QStringList labels(const QWidget* dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            texts << label->text();
        }
    }
    return texts;
}

// A palette, a tile set on it with two block lists, a map on a second tile set and a bank.
struct Items
{
    // The order follows the ids: the palette comes first because tile sets and bank refer to it,
    // then each tile set before the block lists or the map built on it.
    explicit Items(Project* project)
    {
        palette = project->createPalette(CreateAction::StandardNext, "Colours");
        tiles = project->createTileSet("Tiles", palette->id(), 16);
        first = project->createBlockList("Doors", tiles->id());
        second = project->createBlockList("Keys", tiles->id());
        // The map gets a set of its own, so that "Tiles" is used by no map and can be deleted,
        // while this one is in use and must be refused.
        mapTiles = project->createTileSet("Map Tiles", palette->id(), 16);
        map = project->createMap("Cave", mapTiles->id(), QSize(8, 6));
        bank = project->createSpriteBank(Brimlark::Sprite::EightBit, "Hero", palette->id());
    }
    // These pointers don't own anything. They turn null when an object is deleted, which the
    // deletion tests rely on.
    QPointer<Palette> palette;
    QPointer<TileSet> tiles;
    QPointer<MapObjects> first;
    QPointer<MapObjects> second;
    QPointer<TileSet> mapTiles;
    QPointer<Map> map;
    QPointer<SpriteBank> bank;
};

} // namespace

class TestProjectActions : public QObject
{
    Q_OBJECT

private:
    // Created before the first test and released with the test object, so it outlives each Shell
    // made in between.
    std::unique_ptr<TestHome> m_home;

private slots:
    void initTestCase() { m_home = std::make_unique<TestHome>(); }

    void createTileSetWithANewPalette()
    {
        Shell shell;
        // The palette id is left empty, so a palette is created along with the set and takes the
        // set's name.
        actionsOf(shell)->createTileSet("Forest", {}, 256, true);
        Project* project = shell.project();
        QCOMPARE(project->palettes().size(), 1);
        QCOMPARE(project->tileSets().size(), 1);
        const QPointer<Palette> palette = project->palettes().first();
        const QPointer<TileSet> set = project->tileSets().first();
        QCOMPARE(palette->name(), QStringLiteral("Forest"));
        QCOMPARE(palette->rawColour(7), ushort(0));
        QCOMPARE(set->count(), 256);
        QVERIFY(set->hiRes());
        QCOMPARE(set->paletteId(), palette->id());
        QVERIFY(hasLeaf(shell, palette->id()));
        QVERIFY(hasLeaf(shell, set->id()));
        // The tile window, the picker and the Tile menu each keep their own idea of the current
        // set, so each is asked separately.
        QCOMPARE(shell.tileWindow->tileSet(), set);
        QCOMPARE(shell.picker->tileSet(), set);
        QCOMPARE(shell.menuBar->tileMenu()->tileSetId(), set->id());
        QVERIFY(entry(shell.menuBar->tileMenu(), "Next Tile")->isEnabled());
    }

    void createSprites_data()
    {
        // The options combine two choices, where the palette comes from and the colour depth. They
        // travel as an int and are cast back for the call; depth reads 1 for 8-bit and 0 for
        // 4-bit.
        QTest::addColumn<int>("options");
        QTest::addColumn<bool>("newPalette");
        QTest::addColumn<int>("depth");
        QTest::newRow("new palette, 8-bit")
            << int(SpriteDialog::CreateNewPalette | SpriteDialog::EightBit) << true << 1;
        QTest::newRow("project palette, 4-bit")
            << int(SpriteDialog::UseProjectPalette | SpriteDialog::FourBit) << false << 0;
    }

    void createSprites()
    {
        QFETCH(int, options);
        QFETCH(bool, newPalette);
        QFETCH(int, depth);
        Shell shell;
        Project* project = shell.project();
        // This palette is passed in both rows, but only the project palette row may use it. The
        // other row has to ignore it and add its own, which makes two.
        const QPointer<Palette> given = project->createPalette(CreateAction::StandardNext, "P");
        const int tabs = shell.tabs->count();
        actionsOf(shell)->createSprites(SpriteDialog::CreateOptions(options), "Hero", given->id());
        QCOMPARE(project->spriteBanks().size(), 1);
        const QPointer<SpriteBank> bank = project->spriteBanks().first();
        QCOMPARE(bank->depth(), depth);
        QCOMPARE(project->palettes().size(), newPalette ? 2 : 1);
        if (newPalette) {
            QCOMPARE(bank->palette()->name(), QStringLiteral("Hero"));
            QCOMPARE(bank->palette()->rawColour(0xE3), ushort(0));
        } else {
            QCOMPARE(bank->palette(), given);
        }
        // New sprites show up in the sprite window and the Sprite menu, but open no tab.
        QCOMPARE(shell.tabs->count(), tabs);
        QCOMPARE(shell.spriteWindow->sprites(), bank);
        QCOMPARE(shell.menuBar->spriteMenu()->spriteBank(), bank);
        QVERIFY(entry(shell.menuBar->spriteMenu(), "Export Data")->isEnabled());
    }

    void createMapAndBlocksOpenTheirTabs()
    {
        Shell shell;
        Project* project = shell.project();
        const QPointer<TileSet> set = project->createTileSet("Set", {}, 16);
        QSize size(12, 10);
        actionsOf(shell)->createMap("Level", set->id(), size);
        QCOMPARE(project->maps().size(), 1);
        const QPointer<Map> map = project->maps().first();
        QCOMPARE(map->tileLayer()->size(), QSize(12, 10));
        QVERIFY(shell.mapPage(map->id()));
        // Having a page is not enough: the new map's tab must also be the current one.
        QCOMPARE(shell.tabs->currentIndex(), shell.tabs->indexOfDocument(map->id()));
        // Opening the map brings its tile set into the tile window, although nothing here selected
        // the set.
        QCOMPARE(shell.tileWindow->tileSet(), set);

        actionsOf(shell)->createBlocks("Doors", set->id());
        QCOMPARE(project->blockLists().size(), 1);
        const QUuid blocks = project->blockLists().first()->id();
        QVERIFY(shell.tabs->indexOfDocument(blocks) != -1);
        QVERIFY(hasLeaf(shell, blocks));
    }

    void mapFromSelectionTakesTheClipboard()
    {
        Shell shell;
        Project* project = shell.project();
        const QPointer<TileSet> set = project->createTileSet("Set", {}, 16);
        const QPointer<Map> cave = project->createMap("Cave", set->id(), QSize(6, 6));
        // The second flag of this cell shows up as flip in the checks below, and the first flag of
        // the next cell as rotate. One distinct flag per cell reveals a mix-up on the way through
        // the clipboard.
        cave->setTile(QPoint(2, 1), {5, false, true, false, 0, true});
        cave->setTile(QPoint(3, 2), {7, true, false, false, 0, true});
        // The rectangle covers (2, 1) to (3, 2), so tile 5 becomes cell (0, 0) of the copy and
        // tile 7 becomes cell (1, 1).
        std::unique_ptr<QMimeData> mime(cave->tileLayer()->toMimeData(QRect(2, 1, 2, 2)));
        // The clipboard takes ownership of what it is given, while the original belongs to the
        // unique_ptr. Hence a second object, filled format by format, so that neither is deleted
        // twice.
        auto* copy = new QMimeData;
        for (const QString& format : mime->formats()) {
            copy->setData(format, mime->data(format));
        }
        QGuiApplication::clipboard()->setMimeData(copy);

        // The requested size is one column wider than the 2 by 2 cells on the clipboard, so column
        // 2 has nothing to take and must stay unset.
        actionsOf(shell)->createMapFromSelection(cave->id(), QSize(3, 2));
        QCOMPARE(project->maps().size(), 2);
        const QPointer<Map> part = project->maps().last();
        QCOMPARE(part->name(), QStringLiteral("Cave Part"));
        QCOMPARE(part->tileSet(), set);
        QCOMPARE(part->tileLayer()->size(), QSize(3, 2));
        QCOMPARE(part->tileLayer()->cellAt(QPoint(0, 0)).index, 5);
        QVERIFY(part->tileLayer()->cellAt(QPoint(0, 0)).flip);
        QCOMPARE(part->tileLayer()->cellAt(QPoint(1, 1)).index, 7);
        QVERIFY(part->tileLayer()->cellAt(QPoint(1, 1)).rotate);
        QVERIFY(!part->tileLayer()->cellAt(QPoint(2, 1)).set);
        QVERIFY(shell.mapPage(part->id()));

        // A source that went away gives nothing.
        const QUuid gone = cave->id();
        actionsOf(shell)->deleteItem(ProjectTree::MapNode, gone);
        actionsOf(shell)->createMapFromSelection(gone, QSize(3, 2));
        // One map remains, the part made above: the deletion removed the source and the second
        // call added nothing.
        QCOMPARE(project->maps().size(), 1);
    }

    void copyItem_data()
    {
        // The number serves three times: as the ProjectNode value, as the index into the ids and
        // as the index into the counts. A row with a warning expects that nothing is copied.
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("warning");
        QTest::newRow("palette") << 0 << "";
        QTest::newRow("tile set") << 1 << "";
        QTest::newRow("block list") << 2 << "2 Not implemented";
        QTest::newRow("sprite bank") << 3 << "3 Not implemented";
        QTest::newRow("map") << 4 << "";
        QTest::newRow("image") << 5 << "5 Not implemented";
    }

    void copyItem()
    {
        QFETCH(int, node);
        QFETCH(QString, warning);
        Shell shell;
        Project* project = shell.project();
        Items items(project);
        // The order has to match the node numbers 0 to 5. Items makes no image, so the last id is
        // a random one.
        const QList<QUuid> ids = {items.palette->id(), items.tiles->id(), items.first->id(),
                                  items.bank->id(),    items.map->id(),   QUuid::createUuid()};
        // Counts all six kinds in node order, so that a copy which also touched another kind would
        // be noticed.
        const auto counts = [project] {
            return QList<int>{int(project->palettes().size()),   int(project->tileSets().size()),
                              int(project->blockLists().size()), int(project->spriteBanks().size()),
                              int(project->maps().size()),       int(project->images().size())};
        };
        QList<int> expected = counts();
        if (warning.isEmpty()) {
            // Only the copied kind may grow, and by one: for the tile set row, the 2 sets from
            // Items become 3.
            ++expected[node];
        } else {
            // The message has to be registered before the call and must match the whole text; the
            // test fails if it is not printed.
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        }
        const int tabs = shell.tabs->count();
        actionsOf(shell)->copyItem(ProjectTree::ProjectNode(node), ids.at(node));
        QCOMPARE(counts(), expected);
        // A copy is added without opening a tab for it.
        QCOMPARE(shell.tabs->count(), tabs);
    }

    void refusals_data()
    {
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("text");
        QTest::newRow("palette") << 0 << "Palette In Use"
                                 << "You may not delete this palette; it is used by one or more "
                                    "sprites, tiles or images";
        QTest::newRow("tile set")
            << 1 << "Tile Set In Use"
            << "You may not delete this Tile Set; it is used by one or more maps";
        QTest::newRow("block list")
            << 2 << "Objects in use"
            << "You may not delete these objects; they are in use by one or more maps";
    }

    void refusals()
    {
        QFETCH(int, node);
        QFETCH(QString, header);
        QFETCH(QString, text);
        Shell shell;
        Project* project = shell.project();
        Items items(project);
        // The block lists in Items sit on the set that no map uses. This one belongs to the map's
        // own set and so counts as in use, which the third row needs.
        const QPointer<MapObjects> used = project->createBlockList("Used", items.mapTiles->id());
        // Indexed by the node column: palette 0, tile set 1, block list 2.
        const QList<QUuid> ids = {items.palette->id(), items.mapTiles->id(), used->id()};
        // Map and palette are made current so that the windows hold something a refused deletion
        // could wrongly clear.
        shell.documents->setActiveMap(items.map->id());
        shell.documents->setActivePalette(items.palette->id());
        const QPointer<QUndoStack> stack = shell.documents->undoStack(ids.at(node));
        const int tabs = shell.tabs->count();

        actionsOf(shell)->deleteItem(ProjectTree::ProjectNode(node), ids.at(node));
        MessageDialog* dialog = actionsOf(shell)->messageDialog();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        // The header may be part of a longer label, so it is searched for in the joined texts,
        // which also serve as the failure message. The explanation below has to be a label of its
        // own, word for word.
        const QString shown = labels(dialog).join(QLatin1Char('|'));
        QVERIFY2(shown.contains(header), qPrintable(shown));
        QVERIFY(labels(dialog).contains(text));
        QVERIFY(project->palette(items.palette->id()));
        QVERIFY(project->tileSet(items.mapTiles->id()));
        QVERIFY(project->blockList(used->id()));
        QVERIFY(hasLeaf(shell, ids.at(node)));
        // The undo stack must survive too, so the refusal has to come before any clearing up
        // begins.
        QVERIFY(stack);
        QCOMPARE(shell.tabs->count(), tabs);
        QCOMPARE(shell.tileWindow->tileSet(), items.mapTiles);
        QCOMPARE(shell.paletteWindow->palette(), items.palette);
        dialog->accept();
    }

    void deletePaletteShownInTheDock()
    {
        Shell shell;
        Project* project = shell.project();
        // No sprite, tile set or image uses this palette, so its deletion is not refused.
        const QPointer<Palette> spare = project->createPalette(CreateAction::Blank, "Spare");
        shell.documents->setActivePalette(spare->id());
        QCOMPARE(shell.paletteWindow->palette(), spare);
        const QUuid id = spare->id();
        actionsOf(shell)->deleteItem(ProjectTree::PaletteNode, id);
        QVERIFY(!spare);
        // The window must let go of the deleted palette and the menu must fall back to a null id;
        // neither may keep a reference to it.
        QVERIFY(!shell.paletteWindow->palette());
        QCOMPARE(shell.menuBar->paletteMenu()->paletteId(), QUuid());
        QVERIFY(!hasLeaf(shell, id));
    }

    void deleteTileSetTakesItsBlockLists()
    {
        Shell shell;
        Project* project = shell.project();
        Items items(project);
        // A tab is opened for the first block list and not for the second, so the deletion is
        // tried on a list with a tab and on one without.
        shell.documents->setActiveBlockEditor(items.first->id());
        QVERIFY(shell.tabs->indexOfDocument(items.first->id()) != -1);
        shell.documents->setActiveTileSet(items.tiles->id());
        QCOMPARE(shell.tileWindow->tileSet(), items.tiles);
        // The stacks of the set and of both lists are watched, since deleting the set has to
        // remove all three.
        const QPointer<QUndoStack> setStack = shell.documents->undoStack(items.tiles->id());
        const QPointer<QUndoStack> firstStack = shell.documents->undoStack(items.first->id());
        const QPointer<QUndoStack> secondStack = shell.documents->undoStack(items.second->id());
        const QList<QUuid> ids = {items.tiles->id(), items.first->id(), items.second->id()};

        actionsOf(shell)->deleteItem(ProjectTree::TileSetNode, items.tiles->id());
        QVERIFY(!items.tiles);
        QVERIFY(!items.first);
        QVERIFY(!items.second);
        QCOMPARE(project->blockLists().size(), 0);
        QVERIFY(!setStack);
        QVERIFY(!firstStack);
        QVERIFY(!secondStack);
        for (const QUuid& id : ids) {
            QVERIFY(!hasLeaf(shell, id));
            QCOMPARE(shell.tabs->indexOfDocument(id), -1);
        }
        QVERIFY(!shell.tileWindow->tileSet());
        QVERIFY(!shell.picker->tileSet());
        TileMenu* menu = shell.menuBar->tileMenu();
        // The menu as a whole stays enabled so that New Tile Set can be reached; only entries that
        // need a current set are switched off.
        QVERIFY(menu->isEnabled());
        QVERIFY(entry(menu, "New Tile Set")->isEnabled());
        QVERIFY(!entry(menu, "Export")->isEnabled());
        QVERIFY(!entry(menu, "Next Tile")->isEnabled());
        // The other tile set and the map built on it must come through the deletion untouched.
        QVERIFY(hasLeaf(shell, items.mapTiles->id()));
        QVERIFY(project->map(items.map->id()));
    }

    void deleteBlockListWithItsTabOpen()
    {
        Shell shell;
        Project* project = shell.project();
        Items items(project);
        shell.documents->setActiveBlockEditor(items.first->id());
        const QPointer<QUndoStack> stack = shell.documents->undoStack(items.first->id());
        const QUuid id = items.first->id();
        actionsOf(shell)->deleteItem(ProjectTree::MapObjectsNode, id);
        QVERIFY(!items.first);
        QVERIFY(!stack);
        QCOMPARE(shell.tabs->indexOfDocument(id), -1);
        QVERIFY(!hasLeaf(shell, id));
        QVERIFY(hasLeaf(shell, items.second->id()));
        // The tile set keeps its own record of its block lists, and that has to shrink as well: of
        // Doors and Keys, only Keys is left.
        QCOMPARE(items.tiles->blockLists().size(), 1);
    }

    void deleteSpriteBankGivesTheRestToTheMaps()
    {
        Shell shell;
        Project* project = shell.project();
        Items items(project);
        const QPointer<SpriteBank> other =
            project->createSpriteBank(Brimlark::Sprite::EightBit, "Other", items.palette->id());
        // The map's page is open during the deletion, so it has to cope with a bank vanishing from
        // the project.
        shell.documents->setActiveMap(items.map->id());
        shell.documents->setActiveSpriteEditor(items.bank->id());
        QVERIFY(shell.tabs->indexOfDocument(items.bank->id()) != -1);
        // Menu and window are given the bank directly, so that the checks for null below start
        // from something that was really set.
        shell.menuBar->spriteMenu()->setSpriteBank(items.bank);
        shell.spriteWindow->setSprites(items.bank);
        const QPointer<QUndoStack> stack = shell.documents->undoStack(items.bank->id());
        const QUuid id = items.bank->id();

        actionsOf(shell)->deleteItem(ProjectTree::SpriteBankNode, id);
        QVERIFY(!items.bank);
        QVERIFY(!stack);
        QCOMPARE(shell.tabs->indexOfDocument(id), -1);
        QVERIFY(!hasLeaf(shell, id));
        QVERIFY(!shell.spriteWindow->sprites());
        QVERIFY(!shell.menuBar->spriteMenu()->spriteBank());
        QVERIFY(!entry(shell.menuBar->spriteMenu(), "Export Data")->isEnabled());
        // The map sprite dock offers the remaining bank's animations again.
        other->createAnimation();
        // The bank's own tab is closed, but the map page must stay open and the remaining bank
        // must keep its leaf.
        QVERIFY(shell.mapPage(items.map->id()));
        QVERIFY(hasLeaf(shell, other->id()));
    }

    void deleteTheOnlyMap()
    {
        Shell shell;
        Project* project = shell.project();
        const QPointer<TileSet> set = project->createTileSet("Set", {}, 16);
        const QPointer<Map> map = project->createMap("Level", set->id(), QSize(4, 4));
        shell.documents->setActiveMap(map->id());
        shell.menuBar->mapMenu()->setMap(map->id());
        const QPointer<QUndoStack> stack = shell.documents->undoStack(map->id());
        const QUuid id = map->id();
        // The tree's groups lie under its first top-level item in the order of the node numbers,
        // so the enum value doubles as the child index. The pointer stays good because the group
        // is hidden when empty, not removed.
        QTreeWidgetItem* maps = treeOf(shell)->topLevelItem(0)->child(ProjectTree::MapNode);
        QVERIFY(!maps->isHidden());

        actionsOf(shell)->deleteItem(ProjectTree::MapNode, id);
        QVERIFY(!map);
        QVERIFY(!stack);
        QCOMPARE(shell.tabs->indexOfDocument(id), -1);
        QVERIFY(maps->isHidden());
        QCOMPARE(shell.menuBar->mapMenu()->mapId(), QUuid());
        QVERIFY(!entry(shell.menuBar->mapMenu(), "Export")->isEnabled());
        // Deleting what is gone, or an image, does nothing.
        actionsOf(shell)->deleteItem(ProjectTree::MapNode, id);
        actionsOf(shell)->deleteItem(ProjectTree::ImageNode, QUuid::createUuid());
        // The tile set is not deleted along with the map that used it, nor by the two calls that
        // had nothing to delete.
        QCOMPARE(project->tileSets().size(), 1);
    }

    void journeyFromNewProjectToAMapPart()
    {
        QTemporaryDir folder;
        Shell shell;
        Project* project = shell.project();
        // An older set is current first; the new one must take its place everywhere.
        const QPointer<TileSet> older = project->createTileSet("Older", {}, 16);
        shell.documents->setActiveTileSet(older->id());
        TileMenu* tiles = shell.menuBar->tileMenu();
        entry(tiles, "New Tile Set")->trigger();
        QVERIFY(typeInto(tiles->tileSetDialog(), "Forest"));
        QVERIFY(clickButton(tiles->tileSetDialog(), "Ok"));
        QCOMPARE(project->tileSets().size(), 2);
        // New items are appended, so the last set is the one just made through the dialog and the
        // first is still "Older".
        const QPointer<TileSet> set = project->tileSets().last();
        QCOMPARE(shell.tileWindow->tileSet(), set);
        QCOMPARE(tiles->tileSetId(), set->id());
        QVERIFY(entry(tiles, "Export")->isEnabled());

        // Set up before the export so that it can catch a message box raised on the way; an empty
        // list later means that none appeared.
        MessageBoxCatcher boxes;
        entry(tiles, "Export")->trigger();
        QVERIFY(tiles->exportDialog()->isVisible());
        QFileDialog* files = tiles->exportDialog()->findChild<QFileDialog*>();
        files->setDirectory(folder.path());
        files->selectFile("forest.nxt");
        // accept() is public in QDialog but protected in QFileDialog, hence the cast; the virtual
        // call still reaches the file dialog. It only settles the file name, and the Ok below
        // completes the export.
        static_cast<QDialog*>(files)->accept();
        QVERIFY(clickButton(tiles->exportDialog(), "Ok"));
        QVERIFY(boxes.boxes().isEmpty());
        // The file holds 32 bytes per tile: the older set with its 16 tiles would give 512. The
        // next check makes sure the two counts differ, so the size proves which set was exported.
        QCOMPARE(QFileInfo(folder.filePath("forest.nxt")).size(), set->count() * 32);
        QVERIFY(set->count() != older->count());

        MapMenu* maps = shell.menuBar->mapMenu();
        entry(maps, "New Map")->trigger();
        // Only a name is typed; tile set and size are left as the dialog offers them.
        QVERIFY(typeInto(maps->mapDialog(), "Level"));
        QVERIFY(clickButton(maps->mapDialog(), "Ok"));
        QCOMPARE(project->maps().size(), 1);
        const QPointer<Map> level = project->maps().first();
        MapEditor::View* page = shell.mapPage(level->id());
        QVERIFY(page);

        level->setTile(QPoint(1, 1), {3, false, false, true, 0, true});
        level->setTile(QPoint(2, 2), {4, false, false, false, 0, true});
        auto* grid = page->findChild<MapEditor::MapGrid*>();
        QVERIFY(grid);
        // The selection covers (1, 1) to (2, 2), so tile 3 must arrive at (0, 0) and tile 4 at (1,
        // 1) of the new map.
        grid->setSelection(QRect(1, 1, 2, 2));
        QAction* toNewMap = nullptr;
        // The entry lives in one of the menus owned by the grid, so each is searched; entry()
        // gives null for those without it.
        for (QMenu* menu : grid->findChildren<QMenu*>()) {
            if (QAction* action = entry(menu, "Copy to new map")) {
                toNewMap = action;
            }
        }
        QVERIFY(toNewMap);
        // The clipboard is not filled by hand here: the entry itself has to carry the selected
        // cells and the size over to the new map.
        toNewMap->trigger();
        QCOMPARE(project->maps().size(), 2);
        const QPointer<Map> part = project->maps().last();
        QCOMPARE(part->name(), QStringLiteral("Level Part"));
        QCOMPARE(part->tileLayer()->size(), QSize(2, 2));
        QCOMPARE(part->tileLayer()->cellAt(QPoint(0, 0)).index, 3);
        QVERIFY(part->tileLayer()->cellAt(QPoint(0, 0)).mirror);
        QCOMPARE(part->tileLayer()->cellAt(QPoint(1, 1)).index, 4);
        QVERIFY(shell.mapPage(part->id()));
    }
};

// The moc output included below needs the full class definition, so it has to stay after the
// class.
QTEST_MAIN(TestProjectActions)
#include "tst_projectactions.moc"
