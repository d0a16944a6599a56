/*
 * Checks the tile and sprite menus of the main window against a real project: stepping through
 * tiles, swapping palettes and importing a font. writeProject() saves a fixture project into the
 * test's home, and openAndShowTiles() opens it and double-clicks the tile set, as most actions
 * need a current one. Some tests choose menu entries and answer the dialogs, while others emit the
 * menu's signals directly to reach the handlers with ids or states that the interface would not
 * offer.
 */
#include "app/journeyhelpers.h"
#include "app/startup.h"
#include "editors/map/mapprojectfixture.h"
#include "editors/pixel/spritewindow.h"
#include "editors/pixel/tilepickergrid.h"
#include "editors/pixel/tilepickertool.h"
#include "editors/pixel/tilewindow.h"
#include "model/palette.h"
#include "model/spritebank.h"
#include "model/tileset.h"
#include "widgets/importzxfontdialog.h"
#include "widgets/messagedialog.h"
#include "widgets/paletteselectordialog.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>

using namespace Journey;

namespace {

// The map project of the editor tests (16 tiles) with a sprite bank and a second palette, saved.
QString writeProject(const QString& file)
{
    MapProject fixture;
    fixture.spriteBank();
    // Created last, so the tests find it as constLast() of the project's palettes.
    fixture.project->createPalette(CreateAction::Blank, QStringLiteral("other"));
    fixture.store.setFileName(file);
    // An empty name reports a failed save; opening it then leaves no project, and the caller's
    // checks fail.
    return fixture.store.save(false) ? file : QString();
}

// Opens the project and makes its tile set and sprite bank current, as a user does in the
// browser.
void openAndShowTiles(const Window& w, const QString& file)
{
    // Opening alone does not select a tile set. The double click does, and the last check confirms
    // it before a test goes on.
    w.controller->openProject(file);
    QVERIFY(w.project());
    doubleClick(w.tree(), leafNamed(w.tree(), QStringLiteral("tiles")));
    QVERIFY(w->findChild<TileWindow*>()->tileSet());
}

} // namespace

class TestMainWindowTiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::prepare(); }
    // Set up before each test, so a warning nobody announced counts as a failure.
    void init() { failOnUnexpectedWarnings(); }

    void stepping_data()
    {
        QTest::addColumn<int>("shown"); // 1-based
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("expected"); // 0-based
        // The shown tile counts from 1 and the expected one from 0. Tile 3 has index 2, so the
        // next one is index 3; tile 16 has index 15, the last of the fixture, and stays there.
        QTest::newRow("next") << 3 << "Next Tile" << 3;
        QTest::newRow("next on the last stays") << 16 << "Next Tile" << 15;
        QTest::newRow("previous") << 5 << "Previous Tile" << 3;
        QTest::newRow("previous on the second") << 2 << "Previous Tile" << 0;
        QTest::newRow("previous on the first") << 1 << "Previous Tile" << 0;
    }

    void stepping()
    {
        QFETCH(int, shown);
        QFETCH(QString, entry);
        QFETCH(int, expected);
        Home home;
        Window w;
        openAndShowTiles(w, writeProject(home.path(QStringLiteral("step.brimlark"))));
        auto* tileWindow = w->findChild<TileWindow*>();
        auto* picker = w->findChild<TilePickerTool*>();
        tileWindow->setTileIndex(shown);
        QVERIFY(w.choose(QStringLiteral("Tiles"), entry));
        // The tile window counts from 1 and the picker's grid from 0, and both have to follow the
        // step. In the first row they end at 4 and 3.
        QCOMPARE(tileWindow->currentTile(), expected + 1);
        QCOMPARE(picker->grid()->selectedIndex(), expected);
    }

    // Without a current tile set the entries are off and their keys do nothing.
    void steppingNeedsATileSet()
    {
        Home home;
        Window w;
        QVERIFY(!w.menu(QStringLiteral("Tiles"))->isEnabled());
        QVERIFY(!w.menu(QStringLiteral("Sprites"))->isEnabled());
        w.controller->openProject(writeProject(home.path(QStringLiteral("none.brimlark"))));
        // A project is enough to enable the menu, but its stepping entries also wait for a current
        // tile set.
        QVERIFY(w.menu(QStringLiteral("Tiles"))->isEnabled());
        QVERIFY(!entry(w.menu(QStringLiteral("Tiles")), QStringLiteral("Next Tile"))->isEnabled());
        // A disabled entry cannot be triggered, so the signals are emitted directly to show that
        // the handlers cope without a tile set.
        emit w.bar->tileMenu()->nextTile();
        emit w.bar->tileMenu()->previousTile();
        QVERIFY(!w->findChild<TileWindow*>()->tileSet());
    }

    // The selector's choice goes to the tile set shown; an id that names no palette (the
    // selector's answer with nothing to offer) unbinds nothing.
    void swapTilePalette()
    {
        Home home;
        Window w;
        openAndShowTiles(w, writeProject(home.path(QStringLiteral("swap.brimlark"))));
        QPointer<TileSet> tiles = w->findChild<TileWindow*>()->tileSet();
        const QUuid bound = tiles->paletteId();

        // Tries a null id and then a random one that matches no palette of the project. In both
        // cases the old binding has to stay.
        emit w.bar->tileMenu()->swapPalette(QUuid());
        emit w.bar->tileMenu()->swapPalette(QUuid::createUuid());
        QCOMPARE(tiles->paletteId(), bound);

        QVERIFY(w.choose(QStringLiteral("Tiles"), QStringLiteral("Swap Palette")));
        auto* selector = w->findChild<PaletteSelectorDialog*>();
        QVERIFY(selector && QTest::qWaitForWindowExposed(selector));
        auto* list = selector->findChild<QComboBox*>();
        // Picks the palette by name, since its place in the list is not what is being tested.
        list->setCurrentIndex(list->findText(QStringLiteral("other")));
        QVERIFY(clickButton(selector, QStringLiteral("Ok")));
        QCOMPARE(tiles->paletteId(), w.project()->palettes().constLast()->id());
    }

    void swapSpritePalette()
    {
        Home home;
        Window w;
        w.controller->openProject(writeProject(home.path(QStringLiteral("sprites.brimlark"))));
        doubleClick(w.tree(), leafNamed(w.tree(), QStringLiteral("sprites")));
        QPointer<SpriteBank> bank = w->findChild<SpriteWindow*>()->sprites();
        // The double click on the sprite bank must have made it current, as the rest compares its
        // palette.
        QVERIFY(bank);
        const QPointer<Palette> bound = bank->palette();
        QVERIFY(bound);
        emit w.bar->spriteMenu()->swapPalette(QUuid());
        QCOMPARE(bank->palette(), bound);
        // Differs from the bound palette, otherwise the final comparison would hold without any
        // swap.
        const QPointer<Palette> other = w.project()->palettes().constLast();
        emit w.bar->spriteMenu()->swapPalette(other->id());
        QCOMPARE(bank->palette(), other);
    }

    // Without a project the three requests do nothing.
    void requestsWithoutAProject()
    {
        Home home;
        Window w;
        // With no project open even a well-formed id has nothing to act on.
        emit w.bar->tileMenu()->swapPalette(QUuid::createUuid());
        emit w.bar->spriteMenu()->swapPalette(QUuid::createUuid());
        emit w.bar->tileMenu()->importZXFont(0, 1, 0, 0, home.path(QStringLiteral("none.ch8")));
        // The dialog exists from the start but stays hidden, so the font that cannot be found is
        // not even reported.
        QVERIFY(!w->findChild<MessageDialog*>()->isVisible());
    }

    // A font that does not read is said so; one that does fills the tiles.
    void importFont()
    {
        Home home;
        Window w;
        openAndShowTiles(w, writeProject(home.path(QStringLiteral("font.brimlark"))));
        QPointer<TileSet> tiles = w->findChild<TileWindow*>()->tileSet();
        const QString broken = home.path(QStringLiteral("broken.ch8"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Four bytes only, against eight in the good font further down, which makes this one
        // unreadable as a character set.
        file.write(QByteArray::fromHex("ff818181"));
        // Closing flushes the data to disk before the import reads the file.
        file.close();

        QMenu* import = entry(w.menu(QStringLiteral("Tiles")), QStringLiteral("Import"))->menu();
        QAction* chars = entry(import, QStringLiteral("Spectrum Chars"));
        QVERIFY(chars && chars->isEnabled());
        chars->trigger();
        auto* dialog = w->findChild<ImportZXFontDialog*>();
        QVERIFY(dialog && QTest::qWaitForWindowExposed(dialog));
        auto* files = dialog->findChild<QFileDialog*>();
        QVERIFY(files);
        // Arranged before the click, because the file dialog opens as a result of it.
        chooseFileWhenShown(files, broken);
        QVERIFY(clickButton(dialog, QStringLiteral("...")));
        // The choice arrives through the event loop, so Ok has to wait until the file dialog has
        // gone.
        QTRY_VERIFY(!files->isVisible());
        QVERIFY(clickButton(dialog, QStringLiteral("Ok")));
        auto* message = w->findChild<MessageDialog*>();
        QVERIFY(message->isVisible());
        QVERIFY(shownText(message).contains(QStringLiteral("Warning!")));
        QVERIFY(shownText(message).contains(QStringLiteral("There was a problem importing data")));
        // Dismissed so that the later visibility check speaks for the second import alone.
        message->accept();

        const QString font = home.path(QStringLiteral("font.ch8"));
        QFile good(font);
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write(QByteArray::fromHex("ff00000000000000"));
        good.close();
        // The 2 and the 7 return in the checks: tile 2 has colour index 7 in its first row, where
        // the font's bits are set, and 0 in the row below.
        emit w.bar->tileMenu()->importZXFont(2, 7, 0, 0, font);
        QVERIFY(!message->isVisible());
        QCOMPARE(tiles->tileImage(2)->pixelIndex(0, 0), 7);
        // pixelIndex() takes x before y, so this is the first pixel of the second row.
        QCOMPARE(tiles->tileImage(2)->pixelIndex(0, 1), 0);
    }
};

QTEST_MAIN(TestMainWindowTiles)
#include "tst_mainwindowtiles.moc"
