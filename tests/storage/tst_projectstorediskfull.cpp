/*
 * Runs a project store's saves and exports under a file size limit set below the size of the file
 * to be written, then repeats each one without the limit. Each test first learns the full size by
 * writing the same content unrestricted, which is why measuring must come before the limit is set.
 * The limit lives in an inner block, so leaving the block lifts it before the retry. Signal spies
 * check what the store reported, while the bytes on disk and the folder listing show what it left
 * behind. The object names set while filling the project return later in the expected export file
 * names.
 */
#include "storage/projectstore.h"

#include "model/filebytes.h"
#include "model/map.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/tileset.h"
#include "storage/projectarchive.h"
#include "storage/projectfile.h"

#include "filesizelimit.h"
#include "scratchfolder.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A small project: a palette, a few tiles and a map that uses them.
void fill(Project* project)
{
    Palette* palette = project->createPalette(CreateAction::StandardNext, "Colours");
    TileSet* tiles = project->createTileSet("Tiles", palette->id(), 4);
    QImage tile(8, 8, QImage::Format_Indexed8);
    // All 256 entries are the same black, so the tiles differ only in their pixel indexes: 1 for
    // the first tile up to 4 for the last.
    tile.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));
    for (int i = 0; i < 4; ++i) {
        tile.fill(uint(i + 1));
        tiles->setImage(i, tile);
    }
    Map* map = project->createMap("Level", tiles->id(), QSize(8, 6));
    map->setTile({1, 2}, {3, false, true, false, 2, true});
}

// Takes the first argument of the first emission. Without an emission it gives an empty string, so
// a comparison with the expected message fails cleanly instead of reading from an empty list.
QString firstText(const QSignalSpy& spy)
{
    return spy.isEmpty() ? QString() : spy.first().first().toString();
}

} // namespace

// Saves and exports on a disk without room for the whole file: each fails with its message and
// leaves the files already there as they were.
class TestProjectStoreDiskFull : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScratchFolder> m_dir;

    QString path(const QString& name) const { return m_dir->path(name); }
    QStringList listing() const { return m_dir->listing(); }

    // The name of the project a file loads into; empty when it does not load.
    static QString loadedName(const QString& fileName)
    {
        ProjectStore store;
        QPointer<Project> project = store.newProject("loading...");
        return store.load(fileName) ? project->name() : QString();
    }

    // The size of the archive the store writes for the project.
    qint64 archiveSize(Project* project) const
    {
        // The measuring file shares the folder that the tests list, so it is removed again before
        // returning. A failed write gives -1. Call this only while no size limit is active, or the
        // measurement itself is cut short.
        const QString measure = path("measure.brimlark");
        const bool written = ProjectArchive::write(measure, ProjectFile::entries(project, true),
                                                   false) == ProjectArchive::Result::Written;
        const qint64 size = written ? QFileInfo(measure).size() : -1;
        QFile::remove(measure);
        return size;
    }

