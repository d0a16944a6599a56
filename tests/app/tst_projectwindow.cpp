/*
 * Drives a dock that shows a project as a tree and checks the items and signals that come out of
 * it. A test builds its own Fixture, usually fills the Project in it, then hands that project to
 * the window with setProject. From there it edits items, opens context menus, double clicks or
 * calls the window directly. Under the single root sit six fixed groups, one for each kind, whose
 * node values double as child indexes, and leaves carry the id of their asset in Qt::UserRole.
 * Groups are hidden rather than removed, so tests ask separately what exists and what is shown.
 */
#include "app/projecttree.h"
#include "app/projectwindow.h"
#include "app/treehelpers.h"
#include "model/image.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spritebank.h"
#include "model/tileset.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

namespace {

// The texts of the item's visible children.
QStringList shownChildren(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i) {
        // isHidden tells the item's own hidden state, so children of a collapsed item still count
        // as shown.
        if (!item->child(i)->isHidden()) {
            texts << item->child(i)->text(0);
        }
    }
    return texts;
}

// Includes hidden children, so a position in the result equals the child index. Tests rely on this
// when they read the result with at(ProjectTree::MapNode).
QStringList childTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i) {
        texts << item->child(i)->text(0);
    }
    return texts;
}

// Member order matters here. Members are destroyed in reverse, so the dock goes first and takes
// itself out of the main window, which would otherwise try to delete a child that is not on the
// heap. The project goes after both, so it outlives the window that was given a pointer to it.
struct Fixture
{
    Fixture()
    {
        project.setName(QStringLiteral("Demo"));
        // The main window takes ownership of the central widget, so nothing here deletes it.
        main.setCentralWidget(new QWidget);
        main.addDockWidget(Qt::LeftDockWidgetArea, &window);
        main.resize(600, 500);
        main.show();
        main.activateWindow();
        // Runs the event loop until the window is active or the wait times out. A timeout yields
        // false and does not fail the test at this point.
        active = QTest::qWaitForWindowActive(&main);
    }
    bool active = false;
    Project project;
    QMainWindow main;
    ProjectWindow window{&main};
    QTreeWidget* tree() { return window.tree(); }
    // Gives null for a tree without a top level item, and group() would then dereference null.
    QTreeWidgetItem* root() { return tree()->topLevelItem(0); }
    // Uses the node value directly as a child index, which holds only while the groups keep their
    // fixed order below the root.
    QTreeWidgetItem* group(int kind) { return root()->child(kind); }
};

} // namespace

