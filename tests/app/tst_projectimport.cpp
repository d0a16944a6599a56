/*
 * Imports maps from sets of four files with a common stem and from single pictures, then checks
 * the palette, tile set and map that result. The helpers write small inputs whose values are
 * known, so the tests can follow single tiles and pixels into the project. A failed import must
 * show its reason in a message box and leave the project and the browser as they were. The home is
 * made once before the first test, and each row gets a new folder, so rows share no input files.
 */
#include "app/messageboxcatcher.h"
#include "app/projectactions.h"
#include "app/shellfixture.h"
#include "app/testhome.h"
#include "model/map.h"
#include "model/palette.h"
#include "model/tile.h"
#include "model/tilemap.h"
#include "model/tileset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Opening with WriteOnly empties an existing file first, so the failure tests can use this to
// replace one member of a complete set with a shorter one.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A 2 x 2 map of one block: tiles 1, 0 / 0, 1 of a set whose tile 1 has pixel (0, 0) = 7.
void writeSet(const QString& folder, const QString& name)
{
    const QString stem = folder + QLatin1Char('/') + name;
    // 256 entries of two bytes each. Entry 7 starts at byte 14, and the import test reads it back
    // as 0xE000, so the first byte is the high one.
    QByteArray palette(512, '\0');
    palette[2 * 7] = char(0xE0); // entry 7: red
    writeFile(stem + ".nxp", palette);
    // Two tiles of 32 bytes, two pixels to a byte. Tile 1 starts at byte 32, and the high half of
    // 0x70 gives its leftmost pixel the value 7.
    QByteArray tiles(64, '\0');
    tiles[32] = 0x70;
    writeFile(stem + ".nxt", tiles);
    writeFile(stem + ".nxm", QByteArray::fromHex("02020000"));
    // Four cells of two bytes, low byte first: 1, 0, 0, 1, row by row.
    writeFile(stem + ".nxb", QByteArray::fromHex("0100000000000100"));
}

// Counts the rows that carry an id in their first column. Rows without one, such as headings, are
// passed over, so the result is the number of resources shown.
int leafCount(const Shell& shell)
{
    int leaves = 0;
    for (QTreeWidgetItemIterator it(shell.browser->findChild<QTreeWidget*>()); *it; ++it) {
        if (!(*it)->data(0, Qt::UserRole).toUuid().isNull()) {
            ++leaves;
        }
    }
    return leaves;
}

// 8 x 8 tiles with distinct colour counts stay distinct in every orientation: tile i has a
// pixels of white and b of red (row by row), the rest black.
QImage uniqueTiles(int count, int columns)
{
    // Rounds up so that a partly filled last row still fits: with 32 columns, 512 tiles take 16
    // rows and 513 take 17.
    const int rows = (count + columns - 1) / columns;
    QImage picture(columns * 8, rows * 8, QImage::Format_RGB32);
    picture.fill(Qt::black);
    int tile = 0;
    // Walks the pairs with a + b at most 64, the pixels in a tile. Tiles 0 to 64 have no white and
    // 0 to 64 red pixels, and tile 65 starts again with one white. There are 2145 such pairs, and
    // tiles beyond that would stay black and repeat.
    for (int a = 0; a <= 64 && tile < count; ++a) {
        for (int b = 0; a + b <= 64 && tile < count; ++b, ++tile) {
            const int left = (tile % columns) * 8;
            const int top = (tile / columns) * 8;
            // Pixel p lies at column p % 8 and row p / 8 of its tile, so p = 10 is column 2 of row
            // 1. The first a pixels are white and the next b red.
            for (int p = 0; p < a + b; ++p) {
                picture.setPixel(left + p % 8, top + p / 8,
                                 p < a ? qRgb(255, 255, 255) : qRgb(255, 0, 0));
            }
        }
    }
    return picture;
}

} // namespace

class TestProjectImport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<QTemporaryDir> m_folder;

    QString path(const QString& name) const { return m_folder->filePath(name); }

