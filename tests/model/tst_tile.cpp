/*
 * Checks a Tile from the outside: an 8x8 Indexed8 picture with a table of 256 colours, a default
 * offset, attribute bits and a value. Small helpers build pictures from 64 known bytes; a test
 * hands them to setImage or writes through sourceImage(), then reads the result back as bytes, as
 * an oriented image or as packed nibbles. Table-driven tests come in pairs, where the _data method
 * supplies the rows and its partner runs once for each row. The tests build their own tiles and do
 * not depend on one another's order.
 */
#include "model/tile.h"
#include "testimages.h"

#include <QMetaObject>
#include <QTest>

namespace {

// The entries are not grey: red rises, green falls and blue rises at half the pace, so entry 5 is
// (5, 250, 2). No two entries are equal, which lets a comparison notice a table that was replaced
// or reordered.
QList<QRgb> greyTable()
{
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i) {
        table.append(qRgb(i, 255 - i, i / 2));
    }
    return table;
}

// An 8x8 Indexed8 image whose pixels are the 64 given bytes, rows from the top.
QImage tileImage(const QByteArray& pixels, const QList<QRgb>& table = greyTable())
{
    QImage image(8, 8, QImage::Format_Indexed8);
    // The table must be in place before the pixels, because QImage::setPixel refuses an index that
    // lies beyond the colour table.
    image.setColorTable(table);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Without the cast a byte such as 0xC8 would be negative where char is signed, and
            // would turn into a huge index that setPixel refuses.
            image.setPixel(x, y, uchar(pixels.at(y * 8 + x)));
        }
    }
    return image;
}

// Gives the bytes of a picture that is 0 except at (x, y), in the same row order as tileImage: (7,
// 1) sets byte 1 * 8 + 7 = 15. Both coordinates must lie in 0 to 7.
QByteArray onePixel(int x, int y, char value = 1)
{
    QByteArray pixels(64, '\0');
    pixels[y * 8 + x] = value;
    return pixels;
}

} // namespace

class TestTile : public QObject
{
    Q_OBJECT

private slots:
    void newTileIsBlankAndBlack()
    {
        Tile tile;
        const QImage* image = tile.sourceImage();
        QCOMPARE(image->size(), QSize(8, 8));
        QCOMPARE(image->format(), QImage::Format_Indexed8);
        QCOMPARE(image->colorCount(), 256);
        // qRgb sets alpha to 255, so the entries must be opaque black; a table of plain zeros
        // would fail here.
        for (QRgb c : image->colorTable()) {
            QCOMPARE(c, qRgb(0, 0, 0));
        }
        QCOMPARE(pixelBytes(*image), QByteArray(64, '\0'));
        QCOMPARE(tile.offset(), 1);
        QCOMPARE(tile.attributes(), 0);
        QCOMPARE(tile.value(), 0);
        QVERIFY(tile.hasAttribute(Tile::TA_NONE));
        QCOMPARE(Tile(7).offset(), 7);
        QCOMPARE(tile.parent(), nullptr);
    }

    // New tiles may share their blank picture; a change to one reaches no other tile.
    void newTilesChangeApart()
    {
        Tile drawn;
        Tile coloured;
        Tile replaced;
        drawn.sourceImage()->setPixel(2, 3, 5);
        coloured.setColor(4, QColor(255, 0, 0));
        replaced.setImage(QImage(8, 8, QImage::Format_RGB32));
        // Made after the three changes, so a shared blank picture that had been altered in place
        // would show up in this tile.
        Tile later;
        // The tile with the changed pixel is left out here, and the one with the changed colour is
        // left out of the next loop.
        for (Tile* blank : {&coloured, &replaced, &later}) {
            QCOMPARE(pixelBytes(*blank->sourceImage()), QByteArray(64, '\0'));
        }
        for (Tile* black : {&drawn, &replaced, &later}) {
            QCOMPARE(black->sourceImage()->color(4), qRgb(0, 0, 0));
        }
        QCOMPARE(drawn.sourceImage()->pixelIndex(2, 3), 5);
        QCOMPARE(coloured.sourceImage()->color(4), qRgb(255, 0, 0));
    }

