/*
 * Without arguments, main walks the archive cases and then the stream cases, starting its own
 * executable again for the work: --write builds an archive, --load times loading it and --stream
 * times reading a cell stream. The measuring child prints one line of four fields, which run
 * splits and report turns into a table row. All archive cases share one path, so a case has to be
 * written and loaded before the next one overwrites it. The JSON helpers join text by hand and
 * return fragments that fit together only with the braces and commas their callers add.
 */
#include "model/tilemap.h"
#include "storage/projectfile.h"
#include "storage/projectstore.h"
#include "storage/zipfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/resource.h>

// Time and peak memory of loading hostile archives and reading hostile cell streams, each case
// in a process of its own so that its peak is its own. Every archive is written here, with the
// project's ZIP writer; its size is printed with the result.
namespace {

// The same ids go into the JSON and into the entry names of the archive, so a reference in the
// description finds its entry only while both use these constants.
const char* const tileSetId = "{6c1c0b59-1e0c-4a55-9b3c-0b1d7f5e1a01}";
const char* const mapId = "{8b0e6f1d-2c3a-4d5e-9f60-718293a4b5c6}";
const char* const animationId = "{99999999-8888-4777-8666-555555555555}";

// Joins n copies with commas, without brackets: repeated("0", 3) gives "0,0,0", and n = 0 gives an
// empty text. Reserving one byte more per copy than the element needs keeps the huge cases from
// reallocating; 50000000 zeros reserve 100000000 bytes and use 99999999.
QByteArray repeated(const QByteArray& element, qint64 n)
{
    QByteArray text;
    text.reserve((element.size() + 1) * n);
    for (qint64 i = 0; i < n; ++i) {
        if (i > 0) {
            text += ',';
        }
        text += element;
    }
    return text;
}

// QDataStream writes the two sizes big-endian, height first, the order streamCases also follows.
// Then come 12 zero bytes per cell and 16 more, so a 4x4 layer takes 8 + 192 + 16 = 216 bytes.
QByteArray emptyLayer(int width, int height)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(height) << qint32(width);
    return bytes + QByteArray(qsizetype(width) * height * 12 + 16, '\0');
}

