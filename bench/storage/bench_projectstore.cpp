#include "model/animationframe.h"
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
#include "storage/projectarchive.h"
#include "storage/projectfile.h"
#include "storage/projectstore.h"
#include "storage/zipfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>

// Save, load and digest of a large project, and `zip -9` of the same entries as the reference:
// 16 tile sets of 512 tiles, 8 maps of 256 x 256 cells with placed blocks and sprites, 4 sprite
// banks of 128 sprites with animations, 4 images of 320 x 256.
namespace {

constexpr int runs = 5;

// Art-like content: flat runs and gradients with some noise, so that it compresses about as
// well as drawn graphics do rather than as well as random bytes or blank pages.
class Pattern
{
public:
    explicit Pattern(quint32 seed)
        : m_state(seed * 2654435761u + 1)
    {}
    uint next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 16;
    }
    uchar pixel(int x, int y, int mask)
    {
        const uint base = uint(x / 3 + y / 2) + m_shift;
        return uchar(((next() % 8 == 0) ? next() : base) & uint(mask));
    }
    void shift() { m_shift = next(); }

private:
    quint32 m_state;
    uint m_shift = 0;
};

QImage picture(int width, int height, int mask, Pattern& pattern)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));
    pattern.shift();
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            line[x] = pattern.pixel(x, y, mask);
        }
    }
    return image;
}

void build(Project* project)
{
    Pattern pattern(7);
    const QPointer<Palette> palette = project->createPalette(CreateAction::StandardNext, "Next");
    project->setScratchPalette(palette);

    QList<QPointer<TileSet>> tileSets;
    QList<QPointer<TileAnimation>> blocks;
    for (int t = 0; t < 16; ++t) {
        const QPointer<TileSet> tiles =
            project->createTileSet(QString("Tiles %1").arg(t), palette->id(), 512);
        for (int i = 0; i < tiles->count(); ++i) {
            tiles->setImage(i, picture(8, 8, 0x0F, pattern));
        }
        tileSets.append(tiles);
    }

    QList<QPointer<SpriteBank>> banks;
    QList<QPair<QUuid, QUuid>> walks; // bank, animation
    for (int b = 0; b < 4; ++b) {
        const QPointer<SpriteBank> bank = project->createSpriteBank(
            Brimlark::EightBit, QString("Sprites %1").arg(b), palette->id());
        bank->setSheet(picture(16, 16 * 128, 0xFF, pattern));
        for (int a = 0; a < 8; ++a) {
            const QPointer<SpriteAnim> walk = bank->createAnimation();
            walk->setSize(QSize(2, 2));
            walk->clearFrames();
            for (int f = 0; f < 6; ++f) {
                const QPointer<AnimationFrame> frame = walk->addFrame();
                for (int c = 0; c < 4; ++c) {
                    frame->setIndex(c / 2, c % 2, int(pattern.next() % 128));
                }
            }
            walks.append({bank->id(), walk->id()});
        }
        banks.append(bank);
    }

    for (int m = 0; m < 8; ++m) {
        const QPointer<TileSet> tiles = tileSets.at(m);
        const QPointer<MapObjects> list =
            project->createBlockList(QString("Blocks %1").arg(m), tiles->id());
        QList<QPointer<TileAnimation>> doors;
        for (int a = 0; a < 8; ++a) {
            const QPointer<TileAnimation> door = list->createAnimation(QString("Door %1").arg(a));
            door->setSize(QSize(2, 2));
            for (int f = 0; f < 4; ++f) {
                const QPointer<AnimationFrame> frame = door->addFrame();
                for (int c = 0; c < 4; ++c) {
                    frame->setIndex(c / 2, c % 2, int(pattern.next() % 512));
                }
            }
            doors.append(door);
        }

        const QPointer<Map> map =
            project->createMap(QString("Level %1").arg(m), tiles->id(), QSize(256, 256));
        TileMap::Rows rows(256, TileMap::Row(256));
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                // Rooms of one floor tile with walls and scattered detail.
                const bool wall = x % 16 == 0 || y % 12 == 0;
                const int index = wall ? 1 + (x + y) % 4
                                       : (pattern.next() % 6 == 0 ? int(pattern.next() % 512) : 0);
                rows[y][x] = {index, false, pattern.next() % 16 == 0, false, 0, true};
            }
        }
        map->tileLayer()->setState(rows);
        for (int p = 0; p < 64; ++p) {
            map->placeAnimation(doors.at(p % doors.size()),
                                QPoint((p % 8) * 32 + 4, (p / 8) * 32 + 4));
        }
        for (int s = 0; s < 64; ++s) {
            Map::PlacedSprite sprite;
            std::tie(sprite.bank, sprite.animation) = walks.at(s % walks.size());
            sprite.pos = QPoint(int(pattern.next() % 2048), int(pattern.next() % 2048));
            sprite.name = QString("Guard %1").arg(s);
            map->addSprite(sprite);
        }
    }

    for (int i = 0; i < 4; ++i) {
        const QPointer<Image> image = project->createImage(
            Brimlark::Layer2_320x256, QString("Screen %1").arg(i), palette->id());
        image->setImage(picture(320, 256, 0xFF, pattern));
    }
}

