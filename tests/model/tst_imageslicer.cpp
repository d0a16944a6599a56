/*
 * Checks how ImageSlicer cuts a picture into cells and reduces them to unique tiles or sprites.
 * The helpers paint small pictures with known colours; a test builds a slicer from one, runs a
 * slicing call and then reads the cell list, the tile images and the palette. Tile slicing matches
 * cells in eight orientations and packs colours into 16 banks of 16, while sprite slicing drops
 * turned copies and keeps one colour table for the whole picture. Both return the number of unique
 * pieces, or -1 on failure.
 */
#include "model/imageslicer.h"

#include "model/nximage.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Entry = ImageSlicer::CellEntry;

// Colour n of a set of distinct colours that already lie on the Next grid.
QRgb colour(int n)
{
    // Blue starts at 128, so none of these colours equals Black or Red, whose blue is 0. Colour 40
    // is (128, 32, 128), since 40 % 16 is 8 and 40 / 16 is 2.
    return qRgb((n % 16) * 16, ((n / 16) % 16) * 16, 128 + (n / 256) * 16);
}

const QRgb Black = qRgb(0, 0, 0);
const QRgb Red = qRgb(255, 0, 0);

QImage picture(int width, int height, QRgb fill = Black)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// An 8 x 8 cell of the picture at cell (q, r) filled with colours[(y * 8 + x) % count].
void paintCycle(QImage& image, int q, int r, const QList<QRgb>& colours)
{
    // Colours are first met in list order, which lets the tests predict slot numbers. With ten
    // colours, row 0 shows 0 to 7 and row 1 goes on with 8, 9, 0. The list must not be empty,
    // because its size is the divisor.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            image.setPixel(q * 8 + x, r * 8 + y, colours.at((y * 8 + x) % colours.size()));
        }
    }
}

QList<QRgb> colourRange(int first, int count)
{
    QList<QRgb> result;
    for (int i = 0; i < count; ++i) {
        result.append(colour(first + i));
    }
    return result;
}

QList<int> pixels(const QImage& image)
{
    QList<int> result;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            result.append(image.pixelIndex(x, y));
        }
    }
    return result;
}

} // namespace

namespace QTest {
// Lets a failing QCOMPARE print an entry, for example (0, 7). QTest releases the text with
// delete[], so it has to come from qstrdup, which allocates with new[].
template <> char* toString(const Entry& entry)
{
    return qstrdup(QByteArray("(%1, %2)")
                       .replace("%1", QByteArray::number(entry.index))
                       .replace("%2", QByteArray::number(entry.variant)));
}
} // namespace QTest

// QTest runs the private slots in turn; a slot ending in _data supplies the rows for the slot
// named without that ending. Each test builds its own slicer, so no result carries over.
class TestImageSlicer : public QObject
{
    Q_OBJECT

private slots:
    void gridIgnoresPartialCells()
    {
        // 20 / 8 gives 2 columns with 4 pixels over, and 17 / 8 gives 2 rows with 1 over. The grid
        // is known before slicing, and its four black cells become one tile.
        ImageSlicer slicer(picture(20, 17));
        QCOMPARE(slicer.size(), QSize(2, 2));
        QCOMPARE(slicer.cellCount(), 4);
        QCOMPARE(slicer.sliceTiles(), 1);
        QCOMPARE(slicer.cells().size(), 4);
    }

