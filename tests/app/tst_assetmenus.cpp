/*
 * Drives the palette, tile, map, sprite and image menus as a user would: an entry is triggered,
 * its dialog filled in and accepted, and then the project, the written file or the menu's signals
 * are checked. Separate tests pin down which entries exist and when they can be chosen. Where an
 * import or export may fail, a MessageBoxCatcher records and closes the error box, which could
 * otherwise hold the test in its own event loop. A full disk is imitated by a FileSizeLimit that
 * lives only around the accepting step.
 */
#include "app/imagemenu.h"
#include "app/mapmenu.h"
#include "app/menubar.h"
#include "app/messageboxcatcher.h"
#include "app/palettemenu.h"
#include "app/shellhelpers.h"
#include "app/spritemenu.h"
#include "app/tilemenu.h"
#include "filesizelimit.h"
#include "model/image.h"
#include "model/map.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spritebank.h"
#include "model/tile.h"
#include "model/tileset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMainWindow>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened reads as empty, so a comparison with non-empty bytes also shows
// that the file exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from the function they stand in: a failure here is recorded against
// the test but only leaves this helper, and the caller carries on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Chooses the file in a reused file dialog the way the user's double-click does.
void choose(QFileDialog* dialog, const QString& path)
{
    // The folder comes first so that the bare name is then selected inside it.
    dialog->setDirectory(QFileInfo(path).absolutePath());
    dialog->selectFile(QFileInfo(path).fileName());
    // QFileDialog makes accept() protected; through the QDialog base it can be called, and the
    // virtual call still runs the file dialog's own handling.
    static_cast<QDialog*>(dialog)->accept();
}

// Writes a menu's layout as text, so that one comparison covers wording, order, separators and
// submenus. A separator becomes "-" and a submenu gets a leading ">", as in ">Import".
QStringList entryTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-")
                  : action->menu()      ? QLatin1Char('>') + action->text()
                                        : action->text());
    }
    return texts;
}

// Whether the entry can be chosen: its own switch and the menu's.
bool usable(const QMenu& menu, const QString& text)
{
    // A text the menu does not have counts as not usable, not as an error.
    const QAction* action = entry(&menu, text);
    return menu.isEnabled() && action && action->isEnabled() && action->isVisible();
}

// Gives the plain texts without the ">" of entryTexts(), so a usable submenu is listed as
// "Import". Hidden entries are left out along with disabled ones.
QStringList usableEntries(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator() && usable(menu, action->text())) {
            texts << action->text();
        }
    }
    return texts;
}

// 512 bytes of colour words 0x0100 * i + 1.
QByteArray paletteBytes()
{
    // Each word is stored high byte first: word 0xE3 is the bytes E3 01 and reads as 0xE301. A
    // swapped order would read as 0x01E3 and show up in the tests.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.append(char(i));
        bytes.append(char(1));
    }
    return bytes;
}

// Makes count sprites of 256 bytes whose content tells them apart. Since 256 * 7 is a multiple of
// 256, the byte at a given place grows by one from sprite to sprite: sprite 0 starts with 0,
// sprite 1 with (1792 + 1) & 0xFF = 1. A sprite that is lost, repeated or moved therefore changes
// the data.
QByteArray sprites(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count * 256; ++i) {
        bytes.append(char((i * 7 + i / 256) & 0xFF));
    }
    return bytes;
}

} // namespace

class TestAssetMenus : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests as a parent for their menus; the menus are locals and are destroyed
    // before it.
    QMainWindow m_window;
    std::unique_ptr<QTemporaryDir> m_folder;

    QString path(const QString& name) const { return m_folder->filePath(name); }