struct Timing
{
    double best = 0;
    double median = 0;
};

Timing measure(const std::function<void()>& run)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.first(), times.at(times.size() / 2)};
}

void report(const char* what, const Timing& timing)
{
    std::printf("%-44s best %8.1f ms   median %8.1f ms\n", what, timing.best, timing.median);
}

bool fail(const char* what)
{
    std::fprintf(stderr, "failed: %s\n", what);
    return false;
}

bool run()
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        return fail("temporary folder");
    }
    ProjectStore store;
    Project* project = store.newProject("Bench");
    QElapsedTimer buildTimer;
    buildTimer.start();
    build(project);
    std::printf("built the project in %.0f ms\n", double(buildTimer.elapsed()));

    const QString file = dir.filePath("bench.brimlark");
    store.setFileName(file);
    bool ok = true;
    report("save, no backup", measure([&] { ok = store.save(false) && ok; }));
    report("save, backup on", measure([&] { ok = store.save(true) && ok; }));
    if (!ok) {
        return fail("save");
    }

    QMap<QString, QByteArray> entries;
    report("  of which: entry set (JSON, PNG, cells)",
           measure([&] { entries = ProjectFile::entries(project, true); }));
    const QString written = dir.filePath("entries.brimlark");
    report("  of which: archive of the entry set", measure([&] {
               ok = ProjectArchive::write(written, entries, false) ==
                        ProjectArchive::Result::Written &&
                    ok;
           }));
    report("content digest", measure([&] { ok = store.contentHash().size() == 20 && ok; }));
    report("load", measure([&] {
               ProjectStore loader;
               loader.newProject("loading...");
               ok = loader.load(file) && ok;
           }));
    report("  of which: inflating every entry", measure([&] {
               ZipFile zip;
               ok = zip.openRead(file) && ok;
               for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
                   bool read = false;
                   zip.read(it.key(), &read);
                   ok = read && ok;
               }
           }));
    report("  of which: reading the project from memory", measure([&] {
               Project loaded;
               QString error;
               ok =
                   ProjectFile::read(
                       &loaded, [&](const QString& name) { return entries.value(name); }, &error) &&
                   ok;
           }));
    if (!ok) {
        return fail("archive, digest or load");
    }

    qint64 entryBytes = 0;
    for (const QByteArray& bytes : entries) {
        entryBytes += bytes.size();
    }
    std::printf("%lld entries, %.1f MiB uncompressed; archive %.2f MiB\n",
                static_cast<long long>(entries.size()), double(entryBytes) / (1 << 20),
                double(QFileInfo(file).size()) / (1 << 20));

    // The reference: the same entries as files, zipped at level 9 by the command-line tool.
    const QString zip = QStandardPaths::findExecutable("zip");
    if (zip.isEmpty()) {
        std::printf("zip -9: not installed, no reference\n");
        return true;
    }
    const QString tree = dir.filePath("tree");
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QString path = tree + "/" + it.key();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(it.value()) != it.value().size()) {
            return fail("entry files");
        }
    }
    const QString reference = dir.filePath("reference.zip");
    report("zip -9 of the same entries", measure([&] {
               QFile::remove(reference);
               QProcess process;
               process.setWorkingDirectory(tree);
               process.start(zip, {"-9", "-q", "-r", "-X", reference, "."});
               ok = process.waitForFinished(-1) && process.exitCode() == 0 && ok;
           }));
    if (!ok) {
        return fail("zip -9");
    }
    std::printf("zip -9 archive %.2f MiB\n", double(QFileInfo(reference).size()) / (1 << 20));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return run() ? 0 : 1;
}
