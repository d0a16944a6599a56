/*
 * Tests the block selector dock from outside: a small project is built in memory, its tile set is
 * handed to the window, and the checks read the combo box, the list, the title and the
 * selectedItemChanged signal. A test that needs data makes its own Fixture, so no state passes
 * from one to the next. Changes are made on the model objects after setTileSet(), and the texts
 * then show whether the window followed. Spies are created after the setup steps, which keeps
 * their signals out of the counts.
 */
#include "editors/map/blockselectorwindow.h"

#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/tileanimation.h"
#include "model/tileset.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

namespace {

// A tile set "stones" with two block lists: "doors" with two blocks, "lifts" with one.
struct Fixture
{
    Project project;
    QPointer<TileSet> tiles;
    QPointer<MapObjects> doors;
    QPointer<MapObjects> lifts;
    // Declared after the project, so it is destroyed first and the model objects still exist while
    // the window goes.
    BlockSelectorWindow dock{nullptr};

    Fixture()
    {
        const QPointer<Palette> palette =
            project.createPalette(CreateAction::StandardNext, QStringLiteral("colours"));
        tiles = project.createTileSet(QStringLiteral("stones"), palette->id(), 8);
        doors = project.createBlockList(QStringLiteral("doors"), tiles->id());
        lifts = project.createBlockList(QStringLiteral("lifts"), tiles->id());
        // oak is created before iron, while the tests expect iron first: the list must show the
        // names sorted, not in order of creation.
        doors->createAnimation(QStringLiteral("oak"));
        doors->createAnimation(QStringLiteral("iron"));
        lifts->createAnimation(QStringLiteral("cage"));
        dock.resize(300, 400);
        // The window has to be shown: isVisible() in message() is false for a child of a hidden
        // parent, and chooseBlock() clicks at the place where the item is laid out.
        dock.show();
    }

    QComboBox* box() const { return dock.findChild<QComboBox*>(); }
    QListWidget* list() const { return dock.findChild<QListWidget*>(); }

    QStringList boxTexts() const
    {
        QStringList texts;
        for (int i = 0; i < box()->count(); ++i)
            texts.append(box()->itemText(i));
        return texts;
    }

    QStringList blockTexts() const
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts.append(list()->item(i)->text());
        return texts;
    }

    // The text of the placeholder page, and whether it is the page shown.
    QString message() const
    {
        // An empty result means that the label is hidden or that no label has this text; the two
        // cases are not told apart.
        for (QLabel* label : dock.findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("No tile active tile set"))
                return label->isVisible() ? label->text() : QString();
        }
        return {};
    }

    // Chooses a block with a real click in the middle of its row, so that the window's own
    // connections do the rest. The click goes to the viewport because visualItemRect() gives
    // viewport coordinates. A failed check leaves this helper, not the calling test.
    void chooseBlock(const QString& name)
    {
        const QList<QListWidgetItem*> found = list()->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        const QRect rect = list()->visualItemRect(found.first());
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(list()->currentItem(), found.first());
    }
};

// Reads the most recent signal, so at least one must have been recorded: last() needs a non-empty
// spy. The null choice comes back as a marker that can be compared like a name.
QString chosenName(const QSignalSpy& spy)
{
    const auto block = spy.last().at(0).value<QPointer<TileAnimation>>();
    return block ? block->name() : QStringLiteral("<null>");
}

} // namespace

class TestBlockSelectorWindow : public QObject
{
    Q_OBJECT

private slots:
    void shows_data();
    void shows();
    void startsWithThePlaceholder();
    void addingABlockRefreshesOnlyTheCurrentList();
    void renamingAListRenamesItsItem();
    void choosingABlockSendsIt();
    void switchingListsSendsTheNullChoice();
    void theSameTileSetAgainKeepsTheChoiceAndSendsNothing();
    void theSameTileSetAfterAListWentKeepsTheChosenList();
    void goneTileSetAndListsDoNotCrash();
};

void TestBlockSelectorWindow::startsWithThePlaceholder()
{
    BlockSelectorWindow dock(nullptr);
    QCOMPARE(dock.objectName(), QStringLiteral("TileListWindow"));
    QCOMPARE(dock.windowTitle(), QStringLiteral("Map Objects"));
    QVERIFY(!dock.isActive());
}

enum ShownTileSet { NoTileSet, TwoLists, NoLists };

void TestBlockSelectorWindow::shows_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("blocks");

    QTest::newRow("null") << int(NoTileSet) << "Map Objects" << false << "No tile active tile set"
                          << QStringList() << -1 << QStringList();
    QTest::newRow("two lists") << int(TwoLists) << "Map Objects: stones" << true << ""
                               << QStringList{"doors", "lifts"} << 0 << QStringList{"iron", "oak"};
    QTest::newRow("no lists") << int(NoLists) << "Map Objects: bare" << true << "" << QStringList()
                              << -1 << QStringList();
}

void TestBlockSelectorWindow::shows()
{
    QFETCH(int, shown);
    QFETCH(QString, title);
    QFETCH(bool, active);
    QFETCH(QString, message);
    QFETCH(QStringList, lists);
    QFETCH(int, current);
    QFETCH(QStringList, blocks);

    Fixture f;
    const QPointer<TileSet> bare = f.project.createTileSet(QStringLiteral("bare"), QUuid(), 4);
    // The full tile set goes in first, so the null and bare rows must also remove its lists and
    // blocks, and the two lists row sets the same tile set twice.
    f.dock.setTileSet(f.tiles);
    f.dock.setTileSet(shown == TwoLists ? f.tiles : shown == NoLists ? bare : nullptr);

    QCOMPARE(f.dock.windowTitle(), title);
    QCOMPARE(f.dock.isActive(), active);
    QCOMPARE(f.message(), message);
    QCOMPARE(f.boxTexts(), lists);
    QCOMPARE(f.box()->currentIndex(), current);
    QCOMPARE(f.blockTexts(), blocks);
}

