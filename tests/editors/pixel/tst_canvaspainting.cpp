/*
 * Renders a Canvas into an off-screen image and compares chosen pixels with palette colours or the
 * widget's background. A test sets up a canvas, often through CanvasFixture with image size,
 * widget size and zoom, gives it an image, mode or palette, then calls rendered() and reads screen
 * positions around displayRect(), the area of the magnified image. Expected positions follow from
 * zoom and centring, so a change to either moves the points to sample. State has to be set before
 * rendered(), because the result is a snapshot.
 */
#include "editors/pixel/canvasfixture.h"

#include "editors/pixel/canvasclipboard.h"

// What a paint pass of the canvas puts on the screen.
class TestCanvasPainting : public QObject
{
    Q_OBJECT

private:
    // Only what paintEvent itself draws: the target starts magenta.
    static QImage rendered(Canvas* canvas)
    {
        QImage target(canvas->size(), QImage::Format_RGB32);
        target.fill(Qt::magenta);
        // Empty flags leave out DrawWindowBackground and DrawChildren, which render() uses by
        // default. With the default, Qt would fill the background itself and hide a paintEvent
        // that leaves pixels unpainted.
        canvas->render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
        return target;
    }

    static QRgb background(Canvas* canvas)
    {
        // Goes through QWidget so that palette() is Qt's widget palette, whatever Canvas declares
        // for its own Palette.
        const QWidget* widget = canvas;
        return widget->palette().color(QPalette::Window).rgb();
    }

private slots:
    void onlyBackgroundIsPaintedWithoutPalette();
    void imageIsDrawnMagnified();
    void scrolledImageStartsAtScrollPixel();
    void checkersStepInOverlayCells_data();
    void checkersStepInOverlayCells();
    void gridLinesCoverOneRowAndColumn();
    void pastePreviewCoversCentredPixels();
    void pastePreviewIsClippedToDisplay();
    void paletteChangeRepaintsWithNewColour();
};

void TestCanvasPainting::onlyBackgroundIsPaintedWithoutPalette()
{
    Canvas canvas(QSize(8, 8));
    canvas.resize(200, 200);
    // The widget is opaque: the background is filled so no stale pixels stay.
    QCOMPARE(rendered(&canvas).pixel(100, 100), background(&canvas));

    auto palette = std::make_unique<Palette>();
    canvas.setPalette(palette.get());
    QCOMPARE(rendered(&canvas).pixel(100, 100), qRgb(0, 0, 0));
    // Deletes the palette while the canvas still refers to it: the canvas has to notice and fall
    // back to the plain background.
    palette.reset();
    QCOMPARE(rendered(&canvas).pixel(100, 100), background(&canvas));
}

void TestCanvasPainting::imageIsDrawnMagnified()
{
    CanvasFixture f(QSize(4, 4), QSize(200, 100), 8);
    QImage image = filledImage(QSize(4, 4), 0);
    for (int y = 0; y < 4; ++y) {
        // Gives the 16 pixels the distinct indices 20 to 35, so a swapped or shifted pixel shows
        // up as a wrong colour.
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, 4 * y + x + 20);
    }
    f.canvas->setImage(image);
    // Display 32 × 32 centred at (84, 34).
    QCOMPARE(f.canvas->displayRect(), QRect(84, 34, 32, 32));
    const QImage shown = rendered(f.canvas.get());
    const QList<QRgb> table = f.palette->colorTable();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const QRgb colour = table.at(4 * y + x + 20);
            // The first and last screen pixel of each 8 × 8 block must both be the exact colour,
            // which rules out smoothing and a wrong step. Image pixel (3, 2) has index 31 and is
            // sampled at (108, 50) and (115, 57).
            QCOMPARE(shown.pixel(84 + 8 * x, 34 + 8 * y), colour);
            QCOMPARE(shown.pixel(84 + 8 * x + 7, 34 + 8 * y + 7), colour);
        }
    }
    // The display spans x 84 to 115 and y 34 to 65, so these three points lie just outside its
    // left, right and bottom edges.
    QCOMPARE(shown.pixel(83, 40), background(f.canvas.get()));
    QCOMPARE(shown.pixel(116, 40), background(f.canvas.get()));
    QCOMPARE(shown.pixel(100, 66), background(f.canvas.get()));
}

