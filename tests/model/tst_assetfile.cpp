/*
 * Checks that a file is either replaced whole or left as it was, for raw bytes, images, a caller's
 * QSaveFile and the asset exports. The tests of a full disk put old content in place, lower the
 * process's file size limit around one call, then read the file back and list the folder. The
 * listing matters as much as the content, since a temporary file left behind shows up there. The
 * exports run through one shared test, driven by a table of functions.
 */
#include "model/assetfile.h"

#include "model/map.h"
#include "model/palette.h"
#include "model/spritebank.h"
#include "model/tilemap.h"
#include "model/tileset.h"

#include "filesizelimit.h"
#include "model/filebytes.h"
#include "scratchfolder.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Read back after a failed write: an exact match shows that the old file was neither cut nor
// partly overwritten.
const QByteArray oldContent("the file as it was before");

// A byte pattern that does not repeat within a short stretch.
QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        // i * 7 alone repeats every 256 bytes in its low byte; i / 251 shifts it out of step. Byte
        // 0 is 0, while byte 256 is 1792 + 1, which gives 1.
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

// One asset of each kind that exports, each with some content.
struct Exporters
{
    Exporters()
        : layer(6, 4)
        , objects(6, 4)
    {
        for (int i = 0; i < Palette::Size; ++i) {
            // Multiplying by 257 puts i into both bytes: 2 gives 0x0202, and 255 gives 65535, the
            // largest ushort.
            palette.setRawColour(i, ushort(i * 257));
        }
        // The folder exports build their file names from the asset names, so the names set here
        // and the file names in the export table must change together.
        palette.setName(QStringLiteral("Colours"));
        tiles.setPalette(&palette);
        tiles.setName(QStringLiteral("Tiles"));
        map.setTileMaps(&layer, &objects);
        map.setTileSet(&tiles);
        map.resize(QSize(6, 4), Qt::AlignTop);
        map.setTile({1, 2}, {5, false, true, false, 2, true});
        sprites.addSprite();
        sprites.addSprite();
    }

    // Members are destroyed in reverse order, so map goes before the layers and the tile set it
    // was given, and tiles before the palette. Keep this order when adding members.
    Palette palette;
    TileSet tiles{16};
    TileMap layer;
    TileMap objects;
    Map map{QStringLiteral("Level")};
    SpriteBank sprites{Brimlark::EightBit};
};

using Export = std::function<bool(const Exporters&, const QString& folder)>;

} // namespace

// Lets the function type travel in a test data column, which addColumn and QFETCH need. It must
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Export)

class TestAssetFile : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScratchFolder> m_dir;

    QString path(const QString& name) const { return m_dir->path(name); }
    QStringList listing() const { return m_dir->listing(); }

