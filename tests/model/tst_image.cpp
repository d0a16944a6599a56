/*
 * Checks how Image makes a blank indexed picture from a mode, takes its colours from a Palette it
 * does not own, and accepts other pictures through setImage. The mode fixes only the first size: a
 * later picture may have another one while the mode stays. Where setImage has to convert colours,
 * the palette must be set first, because the colours are matched against it.
 */
#include "model/image.h"
#include "model/palette.h"

#include <QTest>

class TestImage : public QObject
{
    Q_OBJECT

private slots:
    void modeGivesSize_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("size");
        QTest::newRow("layer2 256x192") << int(Brimlark::Layer2_256x192) << QSize(256, 192);
        QTest::newRow("layer2 320x256") << int(Brimlark::Layer2_320x256) << QSize(320, 256);
        QTest::newRow("layer2 640x256") << int(Brimlark::Layer2_640x256) << QSize(640, 256);
        QTest::newRow("lores 128x96") << int(Brimlark::LoRes_128x96) << QSize(128, 96);
    }
    void modeGivesSize()
    {
        QFETCH(int, mode);
        QFETCH(QSize, size);
        // The braces matter: with round brackets this line would declare a function taking a
        // parameter named mode.
        Image image{Brimlark::ImageMode(mode)};
        QCOMPARE(image.mode(), mode);
        QVERIFY(!image.id().isNull());
        const QImage picture = image.image();
        QCOMPARE(picture.size(), size);
        QCOMPARE(picture.format(), QImage::Format_Indexed8);
        // Indexed8 holds one byte per pixel, so width bytes cover a row. Going row by row leaves
        // out the padding that QImage may add to reach a multiple of four bytes.
        for (int y = 0; y < picture.height(); ++y) {
            const uchar* line = picture.constScanLine(y);
            QVERIFY(std::all_of(line, line + picture.width(), [](uchar p) { return p == 0; }));
        }
        QVERIFY(Image::isValidMode(mode));
    }

    void unknownModeIsInvalid_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("negative") << -1;
        QTest::newRow("past the end") << 4;
    }
    void unknownModeIsInvalid()
    {
        QFETCH(int, mode);
        QVERIFY(!Image::isValidMode(mode));
        // The constructor accepts an unknown mode; the picture is then null instead of having some
        // fallback size.
        Image image{Brimlark::ImageMode(mode)};
        QVERIFY(image.image().isNull());
    }

    void idsDiffer()
    {
        Image first(Brimlark::LoRes_128x96);
        Image second(Brimlark::LoRes_128x96);
        QVERIFY(first.id() != second.id());
    }

    void paletteGivesColourTable()
    {
        Palette palette;
        palette.setStandardNext();
        Image image(Brimlark::LoRes_128x96);
        image.setPalette(&palette);
        QCOMPARE(image.paletteId(), palette.id());
        QCOMPARE(image.image().colorTable(), palette.colorTable());
    }

    void deletedPaletteGivesNullId()
    {
        Image image(Brimlark::LoRes_128x96);
        auto* palette = new Palette;
        image.setPalette(palette);
        // The palette may be deleted before the image. Its id and pointer then both read as null
        // instead of dangling.
        delete palette;
        QVERIFY(image.paletteId().isNull());
        QVERIFY(image.palette().isNull());
    }

    void setImageKeepsOtherSize()
    {
        Palette palette;
        Image image(Brimlark::Layer2_256x192);
        image.setPalette(&palette);
        QImage picture(40, 30, QImage::Format_Indexed8);
        picture.setColorTable(palette.colorTable());
        picture.fill(7);
        image.setImage(picture);
        QCOMPARE(image.image().size(), QSize(40, 30));
        // This is the last pixel of the 40 by 30 picture, so the contents arrived up to the far
        // corner.
        QCOMPARE(image.image().pixelIndex(39, 29), 7);
        QCOMPARE(image.mode(), int(Brimlark::Layer2_256x192));
    }

    void setImageConvertsToIndexed()
    {
        Palette palette;
        palette.setStandardNext();
        Image image(Brimlark::LoRes_128x96);
        image.setPalette(&palette);
        QImage picture(4, 2, QImage::Format_RGB32);
        // RGB32 has no indices, so setImage has to find the entry by colour: a picture filled with
        // the colour of entry 0xE0 must be stored as 0xE0.
        picture.fill(palette.colour(0xE0).rgb()); // standard entry 0xE0 is pure red
        image.setImage(picture);
        const QImage stored = image.image();
        QCOMPARE(stored.format(), QImage::Format_Indexed8);
        QCOMPARE(stored.size(), QSize(4, 2));
        QCOMPARE(stored.pixelIndex(3, 1), 0xE0);
        QCOMPARE(stored.colorTable(), palette.colorTable());
    }

    void setImageKeepsGreyLevelsAsIndices()
    {
        // What a picture saved without a colour table reads back as.
        Image image(Brimlark::LoRes_128x96);
        // No palette is set here, so the grey level itself becomes the index: 5 stays 5 and 200
        // stays 200.
        QImage grey(3, 1, QImage::Format_Grayscale8);
        grey.scanLine(0)[0] = 0;
        grey.scanLine(0)[1] = 5;
        grey.scanLine(0)[2] = 200;
        image.setImage(grey);
        const QImage stored = image.image();
        QCOMPARE(stored.format(), QImage::Format_Indexed8);
        QCOMPARE(int(stored.constScanLine(0)[1]), 5);
        QCOMPARE(int(stored.constScanLine(0)[2]), 200);
    }

    void setImageIgnoresNullPicture()
    {
        Image image(Brimlark::LoRes_128x96);
        // A null picture leaves the blank one in place, so the size is still that of the mode.
        image.setImage(QImage());
        QCOMPARE(image.image().size(), QSize(128, 96));
    }
};

QTEST_GUILESS_MAIN(TestImage)
#include "tst_image.moc"