void TestCanvasPainting::scrolledImageStartsAtScrollPixel()
{
    CanvasFixture f(QSize(32, 32), QSize(160, 160), 16);
    QImage image = filledImage(QSize(32, 32), 0);
    image.setPixel(5, 7, 200);
    f.canvas->setImage(image);
    // At zoom 16 the image needs 512 screen pixels each way and the widget has 160, so there is
    // room to scroll. A negative delta moves the view further into the image, counted in image
    // pixels.
    f.canvas->scrollBy(QPoint(-5, -7));
    QCOMPARE(f.canvas->scrollPosition(), QPoint(5, 7));
    const QImage shown = rendered(f.canvas.get());
    const QPoint topLeft = f.canvas->displayRect().topLeft();
    // Pixel (5, 7) now fills offsets 0 to 15 of the display: offset 3 hits it, offset 19 is
    // already its right neighbour with index 0.
    QCOMPARE(shown.pixel(topLeft + QPoint(3, 3)), f.palette->colorTable().at(200));
    QCOMPARE(shown.pixel(topLeft + QPoint(19, 3)), f.palette->colorTable().at(0));
}

void TestCanvasPainting::checkersStepInOverlayCells_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("doubleHeight");
    QTest::addColumn<QSize>("cell");
    // In these rows a cell side is 16 screen pixels or one magnified image pixel, whichever is
    // larger. Double height counts for the vertical side alone: zoom 16 gives 16 across and 32
    // down.
    QTest::newRow("zoom 4") << 4 << false << QSize(16, 16);
    QTest::newRow("zoom 32") << 32 << false << QSize(32, 32);
    QTest::newRow("zoom 8, double height") << 8 << true << QSize(16, 16);
    QTest::newRow("zoom 16, double height") << 16 << true << QSize(16, 32);
}

void TestCanvasPainting::checkersStepInOverlayCells()
{
    QFETCH(int, zoom);
    QFETCH(bool, doubleHeight);
    QFETCH(QSize, cell);
    // One colour everywhere, so only the checkers vary.
    CanvasFixture f(QSize(64, 64), QSize(256, 256), zoom, doubleHeight);
    f.canvas->setMode(Brimlark::Ui::Grid, true);
    const QImage shown = rendered(f.canvas.get());
    const QRect display = f.canvas->displayRect();
    // Reads a point by checker cell plus an offset inside it: with 16 × 32 cells, at(1, 1, 1, 1)
    // is 17 right of and 33 below the display's corner.
    const auto at = [&](int cx, int cy, int dx, int dy) {
        return shown.pixel(display.left() + cx * cell.width() + dx,
                           display.top() + cy * cell.height() + dy);
    };
    const QRgb first = at(0, 0, 1, 1);
    const QRgb second = at(1, 0, 1, 1);
    QVERIFY(first != second);
    QCOMPARE(at(0, 0, cell.width() - 2, cell.height() - 2), first);
    QCOMPARE(at(0, 1, 1, 1), second);
    QCOMPARE(at(1, 1, 1, 1), first);
    QCOMPARE(at(2, 0, 1, 1), first);
    // Translucent dark cells over black: the lighter checker colour gives the lighter cell.
    const int phase = ((display.left() / cell.width()) ^ (display.top() / cell.height())) & 1;
    // phase is the parity of the first cell's column plus row, counted from the widget's origin.
    // At 0 the first cell must be the darker one, at 1 the lighter.
    QCOMPARE(qRed(phase ? first : second) > qRed(phase ? second : first), true);
}

