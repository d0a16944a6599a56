/*
 * Drives a whole application window through its signals and methods and checks that tabs, docks,
 * toolbar, Edit commands and undo stacks stay in step. Tests build a Shell, most of them fill its
 * project through Assets, and then act either by emitting a browser, dock or tab signal as a
 * user's click would, or by calling the document controller's setActive methods. The results are
 * read back from the shell's widgets, mainly by comparing ids. Undo stacks are looked up by
 * document id, with the null id standing for the scratch editor. The home directory set up in
 * init() has to exist before a Shell is built.
 */
#include "app/shellfixture.h"
#include "app/spritemenu.h"
#include "app/startup.h"
#include "app/testhome.h"
#include "app/tilemenu.h"
#include "editors/map/blockeditorview.h"
#include "editors/map/mapgrid.h"
#include "editors/pixel/imageeditorview.h"
#include "editors/pixel/spritebankview.h"
#include "model/image.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/spritebank.h"
#include "model/tileanimation.h"
#include "model/tileset.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

namespace {

// A project with two tile sets, each with a block list holding one block, a map on each, and a
// sprite bank.
struct Assets
{
    // The palette comes first because the tile sets and the bank take its id. Within one pass the
    // block list and the map take the id of the set just made, so equal indexes belong together:
    // tileSets[1], blockLists[1], blocks[1] and maps[1] all rest on "Tiles 2".
    explicit Assets(Project* project)
    {
        palette = project->createPalette(CreateAction::StandardNext, "Colours")->id();
        for (int i = 0; i < 2; ++i) {
            const QString suffix = QString::number(i + 1);
            QPointer<TileSet> set = project->createTileSet("Tiles " + suffix, palette, 256);
            tileSets << set->id();
            QPointer<MapObjects> list = project->createBlockList("Blocks " + suffix, set->id());
            blockLists << list->id();
            blocks << list->createAnimation("Block " + suffix);
            maps << project->createMap("Map " + suffix, set->id(), QSize(40, 32))->id();
        }
        bank = project->createSpriteBank(Brimlark::Sprite::EightBit, "Hero", palette)->id();
    }
    QUuid palette;
    QList<QUuid> tileSets;
    QList<QUuid> blockLists;
    // Blocks are kept as guarded pointers, not ids, because the block selector's signal carries
    // the block itself.
    QList<QPointer<TileAnimation>> blocks;
    QList<QUuid> maps;
    QUuid bank;
};

} // namespace

// Qt Test calls init() before every test function and before every row of a data-driven one, so no
// row sees files or settings that an earlier one left in its home.
class TestDocumentController : public QObject
{
    Q_OBJECT

private:
    // Lives until the next init() replaces it, so a path taken from it stays usable for the whole
    // test, even across two Shells as in reopensTheRecordedDocuments().
    std::unique_ptr<TestHome> m_home;

private slots:
    // Runs once, ahead of the first init() and so ahead of the first Shell.
    void initTestCase() { Startup::prepare(); }

    void init() { m_home = std::make_unique<TestHome>(); }

    void stacksByIdAndTheirProviders()
    {
        Shell shell;
        // The null id has a stack of its own, and asking again gives the same object. Stacks are
        // made on demand, so a fresh random id gets a different one without any document behind
        // it.
        QUndoStack* stack = shell.documents->undoStack(QUuid());
        QCOMPARE(shell.documents->undoStack(QUuid()), stack);
        const QUuid id = QUuid::createUuid();
        QVERIFY(shell.documents->undoStack(id) != stack);
        auto provider = shell.documents->dockStackProvider();
        QCOMPARE(provider(id), shell.documents->undoStack(id));
        shell.controller->close();
        // The provider is a plain lookup after the close: it answers null for an id it knew before
        // and does not make a new stack. A dock that holds on to the provider must therefore
        // accept null.
        QCOMPARE(provider(id), nullptr);
        QVERIFY(shell.documents->isClean());
    }

