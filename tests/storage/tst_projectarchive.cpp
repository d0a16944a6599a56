/*
 * Saves small archives with ProjectArchive::write into a temporary folder made anew for each test
 * and data row, then checks the result code, the entries read back through ZipFile and the folder
 * listing. The failure tests record the listing and the file bytes, attempt a save that must not
 * succeed, and compare again: the old archive and its backup have to be untouched and no temporary
 * file may remain. Tests that need an earlier state build it with write itself, so they rely on
 * the plain save working.
 */
#include "storage/projectarchive.h"

#include "model/filebytes.h"
#include "storage/folderlock.h"
#include "storage/zipfile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using Result = ProjectArchive::Result;

namespace {

using Entries = QMap<QString, QByteArray>;

// The three sets use the same names with different contents, so reading a file back tells which
// save it came from.
const Entries firstEntries{{"project.json", "{\"name\": \"one\"}"}, {"scratch.png", "1"}};
const Entries secondEntries{{"project.json", "{\"name\": \"two\"}"}, {"scratch.png", "22"}};
const Entries thirdEntries{{"project.json", "{\"name\": \"three\"}"}, {"scratch.png", "333"}};

// An entry name the archive refuses, between others that it takes.
const QString refusedName = QString("sprite/") + QChar(0) + "x";
// The map sorts by name, which puts the refused entry third: the save fails after two entries have
// been taken, not at the start.
const Entries failingEntries{
    {"images/a.png", "a"}, {"project.json", "{}"}, {refusedName, "x"}, {"tilemap/z", "z"}};

} // namespace