    void attributeFlagsHaveListingValues()
    {
        QCOMPARE(int(Tile::TA_TOPSOLID | Tile::TA_LEFTSOLID | Tile::TA_RIGHTSOLID |
                     Tile::TA_BOTTOMSOLID),
                 int(Tile::TA_SOLID));
        QCOMPARE(int(Tile::TA_SOLID), 0x0F);
        QCOMPARE(int(Tile::TA_DEADLY), 0x10);
        QCOMPARE(int(Tile::TA_COLLECTIBLE), 0x20);
        QCOMPARE(int(Tile::TA_LADDER), 0x40);
        QCOMPARE(int(Tile::TA_DOOR), 0x80);
    }

    void setAttributeSetsAndClearsItsBits()
    {
        Tile tile;
        tile.setAttribute(Tile::TA_DEADLY, true);
        QVERIFY(!tile.hasAttribute(Tile::TA_NONE));
        QVERIFY(tile.hasAttribute(Tile::TA_DEADLY));
        QCOMPARE(tile.attributes(), 0x10);
        tile.setAttribute(Tile::TA_DOOR, true);
        tile.setAttribute(Tile::TA_DEADLY, false);
        // 0x10 | 0x80 is 0x90; clearing 0x10 must leave the other bit alone, which gives 0x80.
        QCOMPARE(tile.attributes(), 0x80);
        tile.setAttribute(Tile::TA_DOOR, false);
        QCOMPARE(tile.attributes(), 0);
        QVERIFY(tile.hasAttribute(Tile::TA_NONE));
    }

    void hasAttributeNeedsEveryBit_data()
    {
        QTest::addColumn<int>("attributes");
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("has");
        // The whole mask has to be present: 0x07 & 0x0F is 0x07, not 0x0F, so three edges do not
        // count as solid.
        QTest::newRow("three edges are not solid") << 0x07 << 0x0F << false;
        QTest::newRow("two of three edges") << 0x07 << 0x03 << true;
        QTest::newRow("all edges") << 0x1F << 0x0F << true;
        // Flag 0 is a special case. A plain mask test, (0x40 & 0) == 0, would hold for every tile,
        // but TA_NONE must hold only while no bit is set.
        QTest::newRow("none when some set") << 0x40 << 0x00 << false;
        QTest::newRow("none when clear") << 0x00 << 0x00 << true;
        QTest::newRow("missing flag") << 0x20 << 0x40 << false;
    }
    void hasAttributeNeedsEveryBit()
    {
        QFETCH(int, attributes);
        QFETCH(int, flag);
        QFETCH(bool, has);
        Tile tile;
        tile.setAttributes(attributes);
        QCOMPARE(tile.attributes(), attributes);
        QCOMPARE(tile.hasAttribute(flag), has);
    }

    void setValueIsTheOnlySlot()
    {
        Tile tile;
        QVERIFY(QMetaObject::invokeMethod(&tile, "setValue", Q_ARG(int, -42)));
        QCOMPARE(tile.value(), -42);
        const QMetaObject* mo = tile.metaObject();
        // methodOffset() skips what QObject brings along, and methodCount() includes signals and
        // invokable methods as well as slots. Adding a signal to Tile would therefore fail this
        // check too.
        QCOMPARE(mo->methodCount() - mo->methodOffset(), 1);
    }

    void setColorStoresOpaqueEntries()
    {
        Tile tile;
        // The colour comes in with alpha 0 and is stored with alpha 255.
        tile.setColor(3, QColor(10, 20, 30, 0));
        tile.setColor(255, QColor(1, 2, 3));
        // 256 and -1 lie just outside the table and must change nothing: the count stays 256 and
        // entry 0 stays black.
        tile.setColor(256, QColor(9, 9, 9));
        tile.setColor(-1, QColor(9, 9, 9));
        const QImage* image = tile.sourceImage();
        QCOMPARE(image->colorCount(), 256);
        QCOMPARE(image->color(3), qRgba(10, 20, 30, 255));
        QCOMPARE(image->color(255), qRgb(1, 2, 3));
        QCOMPARE(image->color(0), qRgb(0, 0, 0));
    }