// One column of tiles, 8 pixels wide and 8 rows a tile: strip(65536) is 8x524288 pixels. Every
// pixel has index 1, so even that picture compresses to a small PNG.
QByteArray strip(int tiles)
{
    QImage image(8, 8 * tiles, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i) {
        colours.append(qRgb(i, 255 - i, i / 2));
    }
    image.setColorTable(colours);
    image.fill(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

QByteArray placement(int x, int y, int width, int height)
{
    return QByteArray(R"({"id": ")") + animationId + R"(", "x": )" + QByteArray::number(x) +
           R"(, "y": )" + QByteArray::number(y) + R"(, "width": )" + QByteArray::number(width) +
           R"(, "height": )" + QByteArray::number(height) + "}";
}

// Returns a bare object member, so the caller supplies the braces around it. The count is only
// what the description declares; the strip passed to withMap has its own length, and a case that
// wants both to agree must pass the same number twice.
QByteArray oneTileSet(int count = 1)
{
    return QByteArray(R"("tilesets": [{"id": ")") + tileSetId + R"(", "count": )" +
           QByteArray::number(count) + "}]";
}

// Every animation gets the same id, so a long list consists of duplicates and a placement's id
// matches all of them.
QByteArray blockList(int animations)
{
    const QByteArray animation = QByteArray(R"({"id": ")") + animationId +
                                 R"(", "width": 1, "height": 1, "frames": [{"tileData": [{}]}]})";
    return QByteArray(R"("mapObjects": [{"tiles": ")") + tileSetId + R"(", "animations": [)" +
           repeated(animation, animations) + "]}]";
}

struct Archive
{
    QMap<QString, QByteArray> entries;
};

// The layer and the tile strip are added even when the JSON names neither. An empty tileStrip
// stands for a strip of one tile.
Archive withMap(const QByteArray& json, int width, int height, const QByteArray& tileStrip = {})
{
    Archive archive;
    archive.entries.insert("project.json", json);
    archive.entries.insert(ProjectFile::tileMapEntryName(QUuid::fromString(QLatin1String(mapId))),
                           emptyLayer(width, height));
    archive.entries.insert(
        ProjectFile::tileSetEntryName(QUuid::fromString(QLatin1String(tileSetId))),
        tileStrip.isEmpty() ? strip(1) : tileStrip);
    return archive;
}

// The text in more must be empty or start with a comma, since it follows the last member directly.
QByteArray mapJson(const QByteArray& more, bool withTileSet = true)
{
    return QByteArray(R"({"id": ")") + mapId + R"(")" +
           (withTileSet ? QByteArray(R"(, "tileset": ")") + tileSetId + R"(")" : QByteArray()) +
           more + "}";
}

// The hostile archives: what each case writes.
QMap<QString, std::function<Archive()>> archiveCases()
{
    // The map holds functions, so listing the names builds no archive; only the child that writes
    // a case pays for its data. QMap sorts by key, which makes the leading digits and letters the
    // running order.
    QMap<QString, std::function<Archive()>> cases;
    // The right edge, 2147483647 + 1, no longer fits a 32-bit int.
    cases["1 block at the largest x"] = [] {
        return withMap("{" + oneTileSet() + R"(, "maps": [)" +
                           mapJson(R"(, "animations": [)" + placement(2147483647, 0, 1, 1) + "]") +
                           "], " + blockList(1) +
                           R"(, "play_area": {"x": 2147483647, "width": 1, "height": 1}})",
                       4, 4);
    };
    // The blocks together cover 200000 * 9999 = 1999800000 cells, on a map that has only 9999.
    cases["2 200000 blocks of 9999x1 on 9999x1"] = [] {
        return withMap(
            "{" + oneTileSet() + R"(, "maps": [)" +
                mapJson(R"(, "animations": [)" + repeated(placement(0, 0, 9999, 1), 200000) + "]") +
                "], " + blockList(1) + "}",
            9999, 1);
    };
    // Matching each placement against each animation would take 30000 * 30000 = 900000000
    // comparisons.
    cases["3 30000 blocks, 30000 animations"] = [] {
        return withMap(
            "{" + oneTileSet() + R"(, "maps": [)" +
                mapJson(R"(, "animations": [)" + repeated(placement(0, 0, 1, 1), 30000) + "]") +
                "], " + blockList(30000) + "}",
            1, 1);
    };
    // All 16 maps have one id and so name a single stored layer: 8386816 cells in the archive
    // stand for 134189056 in the description.
    cases["4a 16 copies of a 2896x2896 map"] = [] {
        return withMap("{" + oneTileSet() + R"(, "maps": [)" + repeated(mapJson(""), 16) + "]}",
                       2896, 2896);
    };
    // The strip is stored once but declared 200 times, which makes 13107200 tiles.
    cases["4b 200 copies of a 65536-tile set"] = [] {
        const QByteArray set = QByteArray(R"({"id": ")") + tileSetId + R"(", "count": 65536})";
        return withMap(R"({"tilesets": [)" + repeated(set, 200) + "]}", 1, 1, strip(65536));
    };
    cases["5a 3000000 empty palettes"] = [] {
        return withMap(R"({"palettes": [)" + repeated("{}", 3000000) + "]}", 1, 1);
    };
    cases["5b 50000000 zeros under an unknown key"] = [] {
        return withMap(R"({"junk": [)" + repeated("0", 50000000) + "]}", 1, 1);
    };
    cases["5c 10000000 zeros under an unknown key"] = [] {
        return withMap(R"({"junk": [)" + repeated("0", 10000000) + "]}", 1, 1);
    };
    cases["5d 1000000 placements"] = [] {
        return withMap("{" + oneTileSet() + R"(, "maps": [)" +
                           mapJson(R"(, "animations": [)" + repeated("{}", 1000000) + "]") + "]}",
                       1, 1);
    };
    cases["5e 1000000 block animations"] = [] {
        return withMap(R"({"mapObjects": [{"animations": [)" + repeated("{}", 1000000) + "]}]}", 1,
                       1);
    };
    cases["5f 1000000 open documents"] = [] {
        return withMap(R"({"opendocuments": [)" + repeated(R"("")", 1000000) + "]}", 1, 1);
    };
    // Numbers stand here where case 5f has strings.
    cases["5g 8000000 open documents"] = [] {
        return withMap(R"({"opendocuments": [)" + repeated("0", 8000000) + "]}", 1, 1);
    };
    cases["6 2896x2896 map without tile set, one block"] = [] {
        return withMap(
            "{" + oneTileSet() + R"(, "maps": [)" +
                mapJson(R"(, "animations": [)" + placement(2000, 2000, 1, 1) + "]", false) + "], " +
                blockList(1) + "}",
            2896, 2896);
    };
    // The declared count and the strip agree at 65536 tiles, and the layer has 4096 * 4096 =
    // 16777216 cells, or 201326616 bytes as an entry.
    cases["L largest map and tile set"] = [] {
        return withMap("{" + oneTileSet(65536) + R"(, "maps": [)" + mapJson("") + "]}", 4096, 4096,
                       strip(65536));
    };
    return cases;
}

// Hostile cell streams: 8-byte headers.
QMap<QString, QByteArray> streamCases()
{
    // Each header is a big-endian height followed by a width, with no cell data behind it:
    // 0000270f 00000000 says 9999 rows of width 0.
    return {
        {"7a 16777216 empty rows", QByteArray::fromHex("0100000000000000")},
        {"7b one empty row 16777216 wide", QByteArray::fromHex("0000000001000000")},
        {"7c 2147483647 empty rows", QByteArray::fromHex("7fffffff00000000")},
        {"7d 9999 empty rows", QByteArray::fromHex("0000270f00000000")},
    };
}

// Linux gives ru_maxrss in KiB. It is a high-water mark that does not fall when memory is freed,
// so a process can measure one case only.
long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Writes a case's archive to path.
int writeCase(const QString& name, const QString& path)
{
    // The name must be a key of archiveCases: an unknown one yields an empty function, and calling
    // that throws.
    const Archive archive = archiveCases().value(name)();
    ZipFile zip;
    if (!zip.create(path)) {
        return 1;
    }
    for (auto it = archive.entries.begin(); it != archive.entries.end(); ++it) {
        zip.add(it.key(), it.value());
    }
    return zip.close() ? 0 : 1;
}

// Loads an archive: prints "<ms> <peak KiB> <result> <file bytes>".
int loadCase(const QString& path)
{
    ProjectStore store;
    store.newProject("x");
    QString error;
    QObject::connect(&store, &ProjectStore::loadError,
                     [&error](const QString& message) { error = message; });
    QElapsedTimer timer;
    timer.start();
    const bool loaded = store.load(path);
    const qint64 ms = timer.elapsed();
    // Spaces in the message become underscores because run splits the line at spaces; "bad map" is
    // printed as "refused:bad_map" and stays one field.
    printf("%lld %ld %s %lld\n", ms, peakKiB(),
           loaded ? "loaded" : qPrintable("refused:" + error.replace(' ', '_')),
           QFileInfo(path).size());
    return 0;
}

// Reads a stream as a layer and as clipboard data: prints as loadCase does.
int streamCase(const QString& name)
{
    const QByteArray stream = streamCases().value(name);
    QElapsedTimer timer;
    timer.start();
    TileMap* map = TileMap::fromBytes(stream, nullptr);
    QMimeData mime;
    mime.setData(TileMap::MimeType, stream);
    const TileMap::Clip clip = TileMap::fromMimeData(&mime);
    const qint64 ms = timer.elapsed();
    // One "read" covers both routes: it is printed if either the layer or the clipboard reader
    // accepted the stream.
    printf("%lld %ld %s %lld\n", ms, peakKiB(), map || clip.size.isValid() ? "read" : "refused",
           qint64(stream.size()));
    delete map;
    return 0;
}

// Waits without a time limit and returns the words of standard output. A child that prints nothing
// gives a list with one empty string, which report shows as a failed run.
QStringList run(const QStringList& arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), arguments);
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput()).simplified().split(' ');
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (argc == 4 && mode == "--write") {
        return writeCase(QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]));
    }
    if (argc == 3 && mode == "--load") {
        return loadCase(QString::fromUtf8(argv[2]));
    }
    if (argc == 3 && mode == "--stream") {
        return streamCase(QString::fromUtf8(argv[2]));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("hostile.brimlark");
    printf("%-46s %8s %10s  %-32s %s\n", "case", "ms", "peak MiB", "result", "file bytes");
    auto report = [](const QString& name, const QStringList& fields) {
        if (fields.size() != 4) {
            printf("%-46s failed to run\n", qPrintable(name));
        } else {
            printf("%-46s %8s %10.1f  %-32s %s\n", qPrintable(name), qPrintable(fields.at(0)),
                   fields.at(1).toDouble() / 1024.0, qPrintable(fields.at(2)),
                   qPrintable(fields.at(3)));
        }
        fflush(stdout);
    };
    for (const QString& name : archiveCases().keys()) {
        // Writing happens in a separate process, and run returns only when it has ended, so the
        // archive is complete before loading starts and the memory spent on building it is not in
        // the loader's peak.
        run({"--write", name, path});
        report(name, run({"--load", path}));
    }
    for (const QString& name : streamCases().keys()) {
        report(name, run({"--stream", name}));
    }
    return 0;
}
