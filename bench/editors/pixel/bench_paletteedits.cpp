/*
 * Times a palette change as it spreads to the widgets that show the palette, and the painting of
 * the tile picker alone. Setup gives the image page, the tile dock and the palette dock the
 * fixture's palette, and the picker its tile set, then selects all entries. A confirm in the
 * palette dock thus reaches the other three, and paint counters on their canvases tell whether 256
 * changed entries were gathered into one repaint.
 */
#include "../../../tests/editors/pixel/projectfixture.h"
#include "editors/pixel/imageeditorview.h"
#include "editors/pixel/palettewindow.h"
#include "editors/pixel/tilepickergrid.h"
#include "editors/pixel/tilepickertool.h"
#include "editors/pixel/tilewindow.h"
#include "model/image.h"
#include "widgets/paintcounter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

// Confirming one colour for all 256 entries of a palette that the image page (640 × 256), the
// tile dock and the tile picker (512 tiles) all show; and a full repaint of the picker.
class BenchPaletteEdits : public QObject
{
    Q_OBJECT

private:
    struct Setup
    {
        Setup()
            : fixture(512)
            , image(Brimlark::Layer2_640x256)
        {
            qRegisterMetaType<PixelEditCommand::Kind>("PixelEditCommand::Kind");
            image.setPalette(fixture.palette);
            QImage picture(640, 256, QImage::Format_Indexed8);
            picture.setColorTable(fixture.palette->colorTable());
            for (int y = 0; y < 256; ++y) {
                for (int x = 0; x < 640; ++x)
                    picture.setPixel(x, y, (x ^ y) & 0xFF);
            }
            page.setPalette(fixture.palette);
            page.setImage(picture);
            page.setUndoStack(fixture.stack(QUuid()));
            // At this zoom the picture takes 1280 x 512 pixels, which leaves room around it in the
            // page.
            page.canvas()->setZoomLevel(2);
            page.resize(1400, 620);
            dock.setUndoStackProvider(fixture.provider());
            dock.setPalette(fixture.palette);
            dock.setTileSet(fixture.tileSet);
            dock.resize(360, 700);
            picker.setTileSet(fixture.tileSet);
            picker.resize(420, 900);
            paletteDock.setPalette(fixture.palette);
            paletteDock.resize(320, 560);
            for (QWidget* widget :
                 std::initializer_list<QWidget*>{&page, &dock, &picker, &paletteDock}) {
                widget->show();
                QVERIFY(QTest::qWaitForWindowExposed(widget));
            }
            // The whole palette selected.
            PaletteGrid* grid = paletteDock.grid();
            // The drag runs between the centres of the first and last cells of 16 x 16 entries at
            // 16 pixels each: 15 * 16 + 8 = 248. Another cell size would need other points.
            QTest::mouseMove(grid, QPoint(8, 8));
            QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(8, 8));
            QTest::mouseMove(grid, QPoint(248, 248));
            QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(248, 248));
            // Paints the new selection now, so that it does not mix with the first confirm.
            QCoreApplication::processEvents();
        }
        // Applies the colour to the entries selected in the constructor, so that selection must
        // still stand. The click is handled at once, and processing events afterwards lets the
        // repaints it asked for happen before the caller reads the counters.
        void confirm(const QColor& colour)
        {
            ColourEditor* editor = paletteDock.colourEditor();
            editor->showColour(colour);
            auto* ok = editor->findChild<QPushButton*>(QStringLiteral("okButton"));
            ok->click();
            QCoreApplication::processEvents();
        }
        // Declared first so that it outlives the widgets using its palette, tile set and undo
        // stacks.
        ProjectFixture fixture;
        Image image;
        ImageEditor::View page;
        TileWindow dock;
        TilePickerTool picker;
        PaletteWindow paletteDock;
        // The counters must follow the widgets they are built from. They also see the paints of
        // the constructor, so a test has to zero them before it counts.
        PaintCounter pageCount{page.canvas()};
        PaintCounter dockCount{dock.canvas()};
        PaintCounter pickerCount{picker.grid()};
    };

private slots:
    void confirmAllEntries();
    void pickerFullRepaint();
};

void BenchPaletteEdits::confirmAllEntries()
{
    Setup setup;
    // Drives a cycle of seven colours, so that each confirm differs from the one before: round 0
    // gives level 1 with red 36 and green 219, round 6 gives level 7 with red 255 and green 3.
    int round = 0;
    QElapsedTimer timer;
    qint64 worst = 0;
    // The counters are zeroed in each pass, so after the loop they describe the last one, while
    // `worst` spans them all. Comparing entries 200 and 0 shows that the confirm reached beyond a
    // single entry.
    QBENCHMARK
    {
        const int level = (round++ % 7) + 1;
        const QColor colour(level * 255 / 7, 255 - level * 36, 0);
        setup.pageCount.count = setup.dockCount.count = setup.pickerCount.count = 0;
        timer.start();
        setup.confirm(colour);
        worst = qMax(worst, timer.elapsed());
        QCOMPARE(setup.fixture.palette->colour(200).rgba(),
                 setup.fixture.palette->colour(0).rgba());
    }
    qInfo("paints after the last confirm: page %d, tile dock %d, picker %d; worst %lld ms",
          setup.pageCount.count, setup.dockCount.count, setup.pickerCount.count, worst);
    // More than one paint would mean that a widget repaints while the entries are still being
    // written.
    QVERIFY(setup.pageCount.count <= 1);
    QVERIFY(setup.dockCount.count <= 1);
    QVERIFY(setup.pickerCount.count <= 1);
}

void BenchPaletteEdits::pickerFullRepaint()
{
    ProjectFixture fixture(512);
    TilePickerGrid grid;
    grid.setTileSet(fixture.tileSet);
    // The width below depends on this zoom: 8 * 6 = 48 pixels a tile. In 8 columns the 512 tiles
    // make 64 rows, 3072 pixels high without any spacing.
    QCOMPARE(grid.zoom(), 6);
    // 8 columns of 48 pixels: the whole set in one widget.
    grid.resize(8 * 48, grid.heightForWidth(8 * 48));
    QImage target(grid.size(), QImage::Format_RGB32);
    QBENCHMARK
    {
        grid.render(&target);
    }
}

QTEST_MAIN(BenchPaletteEdits)
#include "bench_paletteedits.moc"
