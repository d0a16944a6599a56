/*
 * Checks the image helpers used to bring pictures into a paletted format. One group works on an
 * NxImage object: setting or loading an image snaps its colours to a fixed grid and collects them
 * in order of first use, and toIndexed8 and quantise then build indexed images from that result.
 * The other group covers static functions that keep no state: turning and mirroring, hashing pixel
 * bytes, compacting a colour table and reading words from a file. Small images built from letters,
 * colour lists or raw bytes make the expected pixels easy to write down.
 */
#include "model/nximage.h"

#include "model/palette.h"
#include "testimages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

// Gives 256 distinct opaque colours, so that no two indices look alike and any index a test writes
// has an entry.
QList<QRgb> fullTable()
{
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i) {
        table.append(qRgb(i, i, 255 - i));
    }
    return table;
}

// An Indexed8 image from rows of letters separated by '/': 'a' is index 1, 'b' 2 and so on.
QImage lettered(const QString& rows)
{
    const QStringList lines = rows.split(QLatin1Char('/'));
    QImage image(int(lines.first().size()), int(lines.size()), QImage::Format_Indexed8);
    // The table has to be set before the pixels, because QImage::setPixel rejects an index that
    // the table doesn't have.
    image.setColorTable(fullTable());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, uint(lines.at(y).at(x).unicode() - 'a' + 1));
        }
    }
    return image;
}

// Fills the image row by row. The number of pixels must be a multiple of the width, since the
// height comes from an integer division.
QImage rgbImage(const QList<QRgb>& pixels, int width)
{
    QImage image(width, int(pixels.size()) / width, QImage::Format_RGB32);
    for (int i = 0; i < pixels.size(); ++i) {
        image.setPixel(i % width, i / width, pixels.at(i));
    }
    return image;
}

// The inverse of lettered: index 1 becomes 'a' again, so whole images can be compared as text.
QString lettersOf(const QImage& image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            row += QChar(char('a' + image.pixelIndex(x, y) - 1));
        }
        rows << row;
    }
    return rows.join(QLatin1Char('/'));
}

} // namespace

