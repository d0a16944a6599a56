/*
 * Checks an indexed-colour image class by running its operations on tiny pictures and comparing
 * the resulting pixel indices. Fixtures are written as text rows: fill() turns them into pixels
 * and loads them through setImage, and rows() turns the result back into text. Where an index can
 * exceed 15, bytes() compares the raw values instead. Many tests come as a data slot and a slot
 * that fetches each row from it. init() runs ahead of them all and turns any logged warning into a
 * failure, so drawing outside the image has to be filtered out before it reaches QImage.
 */
#include "editors/pixel/layer2image.h"
#include "model/palette.h"

#include <QRegularExpression>
#include <QTest>

using Points = QList<QPoint>;

namespace {

// Rows of an image as text: '.' for index 0, otherwise the index as one hex digit. Fixtures
// use indices below 16.
QStringList rows(const QImage& image)
{
    QStringList out;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            const int v = image.pixelIndex(x, y);
            // Keeps the first hex digit alone, so larger indices are shortened: 0xC8 prints as "c"
            // and looks the same as index 12.
            row += v == 0 ? QChar('.') : QString::number(v, 16).at(0);
        }
        out << row;
    }
    return out;
}

// The reverse of rows(): builds the image's pixels from text rows.
void fill(Layer2Image& image, const QStringList& text)
{
    // Works on a copy of the image and hands it back at the end. The text must not be larger than
    // the image, because setPixel warns outside its bounds and init() makes that a failure.
    QImage pixels = image.image();
    for (int y = 0; y < text.size(); ++y) {
        for (int x = 0; x < text[y].size(); ++x) {
            const QChar c = text[y][x];
            // toInt gives 0 for a character that is no hex digit, so a stray character reads as
            // background.
            pixels.setPixel(x, y, c == '.' ? 0 : QString(c).toInt(nullptr, 16));
        }
    }
    image.setImage(pixels);
}

// Collects the non-zero pixels row by row, left to right. It says nothing about which index they
// hold, so callers check that separately.
Points setPixels(const QImage& image)
{
    Points out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelIndex(x, y) != 0) {
                out << QPoint(x, y);
            }
        }
    }
    return out;
}

// Brings a list of points into the order setPixels() produces, so expected points can be listed in
// whatever order reads best. Duplicates stay in, so a point listed twice would not match.
Points sorted(Points points)
{
    std::sort(points.begin(), points.end(),
              [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    return points;
}

// Reads one byte per pixel and stops at width(): QImage pads its lines to a multiple of four
// bytes, so a 3-wide image has a fourth byte per line that is not a pixel.
QList<uchar> bytes(const QImage& image)
{
    QList<uchar> out;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        out.append(QList<uchar>(line, line + image.width()));
    }
    return out;
}

} // namespace