    void offsetReplacesHighNibble_data()
    {
        QTest::addColumn<int>("pixel");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("drawn");
        // The low nibble of the pixel stays and the low nibble of the offset becomes the high one:
        // 0x25 with offset 3 gives 0x30 | 0x05 = 0x35.
        QTest::newRow("bank 3") << 0x25 << 3 << 0x35;
        QTest::newRow("bank 19 is bank 3") << 0x25 << 19 << 0x35;
        QTest::newRow("bank 0") << 0xFF << 0 << 0x0F;
        QTest::newRow("bank 15") << 0x00 << 15 << 0xF0;
        // -1 & 0x0F is 15, so a negative offset wraps round to the last bank.
        QTest::newRow("bank -1 is bank 15") << 0x05 << -1 << 0xF5;
    }
    void offsetReplacesHighNibble()
    {
        QFETCH(int, pixel);
        QFETCH(int, offset);
        QFETCH(int, drawn);
        Tile tile;
        // The background pixel 0x11 has a high nibble of its own, which must be replaced as well:
        // with offset 3 it is drawn as 0x31.
        QByteArray pixels(64, char(0x11));
        pixels[9] = char(pixel);
        tile.setImage(tileImage(pixels));
        const QImage image = tile.image(false, false, false, offset);
        QByteArray expected(64, char(((offset & 0x0F) << 4) | 0x01));
        expected[9] = char(drawn);
        QCOMPARE(pixelBytes(image), expected);
        QCOMPARE(image.colorTable(), greyTable());
        // The tile itself keeps its pixels.
        QCOMPARE(pixelBytes(*tile.sourceImage()), pixels);
    }

    void imageAppliesOrientation_data()
    {
        QTest::addColumn<bool>("rotate");
        QTest::addColumn<bool>("flip");
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // The source has only pixel (0, 0) set.
        QTest::newRow("none") << false << false << false << 0 << 0;
        QTest::newRow("rotate") << true << false << false << 7 << 0;
        // This row fixes the order of the steps. Turning first takes (0, 0) to (7, 0) and
        // mirroring brings it back to (0, 0); mirroring first would end at (7, 7).
        QTest::newRow("rotate mirror") << true << false << true << 0 << 0;
        QTest::newRow("rotate flip") << true << true << false << 7 << 7;
        QTest::newRow("flip") << false << true << false << 0 << 7;
        QTest::newRow("mirror") << false << false << true << 7 << 0;
        QTest::newRow("flip mirror") << false << true << true << 7 << 7;
        QTest::newRow("all") << true << true << true << 0 << 7;
    }
    void imageAppliesOrientation()
    {
        QFETCH(bool, rotate);
        QFETCH(bool, flip);
        QFETCH(bool, mirror);
        QFETCH(int, x);
        QFETCH(int, y);
        Tile tile;
        tile.setImage(tileImage(onePixel(0, 0, 0x07)));
        const QImage image = tile.image(rotate, flip, mirror, 0);
        QCOMPARE(image.size(), QSize(8, 8));
        QCOMPARE(pixelBytes(image), onePixel(x, y, 0x07));
    }

    // The corner pixel cannot tell a clockwise turn from a mirror, since both take (0, 0) to (7,
    // 0). Pixel (1, 0) can: a mirror would put it at (6, 0).
    void rotationTurnsClockwise()
    {
        // Pixel (1, 0) lands on (7 - 0, 1) = (7, 1).
        Tile tile;
        tile.setImage(tileImage(onePixel(1, 0, 0x02)));
        QCOMPARE(pixelBytes(tile.image(true, false, false, 0)), onePixel(7, 1, 0x02));
    }

    void toNibblesPacksLeftPixelHigh()
    {
        QByteArray pixels;
        pixels += QByteArray::fromHex("0102030405060708");
        // Only low nibbles are packed, two pixels to a byte. This row keeps f, 0, f, 0 and four
        // zeros, which makes f0 f0 00 00.
        pixels += QByteArray::fromHex("1f00ff10a0b0c0d0");
        pixels += QByteArray(48, '\0');
        pixels[63] = char(0x0E);
        Tile tile;
        tile.setImage(tileImage(pixels));
        const QByteArray expected = QByteArray::fromHex("12345678"
                                                        "f0f000"
                                                        "00"
                                                        "0000000000000000000000000000000000000000"
                                                        "0000000e");
        QCOMPARE(tile.toNibbles().size(), 32);
        QCOMPARE(tile.toNibbles(), expected);
    }