private slots:
    // A fresh folder for each test, so that its listing shows every stray file.
    void init()
    {
        // Qt Test calls init() before each data row as well, so rows of the same test share no
        // files either.
        m_dir = std::make_unique<ScratchFolder>();
        QVERIFY(m_dir->isValid());
    }

    void saveWithoutRoomKeepsFileAndBackup_data()
    {
        QTest::addColumn<int>("room"); // -1: one byte less than the archive needs
        QTest::addColumn<bool>("backup");
        // Two backup settings times three sizes give six rows.
        for (const bool backup : {false, true}) {
            const char* kind = backup ? "with backup" : "without backup";
            QTest::addRow("64 bytes, %s", kind) << 64 << backup;
            QTest::addRow("1000 bytes, %s", kind) << 1000 << backup;
            QTest::addRow("one byte short, %s", kind) << -1 << backup;
        }
    }
    void saveWithoutRoomKeepsFileAndBackup()
    {
        QFETCH(int, room);
        QFETCH(bool, backup);
        const QString file = path("game.brimlark");
        const QString backupFile = ProjectArchive::backupName(file);
        ProjectStore store;
        Project* project = store.newProject("First");
        fill(project);
        store.setFileName(file);
        QVERIFY(store.save(false));
        project->setName("Second");
        // The first save wrote "First"; this one moves it to the backup and writes "Second". Both
        // files thus exist with different content before the failing save.
        QVERIFY(store.save(true));
        const QByteArray saved = FileBytes::read(file);
        const QByteArray savedBackup = FileBytes::read(backupFile);

        // The user goes on working: the next archive is larger than the last.
        project->setName("Third");
        project->createPalette(CreateAction::StandardNext, "More colours");
        const qint64 needed = archiveSize(project);
        // Otherwise the archive would fit into the 1000 byte row and the save would rightly
        // succeed.
        QVERIFY(needed > 1000);
        // In the one byte short row the limit is then no smaller than the file already there: with
        // 1500 bytes saved and 1600 needed, it is 1599. Only the new archive is too large.
        QVERIFY(needed > saved.size());

        // Created after the two successful saves, so that the counts cover the failing save alone.
        QSignalSpy errors(&store, &ProjectStore::saveError);
        QSignalSpy messages(&store, &ProjectStore::showMessage);
        // Starts as true, so the check below passes only if save() really returned false.
        bool result = true;
        {
            FileSizeLimit limit(room >= 0 ? room : needed - 1);
            QVERIFY(limit.isActive());
            result = store.save(backup);
        }
        QVERIFY(!result);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(firstText(errors), QString("Could not finish writing the project file"));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(store.fileName(), file);
        QCOMPARE(FileBytes::read(file), saved);
        QCOMPARE(FileBytes::read(backupFile), savedBackup);
        QCOMPARE(loadedName(file), QString("Second"));
        QCOMPARE(loadedName(backupFile), QString("First"));
        QCOMPARE(listing(), (QStringList{"game.brimlark", "game.brimlark.bak"}));

        // With room again the same save goes through, keeping the backup rule.
        QVERIFY(store.save(backup));
        // The same size as measured shows that the archive used to set the limit matches what the
        // store writes.
        QCOMPARE(QFileInfo(file).size(), needed);
        QCOMPARE(loadedName(file), QString("Third"));
        // With backup, the replaced "Second" becomes the backup; without, the earlier "First"
        // stays there.
        QCOMPARE(loadedName(backupFile), QString(backup ? "Second" : "First"));
        QCOMPARE(listing(), (QStringList{"game.brimlark", "game.brimlark.bak"}));
    }

    void saveAsWithoutRoomLeavesNothing()
    {
        ProjectStore store;
        Project* project = store.newProject("Game");
        fill(project);
        // Only sets the name: nothing is written to old.brimlark, so the folder must be empty
        // after the failure.
        store.setFileName(path("old.brimlark"));
        QSignalSpy errors(&store, &ProjectStore::saveError);
        bool result = true;
        {
            // The argument is evaluated before the limit object exists, so the measuring write
            // still has room.
            FileSizeLimit limit(archiveSize(project) - 1);
            QVERIFY(limit.isActive());
            result = store.saveAs(path("game.brimlark"));
        }
        QVERIFY(!result);
        QCOMPARE(firstText(errors), QString("Could not finish writing the project file"));
        // After the failure the store has no file name at all, neither the earlier one nor the one
        // that could not be written.
        QCOMPARE(store.fileName(), QString());
        QVERIFY(listing().isEmpty());
        QVERIFY(store.saveAs(path("game.brimlark")));
        QCOMPARE(loadedName(path("game.brimlark")), QString("Game"));
    }

    void exportWithoutRoomKeepsPreviousExport_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        // The file names start with the names given in fill(), "Level", "Tiles" and "Colours"; a
        // change there must be repeated here.
        QTest::newRow("map") << "map"
                             << "Level_tilemap.bin"
                             << "Exporting the map failed";
        QTest::newRow("tile set") << "tiles"
                                  << "Tiles_tiles.nxt"
                                  << "Exporting the tile set failed";
        QTest::newRow("palette") << "palette"
                                 << "Colours_palette.bin"
                                 << "Exporting the palette failed";
    }
    void exportWithoutRoomKeepsPreviousExport()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(QString, message);
        ProjectStore store;
        Project* project = store.newProject("Game");
        fill(project);
        // Picks the export by the row's kind, and any kind other than "map" or "tiles" exports the
        // palette. The first object of each list has to be the one made by fill(), as the expected
        // file name depends on it.
        const auto exportTo = [&](const QString& folder) {
            if (kind == "map") {
                store.exportMap(folder, project->maps().first()->id());
            } else if (kind == "tiles") {
                store.exportTiles(folder, project->tileSets().first()->id());
            } else {
                store.exportPalette(folder, project->palettes().first()->id());
            }
        };
        exportTo(m_dir->path());
        const QByteArray exported = FileBytes::read(path(file));
        QVERIFY(exported.size() > 1);
        // Differs from the real export, so the comparisons can tell a kept file from a rewritten
        // one.
        const QByteArray previous("an older export");
        QVERIFY(FileBytes::write(path(file), previous));

        QSignalSpy errors(&store, &ProjectStore::saveError);
        QSignalSpy messages(&store, &ProjectStore::showMessage);
        {
            FileSizeLimit limit(exported.size() - 1);
            QVERIFY(limit.isActive());
            exportTo(m_dir->path());
        }
        QCOMPARE(messages.count(), 0);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(firstText(errors), message);
        QCOMPARE(FileBytes::read(path(file)), previous);
        // A single entry means that no partial or temporary file stayed beside the export.
        QCOMPARE(listing(), QStringList{file});

        exportTo(m_dir->path());
        // The spies keep counting from the failed export: still one error, and now the first
        // message.
        QCOMPARE(errors.count(), 1);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(FileBytes::read(path(file)), exported);
    }
};

// A core application is enough, since QImage works without a GUI application.
QTEST_GUILESS_MAIN(TestProjectStoreDiskFull)
#include "tst_projectstorediskfull.moc"
