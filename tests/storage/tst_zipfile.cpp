/*
 * Tests ZipFile as reader and writer on real files in a temporary folder made anew for each test
 * function and data row. Reader tests put a byte array on disk, laid out by hand, made by zip or
 * built by fakeArchive(), so the expected result does not depend on the writer. Writer tests go
 * through create(), add() and close(), then read the archive back or look at its raw bytes. Others
 * pin down the object's life: after a failed open, a close or a discard it can take another
 * archive, while a second open during use is refused and leaves the first intact.
 */
#include "storage/zipfile.h"

#include "storage/fakezip.h"

#include "filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// fromHex() skips whatever is not a hex digit, so a mistyped letter raises no error but shortens
// the array and shifts the offsets behind it.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text); // spaces are skipped
}

// Two stored entries whose names differ only in letter case, laid out by hand:
// "Tiles.bin" = "UPPER" (CRC 990b1d2c) at 0, "tiles.bin" = "lower" (CRC 0e9a7b23) at 0x2c,
// central directory of 0x6e bytes at 0x58, end record at 0xc6.
const QByteArray casePair = hex(
    // local: signature, version 20, flags 0, stored, time 0, date 1980-01-01, crc,
    // sizes 5 / 5, name length 9, extra 0, name, data
    "504b0304 1400 0000 0000 0000 2100 2c1d0b99 05000000 05000000 0900 0000"
    "54696c65732e62696e 5550504552"
    "504b0304 1400 0000 0000 0000 2100 237b9a0e 05000000 05000000 0900 0000"
    "74696c65732e62696e 6c6f776572"
    // central: signature, made by 20, version 20, flags, method, time, date, crc, sizes,
    // name length, extra 0, comment 0, disk 0, internal 0, external 0, local offset, name
    "504b0102 1400 1400 0000 0000 0000 2100 2c1d0b99 05000000 05000000 0900 0000 0000"
    "0000 0000 00000000 00000000 54696c65732e62696e"
    "504b0102 1400 1400 0000 0000 0000 2100 237b9a0e 05000000 05000000 0900 0000 0000"
    "0000 0000 00000000 2c000000 74696c65732e62696e"
    // end: signature, disks 0 / 0, entries 2 / 2, directory size 0x6e, offset 0x58, comment 0
    "504b0506 0000 0000 0200 0200 6e000000 58000000 0000");

// Made with `zip -9 -X -D`: "folder/Entry.txt", 54 bytes deflated to 18 (CRC f97310b8),
// flags 0x0002 (maximum compression).
const QByteArray madeByZip =
    hex("504b0304 1400 0200 0800 0060 a158 b81073f9 12000000 36000000 1000 0000"
        "666f6c6465722f456e7472792e747874"
        "732acacccd492cca56488231 9c088b700100"
        "504b0102 1e03 1400 0200 0800 0060 a158 b81073f9 12000000 36000000 1000 0000 0000"
        "0000 0100 0000a481 00000000 666f6c6465722f456e7472792e747874"
        "504b0506 0000 0000 0100 0100 3e000000 40000000 0000");
// Six words of 8 letters, five spaces and the newline give the 54 bytes that the headers above
// declare (0x36).
const QByteArray madeByZipText = "Brimlark brimlark Brimlark brimlark Brimlark brimlark\n";

// Zip fields are little-endian. The quint8 casts matter because char may be signed: a byte such as
// 0x99 would otherwise sign-extend and overwrite the high half. The caller must keep at + 1 inside
// the array.
quint16 u16(const QByteArray& b, qsizetype at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

// Low half first: the bytes 50 4b 03 04 give 0x4b50 and 0x0403, together 0x04034b50, the local
// header signature.
quint32 u32(const QByteArray& b, qsizetype at)
{
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}

bool isRoot()
{
    return ::geteuid() == 0;
}

} // namespace

