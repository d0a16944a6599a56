/*
 * Times the pixel canvas in full repaints, plain, with checkers or with grid lines, and in a long
 * freehand stroke. Each test builds its own canvas and checks that its window appeared before
 * measuring.
 */
#include "editors/pixel/canvas.h"
#include "editors/pixel/layer2image.h"
#include "model/palette.h"
#include "widgets/paintcounter.h"

#include <QElapsedTimer>
#include <QTest>

// The largest image mode at zoom 8 in a large window: 200 × 125 image pixels on screen.
class BenchCanvas : public QObject
{
    Q_OBJECT

private:
    struct Setup
    {
        Setup()
        {
            palette.setStandardNext();
            canvas.setPalette(&palette);
            QImage image(640, 256, QImage::Format_Indexed8);
            image.setColorTable(palette.colorTable());
            // Neighbouring pixels differ in the lowest bit of x ^ y, so no two side by side share
            // an index.
            for (int y = 0; y < 256; ++y) {
                for (int x = 0; x < 640; ++x)
                    image.setPixel(x, y, (x ^ y) & 0xFF);
            }
            canvas.setImage(image);
            canvas.setZoomLevel(8);
            canvas.setFixedSize(1600, 1000);
            canvas.show();
            // Kept for the test to verify, so that the test function itself stops when no window
            // appears.
            ok = QTest::qWaitForWindowExposed(&canvas);
        }
        // Must be declared before the canvas, which is given its address.
        Palette palette;
        Canvas canvas{QSize(640, 256)};
        bool ok = false;
    };

    void repaint(bool checkers, bool lines)
    {
        Setup s;
        QVERIFY(s.ok);
        // At zoom 8 the image measures 5120 x 2048, so it has to fill the widget; a smaller area
        // would make the figure look better than it is.
        QCOMPARE(s.canvas.displayRect(), QRect(0, 0, 1600, 1000));
        s.canvas.setMode(Brimlark::Ui::Grid, checkers);
        s.canvas.setGridLinesVisible(lines);
        QBENCHMARK
        {
            s.canvas.repaint();
        }
    }

private slots:
    void fullRepaint() { repaint(false, false); }
    void fullRepaintWithCheckers() { repaint(true, false); }
    void fullRepaintWithGridLines() { repaint(false, true); }

    // 1000 moves of a freehand stroke, each into a new pixel, so each one plots and repaints.
    void freehandStroke()
    {
        Setup s;
        QVERIFY(s.ok);
        s.canvas.setMode(Brimlark::Ui::Draw, true);
        // Points sit mid-pixel, 190 to a row, with rows two image pixels apart: at(189) is (1516,
        // 4) and at(190) is (4, 20).
        const auto at = [](int i) { return QPoint(4 + (i % 190) * 8, 4 + (i / 190) * 8 * 2); };
        QTest::mouseMove(&s.canvas, at(0));
        QTest::mousePress(&s.canvas, Qt::LeftButton, {}, at(0));
        // Created after the press, so the paint of the first pixel is not counted.
        PaintCounter paints(&s.canvas);
        QElapsedTimer timer;
        timer.start();
        for (int i = 1; i <= 1000; ++i)
            QTest::mouseMove(&s.canvas, at(i));
        const qint64 elapsed = timer.nsecsElapsed();
        // Every move paints the pixel it entered before returning.
        QCOMPARE(paints.count, 1000);
        QTest::mouseRelease(&s.canvas, Qt::LeftButton, {}, at(1000));
        // With the view unscrolled this is image pixel (120, 4), which held 120 ^ 4 = 124 before
        // the stroke.
        QCOMPARE(s.canvas.layer2Image()->pixelIndex(s.canvas.pixelAt(at(500))), 1);
        // Dividing by 1e9 turns nanoseconds into milliseconds and shares them among the 1000
        // moves.
        qInfo("1000 moves: %.1f ms, %.3f ms per move", elapsed / 1e6, elapsed / 1e9);
    }
};

QTEST_MAIN(BenchCanvas)
#include "bench_canvas.moc"
