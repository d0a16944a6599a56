// Writes the seed corpora of the harnesses: makeseeds <folder> puts <folder>/<harness>/<seed>
// files, each made by the editor's own writers from small assets.

#include "editors/pixel/canvasclipboard.h"
#include "fuzzsupport.h"
#include "sampleproject.h"
#include "storage/zipfile.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QMimeData>

#include <cstdio>

namespace {

// Builds the sample project, lets the editor's writers export its parts and stores each result as
// a seed file under the folder kept in root. Most seeds pass through put, and writers that need a
// path go through written, which hands them a temporary file and returns its bytes. Block maps and
// the font are put together by hand. root must be set before the first put, and the application
// must be running before the clipboard is used; any failed write ends the program.
QString root;

void put(const char* harness, const char* seed, const QByteArray& bytes)
{
    QDir().mkpath(root + "/" + harness);
    QFile file(root + "/" + harness + "/" + seed);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        fprintf(stderr, "cannot write %s/%s\n", harness, seed);
        exit(1);
    }
}

// What a writer that only takes a path wrote.
template <typename Write> QByteArray written(const QString& suffix, Write write)
{
    // The folder is removed when this function returns, so the bytes are read back before that.
    QTemporaryDir dir;
    const QString path = dir.filePath("seed" + suffix);
    if (!write(path)) {
        fprintf(stderr, "a writer failed for %s\n", qPrintable(suffix));
        exit(1);
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QByteArray archiveOf(const QMap<QString, QByteArray>& entries)
{
    return written(".brimlark", [&entries](const QString& path) {
        ZipFile zip;
        if (!zip.create(path)) {
            return false;
        }
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (!zip.add(it.key(), it.value())) {
                return false;
            }
        }
        return zip.close();
    });
}

// Block map: width, height, then one little-endian block number per 2x2 block, rows padded
// to 256 - width + 2 * blocks bytes; block file: four little-endian tile words per block.
QByteArray blockMap(int width, int height, int blocks)
{
    // Each size is stored in one byte. For 7x5 with 6 blocks there are 3 rows of 4 numbers,
    // running 0 to 5 twice, and each row takes 8 + 249 = 257 bytes.
    QByteArray map;
    map.append(char(width)).append(char(height));
    const int perRow = (width + 1) / 2;
    for (int row = 0; row < (height + 1) / 2; ++row) {
        for (int column = 0; column < perRow; ++column) {
            const int block = (row * perRow + column) % blocks;
            map.append(char(block & 0xFF)).append(char(block >> 8));
        }
        map.append(QByteArray(256 - width, '\0'));
    }
    QByteArray words;
    // Only the low byte of a tile word is set, and it wraps after 31: 6 blocks give 24 words,
    // numbered 0 to 23.
    for (int i = 0; i < blocks * 4; ++i) {
        words.append(char(i % 32)).append('\0');
    }
    // fuzzJoin puts the map's length in two bytes, so the map must stay below 65536 bytes; the 7x5
    // one has 2 + 3 * 257 = 773.
    return fuzzJoin(map, words);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    root = QString::fromLocal8Bit(argv[1]);
    // The clipboard used further down needs the application object that this creates.
    fuzzStart();

    Project project;
    buildSampleProject(project);
    const QPointer<Palette> palette = project.palettes().first();
    const QPointer<TileSet> tiles = project.tileSets().first();
    const QPointer<SpriteBank> bank = project.spriteBanks().first();
    const QPointer<Map> map = project.maps().first();
    const QMap<QString, QByteArray> entries = sampleEntries();

    put("fuzz_palette", "next.pal",
        written(".pal", [&](const QString& p) { return palette->exportData(p); }));
    put("fuzz_palette", "next.npl",
        written(".npl", [&](const QString& p) { return palette->exportData(p); }));
    put("fuzz_tiledata", "walls.nxt",
        written(".nxt", [&](const QString& p) { return tiles->exportNxt(p); }));
    put("fuzz_pngstrip", "walls.png", tiles->toPng(palette));
    put("fuzz_pngstrip", "walls-grey.png", tiles->toPng(nullptr));
    // A ZX font has no writer here: each character holds a tile's set pixels as bits.
    QByteArray font;
    for (int i = 0; i < tiles->count(); ++i) {
        const QImage image = tiles->tile(i)->image(false, false, false, 0);
        for (int y = 0; y < 8; ++y) {
            uchar bits = 0;
            for (int x = 0; x < 8; ++x) {
                // The leftmost pixel goes to the highest bit: x = 0 sets 0x80 and x = 2 sets 0x20.
                bits |= image.pixelIndex(x, y) != 0 ? 0x80 >> x : 0;
            }
            // The XOR value depends on row and tile, so blank rows differ too: row 1 of tile 2
            // gives 17 + 2 = 0x13 instead of 0.
            font.append(char(bits ^ (y * 17 + i)));
        }
    }
    put("fuzz_zxfont", "walls.ch8", font);
    const TileMap* layer = map->tileLayer();
    put("fuzz_cellstream", "level", layer->writeRegion(layer->rect()));
    // Covers columns 4 to 6 and rows 2 to 4 of the layer.
    put("fuzz_cellstream", "clip", layer->writeRegion(QRect(4, 2, 3, 3)));
    put("fuzz_cellstream", "empty", layer->writeRegion(QRect(0, 0, 0, 0)));
    put("fuzz_blockmap", "4x3", blockMap(4, 3, 3));
    put("fuzz_blockmap", "7x5", blockMap(7, 5, 6));
    put("fuzz_spritefile", "heroes.spr",
        written(".spr", [&](const QString& p) { return bank->exportData(p); }));
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // Pictures of 4096 bytes or more are left out, which keeps the seeds small.
        if (it.key().endsWith(".png") && it.value().size() < 4096) {
            // A slash would name a subfolder that put does not create, so "a/{b}.png" becomes
            // "a-b.png".
            const QString seed = QString(it.key()).replace('/', '-').remove('{').remove('}');
            put("fuzz_imageimport", qPrintable(seed), it.value());
        }
    }

    CanvasClipboardRecord record;
    record.image = project.scratchImage();
    record.type = Brimlark::Ui::Full256;
    record.paletteId = palette->id();
    // The record goes out through the clipboard and is fetched from there on the next line, so the
    // seed holds the bytes the editor would place on it.
    CanvasClipboard::writeRecord(record);
    put("fuzz_canvasclipboard", "scratch",
        QGuiApplication::clipboard()->mimeData()->data(CanvasClipboard::mimeType));

    put("fuzz_projectdescription", "sample.json", entries.value(ProjectFile::projectJsonName));
    Project empty;
    put("fuzz_projectdescription", "empty.json", ProjectFile::toJson(&empty, true));
    put("fuzz_zipfile", "sample.brimlark", archiveOf(entries));
    put("fuzz_zipfile", "empty.brimlark", archiveOf({}));
    put("fuzz_projectstore", "sample.brimlark", archiveOf(entries));
    put("fuzz_projectstore", "empty-project.brimlark",
        archiveOf(ProjectFile::entries(&empty, true)));
    return 0;
}