// Qt Test runs the private slots as tests, in the order they are declared. A slot ending in _data
// is not a test but supplies the rows for the slot of the same name.
class TestProjectWindow : public QObject
{
    Q_OBJECT

private slots:
    // No setProject call is made here, so the window has to report itself inactive.
    void startsWithThePlaceholder()
    {
        Fixture f;
        QCOMPARE(f.window.objectName(), QStringLiteral("ProjectWindow"));
        QCOMPARE(f.window.windowTitle(), QStringLiteral("Project"));
        QVERIFY(!f.window.isActive());
        QCOMPARE(f.window.allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        QVERIFY(f.tree()->isHeaderHidden());
        QCOMPARE(f.tree()->focusPolicy(), Qt::NoFocus);
    }

    void emptyProjectShowsOnlyTheRoot()
    {
        Fixture f;
        f.window.setProject(&f.project);
        QVERIFY(f.window.isActive());
        QCOMPARE(f.tree()->topLevelItemCount(), 1);
        QCOMPARE(f.root()->text(0), QStringLiteral("Demo"));
        // The six groups exist even for an empty project. They are listed here and yet missing
        // from shownChildren below, because they are hidden.
        QCOMPARE(childTexts(f.root()),
                 (QStringList{"Palettes", "Tile Sets", "Objects", "Sprites", "Maps", "Images"}));
        QVERIFY(shownChildren(f.root()).isEmpty());
        // On a group the user role holds its kind as an integer, equal to its child index. On a
        // leaf the same role holds a QUuid, so code reading it must know which sort of item it
        // has.
        for (int kind = 0; kind < 6; ++kind) {
            QCOMPARE(f.group(kind)->data(0, Qt::UserRole).toInt(), kind);
        }
        QCOMPARE(f.group(ProjectTree::MapNode)->foreground(0).color(),
                 QColor(Qt::cyan).lighter(150));
    }

    // Works in two halves: what is created before setProject tests the initial fill, what is
    // created after it tests that the tree follows the project's own changes.
    void fillsFromTheProjectAndFollowsCreation()
    {
        Fixture f;
        const QUuid palette = f.project.createPalette(CreateAction::StandardNext, "Pal")->id();
        const QUuid zeta = f.project.createTileSet("Zeta", palette, 256)->id();
        f.project.createTileSet("Alpha", palette, 256);
        f.project.createBlockList("Blocks", zeta);
        f.window.setProject(&f.project);
        // The palette group already has a leaf, as the count below shows, but it stays hidden
        // while Tile Sets appears.
        QCOMPARE(shownChildren(f.root()), (QStringList{"Tile Sets"}));
        // Zeta was created first, so Alpha in front shows that leaves are sorted by name and not
        // by creation.
        QCOMPARE(childTexts(f.group(ProjectTree::TileSetNode)), (QStringList{"Alpha", "Zeta"}));
        // A block list hangs below the leaf of its tile set, not in the group for map objects.
        QCOMPARE(childTexts(leafNamed(f.tree(), "Zeta")), (QStringList{"Blocks"}));
        QCOMPARE(f.group(ProjectTree::PaletteNode)->childCount(), 1);

        // Created in reverse order on purpose, so a tree that merely appended new leaves would
        // fail the comparison below.
        f.project.createMap("Level 2", zeta, QSize(40, 32));
        f.project.createMap("Level 1", zeta, QSize(40, 32));
        f.project.createSpriteBank(Brimlark::Sprite::EightBit, "Hero", palette);
        f.project.createPalette(CreateAction::StandardNext, "Second");
        f.project.createBlockList("More", zeta);
        QCOMPARE(shownChildren(f.root()), (QStringList{"Tile Sets", "Sprites", "Maps"}));
        QCOMPARE(childTexts(f.group(ProjectTree::MapNode)), (QStringList{"Level 1", "Level 2"}));
        QVERIFY(f.group(ProjectTree::MapNode)->isExpanded());
        QCOMPARE(f.group(ProjectTree::PaletteNode)->childCount(), 2);
        QVERIFY(f.group(ProjectTree::PaletteNode)->isHidden());
        QCOMPARE(childTexts(leafNamed(f.tree(), "Zeta")), (QStringList{"Blocks", "More"}));
        // Two block lists exist by now, both below Zeta, so their own group has no leaves and
        // remains hidden.
        QCOMPARE(f.group(ProjectTree::MapObjectsNode)->childCount(), 0);
        QVERIFY(f.group(ProjectTree::MapObjectsNode)->isHidden());
        const QTreeWidgetItem* hero = leafNamed(f.tree(), "Hero");
        QVERIFY(hero->flags() & Qt::ItemIsEditable);
        QCOMPARE(hero->data(0, Qt::UserRole).toUuid(), f.project.spriteBanks().first()->id());
    }

    void renameSortsAndRenamesTheAsset()
    {
        Fixture f;
        const QUuid tiles = f.project.createTileSet("Tiles", QUuid(), 256)->id();
        // The map is held by pointer because the rename below moves its leaf, after which child(0)
        // is B.
        QPointer<Map> a = f.project.createMap("A", tiles, QSize(40, 32));
        f.project.createMap("B", tiles, QSize(40, 32));
        f.project.createMap("C", tiles, QSize(40, 32));
        f.window.setProject(&f.project);
        QTreeWidgetItem* group = f.group(ProjectTree::MapNode);
        QCOMPARE(childTexts(group), (QStringList{"A", "B", "C"}));
        // Setting the text stands in for a finished edit. It must do two things: move the leaf,
        // from A, B, C to B, C, D, and pass the new name on to the map.
        group->child(0)->setText(0, QStringLiteral("D"));
        QCOMPARE(childTexts(group), (QStringList{"B", "C", "D"}));
        QCOMPARE(a->name(), QStringLiteral("D"));
        // The groups keep their places.
        QCOMPARE(childTexts(f.root()).at(ProjectTree::MapNode), QStringLiteral("Maps"));
    }

    void renameFromTheContextMenuOpensAnEditor()
    {
        Fixture f;
        QPointer<TileSet> tiles = f.project.createTileSet("Tiles", QUuid(), 256);
        f.project.createBlockList("Blocks", tiles->id());
        f.window.setProject(&f.project);
        // Checked beforehand so that the editor found later can only come from the menu entry.
        QVERIFY(!f.tree()->findChild<QLineEdit*>());
        contextMenuAt(f.tree(), leafNamed(f.tree(), "Blocks"), QStringLiteral("Rename"));
        auto* editor = f.tree()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("Blocks"));
    }