private slots:
    void init()
    {
        // Replacing the folder removes the previous test's files, so a name such as sea.pal can be
        // used again without finding an old export.
        m_folder = std::make_unique<QTemporaryDir>();
        m_window.resize(800, 600);
        m_window.show();
    }

    void barHandsTheProjectToEveryAssetMenu()
    {
        QMainWindow window;
        MenuBar bar(&window);
        Project project;
        bar.setProject(&project);
        for (QAction* action : bar.actions()) {
            QVERIFY2(action->menu()->isEnabled(), qPrintable(action->text()));
        }
        // Without a project these five must be disabled; the bar's remaining menus are not asked
        // about here.
        bar.setProject(nullptr);
        for (const char* title : {"Palette", "Tiles", "Map", "Sprites", "Image"}) {
            for (QAction* action : bar.actions()) {
                if (action->text() == QLatin1String(title)) {
                    QVERIFY2(!action->menu()->isEnabled(), title);
                }
            }
        }
    }

    void paletteMenuEntries()
    {
        PaletteMenu menu(&m_window);
        QCOMPARE(menu.title(), QStringLiteral("Palette"));
        QCOMPARE(entryTexts(menu),
                 QStringList({"New Palette", "Import", "-", "No Palette", "Export"}));
        QCOMPARE(entry(&menu, "New Palette")->shortcut(), QKeySequence("Ctrl+Alt+P"));
        QVERIFY(usableEntries(menu).isEmpty());

        Project project;
        menu.setProject(&project);
        QCOMPARE(usableEntries(menu), QStringList({"New Palette", "Import"}));
        // This entry is a label: once a palette is current it becomes visible and shows that
        // palette's name, but it is disabled and so stays out of the usable lists.
        QVERIFY(!entry(&menu, "No Palette")->isVisible());

        const QPointer<Palette> sea = project.createPalette(CreateAction::Blank, "Sea");
        menu.setPalette(sea->id());
        QCOMPARE(usableEntries(menu), QStringList({"New Palette", "Import", "Export"}));
        QVERIFY(entry(&menu, "Sea")->isVisible());
        QVERIFY(!entry(&menu, "Sea")->isEnabled());

        // An id the project does not know is dropped, not kept: paletteId() becomes null and
        // Export goes off again.
        menu.setPalette(QUuid::createUuid());
        QCOMPARE(menu.paletteId(), QUuid());
        QCOMPARE(usableEntries(menu), QStringList({"New Palette", "Import"}));

        menu.setPalette(sea->id());
        QVERIFY(project.deletePalette(sea->id()));
        menu.setPalette({});
        QCOMPARE(usableEntries(menu), QStringList({"New Palette", "Import"}));
        menu.setProject(nullptr);
        QVERIFY(usableEntries(menu).isEmpty());
    }

    void paletteImport_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("size");
        // An empty name marks a file that must be refused. Otherwise it is what the palette will
        // be called: the file name up to its first dot, so "sea.night.bin" gives "sea".
        QTest::addColumn<QString>("name");
        QTest::newRow("512 bytes, .pal") << "sea.pal" << 512 << "sea";
        QTest::newRow("512 bytes, any name") << "sea.night.bin" << 512 << "sea";
        // The suffix decides the length, whatever its case: .npl needs 513 bytes, the other names
        // here 512. The two rows that mix them up are therefore refused.
        QTest::newRow("513 bytes, .npl") << "sea.night.npl" << 513 << "sea";
        QTest::newRow("513 bytes, .NPL") << "DEEP.NPL" << 513 << "DEEP";
        QTest::newRow("513 bytes, .pal") << "sea.pal" << 513 << "";
        QTest::newRow("512 bytes, .npl") << "sea.npl" << 512 << "";
        QTest::newRow("a picture") << "sea.png" << 0 << "";
    }

    void paletteImport()
    {
        QFETCH(QString, file);
        QFETCH(int, size);
        QFETCH(QString, name);
        QByteArray bytes = paletteBytes();
        // 513 is the 512 colour bytes and one more; size 0 marks the picture row, which gets eight
        // bytes that are no palette.
        if (size == 513) {
            bytes.append('\0');
        } else if (size == 0) {
            bytes = QByteArray::fromHex("89504e470d0a1a0a");
        }
        writeFile(path(file), bytes);

        PaletteMenu menu(&m_window);
        Project project;
        menu.setProject(&project);
        QSignalSpy created(&project, &Project::paletteCreated);
        // Has to exist before the file is accepted: a box that blocks would otherwise wait for a
        // click that nobody makes.
        MessageBoxCatcher boxes;
        entry(&menu, "Import")->trigger();
        QVERIFY(menu.importDialog()->isVisible());
        QCOMPARE(menu.importDialog()->windowModality(), Qt::WindowModal);
        if (name.isEmpty()) {
            // The import runs inside choose(), so its warning has to be announced first. Only the
            // refused rows announce it, because an announced message that does not come fails the
            // test.
            QTest::ignoreMessage(QtWarningMsg, "Read error");
        }
        choose(menu.importDialog(), path(file));

        if (name.isEmpty()) {
            // Title and text are followed by an empty informative text, which leaves the closing
            // "|". The box must already be recorded when choose() returns, as nothing waits for it
            // here.
            QCOMPARE(boxes.boxes(),
                     QStringList({"Import Error|There was a problem importing data|"}));
            QVERIFY(project.palettes().isEmpty());
            QCOMPARE(created.size(), 0);
            return;
        }
        QVERIFY(boxes.boxes().isEmpty());
        QCOMPARE(project.palettes().size(), 1);
        QCOMPARE(created.size(), 1);
        const QPointer<Palette> palette = project.palettes().first();
        QCOMPARE(palette->name(), name);
        // Two words show the byte order: the bytes 00 01 must become 0x0001 and E3 01 must become
        // 0xE301.
        QCOMPARE(palette->rawColour(0), ushort(0x0001));
        QCOMPARE(palette->rawColour(0xE3), ushort(0xE301));
    }

    void paletteExport()
    {
        PaletteMenu menu(&m_window);
        Project project;
        menu.setProject(&project);
        const QPointer<Palette> palette = project.createPalette(CreateAction::Blank, "Sea");
        palette->setRawColour(1, 0xE301);
        menu.setPalette(palette->id());
        MessageBoxCatcher boxes;

        entry(&menu, "Export")->trigger();
        choose(menu.exportDialog(), path("sea"));
        QByteArray expected(512, '\0');
        // Colour 1 takes the third and fourth bytes, high byte first, so 0xE301 becomes E3 01. The
        // blank palette leaves the other bytes at zero.
        expected[2] = char(0xE3);
        expected[3] = char(0x01);
        QCOMPARE(readFile(path("sea.pal")), expected);

        // The name without a suffix got .pal above. Here the suffix is given, is recognised in
        // capitals and brings one trailing zero byte, 513 in all.
        entry(&menu, "Export")->trigger();
        choose(menu.exportDialog(), path("sea.NPL"));
        QCOMPARE(readFile(path("sea.NPL")), expected + QByteArray(1, '\0'));
        QVERIFY(boxes.boxes().isEmpty());

        entry(&menu, "Export")->trigger();
        {
            // 100 bytes are fewer than the 512 the palette needs, so the write breaks off. The
            // limit ends with the block, before the result is looked at.
            FileSizeLimit limit(100);
            QVERIFY(limit.isActive());
            choose(menu.exportDialog(), path("full.pal"));
        }
        QCOMPARE(boxes.boxes(), QStringList({"Save Error|There was a problem exporting data|"}));
        QVERIFY(!QFile::exists(path("full.pal")));
    }

    void newPaletteCopiesTheCurrentOne()
    {
        PaletteMenu menu(&m_window);
        Project project;
        menu.setProject(&project);
        const QPointer<Palette> sea = project.createPalette(CreateAction::Blank, "Sea");
        // Marks the source: a blank palette holds zero here, so finding 0x1C00 in the new palette
        // proves the copy.
        sea->setRawColour(5, 0x1C00);
        menu.setPalette(sea->id());
        entry(&menu, "New Palette")->trigger();
        PaletteDialog* dialog = menu.paletteDialog();
        QVERIFY(dialog->isVisible());
        QVERIFY(typeInto(dialog, "Copy"));
        // The choices are told apart by their label, so the wanted one must have "Copy" in it.
        for (QRadioButton* button : dialog->findChildren<QRadioButton*>()) {
            if (button->text().contains(QLatin1String("Copy"))) {
                button->setChecked(true);
            }
        }
        QVERIFY(clickButton(dialog, "Ok"));
        QCOMPARE(project.palettes().size(), 2);
        QCOMPARE(project.palettes().last()->name(), QStringLiteral("Copy"));
        QCOMPARE(project.palettes().last()->rawColour(5), ushort(0x1C00));
    }

    void tileMenuEntries()
    {
        TileMenu menu(&m_window);
        QCOMPARE(menu.title(), QStringLiteral("Tiles"));
        QCOMPARE(entryTexts(menu),
                 QStringList({"New Tile Set", "-", "Create Animations", "Swap Palette", "Export",
                              "Export Attributes", ">Import", "-", "Next Tile", "Previous Tile",
                              ">Tile List Magnification"}));
        QAction* import = entry(&menu, "Import");
        QCOMPARE(entryTexts(*import->menu()), QStringList({"Spectrum Chars"}));
        QCOMPARE(entry(&menu, "New Tile Set")->shortcut(), QKeySequence("Ctrl+Alt+T"));
        QCOMPARE(entry(&menu, "Next Tile")->shortcut(), QKeySequence("Ctrl+]"));
        QCOMPARE(entry(&menu, "Previous Tile")->shortcut(), QKeySequence("Ctrl+["));
        QVERIFY(!menu.isEnabled());

        const QStringList all = {"New Tile Set", "Create Animations", "Swap Palette",
                                 "Export",       "Export Attributes", "Import",
                                 "Next Tile",    "Previous Tile",     "Tile List Magnification"};
        Project project;
        menu.setProject(&project);
        QCOMPARE(usableEntries(menu),
                 QStringList({"New Tile Set", "Import", "Tile List Magnification"}));
        // The submenu can be opened although its only entry is disabled, so "Import" is listed as
        // usable while nothing can be imported yet.
        QVERIFY(!import->menu()->actions().first()->isEnabled());
        // The number steers the menu: 0 disables it altogether even with a project, 1 keeps Next
        // Tile and Spectrum Chars off, and 2 and 7 both make the whole list usable.
        menu.setTileSet(2);
        QCOMPARE(usableEntries(menu), all);
        QVERIFY(import->menu()->actions().first()->isEnabled());
        menu.setTileSet(7);
        QCOMPARE(usableEntries(menu), all);
        menu.setTileSet(1);
        QVERIFY(!entry(&menu, "Next Tile")->isEnabled());
        QVERIFY(!import->menu()->actions().first()->isEnabled());
        menu.setTileSet(0);
        QVERIFY(!menu.isEnabled());

        QAction zoom1("1x");
        QAction zoom2("2x");
        menu.setZoomActions({&zoom1, &zoom2});
        // The second call has to leave exactly its own two actions, in its own order.
        menu.setZoomActions({&zoom2, &zoom1});
        QCOMPARE(entryTexts(*entry(&menu, "Tile List Magnification")->menu()),
                 QStringList({"2x", "1x"}));
    }

    void tileStepKeysWorkOnlyWithATileSet()
    {
        // A shortcut acts only when its menu belongs to the active window. This test therefore
        // puts the menu into the bar of a window of its own and waits until that window is active
        // before it sends keys.
        QMainWindow window;
        TileMenu menu(&window);
        window.menuBar()->addMenu(&menu);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy next(&menu, &TileMenu::nextTile);
        QSignalSpy previous(&menu, &TileMenu::previousTile);
        Project project;
        menu.setProject(&project);
        QTest::keyClick(&window, Qt::Key_BracketRight, Qt::ControlModifier);
        // A project alone is not enough: without a tile set the entry is disabled, and a disabled
        // action ignores its shortcut.
        QCOMPARE(next.size(), 0);
        menu.setTileSet(2);
        QTest::keyClick(&window, Qt::Key_BracketRight, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_BracketLeft, Qt::ControlModifier);
        QCOMPARE(next.size(), 1);
        QCOMPARE(previous.size(), 1);
    }

    void tileDialogsNeedALiveTileSet()
    {
        TileMenu menu(&m_window);
        Project project;
        menu.setProject(&project);
        const QPointer<TileSet> set = project.createTileSet("Set", {}, 4);
        menu.setTileSetId(set->id());
        menu.setTileSet(2);
        // The tile set goes while the menu still holds its id and its entries are still switched
        // on. They have to notice that the id leads nowhere and open no dialog.
        QVERIFY(project.deleteTileSet(set->id()));
        entry(&menu, "Export")->trigger();
        QVERIFY(!menu.exportDialog()->isVisible());
        entry(&menu, "Import")->menu()->actions().first()->trigger();
        QVERIFY(!menu.fontDialog()->isVisible());
    }

    void tileExport_data()
    {
        QTest::addColumn<QString>("file");
        // Tile numbers as the dialog takes them, counted from 1 and with the last one included: 2
        // to 3 means the tiles at index 1 and 2.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("rotate");
        QTest::addColumn<QByteArray>("expected");

        // Tile 1 (index 0): pixel (1, 0) = 3; tile 2: pixel (1, 0) = 5 with bank 2; tile 3:
        // pixel (0, 1) = 0x0F with bank 0. Every other pixel 0, tiles 1 and 4 in bank 1.
        QByteArray nxt(4 * 32, '\0');
        // In this format a tile is 32 bytes, two pixels to a byte with the left one in the high
        // half. Pixel (1, 0) is the right half of byte 0, so 3 gives 0x03.
        nxt[0] = 0x03;
        // Byte 32 starts the second tile. Its bank 2 does not appear in the data, only the pixel's
        // 5 does.
        nxt[32] = 0x05;
        // A row takes four bytes, so row 1 of the third tile starts at 64 + 4; 0x0F in its left
        // pixel gives 0xF0.
        nxt[64 + 4] = char(0xF0);
        QTest::newRow("tiles.NXT") << "tiles.NXT" << 1 << 4 << false << nxt;

        // Blocks use one byte per pixel, 64 for a tile, with the bank in the high half. Tile 2 is
        // in bank 2, so its empty pixels are 0x20 and the 5 at position 1 becomes 0x25. Tile 3 is
        // in bank 0 and has its 0x0F at the start of row 1, position 8.
        QByteArray blocks = QByteArray(64, 0x20) + QByteArray(64, 0x00);
        blocks[1] = 0x25;
        blocks[64 + 8] = 0x0F;
        QTest::newRow("blocks 2-3") << "blocks.bin" << 2 << 3 << false << blocks;

        // Rotated, the two marked pixels trade x and y: (1, 0) moves from position 1 to 8 and (0,
        // 1) from 8 to 1. The bank in the high half stays as it was.
        QByteArray rotated = QByteArray(64, 0x20) + QByteArray(64, 0x00);
        rotated[8] = 0x25;
        rotated[64 + 1] = 0x0F;
        QTest::newRow("blocks 2-3 rotated") << "blocks.bin" << 2 << 3 << true << rotated;
    }

    void tileExport()
    {
        QFETCH(QString, file);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(bool, rotate);
        QFETCH(QByteArray, expected);

        TileMenu menu(&m_window);
        Project project;
        menu.setProject(&project);
        const QPointer<TileSet> set = project.createTileSet("Set", {}, 4);
        // The expected bytes in the data rows are worked out from these calls, so the two have to
        // be changed together. The first and fourth tile keep the bank they were created with.
        set->tile(0)->sourceImage()->setPixel(1, 0, 3);
        set->tile(1)->sourceImage()->setPixel(1, 0, 5);
        set->tile(1)->setOffset(2);
        set->tile(2)->sourceImage()->setPixel(0, 1, 0x0F);
        set->tile(2)->setOffset(0);
        // The id names the tile set to export and the number below switches the entries on; Export
        // needs both.
        menu.setTileSetId(set->id());
        menu.setTileSet(2);
        MessageBoxCatcher boxes;

        entry(&menu, "Export")->trigger();
        TileEditor::ExportDialog* dialog = menu.exportDialog();
        QVERIFY(dialog->isVisible());
        // The export dialog holds a file dialog inside it. Accepting that one only settles the
        // file; the range and the rotation set afterwards still count, because the export waits
        // for Ok.
        auto* files = dialog->findChild<QFileDialog*>();
        QVERIFY(files);
        choose(files, path(file));
        const QList<QSpinBox*> spins = dialog->findChildren<QSpinBox*>();
        // The boxes are used by position, the first tile and then the last. Another spin box in
        // the dialog would shift them, which this count would show.
        QCOMPARE(spins.size(), 2);
        spins.at(1)->setValue(last);
        spins.at(0)->setValue(first);
        dialog->findChild<QCheckBox*>()->setChecked(rotate);
        QVERIFY(clickButton(dialog, "Ok"));

        QVERIFY(boxes.boxes().isEmpty());
        QCOMPARE(readFile(path(file)).toHex(), expected.toHex());
    }

    void tileExportFailuresAreTold_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("full");
        // This row fails without any limit: only the last suffix counts, and .bak is refused
        // although .nxt stands before it.
        QTest::newRow("tiles.nxt.bak") << "tiles.nxt.bak" << false;
        QTest::newRow("disk full, .nxt") << "tiles.nxt" << true;
        QTest::newRow("disk full, .bin") << "tiles.bin" << true;
    }

    void tileExportFailuresAreTold()
    {
        QFETCH(QString, file);
        QFETCH(bool, full);
        TileMenu menu(&m_window);
        Project project;
        menu.setProject(&project);
        // At 32 bytes a tile, a whole set of 64 is 2048 bytes as .nxt, far beyond the 100 that the
        // limit allows.
        const QPointer<TileSet> set = project.createTileSet("Set", {}, 64);
        menu.setTileSetId(set->id());
        menu.setTileSet(2);
        MessageBoxCatcher boxes;
        entry(&menu, "Export")->trigger();
        TileEditor::ExportDialog* dialog = menu.exportDialog();
        choose(dialog->findChild<QFileDialog*>(), path(file));
        {
            // Held by pointer so that a row without a full disk creates no limit; if there is one,
            // it ends with the block, before the results are checked.
            std::unique_ptr<FileSizeLimit> limit;
            if (full) {
                limit = std::make_unique<FileSizeLimit>(100);
            }
            QVERIFY(clickButton(dialog, "Ok"));
        }
        QCOMPARE(boxes.boxes(), QStringList({"Save Error|There was a problem exporting data|"}));
        QVERIFY(!QFile::exists(path(file)));
    }

    void attributeExport_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("expected");
        // The suffix picks the text form even in capitals. The constants come first, then one db
        // value per tile: the middle tile is TA_DOOR | TA_SOLID, $80 | $0F = $8f.
        QTest::newRow("attr.ASM") << "attr.ASM"
                                  << QByteArray("\tTA_NONE        = $00\n"
                                                "\tTA_TOPSOLID    = $01\n"
                                                "\tTA_LEFTSOLID   = $02\n"
                                                "\tTA_RIGHTSOLID  = $04\n"
                                                "\tTA_BOTTOMSOLID = $08\n"
                                                "\tTA_SOLID       = $0F\n"
                                                "\tTA_DEADLY      = $10\n"
                                                "\tTA_COLLECTIBLE = $20\n"
                                                "\tTA_LADDER      = $40\n"
                                                "\tTA_DOOR        = $80\n"
                                                "\tdb\t$00,$8f,$00\n");
        QTest::newRow("attr.bin") << "attr.bin" << QByteArray::fromHex("008f00");
        // A suffix that names no known form falls back to raw bytes, one per tile, just as .bin
        // gives.
        QTest::newRow("attr.txt") << "attr.txt" << QByteArray::fromHex("008f00");
    }

    void attributeExport()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, expected);
        TileMenu menu(&m_window);
        Project project;
        menu.setProject(&project);
        const QPointer<TileSet> set = project.createTileSet("Set", {}, 3);
        set->tile(1)->setAttributes(Tile::TA_DOOR | Tile::TA_SOLID);
        menu.setTileSetId(set->id());
        menu.setTileSet(2);
        MessageBoxCatcher boxes;
        entry(&menu, "Export Attributes")->trigger();
        QVERIFY(menu.attributesDialog()->isVisible());
        QCOMPARE(menu.attributesDialog()->parent(), &menu);
        choose(menu.attributesDialog(), path(file));
        QVERIFY(boxes.boxes().isEmpty());
        QCOMPARE(readFile(path(file)), expected);

        entry(&menu, "Export Attributes")->trigger();
        QTest::ignoreMessage(QtWarningMsg, "Export failed!");
        {
            // Two bytes are fewer than the three of the raw form, and the text form is far longer,
            // so each row must fail. The row's suffix is kept below so that both forms meet the
            // limit.
            FileSizeLimit limit(2);
            choose(menu.attributesDialog(), path("full." + QFileInfo(file).suffix()));
        }
        QCOMPARE(boxes.boxes(), QStringList({"Save Error|There was a problem exporting data|"}));
    }

    void tileMenuForwardsItsDialogs()
    {
        TileMenu menu(&m_window);
        Project project;
        menu.setProject(&project);
        QSignalSpy blocks(&menu, &TileMenu::createBlocks);
        entry(&menu, "New Tile Set")->trigger();
        QVERIFY(menu.tileSetDialog()->isVisible());
        QSignalSpy tiles(&menu, &TileMenu::createTiles);
        QVERIFY(typeInto(menu.tileSetDialog(), "Forest"));
        QVERIFY(clickButton(menu.tileSetDialog(), "Ok"));
        QCOMPARE(tiles.size(), 1);
        QCOMPARE(tiles.at(0).at(0).toString(), QStringLiteral("Forest"));

        const QPointer<TileSet> a = project.createTileSet("A", {}, 4);
        const QPointer<TileSet> b = project.createTileSet("B", {}, 4);
        menu.setTileSetId(a->id());
        menu.setTileSet(2);
        entry(&menu, "Create Animations")->trigger();
        auto* sets = menu.animationDialog()->findChild<QComboBox*>();
        QVERIFY(sets);
        // Two and not three: accepting "Forest" sent its signal but added no tile set to the
        // project.
        QCOMPARE(sets->count(), 2);
        // B is picked although A is the menu's current tile set, so the id in the signal must come
        // from this box and not from setTileSetId().
        sets->setCurrentIndex(1);
        QVERIFY(typeInto(menu.animationDialog(), "Doors"));
        QVERIFY(clickButton(menu.animationDialog(), "Ok"));
        QCOMPARE(blocks.size(), 1);
        QCOMPARE(blocks.at(0).at(1).toUuid(), b->id());
    }

    void mapMenuEntries()
    {
        MapMenu menu(&m_window);
        QCOMPARE(menu.title(), QStringLiteral("Map"));
        QCOMPARE(entryTexts(menu), QStringList({"New Map", "-", "Import", "Export"}));
        QCOMPARE(entry(&menu, "New Map")->shortcut(), QKeySequence("Ctrl+Alt+M"));
        QVERIFY(usableEntries(menu).isEmpty());
        Project project;
        menu.setProject(&project);
        QCOMPARE(usableEntries(menu), QStringList({"New Map", "Import"}));
        // Unlike the palette menu, this one does not look the id up: an id that belongs to no map
        // still enables Export.
        menu.setMap(QUuid::createUuid());
        QCOMPARE(usableEntries(menu), QStringList({"New Map", "Import", "Export"}));
        menu.setMap({});
        QCOMPARE(usableEntries(menu), QStringList({"New Map", "Import"}));
        menu.setMap(QUuid::createUuid());
        // Setting the project again clears the map, even though it is the same project.
        menu.setProject(&project);
        QCOMPARE(menu.mapId(), QUuid());
        QCOMPARE(usableEntries(menu), QStringList({"New Map", "Import"}));
        menu.setProject(nullptr);
        QVERIFY(usableEntries(menu).isEmpty());
    }

    void mapExportAndImportRequest()
    {
        MapMenu menu(&m_window);
        Project project;
        menu.setProject(&project);
        const QPointer<TileSet> set = project.createTileSet("Set", {}, 4);
        const QPointer<Map> map = project.createMap("Cave", set->id(), QSize(2, 1));
        MessageBoxCatcher boxes;

        // With an id that belongs to no map the dialog can still be accepted, but no file is
        // written and, by the later check of the boxes, no error is shown.
        menu.setMap(QUuid::createUuid());
        entry(&menu, "Export")->trigger();
        choose(menu.exportDialog(), path("nothing"));
        QVERIFY(!QFile::exists(path("nothing.map")));

        menu.setMap(map->id());
        entry(&menu, "Export")->trigger();
        // The name has no suffix, so .map is added.
        choose(menu.exportDialog(), path("cave"));
        QVERIFY(QFile::exists(path("cave.map")));
        QCOMPARE(readFile(path("cave.map")), readFile(path("cave.map")));
        QVERIFY(boxes.boxes().isEmpty());

        entry(&menu, "Export")->trigger();
        {
            // One byte is too little even for this map of two cells.
            FileSizeLimit limit(1);
            choose(menu.exportDialog(), path("full.map"));
        }
        QCOMPARE(boxes.boxes(), QStringList({"Save Error|There was a problem exporting data|"}));

        QSignalSpy requested(&menu, &MapMenu::importRequested);
        entry(&menu, "Import")->trigger();
        // level.nxm is not on the disk: the menu passes the chosen path on in its signal without
        // needing the file.
        choose(menu.importDialog(), path("level.nxm"));
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.at(0).at(0).toString(), path("level.nxm"));
    }

    void spriteMenuEntries()
    {
        SpriteMenu menu(&m_window);
        QCOMPARE(menu.title(), QStringLiteral("Sprites"));
        QCOMPARE(entryTexts(menu),
                 QStringList({"New", "Import", "-", "Swap Palette", "Export Data"}));
        QCOMPARE(entry(&menu, "New")->shortcut(), QKeySequence("Ctrl+Shift+B"));
        QVERIFY(usableEntries(menu).isEmpty());
        Project project;
        menu.setProject(&project);
        QCOMPARE(usableEntries(menu), QStringList({"New", "Import"}));
        const QPointer<SpriteBank> bank =
            project.createSpriteBank(Brimlark::Sprite::EightBit, "Ship", {});
        const QPointer<SpriteBank> other =
            project.createSpriteBank(Brimlark::Sprite::EightBit, "Other", {});
        menu.setSpriteBank(bank);
        QCOMPARE(usableEntries(menu),
                 QStringList({"New", "Import", "Swap Palette", "Export Data"}));
        // Removing another bank must leave the current one alone; removing the current one must
        // clear it and switch its entries off.
        menu.removeSpriteBank(other);
        QCOMPARE(menu.spriteBank(), bank);
        menu.removeSpriteBank(bank);
        QCOMPARE(usableEntries(menu), QStringList({"New", "Import"}));
        menu.setSpriteBank(bank);
        // The same project set again still clears the current bank, as the map menu does with its
        // map.
        menu.setProject(&project);
        QCOMPARE(usableEntries(menu), QStringList({"New", "Import"}));
        menu.setProject(nullptr);
        QVERIFY(usableEntries(menu).isEmpty());
    }

    void spriteFileRoundTrip()
    {
        // 38 sprites are 9728 bytes. The capital suffix must still lead to the dialog for binary
        // data and not to the one for pictures.
        const QByteArray bytes = sprites(38);
        writeFile(path("ship.SPR"), bytes);
        SpriteMenu menu(&m_window);
        Project project;
        menu.setProject(&project);
        MessageBoxCatcher boxes;

        entry(&menu, "Import")->trigger();
        choose(menu.importFileDialog(), path("ship.SPR"));
        QVERIFY(menu.binaryDialog()->isVisible());
        QVERIFY(!menu.imageDialog()->isVisible());
        QVERIFY(clickButton(menu.binaryDialog(), "Ok"));

        QCOMPARE(project.spriteBanks().size(), 1);
        const QPointer<SpriteBank> bank = project.spriteBanks().first();
        QCOMPARE(bank->name(), QStringLiteral("ship"));
        QCOMPARE(bank->count(), 38);
        // The imported bank becomes the current one, which is what makes Export Data usable
        // without a setSpriteBank() call.
        QCOMPARE(menu.spriteBank(), bank);
        QVERIFY(usable(menu, "Export Data"));
        // The project began without palettes, so the import brings one along for the new bank.
        QCOMPARE(project.palettes().size(), 1);
        QCOMPARE(project.palettes().first()->name(), QStringLiteral("Default Next"));

        entry(&menu, "Export Data")->trigger();
        // No suffix is given here, so .spr is added.
        choose(menu.exportFileDialog(), path("again"));
        QCOMPARE(readFile(path("again.spr")).size(), 38 * 256);
        QVERIFY(readFile(path("again.spr")) == bytes);

        // Appending keeps what the bank holds.
        writeFile(path("two.spr"), sprites(2));
        entry(&menu, "Import")->trigger();
        choose(menu.importFileDialog(), path("two.spr"));
        // Checked, the box sends the sprites to the current bank: 38 + 2 = 40 in the same bank,
        // and no second bank is made.
        menu.binaryDialog()->findChild<QCheckBox*>()->setChecked(true);
        QVERIFY(clickButton(menu.binaryDialog(), "Ok"));
        QCOMPARE(project.spriteBanks().size(), 1);
        QCOMPARE(bank->count(), 40);
        QVERIFY(boxes.boxes().isEmpty());

        entry(&menu, "Export Data")->trigger();
        {
            // 100 bytes are less than a single sprite of 256.
            FileSizeLimit limit(100);
            choose(menu.exportFileDialog(), path("full.spr"));
        }
        QCOMPARE(boxes.boxes(), QStringList({"Save Error|There was a problem exporting data|"}));
    }

    void spriteImportOfNothingAddsNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("append");
        QTest::newRow("empty .spr") << "empty.spr" << QByteArray() << false;
        // 255 bytes are one short of a single sprite, so there is nothing to import.
        QTest::newRow("short .spr") << "short.spr" << QByteArray(255, 'x') << false;
        QTest::newRow("short .spr appended") << "short.spr" << QByteArray(255, 'x') << true;
        QTest::newRow("not a picture") << "ship.png" << QByteArray("nope") << false;
        QTest::newRow("not a picture appended") << "ship.png" << QByteArray("nope") << true;
    }

    void spriteImportOfNothingAddsNothing()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, append);
        writeFile(path(file), bytes);
        SpriteMenu menu(&m_window);
        Project project;
        menu.setProject(&project);
        // There from the start, so the count of one at the end shows that the failed import added
        // no palette.
        const QPointer<Palette> palette = project.createPalette(CreateAction::StandardNext, "P");
        QPointer<SpriteBank> bank;
        if (append) {
            bank = project.createSpriteBank(Brimlark::Sprite::EightBit, "Bank", palette->id());
            menu.setSpriteBank(bank);
        }
        MessageBoxCatcher boxes;
        entry(&menu, "Import")->trigger();
        choose(menu.importFileDialog(), path(file));
        // The suffix decides which of the two dialogs opens. Both are handled through their
        // QDialog base, as the rest needs only the controls they have in common.
        QDialog* dialog = file.endsWith(QLatin1String(".spr"))
                              ? static_cast<QDialog*>(menu.binaryDialog())
                              : static_cast<QDialog*>(menu.imageDialog());
        QVERIFY(dialog->isVisible());
        if (append) {
            dialog->findChild<QCheckBox*>()->setChecked(true);
        } else {
            dialog->findChildren<QRadioButton*>().first()->setChecked(true);
        }
        QVERIFY(clickButton(dialog, "Ok"));
        QCOMPARE(boxes.boxes(), QStringList({"Import Error|There was a problem importing data|"}));
        QCOMPARE(project.palettes().size(), 1);
        QCOMPARE(project.spriteBanks().size(), append ? 1 : 0);
        if (bank) {
            // A new bank starts with one sprite, and after the failed append it must still hold
            // just that one.
            QCOMPARE(bank->count(), 1);
        }
    }

    void spriteImageImport_data()
    {
        QTest::addColumn<bool>("projectPalette");
        QTest::newRow("palette from the picture") << false;
        QTest::newRow("project palette") << true;
    }

    void spriteImageImport()
    {
        QFETCH(bool, projectPalette);
        // Two 16 x 16 cells side by side: red and blue.
        QImage picture(32, 16, QImage::Format_RGB32);
        // Pure red and pure blue must come back exactly with either palette, so one pixel of each
        // sprite is enough to tell the cells apart.
        picture.fill(Qt::red);
        for (int y = 0; y < 16; ++y) {
            for (int x = 16; x < 32; ++x) {
                picture.setPixel(x, y, qRgb(0, 0, 255));
            }
        }
        // The last suffix, .png, leads to the picture dialog, while the bank's name stops at the
        // first dot and becomes "ship".
        QVERIFY(picture.save(path("ship.spr.png")));
        SpriteMenu menu(&m_window);
        Project project;
        menu.setProject(&project);
        const QPointer<Palette> standard =
            project.createPalette(CreateAction::StandardNext, "Standard");
        MessageBoxCatcher boxes;
        entry(&menu, "Import")->trigger();
        choose(menu.importFileDialog(), path("ship.spr.png"));
        SpriteEditor::ImportImageDialog* dialog = menu.imageDialog();
        QVERIFY(dialog->isVisible());
        for (QRadioButton* button : dialog->findChildren<QRadioButton*>()) {
            const bool existing = button->text().contains(QLatin1String("existing"));
            // Checks the button whose label fits the row: with "existing" in it for the project
            // palette, without it for a palette from the picture.
            if (existing == projectPalette) {
                button->setChecked(true);
            }
        }
        QVERIFY(clickButton(dialog, "Ok"));
        QVERIFY(boxes.boxes().isEmpty());
        QCOMPARE(project.spriteBanks().size(), 1);
        const QPointer<SpriteBank> bank = project.spriteBanks().first();
        QCOMPARE(bank->name(), QStringLiteral("ship"));
        QCOMPARE(bank->count(), 2);
        // Here the image import differs from the binary one: the new bank is not made current.
        QVERIFY(!menu.spriteBank());
        if (projectPalette) {
            QCOMPARE(project.palettes().size(), 1);
            QCOMPARE(bank->palette(), standard);
        } else {
            // The standard palette stays and one made from the picture joins it, named like the
            // bank.
            QCOMPARE(project.palettes().size(), 2);
            QCOMPARE(bank->palette()->name(), QStringLiteral("ship"));
        }
        // The first argument picks the sprite: the left cell of the picture is 0 and the right one
        // is 1.
        const QImage first = bank->render(0, 0, false, false, false);
        const QImage second = bank->render(1, 0, false, false, false);
        QCOMPARE(first.pixel(3, 3), qRgb(255, 0, 0));
        QCOMPARE(second.pixel(3, 3), qRgb(0, 0, 255));
    }

    void imageMenuCreatesImages_data()
    {
        // Here choice is the position in the dialog's palette box and palettes the number in the
        // project afterwards. One palette exists beforehand, so 2 means that a new one was made;
        // only then is standard looked at.
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("palettes");
        QTest::addColumn<bool>("standard");
        QTest::newRow("new empty palette") << 0 << 2 << false;
        QTest::newRow("default Next colours") << 1 << 2 << true;
        QTest::newRow("project palette") << 2 << 1 << false;
    }

    void imageMenuCreatesImages()
    {
        QFETCH(int, choice);
        QFETCH(int, palettes);
        QFETCH(bool, standard);
        ImageMenu menu(&m_window);
        QCOMPARE(menu.title(), QStringLiteral("Image"));
        QCOMPARE(entryTexts(menu), QStringList({"New Image"}));
        QVERIFY(!menu.isEnabled());
        Project project;
        const QPointer<Palette> existing = project.createPalette(CreateAction::Blank, "Mine");
        menu.setProject(&project);
        QVERIFY(menu.isEnabled());
        entry(&menu, "New Image")->trigger();
        ImageDialog* dialog = menu.imageDialog();
        QVERIFY(dialog->isVisible());
        QVERIFY(typeInto(dialog, "Title"));
        const QList<QComboBox*> boxes = dialog->findChildren<QComboBox*>();
        for (QComboBox* box : boxes) {
            // The palette box is recognised by its three entries, and a box with another count is
            // left as it is. If an entry is added to the box, this number has to follow.
            if (box->count() == 3) {
                box->setCurrentIndex(choice);
            }
        }
        QVERIFY(clickButton(dialog, "Ok"));
        QCOMPARE(project.images().size(), 1);
        QCOMPARE(project.palettes().size(), palettes);
        const QPointer<Image> image = project.images().first();
        QCOMPARE(image->name(), QStringLiteral("Title"));
        const QPointer<Palette> palette = project.palette(image->paletteId());
        QVERIFY(palette);
        // One palette means that none was added, so the image must use the existing one. A new
        // palette takes the image's own title.
        if (palettes == 1) {
            QCOMPARE(palette, existing);
        } else {
            QCOMPARE(palette->name(), QStringLiteral("Title"));
            // Colour 0xE3 is 0xE301 in the default Next colours but not in an empty palette, so
            // this one colour tells the two apart.
            QCOMPARE(palette->rawColour(0xE3) == ushort(0xE301), standard);
        }
    }
};

// The menus and dialogs are widgets and need a QApplication, which this macro sets up.
QTEST_MAIN(TestAssetMenus)
#include "tst_assetmenus.moc"
