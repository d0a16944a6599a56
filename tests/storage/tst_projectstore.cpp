/*
 * Exercises ProjectStore, which owns one project and saves, loads, hashes and exports it. Each
 * test gets an empty temporary folder, makes its own store, usually fills the project with one
 * asset of every kind, and then checks return values, emitted signals and the files left on disk.
 * The failure tests compare bytes and folder listings from before and after, so a leftover
 * temporary file or a changed backup counts as a failure. Damaged and oversized archives are
 * assembled from hand-made zip entries. The digest tests check that each listed edit changes the
 * hash and that the open documents do not.
 */
#include "storage/projectstore.h"

#include "model/animationframe.h"
#include "model/filebytes.h"
#include "model/image.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spriteanim.h"
#include "model/spritebank.h"
#include "model/tileanimation.h"
#include "model/tilemap.h"
#include "model/tileset.h"
#include "storage/fakezip.h"
#include "storage/folderlock.h"
#include "storage/projectarchive.h"
#include "storage/projectfile.h"
#include "storage/zipfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One asset of every kind, each with some content of its own.
struct Assets
{
    // QPointer turns null when its object is deleted, so an Assets value that outlives its project
    // holds nulls instead of dangling pointers.
    QPointer<Palette> palette;
    QPointer<TileSet> tiles;
    QPointer<Map> map;
    QPointer<MapObjects> blocks;
    QPointer<TileAnimation> door;
    QPointer<SpriteBank> bank;
    QPointer<SpriteAnim> walk;
    QPointer<Image> image;
};

// Makes an indexed picture with values from 0 to 15 and an all-black colour table. With seed 7,
// the pixel at x = 2, y = 5 is 7 + 2 + 15 = 24, which the mask turns into 8. Different seeds below
// 16 change every pixel, so a new seed is enough to count as an edit.
QImage indexed(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.scanLine(y)[x] = uchar((seed + x + 3 * y) & 0x0F);
        }
    }
    return image;
}

// Creates the assets in the order of their references: the palette before the tile set, the tile
// set before the map and blocks, and the sprite bank before the sprite placed on the map. The
// project owns the assets; the returned struct only points to them.
Assets fill(Project* project)
{
    Assets a;
    a.palette = project->createPalette(CreateAction::StandardNext, "Colours");
    a.tiles = project->createTileSet("Tiles", a.palette->id(), 16);
    // One picture for each of the 16 tiles requested above. The loop number is the seed, so no two
    // tiles are alike.
    for (int i = 0; i < 16; ++i) {
        a.tiles->setImage(i, indexed(8, 8, i));
    }
    a.map = project->createMap("Level", a.tiles->id(), QSize(12, 8));
    a.map->setTile({1, 2}, {5, false, true, false, 2, true});
    a.blocks = project->createBlockList("Blocks", a.tiles->id());
    a.door = a.blocks->createAnimation("Door");
    a.door->setSize(QSize(2, 2));
    a.door->addFrame()->setIndex(0, 0, 3);
    a.map->placeAnimation(a.door, QPoint(4, 4));
    a.bank = project->createSpriteBank(Brimlark::EightBit, "Hero", a.palette->id());
    a.bank->addSprite();
    a.bank->setImage(1, indexed(16, 16, 7));
    a.walk = a.bank->createAnimation();
    // Index 1 is the sprite that addSprite has just added to the bank, so the animation refers to
    // something that exists.
    a.walk->addFrame()->setIndex(0, 0, 1);
    Map::PlacedSprite hero;
    hero.bank = a.bank->id();
    hero.animation = a.walk->id();
    hero.pos = QPoint(8, 16);
    a.map->addSprite(hero);
    a.image = project->createImage(Brimlark::Layer2_256x192, "Title", a.palette->id());
    a.image->setImage(indexed(256, 192, 1));
    project->setScratchPalette(a.palette);
    project->setScratchImage(indexed(256, 192, 9));
    return a;
}

// Stored entries; the CRCs were worked out by hand.
const FakeEntry hostileJson{"project.json", 0, 0xa077b086, 19, "{\"name\": \"Hostile\"}"};
const FakeEntry goodScratch{"scratch.png", 0, 0x8cdc1683, 1, "x"};
// 256 MiB is 0x10000000, so this is one byte more than that.
const quint32 overEntryLimit = 0x10000001;
// 208 MiB each. Five make 1040 MiB, over the 1024 MiB total, while each one stays below the 256
// MiB limit for a single entry, so only the total can be what is refused.
const quint32 fifthOfTotalLimit = 0x0d000000; // five of them exceed 1 GiB

} // namespace