    void groupChangesAreNoRename()
    {
        Fixture f;
        f.project.createTileSet("Tiles", QUuid(), 256);
        f.window.setProject(&f.project);
        // Changes a group's text, not a leaf's. If that sorted the groups as a leaf rename sorts
        // leaves, AAA would move from index 5 to index 0 and push Palettes away.
        f.group(ProjectTree::ImageNode)->setText(0, QStringLiteral("AAA"));
        QCOMPARE(childTexts(f.root()).at(ProjectTree::PaletteNode), QStringLiteral("Palettes"));
        QCOMPARE(f.root()->child(ProjectTree::ImageNode)->text(0), QStringLiteral("AAA"));
    }

    // Calls removeItem on the window without deleting anything from the project, so only the
    // tree's own handling is tested. A group must vanish with its last leaf but stay while one
    // remains.
    void removals()
    {
        Fixture f;
        const QUuid palette = f.project.createPalette(CreateAction::StandardNext, "Pal")->id();
        const QUuid tiles = f.project.createTileSet("Tiles", palette, 256)->id();
        const QUuid blocks = f.project.createBlockList("Blocks", tiles)->id();
        const QUuid one = f.project.createMap("One", tiles, QSize(40, 32))->id();
        const QUuid two = f.project.createMap("Two", tiles, QSize(40, 32))->id();
        f.window.setProject(&f.project);

        f.window.removeItem(ProjectTree::MapNode, one);
        QCOMPARE(childTexts(f.group(ProjectTree::MapNode)), (QStringList{"Two"}));
        QVERIFY(!f.group(ProjectTree::MapNode)->isHidden());
        f.window.removeItem(ProjectTree::MapNode, two);
        QVERIFY(f.group(ProjectTree::MapNode)->isHidden());

        // The block list is removed under its own kind although its leaf sits below Tiles. The
        // tile set keeps its place and its group stays visible.
        f.window.removeItem(ProjectTree::MapObjectsNode, blocks);
        QCOMPARE(leafNamed(f.tree(), "Tiles")->childCount(), 0);
        QVERIFY(!f.group(ProjectTree::TileSetNode)->isHidden());

        // Leaves one palette behind after the removal, to show that a palette group with content
        // is still hidden.
        f.project.createPalette(CreateAction::StandardNext, "Other");
        f.window.removeItem(ProjectTree::PaletteNode, palette);
        QCOMPARE(childTexts(f.group(ProjectTree::PaletteNode)), (QStringList{"Other"}));
        QVERIFY(f.group(ProjectTree::PaletteNode)->isHidden());
    }

    void doubleClicksByKind_data()
    {
        QTest::addColumn<QString>("leaf");
        // Holds the text made by SIGNAL(), which lets a row name a signal as data and be compared
        // with the list in the test.
        QTest::addColumn<QByteArray>("signal");
        QTest::newRow("tile set") << "Tiles" << QByteArray(SIGNAL(selectedTileSetChanged(QUuid)));
        QTest::newRow("blocks") << "Blocks" << QByteArray(SIGNAL(selectedBlocksChanged(QUuid)));
        QTest::newRow("map") << "Map" << QByteArray(SIGNAL(selectedMapChanged(QUuid)));
        QTest::newRow("sprites") << "Hero" << QByteArray(SIGNAL(selectedSpritesChanged(QUuid)));
        QTest::newRow("image") << "Picture" << QByteArray(SIGNAL(selectedImageChanged(QUuid)));
    }

    void doubleClicksByKind()
    {
        QFETCH(QString, leaf);
        QFETCH(QByteArray, signal);
        Fixture f;
        const QUuid palette = f.project.createPalette(CreateAction::StandardNext, "Pal")->id();
        const QUuid tiles = f.project.createTileSet("Tiles", palette, 256)->id();
        // Every row gets one leaf of each kind, so a double click reported under the wrong kind
        // has a spy that would notice it.
        f.project.createBlockList("Blocks", tiles);
        f.project.createMap("Map", tiles, QSize(40, 32));
        f.project.createSpriteBank(Brimlark::Sprite::FourBit, "Hero", palette);
        f.project.createImage(Brimlark::ImageMode::Layer2_256x192, "Picture", palette);
        f.window.setProject(&f.project);

        const QList<QByteArray> all = {
            SIGNAL(selectedPaletteChanged(QUuid)), SIGNAL(selectedTileSetChanged(QUuid)),
            SIGNAL(selectedBlocksChanged(QUuid)),  SIGNAL(selectedSpritesChanged(QUuid)),
            SIGNAL(selectedMapChanged(QUuid)),     SIGNAL(selectedImageChanged(QUuid))};
        // A QSignalSpy cannot be copied, so the list keeps shared pointers to the spies.
        QList<std::shared_ptr<QSignalSpy>> spies;
        for (const QByteArray& s : all) {
            spies << std::make_shared<QSignalSpy>(&f.window, s.constData());
        }
        QTreeWidgetItem* item = leafNamed(f.tree(), leaf);
        doubleClick(f.tree(), item);
        for (int i = 0; i < all.size(); ++i) {
            // The matching signal must come exactly once and the other five not at all. For the
            // row "blocks" only the spy at index 2 may count 1.
            QCOMPARE(spies[i]->count(), all[i] == signal ? 1 : 0);
        }
        // The signal's single argument must be the id stored on the clicked leaf.
        QCOMPARE(spies[all.indexOf(signal)]->first().first().toUuid(),
                 item->data(0, Qt::UserRole).toUuid());
    }