void TestCanvasPainting::gridLinesCoverOneRowAndColumn()
{
    // 16 pixels at zoom 16 fill the 256-pixel widget exactly, so screen coordinates equal display
    // coordinates.
    CanvasFixture f(QSize(16, 16), QSize(256, 256), 16);
    f.canvas->setGridLinesVisible(true);
    const QImage shown = rendered(f.canvas.get());
    const QRgb black = f.palette->colorTable().at(0);
    // Lines at rows and columns 0, 16, 32, ...; nothing on either side of them.
    QVERIFY(shown.pixel(8, 16) != black);
    QCOMPARE(shown.pixel(8, 15), black);
    QCOMPARE(shown.pixel(8, 17), black);
    QVERIFY(shown.pixel(32, 8) != black);
    QCOMPARE(shown.pixel(31, 8), black);
    QCOMPARE(shown.pixel(33, 8), black);
    QCOMPARE(shown.pixel(8, 8), black);
    // White at alpha 48 over black.
    QVERIFY(qAbs(qRed(shown.pixel(8, 16)) - 48) <= 1);
}

void TestCanvasPainting::pastePreviewCoversCentredPixels()
{
    CanvasFixture f(QSize(24, 24), QSize(400, 400), 16);
    putRecord(filledImage(QSize(5, 3), 7), f.palette->id());
    f.canvas->setMode(Brimlark::Ui::Paste, true);
    QTest::mouseMove(f.canvas.get(), f.centreOf(QPoint(10, 10)));
    const QImage shown = rendered(f.canvas.get());
    // The preview takes the palette's colours, not the record's grey table.
    const QRgb pasted = f.palette->colorTable().at(7);
    const QRgb empty = f.palette->colorTable().at(0);
    for (int y = 8; y <= 12; ++y) {
        for (int x = 6; x <= 14; ++x) {
            // A 5 × 3 image centred on (10, 10) starts at (10 - 2, 10 - 1) and covers x 8 to 12, y
            // 9 to 11. The loops add a margin around it to catch a preview that is too large.
            const bool inside = x >= 8 && x <= 12 && y >= 9 && y <= 11;
            QCOMPARE(shown.pixel(f.centreOf(QPoint(x, y))), inside ? pasted : empty);
        }
    }
    // The canvas image itself is untouched until a click.
    QCOMPARE(f.index(QPoint(10, 10)), 0);
}

void TestCanvasPainting::pastePreviewIsClippedToDisplay()
{
    CanvasFixture f(QSize(8, 8), QSize(200, 200), 16);
    putRecord(filledImage(QSize(6, 6), 7));
    // Must be registered before the message is emitted, and QTest fails the test if it never
    // arrives. The record was put without the canvas palette's id, hence the message.
    QTest::ignoreMessage(QtInfoMsg, "Pasting to image with different palette");
    f.canvas->setMode(Brimlark::Ui::Paste, true);
    // Centred on (0, 0), the 6 × 6 image would start at pixel (-3, -3). Unclipped it would cover
    // the background points sampled below.
    QTest::mouseMove(f.canvas.get(), f.centreOf(QPoint(0, 0)));
    const QImage shown = rendered(f.canvas.get());
    const QRect display = f.canvas->displayRect();
    QCOMPARE(shown.pixel(display.topLeft() + QPoint(4, 4)), f.palette->colorTable().at(7));
    // Around the display area only the background shows.
    const QRgb window = background(f.canvas.get());
    QCOMPARE(shown.pixel(display.left() - 1, display.top() + 4), window);
    QCOMPARE(shown.pixel(display.left() + 4, display.top() - 1), window);
    QCOMPARE(shown.pixel(display.left() - 20, display.top() - 20), window);
}

void TestCanvasPainting::paletteChangeRepaintsWithNewColour()
{
    CanvasFixture f(QSize(4, 4), QSize(200, 200), 16);
    f.canvas->setImage(filledImage(QSize(4, 4), 1));
    // Only the palette is touched, so the canvas has to pick up the change and renew its image's
    // colour table by itself.
    f.palette->setColour(1, QColor(255, 0, 0), false);
    QCOMPARE(f.canvas->image().color(1), qRgb(255, 0, 0));
    const QImage shown = rendered(f.canvas.get());
    QCOMPARE(shown.pixel(f.canvas->displayRect().center()), qRgb(255, 0, 0));
}

QTEST_MAIN(TestCanvasPainting)
#include "tst_canvaspainting.moc"