class TestNxImage : public QObject
{
    Q_OBJECT

private slots:
    void variantsOrientImage_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("expected");
        // Source:  abc
        //          def
        QTest::newRow("0 unchanged") << 0 << QStringLiteral("abc/def");
        QTest::newRow("1 upside down") << 1 << QStringLiteral("def/abc");
        QTest::newRow("2 left to right") << 2 << QStringLiteral("cba/fed");
        QTest::newRow("3 half turn") << 3 << QStringLiteral("fed/cba");
        QTest::newRow("4 quarter turn clockwise") << 4 << QStringLiteral("da/eb/fc");
        // Shows that the turn comes before the flip: "abc/def" turned clockwise is "da/eb/fc", and
        // upside down that is "fc/eb/da". Flipping first would give "ad/be/cf", the result of
        // variant 6.
        QTest::newRow("5 clockwise then upside down") << 5 << QStringLiteral("fc/eb/da");
        QTest::newRow("6 transpose") << 6 << QStringLiteral("ad/be/cf");
        QTest::newRow("7 counter-clockwise") << 7 << QStringLiteral("cf/be/ad");
    }
    void variantsOrientImage()
    {
        QFETCH(int, variant);
        QFETCH(QString, expected);
        const QImage source = lettered(QStringLiteral("abc/def"));
        const QImage result = NxImage::variant(source, variant);
        QCOMPARE(lettersOf(result), expected);
        QCOMPARE(result.format(), QImage::Format_Indexed8);
        QCOMPARE(result.colorTable(), fullTable());
        // A variant number packs three switches: 4 turns clockwise, 1 flips top to bottom and 2
        // mirrors left to right. Variant 6 = 4 + 2 is therefore a turn and then a mirror.
        const bool rotate = variant & 4;
        const bool flip = variant & 1;
        const bool mirror = variant & 2;
        QCOMPARE(NxImage::transform(source, rotate, flip, mirror), result);
        // The source must keep its pixels, as the result is a separate image.
        QCOMPARE(lettersOf(source), QStringLiteral("abc/def"));
    }

    void transformOfTwoPixelRow()
    {
        const QImage row = lettered(QStringLiteral("ab"));
        // A clockwise turn brings the left end of the row to the top. A single row can show a
        // mirror but not a flip, which leaves it as it was.
        QCOMPARE(lettersOf(NxImage::transform(row, true, false, false)), QStringLiteral("a/b"));
        QCOMPARE(lettersOf(NxImage::transform(row, false, false, true)), QStringLiteral("ba"));
        QCOMPARE(lettersOf(NxImage::transform(row, false, true, false)), QStringLiteral("ab"));
    }

    void transformTurnsColourImages()
    {
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(1, 2, 3, 4));
        image.setPixel(1, 0, qRgba(5, 6, 7, 8));
        // The alpha values 4 and 8 must survive the turn along with the colours, and the format
        // must not change.
        const QImage turned = NxImage::transform(image, true, false, false);
        QCOMPARE(turned.size(), QSize(1, 2));
        QCOMPARE(turned.format(), QImage::Format_ARGB32);
        QCOMPARE(turned.pixel(0, 0), qRgba(1, 2, 3, 4));
        QCOMPARE(turned.pixel(0, 1), qRgba(5, 6, 7, 8));
    }

    void transformOfNullImageIsNull()
    {
        QVERIFY(NxImage::transform(QImage(), true, true, true).isNull());
    }
    void setImageSnapsAndCollectsColours()
    {
        NxImage nx;
        QVERIFY(nx.image().isNull());
        QVERIFY(nx.setImage(rgbImage({qRgb(8, 8, 8), qRgb(250, 0, 0)}, 2)));
        QCOMPARE(nx.image().format(), QImage::Format_RGB32);
        // 8 lies as near to 16 as to 0 and must go down to 0, while 250 goes up to 255.
        QCOMPARE(nx.image().pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(nx.image().pixel(1, 0), qRgb(255, 0, 0));
        QCOMPARE(nx.colours(), (QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 0, 0)}));

        const QImage indexed = nx.toIndexed8();
        QCOMPARE(indexed.format(), QImage::Format_Indexed8);
        QCOMPARE(pixelBytes(indexed), QByteArray::fromHex("0001"));
        QCOMPARE(indexed.colorCount(), 256);
        QCOMPARE(indexed.color(0), qRgb(0, 0, 0));
        QCOMPARE(indexed.color(1), qRgb(255, 0, 0));
        for (int i = 2; i < 256; ++i) {
            // Unused entries are 0 with zero alpha, which differs from the opaque black that
            // qRgb(0, 0, 0) gives for entry 0.
            QCOMPARE(indexed.color(i), QRgb(0));
        }
    }

    void coloursFollowFirstUse()
    {
        // (20, 40, 200) snaps to (16, 32, 192); (100, 100, 100) to (96, 96, 96).
        NxImage nx;
        nx.setImage(rgbImage(
            {qRgb(20, 40, 200), qRgb(100, 100, 100), qRgb(18, 38, 199), qRgb(100, 100, 100)}, 2));
        // Colours are compared after snapping. The first and third pixels differ in the input but
        // both become (16, 32, 192), so four pixels yield two colours and the indices 0, 1, 0, 1.
        QCOMPARE(nx.colours(), (QList<QRgb>{qRgb(16, 32, 192), qRgb(96, 96, 96)}));
        QCOMPARE(pixelBytes(nx.toIndexed8()), QByteArray::fromHex("00010001"));
    }

    void setImageConvertsOtherFormats()
    {
        QImage indexed(2, 1, QImage::Format_Indexed8);
        indexed.setColorTable({qRgb(255, 255, 255), qRgb(40, 0, 0)});
        indexed.setPixel(0, 0, 1);
        indexed.setPixel(1, 0, 0);
        NxImage nx;
        nx.setImage(indexed);
        QCOMPARE(nx.image().format(), QImage::Format_RGB32);
        // The order comes from the pixels and not from the source's colour table: the first pixel
        // uses table entry 1, so its red, snapped from 40 to 32, is listed before white.
        QCOMPARE(nx.colours(), (QList<QRgb>{qRgb(32, 0, 0), qRgb(255, 255, 255)}));
    }

    void secondImageAddsColoursAfterTheFirst()
    {
        NxImage nx;
        nx.setImage(rgbImage({qRgb(255, 0, 0)}, 1));
        nx.setImage(rgbImage({qRgb(0, 0, 255), qRgb(255, 0, 0)}, 2));
        QCOMPARE(nx.colours(), (QList<QRgb>{qRgb(255, 0, 0), qRgb(0, 0, 255)}));
        // The colour list carries over from one image to the next. Red keeps index 0 and blue is
        // appended as 1, so blue followed by red gives 01 00.
        QCOMPARE(pixelBytes(nx.toIndexed8()), QByteArray::fromHex("0100"));
    }

    void loadSnapsFileAndFailsOnBadFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("two.png"));
        QVERIFY(rgbImage({qRgb(8, 8, 8), qRgb(250, 0, 0)}, 2).save(path));
        NxImage nx;
        QVERIFY(nx.load(path));
        QCOMPARE(nx.colours(), (QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 0, 0)}));

        const QString junk = dir.filePath(QStringLiteral("junk.png"));
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Starts with the first bytes of a PNG signature and has a matching file name, so only
        // decoding can tell that it isn't an image.
        file.write("\x89PNG not really");
        // Closing flushes the buffered bytes, so that load sees them on disk.
        file.close();
        NxImage bad;
        QVERIFY(!bad.load(junk));
        QVERIFY(!bad.load(dir.filePath(QStringLiteral("missing.png"))));
        QVERIFY(bad.image().isNull());
        QVERIFY(bad.toIndexed8().isNull());
        Palette palette;
        QVERIFY(bad.quantise(&palette).isNull());
    }

    void coloursPastTheTableIndexAsZero()
    {
        // 300 distinct snapped colours: 17 values of red times 18 of green.
        QList<QRgb> pixels;
        for (int g = 0; g < 18; ++g) {
            for (int r = 0; r < 17; ++r) {
                // Green runs through the 17 grid values once with blue at 0. The row g = 17 starts
                // again at the first green with blue at 16, which keeps its colours distinct from
                // those of row 0.
                pixels << qRgb(Palette::channelGrid.at(r), Palette::channelGrid.at(g % 17),
                               16 * (g / 17));
            }
        }
        NxImage nx;
        nx.setImage(rgbImage(pixels, 17));
        QCOMPARE(nx.colours().size(), 18 * 17);
        const QImage indexed = nx.toIndexed8();
        QCOMPARE(indexed.colorCount(), 256);
        // Each pixel brings a new colour, so its index is y * 17 + x. Here that is 14 * 17 + 16 =
        // 254, still inside the table; (1, 15) gives 256, the first that doesn't fit, and (16, 17)
        // gives 305.
        QCOMPARE(indexed.pixelIndex(16, 14), 254);
        QCOMPARE(indexed.pixelIndex(1, 15), 0);
        QCOMPARE(indexed.pixelIndex(16, 17), 0);
    }

    void quantiseMatchesPaletteEntries()
    {
        Palette palette;
        palette.setStandardNext();
        palette.setTransparentIndex(0);
        NxImage nx;
        nx.setImage(
            rgbImage({qRgb(0, 0, 0), qRgb(250, 0, 0), qRgb(0, 0, 0), qRgb(0, 219, 110)}, 2));
        // Entry 0 is transparent black and no other entry is black: black still gets 0.
        QImage indexed = nx.quantise(&palette);
        QCOMPARE(indexed.format(), QImage::Format_Indexed8);
        QCOMPARE(pixelBytes(indexed), QByteArray::fromHex("00e00019"));
        QCOMPARE(indexed.colorTable(), palette.colorTable());
        QCOMPARE(indexed.color(0), qRgb(0, 0, 0));

        // Now entry 9 is black as well and isn't transparent, so it wins over entry 0 for both
        // black pixels. Entry 0 is only a fallback when no other entry matches exactly.
        palette.setRawColour(9, 0x0000);
        QCOMPARE(pixelBytes(nx.quantise(&palette)), QByteArray::fromHex("09e00919"));
    }

    void quantiseWithoutPaletteIsNull()
    {
        NxImage nx;
        nx.setImage(rgbImage({qRgb(0, 0, 0)}, 1));
        QVERIFY(nx.quantise(nullptr).isNull());
    }

    void hashIsSha1OfPixelBytes_data()
    {
        QTest::addColumn<QByteArray>("pixels");
        QTest::addColumn<QString>("digest");
        QTest::newRow("abcd") << QByteArray("abcd")
                              << QStringLiteral("81fe8bfe87576c3ecb22426f8e57847382917acf");
        QTest::newRow("abcdefgh") << QByteArray("abcdefgh")
                                  << QStringLiteral("425af12a0743502b322e93a015bcf868e324d56a");
    }
    void hashIsSha1OfPixelBytes()
    {
        QFETCH(QByteArray, pixels);
        QFETCH(QString, digest);
        // Widths of 4 and 8 fill whole 32-bit units, so these lines have no padding and one memcpy
        // writes the entire image.
        QImage image(int(pixels.size()), 1, QImage::Format_Indexed8);
        image.setColorTable(fullTable());
        std::memcpy(image.scanLine(0), pixels.constData(), size_t(pixels.size()));
        QCOMPARE(NxImage::hash(image), digest);
        QImage other = image;
        // Replacing the whole colour table must not alter the digest, because only the index bytes
        // are hashed.
        other.setColorTable(QList<QRgb>(256, qRgb(1, 2, 3)));
        QCOMPARE(NxImage::hash(other), digest);
    }

    void hashIgnoresLinePadding()
    {
        // Three bytes a line leave one byte of alignment padding, whatever it holds.
        QImage a(3, 1, QImage::Format_Indexed8);
        a.setColorTable(fullTable());
        // The fills differ between the two images, and the copies below then overwrite just the
        // three pixels. Hashing whole scan lines could therefore give two different digests.
        a.fill(0xEE);
        QImage b(3, 1, QImage::Format_Indexed8);
        b.setColorTable(fullTable());
        b.fill(0x11);
        std::memcpy(a.scanLine(0), "abc", 3);
        std::memcpy(b.scanLine(0), "abc", 3);
        QCOMPARE(NxImage::hash(a), QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
        QCOMPARE(NxImage::hash(b), NxImage::hash(a));
        // SHA-1 yields 20 bytes, written as 40 hexadecimal digits.
        QCOMPARE(NxImage::hash(a).size(), 40);
    }

    void remapKeepsUsedColoursInOrderOfUse()
    {
        QList<QRgb> table = fullTable();
        // Two indices now share one colour. Remapping goes by colour and not by index, so 5, 9, 7,
        // 5 becomes 0, 1, 0, 0 with a table of two entries.
        table[7] = table[5];
        QImage image(4, 1, QImage::Format_Indexed8);
        image.setColorTable(table);
        const uchar pixels[] = {5, 9, 7, 5};
        std::memcpy(image.scanLine(0), pixels, 4);
        const QImage remapped = NxImage::remap(image);
        QCOMPARE(remapped.format(), QImage::Format_Indexed8);
        QCOMPARE(pixelBytes(remapped), QByteArray::fromHex("00010000"));
        QCOMPARE(remapped.colorTable(), (QList<QRgb>{table.at(5), table.at(9)}));
        QCOMPARE(pixelBytes(image), QByteArray::fromHex("05090705"));
    }

    void remapReadsIndicesPastTheTableAsBlack()
    {
        QImage image(2, 1, QImage::Format_Indexed8);
        image.setColorTable({qRgb(9, 9, 9)});
        const uchar pixels[] = {0, 200};
        // Copied straight into the scan line, since setPixel would reject 200 with a table of one
        // entry.
        std::memcpy(image.scanLine(0), pixels, 2);
        const QImage remapped = NxImage::remap(image);
        QCOMPARE(pixelBytes(remapped), QByteArray::fromHex("0001"));
        // The missing entry counts as opaque black and gets a place of its own in the new table.
        QCOMPARE(remapped.colorTable(), (QList<QRgb>{qRgb(9, 9, 9), qRgb(0, 0, 0)}));
    }

    void readWordsIsLittleEndian_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<quint16>>("words");
        QTest::newRow("even") << QByteArray::fromHex("01020304") << QList<quint16>{0x0201, 0x0403};
        // An odd length is rounded up to two words. The lone last byte 03 isn't kept, and its word
        // reads as 0.
        QTest::newRow("odd") << QByteArray::fromHex("010203") << QList<quint16>{0x0201, 0x0000};
        QTest::newRow("empty") << QByteArray() << QList<quint16>{};
        // With both bytes above 7f, this row catches sign extension: a signed ff would spill into
        // the high byte and spoil 0x80FF.
        QTest::newRow("high bytes") << QByteArray::fromHex("ff80") << QList<quint16>{0x80FF};
    }
    void readWordsIsLittleEndian()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<quint16>, words);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("words.nxb"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Without this, the bytes could still sit in the file's buffer when readWords opens the
        // same path.
        file.close();
        QCOMPARE(NxImage::readWords(path), words);
    }

    void readWordsOfMissingFileIsEmpty()
    {
        QTemporaryDir dir;
        QVERIFY(NxImage::readWords(dir.filePath(QStringLiteral("none.nxb"))).isEmpty());
        // A folder can't be opened as a file and also gives an empty list. The result alone
        // doesn't tell a failure from an empty file.
        QVERIFY(NxImage::readWords(dir.path()).isEmpty());
    }
};

// QImage needs no QGuiApplication, so these tests run without a display. The moc output is
// included below because the test class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestNxImage)
#include "tst_nximage.moc"