    void openingFromTheBrowser()
    {
        Shell shell;
        Assets assets(shell.project());
        QSignalSpy activated(shell.tabs, &DocumentTabView::MapEditorActivated);
        // One browser signal has to set off the whole chain: a tab opens, the tile dock and the
        // picker take the map's tile set, the map toolbar comes on and the map's undo stack
        // becomes the active one.
        emit shell.browser->selectedMapChanged(assets.maps[0]);
        QCOMPARE(shell.tabs->count(), 1);
        QVERIFY(shell.mapPage(assets.maps[0]));
        QCOMPARE(shell.tileWindow->tileSet()->id(), assets.tileSets[0]);
        QCOMPARE(shell.picker->tileSet()->id(), assets.tileSets[0]);
        QVERIFY(shell.mapToolBar->isEnabled());
        QVERIFY(shell.documents->undoStack(assets.maps[0])->isActive());
        QVERIFY(shell.editEnabled());

        // Again: the tab is selected, not opened twice.
        emit shell.browser->selectedSpritesChanged(assets.bank);
        QCOMPARE(shell.tabs->count(), 2);
        QCOMPARE(shell.spriteWindow->sprites()->id(), assets.bank);
        // The toolbar and the Edit commands go off with a sprite tab in front, yet the bank's undo
        // stack is active. The active stack and the Edit commands are separate states, and neither
        // can be derived from the other.
        QVERIFY(!shell.mapToolBar->isEnabled());
        QVERIFY(!shell.editEnabled());
        QVERIFY(shell.documents->undoStack(assets.bank)->isActive());
        emit shell.browser->selectedMapChanged(assets.maps[0]);
        QCOMPARE(shell.tabs->count(), 2);
        QCOMPARE(shell.tabs->currentIndex(), 0);

        emit shell.browser->selectedBlocksChanged(assets.blockLists[1]);
        QCOMPARE(shell.tabs->count(), 3);
        QVERIFY(qobject_cast<BlockEditor::View*>(shell.tabs->currentWidget()));
        // Block list 1 was built on tile set 1, so the tile dock has to move on from set 0, which
        // the map brought in.
        QCOMPARE(shell.tileWindow->tileSet()->id(), assets.tileSets[1]);
        QVERIFY(!shell.editEnabled());

        // Palettes and tile sets are edited in docks. The checks therefore look at what the dock
        // shows and whether it is active, not at the number of tabs.
        emit shell.browser->selectedPaletteChanged(assets.palette);
        QCOMPARE(shell.paletteWindow->palette()->id(), assets.palette);
        QVERIFY(shell.paletteWindow->isActive());

        emit shell.browser->selectedTileSetChanged(assets.tileSets[0]);
        QCOMPARE(shell.tileWindow->tileSet()->id(), assets.tileSets[0]);
        QVERIFY(shell.tileWindow->isActive());
    }

    void unknownIdsOpenNothing()
    {
        Shell shell;
        Assets assets(shell.project());
        // A random id and not a null one, since the null id belongs to the scratch editor and
        // would not count as unknown.
        const QUuid nothing = QUuid::createUuid();
        shell.documents->setActiveMap(nothing);
        shell.documents->setActiveBlockEditor(nothing);
        shell.documents->setActiveSpriteEditor(nothing);
        shell.documents->setActiveImageEditor(nothing);
        QCOMPARE(shell.tabs->count(), 0);
        emit shell.browser->selectedSpritesChanged(assets.bank);
        // An id that names no bank leaves the shown one.
        shell.documents->setActiveSpriteEditor(nothing);
        QCOMPARE(shell.spriteWindow->sprites()->id(), assets.bank);
        QCOMPARE(shell.tabs->count(), 1);
    }