// Qt Test runs the private slots as tests, apart from init() and cleanup(), which surround each
// run, and the _data slots, which supply rows to the test of the same name.
class TestZipFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir* m_dir = nullptr;

    QString path(const QString& name) const { return m_dir->filePath(name); }

    // Returns the full path, or a null string when the file can't be opened or takes fewer bytes
    // than given. The file is closed on return, so a ZipFile can open it at once.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return {};
        }
        return file.fileName();
    }

    using Entries = QList<QPair<QString, QByteArray>>;

    // Writes and closes an archive of the entries, in order.
    static bool writeArchive(const QString& fileName, const Entries& entries)
    {
        // When add() fails, zip goes out of scope without an explicit close(), so the false result
        // says nothing about what is then on disk.
        ZipFile zip;
        if (!zip.create(fileName)) {
            return false;
        }
        for (const auto& [name, data] : entries) {
            if (!zip.add(name, data)) {
                return false;
            }
        }
        return zip.close();
    }

    // A file that can't be opened gives the same empty array as an empty file, so comparisons
    // should be against non-empty contents.
    static QByteArray fileBytes(const QString& fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Repeatable test data: two calls with the same size give equal bytes, so a test can compare
    // with a fresh call instead of keeping a copy. The shifted term changes every 512 bytes, which
    // makes a misplaced block show. At i = 512, 3584 % 251 is 70, and 70 ^ 1 gives 71.
    static QByteArray pattern(int size)
    {
        QByteArray data(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i) {
            data[i] = char((i * 7) % 251 ^ (i >> 9));
        }
        return data;
    }

private slots:
    // Runs before each test function and each data row. A fresh folder lets rows reuse fixed
    // names: mkdir("sub"), for one, would fail in a second row if the folder were shared.
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
    }
    // Runs even when the test has failed. Deleting the QTemporaryDir removes the folder with its
    // contents, so a ZipFile local to a test is already gone by then.
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void writtenEntriesReadBackInOrder()
    {
        QByteArray allBytes(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i) {
            allBytes[i] = char(i);
        }
        // The sizes cover a large entry, a short one, none at all and one with each byte value,
        // NUL included: 1048576 + 16 + 0 + 256 bytes, which totalSize() must report as 1048848.
        const Entries entries = {
            {"tileset/{00000000-0000-0000-0000-000000000000}.png", pattern(1 << 20)},
            {"project.json", QByteArray("{\"name\": \"Test\"}")},
            {"empty", QByteArray()},
            {"all bytes", allBytes},
        };
        const QString file = path("round.brimlark");
        QVERIFY(writeArchive(file, entries));

        ZipFile zip;
        QVERIFY(zip.openRead(file));
        qint64 total = 0;
        for (const auto& [name, data] : entries) {
            QVERIFY2(zip.contains(name), qPrintable(name));
            QCOMPARE(zip.entrySize(name), qint64(data.size()));
            // Starts as false, so read() has to set it. For the entry "empty" this flag is what
            // tells success from failure, since both return an empty array.
            bool ok = false;
            QCOMPARE(zip.read(name, &ok), data);
            QVERIFY(ok);
            total += data.size();
        }
        QCOMPARE(zip.totalSize(), total);
        QVERIFY(zip.close());

        // Local headers follow one another in the order of the calls.
        const QByteArray bytes = fileBytes(file);
        // Walks the raw file from one local header to the next: 30 fixed bytes, the name (length
        // at +26), the extra field (length at +28) and the compressed data (length at +18).
        qsizetype at = 0;
        for (const auto& [name, data] : entries) {
            QCOMPARE(u32(bytes, at), quint32(0x04034b50));
            // Bit 3 would mean that the sizes follow the data instead. The length at +18 could
            // then be zero and the walk would lose its place.
            QCOMPARE(u16(bytes, at + 6) & 0x0008, 0); // sizes are in the header
            const quint16 nameLength = u16(bytes, at + 26);
            QCOMPARE(bytes.mid(at + 30, nameLength), name.toUtf8());
            at += 30 + nameLength + u16(bytes, at + 28) + u32(bytes, at + 18);
        }
        // After the last entry the walk must stand exactly on the central directory signature,
        // which shows that nothing else lies between the entries.
        QCOMPARE(u32(bytes, at), quint32(0x02014b50));
    }

    void writerDeflatesAtLevelNine()
    {
        const QString file = path("level.zip");
        // One repeated letter shrinks to a few dozen bytes at most, so the size check below tells
        // deflated data from stored data, which would take 4096.
        QVERIFY(writeArchive(file, {{"a.txt", QByteArray(4096, 'a')}}));

        const QByteArray bytes = fileBytes(file);
        QCOMPARE(bytes.left(4), hex("504b0304"));
        QCOMPARE(u16(bytes, 8), quint16(8));      // deflate
        // Bits 1 and 2 record the deflate effort; 0x0002 stands for maximum, the same value the
        // zip tool left in madeByZip.
        QCOMPARE(u16(bytes, 6) & 0x0006, 0x0002); // maximum compression
        QVERIFY(u32(bytes, 18) < 64);             // compressed size
        QCOMPARE(u32(bytes, 22), quint32(4096));  // uncompressed size
        QCOMPARE(bytes.mid(30, 5), QByteArray("a.txt"));
    }

    void unzipAcceptsWrittenArchive()
    {
        const QString unzip = QStandardPaths::findExecutable("unzip");
        if (unzip.isEmpty()) {
            QSKIP("unzip is not installed");
        }
        const QString file = path("other.zip");
        QVERIFY(writeArchive(file, {{"images/a.png", pattern(50000)}, {"scratch.png", {}}}));

        QProcess process;
        // With -t, unzip unpacks the entries in memory and checks their CRCs without writing
        // files; exit code 0 means that it found neither errors nor warnings.
        process.start(unzip, {"-tq", file});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 0);
    }

    void readsArchiveMadeByZip()
    {
        const QString file = writeFile("made.zip", madeByZip);
        ZipFile zip;
        QVERIFY(zip.openRead(file));
        QVERIFY(zip.contains("folder/Entry.txt"));
        QVERIFY(!zip.contains("Entry.txt")); // the folder part belongs to the name
        QVERIFY(!zip.contains("folder/entry.txt"));
        QCOMPARE(zip.entrySize("folder/Entry.txt"), qint64(54));
        QCOMPARE(zip.totalSize(), qint64(54));
        bool ok = false;
        QCOMPARE(zip.read("folder/Entry.txt", &ok), madeByZipText);
        QVERIFY(ok);
    }

    void caseDifferingNamesStayApart()
    {
        const QString file = writeFile("pair.zip", casePair);
        ZipFile zip;
        QVERIFY(zip.openRead(file));
        QVERIFY(zip.contains("Tiles.bin"));
        QVERIFY(zip.contains("tiles.bin"));
        // contains() and entrySize() want the exact name, whereas read() falls back to a match
        // that ignores case. A name can therefore be readable although contains() denies it.
        QVERIFY(!zip.contains("TILES.BIN"));
        QCOMPARE(zip.entrySize("TILES.BIN"), qint64(-1));
        QCOMPARE(zip.read("Tiles.bin"), QByteArray("UPPER"));
        QCOMPARE(zip.read("tiles.bin"), QByteArray("lower"));
        // No exact match: the first entry that differs only in case.
        bool ok = false;
        QCOMPARE(zip.read("TILES.BIN", &ok), QByteArray("UPPER"));
        QVERIFY(ok);
    }

    void writerKeepsCaseDifferingNames()
    {
        const QString file = path("pair.zip");
        // The reverse order of casePair: "Tiles.bin" now comes second, so a read() that took the
        // first match regardless of case would return "lower" for it.
        QVERIFY(writeArchive(file, {{"tiles.bin", "lower"}, {"Tiles.bin", "UPPER"}}));
        ZipFile zip;
        QVERIFY(zip.openRead(file));
        QCOMPARE(zip.read("tiles.bin"), QByteArray("lower"));
        QCOMPARE(zip.read("Tiles.bin"), QByteArray("UPPER"));
    }

    void missingNamesAreNotFound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("absent") << "tiles.png";
        QTest::newRow("empty") << "";
        QTest::newRow("prefix") << "tiles";
        // Up to the NUL this is the name of an existing entry. A lookup that treated the name as a
        // C string would stop there and find "tiles.bin".
        QTest::newRow("after a nul") << QString("tiles.bin") + QChar(0) + "x";
    }
    void missingNamesAreNotFound()
    {
        QFETCH(QString, name);
        ZipFile zip;
        QVERIFY(zip.openRead(writeFile("pair.zip", casePair)));
        QVERIFY(!zip.contains(name));
        QCOMPARE(zip.entrySize(name), qint64(-1));
        // Starts as true, so the test fails unless read() clears it; the empty result alone could
        // also come from an empty entry.
        bool ok = true;
        QVERIFY(zip.read(name, &ok).isEmpty());
        QVERIFY(!ok);
    }

    void damagedEntryIsAnError_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("name");

        QByteArray flippedStored = casePair;
        flippedStored[39] = 'u'; // first byte of "UPPER"
        QTest::newRow("stored data changed") << flippedStored << "Tiles.bin";

        QByteArray flippedDeflate = madeByZip;
        // The stream starts at 30 + 16 = 46, behind the header and the name, and is 18 bytes long,
        // so index 52 is its seventh byte.
        flippedDeflate[52] = char(flippedDeflate[52] ^ 0x10); // inside the deflate stream
        QTest::newRow("deflated data changed") << flippedDeflate << "folder/Entry.txt";

        QByteArray wrongCrc = casePair;
        wrongCrc[14] = char(wrongCrc[14] ^ 1); // local and central CRC both
        // The central directory starts at 88 (0x58) and holds the CRC at +16, against +14 in a
        // local header. Changing both keeps the headers in agreement, so the mismatch with the
        // data is what has to be noticed.
        wrongCrc[88 + 16] = char(wrongCrc[88 + 16] ^ 1);
        QTest::newRow("crc field changed") << wrongCrc << "Tiles.bin";

        // The stream holds 64 zero bytes and the CRC belongs to those 64, as "small.bin" in
        // oversizedEntryIsRefused() shows. Here and in the next row the declared size, 16 or 100,
        // is the part that does not match.
        QTest::newRow("longer than declared")
            << fakeArchive({{"z", 8, 0x758d6336, 16, zeros64Deflated}}) << "z";
        QTest::newRow("shorter than declared")
            << fakeArchive({{"z", 8, 0x758d6336, 100, zeros64Deflated}}) << "z";
    }
    void damagedEntryIsAnError()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, name);
        ZipFile zip;
        // Opening and finding the entry must succeed, since the directory is readable; the damage
        // comes to light when read() unpacks the data.
        QVERIFY(zip.openRead(writeFile("damaged.zip", archive)));
        QVERIFY(zip.contains(name));
        bool ok = true;
        QVERIFY(zip.read(name, &ok).isEmpty());
        QVERIFY(!ok);
    }

    void damageStaysWithItsEntry()
    {
        QByteArray archive = casePair;
        archive[39] = 'u';
        ZipFile zip;
        QVERIFY(zip.openRead(writeFile("damaged.zip", archive)));
        // The failed read must leave the archive open and usable: "lower" follows from the same
        // object, without a reopen.
        QVERIFY(zip.read("Tiles.bin").isEmpty());
        QCOMPARE(zip.read("tiles.bin"), QByteArray("lower"));
    }

    void oversizedEntryIsRefused()
    {
        // A real entry of 256 MiB + 1 zero bytes (CRC 8e9b8bf4), so that only the size
        // check stands between it and a successful read. qCompress gives a zlib stream:
        // a 4-byte length, a 2-byte header, the raw deflate data, a 4-byte Adler-32.
        const quint32 tooBig = quint32(ZipFile::MaxEntrySize + 1);
        // Level 1 affects the time taken and the length of the stream, not the bytes it inflates
        // to, so the given CRC holds at any level.
        const QByteArray stream = qCompress(QByteArray(tooBig, '\0'), 1);
        // Drops 4 + 2 bytes in front and 4 behind, 10 in total, because a zip entry holds raw
        // deflate data without the zlib wrapping.
        const QByteArray deflated = stream.mid(6, stream.size() - 10);
        const QByteArray archive = fakeArchive({{"big.bin", 8, 0x8e9b8bf4, tooBig, deflated},
                                                {"small.bin", 8, 0x758d6336, 64, zeros64Deflated}});
        ZipFile zip;
        QVERIFY(zip.openRead(writeFile("big.zip", archive)));
        QCOMPARE(zip.entrySize("big.bin"), qint64(0x10000001));
        // The refused entry still counts towards the total: 268435457 + 64. The sizes can be
        // queried before anything is unpacked.
        QCOMPARE(zip.totalSize(), qint64(0x10000001) + 64);
        bool ok = true;
        QVERIFY(zip.read("big.bin", &ok).isEmpty());
        QVERIFY(!ok);
        // Refusing one entry must not disturb the others, and ok has to go back from false to
        // true.
        QCOMPARE(zip.read("small.bin", &ok), QByteArray(64, '\0'));
        QVERIFY(ok);
    }

    void totalSizeShowsOversizedArchive()
    {
        // Five entries of 208 MiB each: every one within bounds, 1040 MiB together.
        QList<FakeEntry> entries;
        for (int i = 0; i < 5; ++i) {
            // 0x0d000000 is 218103808. The size is merely declared, as the stream itself is empty,
            // so the total must come from the directory and no large data is needed.
            entries.append({QByteArray("e") + char('0' + i), 8, 0, 0x0d000000, emptyDeflated});
        }
        ZipFile zip;
        QVERIFY(zip.openRead(writeFile("total.zip", fakeArchive(entries))));
        QVERIFY(zip.entrySize("e4") <= ZipFile::MaxEntrySize);
        QCOMPARE(zip.totalSize(), qint64(5) * 0x0d000000);
        // Opening succeeds even so: a caller has to compare totalSize() with MaxTotalSize itself
        // before it unpacks such an archive.
        QVERIFY(zip.totalSize() > ZipFile::MaxTotalSize);
    }

    void nonArchivesFailToOpen_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing file") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("text") << QByteArray("project.json is not here\n") << true;
        // casePair has 220 bytes and its end record starts at 198. Without the last 10, the record
        // keeps its signature but just 12 of its 22 bytes.
        QTest::newRow("truncated") << casePair.left(casePair.size() - 10) << true;
        QTest::newRow("png signature") << hex("89504e470d0a1a0a0000000d49484452") << true;
    }
    void nonArchivesFailToOpen()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        const QString file = exists ? writeFile("bad.zip", bytes) : path("missing.zip");
        QVERIFY(!file.isEmpty());
        ZipFile zip;
        QVERIFY(!zip.openRead(file));
        // After a failed open the object acts as if nothing were open: lookups find nothing, and
        // close() succeeds because there is nothing to finish.
        QVERIFY(!zip.contains("Tiles.bin"));
        QVERIFY(zip.read("Tiles.bin").isEmpty());
        QVERIFY(zip.close());
        QVERIFY(zip.openRead(writeFile("good.zip", casePair))); // usable afterwards
    }

    void folderIsNoArchive()
    {
        ZipFile zip;
        QVERIFY(!zip.openRead(m_dir->path()));
    }

    void emptyArchiveIsWrittenAsEmptyZip()
    {
        const QString file = path("empty.zip");
        QVERIFY(writeArchive(file, {}));
        // The 22-byte end record alone, with its counts, size and offset at zero. An archive
        // without entries is still a valid file that can be opened again.
        QCOMPARE(fileBytes(file), hex("504b0506 0000 0000 0000 0000 00000000 00000000 0000"));
        ZipFile zip;
        QVERIFY(zip.openRead(file));
        QCOMPARE(zip.totalSize(), qint64(0));
        QVERIFY(!zip.contains("project.json"));
    }

    void createFailsWhereNoFileCanBeMade_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing folder") << "no/such/folder/a.zip";
        QTest::newRow("folder is a file") << "plain/a.zip";
        QTest::newRow("target is a folder") << "sub";
    }
    void createFailsWhereNoFileCanBeMade()
    {
        QFETCH(QString, target);
        // Both obstacles are made for each row, and before the listing is taken, so that the later
        // comparison shows nothing but what create() left behind.
        QVERIFY(!writeFile("plain", "x").isEmpty());
        QVERIFY(QDir(m_dir->path()).mkdir("sub"));
        const QStringList before =
            QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        ZipFile zip;
        QVERIFY(!zip.create(path(target)));
        QVERIFY(zip.close());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QVERIFY(zip.create(path("after.zip"))); // nothing left open
    }

    void createFailsInReadOnlyFolder()
    {
        if (isRoot()) {
            QSKIP("permissions do not bind the super-user");
        }
        QVERIFY(QDir(m_dir->path()).mkdir("locked"));
        const QString folder = path("locked");
        // Read and execute without write: the folder can be listed and entered, but no file can be
        // made in it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        ZipFile zip;
        const bool created = zip.create(folder + "/a.zip");
        // Restored ahead of the checks, because a failing QVERIFY returns at once and cleanup()
        // could not delete a file from a locked folder.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!created);
        QVERIFY(QDir(folder).isEmpty());
    }

    void previousFileStaysUntilClose()
    {
        const QString file = writeFile("project.brimlark", "previous");
        ZipFile zip;
        QVERIFY(zip.create(file));
        QVERIFY(zip.add("project.json", "{}"));
        // An added entry must not touch the target yet; close() is what replaces it.
        QCOMPARE(fileBytes(file), QByteArray("previous"));
        QVERIFY(zip.close());

        ZipFile reader;
        QVERIFY(reader.openRead(file));
        QCOMPARE(reader.read("project.json"), QByteArray("{}"));
    }

    // The finished archive does not fit: close() fails and the previous file stays whole.
    void closeBeyondFileSizeLimitKeepsPreviousFile_data()
    {
        QTest::addColumn<Entries>("entries");
        // Used when limit is -1: the limit is then the needed size less this. An empty archive
        // needs 22 bytes, so room 1 gives a limit of 21.
        QTest::addColumn<int>("room"); // bytes fewer than the archive needs
        QTest::addColumn<int>("limit");
        const Entries small = {{"project.json", pattern(300)}};
        // Noise that deflate cannot shrink: the archive outgrows QSaveFile's buffer.
        QByteArray noise(40000, Qt::Uninitialized);
        // A linear congruential generator on quint32, whose overflow wraps by definition, so the
        // noise is the same in each run. The top byte is taken because the low bits repeat after
        // short periods. The first seed becomes 1103527590, which gives the byte 0x41.
        quint32 seed = 1;
        for (char& c : noise) {
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 24);
        }
        const Entries large = {{"tileset/a.png", noise}};
        QTest::newRow("empty archive") << Entries() << 1 << -1;
        QTest::newRow("small, 64 bytes") << small << 0 << 64;
        QTest::newRow("small, one byte short") << small << 1 << -1;
        QTest::newRow("large, 1000 bytes") << large << 0 << 1000;
        QTest::newRow("large, one byte short") << large << 1 << -1;
    }
    void closeBeyondFileSizeLimitKeepsPreviousFile()
    {
        QFETCH(Entries, entries);
        QFETCH(int, room);
        QFETCH(int, limit);
        // A trial run without a limit measures the archive. It has to be deleted again, as the
        // folder listing below expects project.brimlark alone.
        QVERIFY(writeArchive(path("measure.zip"), entries));
        const qint64 needed = QFileInfo(path("measure.zip")).size();
        QVERIFY(QFile::remove(path("measure.zip")));
        const QString file = writeFile("project.brimlark", "previous");
        bool closed = true;
        {
            // The limit is confined to this block and the result carried out of it, so that the
            // checks and the final write run without it.
            FileSizeLimit fileRoom(limit >= 0 ? limit : needed - room);
            QVERIFY(fileRoom.isActive());
            closed = writeArchive(file, entries);
        }
        QVERIFY(!closed);
        QCOMPARE(fileBytes(file), QByteArray("previous"));
        // QDir::Hidden is included so that a leftover temporary file shows up even if its name
        // starts with a dot.
        QCOMPARE(
            QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"project.brimlark"});
        QVERIFY(writeArchive(file, entries));
        // The same archive fits once the limit is gone, and its size confirms that the measured
        // value was right for the limited run.
        QCOMPARE(QFileInfo(file).size(), needed);
    }

    void failedCloseReportsFalseAndEndsArchive()
    {
        const QString file = path("taken.zip");
        ZipFile zip;
        QVERIFY(zip.create(file));
        QVERIFY(zip.add("project.json", "{}"));
        // Something else takes the name before the archive is put in place.
        QVERIFY(QDir(m_dir->path()).mkpath("taken.zip/inside"));
        QVERIFY(!zip.close());
        QVERIFY(QFileInfo(file).isDir());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
        // The failed close() has already ended the archive, so a second call finds nothing open
        // and succeeds; the object can then write another one.
        QVERIFY(zip.close());
        QVERIFY(zip.create(path("next.zip")));
        QVERIFY(zip.add("a", "b"));
        QVERIFY(zip.close());
    }

    void secondOpenFailsAndKeepsFirst_data()
    {
        QTest::addColumn<bool>("firstWrites");
        QTest::addColumn<bool>("secondWrites");
        QTest::newRow("read, read") << false << false;
        QTest::newRow("read, create") << false << true;
        QTest::newRow("create, read") << true << false;
        QTest::newRow("create, create") << true << true;
    }
    void secondOpenFailsAndKeepsFirst()
    {
        QFETCH(bool, firstWrites);
        QFETCH(bool, secondWrites);
        const QString pair = writeFile("pair.zip", casePair);
        const QString written = path("written.zip");
        const QString second = secondWrites ? path("second.zip") : pair;

        ZipFile zip;
        QVERIFY(firstWrites ? zip.create(written) : zip.openRead(pair));
        // The refusal must come from the object being in use, as both targets could be opened
        // otherwise: pair.zip is a good archive and second.zip a free name.
        QVERIFY(secondWrites ? !zip.create(second) : !zip.openRead(second));
        if (secondWrites) {
            QVERIFY(!QFile::exists(second));
        }
        // The first archive has to work on to its end: a writer still takes entries and closes, a
        // reader still finds its data.
        if (firstWrites) {
            QVERIFY(zip.add("a", "b"));
            QVERIFY(zip.close());
            ZipFile reader;
            QVERIFY(reader.openRead(written));
            QCOMPARE(reader.read("a"), QByteArray("b"));
        } else {
            QCOMPARE(zip.read("tiles.bin"), QByteArray("lower"));
        }
    }

    void closeWithoutArchiveSucceeds()
    {
        ZipFile zip;
        QVERIFY(zip.close());
        QVERIFY(zip.openRead(writeFile("pair.zip", casePair)));
        QVERIFY(zip.close());
        QVERIFY(zip.close());
        // close() ends lookups too, yet the same object can open the same file again.
        QVERIFY(!zip.contains("tiles.bin"));
        QVERIFY(zip.openRead(path("pair.zip")));
        QVERIFY(zip.contains("tiles.bin"));
    }

    void abandonedWriterLeavesFinishedArchive()
    {
        const QString file = path("abandoned.zip");
        {
            ZipFile zip;
            QVERIFY(zip.create(file));
            QVERIFY(zip.add("one", "1"));
            QVERIFY(zip.add("two", "22"));
            // No close() here: the destructor finishes the archive. Code that returns early and
            // does not want the file must call discard() first.
            QVERIFY(zip.add("three", "333"));
        }
        ZipFile zip;
        QVERIFY(zip.openRead(file));
        QCOMPARE(zip.read("one"), QByteArray("1"));
        QCOMPARE(zip.read("two"), QByteArray("22"));
        QCOMPARE(zip.read("three"), QByteArray("333"));
        QCOMPARE(zip.totalSize(), qint64(6));
    }

    void discardedWriterLeavesPreviousFile()
    {
        const QString file = writeFile("project.brimlark", "previous");
        ZipFile zip;
        QVERIFY(zip.create(file));
        QVERIFY(zip.add("one", "1"));
        // Drops the new archive along with its temporary file. The target keeps its old contents,
        // and close() afterwards has nothing left to do.
        zip.discard();
        QCOMPARE(fileBytes(file), QByteArray("previous"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"project.brimlark"});
        QVERIFY(zip.close());
        QVERIFY(zip.openRead(writeFile("pair.zip", casePair))); // usable again
        QVERIFY(zip.contains("tiles.bin"));
    }

    void addedDataOutlivesCallersCopy()
    {
        const QString file = path("kept.zip");
        {
            ZipFile zip;
            QVERIFY(zip.create(file));
            QByteArray data = pattern(10000);
            QVERIFY(zip.add("changed", data));
            // Overwrites the caller's bytes after add(). An archive that had kept a bare pointer
            // to them would write 'x' bytes at close().
            data.fill('x');
            {
                // Destroyed before close(), so the entry's data must belong to the ZipFile by
                // then.
                const QByteArray temporary = pattern(300);
                QVERIFY(zip.add("gone", temporary));
            }
            QVERIFY(zip.close());
        }
        ZipFile zip;
        QVERIFY(zip.openRead(file));
        QCOMPARE(zip.read("changed"), pattern(10000));
        QCOMPARE(zip.read("gone"), pattern(300));
    }

    void addRefusesBadNamesAndWrongMode()
    {
        const QString file = path("names.zip");
        ZipFile zip;
        QVERIFY(!zip.add("early", "x")); // nothing open
        QVERIFY(zip.create(file));
        QVERIFY(zip.add("a", "first"));
        // A duplicate name is refused and the first entry stays: the reader below finds "first", 5
        // bytes in total.
        QVERIFY(!zip.add("a", "second"));
        QVERIFY(!zip.add("", "x"));
        // Must be refused, not cut at the NUL; an entry "b" in the finished archive would give
        // that away.
        QVERIFY(!zip.add(QString("b") + QChar(0) + "c", "x"));
        QVERIFY(!zip.contains("a")); // reading calls belong to a reader
        QVERIFY(zip.read("a").isEmpty());
        // The refused calls do not spoil the archive: it still closes and holds the one good
        // entry.
        QVERIFY(zip.close());

        QVERIFY(zip.openRead(file));
        QVERIFY(!zip.add("c", "x"));
        QCOMPARE(zip.read("a"), QByteArray("first"));
        QCOMPARE(zip.totalSize(), qint64(5));
        QVERIFY(!zip.contains("b"));
    }
};

// Runs under a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestZipFile)
#include "tst_zipfile.moc"