    void repeatedCellsGiveOneTileAndReportProgress()
    {
        // An asymmetric tile, so that only variant 0 matches it.
        QImage image = picture(24, 16);
        for (int r = 0; r < 2; ++r) {
            for (int q = 0; q < 3; ++q) {
                image.setPixel(q * 8 + 1, r * 8, Red);
            }
        }
        ImageSlicer slicer(image);
        // The spy records only signals sent after it is built, so it has to exist before the
        // slicing call.
        QSignalSpy progress(&slicer, &ImageSlicer::processed);
        QCOMPARE(slicer.sliceTiles(), 1);
        QCOMPARE(slicer.cells(), QList<Entry>(6, Entry{0, 0}));
        QCOMPARE(progress.count(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(progress.at(i).at(0).toInt(), i);
        }
    }

    // One red pixel on black, drawn by hand in each of the eight orientations of the tile whose
    // red pixel is at (1, 0).
    void orientationsOfATileFindIt_data()
    {
        // The variant number is a sum: 4 is a quarter turn clockwise, done first, 1 turns upside
        // down and 2 mirrors. For variant 5 the quarter turn, (x, y) -> (7 - y, x), takes the red
        // pixel from (1, 0) to (7, 1), and the flip then takes it to (7, 6).
        QTest::addColumn<QPoint>("red");
        QTest::addColumn<int>("variant");
        QTest::newRow("same") << QPoint(1, 0) << 0;
        QTest::newRow("upside down") << QPoint(1, 7) << 1;
        QTest::newRow("mirrored") << QPoint(6, 0) << 2;
        QTest::newRow("half turn") << QPoint(6, 7) << 3;
        QTest::newRow("quarter clockwise") << QPoint(7, 1) << 4;
        QTest::newRow("clockwise then upside down") << QPoint(7, 6) << 5;
        QTest::newRow("transpose") << QPoint(0, 1) << 6;
        QTest::newRow("quarter counter-clockwise") << QPoint(0, 6) << 7;
    }
    void orientationsOfATileFindIt()
    {
        QFETCH(QPoint, red);
        QFETCH(int, variant);
        QImage image = picture(16, 8);
        image.setPixel(1, 0, Red);
        image.setPixel(8 + red.x(), red.y(), Red);
        ImageSlicer slicer(image);
        QCOMPARE(slicer.sliceTiles(), 1);
        // The parentheses stop the preprocessor from splitting the braced list at its commas into
        // extra macro arguments.
        QCOMPARE(slicer.cells(), (QList<Entry>{{0, 0}, {0, variant}}));
    }

    // A tile that is its own mirror image: of the orientations that reproduce a cell, the
    // highest number is the one reported.
    void symmetricTileGivesTheHighestOrientation_data()
    {
        QTest::addColumn<QList<QPoint>>("red");
        QTest::addColumn<int>("variant");
        // Mirroring swaps the tile's red pixels (3, 0) and (4, 0), so variants 0 and 2 both
        // rebuild this cell and 2 is expected. In the other rows the pairs are 1 and 3, 4 and 5,
        // and 6 and 7.
        QTest::newRow("same, or mirrored") << QList<QPoint>{{3, 0}, {4, 0}} << 2;
        QTest::newRow("upside down, or half turn") << QList<QPoint>{{3, 7}, {4, 7}} << 3;
        QTest::newRow("quarter clockwise, then maybe flipped")
            << QList<QPoint>{{7, 3}, {7, 4}} << 5;
        QTest::newRow("transpose, or counter-clockwise") << QList<QPoint>{{0, 3}, {0, 4}} << 7;
    }
    void symmetricTileGivesTheHighestOrientation()
    {
        QFETCH(QList<QPoint>, red);
        QFETCH(int, variant);
        QImage image = picture(16, 8);
        image.setPixel(3, 0, Red);
        image.setPixel(4, 0, Red);
        for (const QPoint& p : red) {
            image.setPixel(8 + p.x(), p.y(), Red);
        }
        ImageSlicer slicer(image);
        QCOMPARE(slicer.sliceTiles(), 1);
        QCOMPARE(slicer.cells(), (QList<Entry>{{0, 0}, {0, variant}}));
    }

    // A plain cell looks the same in all eight orientations, so a repeat gets the highest number,
    // 7. The first cell, which founds the tile, still reads variant 0.
    void uniformTileRegistersAsVariantSeven()
    {
        ImageSlicer slicer(picture(24, 8, Red));
        QCOMPARE(slicer.sliceTiles(), 1);
        QCOMPARE(slicer.cells(), (QList<Entry>{{0, 0}, {0, 7}, {0, 7}}));
    }

    void everyCellIsItsTileInItsOrientation()
    {
        // A few colours in a pattern of repeats, turns and new tiles.
        QImage image = picture(32, 24);
        // Stripes follow x, y or y reversed, depending on (q + r) % 3, so those cells are turned
        // copies of one another. Cell (2, 2) is the one place where q * r is 4; adding u there
        // breaks the stripes and makes a different tile.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int q = x / 8;
                const int r = y / 8;
                const int u = x % 8;
                const int v = y % 8;
                const int a = (q + r) % 3 == 0 ? u : (q + r) % 3 == 1 ? 7 - v : v;
                image.setPixel(x, y, colour((a * 3 + (q * r == 4 ? u : 0)) % 11));
            }
        }
        ImageSlicer slicer(image);
        const int unique = slicer.sliceTiles();
        QVERIFY(unique > 0);
        // Fewer tiles than cells means that some cells share a tile, so the loop below covers
        // reused entries too.
        QVERIFY(unique < slicer.cellCount());
        const QList<QRgb> palette = slicer.palette();
        for (int k = 0; k < slicer.cellCount(); ++k) {
            const Entry entry = slicer.cells().at(k);
            // Rebuilds the cell from its entry: the stored tile, already shifted to its bank, is
            // turned by the variant number. Its indices, looked up in the whole palette, must give
            // back the source pixels.
            const QImage tile =
                NxImage::variant(slicer.tileImageWithOffset(entry.index), entry.variant);
            const int q = k % slicer.size().width();
            const int r = k / slicer.size().width();
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    QCOMPARE(palette.at(tile.pixelIndex(x, y)), image.pixel(q * 8 + x, r * 8 + y));
                }
            }
        }
    }

    void banksTakeTilesWhereTheirNewColoursFit_data()
    {
        QTest::addColumn<int>("thirdFirstColour");
        QTest::addColumn<int>("thirdBank");
        QTest::addColumn<QList<QRgb>>("bankZero");
        const QList<QRgb> black(6, qRgb(0, 0, 0));
        QTest::newRow("colours already there") << 0 << 0 << colourRange(0, 10) + black;
        // Tile 0 leaves 6 free slots in bank 0, and six new colours fill them exactly. Bank 1 has
        // the same room, so this row also shows that the lower bank is taken first.
        QTest::newRow("six new colours") << 20 << 0 << colourRange(0, 10) + colourRange(20, 6);
    }
    void banksTakeTilesWhereTheirNewColoursFit()
    {
        QFETCH(int, thirdFirstColour);
        QFETCH(int, thirdBank);
        QFETCH(QList<QRgb>, bankZero);
        QImage image = picture(24, 8);
        paintCycle(image, 0, 0, colourRange(0, 10));
        paintCycle(image, 1, 0, colourRange(10, 10));
        paintCycle(image, 2, 0, colourRange(thirdFirstColour, 6));
        ImageSlicer slicer(image);
        QCOMPARE(slicer.sliceTiles(), 3);
        QCOMPARE(slicer.tileOffset(0), 0);
        QCOMPARE(slicer.tileOffset(1), 1);
        QCOMPARE(slicer.tileOffset(2), thirdBank);

        const QList<QRgb> palette = slicer.palette();
        QCOMPARE(palette.size(), 256);
        QCOMPARE(palette.mid(0, 16), bankZero);
        QCOMPARE(palette.mid(16, 10), colourRange(10, 10));
        for (int i = 26; i < 256; ++i) {
            QCOMPARE(palette.at(i), qRgb(0, 0, 0));
        }

        // Tile 1's pixels are palette indices 16 + slot, slot in order of first use.
        QList<int> expected;
        // paintCycle put colour i % 10 at pixel i, and bank 1 starts at palette index 16. Pixel
        // 12, for instance, is slot 2 and index 18.
        for (int i = 0; i < 64; ++i) {
            expected.append(16 + i % 10);
        }
        QCOMPARE(pixels(slicer.tileImageWithOffset(1)), expected);
        QCOMPARE(slicer.tileImageWithOffset(1).colorTable(), palette);
        // Without the offset the pixels are the slots.
        QCOMPARE(slicer.tileImage(1).pixelIndex(3, 0), 3);
        // Pixel (5, 0) shows the tile's sixth colour. Colours 0 to 5 reuse slots 0 to 5 of bank 0,
        // while 20 to 25 take slots 10 to 15.
        const int slot = thirdFirstColour == 0 ? 5 : 15;
        QCOMPARE(slicer.tileImageWithOffset(2).pixelIndex(5, 0), slot);
    }

    void tileOutsideTheListIsBankZeroAndNull_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("count") << 1;
        QTest::newRow("past") << 40;
        QTest::newRow("negative") << -1;
    }
    void tileOutsideTheListIsBankZeroAndNull()
    {
        QFETCH(int, n);
        ImageSlicer slicer(picture(8, 8, Red));
        QCOMPARE(slicer.sliceTiles(), 1);
        QCOMPARE(slicer.tileOffset(n), 0);
        QVERIFY(slicer.tileImage(n).isNull());
        QVERIFY(slicer.tileImageWithOffset(n).isNull());
    }

    void tileOfSeventeenColoursFailsThePacking()
    {
        QImage image = picture(16, 8);
        paintCycle(image, 0, 0, colourRange(0, 3));
        paintCycle(image, 1, 0, colourRange(100, 17));
        ImageSlicer slicer(image);
        // The expectation must be set before the call that warns, and the test fails if the
        // warning does not come.
        QTest::ignoreMessage(QtWarningMsg, "Palette full!");
        QCOMPARE(slicer.sliceTiles(), -1);
        // Still readable: the failing tile keeps bank 0 and its own colour numbering.
        QCOMPARE(slicer.cells().size(), 2);
        QCOMPARE(slicer.tileOffset(1), 0);
        QCOMPARE(slicer.tileImage(1).colorTable(), colourRange(100, 17));
    }

    void bankOverflowFailsThePacking()
    {
        // Sixteen tiles of 10 colours each leave 6 free slots in every bank; 7 new colours do
        // not fit anywhere.
        QImage image = picture(18 * 8, 8);
        // Two of these tiles cannot share a bank, since 10 + 10 is more than 16, so tile q goes to
        // bank q. The whole picture has 167 colours, under the limit of 256, so it is the packing
        // that fails and not the colour count.
        for (int q = 0; q < 16; ++q) {
            paintCycle(image, q, 0, colourRange(q * 10, 10));
        }
        paintCycle(image, 16, 0, colourRange(200, 7));
        // Both colours are already in bank 0, so this tile would fit if packing went on after the
        // failure.
        paintCycle(image, 17, 0, colourRange(0, 2));
        ImageSlicer slicer(image);
        QTest::ignoreMessage(QtWarningMsg, "Palette full!");
        QCOMPARE(slicer.sliceTiles(), -1);
        QCOMPARE(slicer.tileOffset(15), 15);
        QCOMPARE(slicer.tileOffset(16), 0);
        // Packing stopped: the tile after the failing one was not placed either.
        QCOMPARE(slicer.tileImage(17).colorTable(), colourRange(0, 2));
        QCOMPARE(slicer.palette().mid(240, 16), colourRange(150, 10) + QList<QRgb>(6, Black));
    }

    void moreThan256ColoursAreRefused()
    {
        QImage image = picture(32, 16);
        for (int i = 0; i < 512; ++i) {
            image.setPixel(i % 32, i / 32, colour(i));
        }
        ImageSlicer tiles(image);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Too many colours"));
        QCOMPARE(tiles.sliceTiles(), -1);
        // Too many colours leave no grid and no cells, whereas a failed packing keeps the cells
        // readable.
        QCOMPARE(tiles.cellCount(), 0);
        QVERIFY(tiles.cells().isEmpty());

        ImageSlicer sprites(image);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Too many colours"));
        QCOMPARE(sprites.sliceSprites(16), -1);
        QVERIFY(sprites.cells().isEmpty());
        QVERIFY(sprites.tileImage(0).isNull());
    }

    void exactly256ColoursAreSliced()
    {
        QImage image = picture(16, 16);
        // This is the largest colour count accepted. Indices follow first use, row by row, so
        // colour i gets index i and the last pixel reads 255.
        for (int i = 0; i < 256; ++i) {
            image.setPixel(i % 16, i / 16, colour(i));
        }
        ImageSlicer slicer(image);
        QCOMPARE(slicer.sliceSprites(16), 1);
        QCOMPARE(slicer.colorTable(), colourRange(0, 256));
        QCOMPARE(slicer.tileImage(0).pixelIndex(15, 15), 255);
    }

    void spritesDropTurnedCopies()
    {
        // 4 x 2 sprites: A, A mirrored, B, A, then B turned, A upside down, blank, blank.
        QImage image = picture(64, 32);
        auto put = [&image](int q, int r, int x, int y, QRgb c) {
            image.setPixel(q * 16 + x, r * 16 + y, c);
        };
        put(0, 0, 2, 0, Red);  // A
        put(1, 0, 13, 0, Red); // A mirrored
        put(2, 0, 5, 5, Red);  // B
        put(2, 0, 6, 5, Red);
        put(3, 0, 2, 0, Red);  // A
        put(0, 1, 10, 5, Red); // B turned clockwise: (x, y) -> (15 - y, x)
        put(0, 1, 10, 6, Red);
        put(1, 1, 2, 15, Red); // A upside down
        ImageSlicer slicer(image);
        QCOMPARE(slicer.sliceSprites(16), 3);
        QCOMPARE(slicer.size(), QSize(4, 2));
        // Turned copies point to the sprite met first, but with variant 0: the orientation is not
        // reported as it is for tiles. The two blank cells share sprite 2.
        QCOMPARE(slicer.cells(),
                 (QList<Entry>{{0, 0}, {0, 0}, {1, 0}, {0, 0}, {1, 0}, {0, 0}, {2, 0}, {2, 0}}));
        // A sprite is the cell as cut, not a turned copy.
        QCOMPARE(slicer.tileImage(0).pixelIndex(2, 0), 1);
        QCOMPARE(slicer.tileImage(1).pixelIndex(6, 5), 1);
    }

    void spritesKeepTheSourceColours()
    {
        QImage image = picture(32, 16);
        image.setPixel(3, 4, Red);
        // x = 20 is column 4 of the second sprite. Row 1 is scanned before row 4, so this colour
        // gets index 1 and Red gets 2, although Red lies in the first sprite: numbering runs over
        // the whole picture.
        image.setPixel(20, 1, colour(40));
        ImageSlicer slicer(image);
        QCOMPARE(slicer.sliceSprites(16), 2);
        QCOMPARE(slicer.size(), QSize(2, 1));
        const QList<QRgb> table = slicer.colorTable();
        QCOMPARE(table.size(), 256);
        QCOMPARE(table.mid(0, 3), (QList<QRgb>{Black, colour(40), Red}));
        const QImage second = slicer.tileImage(1);
        QCOMPARE(second.size(), QSize(16, 16));
        QCOMPARE(second.format(), QImage::Format_Indexed8);
        QCOMPARE(second.colorTable(), table);
        QCOMPARE(second.pixelIndex(4, 1), 1);
        QCOMPARE(slicer.tileImage(0).pixelIndex(3, 4), 2);
        QCOMPARE(second.pixelIndex(0, 0), 0);
    }

    void spriteSizeBelowOneIsRefused_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -16;
    }
    void spriteSizeBelowOneIsRefused()
    {
        QFETCH(int, size);
        ImageSlicer slicer(picture(32, 32, Red));
        // A valid slicing comes first, so that the refused call has a result to leave alone: the 2
        // x 2 grid and its four cells.
        QCOMPARE(slicer.sliceSprites(16), 1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Sprite size out of range"));
        QCOMPARE(slicer.sliceSprites(size), -1);
        QCOMPARE(slicer.size(), QSize(2, 2));
        QCOMPARE(slicer.cells().size(), 4);
    }

    void slicingAgainStartsAfresh()
    {
        QImage image = picture(16, 16);
        image.setPixel(9, 0, Red);
        ImageSlicer slicer(image);
        QCOMPARE(slicer.sliceTiles(), 2);
        QCOMPARE(slicer.sliceTiles(), 2);
        QCOMPARE(slicer.cells().size(), 4);
        QCOMPARE(slicer.sliceSprites(16), 1);
        QCOMPARE(slicer.cells(), (QList<Entry>{Entry{0, 0}}));
        // The tile pass had put Red in a bank, so an all-black palette shows that the sprite pass
        // cleared the banks.
        QCOMPARE(slicer.palette(), QList<QRgb>(256, qRgb(0, 0, 0)));
        QCOMPARE(slicer.sliceTiles(), 2);
        QCOMPARE(slicer.size(), QSize(2, 2));
        QCOMPARE(slicer.cells(), (QList<Entry>{{0, 0}, {1, 0}, {0, 7}, {0, 7}}));
    }

    void nullImageSlicesToNothing()
    {
        // Braces are needed: with parentheses this line would declare a function. A null picture
        // is not an error, so slicing it gives 0 and not -1.
        ImageSlicer slicer{QImage()};
        QCOMPARE(slicer.cellCount(), 0);
        QCOMPARE(slicer.sliceTiles(), 0);
        QVERIFY(slicer.cells().isEmpty());
        QCOMPARE(slicer.palette().size(), 256);
    }
};

QTEST_GUILESS_MAIN(TestImageSlicer)
#include "tst_imageslicer.moc"