    void cloneIsADeepParentlessCopy()
    {
        // Declared before the tile so that the tile is destroyed first; the other way round, the
        // owner would try to delete a child that lives on the stack.
        QObject owner;
        Tile tile(4, &owner);
        tile.setImage(tileImage(onePixel(2, 3, 0x09)));
        tile.setAttributes(0x21);
        tile.setValue(77);
        std::unique_ptr<Tile> copy(tile.clone());
        QCOMPARE(copy->parent(), nullptr);
        QCOMPARE(copy->offset(), 4);
        QCOMPARE(copy->attributes(), 0x21);
        QCOMPARE(copy->value(), 77);
        QCOMPARE(*copy->sourceImage(), *tile.sourceImage());

        // Images share their data until one is written to, so equality above does not prove
        // independence; writing to the copy does.
        copy->sourceImage()->setPixel(2, 3, 0x01);
        copy->setColor(9, QColor(255, 0, 0));
        QCOMPARE(pixelBytes(*tile.sourceImage()), onePixel(2, 3, 0x09));
        QCOMPARE(tile.sourceImage()->color(9), greyTable().at(9));
    }

    void setImageNormalisesOtherShapes_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QByteArray>("pixels");
        QTest::addColumn<QRgb>("colour5");

        QImage big(16, 12, QImage::Format_Indexed8);
        big.setColorTable(greyTable());
        big.fill(3);
        // Pixel (7, 7) is the last one kept, as byte 63, while (8, 8) falls outside the crop.
        big.setPixel(7, 7, 5);
        big.setPixel(8, 8, 6);
        QByteArray bigPixels(64, char(3));
        bigPixels[63] = char(5);
        QTest::newRow("cropped") << big << bigPixels << greyTable().at(5);

        QImage small(2, 3, QImage::Format_Indexed8);
        // An Indexed8 picture brings its own table. This one has two entries, so entry 5 ends up
        // as black padding and not as the tile's former red.
        small.setColorTable({qRgb(1, 1, 1), qRgb(2, 2, 2)});
        small.fill(1);
        QByteArray smallPixels(64, '\0');
        for (int y = 0; y < 3; ++y) {
            smallPixels[y * 8] = smallPixels[y * 8 + 1] = char(1);
        }
        QTest::newRow("padded, short table") << small << smallPixels << qRgb(0, 0, 0);

        QImage grey(8, 8, QImage::Format_Grayscale8);
        grey.fill(0);
        grey.scanLine(0)[4] = 0xC8;
        // Grey values are indices; the tile keeps its colour table.
        QTest::newRow("grey keeps values") << grey << onePixel(4, 0, char(0xC8)) << qRgb(255, 0, 0);

        // Nearest entries of the tile's current table (all black but entry 5).
        QImage rgb(8, 8, QImage::Format_RGB32);
        rgb.fill(qRgb(0, 0, 0));
        // (250, 0, 0) is 5 away from the red of entry 5 and 250 away from black, so it becomes
        // index 5.
        rgb.setPixel(1, 1, qRgb(250, 0, 0));
        QTest::newRow("rgb to nearest entry") << rgb << onePixel(1, 1, 5) << qRgb(255, 0, 0);

        QTest::newRow("null") << QImage() << QByteArray(64, '\0') << qRgb(255, 0, 0);
    }
    void setImageNormalisesOtherShapes()
    {
        QFETCH(QImage, image);
        QFETCH(QByteArray, pixels);
        QFETCH(QRgb, colour5);
        Tile tile;
        // Red in entry 5 shows afterwards whether the tile kept its table or took the one of the
        // picture.
        tile.setColor(5, QColor(255, 0, 0));
        tile.setImage(image);
        const QImage* stored = tile.sourceImage();
        QCOMPARE(stored->size(), QSize(8, 8));
        QCOMPARE(stored->format(), QImage::Format_Indexed8);
        QCOMPARE(stored->colorCount(), 256);
        QCOMPARE(stored->color(5), colour5);
        QCOMPARE(pixelBytes(*stored), pixels);
        QCOMPARE(tile.toNibbles().size(), 32);
        QCOMPARE(tile.image(true, true, true, 2).size(), QSize(8, 8));
    }

    void imageReplacedThroughPointerStaysSafe()
    {
        // Assigning through the pointer bypasses setImage, so the tile holds a 2x2 RGB32 picture.
        // Readers must still deliver 64 pixels; blank ones with offset 1 are 0x10.
        Tile tile;
        QImage tiny(2, 2, QImage::Format_RGB32);
        tiny.fill(qRgb(0, 0, 0));
        *tile.sourceImage() = tiny;
        QCOMPARE(tile.toNibbles(), QByteArray(32, '\0'));
        QCOMPARE(pixelBytes(tile.image(false, false, false, 1)), QByteArray(64, char(0x10)));
    }
};

QTEST_GUILESS_MAIN(TestTile)
#include "tst_tile.moc"