private slots:
    void initTestCase() { m_home = std::make_unique<TestHome>(); }

    // Runs before each row of each test. Assigning the new folder deletes the previous one with
    // its files.
    void init() { m_folder = std::make_unique<QTemporaryDir>(); }

    void setChosenByAnyMember_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("name");
        // Any member may be chosen to import the whole set. The files are written with small
        // letters, so "level.NXT" shows that the case of the suffix does not matter.
        for (const char* file : {"level.nxp", "level.nxt", "level.nxm", "level.nxb", "level.NXT"}) {
            QTest::newRow(file) << file << "level";
        }
        // Only the last suffix is removed to find the set, so the name keeps its inner dot.
        QTest::newRow("castle.old.nxm") << "castle.old.nxm"
                                        << "castle.old";
    }

    void setChosenByAnyMember()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, name);
        writeSet(m_folder->path(), name);
        Shell shell;
        Project* project = shell.project();
        MessageBoxCatcher boxes;
        // Through the menu, as the user chooses it.
        MapMenu* menu = shell.menuBar->mapMenu();
        entry(menu, "Import")->trigger();
        menu->importDialog()->setDirectory(m_folder->path());
        menu->importDialog()->selectFile(chosen);
        // The call goes through QDialog because the file dialog's own accept() is protected. The
        // function is virtual, so the file dialog's version still runs.
        static_cast<QDialog*>(menu->importDialog())->accept();

        QVERIFY(boxes.boxes().isEmpty());
        QCOMPARE(project->palettes().size(), 1);
        QCOMPARE(project->tileSets().size(), 1);
        QCOMPARE(project->maps().size(), 1);
        const QPointer<Palette> palette = project->palettes().first();
        const QPointer<TileSet> set = project->tileSets().first();
        const QPointer<Map> map = project->maps().first();
        QCOMPARE(palette->name(), name);
        QCOMPARE(set->name(), name);
        QCOMPARE(map->name(), name);
        QCOMPARE(palette->rawColour(7), ushort(0xE000));
        // The file holds two tiles, but the imported set always has the full 512.
        QCOMPARE(set->count(), 512);
        QCOMPARE(set->paletteId(), palette->id());
        QCOMPARE(set->tile(1)->sourceImage()->pixelIndex(0, 0), 7);
        QCOMPARE(map->tileSet(), set);
        QCOMPARE(map->tileLayer()->size(), QSize(2, 2));
        QCOMPARE(map->tileLayer()->cellAt(QPoint(0, 0)).index, 1);
        QCOMPARE(map->tileLayer()->cellAt(QPoint(1, 0)).index, 0);
        QCOMPARE(map->tileLayer()->cellAt(QPoint(1, 1)).index, 1);
        // Tile 0 is a real tile, so a cell that uses it must count as set and not as empty.
        QVERIFY(map->tileLayer()->cellAt(QPoint(1, 0)).set);
        // One row each for the palette, the tile set and the map. The import opens none of them in
        // a tab, as the next check shows.
        QCOMPARE(leafCount(shell), 3);
        QCOMPARE(shell.tabs->count(), 0);
    }

    void failedSetLeavesNothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        for (const char* suffix : {".nxp", ".nxt", ".nxm", ".nxb"}) {
            // The change column names both the damage and the file: the part from the last dot
            // picks the member, and the part before it says what is done to it.
            QTest::newRow(qPrintable(QStringLiteral("no ") + suffix))
                << QStringLiteral("remove") + suffix << "Some of the required files are missing";
        }
        QTest::newRow("palette of 511 bytes") << "short.nxp"
                                              << "Could not import the palette data";
        // A folder takes the place of the tile file. The name exists, so the set is not reported
        // as incomplete, but it cannot be read as a file.
        QTest::newRow("tiles unreadable") << "folder.nxt"
                                          << "Could not import the tile data";
        QTest::newRow("map of no cells") << "empty.nxm"
                                         << "Could not import the map data";
        QTest::newRow("block of no tile") << "short.nxb"
                                          << "Could not import the map data";
    }

    void failedSetLeavesNothing()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        writeSet(m_folder->path(), "level");
        const QString suffix = change.mid(change.lastIndexOf('.'));
        const QString target = path("level" + suffix);
        if (change.startsWith("remove")) {
            QVERIFY(QFile::remove(target));
        } else if (change == "short.nxp") {
            writeFile(target, QByteArray(511, '\0'));
        } else if (change == "folder.nxt") {
            QVERIFY(QFile::remove(target));
            QVERIFY(QDir(m_folder->path()).mkdir("level.nxt"));
        } else if (change == "empty.nxm") {
            writeFile(target, QByteArray::fromHex("0000"));
        } else {
            // The remaining row, "short.nxb": the block is cut from eight bytes to two.
            writeFile(target, QByteArray::fromHex("0100"));
        }
        Shell shell;
        Project* project = shell.project();
        // Counted before the import, so the last check finds rows that a failed import left in the
        // browser.
        const int leaves = leafCount(shell);
        ProjectActions* actions = shell.window->findChild<ProjectActions*>();
        // The rows that remove a file choose level.nxm, even when that is the file removed. A
        // chosen file that does not exist is therefore reported like any other missing member.
        actions->importMap(path(change.startsWith("remove") ? "level.nxm" : "level.nxb"));
        QMessageBox* box = actions->messageBox();
        // The box is still open after importMap() has returned, so showing it does not block the
        // caller.
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowTitle(), QStringLiteral("Map Editor"));
        QCOMPARE(box->text(), QStringLiteral("Import Incomplete"));
        QCOMPARE(box->informativeText(), reason);
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        box->close();
        // The block file can fail when the palette and the tiles are good, and even then neither
        // of them may stay in the project.
        QVERIFY(project->palettes().isEmpty());
        QVERIFY(project->tileSets().isEmpty());
        QVERIFY(project->maps().isEmpty());
        QCOMPARE(leafCount(shell), leaves);
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QImage>("picture");
        // The number of different tiles the picture needs, or 0 where the import must fail. An
        // empty reason marks the rows that must succeed.
        QTest::addColumn<int>("used");
        QTest::addColumn<QString>("reason");

        QImage halves(16, 8, QImage::Format_RGB32);
        halves.fill(Qt::black);
        halves.setPixel(2, 3, qRgb(255, 255, 255));
        // Column 10 is column 2 of the second tile, so both halves are the same and share one
        // tile.
        halves.setPixel(10, 3, qRgb(255, 255, 255));
        QTest::newRow("identical halves") << "castle.old.png" << halves << 1 << "";

        QImage mirrored(16, 8, QImage::Format_RGB32);
        mirrored.fill(Qt::black);
        // Column x goes to 15 - x, so (3, 5) appears at (12, 5), which is column 4 of the right
        // tile. The three pixels have no symmetry, so a left-right mirror is the only orientation
        // that turns one half into the other.
        for (const QPoint& p : {QPoint(0, 0), QPoint(0, 1), QPoint(3, 5)}) {
            mirrored.setPixel(p, qRgb(255, 255, 255));
            mirrored.setPixel(15 - p.x(), p.y(), qRgb(255, 255, 255));
        }
        QTest::newRow("mirrored half") << "mirror.png" << mirrored << 1 << "";

        QTest::newRow("512 unique tiles") << "many.png" << uniqueTiles(512, 32) << 512 << "";
        // One tile over the limit. The message has to give the number needed, not only the limit.
        QTest::newRow("513 unique tiles")
            << "many.png" << uniqueTiles(513, 32) << 0
            << "Cannot import the image as it would need more than 512 tiles\n513 required";
        // 80008 / 8 is 10001 cells, over the limit of 9999. The picture is all black and would
        // need just one tile, so its width alone makes it fail.
        QImage wide(80008, 8, QImage::Format_RGB32);
        wide.fill(Qt::black);
        QTest::newRow("80008 x 8")
            << "wide.png" << wide << 0
            << "Cannot import the image as it would need a map larger than 9999 × 9999 cells";
        QTest::newRow("not a picture")
            << "bad.png" << QImage() << 0 << "Could not read the image file";
    }

    void pictures()
    {
        QFETCH(QString, file);
        QFETCH(QImage, picture);
        QFETCH(int, used);
        QFETCH(QString, reason);
        if (picture.isNull()) {
            writeFile(path(file), "no picture");
        } else {
            // The suffix selects PNG, which loses nothing, so the exact comparison of pixels below
            // is possible.
            QVERIFY(picture.save(path(file)));
        }
        Shell shell;
        Project* project = shell.project();
        ProjectActions* actions = shell.window->findChild<ProjectActions*>();
        actions->importMap(path(file));
        QMessageBox* box = actions->messageBox();
        if (!reason.isEmpty()) {
            QVERIFY(box->isVisible());
            QCOMPARE(box->text(), QStringLiteral("Import Incomplete"));
            QCOMPARE(box->informativeText(), reason);
            box->close();
            QVERIFY(project->palettes().isEmpty());
            QVERIFY(project->tileSets().isEmpty());
            QVERIFY(project->maps().isEmpty());
            return;
        }
        QVERIFY(!box->isVisible());
        QCOMPARE(project->maps().size(), 1);
        const QPointer<Map> map = project->maps().first();
        const QPointer<TileSet> set = map->tileSet();
        // For pictures the name ends at the first dot, so "castle.old.png" gives "castle", unlike
        // a file set, which keeps "castle.old".
        const QString name = QFileInfo(file).baseName();
        QCOMPARE(map->name(), name);
        QCOMPARE(set->name(), name);
        QCOMPARE(project->palettes().first()->name(), name);
        QCOMPARE(set->count(), 512);
        const QSize size(picture.width() / 8, picture.height() / 8);
        QCOMPARE(map->tileLayer()->size(), size);
        // Each cell drawn with its tile in its orientation gives back the picture.
        const Palette* palette = project->palettes().first();
        int highest = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const TileMap::TileData cell = map->tileLayer()->cellAt(QPoint(x, y));
                QVERIFY(cell.set);
                highest = qMax(highest, cell.index);
                // The cell's rotation, flip, mirror and palette offset are all applied here. A
                // tile shared between cells matches the picture only if they were stored
                // correctly.
                const QImage drawn =
                    set->tile(cell.index)
                        ->image(cell.rotate, cell.flip, cell.mirror, cell.paletteOffset);
                for (int py = 0; py < 8; ++py) {
                    for (int px = 0; px < 8; ++px) {
                        const QRgb shown = palette->colour(drawn.pixelIndex(px, py)).rgb();
                        // The palette's colour comes back opaque, so the picture's pixel is given
                        // full alpha before the two are compared.
                        QCOMPARE(shown, picture.pixel(x * 8 + px, y * 8 + py) | 0xFF000000);
                    }
                }
            }
        }
        // Tiles are numbered from 0, so the highest index plus one is the number used: 511 for the
        // picture with 512 different tiles.
        QCOMPARE(highest + 1, used);
        if (file == "mirror.png") {
            // The left half is met first and supplies the tile, and the right cell has to reuse it
            // with the mirror alone.
            const TileMap::TileData right = map->tileLayer()->cellAt(QPoint(1, 0));
            QVERIFY(right.mirror);
            QVERIFY(!right.rotate);
            QVERIFY(!right.flip);
        }
    }
};

// The Shell's widgets need the application object that this main() creates. The .moc include must
// follow the class, whose declaration the generated code uses.
QTEST_MAIN(TestProjectImport)
#include "tst_projectimport.moc"
