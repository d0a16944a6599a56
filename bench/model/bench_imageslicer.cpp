/*
 * Times the slicing of 1024 x 1024 pictures into tiles and into sprites. Fixed random seeds make
 * the pictures repeatable, which lets the tile test compare its count with a known number. Qt Test
 * calls a data function first and then runs the matching test once per row.
 */
#include "model/imageslicer.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

const QList<QRgb> Colours{qRgb(0, 0, 0),     qRgb(255, 0, 0),    qRgb(0, 255, 0),
                          qRgb(0, 0, 255),   qRgb(255, 255, 0),  qRgb(0, 255, 255),
                          qRgb(255, 0, 255), qRgb(255, 255, 255)};

// Noise in four colours: almost every 8 x 8 cell is a new tile.
QImage noise(int side)
{
    QRandomGenerator random(1234);
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            // qRgb gives opaque values, which the RGB32 format requires when pixels are written
            // straight into a scan line.
            line[x] = Colours.at(int(random.bounded(4)));
        }
    }
    return image;
}

// A map-like picture: 64 tile patterns of eight colours laid out in random orientations.
QImage tiled(int side)
{
    QRandomGenerator random(99);
    QList<QImage> patterns;
    for (int p = 0; p < 64; ++p) {
        QImage tile(8, 8, QImage::Format_RGB32);
        for (int i = 0; i < 64; ++i) {
            tile.setPixel(i % 8, i / 8, Colours.at(int(random.bounded(8))));
        }
        patterns.append(tile);
    }
    QImage image(side, side, QImage::Format_RGB32);
    // The side must be a multiple of 8, or the last columns and rows would stay unset; 1024 gives
    // 128 x 128 cells.
    for (int r = 0; r < side / 8; ++r) {
        for (int q = 0; q < side / 8; ++q) {
            QImage tile = patterns.at(int(random.bounded(64)));
            if (random.bounded(2)) {
                tile = tile.transformed(QTransform().rotate(90));
            }
            // A quarter turn or none, combined with the two mirrorings, reaches all eight
            // orientations of a tile.
            tile = tile.mirrored(random.bounded(2), random.bounded(2));
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    image.setPixel(q * 8 + x, r * 8 + y, tile.pixel(x, y));
                }
            }
        }
    }
    return image;
}

} // namespace

class BenchImageSlicer : public QObject
{
    Q_OBJECT

private slots:
    void sliceTiles_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("unique");
        QTest::newRow("1024x1024 noise") << noise(1024) << 16384;
        // Rotated and mirrored copies have to count as one tile for the 16384 cells to come down
        // to 64.
        QTest::newRow("1024x1024 tiled") << tiled(1024) << 64;
        QImage uniform(1024, 1024, QImage::Format_RGB32);
        uniform.fill(qRgb(255, 0, 0));
        QTest::newRow("1024x1024 one colour") << uniform << 1;
    }
    void sliceTiles()
    {
        QFETCH(QImage, image);
        QFETCH(int, unique);
        int count = 0;
        // A new slicer for each pass, so that no pass can reuse tiles found by an earlier one; its
        // construction is timed too.
        QBENCHMARK
        {
            ImageSlicer slicer(image);
            count = slicer.sliceTiles();
        }
        QCOMPARE(count, unique);
    }

    void sliceSprites_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::newRow("1024x1024 noise") << noise(1024);
        QTest::newRow("1024x1024 tiled") << tiled(1024);
    }
    void sliceSprites()
    {
        QFETCH(QImage, image);
        int count = 0;
        QBENCHMARK
        {
            ImageSlicer slicer(image);
            count = slicer.sliceSprites(16);
        }
        QVERIFY(count > 0);
    }
};

QTEST_GUILESS_MAIN(BenchImageSlicer)
#include "bench_imageslicer.moc"