    void doubleClickOnRootOrGroupDoesNothing()
    {
        Fixture f;
        f.project.createTileSet("Tiles", QUuid(), 256);
        f.window.setProject(&f.project);
        // Watches the tree itself and not the window, so the click must already be dropped there.
        QSignalSpy spy(f.window.tree(), &ProjectTree::itemDoubleClicked);
        QTreeWidgetItem* group = f.group(ProjectTree::TileSetNode);
        doubleClick(f.tree(), group);
        doubleClick(f.tree(), f.root());
        QCOMPARE(spy.count(), 0);
        // By default a QTreeWidget folds an expanded item on a double click, so still being
        // expanded shows that neither item was toggled.
        QVERIFY(group->isExpanded());
        QVERIFY(f.root()->isExpanded());
    }

    void contextMenu()
    {
        Fixture f;
        const QUuid tiles = f.project.createTileSet("Tiles", QUuid(), 256)->id();
        const QUuid blocks = f.project.createBlockList("Blocks", tiles)->id();
        f.window.setProject(&f.project);
        QSignalSpy deletes(&f.window, &ProjectWindow::deleteItemTriggered);
        QSignalSpy copies(&f.window, &ProjectWindow::copyItemTriggered);

        QVERIFY(contextMenuAt(f.tree(), f.root(), {}).isEmpty());
        QVERIFY(contextMenuAt(f.tree(), f.group(ProjectTree::TileSetNode), {}).isEmpty());
        // A null item stands for a spot with no item below it, which gets no menu either.
        QVERIFY(contextMenuAt(f.tree(), nullptr, {}).isEmpty());

        // The helper returns the texts of the menu and triggers the entry named last, so this one
        // call checks the order of the entries and sets off the delete signal.
        QCOMPARE(contextMenuAt(f.tree(), leafNamed(f.tree(), "Blocks"), "Delete"),
                 (QStringList{"Rename", "Delete", "Copy"}));
        QCOMPARE(deletes.count(), 1);
        // The kind follows what the leaf is, not where it sits: Blocks is below a tile set but is
        // reported as a map objects node.
        QCOMPARE(deletes.first().at(0).value<ProjectTree::ProjectNode>(),
                 ProjectTree::MapObjectsNode);
        QCOMPARE(deletes.first().at(1).toUuid(), blocks);

        QCOMPARE(contextMenuAt(f.tree(), leafNamed(f.tree(), "Tiles"), "Copy").size(), 3);
        QCOMPARE(copies.count(), 1);
        QCOMPARE(copies.first().at(0).value<ProjectTree::ProjectNode>(), ProjectTree::TileSetNode);
        QCOMPARE(copies.first().at(1).toUuid(), tiles);
        // The browser itself deletes nothing.
        QVERIFY(leafNamed(f.tree(), "Blocks"));
    }

    void nullProjectKeepsTheLeaves()
    {
        Fixture f;
        f.project.createTileSet("Tiles", QUuid(), 256);
        f.window.setProject(&f.project);
        // Passing null stops the tree from following the project but does not clear it.
        f.window.setProject(nullptr);
        QVERIFY(leafNamed(f.tree(), "Tiles"));
        // The old project's creations no longer reach the tree.
        f.project.createTileSet("Later", QUuid(), 256);
        QVERIFY(!leafNamed(f.tree(), "Later"));
    }

    void newProjectResets()
    {
        Fixture f;
        f.project.createTileSet("Tiles", QUuid(), 256);
        f.window.setProject(&f.project);
        // The project still holds Tiles, so the leaf can only be gone because newProject cleared
        // the tree.
        f.window.newProject(QStringLiteral("Fresh"));
        QCOMPARE(f.root()->text(0), QStringLiteral("Fresh"));
        QVERIFY(!leafNamed(f.tree(), "Tiles"));
    }
};

// Creates a QApplication, which the widgets need. The moc output is included below because the
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestProjectWindow)
#include "tst_projectwindow.moc"