class TestProjectStore : public QObject
{
    Q_OBJECT

private:
    // Created by init and deleted by cleanup around each test, so a listing of it shows only what
    // that test wrote.
    QTemporaryDir* m_dir = nullptr;

    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Hidden entries and folders are listed too, so leftovers with a leading dot show. QDir sorts
    // by name by default, which lets tests compare against a fixed list.
    QStringList listing(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // The name of the project a file loads into; empty when it does not load.
    static QString loadedName(const QString& fileName)
    {
        // load needs a project to read into, so one is made first. It has a name of its own, which
        // tells a loaded name from an unchanged one. The project is looked at only after a
        // successful load, as a failed one may have deleted it.
        ProjectStore store;
        QPointer<Project> project = store.newProject("loading...");
        return store.load(fileName) ? project->name() : QString();
    }

    // Drops the id of every frame of every sprite animation so that two saves can be compared as
    // JSON objects. The Qt JSON classes hand out copies, so each changed level has to be put back
    // into its parent, from the frame up to the root; leaving out one of these steps would lose
    // the removal without any error.
    static QJsonObject withoutSpriteFrameIds(const QByteArray& json)
    {
        QJsonObject root = QJsonDocument::fromJson(json).object();
        QJsonArray banks = root.value("sprites").toArray();
        for (QJsonValueRef bankRef : banks) {
            QJsonObject bank = bankRef.toObject();
            QJsonArray animations = bank.value("animations").toArray();
            for (QJsonValueRef animationRef : animations) {
                QJsonObject animation = animationRef.toObject();
                QJsonArray frames = animation.value("frames").toArray();
                for (QJsonValueRef frame : frames) {
                    QJsonObject object = frame.toObject();
                    object.remove("id");
                    frame = object;
                }
                animation.insert("frames", frames);
                animationRef = animation;
            }
            bank.insert("animations", animations);
            bankRef = bank;
        }
        root.insert("sprites", banks);
        return root;
    }

    // Gives the first argument of the first recorded signal. With no signal it gives an empty
    // text, so a test fails on a comparison instead of reading past an empty list.
    static QString firstText(const QSignalSpy& spy)
    {
        return spy.isEmpty() ? QString() : spy.first().first().toString();
    }

    // A project "Second" saved at `fileName` over "First", which became its backup; returns
    // the bytes of both files.
    static QPair<QByteArray, QByteArray> savedWithBackup(const QString& fileName)
    {
        // The first save finds no file and makes no backup; the second turns "First" into the
        // backup. The results are not checked here: verifyUntouched does that by requiring both
        // byte arrays to be non-empty.
        ProjectStore store;
        Project* project = store.newProject("First");
        fill(project);
        store.setFileName(fileName);
        store.save(true);
        project->setName("Second");
        store.save(true);
        return {FileBytes::read(fileName), FileBytes::read(ProjectArchive::backupName(fileName))};
    }

    // The file and its backup hold what savedWithBackup left, and both load.
    static void verifyUntouched(const QString& fileName, const QPair<QByteArray, QByteArray>& saved)
    {
        // Without this check, two reads that both failed would give equal empty arrays and pass
        // the comparisons below.
        QVERIFY(!saved.first.isEmpty() && !saved.second.isEmpty());
        QCOMPARE(FileBytes::read(fileName), saved.first);
        QCOMPARE(FileBytes::read(fileName + ".bak"), saved.second);
        QCOMPARE(loadedName(fileName), QString("Second"));
        QCOMPARE(loadedName(fileName + ".bak"), QString("First"));
    }

private slots:
    void init()
    {
        // Qt Test calls init before each test function, and before each row of a data-driven one,
        // so rows never see each other's files.
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
    }
    void cleanup()
    {
        // Deleting the object also removes the folder and its contents. A test that locks a folder
        // must therefore have released the lock by now.
        delete m_dir;
        m_dir = nullptr;
    }

    // The QPointers show when a project is really deleted: the first goes as soon as the second is
    // made, the second on reset. Making a new project also clears the file name, so a later save
    // cannot go to the file of the previous project.
    void newProjectReplacesAndOwnsProject()
    {
        ProjectStore store;
        QCOMPARE(store.fileName(), QString());
        QVERIFY(store.contentHash().isEmpty());
        QPointer<Project> first = store.newProject("First");
        QVERIFY(first);
        QCOMPARE(first->name(), QString("First"));
        QCOMPARE(first->parent(), &store);
        QVERIFY(first->palettes().isEmpty());

        store.setFileName(path("a.brimlark"));
        QPointer<Project> second = store.newProject("Second");
        QVERIFY(!first);
        QVERIFY(second);
        QCOMPARE(store.fileName(), QString());

        store.reset();
        QVERIFY(!second);
        QVERIFY(store.contentHash().isEmpty());
    }

    // With no project to drop, reset leaves the file name alone, unlike newProject, which clears
    // it.
    void resetWithoutProjectKeepsFileName()
    {
        ProjectStore store;
        store.setFileName("kept.brimlark");
        store.reset();
        QCOMPARE(store.fileName(), QString("kept.brimlark"));
    }

    void destructorDeletesProject()
    {
        QPointer<Project> project;
        {
            // The inner scope destroys the store while the QPointer outside lives on to show that
            // the project went with it.
            ProjectStore store;
            project = store.newProject("Gone");
        }
        QVERIFY(!project);
    }

    void savedProjectLoadsBackWhole()
    {
        const QString file = path("game.brimlark");
        ProjectStore store;
        Project* project = store.newProject("Game");
        fill(project);
        project->setOpenDocuments({project->maps().first()->id().toString()});
        // A spy records only what is emitted after it is attached, so both are set up before the
        // save.
        QSignalSpy messages(&store, &ProjectStore::showMessage);
        QSignalSpy errors(&store, &ProjectStore::saveError);
        QVERIFY(store.saveAs(file));
        QCOMPARE(store.fileName(), file);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first(), (QVariantList{QString("Saved Game to %1").arg(file), 2500}));

        // The archive holds exactly the saved entry set.
        const QMap<QString, QByteArray> entries = ProjectFile::entries(project, true);
        ZipFile zip;
        QVERIFY(zip.openRead(file));
        // Each expected entry is found with the right bytes, and the sizes must add up to the
        // archive's total. An additional entry with any content would make the total too large.
        qint64 total = 0;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            QVERIFY2(zip.contains(it.key()), qPrintable(it.key()));
            QCOMPARE(zip.read(it.key()), it.value());
            total += it.value().size();
        }
        QCOMPARE(zip.totalSize(), total);

