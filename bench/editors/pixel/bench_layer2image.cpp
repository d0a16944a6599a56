#include "editors/pixel/layer2image.h"

#include <QTest>

// The largest image mode, 640 x 256.
class BenchLayer2Image : public QObject
{
    Q_OBJECT

private slots:
    void floodFillWholeImage()
    {
        Layer2Image image(QSize(640, 256), nullptr);
        int colour = 1;
        // Alternating colours keeps the image one colour, so every round fills all of it.
        QBENCHMARK
        {
            image.floodFill(QPoint(320, 128), colour);
            colour ^= 1;
        }
        QVERIFY(image.pixelIndex(QPoint(0, 0)) == 0 || image.pixelIndex(QPoint(0, 0)) == 1);
    }

    void remapWholeImage()
    {
        Layer2Image image(QSize(640, 256), nullptr);
        int offset = 1;
        QBENCHMARK
        {
            image.remap(offset);
            offset = offset % 16 + 1;
        }
    }
};

QTEST_GUILESS_MAIN(BenchLayer2Image)
#include "bench_layer2image.moc"