class TestLayer2Image : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and each data row, and drops the warning
    // patterns when that one ends, so setting them once in initTestCase() would not be enough.
    void init()
    {
        // Drawing past the edges must stay silent: no per-pixel warnings from QImage.
        QTest::failOnWarning(QRegularExpression(".*"));
    }

    void newImageHasTheStartingTable()
    {
        // Declared before the image so that it is destroyed after it. The other way round, the
        // parent would try to delete a child that lives on the stack.
        QObject owner;
        Layer2Image image(QSize(5, 3), &owner);
        QCOMPARE(image.parent(), &owner);
        QCOMPARE(image.image().format(), QImage::Format_Indexed8);
        QCOMPARE(image.width(), 5);
        QCOMPARE(image.height(), 3);
        QCOMPARE(image.rect(), QRect(0, 0, 5, 3));
        QCOMPARE(image.image().colorCount(), 256);
        QCOMPARE(image.image().color(0), 0xff000000u);
        QCOMPARE(image.image().color(1), 0xffffffffu);
        // These entries are 0, which is fully transparent, unlike the opaque black of entry 0 and
        // of the entries that setImage fills in.
        for (int i = 2; i < 256; ++i) {
            QCOMPARE(image.image().color(i), 0u);
        }
        QCOMPARE(rows(image.image()), QStringList({".....", ".....", "....."}));
        QCOMPARE(image.ink(), 1);
        QCOMPARE(image.paper(), 0);
        QVERIFY(image.palette().isNull());
    }

    void inkAndPaperStayInsideTheTable_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("255") << 255 << true;
        QTest::newRow("0") << 0 << true;
        QTest::newRow("256") << 256 << false;
        QTest::newRow("-1") << -1 << false;
    }
    void inkAndPaperStayInsideTheTable()
    {
        QFETCH(int, index);
        QFETCH(bool, accepted);
        Layer2Image image(QSize(2, 2), nullptr);
        // Start values that differ from each other and from the tested ones, so a refused index
        // shows up as the old value kept. Clamping 256 to 255 would fail here.
        image.setInk(7);
        image.setPaper(9);
        image.setInk(index);
        image.setPaper(index);
        QCOMPARE(image.ink(), accepted ? index : 7);
        QCOMPARE(image.paper(), accepted ? index : 9);
    }

    // A plain plot writes the ink, a plot with an index writes that index, and erase writes the
    // paper. Indices 256 and -2 and points outside the 4x2 image are ignored, which leaves 3 and 7
    // in the first row and the paper 5 at (3, 1).
    void plotAndEraseSkipWhatTheyCannotWrite()
    {
        Layer2Image image(QSize(4, 2), nullptr);
        image.setInk(3);
        image.setPaper(5);
        image.plot(QPoint(0, 0));
        image.plot(QPoint(1, 0), 7);
        image.plot(QPoint(2, 0), 256);
        image.plot(QPoint(3, 0), -2);
        image.plot(QPoint(-1, 0));
        image.plot(QPoint(4, 1));
        image.erase(QPoint(3, 1));
        image.erase(QPoint(0, 2));
        QCOMPARE(rows(image.image()), QStringList({"37..", "...5"}));
        QCOMPARE(image.pixelIndex(QPoint(1, 0)), 7);
        // Reading outside the image gives -1, which no pixel can hold.
        QCOMPARE(image.pixelIndex(QPoint(4, 0)), -1);
        QCOMPARE(image.pixelIndex(QPoint(0, -1)), -1);
    }

    // Both end points belong to the line, and swapping them gives the same pixels. An exact tie
    // goes to the left end of a shallow line and to the upper end of a steep one: from (0, 0) to
    // (4, 1) the line is at y 0.5 when x is 2 and stays on row 0, and from (0, 5) to (4, 4) it is
    // at 4.5 and stays on row 5.
    void lines_data()
    {
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<QPoint>("b");
        QTest::addColumn<Points>("expected");
        QTest::newRow("point") << QPoint(3, 2) << QPoint(3, 2) << Points{{3, 2}};
        QTest::newRow("shallow") << QPoint(0, 0) << QPoint(4, 1)
                                 << Points{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}};
        QTest::newRow("shallow reversed")
            << QPoint(4, 1) << QPoint(0, 0) << Points{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}};
        QTest::newRow("steep") << QPoint(0, 0) << QPoint(1, 4)
                               << Points{{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}};
        QTest::newRow("steep reversed")
            << QPoint(1, 4) << QPoint(0, 0) << Points{{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}};
        QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(3, 3)
                                  << Points{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
        QTest::newRow("anti-diagonal")
            << QPoint(3, 0) << QPoint(0, 3) << Points{{3, 0}, {2, 1}, {1, 2}, {0, 3}};
        QTest::newRow("horizontal")
            << QPoint(5, 2) << QPoint(1, 2) << Points{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}};
        QTest::newRow("vertical") << QPoint(2, 1) << QPoint(2, 4)
                                  << Points{{2, 1}, {2, 2}, {2, 3}, {2, 4}};
        // The eight octants around (4, 4).
        QTest::newRow("east, down")
            << QPoint(4, 4) << QPoint(8, 5) << Points{{4, 4}, {5, 4}, {6, 4}, {7, 5}, {8, 5}};
        QTest::newRow("east, up") << QPoint(4, 4) << QPoint(8, 3)
                                  << Points{{4, 4}, {5, 4}, {6, 4}, {7, 3}, {8, 3}};
        QTest::newRow("west, down")
            << QPoint(4, 4) << QPoint(0, 5) << Points{{0, 5}, {1, 5}, {2, 5}, {3, 4}, {4, 4}};
        QTest::newRow("west, up") << QPoint(4, 4) << QPoint(0, 3)
                                  << Points{{0, 3}, {1, 3}, {2, 3}, {3, 4}, {4, 4}};
        QTest::newRow("south, right")
            << QPoint(4, 4) << QPoint(5, 8) << Points{{4, 4}, {4, 5}, {4, 6}, {5, 7}, {5, 8}};
        QTest::newRow("south, left")
            << QPoint(4, 4) << QPoint(3, 8) << Points{{4, 4}, {4, 5}, {4, 6}, {3, 7}, {3, 8}};
        QTest::newRow("north, right")
            << QPoint(4, 4) << QPoint(5, 0) << Points{{5, 0}, {5, 1}, {5, 2}, {4, 3}, {4, 4}};
        QTest::newRow("north, left")
            << QPoint(4, 4) << QPoint(3, 0) << Points{{3, 0}, {3, 1}, {3, 2}, {4, 3}, {4, 4}};
        // Both ends lie outside the 10-wide test image; the pixels from x 0 to 9 are still drawn.
        QTest::newRow("clipped") << QPoint(-3, 1) << QPoint(12, 1)
                                 << Points{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1},
                                           {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}};
    }
    void lines()
    {
        QFETCH(QPoint, a);
        QFETCH(QPoint, b);
        QFETCH(Points, expected);
        Layer2Image image(QSize(10, 10), nullptr);
        image.setInk(4);
        image.drawLine(a, b);
        QCOMPARE(setPixels(image.image()), sorted(expected));
        // setPixels() accepts any non-zero index, so this loop makes sure that the pixels hold the
        // ink.
        for (const QPoint& p : expected) {
            QCOMPARE(image.pixelIndex(p), 4);
        }
    }

    void rectangleOutline()
    {
        Layer2Image image(QSize(6, 5), nullptr);
        image.setInk(2);
        // Built from two corner points, a QRect includes both, so this one is 4 wide and 3 high.
        image.drawRect(QRect(QPoint(1, 1), QPoint(4, 3)));
        QCOMPARE(rows(image.image()),
                 QStringList({"......", ".2222.", ".2..2.", ".2222.", "......"}));
        // Crosses the top and right edges. Its left side at x 3 is drawn from row 0 to row 2 and
        // its bottom at y 2 from x 3 to 5. The sides that fall outside are dropped, not moved to
        // the border.
        image.drawRect(QRect(QPoint(3, -2), QPoint(8, 2)));
        QCOMPARE(rows(image.image()),
                 QStringList({"...2..", ".2222.", ".2.222", ".2222.", "......"}));
    }

    // The rectangle is cut down to the image: corners (-2, -1) and (1, 1) leave columns 0 to 1 and
    // rows 0 to 1. A rectangle wholly outside, or index 256, changes nothing.
    void fillRectKeepsInsideTheImage_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("colour");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("inside") << QRect(QPoint(1, 0), QPoint(2, 1)) << 6
                                << QStringList{".66.", ".66.", "...."};
        QTest::newRow("negative start")
            << QRect(QPoint(-2, -1), QPoint(1, 1)) << 6 << QStringList{"66..", "66..", "...."};
        QTest::newRow("past the far edges")
            << QRect(QPoint(2, 1), QPoint(9, 9)) << 6 << QStringList{"....", "..66", "..66"};
        QTest::newRow("outside") << QRect(QPoint(5, 0), QPoint(7, 2)) << 6
                                 << QStringList{"....", "....", "...."};
        QTest::newRow("index past the table")
            << QRect(0, 0, 4, 3) << 256 << QStringList{"....", "....", "...."};
    }
    void fillRectKeepsInsideTheImage()
    {
        QFETCH(QRect, rect);
        QFETCH(int, colour);
        QFETCH(QStringList, expected);
        Layer2Image image(QSize(4, 3), nullptr);
        image.fillRect(rect, colour);
        QCOMPARE(rows(image.image()), expected);
    }

    // The outline touches all four sides of the rectangle, whose corners are included. Rectangles
    // one pixel wide or high become a solid line, and a 2x2 one is filled completely because it
    // has no inside.
    void ellipses_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one pixel")
            << QRect(QPoint(0, 0), QPoint(0, 0)) << QSize(2, 2) << QStringList{"1.", ".."};
        QTest::newRow("column") << QRect(QPoint(0, 0), QPoint(0, 4)) << QSize(2, 5)
                                << QStringList{"1.", "1.", "1.", "1.", "1."};
        QTest::newRow("row") << QRect(QPoint(0, 0), QPoint(4, 0)) << QSize(5, 2)
                             << QStringList{"11111", "....."};
        QTest::newRow("square of four")
            << QRect(QPoint(0, 0), QPoint(1, 1)) << QSize(3, 3) << QStringList{"11.", "11.", "..."};
        QTest::newRow("circle") << QRect(QPoint(0, 0), QPoint(4, 4)) << QSize(5, 5)
                                << QStringList{".111.", "1...1", "1...1", "1...1", ".111."};
        QTest::newRow("wide") << QRect(QPoint(0, 0), QPoint(6, 2)) << QSize(7, 3)
                              << QStringList{".11111.", "1.....1", ".11111."};
        QTest::newRow("even height") << QRect(QPoint(0, 0), QPoint(4, 3)) << QSize(5, 4)
                                     << QStringList{".111.", "1...1", "1...1", ".111."};
        QTest::newRow("offset") << QRect(QPoint(1, 1), QPoint(3, 3)) << QSize(5, 5)
                                << QStringList{".....", "..1..", ".1.1.", "..1..", "....."};
        // The same 5x5 circle as above, moved up and left by two, so its lower right 3x3 part
        // remains. The curve must be worked out from the full rectangle and clipped afterwards,
        // not fitted to the visible part.
        QTest::newRow("clipped") << QRect(QPoint(-2, -2), QPoint(2, 2)) << QSize(3, 3)
                                 << QStringList{"..1", "..1", "11."};
    }
    void ellipses()
    {
        QFETCH(QRect, rect);
        QFETCH(QSize, size);
        QFETCH(QStringList, expected);
        Layer2Image image(size, nullptr);
        // No ink is set, so the outline uses the starting ink 1.
        image.drawEllipse(rect);
        QCOMPARE(rows(image.image()), expected);
    }

    // The region is made of pixels that hold the start pixel's index and are joined along their
    // sides. Pixels that touch at a corner are not joined, so the diamond of 3s keeps its inside
    // and the four outer corners apart.
    void floodFill_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<int>("colour");
        QTest::addColumn<QStringList>("expected");
        const QStringList diamond{"..3..", ".3.3.", "3...3", ".3.3.", "..3.."};
        QTest::newRow("bounded by another colour")
            << diamond << QPoint(2, 2) << 2
            << QStringList{"..3..", ".323.", "32223", ".323.", "..3.."};
        QTest::newRow("no diagonal steps")
            << diamond << QPoint(0, 0) << 5
            << QStringList{"553..", "53.3.", "3...3", ".3.3.", "..3.."};
        // Starting on the wall replaces index 3, but the other 3s touch this pixel only at
        // corners, so it alone changes.
        QTest::newRow("the wall itself")
            << diamond << QPoint(2, 0) << 7
            << QStringList{"..7..", ".3.3.", "3...3", ".3.3.", "..3.."};
        // The path goes down the left column, along the bottom, up the middle, across the top and
        // down the right side, so a fill that sweeps in one direction would miss part of it.
        QTest::newRow("winding region")
            << QStringList{".1...", ".1.1.", ".1.1.", "...1."} << QPoint(0, 0) << 4
            << QStringList{"41444", "41414", "41414", "44414"};
        // Old and new index are the same here. A fill that recognises finished pixels by their
        // changed index would find them unfinished again and again.
        QTest::newRow("already that colour") << diamond << QPoint(2, 2) << 0 << diamond;
        QTest::newRow("outside the image") << diamond << QPoint(5, 2) << 2 << diamond;
        QTest::newRow("index past the table") << diamond << QPoint(2, 2) << 256 << diamond;
        QTest::newRow("negative index") << diamond << QPoint(2, 2) << -1 << diamond;
    }
    void floodFill()
    {
        QFETCH(QStringList, before);
        QFETCH(QPoint, start);
        QFETCH(int, colour);
        QFETCH(QStringList, expected);
        Layer2Image image(QSize(before[0].size(), before.size()), nullptr);
        fill(image, before);
        image.floodFill(start, colour);
        QCOMPARE(rows(image.image()), expected);
    }

    // One region of 640 x 256 = 163840 pixels. A fill that called itself once per pixel could run
    // out of stack at this size.
    void floodFillCoversALargeImage()
    {
        Layer2Image image(QSize(640, 256), nullptr);
        image.floodFill(QPoint(320, 100), 9);
        QImage expected(640, 256, QImage::Format_Indexed8);
        // QImage compares indexed images by the colours their indices stand for, so both need the
        // same table. Index 0 is opaque black and 9 is transparent in it, so a pixel left at 0
        // would show.
        expected.setColorTable(image.image().colorTable());
        expected.fill(9);
        QCOMPARE(image.image(), expected);
    }

    // The target's top left corner is where source pixel (0, 0) lands, even when that is outside
    // the image: at (-1, -1) the source's second row, from its second column on, arrives at (0, 0)
    // as "4.". A target larger than the source does not stretch it; the extra area keeps its
    // pixels.
    void pasteCopiesEveryIndex_data()
    {
        QTest::addColumn<QRect>("target");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("inside") << QRect(1, 1, 3, 2) << QStringList{"99999", "9.129", "934.9"};
        QTest::newRow("past top-left")
            << QRect(-1, -1, 3, 2) << QStringList{"4.999", "99999", "99999"};
        QTest::newRow("past bottom-right")
            << QRect(3, 2, 3, 2) << QStringList{"99999", "99999", "999.1"};
        QTest::newRow("larger than the source")
            << QRect(0, 0, 5, 3) << QStringList{".1299", "34.99", "99999"};
        QTest::newRow("outside") << QRect(6, 0, 3, 2) << QStringList{"99999", "99999", "99999"};
    }
    void pasteCopiesEveryIndex()
    {
        QFETCH(QRect, target);
        QFETCH(QStringList, expected);
        Layer2Image image(QSize(5, 3), nullptr);
        // With a background of 9, pasted zeros can be seen. Index 0 is copied like the others and
        // does not count as transparent.
        image.fillRect(image.rect(), 9);
        Layer2Image source(QSize(3, 2), nullptr);
        fill(source, {".12", "34."});
        image.paste(target, source.image());
        QCOMPARE(rows(image.image()), expected);
    }

    void pasteReadsGreyscaleBytesAsIndices()
    {
        Layer2Image image(QSize(3, 1), nullptr);
        QImage grey(2, 1, QImage::Format_Grayscale8);
        grey.scanLine(0)[0] = 0xC8;
        grey.scanLine(0)[1] = 0x05;
        // Grey levels go in as raw bytes: level 0xC8 becomes index 0xC8, with no search for a
        // matching colour.
        image.paste(QRect(1, 0, 2, 1), grey);
        QCOMPARE(bytes(image.image()), QList<uchar>({0x00, 0xC8, 0x05}));
    }

    // The argument is the bank number plus one. The low four bits of an index stay and the high
    // four become the bank: with 3, pixel 0x3A turns into 0x2A and ink 0x13 into 0x23. Ink and
    // paper move along with the pixels.
    void remap_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QList<uchar>>("expected");
        QTest::addColumn<int>("ink");
        QTest::addColumn<int>("paper");
        // Pixels before: 0x00 0x3A 0xF5 0x8F; ink 0x13, paper 0xE2.
        QTest::newRow("bank 0") << 1 << QList<uchar>{0x00, 0x0A, 0x05, 0x0F} << 0x03 << 0x02;
        QTest::newRow("bank 2") << 3 << QList<uchar>{0x20, 0x2A, 0x25, 0x2F} << 0x23 << 0x22;
        QTest::newRow("bank 15") << 16 << QList<uchar>{0xF0, 0xFA, 0xF5, 0xFF} << 0xF3 << 0xF2;
    }
    void remap()
    {
        QFETCH(int, offset);
        QFETCH(QList<uchar>, expected);
        QFETCH(int, ink);
        QFETCH(int, paper);
        Layer2Image image(QSize(2, 2), nullptr);
        image.plot(QPoint(1, 0), 0x3A);
        image.plot(QPoint(0, 1), 0xF5);
        image.plot(QPoint(1, 1), 0x8F);
        image.setInk(0x13);
        image.setPaper(0xE2);
        image.remap(offset);
        QCOMPARE(bytes(image.image()), expected);
        QCOMPARE(image.ink(), ink);
        QCOMPARE(image.paper(), paper);
    }

    // What leaves on one side comes back on the other. With two rows, up and down give the same
    // result; scrollsWrapBackToTheStart has three rows and tells them apart.
    void scrolls_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QList<uchar>>("expected");
        // Before, 3 wide and 2 high: 0x01 0x80 0xFF / 0x02 0xC3 0x7E.
        QTest::newRow("up") << 0 << QList<uchar>{0x02, 0xC3, 0x7E, 0x01, 0x80, 0xFF};
        QTest::newRow("down") << 1 << QList<uchar>{0x02, 0xC3, 0x7E, 0x01, 0x80, 0xFF};
        QTest::newRow("left") << 2 << QList<uchar>{0x80, 0xFF, 0x01, 0xC3, 0x7E, 0x02};
        QTest::newRow("right") << 3 << QList<uchar>{0xFF, 0x01, 0x80, 0x7E, 0x02, 0xC3};
    }
    void scrolls()
    {
        QFETCH(int, direction);
        QFETCH(QList<uchar>, expected);
        Layer2Image image(QSize(3, 2), nullptr);
        const QList<uchar> start{0x01, 0x80, 0xFF, 0x02, 0xC3, 0x7E};
        for (int i = 0; i < start.size(); ++i) {
            // Turns the position in the list into a pixel: entry 4, which is 0xC3, goes to column
            // 1 of row 1.
            image.plot(QPoint(i % 3, i / 3), start[i]);
        }
        switch (direction) {
        case 0:
            image.scrollUp();
            break;
        case 1:
            image.scrollDown();
            break;
        case 2:
            image.scrollLeft();
            break;
        default:
            image.scrollRight();
            break;
        }
        QCOMPARE(bytes(image.image()), expected);
    }

    void scrollsWrapBackToTheStart()
    {
        Layer2Image image(QSize(4, 3), nullptr);
        fill(image, {"1234", "5678", "9abc"});
        image.plot(QPoint(2, 1), 0xC8);
        const QList<uchar> start = bytes(image.image());
        image.scrollUp();
        // The "c" is the pixel 0xC8 cut to one digit by rows(), and the "8" after it is the next
        // pixel. The bytes() comparisons check the full value.
        QCOMPARE(rows(image.image()).mid(0, 1), QStringList{"56c8"});
        image.scrollDown();
        QCOMPARE(bytes(image.image()), start);
        // The image is 4 wide, so four steps to the left bring each column back to where it began.
        for (int i = 0; i < 4; ++i) {
            image.scrollLeft();
        }
        QCOMPARE(bytes(image.image()), start);
        image.scrollRight();
        QCOMPARE(rows(image.image()).at(0), QStringLiteral("4123"));
        image.scrollLeft();
        QCOMPARE(bytes(image.image()), start);
    }

    // Degrees count in clockwise quarter turns and a started turn counts in full, so 91 acts as
    // 180; -90 does nothing. A pixel at (x, y) lands at (width - 1 - y, x) after one turn, also
    // when the image is not square. In "1234" over "5678" the 1 therefore goes to (3, 0), while
    // the 3 would land on row 2 and is lost.
    void transforms_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("degrees");
        QTest::addColumn<bool>("flip");
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<QStringList>("expected");
        const QStringList square{"123", "456", "789"};
        QTest::newRow("clockwise")
            << square << 90 << false << false << QStringList{"741", "852", "963"};
        QTest::newRow("anticlockwise")
            << square << 270 << false << false << QStringList{"369", "258", "147"};
        QTest::newRow("part turn counts whole")
            << square << 91 << false << false << QStringList{"987", "654", "321"};
        QTest::newRow("four turns") << square << 360 << false << false << square;
        QTest::newRow("none") << square << 0 << false << false << square;
        QTest::newRow("negative") << square << -90 << false << false << square;
        QTest::newRow("flip") << square << 0 << true << false << QStringList{"789", "456", "123"};
        QTest::newRow("mirror") << square << 0 << false << true << QStringList{"321", "654", "987"};
        QTest::newRow("flip and mirror")
            << square << 0 << true << true << QStringList{"987", "654", "321"};
        // Fixes the order: the turn gives 741, 852, 963, and the flip then swaps top and bottom.
        // Flipping first would end in 147, 258, 369.
        QTest::newRow("turn then flip")
            << square << 90 << true << false << QStringList{"963", "852", "741"};
        // A turn keeps the size: sources landing outside are dropped and pixels nothing lands
        // on keep their value.
        QTest::newRow("wide clockwise")
            << QStringList{"1234", "5678"} << 90 << false << false << QStringList{"1251", "5662"};
        // Two wide, so (x, y) lands at (1 - y, x): the 3 moves to (0, 0), and the 5 from row 2
        // would land at x -1 and is dropped. Rows 2 and 3 receive nothing and keep their pixels.
        QTest::newRow("tall clockwise") << QStringList{"12", "34", "56", "78"} << 90 << false
                                        << false << QStringList{"31", "42", "56", "78"};
        QTest::newRow("wide flip")
            << QStringList{"1234", "5678"} << 0 << true << false << QStringList{"5678", "1234"};
        QTest::newRow("wide mirror")
            << QStringList{"1234", "5678"} << 0 << false << true << QStringList{"4321", "8765"};
        QTest::newRow("tall flip and mirror")
            << QStringList{"12", "34", "56"} << 0 << true << true << QStringList{"65", "43", "21"};
    }
    void transforms()
    {
        QFETCH(QStringList, before);
        QFETCH(int, degrees);
        QFETCH(bool, flip);
        QFETCH(bool, mirror);
        QFETCH(QStringList, expected);
        Layer2Image image(QSize(before[0].size(), before.size()), nullptr);
        fill(image, before);
        // Taken before the call, because a transform may move indices but must leave the colour
        // table alone.
        const QList<QRgb> table = image.image().colorTable();
        image.transform(degrees, flip, mirror);
        QCOMPARE(rows(image.image()), expected);
        QCOMPARE(image.image().format(), QImage::Format_Indexed8);
        QCOMPARE(image.image().colorTable(), table);
    }

    // Ties the two directions together: 270 degrees in one call must equal three single turns. The
    // image is square because other shapes lose pixels with each turn.
    void threeClockwiseTurnsMakeAnAnticlockwiseOne()
    {
        Layer2Image a(QSize(4, 4), nullptr);
        fill(a, {"1234", "5678", "9abc", "def1"});
        Layer2Image b(QSize(4, 4), nullptr);
        // Both may share one pixel buffer after this. QImage copies shared data before writing to
        // it, so turning one does not disturb the other.
        b.setImage(a.image());
        a.transform(270, false, false);
        for (int i = 0; i < 3; ++i) {
            b.transform(90, false, false);
        }
        QCOMPARE(rows(a.image()), rows(b.image()));
    }

    // A new image brings its own size, pixels and colour table. Ink, paper and the assigned
    // palette belong to the drawing state and stay, and the palette's colours are not loaded over
    // the new table.
    void setImageKeepsInkPaperAndPalette()
    {
        QObject owner;
        QPointer<Palette> palette = new Palette(&owner);
        Layer2Image image(QSize(2, 2), nullptr);
        image.setPalette(palette);
        image.setInk(4);
        image.setPaper(6);
        Layer2Image other(QSize(3, 1), nullptr);
        other.plot(QPoint(2, 0), 8);
        image.setImage(other.image());
        QCOMPARE(image.image().size(), QSize(3, 1));
        QCOMPARE(rows(image.image()), QStringList{"..8"});
        QCOMPARE(image.image().colorTable(), other.image().colorTable());
        QCOMPARE(image.ink(), 4);
        QCOMPARE(image.paper(), 6);
        QCOMPARE(image.palette(), palette);
        // The canvas hands images back and forth: a full indexed image is shared, not copied.
        QCOMPARE(image.image().constBits(), other.image().constBits());
    }

    void setImageGivesEveryImageAFullTable()
    {
        QImage bare(3, 2, QImage::Format_Indexed8);
        bare.fill(0);
        bare.scanLine(1)[1] = 200; // no table yet, so not through setPixel
        Layer2Image a(QSize(1, 1), nullptr);
        Layer2Image b(QSize(1, 1), nullptr);
        a.setImage(bare);
        b.setImage(bare);
        QCOMPARE(a.image().colorCount(), 256);
        for (int i = 0; i < 256; ++i) {
            QCOMPARE(a.image().color(i), 0xff000000u);
        }
        // Comparing two QImages looks at colours, and here all entries are the same black, so the
        // index has to be read directly to show that it survived.
        QCOMPARE(a.image().pixelIndex(1, 1), 200);
        QVERIFY(a.image() == b.image());
        // Also shows that the comparison cannot see this change: b now holds 9 where a holds 0,
        // yet both look black.
        b.plot(QPoint(0, 0), 9);
        QVERIFY(a.image() == b.image()); // every entry is the same black

        QImage shortTable(2, 1, QImage::Format_Indexed8);
        // Two entries are given; they must be kept, and the other 254 are filled with opaque
        // black.
        shortTable.setColorTable({qRgb(10, 20, 30), qRgb(40, 50, 60)});
        shortTable.fill(1);
        a.setImage(shortTable);
        QCOMPARE(a.image().colorCount(), 256);
        QCOMPARE(a.image().color(1), qRgb(40, 50, 60));
        QCOMPARE(a.image().color(2), 0xff000000u);
    }

    // The greyscale image becomes an indexed one with a full table while its bytes stay the same:
    // level 0xF0 ends up as index 0xF0.
    void setImageKeepsGreyscaleBytes()
    {
        QImage grey(2, 1, QImage::Format_Grayscale8);
        grey.scanLine(0)[0] = 0x11;
        grey.scanLine(0)[1] = 0xF0;
        Layer2Image image(QSize(1, 1), nullptr);
        image.setImage(grey);
        QCOMPARE(image.image().format(), QImage::Format_Indexed8);
        QCOMPARE(image.image().colorCount(), 256);
        QCOMPARE(bytes(image.image()), QList<uchar>({0x11, 0xF0}));
    }

    void setPaletteLoadsItsTable()
    {
        QObject owner;
        QPointer<Palette> palette = new Palette(&owner);
        // Changed before the palette is assigned, so the red can only arrive through the table
        // that setPalette loads.
        palette->setColour(3, QColor(255, 0, 0), false);
        Layer2Image image(QSize(2, 2), nullptr);
        image.setPalette(palette);
        QCOMPARE(image.palette(), palette);
        QCOMPARE(image.image().colorTable(), palette->colorTable());
        QCOMPARE(image.image().color(3), qRgb(255, 0, 0));
        // Entry 1 was white in the starting table; black here shows that the whole table was
        // replaced, not just the changed entry.
        QCOMPARE(image.image().color(1), qRgb(0, 0, 0));

        // Deleting the palette takes it off its parent and clears the QPointer, so the next call
        // passes null. The table then goes back to opaque black, and the old red must not stay
        // behind.
        delete palette.data();
        image.setPalette(palette);
        QVERIFY(image.palette().isNull());
        QCOMPARE(image.image().colorCount(), 256);
        QCOMPARE(image.image().color(3), 0xff000000u);
    }
};

// QImage works without a window system, so this macro's plain QCoreApplication is enough and the
// tests can run without a display.
QTEST_GUILESS_MAIN(TestLayer2Image)
#include "tst_layer2image.moc"
