/*
 * Writes a generated 2048 x 2048 picture into a temporary home and times its import as a map
 * through the project actions of a main window. The import takes the map's name from the file,
 * which the check at the end relies on.
 */
#include "app/mainwindow.h"
#include "app/projectactions.h"
#include "app/projectcontroller.h"
#include "model/map.h"
#include "model/project.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// 512 tiles told apart by how many white and red pixels they hold, which no turn changes,
// laid out on a 256 x 256 grid in random orientations (each tile at least once).
QImage picture()
{
    QList<QImage> tiles;
    // Walks the pairs of a white and b red pixels with a + b at most 64. Rows a = 0 to 7 give 65 +
    // 64 + ... + 58 = 492 tiles, and a = 8 adds the last 20, so both loops need the size check to
    // stop at 512.
    for (int a = 0; a <= 64 && tiles.size() < 512; ++a) {
        for (int b = 0; a + b <= 64 && tiles.size() < 512; ++b) {
            QImage tile(8, 8, QImage::Format_RGB32);
            tile.fill(Qt::black);
            for (int p = 0; p < a + b; ++p) {
                tile.setPixel(p % 8, p / 8, p < a ? qRgb(255, 255, 255) : qRgb(255, 0, 0));
            }
            tiles << tile;
        }
    }
    // The fixed seed gives the same picture on each run, which keeps figures comparable.
    QRandomGenerator random(2048);
    QImage image(2048, 2048, QImage::Format_RGB32);
    for (int cell = 0; cell < 256 * 256; ++cell) {
        // The first two rows of the grid, 512 cells, take the tiles in order; this is what places
        // each one at least once.
        QImage tile = tiles.at(cell < 512 ? cell : int(random.bounded(512)));
        if (random.bounded(2)) {
            tile = tile.transformed(QTransform().rotate(90));
        }
        // An optional quarter turn and two independent mirrors reach all eight orientations of a
        // tile.
        tile = tile.mirrored(random.bounded(2), random.bounded(2));
        const int left = (cell % 256) * 8;
        const int top = (cell / 256) * 8;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                image.setPixel(left + x, top + y, tile.pixel(x, y));
            }
        }
    }
    return image;
}

} // namespace

class BenchMapImport : public QObject
{
    Q_OBJECT

private slots:
    void importPicture()
    {
        QTemporaryDir home;
        // Set before the window is built, so that home lookups lead to the temporary folder.
        qputenv("HOME", home.path().toUtf8());
        const QString file = home.filePath(QStringLiteral("level.png"));
        QVERIFY(picture().save(file));
        MainWindow window;
        auto* controller = window.findChild<ProjectController*>();
        auto* actions = window.findChild<ProjectActions*>();
        controller->newProject(QStringLiteral("Bench"));
        // Passes import into the same project, so the check below looks at the last map and not at
        // a count.
        QBENCHMARK
        {
            actions->importMap(file);
        }
        const QList<QPointer<Map>> maps = controller->project()->maps();
        QVERIFY(!maps.isEmpty());
        QCOMPARE(maps.last()->name(), QStringLiteral("level"));
    }
};

QTEST_MAIN(BenchMapImport)
#include "bench_mapimport.moc"