        ProjectStore loader;
        QPointer<Project> loaded = loader.newProject("loading...");
        QSignalSpy loads(&loader, &ProjectStore::projectLoad);
        QSignalSpy loadMessages(&loader, &ProjectStore::showMessage);
        // The starting text tells a handler that never ran from one that saw an empty file name.
        QString fileNameAtSignal = "unset";
        connect(&loader, &ProjectStore::projectLoad, this,
                [&] { fileNameAtSignal = loader.fileName(); });
        QVERIFY(loader.load(file));
        QCOMPARE(loads.count(), 1);
        QCOMPARE(firstText(loads), QString("Game"));
        QCOMPARE(fileNameAtSignal, QString()); // the path is stored after the signal
        QCOMPARE(loader.fileName(), file);
        QCOMPARE(loadMessages.count(), 1);
        QCOMPARE(loadMessages.first(), (QVariantList{QString("Project loaded"), 2500}));
        QCOMPARE(loaded->name(), QString("Game"));
        QCOMPARE(loaded->openDocuments(), project->openDocuments());
        // Sprite-animation frames take fresh ids when they are read; all else comes back as saved.
        QMap<QString, QByteArray> reloaded = ProjectFile::entries(loaded, true);
        // The names are compared before take() removes project.json from the map; the loop below
        // then covers only the other entries, which must match byte for byte.
        QCOMPARE(reloaded.keys(), entries.keys());
        QCOMPARE(withoutSpriteFrameIds(reloaded.take("project.json")),
                 withoutSpriteFrameIds(entries.value("project.json")));
        for (auto it = reloaded.cbegin(); it != reloaded.cend(); ++it) {
            QVERIFY2(it.value() == entries.value(it.key()), qPrintable(it.key()));
        }
    }

    void saveNeedsProjectAndFileName_data()
    {
        QTest::addColumn<bool>("withProject");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("no project") << false << "game.brimlark";
        QTest::newRow("no file name") << true << "";
    }
    void saveNeedsProjectAndFileName()
    {
        QFETCH(bool, withProject);
        QFETCH(QString, fileName);
        ProjectStore store;
        if (withProject) {
            store.newProject("Game");
        }
        // An empty name is passed on as it is, since path() would put the folder in front and make
        // it non-empty.
        store.setFileName(fileName.isEmpty() ? fileName : path(fileName));
        QSignalSpy errors(&store, &ProjectStore::saveError);
        // Both kinds of save are refused in the same way and each reports once, which gives the
        // two errors expected below.
        for (const bool backup : {false, true}) {
            QVERIFY(!store.save(backup));
        }
        QCOMPARE(errors.count(), 2);
        QCOMPARE(firstText(errors), QString("Could not create the project file"));
        QVERIFY(listing(m_dir->path()).isEmpty());
    }

    void backupKeepsFileBeforeEachSave()
    {
        const QString file = path("game.brimlark");
        ProjectStore store;
        Project* project = store.newProject("One");
        store.setFileName(file);
        QVERIFY(store.save(true)); // no previous file: nothing to keep, nothing reported
        QVERIFY(!QFile::exists(file + ".bak"));
        project->setName("Two");
        QVERIFY(store.save(true));
        QCOMPARE(loadedName(file + ".bak"), QString("One"));
        project->setName("Three");
        // The backup is one save behind: after "Three" is saved it holds "Two", and "One" is gone.
        QVERIFY(store.save(true));
        QCOMPARE(loadedName(file), QString("Three"));
        QCOMPARE(loadedName(file + ".bak"), QString("Two"));
        project->setName("Four");
        // A save without backup replaces the file and leaves the existing backup alone, so that
        // still holds "Two".
        QVERIFY(store.save(false));
        QCOMPARE(loadedName(file), QString("Four"));
        QCOMPARE(loadedName(file + ".bak"), QString("Two"));
        QCOMPARE(listing(m_dir->path()), (QStringList{"game.brimlark", "game.brimlark.bak"}));
    }

    // An entry that cannot be made (a map that lost its tile layer) stops the save before
    // anything on disk changes.
    void unwritableEntryLeavesFileAndBackup()
    {
        const QString file = path("game.brimlark");
        const auto saved = savedWithBackup(file);
        const QStringList before = listing(m_dir->path());

        ProjectStore store;
        Project* project = store.newProject("Broken");
        const Assets assets = fill(project);
        // Removing both layers leaves the map without a tile layer to write, so its tile map entry
        // is the one named in the error.
        assets.map->setTileMaps(nullptr, nullptr);
        store.setFileName(file);
        QSignalSpy errors(&store, &ProjectStore::saveError);
        for (const bool withBackup : {true, false}) {
            QVERIFY(!store.save(withBackup));
        }
        QCOMPARE(errors.count(), 2);
        QCOMPARE(firstText(errors),
                 "Could not write " + ProjectFile::tileMapEntryName(assets.map->id()));
        // A failed save keeps the file name, so the user can try again; a failed saveAs clears it,
        // as the test with the read-only folder shows.
        QCOMPARE(store.fileName(), file);
        QCOMPARE(listing(m_dir->path()), before);
        verifyUntouched(file, saved);
    }

    // The archive writer stopped by an entry it refuses, under the store's file and backup.
    void interruptedWriteLeavesLoadableFiles()
    {
        const QString file = path("game.brimlark");
        const auto saved = savedWithBackup(file);
        QMap<QString, QByteArray> entries;
        {
            ProjectStore store;
            Project* project = store.newProject("Interrupted");
            fill(project);
            // The entries are plain bytes, so they remain valid after the store and its project
            // are gone.
            entries = ProjectFile::entries(project, true);
        }
        // An entry name with a null character is what the writer refuses. It sorts after
        // project.json, so a writer that goes through the map in order has already begun the
        // archive when it stops.
        entries.insert(QString("sprite/") + QChar(0), "refused");
        // The store collects its entries itself, so this test calls the archive writer directly to
        // hand it a bad one.
        QCOMPARE(ProjectArchive::write(file, entries, true), ProjectArchive::Result::EntryFailed);
        QCOMPARE(listing(m_dir->path()), (QStringList{"game.brimlark", "game.brimlark.bak"}));
        verifyUntouched(file, saved);
    }

    void lockedFolderLeavesFileAndBackup_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // The two kinds fail at different stages. In a read-only folder no new file can be
        // created; with the files pinned a new one can be written but cannot take the place of the
        // old one, hence the message about finishing.
        QTest::newRow("read-only")
            << int(FolderLock::ReadOnly) << "Could not create the project file";
        QTest::newRow("files pinned")
            << int(FolderLock::Sticky) << "Could not finish writing the project file";
    }
    void lockedFolderLeavesFileAndBackup()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        // Some environments cannot set up the lock; the row is then skipped instead of failing.
        if (!FolderLock::canLock(FolderLock::Kind(kind))) {
            QSKIP("needs files of another user");
        }
        QVERIFY(QDir(m_dir->path()).mkdir("locked"));
        const QString folder = path("locked");
        const QString file = folder + "/game.brimlark";
        // The file and its backup are written before the lock is taken, as the lock would stop
        // this too.
        const auto saved = savedWithBackup(file);
        const QStringList before = listing(folder);

        ProjectStore store;
        fill(store.newProject("Locked"));
        store.setFileName(file);
        QSignalSpy errors(&store, &ProjectStore::saveError);
        {
            // The lock ends with this scope, before the checks below load the files and cleanup
            // deletes the folder.
            FolderLock lock(folder, FolderLock::Kind(kind));
            QVERIFY(!store.save(true));
        }
        QCOMPARE(errors.count(), 1);
        QCOMPARE(firstText(errors), message);
        QCOMPARE(store.fileName(), file);
        QCOMPARE(listing(folder), before);
        verifyUntouched(file, saved);
    }

    void saveAsIntoReadOnlyFolderClearsFileName()
    {
        QVERIFY(QDir(m_dir->path()).mkdir("locked"));
        const QString folder = path("locked");
        ProjectStore store;
        fill(store.newProject("Game"));
        // The store has a file name beforehand, so the empty name at the end shows that the failed
        // saveAs cleared it and did not fall back to the old one. Nothing is written under the old
        // name either.
        store.setFileName(path("old.brimlark"));
        QSignalSpy errors(&store, &ProjectStore::saveError);
        QSignalSpy messages(&store, &ProjectStore::showMessage);
        {
            FolderLock lock(folder, FolderLock::ReadOnly);
            QVERIFY(!store.saveAs(folder + "/game.brimlark"));
        }
        QCOMPARE(firstText(errors), QString("Could not create the project file"));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(store.fileName(), QString());
        QVERIFY(listing(folder).isEmpty());
        QVERIFY(!QFile::exists(path("old.brimlark")));
    }

    // A file that is no usable archive leaves the project alone; one whose content fails to
    // read deletes it.
    void loadFailures_data()
    {
        // keepsProject separates two stages of failure. When the archive is refused as a whole,
        // the project and file name stay; once its content is being read, a failure deletes the
        // project and clears the name.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("keepsProject");
        const QString invalid = "Invalid project file";
        QTest::newRow("text") << QByteArray("not an archive") << invalid << true;
        QTest::newRow("empty") << QByteArray() << invalid << true;
        // A single dash stands for a file that is not written at all; loadFailures checks for it.
        QTest::newRow("missing") << QByteArray("-") << invalid << true;
        // Declared sizes adding up to more than 1 GiB: refused before anything is read.
        QList<FakeEntry> large{hostileJson};
        // The entries declare 208 MiB each but carry almost no data, so the row needs little
        // memory. The sound project.json in front rules out a missing description as the cause.
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            large.append({name, 8, 0, fifthOfTotalLimit, emptyDeflated});
        }
        QTest::newRow("too large in total") << fakeArchive(large) << invalid << true;

        QTest::newRow("no project.json") << fakeArchive({goodScratch}) << invalid << false;
        // Only the exact name counts, though the archive would match it in another case.
        FakeEntry otherCase = hostileJson;
        otherCase.name = "Project.json";
        QTest::newRow("Project.json") << fakeArchive({otherCase, goodScratch}) << invalid << false;
        FakeEntry damagedJson = hostileJson;
        // Flipping one bit of the stored CRC makes the untouched data count as damaged.
        damagedJson.crc ^= 1;
        QTest::newRow("damaged project.json") << fakeArchive({damagedJson}) << invalid << false;
        // A good description: the damaged picture would otherwise load as the default one.
        FakeEntry damagedScratch = goodScratch;
        damagedScratch.crc ^= 1;
        QTest::newRow("damaged scratch.png")
            << fakeArchive({hostileJson, damagedScratch}) << invalid << false;
        // The declared size is one byte over the limit for an entry but far below the total limit,
        // so the archive opens and the failure comes while reading. That is why the project is
        // deleted here, unlike in the row for the total.
        QTest::newRow("entry over 256 MiB")
            << fakeArchive(
                   {hostileJson, {"scratch.png", 8, 0x758d6336, overEntryLimit, zeros64Deflated}})
            << invalid << false;
        // A sound entry whose only fault is its version number, so it gets a message of its own in
        // place of the general one.
        QTest::newRow("newer version")
            << fakeArchive({{"project.json", 0, 0xfe1a2e9b, 20, "{\"formatVersion\": 3}"}})
            << "Project file is from a newer version of Brimlark" << false;
    }
    void loadFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(bool, keepsProject);
        const QString file = path("in.brimlark");
        if (bytes != "-") {
            QVERIFY(FileBytes::write(file, bytes));
        }
        ProjectStore store;
        QPointer<Project> project = store.newProject("loading...");
        // A known name is set first, so the checks below can tell whether load kept it or cleared
        // it.
        store.setFileName(path("current.brimlark"));
        QSignalSpy errors(&store, &ProjectStore::loadError);
        QSignalSpy loads(&store, &ProjectStore::projectLoad);
        QSignalSpy messages(&store, &ProjectStore::showMessage);
        QVERIFY(!store.load(file));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(firstText(errors), message);
        QCOMPARE(loads.count(), 0);
        QCOMPARE(messages.count(), 0);
        if (keepsProject) {
            QVERIFY(project);
            QCOMPARE(project->name(), QString("loading..."));
            QCOMPARE(store.fileName(), path("current.brimlark"));
        } else {
            QVERIFY(!project);
            QCOMPARE(store.fileName(), QString());
            // The store must have no children left, so assets read before the failure may not stay
            // behind either.
            QVERIFY(store.children().isEmpty());
        }
    }

    // The fixtures of the failure rows, undamaged, load.
    void hostileFixtureLoadsWhenSound()
    {
        const QString file = path("in.brimlark");
        QVERIFY(FileBytes::write(file, fakeArchive({hostileJson, goodScratch})));
        ProjectStore store;
        QPointer<Project> project = store.newProject("loading...");
        QVERIFY(store.load(file));
        QCOMPARE(project->name(), QString("Hostile"));
    }

    void failureInThirdMapDeletesEverythingRead()
    {
        const QString file = path("maps.brimlark");
        QMap<QString, QByteArray> entries;
        {
            ProjectStore store;
            Project* project = store.newProject("Maps");
            const Assets assets = fill(project);
            project->createMap("Second", assets.tiles->id(), QSize(4, 4));
            const QPointer<Map> third = project->createMap("Third", assets.tiles->id(), {4, 4});
            QCOMPARE(project->maps().size(), 3);
            entries = ProjectFile::entries(project, true);
            // remove() returns how many entries went, so this fails if the name did not match and
            // the archive would have been left whole.
            QVERIFY(entries.remove(ProjectFile::tileMapEntryName(third->id())));
        }
        QCOMPARE(ProjectArchive::write(file, entries, false), ProjectArchive::Result::Written);
        ProjectStore store;
        QPointer<Project> project = store.newProject("loading...");
        QSignalSpy errors(&store, &ProjectStore::loadError);
        QVERIFY(!store.load(file));
        // The message names the map "Third", which shows that the two maps before it were read.
        // Their objects must be gone as well, as the checks below require.
        QCOMPARE(firstText(errors), QString("Failed to load tile map anim for map Third"));
        QVERIFY(!project);
        QVERIFY(store.children().isEmpty());
    }

    void loadWithoutProjectFails()
    {
        const QString file = path("game.brimlark");
        {
            // The file comes from a proper save, so the only thing wrong in the load below is that
            // the second store has no project.
            ProjectStore store;
            store.newProject("Game");
            QVERIFY(store.saveAs(file));
        }
        ProjectStore store;
        QSignalSpy errors(&store, &ProjectStore::loadError);
        QVERIFY(!store.load(file));
        QCOMPARE(firstText(errors), QString("Invalid project file"));
        QCOMPARE(store.fileName(), QString());
        QVERIFY(store.children().isEmpty());
    }

    void digestIsStableSha1()
    {
        ProjectStore store;
        Project* project = store.newProject("Game");
        fill(project);
        const QByteArray digest = store.contentHash();
        QCOMPARE(digest.size(), 20);
        // Asking twice without an edit must give the same bytes, so nothing that varies from call
        // to call may enter the hash.
        QCOMPARE(store.contentHash(), digest);

        // SHA-1 over each entry's name and then its bytes, in name order.
        QCryptographicHash expected(QCryptographicHash::Sha1);
        // The false leaves the open documents out, unlike the entries written to disk. QMap goes
        // through its keys in order, which gives the name order that the hash depends on.
        const QMap<QString, QByteArray> entries = ProjectFile::entries(project, false);
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            expected.addData(it.key().toUtf8());
            expected.addData(it.value());
        }
        QCOMPARE(digest, expected.result());
    }

    void digestFollowsEveryEdit_data()
    {
        // One row for each kind of edit. The texts are matched by the if chain in the test, so a
        // new row needs a branch there too; without one nothing is edited and the digests stay
        // equal.
        QTest::addColumn<QString>("edit");
        for (const char* edit :
             {"project name", "screen size", "play area", "scratch image", "scratch palette",
              "palette colour", "palette name", "tile pixel", "tile set name", "map cell",
              "map placed sprite", "map placed block", "map name", "block animation",
              "sprite pixel", "sprite animation", "sprite bank name", "image pixel", "new asset"}) {
            QTest::newRow(edit) << QString(edit);
        }
    }
    void digestFollowsEveryEdit()
    {
        QFETCH(QString, edit);
        ProjectStore store;
        Project* project = store.newProject("Game");
        const Assets a = fill(project);
        // Taken after fill, so the single edit below is the only difference between the two
        // digests.
        const QByteArray before = store.contentHash();

        if (edit == "project name") {
            project->setName("Renamed");
        } else if (edit == "screen size") {
            // The edit only counts if this differs from the size that the project starts with, as
            // fill leaves the screen size alone.
            project->setScreenSize({256, 192});
        } else if (edit == "play area") {
            project->setPlayArea({8, 8, 240, 176});
        } else if (edit == "scratch image") {
            QImage scratch = project->scratchImage();
            // Flipping the lowest bit always changes the value. Here fill left (9 + 10 + 30) & 15
            // = 1, which becomes 0. The picture is a copy, so it has to be set on the project
            // again.
            scratch.scanLine(10)[10] ^= 1;
            project->setScratchImage(scratch);
        } else if (edit == "scratch palette") {
            project->setScratchPalette(project->createPalette(CreateAction::Blank, "Other"));
        } else if (edit == "palette colour") {
            a.palette->setRawColour(3, a.palette->rawColour(3) ^ 1);
        } else if (edit == "palette name") {
            a.palette->setName("Renamed");
        } else if (edit == "tile pixel") {
            // fill drew tile 2 with seed 2, so with seed 5 every pixel differs.
            a.tiles->setImage(2, indexed(8, 8, 5));
        } else if (edit == "tile set name") {
            a.tiles->setName("Renamed");
        } else if (edit == "map cell") {
            a.map->setTile({0, 0}, {7, false, false, false, 0, true});
        } else if (edit == "map placed sprite") {
            // The position is changed in place, without a setter, so the digest has to come from
            // the project's present state and cannot rely on a change being announced.
            a.map->sprites()[0].pos += QPoint(1, 0);
        } else if (edit == "map placed block") {
            a.map->placeAnimation(a.door, QPoint(8, 0));
        } else if (edit == "map name") {
            a.map->setName("Renamed");
        } else if (edit == "block animation") {
            // fill set only the cell at row 0, column 0 of this 2 by 2 frame, so this touches
            // another one.
            a.door->frame(0)->setIndex(1, 1, 4);
        } else if (edit == "sprite pixel") {
            a.bank->setImage(0, indexed(16, 16, 3));
        } else if (edit == "sprite animation") {
            a.walk->addFrame();
        } else if (edit == "sprite bank name") {
            a.bank->setName("Renamed");
        } else if (edit == "image pixel") {
            QImage picture = a.image->image();
            picture.scanLine(0)[0] ^= 1;
            a.image->setImage(picture);
        } else if (edit == "new asset") {
            project->createImage(Brimlark::LoRes_128x96, "More", a.palette->id());
        }
        const QByteArray after = store.contentHash();
        QCOMPARE(after.size(), 20);
        QVERIFY(after != before);
    }

    void digestIgnoresOpenDocuments()
    {
        const QString file = path("game.brimlark");
        ProjectStore store;
        Project* project = store.newProject("Game");
        fill(project);
        store.setFileName(file);
        QVERIFY(store.save(false));
        // The digest and the archive are both taken before the open documents are set. Afterwards
        // the digest must be equal and the archive must not, so changing which documents are open
        // does not make the project look edited.
        const QByteArray digest = store.contentHash();
        const QByteArray archive = FileBytes::read(file);

        project->setOpenDocuments({project->maps().first()->id().toString()});
        QCOMPARE(store.contentHash(), digest);
        QVERIFY(store.save(false));
        QVERIFY(FileBytes::read(file) != archive); // the saved file does record them
    }

    void exportsWriteIntoFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        // The file name is the asset's name from fill followed by an ending for its kind, so
        // "Level" becomes Level_tilemap.bin. Renaming an asset in fill breaks these rows.
        QTest::newRow("map") << "map"
                             << "Level_tilemap.bin"
                             << "Map exported";
        QTest::newRow("tile set") << "tiles"
                                  << "Tiles_tiles.nxt"
                                  << "Tile set exported";
        QTest::newRow("palette") << "palette"
                                 << "Colours_palette.bin"
                                 << "Palette exported";
    }
    void exportsWriteIntoFolder()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(QString, message);
        ProjectStore store;
        const Assets a = fill(store.newProject("Game"));
        // The folder is made first because the exports do not create a missing one, as the failure
        // rows below show.
        QVERIFY(QDir(m_dir->path()).mkdir("out"));
        const QString out = path("out");
        QSignalSpy messages(&store, &ProjectStore::showMessage);
        QSignalSpy errors(&store, &ProjectStore::saveError);
        if (kind == "map") {
            store.exportMap(out, a.map->id());
        } else if (kind == "tiles") {
            store.exportTiles(out, a.tiles->id());
        } else {
            store.exportPalette(out, a.palette->id());
        }
        QCOMPARE(errors.count(), 0);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first(), (QVariantList{message, 2000}));
        // The listing must hold this one file, so a temporary file left by the export would fail
        // the test.
        QCOMPARE(listing(out), QStringList{file});
        QVERIFY(!FileBytes::read(out + "/" + file).isEmpty());
    }

    void exportFailuresReport_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("validId");
        QTest::addColumn<QString>("message");
        QTest::newRow("map id of a tile set") << "map" << false << "Invalid map id";
        QTest::newRow("tile set id of a map") << "tiles" << false << "Invalid tile set id";
        QTest::newRow("palette id of a tile set") << "palette" << false << "Invalid palette id";
        QTest::newRow("map, no folder") << "map" << true << "Exporting the map failed";
        QTest::newRow("tile set, no folder") << "tiles" << true << "Exporting the tile set failed";
        QTest::newRow("palette, no folder") << "palette" << true << "Exporting the palette failed";
    }
    void exportFailuresReport()
    {
        QFETCH(QString, kind);
        QFETCH(bool, validId);
        QFETCH(QString, message);
        ProjectStore store;
        const Assets a = fill(store.newProject("Game"));
        // Each row has a single cause of failure: a valid id goes with a missing folder, and a
        // wrong id with a folder that exists.
        const QString out = validId ? path("no/such/folder") : m_dir->path();
        QSignalSpy messages(&store, &ProjectStore::showMessage);
        QSignalSpy errors(&store, &ProjectStore::saveError);
        if (kind == "map") {
            // The wrong id belongs to a real asset of another kind, so the lookup must respect the
            // kind and not only find the id somewhere in the project.
            store.exportMap(out, validId ? a.map->id() : a.tiles->id());
        } else if (kind == "tiles") {
            store.exportTiles(out, validId ? a.tiles->id() : a.map->id());
        } else {
            store.exportPalette(out, validId ? a.palette->id() : a.tiles->id());
        }
        QCOMPARE(messages.count(), 0);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(firstText(errors), message);
        // Neither a file nor any part of the missing folder path may have been created.
        QVERIFY(listing(m_dir->path()).isEmpty());
    }

    void exportsWithoutProjectReportInvalidIds()
    {
        ProjectStore store;
        QSignalSpy errors(&store, &ProjectStore::saveError);
        // With no project in the store, even a well-formed id matches nothing; each call must
        // report its own error and not reach for a project.
        store.exportMap(m_dir->path(), QUuid::createUuid());
        store.exportTiles(m_dir->path(), QUuid::createUuid());
        store.exportPalette(m_dir->path(), QUuid::createUuid());
        QCOMPARE(errors.count(), 3);
        QCOMPARE(errors.at(0).first().toString(), QString("Invalid map id"));
        QCOMPARE(errors.at(1).first().toString(), QString("Invalid tile set id"));
        QCOMPARE(errors.at(2).first().toString(), QString("Invalid palette id"));
        QVERIFY(listing(m_dir->path()).isEmpty());
    }

    // The asset's name is one file-name component: separators and leading dots cannot lead
    // the file out of the chosen folder.
    void exportNamesStayInFolder()
    {
        ProjectStore store;
        const Assets a = fill(store.newProject("Game"));
        // Two nested folders, so an escape can be seen at each level: taken literally, "../../map"
        // would put its file directly into the temporary folder, where the listing below expects
        // only "out".
        QVERIFY(QDir(m_dir->path()).mkpath("out/deeper"));
        const QString out = path("out/deeper");
        a.map->setName("../../map");
        a.tiles->setName("/tmp/tiles");
        a.palette->setName("..");
        store.exportMap(out, a.map->id());
        store.exportTiles(out, a.tiles->id());
        store.exportPalette(out, a.palette->id());
        QCOMPARE(listing(path("out")), QStringList{"deeper"});
        QCOMPARE(listing(m_dir->path()), QStringList{"out"});
        // Three files must be left, so the cleaned names may not collide, and even the palette
        // named ".." must give a usable one. Hidden files are listed as well, so a name with a
        // leading dot reaches the check in the loop.
        QCOMPARE(listing(out).size(), 3);
        for (const QString& name : listing(out)) {
            QVERIFY2(!name.startsWith('.') && !name.contains('/'), qPrintable(name));
        }
    }
};

// QImage needs no window system, so the guiless main is enough. The moc file is included after it
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestProjectStore)
#include "tst_projectstore.moc"