    // Each row names the widget that gets the focus, the owner of the stack that must then be
    // active, and whether Edit is enabled and Copy still goes to the map. An empty dock has
    // nothing to undo, so the map keeps its stack. The palette dock is the mixed case: it takes
    // over the stack, but Copy stays with the map.
    void focusChoosesTheStack_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("activeOwner");
        QTest::addColumn<bool>("editEnabled");
        QTest::addColumn<bool>("copyReachesMap");
        QTest::newRow("map page") << "map"
                                  << "map" << true << true;
        QTest::newRow("tile dock with a set") << "tiles"
                                              << "tiles" << true << false;
        QTest::newRow("tile dock without a set") << "tiles-empty"
                                                 << "map" << true << true;
        QTest::newRow("sprite dock") << "sprites"
                                     << "bank" << true << false;
        QTest::newRow("palette dock") << "palette"
                                      << "palette" << true << true;
        QTest::newRow("palette dock without a palette") << "palette-empty"
                                                        << "map" << true << true;
        QTest::newRow("browser") << "browser"
                                 << "map" << true << true;
    }

    void focusChoosesTheStack()
    {
        QFETCH(QString, target);
        QFETCH(QString, activeOwner);
        QFETCH(bool, editEnabled);
        QFETCH(bool, copyReachesMap);
        Shell shell;
        // Qt gives a widget the keyboard focus only in an active window, so without this the
        // setFocus() calls below would not move it.
        QVERIFY(shell.activate());
        Assets assets(shell.project());
        shell.documents->setActiveMap(assets.maps[0]);
        shell.spriteWindow->setSprites(shell.project()->spriteBank(assets.bank));
        shell.paletteWindow->setPalette(shell.project()->palette(assets.palette));
        MapEditor::View* page = shell.mapPage(assets.maps[0]);
        // Every row starts with the map in focus and its stack active, so a different stack
        // further down can only come from the focus change under test.
        page->grid()->setFocus();
        QVERIFY(shell.documents->undoStack(assets.maps[0])->isActive());

        QWidget* focus = nullptr;
        if (target == "map") {
            focus = page->grid();
            // The grid already has the focus, and setting it again would cause no focus change.
            // Moving it to the tile dock first makes the return to the map a real one.
            shell.tileWindow->setFocus();
        } else if (target.startsWith("tiles")) {
            if (target.endsWith("empty")) {
                // Taking the set away after the map was opened gives a dock that can hold the
                // focus but has no document whose stack could be activated.
                shell.tileWindow->setTileSet(nullptr);
            }
            focus = shell.tileWindow->canvas();
        } else if (target == "sprites") {
            focus = shell.spriteWindow;
        } else if (target.startsWith("palette")) {
            if (target.endsWith("empty")) {
                shell.paletteWindow->setPalette(nullptr);
            }
            focus = shell.paletteWindow;
        } else {
            focus = shell.browser;
        }
        focus->setFocus();
        // Confirms that the focus did land on some widget; otherwise the rows that expect the
        // map's stack could pass without any focus change having been handled.
        QVERIFY(QApplication::focusWidget());

        // The activeOwner column must be one of these keys. A misspelt one would make value()
        // return a null id, and the check would then ask about the scratch editor's stack.
        const QHash<QString, QUuid> owners{{"map", assets.maps[0]},
                                           {"tiles", assets.tileSets[0]},
                                           {"bank", assets.bank},
                                           {"palette", assets.palette}};
        QVERIFY(shell.documents->undoStack(owners.value(activeOwner))->isActive());
        QCOMPARE(shell.editEnabled(), editEnabled);

        // Copy goes once to the widget that holds the Edit commands.
        page->grid()->selectAll();
        // The map has a selection in every row, including those where another dock should answer,
        // so a Copy that wrongly reached the map would show up as map data. The spy starts after
        // the selection and counts the Copy alone: a count of 2 would mean that two widgets had
        // handled it.
        QSignalSpy clipboard(QGuiApplication::clipboard(), &QClipboard::dataChanged);
        shell.editAction(QStringLiteral("Copy"))->trigger();
        QCOMPARE(clipboard.count(), 1);
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->hasFormat("brimlark-map-toNextData"),
                 copyReachesMap);
    }

    void undoOfAColourChangeInThePaletteDock()
    {
        Shell shell;
        QVERIFY(shell.activate());
        Assets assets(shell.project());
        shell.documents->setActiveMap(assets.maps[0]);
        QPointer<Palette> palette = shell.project()->palette(assets.palette);
        emit shell.browser->selectedPaletteChanged(assets.palette);
        shell.paletteWindow->setFocus();
        const QColor before = palette->colour(3);
        palette->setColour(3, QColor(0, 0, 0), false);
        // Guards the test itself: had colour 3 been black already, restoring it would prove
        // nothing.
        QVERIFY(palette->colour(3) != before);
        QVERIFY(shell.documents->undoStack(assets.palette)->canUndo());
        QAction* undo = shell.edit->actions().first();
        // Compared by its beginning only, because undo actions in Qt carry the name of the command
        // after the word.
        QVERIFY(undo->text().startsWith(QLatin1String("Undo")));
        QVERIFY(undo->isEnabled());
        undo->trigger();
        // Packed values are compared because QColor's own equality also looks at how the colour is
        // stored, which may differ for the same visible colour.
        QCOMPARE(palette->colour(3).rgba(), before.rgba());
    }

    void noTabNoEditing()
    {
        Shell shell;
        Assets assets(shell.project());
        shell.documents->setActiveMap(assets.maps[0]);
        shell.tabs->closeAll();
        QCoreApplication::processEvents();
        // QTabWidget reports -1 as the current index when no tab is left. Sending it by hand makes
        // sure the no-tab path has run, whatever closeAll() itself signalled.
        emit shell.tabs->currentChanged(-1);
        QVERIFY(!shell.editEnabled());
        QVERIFY(!shell.documents->undoStack(assets.maps[0])->isActive());
        QVERIFY(!shell.mapToolBar->isEnabled());
    }

    void cleanState()
    {
        Shell shell;
        QVERIFY(shell.documents->isClean());
        // Two stacks are needed to show that the controller is clean only while both are. An empty
        // stack counts as clean, so asking for new ones changes nothing.
        QUndoStack* first = shell.documents->undoStack(QUuid::createUuid());
        QUndoStack* second = shell.documents->undoStack(QUuid::createUuid());
        QVERIFY(shell.documents->isClean());
        first->push(new QUndoCommand(QStringLiteral("one")));
        QVERIFY(!shell.documents->isClean());
        // Undo brings the stack back to its clean position, index 0, so the controller is clean
        // again although the command can still be redone.
        first->undo();
        QVERIFY(shell.documents->isClean());
        first->redo();
        second->push(new QUndoCommand(QStringLiteral("two")));
        // Both stacks stand at index 1 here, and that becomes their clean position. Undoing the
        // second takes it to 0, which is now a change, even though 0 was the clean position
        // before.
        shell.documents->setClean();
        QVERIFY(shell.documents->isClean());
        second->undo();
        QVERIFY(!shell.documents->isClean());
        // The close drops the stacks along with their unsaved state, so the undone command above
        // no longer counts.
        shell.controller->close();
        QVERIFY(shell.documents->isClean());
    }

    void removeUndoStack()
    {
        Shell shell;
        const QUuid id = QUuid::createUuid();
        QPointer<QUndoStack> stack = shell.documents->undoStack(id);
        stack->push(new QUndoCommand(QStringLiteral("one")));
        shell.documents->removeUndoStack(id);
        // The guarded pointer is null straight after the call, with no event loop in between, so
        // the stack is deleted at once. Raw pointers to it must not be kept across
        // removeUndoStack().
        QVERIFY(!stack);
        QVERIFY(shell.documents->isClean());
        // Removing an id that has no stack is allowed. Asking for the removed id afterwards gives
        // a new stack with an empty history, not the old command.
        shell.documents->removeUndoStack(QUuid::createUuid());
        QVERIFY(shell.documents->undoStack(id)->count() == 0);
    }

    void mapHistoryOutlivesItsTab()
    {
        Shell shell;
        Assets assets(shell.project());
        shell.documents->setActiveMap(assets.maps[0]);
        // A raw pointer is enough because a map's stack has to survive the closing of its tab.
        // Images behave the other way round, see imageHistoryGoesWithItsTab().
        QUndoStack* stack = shell.documents->undoStack(assets.maps[0]);
        stack->push(new QUndoCommand(QStringLiteral("edit")));
        shell.tabs->closeDocument(assets.maps[0]);
        shell.documents->setActiveMap(assets.maps[0]);
        QCOMPARE(shell.documents->undoStack(assets.maps[0]), stack);
        QCOMPARE(stack->count(), 1);
    }

    void picksReachOnlyTheCurrentMap()
    {
        Shell shell;
        Assets assets(shell.project());
        shell.documents->setActiveMap(assets.maps[0]);
        shell.documents->setActiveMap(assets.maps[1]);
        MapEditor::View* a = shell.mapPage(assets.maps[0]);
        MapEditor::View* b = shell.mapPage(assets.maps[1]);
        // The first map's tile and tool are noted before anything is picked, so the later checks
        // mean "unchanged" and do not depend on the defaults of a new page.
        const int aTile = a->grid()->currentTileIndex();
        const Brimlark::ToolButton aMode = a->grid()->mode();

        shell.picker->setSelectedIndex(5);
        QCOMPARE(b->grid()->currentTileIndex(), 5);
        QCOMPARE(a->grid()->currentTileIndex(), aTile);

        // Choosing a sprite, and below it a block, also switches the tool of the current page. A
        // signal that reached all open pages would show here as a changed tool on the map behind.
        emit shell.mapSprites->spriteChosen(assets.bank, 0);
        QCOMPARE(b->grid()->mode(), Brimlark::Ui::PlaceSprite);
        QCOMPARE(a->grid()->mode(), aMode);

        emit shell.blockSelector->selectedItemChanged(assets.blocks[1]);
        QCOMPARE(b->grid()->currentTileAnimation(), assets.blocks[1]);
        QCOMPARE(b->grid()->mode(), Brimlark::Ui::PlaceAnim);
        QVERIFY(!a->grid()->currentTileAnimation());

        // Switching away and back re-points the docks but keeps each page's tool and block.
        shell.tabs->setCurrentIndex(shell.tabs->indexOf(a));
        // The picker is shared by both maps and follows the tab, whereas tool and block belong to
        // the page. Going to the first map and back moves the picker from set 1 to set 0 and back
        // to 1, while the second map still has its block tool.
        QCOMPARE(shell.picker->tileSet()->id(), assets.tileSets[0]);
        QCOMPARE(a->grid()->mode(), aMode);
        shell.tabs->setCurrentIndex(shell.tabs->indexOf(b));
        QCOMPARE(b->grid()->mode(), Brimlark::Ui::PlaceAnim);
        QCOMPARE(b->grid()->currentTileAnimation(), assets.blocks[1]);
        QCOMPARE(shell.picker->tileSet()->id(), assets.tileSets[1]);
    }

    void pickedTileReachesPickerAndTileEditor()
    {
        Shell shell;
        Assets assets(shell.project());
        shell.documents->setActiveMap(assets.maps[0]);
        MapEditor::View* page = shell.mapPage(assets.maps[0]);
        // Tile 4 is only a starting point that differs from the expected result, so the move to
        // tile 1 is visible.
        shell.tileWindow->setTileIndex(4);
        // Maps count tiles from 0 and the tile editor counts from 1, so the picked index 0 must
        // arrive as tile 1.
        emit page->tilePicked(0);
        QCOMPARE(shell.tileWindow->currentTile(), 1);
    }

    void pickerDoubleClickAlwaysReachesTheTileEditor()
    {
        Shell shell;
        Assets assets(shell.project());
        shell.documents->setActiveTileSet(assets.tileSets[0]);
        // This signal already carries the editor's number, so 7 stays 7; adding one, as for
        // tilePicked(), would open the wrong tile.
        emit shell.picker->tileDoubleClicked(7);
        QCOMPARE(shell.tileWindow->currentTile(), 7);
        // Switching between the maps makes the controller point its docks at another page several
        // times. The double click has to get through afterwards just as it did with no map open.
        shell.documents->setActiveMap(assets.maps[0]);
        shell.documents->setActiveMap(assets.maps[1]);
        shell.documents->setActiveMap(assets.maps[0]);
        emit shell.picker->tileDoubleClicked(9);
        QCOMPARE(shell.tileWindow->currentTile(), 9);
    }

    void mapDocksSwitchTheMapTool()
    {
        Shell shell;
        Assets assets(shell.project());
        shell.documents->setActiveMap(assets.maps[0]);
        MapEditor::View* page = shell.mapPage(assets.maps[0]);
        const Brimlark::ToolButton mode = page->grid()->mode();
        // A page that started with one of these two tools would make the checks below pass or fail
        // for the wrong reason.
        QVERIFY(mode != Brimlark::Ui::PlaceAnim && mode != Brimlark::Ui::PlaceSprite);

        // Reset Layout shows both map docks: no tool change.
        shell.mapSprites->close();
        shell.blockSelector->close();
        emit shell.menuBar->viewMenu()->resetLayout();
        // Lets the dock changes of the reset be delivered before the tool is read; a tool switch
        // they triggered would otherwise go unnoticed.
        QCoreApplication::processEvents();
        QCOMPARE(page->grid()->mode(), mode);

        // The user brings the map sprite dock forward.
        shell.mapSprites->raise();
        QCoreApplication::processEvents();
        QCOMPARE(page->grid()->mode(), Brimlark::Ui::PlaceSprite);
        shell.blockSelector->raise();
        QCoreApplication::processEvents();
        QCOMPARE(page->grid()->mode(), Brimlark::Ui::PlaceAnim);
    }

    void preferencesReachOnlyLaterMaps()
    {
        Shell shell;
        Assets assets(shell.project());
        shell.documents->setActiveMap(assets.maps[0]);
        MapEditor::View* first = shell.mapPage(assets.maps[0]);
        const int zoom = first->grid()->viewMetrics().zoom();
        PreferencesDialog* preferences = shell.window->findChild<PreferencesDialog*>();
        // The new zoom must differ from the one in use: 4 if the first map shows 3, otherwise 3.
        // With an equal value the last check could not tell whether the open map was left alone.
        QJsonObject mapEditor{{"gridSize", 16}, {"defaultZoom", zoom == 3 ? 4 : 3}};
        preferences->fromJson(QJsonDocument(QJsonObject{{"mapEditor", mapEditor}}));
        shell.documents->setActiveMap(assets.maps[1]);
        MapEditor::View* second = shell.mapPage(assets.maps[1]);
        QCOMPARE(second->grid()->viewMetrics().zoom(), zoom == 3 ? 4 : 3);
        // The page's tile size comes from the gridSize preference, read when the second map's page
        // is made.
        QCOMPARE(second->grid()->viewMetrics().tileSize(), 16);
        QCOMPARE(first->grid()->viewMetrics().zoom(), zoom);
    }

    void reopensTheRecordedDocuments()
    {
        const QString file = m_home->filePath("demo.brimlark");
        QList<QUuid> maps;
        QUuid blocks;
        {
            // The inner scope destroys this Shell before the next one opens the file, so the
            // second half depends only on what was saved. The ids are copied out because Assets
            // goes with it.
            Shell shell;
            Assets assets(shell.project());
            maps = assets.maps;
            blocks = assets.blockLists[0];
            QPointer<Image> image = shell.project()->createImage(
                Brimlark::ImageMode::Layer2_256x192, "Picture", assets.palette);
            // Only the two maps and the block list are expected back, in this order. The image,
            // the empty entry and the random id must be passed over without stopping the ones
            // after them.
            const QStringList recorded{maps[1].toString(), image->id().toString(),
                                       blocks.toString(),  maps[0].toString(),
                                       QString(),          QUuid::createUuid().toString()};
            // After the window has recorded its (empty) tabs.
            Project* project = shell.project();
            // Qt calls slots in the order they were connected, so this one runs after those the
            // window made earlier and its list is what gets written. With the project as context,
            // the connection ends when the project does.
            connect(shell.controller, &ProjectController::aboutToSave, project,
                    [project, recorded] { project->setOpenDocuments(recorded); });
            // Answers the question for a path that save() asks of a project without one, so no
            // file dialog is needed.
            shell.controller->setSavePathQuestion([file] { return file; });
            QVERIFY(shell.controller->save());
        }
        Shell shell(false);
        shell.controller->openProject(file);
        QVERIFY(shell.project());
        QCOMPARE(shell.tabs->count(), 3);
        QCOMPARE(shell.tabs->openDocumentIds(),
                 (QStringList{maps[1].toString(), blocks.toString(), maps[0].toString()}));
        // The last entry that could be opened ends up in front. Three tabs give index 2, which is
        // maps[0], and the picker has to match that map's tile set.
        QCOMPARE(shell.tabs->currentIndex(), 2);
        QCOMPARE(shell.picker->tileSet()->id(), shell.project()->map(maps[0])->tileSetId());
    }

    void savingRecordsTheOpenTabs()
    {
        const QString file = m_home->filePath("tabs.brimlark");
        Shell shell;
        Assets assets(shell.project());
        shell.documents->setActiveMap(assets.maps[0]);
        shell.documents->setActiveSpriteEditor(assets.bank);
        shell.controller->setSavePathQuestion([file] { return file; });
        QVERIFY(shell.controller->save());
        // The list follows the order of the tabs, and save() updates it without the test calling
        // setOpenDocuments().
        QCOMPARE(shell.project()->openDocuments(),
                 (QStringList{assets.maps[0].toString(), assets.bank.toString()}));
    }

    void closingTheProjectLeavesNothingBehind()
    {
        Shell shell;
        Assets assets(shell.project());
        shell.documents->setActiveMap(assets.maps[0]);
        shell.documents->setActiveBlockEditor(assets.blockLists[1]);
        shell.documents->setActiveSpriteEditor(assets.bank);
        // Together with the tabs above, this puts a document into each dock checked below, and the
        // pushed command leaves unsaved work. Empty docks and a clean state after the close then
        // mean something.
        emit shell.browser->selectedPaletteChanged(assets.palette);
        shell.documents->undoStack(assets.maps[0])->push(new QUndoCommand("edit"));
        shell.controller->close();
        QCOMPARE(shell.tabs->count(), 0);
        // The close must not leave the tab view disabled, or nothing could be opened in the next
        // project.
        QVERIFY(shell.tabs->isEnabled());
        QVERIFY(!shell.tileWindow->tileSet());
        QVERIFY(!shell.spriteWindow->sprites());
        QVERIFY(!shell.paletteWindow->palette());
        QVERIFY(!shell.picker->tileSet());
        QVERIFY(!shell.mapToolBar->isEnabled());
        QVERIFY(!shell.editEnabled());
        QVERIFY(shell.documents->isClean());
        QVERIFY(!shell.browser->isActive());
    }
    void scratchCheckMarkFollowsTheTab()
    {
        Shell shell;
        ViewMenu* view = shell.menuBar->viewMenu();
        QAction* scratch = nullptr;
        // The entry sits one level down, in the "Window" submenu. If either text changes, scratch
        // stays null and the check after the loop stops the test before it is used.
        for (QAction* action : view->actions()) {
            if (action->menu() && action->text() == QLatin1String("Window")) {
                scratch = entry(action->menu(), QStringLiteral("Scratch Image Editor"));
            }
        }
        QVERIFY(scratch);
        QVERIFY(scratch->isEnabled());
        QSignalSpy toggled(view, &ViewMenu::toggleScratch);
        scratch->trigger();
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(shell.tabs->count(), 1);
        // Closing by the tab's own button has to clear the check mark too, or the next trigger
        // would untick the entry when it should open the editor.
        emit shell.tabs->tabCloseRequested(0);
        QVERIFY(!scratch->isChecked());
        scratch->trigger();
        QVERIFY(scratch->isChecked());
        shell.controller->close();
        QVERIFY(!scratch->isChecked());
        QVERIFY(!scratch->isEnabled());
        // Only the two triggers count. Clearing the mark because the tab or the project was closed
        // must not send toggleScratch, which would act on the editor a second time.
        QCOMPARE(toggled.count(), 2);
    }

    void imageHistoryGoesWithItsTab()
    {
        Shell shell;
        Assets assets(shell.project());
        QPointer<Image> image = shell.project()->createImage(Brimlark::ImageMode::Layer2_256x192,
                                                             "Picture", assets.palette);
        // A new image opens at once.
        QCOMPARE(shell.tabs->count(), 1);
        QVERIFY(qobject_cast<ImageEditor::View*>(shell.tabs->currentWidget()));
        // Guarded, so that the deletion of the stack together with the tab can be seen below.
        QPointer<QUndoStack> stack = shell.documents->undoStack(image->id());
        QVERIFY(stack->isActive());
        QVERIFY(shell.editEnabled());
        stack->push(new QUndoCommand(QStringLiteral("edit")));
        shell.tabs->closeDocument(image->id());
        QVERIFY(!stack);
        shell.documents->setActiveImageEditor(image->id());
        QCOMPARE(shell.tabs->count(), 1);
        // Opening the image again starts a new history, since the pushed command went with the old
        // stack.
        QCOMPARE(shell.documents->undoStack(image->id())->count(), 0);
        QCOMPARE(shell.paletteWindow->palette()->id(), assets.palette);
    }

    void scratchEditorTab()
    {
        Shell shell;
        Assets assets(shell.project());
        QPointer<Palette> scratchPalette = shell.project()->palette(assets.palette);
        shell.project()->setScratchPalette(scratchPalette);
        // With a bank in front Swap Palette is enabled. That gives the scratch tab something to
        // switch off, and the palette dock has to change to the scratch palette at the same
        // moment.
        emit shell.browser->selectedSpritesChanged(assets.bank);
        QAction* swap = entry(shell.menuBar->spriteMenu(), QStringLiteral("Swap Palette"));
        QVERIFY(swap->isEnabled());
        shell.tabs->setScratchEditorVisible(true);
        QCOMPARE(shell.paletteWindow->palette(), scratchPalette);
        QVERIFY(!swap->isEnabled());
        QVERIFY(shell.documents->undoStack(QUuid())->isActive());
        QVERIFY(shell.editEnabled());

        // Edits are kept in the project.
        QImage picture = shell.tabs->scratchEditor()->image();
        QVERIFY(!picture.isNull());
        picture.setPixel(1, 1, 6);
        // image() gives a QImage, which is a value: setPixel() alters only the local picture. The
        // signal is what carries the edit into the project.
        emit shell.tabs->scratchEditor()->imageChanged(picture);
        QCOMPARE(shell.project()->scratchImage().pixelIndex(1, 1), 6);
        shell.tabs->closeDocument(QUuid());
        // Both tabs are still there, because closeDocument() ignores the null id even though it
        // belongs to the scratch editor.
        QCOMPARE(shell.tabs->count(), 2);
    }

    void tilesMenuFollowsTheTileSet()
    {
        Shell shell;
        Assets assets(shell.project());
        TileMenu* menu = shell.menuBar->tileMenu();
        shell.documents->setActiveTileSet(assets.tileSets[1]);
        QVERIFY(menu->isEnabled());
        QVERIFY(entry(menu, QStringLiteral("Export"))->isEnabled());
        // An unknown tile set empties the dock, unlike an unknown bank, which leaves the shown
        // one. The menu as a whole must stay enabled then, since a new set is made from it; only
        // entries that need a set go off.
        shell.documents->setActiveTileSet(QUuid::createUuid());
        QVERIFY(menu->isEnabled());
        QVERIFY(entry(menu, QStringLiteral("New Tile Set"))->isEnabled());
        QVERIFY(!entry(menu, QStringLiteral("Export"))->isEnabled());
        QVERIFY(!shell.tileWindow->tileSet());
    }

    void nextAndPreviousTile_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("shown");
        QTest::newRow("next") << 3 << true << 4;
        // The sets hold 256 tiles, numbered from 1 in the editor, so 256 is the last. Stepping
        // stops at both ends and does not wrap round.
        QTest::newRow("next on the last") << 256 << true << 256;
        QTest::newRow("previous") << 3 << false << 2;
        QTest::newRow("previous on the second") << 2 << false << 1;
        QTest::newRow("previous on the first") << 1 << false << 1;
    }

    void nextAndPreviousTile()
    {
        QFETCH(int, start);
        QFETCH(bool, next);
        QFETCH(int, shown);
        Shell shell;
        Assets assets(shell.project());
        shell.documents->setActiveTileSet(assets.tileSets[0]);
        shell.tileWindow->setTileIndex(start);
        // Connected after the starting tile is set, so only the step itself is counted.
        QSignalSpy picked(shell.picker, &TilePickerTool::selectedTileChanged);
        entry(shell.menuBar->tileMenu(), next ? "Next Tile" : "Previous Tile")->trigger();
        QCOMPARE(shell.tileWindow->currentTile(), shown);
        // The picker reports once in every row, also at the ends where the tile stays the same. It
        // counts from 0, so tile 4 is reported as 3 and tile 256 as 255.
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.first().first().toInt(), shown - 1);
    }

    // Every kind of document open and edited, then the project closed or the program quit.
    void closingWithEveryKindOpenAndEdited_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("close the project") << false;
        QTest::newRow("quit") << true;
    }

    void closingWithEveryKindOpenAndEdited()
    {
        QFETCH(bool, quit);
        // Held by a pointer so that the quit row can destroy the window in the middle of the test,
        // with everything still open.
        auto shell = std::make_unique<Shell>();
        Project* project = shell->project();
        Assets assets(project);
        QPointer<Image> image =
            project->createImage(Brimlark::ImageMode::Layer2_256x192, "Picture", assets.palette);
        shell->documents->setActiveMap(assets.maps[0]);
        shell->documents->setActiveMap(assets.maps[1]);
        shell->documents->setActiveBlockEditor(assets.blockLists[0]);
        shell->documents->setActiveSpriteEditor(assets.bank);
        emit shell->browser->selectedPaletteChanged(assets.palette);
        shell->tabs->setScratchEditorVisible(true);
        // The image opened its tab when it was created; two maps, a block list, the bank and the
        // scratch editor make six. The palette is in its dock and has no tab.
        QCOMPARE(shell->tabs->count(), 6);

        project->palette(assets.palette)->setColour(5, QColor(255, 0, 0), false);
        QPointer<TileSet> tiles = project->tileSet(assets.tileSets[0]);
        // The insertion has to stand between these two calls, and the closing one supplies the
        // name of the change.
        tiles->beginStructureChange();
        tiles->insertTile(0);
        tiles->endStructureChange(QStringLiteral("Insert Tile"));
        project->blockList(assets.blockLists[0])->createAnimation("More");
        QImage picture = shell->tabs->scratchEditor()->image();
        picture.setPixel(0, 0, 3);
        emit shell->tabs->scratchEditor()->imageChanged(picture);
        auto* imagePage = qobject_cast<ImageEditor::View*>(
            shell->tabs->widget(shell->tabs->indexOfDocument(image->id())));
        QVERIFY(imagePage);
        emit imagePage->imageChanged(imagePage->image());
        QVERIFY(!shell->documents->isClean());
        // Runs whatever the edits have queued, so that the teardown starts from a settled window.
        QCoreApplication::processEvents();

        if (quit) {
            // Nothing can be checked after this; the row passes if the window and the edited
            // project come down together without a crash.
            shell.reset();
            return;
        }
        QPointer<Map> map = project->map(assets.maps[0]);
        shell->controller->close();
        // The close deletes the project's documents, not just their tabs.
        QVERIFY(!map);
        QCOMPARE(shell->tabs->count(), 0);
        QVERIFY(shell->documents->isClean());
        // Gives calls still queued at the close the chance to run now, when the documents they
        // might refer to are gone.
        QCoreApplication::processEvents();
        // Without a project the scratch editor still works.
        shell->tabs->setScratchEditorVisible(true);
        // The edit that went into the project before now has none to go to, and the receiver has
        // to cope with that.
        emit shell->tabs->scratchEditor()->imageChanged(picture);
        shell.reset();
    }
};

// The test class is declared in this source file, so its moc output must be included below or the
// Q_OBJECT members would have no definitions.
QTEST_MAIN(TestDocumentController)
#include "tst_documentcontroller.moc"