private slots:
    // A fresh folder for each test, so that its listing shows every stray file.
    void init()
    {
        // init runs before each data row too, so rows of one table do not see each other's files.
        m_dir = std::make_unique<ScratchFolder>();
        QVERIFY(m_dir->isValid());
    }

    void writeReplacesWholeFile()
    {
        const QString file = path("data.bin");
        // Far longer than what replaces it, so bytes left over from the old file would show.
        QVERIFY(FileBytes::write(file, pattern(3000)));
        QVERIFY(AssetFile::write(file, "ab"));
        QCOMPARE(FileBytes::read(file), QByteArray("ab"));
        QVERIFY(AssetFile::write(file, QByteArray()));
        // Needed because FileBytes::read gives an empty array for a missing file as well; the
        // comparison alone could not tell the two apart.
        QVERIFY(QFile::exists(file));
        QCOMPARE(FileBytes::read(file), QByteArray());
        QCOMPARE(listing(), QStringList{"data.bin"});
    }

    // Small writes stay in QSaveFile's buffer until it is flushed; large ones go straight to
    // the file. Either way a short file never takes the place of the old one.
    void writeBeyondFileSizeLimitKeepsOldFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("limit");
        QTest::newRow("buffered, 64 bytes of room") << 1000 << 64;
        QTest::newRow("buffered, one byte short") << 1000 << 999;
        // With a limit of 0 a file can still be created, but not one byte fits, so the failure
        // comes after the temporary file exists.
        QTest::newRow("buffered, no room") << 10 << 0;
        // 40000 must stay larger than the write buffer, or these rows would take the same path as
        // the buffered ones.
        QTest::newRow("direct, 1000 bytes of room") << 40000 << 1000;
        QTest::newRow("direct, one byte short") << 40000 << 39999;
    }
    void writeBeyondFileSizeLimitKeepsOldFile()
    {
        QFETCH(int, size);
        QFETCH(int, limit);
        const QString file = path("data.bin");
        QVERIFY(FileBytes::write(file, oldContent));
        const QByteArray bytes = pattern(size);
        bool written = true;
        {
            FileSizeLimit room(limit);
            // Without a working limit the write would succeed and the failure below would point at
            // the wrong cause.
            QVERIFY(room.isActive());
            written = AssetFile::write(file, bytes);
        }
        QVERIFY(!written);
        QCOMPARE(FileBytes::read(file), oldContent);
        QCOMPARE(listing(), QStringList{"data.bin"});

        // The same bytes go through once the limit is lifted, so lack of room was what made the
        // first attempt fail.
        QVERIFY(AssetFile::write(file, bytes));
        QCOMPARE(FileBytes::read(file), bytes);
    }

    void writeBeyondLimitCreatesNothing()
    {
        const QString file = path("new.bin");
        bool written = true;
        {
            FileSizeLimit room(64);
            written = AssetFile::write(file, pattern(1000));
        }
        QVERIFY(!written);
        // With no old file to keep, neither the target nor a temporary file may remain.
        QVERIFY(listing().isEmpty());
    }

    // A caller's own QSaveFile, finished through the helper.
    void commitCancelsWhenFlushFails()
    {
        const QString file = path("state.json");
        QVERIFY(FileBytes::write(file, oldContent));
        bool committed = true;
        {
            QSaveFile save(file);
            QVERIFY(save.open(QIODevice::WriteOnly));
            // Set after the open, so that the shortage comes up at the flush inside commit and not
            // earlier. The 500 bytes then meet a limit of 64.
            FileSizeLimit room(64);
            QCOMPARE(save.write(pattern(500)), qint64(500)); // buffered: no error yet
            committed = AssetFile::commit(save);
            QVERIFY(!save.isOpen());
            QCOMPARE(listing(), QStringList{"state.json"}); // gone before the QSaveFile is
        }
        QVERIFY(!committed);
        QCOMPARE(FileBytes::read(file), oldContent);
        QCOMPARE(listing(), QStringList{"state.json"});
    }

    void commitPutsCompleteFileInPlace()
    {
        const QString file = path("state.json");
        QVERIFY(FileBytes::write(file, oldContent));
        // Still alive when the file is read below, so the content is in place through commit and
        // not through the destructor.
        QSaveFile save(file);
        QVERIFY(save.open(QIODevice::WriteOnly));
        QCOMPARE(save.write("{}"), qint64(2));
        QVERIFY(AssetFile::commit(save));
        QCOMPARE(FileBytes::read(file), QByteArray("{}"));
        QCOMPARE(listing(), QStringList{"state.json"});
    }

    void commitRefusesCancelledOrUnopenedFile()
    {
        const QString file = path("state.json");
        QVERIFY(FileBytes::write(file, oldContent));
        QSaveFile unopened(file);
        QVERIFY(!AssetFile::commit(unopened));
        QSaveFile cancelled(file);
        QVERIFY(cancelled.open(QIODevice::WriteOnly));
        cancelled.write("new");
        // cancelWriting leaves the device open, so being open is not enough for commit to succeed.
        cancelled.cancelWriting();
        QVERIFY(!AssetFile::commit(cancelled));
        QCOMPARE(FileBytes::read(file), oldContent);
        QCOMPARE(listing(), QStringList{"state.json"});
    }

    void writeImageRoundTrips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("format from suffix") << "shot.png" << QByteArray();
        // This suffix names no image format, so the format argument has to decide.
        QTest::newRow("format given") << "shot.img" << QByteArray("PNG");
    }
    void writeImageRoundTrips()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QImage image(24, 16, QImage::Format_ARGB32);
        image.fill(qRgba(10, 200, 30, 255));
        image.setPixel(3, 4, qRgba(1, 2, 3, 255));
        const QString file = path(name);
        QVERIFY(
            AssetFile::writeImage(file, image, format.isEmpty() ? nullptr : format.constData()));
        QImage back;
        // Read explicitly as PNG, whatever the file is called.
        QVERIFY(back.load(file, "PNG"));
        // A loaded PNG may have another pixel format, and QImages of different formats do not
        // compare equal. PNG is lossless, so the pixels must match exactly.
        QCOMPARE(back.convertToFormat(QImage::Format_ARGB32), image);
        QCOMPARE(listing(), QStringList{name});
    }

    void writeImageFailuresKeepOldFile_data()
    {
        QTest::addColumn<bool>("nullImage");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("limit");
        QTest::newRow("no room") << false << QByteArray("PNG") << 64;
        // A limit of -1 means that none is set: this row and the next must fail because of their
        // input, not for lack of room.
        QTest::newRow("null image") << true << QByteArray("PNG") << -1;
        QTest::newRow("unknown format") << false << QByteArray("NOSUCH") << -1;
    }
    void writeImageFailuresKeepOldFile()
    {
        QFETCH(bool, nullImage);
        QFETCH(QByteArray, format);
        QFETCH(int, limit);
        QImage image(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Varied colours keep the compressed image well above the 64 bytes of room; a
                // single colour would shrink far more.
                image.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 0xFF));
            }
        }
        const QString file = path("shot.png");
        QVERIFY(FileBytes::write(file, oldContent));
        bool written = true;
        if (limit >= 0) {
            FileSizeLimit room(limit);
            written = AssetFile::writeImage(file, image, format.constData());
        } else {
            written = AssetFile::writeImage(file, nullImage ? QImage() : image, format.constData());
        }
        QVERIFY(!written);
        QCOMPARE(FileBytes::read(file), oldContent);
        QCOMPARE(listing(), QStringList{"shot.png"});
    }

    // Each export with one byte less room than it writes fails and keeps the previous export.
    void exportBeyondLimitKeepsOldFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Export>("exportTo");
        // The rows outlive this function, so the lambdas below capture this helper by value; a
        // reference would dangle by the time an export runs.
        const auto at = [](const QString& folder, const char* name) {
            return QDir(folder).filePath(QString::fromLatin1(name));
        };
        // The first column is the name the export ends up with. Exports that take a folder choose
        // it themselves, the others get it through the helper.
        QTest::newRow("palette") << "Colours_palette.bin"
                                 << Export([](const Exporters& e, const QString& folder) {
                                        return e.palette.exportToDirectory(folder);
                                    });
        QTest::newRow("palette, .npl")
            << "colours.npl" << Export([at](const Exporters& e, const QString& folder) {
                   return e.palette.exportData(at(folder, "colours.npl"));
               });
        QTest::newRow("tiles") << "Tiles_tiles.nxt"
                               << Export([](const Exporters& e, const QString& folder) {
                                      return e.tiles.exportToFolder(folder);
                                  });
        QTest::newRow("tile blocks")
            << "blocks.bin" << Export([at](const Exporters& e, const QString& folder) {
                   return e.tiles.exportBlocks(at(folder, "blocks.bin"), 0, 15, false);
               });
        QTest::newRow("attributes")
            << "attributes.bin" << Export([at](const Exporters& e, const QString& folder) {
                   return e.tiles.exportAttributes(at(folder, "attributes.bin"));
               });
        QTest::newRow("attribute listing")
            << "attributes.asm" << Export([at](const Exporters& e, const QString& folder) {
                   return e.tiles.exportAttributesAsm(at(folder, "attributes.asm"));
               });
        QTest::newRow("map") << "Level_tilemap.bin"
                             << Export([](const Exporters& e, const QString& folder) {
                                    return e.map.exportToFolder(folder);
                                });
        QTest::newRow("sprites") << "hero.spr"
                                 << Export([at](const Exporters& e, const QString& folder) {
                                        return e.sprites.exportData(at(folder, "hero.spr"));
                                    });
    }
    void exportBeyondLimitKeepsOldFile()
    {
        QFETCH(QString, file);
        QFETCH(Export, exportTo);
        const Exporters exporters;
        QVERIFY(QDir(m_dir->path()).mkdir("fresh"));
        // A first run without a limit measures how many bytes this export writes and keeps them
        // for the last comparison.
        QVERIFY(exportTo(exporters, path("fresh")));
        const QByteArray exported = FileBytes::read(path("fresh/" + file));
        // Guards the subtraction below: an empty export would give a limit of -1, and one byte a
        // limit of 0.
        QVERIFY(exported.size() > 1);
        // The subfolder must go before the listing is compared, as it would count as a stray
        // entry.
        QVERIFY(QDir(path("fresh")).removeRecursively());

        QVERIFY(FileBytes::write(path(file), oldContent));
        bool written = true;
        {
            // One byte short is the tightest case: an export of 512 bytes gets room for 511, so
            // just the last byte fails.
            FileSizeLimit room(exported.size() - 1);
            QVERIFY(room.isActive());
            written = exportTo(exporters, m_dir->path());
        }
        QVERIFY(!written);
        QCOMPARE(FileBytes::read(path(file)), oldContent);
        QCOMPARE(listing(), QStringList{file});

        QVERIFY(exportTo(exporters, m_dir->path()));
        // The failed attempt left nothing behind in the assets: the same export again gives the
        // same bytes as the first run.
        QCOMPARE(FileBytes::read(path(file)), exported);
    }
};

// QImage works without a GUI application, unlike QPixmap, so this main is enough for the image
// tests.
QTEST_GUILESS_MAIN(TestAssetFile)
#include "tst_assetfile.moc"