class TestProjectArchive : public QObject
{
    Q_OBJECT

private:
    // A pointer, so that init can make a new folder and cleanup can delete it; deleting the object
    // removes the folder with its files.
    QTemporaryDir* m_dir = nullptr;

    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Shows hidden entries too, so a leftover temporary file is noticed whatever its name. QDir
    // sorts by name, so two listings can be compared directly.
    QStringList listing(const QString& folder = {}) const
    {
        return QDir(folder.isEmpty() ? m_dir->path() : folder)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // The entries of an archive, read back by the names expected.
    static Entries readBack(const QString& fileName, const QStringList& names)
    {
        // An archive that cannot be opened gives an empty map, and a missing entry is left out
        // instead of being added empty. Entries outside the given names go unnoticed.
        ZipFile zip;
        Entries entries;
        if (!zip.openRead(fileName)) {
            return entries;
        }
        for (const QString& name : names) {
            if (zip.contains(name)) {
                entries.insert(name, zip.read(name));
            }
        }
        return entries;
    }
    static Entries readBack(const QString& fileName)
    {
        return readBack(fileName, {"project.json", "scratch.png"});
    }

private slots:
    void init()
    {
        // QtTest calls init before each test function and each data row, so no row sees files of
        // another.
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
    }
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void backupNameAppendsBak()
    {
        // The suffix is added after the existing one and does not replace it.
        QCOMPARE(ProjectArchive::backupName("/a/b/game.brimlark"),
                 QString("/a/b/game.brimlark.bak"));
    }

    void entriesAreStoredInNameOrder()
    {
        const QString file = path("p.brimlark");
        // Listed out of order on purpose; the map hands them over sorted, from images/{2}.png to
        // tileset/{1}.png.
        const Entries entries{{"tileset/{1}.png", "t"},
                              {"images/{2}.png", "i"},
                              {"project.json", "{}"},
                              {"scratch.png", "s"},
                              {"tilemap/{3}", "m"}};
        QCOMPARE(ProjectArchive::write(file, entries, false), Result::Written);
        QCOMPARE(readBack(file, entries.keys()), entries);
        // Local headers follow one another in the file: their names appear in name order.
        const QByteArray bytes = FileBytes::read(file);
        qsizetype at = 0;
        for (const QString& name : entries.keys()) {
            // The search starts at the previous name, so a name stored too early is not found
            // where it should be.
            const qsizetype found = bytes.indexOf(name.toUtf8(), at);
            // Position 0 is accepted for the first name only in this form; later names must lie
            // strictly further on, and a missing one gives -1 and fails.
            QVERIFY2(found > at || (at == 0 && found >= 0), qPrintable(name));
            at = found;
        }
        QCOMPARE(listing(), QStringList{"p.brimlark"});
    }

    // What the folder holds after one save, by what was there before.
    void backupTable_data()
    {
        QTest::addColumn<bool>("hadFile");
        QTest::addColumn<bool>("hadBackup");
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QString>("backupAfter"); // "first", "older" or "" for none

        // The backup changes only when a file is replaced with backup on; an older one is then
        // overwritten. In the other rows it stays as it was, and none is made for a new file.
        QTest::newRow("new file, no backup") << false << false << false << "";
        QTest::newRow("new file, backup on") << false << false << true << "";
        QTest::newRow("new file, backup on, older backup") << false << true << true << "older";
        QTest::newRow("replace, no backup") << true << false << false << "";
        QTest::newRow("replace, no backup, older backup") << true << true << false << "older";
        QTest::newRow("replace, backup on") << true << false << true << "first";
        QTest::newRow("replace, backup on, older backup") << true << true << true << "first";
    }
    void backupTable()
    {
        QFETCH(bool, hadFile);
        QFETCH(bool, hadBackup);
        QFETCH(bool, backup);
        QFETCH(QString, backupAfter);
        const QString file = path("p.brimlark");
        const QString bak = path("p.brimlark.bak");
        if (hadFile) {
            QCOMPARE(ProjectArchive::write(file, firstEntries, false), Result::Written);
        }
        if (hadBackup) {
            // Plain text and not an archive, so it cannot be mistaken for a saved file.
            QVERIFY(FileBytes::write(bak, "older"));
        }
        const QByteArray first = FileBytes::read(file);

        QCOMPARE(ProjectArchive::write(file, secondEntries, backup), Result::Written);
        QCOMPARE(readBack(file), secondEntries);
        QStringList expected{"p.brimlark"};
        if (backupAfter.isEmpty()) {
            QVERIFY(!QFile::exists(bak));
        } else {
            expected.append("p.brimlark.bak");
            // Equal bytes, not just equal entries: the backup must be the old file as it stood.
            QCOMPARE(FileBytes::read(bak), backupAfter == "first" ? first : QByteArray("older"));
        }
        QCOMPARE(listing(), expected);
    }

    void secondBackupKeepsFileBeforeSecondSave()
    {
        const QString file = path("p.brimlark");
        // Nothing exists yet, so this save makes no backup despite the flag. The second save keeps
        // the first file and the third replaces that with the second, so one generation is held.
        QCOMPARE(ProjectArchive::write(file, firstEntries, true), Result::Written);
        QCOMPARE(ProjectArchive::write(file, secondEntries, true), Result::Written);
        QCOMPARE(readBack(file + ".bak"), firstEntries);
        QCOMPARE(ProjectArchive::write(file, thirdEntries, true), Result::Written);
        QCOMPARE(readBack(file), thirdEntries);
        QCOMPARE(readBack(file + ".bak"), secondEntries);
        QCOMPARE(listing(), (QStringList{"p.brimlark", "p.brimlark.bak"}));
    }

    void replacedFileKeepsPermissions_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::newRow("no backup") << false;
        QTest::newRow("backup on") << true;
    }
    void replacedFileKeepsPermissions()
    {
        QFETCH(bool, backup);
        const QString file = path("p.brimlark");
        QCOMPARE(ProjectArchive::write(file, firstEntries, false), Result::Written);
        // This is rw-rw-r--, or 0664. The mode must be carried over to the new file, because a
        // newly created one would take its mode from the process defaults.
        const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                          QFile::WriteGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(file, shared));
        QCOMPARE(ProjectArchive::write(file, secondEntries, backup), Result::Written);
        // The "user" flags only repeat the owner's or others' for whoever runs the test.
        const QFile::Permissions user = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
        QCOMPARE(QFile::permissions(file) & ~user, shared);
        if (backup) {
            QCOMPARE(QFile::permissions(file + ".bak") & ~user, shared);
        }
    }

    void failingEntryChangesNothing_data()
    {
        QTest::addColumn<bool>("hadFile");
        QTest::addColumn<bool>("backup");
        QTest::newRow("new file") << false << false;
        QTest::newRow("new file, backup on") << false << true;
        QTest::newRow("replace") << true << false;
        QTest::newRow("replace, backup on") << true << true;
    }
    void failingEntryChangesNothing()
    {
        QFETCH(bool, hadFile);
        QFETCH(bool, backup);
        const QString file = path("p.brimlark");
        if (hadFile) {
            // Leaves the second set in the file and the first in the backup, so a failed save has
            // two files it could harm.
            QCOMPARE(ProjectArchive::write(file, firstEntries, false), Result::Written);
            QCOMPARE(ProjectArchive::write(file, secondEntries, true), Result::Written);
        }
        const QStringList before = listing();
        const QByteArray fileBefore = FileBytes::read(file);
        const QByteArray bakBefore = FileBytes::read(file + ".bak");

        QString failed;
        // The last argument receives the name of the entry that was refused.
        QCOMPARE(ProjectArchive::write(file, failingEntries, backup, &failed), Result::EntryFailed);
        QCOMPARE(failed, refusedName);
        QCOMPARE(listing(), before);
        QCOMPARE(FileBytes::read(file), fileBefore);
        QCOMPARE(FileBytes::read(file + ".bak"), bakBefore);
        if (hadFile) {
            QCOMPARE(readBack(file), secondEntries);
            QCOMPARE(readBack(file + ".bak"), firstEntries);
        }
    }

    void unusablePathsCannotBeCreated_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("empty") << "";
        // The names fail in different ways: nothing to create, a missing folder, a regular file
        // used as a folder, and a folder in the place of the file.
        QTest::newRow("missing folder") << "no/such/p.brimlark";
        QTest::newRow("folder is a file") << "plain/p.brimlark";
        QTest::newRow("path is a folder") << "sub";
    }
    void unusablePathsCannotBeCreated()
    {
        QFETCH(QString, target);
        QVERIFY(FileBytes::write(path("plain"), "x"));
        QVERIFY(QDir(m_dir->path()).mkdir("sub"));
        const QStringList before = listing();
        for (const bool backup : {false, true}) {
            // An empty target is passed as it is, since joining it with the folder would give a
            // path that is not empty.
            QCOMPARE(ProjectArchive::write(target.isEmpty() ? target : path(target), firstEntries,
                                           backup),
                     Result::CannotCreate);
            QCOMPARE(listing(), before);
            // The listing covers the top folder alone, so a file dropped inside sub needs its own
            // check.
            QVERIFY(QDir(path("sub")).isEmpty());
        }
    }

    void lockedFolderChangesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("backup");
        QTest::addColumn<Result>("result");
        // Without write access the new archive cannot even be started, with or without backup.
        QTest::newRow("read-only") << int(FolderLock::ReadOnly) << false << Result::CannotCreate;
        QTest::newRow("read-only, backup on")
            << int(FolderLock::ReadOnly) << true << Result::CannotCreate;
        // The new archive is made, but the old files cannot be moved to put it in place.
        QTest::newRow("files pinned, backup on")
            << int(FolderLock::Sticky) << true << Result::CannotFinish;
    }
    void lockedFolderChangesNothing()
    {
        QFETCH(int, kind);
        QFETCH(bool, backup);
        QFETCH(Result, result);
        // The sticky case needs files owned by another user, which the lock can arrange under root
        // only.
        if (!FolderLock::canLock(FolderLock::Kind(kind))) {
            QSKIP("needs files of another user");
        }
        // A folder inside the temporary one is locked, as the lock changes permissions on the
        // folder and its parent.
        QVERIFY(QDir(m_dir->path()).mkdir("locked"));
        const QString folder = path("locked");
        const QString file = folder + "/p.brimlark";
        // Both files have to be in place before the lock is taken.
        QCOMPARE(ProjectArchive::write(file, firstEntries, false), Result::Written);
        QCOMPARE(ProjectArchive::write(file, secondEntries, true), Result::Written);
        const QStringList before = listing(folder);
        const QByteArray fileBefore = FileBytes::read(file);
        const QByteArray bakBefore = FileBytes::read(file + ".bak");
        {
            // The inner block ends the lock before the folder is examined. A failing QCOMPARE
            // returns from the function, and the destructor still restores the permissions, so
            // cleanup can remove the folder.
            FolderLock lock(folder, FolderLock::Kind(kind));
            QCOMPARE(ProjectArchive::write(file, thirdEntries, backup), result);
        }
        // In the sticky case the new archive had already been made, so an equal listing also shows
        // that it was removed again.
        QCOMPARE(listing(folder), before);
        QCOMPARE(FileBytes::read(file), fileBefore);
        QCOMPARE(FileBytes::read(file + ".bak"), bakBefore);
        QCOMPARE(readBack(file), secondEntries);
        QCOMPARE(readBack(file + ".bak"), firstEntries);
    }
};

// Needs no display, as the tests work on files alone.
QTEST_GUILESS_MAIN(TestProjectArchive)
#include "tst_projectarchive.moc"