void TestBlockSelectorWindow::addingABlockRefreshesOnlyTheCurrentList()
{
    Fixture f;
    f.dock.setTileSet(f.tiles);
    f.doors->createAnimation(QStringLiteral("ash"));
    QCOMPARE(f.blockTexts(), (QStringList{"ash", "iron", "oak"}));
    // lifts is not shown now. Its new block must leave the visible list alone and turn up when
    // index 1 is chosen.
    f.lifts->createAnimation(QStringLiteral("platform"));
    QCOMPARE(f.blockTexts(), (QStringList{"ash", "iron", "oak"}));
    f.box()->setCurrentIndex(1);
    QCOMPARE(f.blockTexts(), (QStringList{"cage", "platform"}));
}

void TestBlockSelectorWindow::renamingAListRenamesItsItem()
{
    Fixture f;
    f.dock.setTileSet(f.tiles);
    f.lifts->setName(QStringLiteral("elevators"));
    QCOMPARE(f.boxTexts(), (QStringList{"doors", "elevators"}));
}

void TestBlockSelectorWindow::choosingABlockSendsIt()
{
    Fixture f;
    f.dock.setTileSet(f.tiles);
    QSignalSpy chosen(&f.dock, &BlockSelectorWindow::selectedItemChanged);
    f.chooseBlock(QStringLiteral("oak"));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosenName(chosen), QStringLiteral("oak"));
}

void TestBlockSelectorWindow::switchingListsSendsTheNullChoice()
{
    Fixture f;
    f.dock.setTileSet(f.tiles);
    f.chooseBlock(QStringLiteral("iron"));
    QSignalSpy chosen(&f.dock, &BlockSelectorWindow::selectedItemChanged);
    f.box()->setCurrentIndex(1);
    QVERIFY(chosen.count() >= 1);
    QCOMPARE(chosenName(chosen), QStringLiteral("<null>"));
    QCOMPARE(f.list()->currentItem(), nullptr);
}

void TestBlockSelectorWindow::theSameTileSetAgainKeepsTheChoiceAndSendsNothing()
{
    Fixture f;
    f.dock.setTileSet(f.tiles);
    f.box()->setCurrentIndex(1);
    f.chooseBlock(QStringLiteral("cage"));
    // Renamed before the second setTileSet(), with the spy created after it, so the count below
    // covers that call alone.
    f.doors->setName(QStringLiteral("gates"));
    QSignalSpy chosen(&f.dock, &BlockSelectorWindow::selectedItemChanged);

    f.dock.setTileSet(f.tiles);

    QCOMPARE(chosen.count(), 0);
    QCOMPARE(f.boxTexts(), (QStringList{"gates", "lifts"}));
    QCOMPARE(f.box()->currentIndex(), 1);
    QVERIFY(f.list()->currentItem());
    QCOMPARE(f.list()->currentItem()->text(), QStringLiteral("cage"));
    QCOMPARE(f.dock.windowTitle(), QStringLiteral("Map Objects: stones"));

    // The connections were made anew, once.
    f.lifts->setName(QStringLiteral("elevators"));
    QCOMPARE(f.boxTexts(), (QStringList{"gates", "elevators"}));
    f.box()->setCurrentIndex(0);
    QCOMPARE(chosenName(chosen), QStringLiteral("<null>"));
}

void TestBlockSelectorWindow::theSameTileSetAfterAListWentKeepsTheChosenList()
{
    Fixture f;
    f.dock.setTileSet(f.tiles);
    f.box()->setCurrentIndex(1);
    f.chooseBlock(QStringLiteral("cage"));
    // With doors gone, lifts moves from index 1 to index 0. The choice must therefore follow the
    // list itself and not its old number.
    delete f.doors.data();
    QSignalSpy chosen(&f.dock, &BlockSelectorWindow::selectedItemChanged);

    f.dock.setTileSet(f.tiles);

    QCOMPARE(chosen.count(), 0);
    QCOMPARE(f.boxTexts(), QStringList{"lifts"});
    QCOMPARE(f.box()->currentIndex(), 0);
    QCOMPARE(f.list()->currentItem()->text(), QStringLiteral("cage"));
}

void TestBlockSelectorWindow::goneTileSetAndListsDoNotCrash()
{
    Fixture f;
    f.dock.setTileSet(f.tiles);
    f.chooseBlock(QStringLiteral("oak"));
    QSignalSpy chosen(&f.dock, &BlockSelectorWindow::selectedItemChanged);
    // The list object is deleted while the window still holds its tile set. oak was chosen in
    // doors, so the move to index 1 also has to send null.
    delete f.lifts.data();
    f.box()->setCurrentIndex(1); // a list that is gone: no blocks
    QCOMPARE(f.blockTexts(), QStringList());
    QCOMPARE(chosenName(chosen), QStringLiteral("<null>"));

    delete f.tiles.data();
    f.box()->setCurrentIndex(0); // the tile set is gone: no blocks
    QCOMPARE(f.blockTexts(), QStringList());
    // The QPointer became null when the tile set was deleted, so this passes null and the window
    // falls back to its plain title.
    f.dock.setTileSet(f.tiles);
    QCOMPARE(f.dock.windowTitle(), QStringLiteral("Map Objects"));
    QVERIFY(!f.dock.isActive());
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// has no header.
QTEST_MAIN(TestBlockSelectorWindow)
#include "tst_blockselectorwindow.moc"
