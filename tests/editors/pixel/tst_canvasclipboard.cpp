/*
 * Checks the bytes of the canvas clipboard entry in both directions: what copying writes, and what
 * reading and pasting accept. An entry is a 24-byte header followed by a PNG. Most reading tests
 * assemble the entry by hand, so that a mistake made alike in writer and reader cannot cancel
 * itself out. readRecord just parses an entry, while pasteFromClipboard also keeps the result in
 * the canvas's clipboard object. The tests share one application clipboard, so each puts its own
 * content there before it reads.
 */
#include "editors/pixel/canvasfixture.h"

#include "editors/pixel/canvasclipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

// The "brimlark/canvas-anim" clipboard format and the canvas clipboard object.
class TestCanvasClipboard : public QObject
{
    Q_OBJECT

private:
    // Gives an empty array both when the clipboard has no data at all and when it lacks this
    // format.
    static QByteArray entry()
    {
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        return mime ? mime->data(QStringLiteral("brimlark/canvas-anim")) : QByteArray();
    }

    static void putEntry(const QByteArray& bytes)
    {
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("brimlark/canvas-anim"), bytes);
        // The clipboard takes ownership of the mime data, so it must not be deleted here.
        QGuiApplication::clipboard()->setMimeData(mime);
    }

    static QByteArray png(const QImage& image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // The 24-byte header written by hand: reserved 0, the type, then the id's bytes.
    static QByteArray header(int type, const QByteArray& id)
    {
        // The type is a big-endian 32-bit number of which only the low byte is filled, so type 2
        // becomes 00000002. The id has to be 16 bytes long for the header to reach 24.
        return QByteArray::fromHex("00000000") + QByteArray::fromHex("000000") + char(type) + id;
    }

    // Neighbouring pixels get different indexes, so a shifted or swapped row or column shows up.
    // Pixel (7, 1) gets 7 * 37 + 11 = 270, which is 14 after the mask.
    static QImage pattern(QSize size)
    {
        QImage image = filledImage(size, 0);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, (x * 37 + y * 11) & 0xFF);
        }
        return image;
    }

private slots:
    void copyWritesHeaderThenPng();
    void copyWithoutPaletteWritesNullId();
    void copyAlsoOffersPlainImage();
    void recordRoundTrip_data();
    void recordRoundTrip();
    void greyRampImageComesBackIndexed();
    void pasteRejectsForeignContent_data();
    void pasteRejectsForeignContent();
    void pasteKeepsPreviousRecordOnFailure();
    void pasteOfUndefinedTypeIsAcceptedButEmpty();
    void pasteConvertsOtherFormatsToIndexed();
    void pasteRefusesOversizedImage();
    void unknownTypeReadsAsUndefined();
};

void TestCanvasClipboard::copyWritesHeaderThenPng()
{
    CanvasFixture f(QSize(8, 8), QSize(200, 200), 16);
    // The digits rise in order so that the byte order can be seen: the first group must be stored
    // as 00112233, not reversed as 33221100.
    const QUuid id("{00112233-4455-6677-8899-aabbccddeeff}");
    f.palette->setId(id);
    f.canvas->setImageType(Brimlark::Ui::Offset16);
    f.canvas->copy();
    const QByteArray bytes = entry();
    QVERIFY(bytes.size() > 32);
    // The first 32 bytes are the reserved field, type 2 for Offset16, the palette id, and the
    // 8-byte PNG signature right behind the header.
    QCOMPARE(bytes.left(32).toHex(), QByteArray("00000000"
                                                "00000002"
                                                "00112233445566778899aabbccddeeff"
                                                "89504e470d0a1a0a"));
}

void TestCanvasClipboard::copyWithoutPaletteWritesNullId()
{
    // Built without the fixture, because that would set a palette. The image type is left alone
    // too and is written as 3.
    Canvas canvas(QSize(8, 8));
    canvas.copy();
    const QByteArray bytes = entry();
    QCOMPARE(bytes.left(32).toHex(), QByteArray("00000000"
                                                "00000003"
                                                "00000000000000000000000000000000"
                                                "89504e470d0a1a0a"));
}

void TestCanvasClipboard::copyAlsoOffersPlainImage()
{
    CanvasFixture f(QSize(8, 8), QSize(200, 200), 16);
    f.canvas->copy();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // The ordinary image is offered next to the private entry, so programs that don't know the
    // private format can still paste the picture.
    QVERIFY(mime->hasImage());
    QCOMPARE(qvariant_cast<QImage>(mime->imageData()).size(), QSize(8, 8));
}

void TestCanvasClipboard::recordRoundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QUuid>("id");
    QTest::addColumn<QSize>("size");
    QTest::newRow("full 256") << int(Brimlark::Ui::Full256) << QUuid::createUuid() << QSize(16, 16);
    QTest::newRow("offset 16, null id") << int(Brimlark::Ui::Offset16) << QUuid() << QSize(8, 8);
    QTest::newRow("ula, wide") << int(Brimlark::Ui::Ula) << QUuid::createUuid() << QSize(640, 1);
}

void TestCanvasClipboard::recordRoundTrip()
{
    QFETCH(int, type);
    QFETCH(QUuid, id);
    QFETCH(QSize, size);
    Palette palette;
    palette.setStandardNext();
    QImage image = pattern(size);
    // Replaces the grey table that pattern() brings along, because a grey ramp takes the separate
    // greyscale path covered by the next test.
    image.setColorTable(palette.colorTable());

    CanvasClipboardRecord written;
    written.image = image;
    written.type = Brimlark::Ui::ImageType(type);
    written.paletteId = id;
    CanvasClipboard::writeRecord(written);

    CanvasClipboardRecord read;
    QVERIFY(CanvasClipboard::readRecord(read));
    QCOMPARE(read.reserved, 0);
    QCOMPARE(int(read.type), type);
    QCOMPARE(read.paletteId, id);
    QCOMPARE(read.image.format(), QImage::Format_Indexed8);
    QCOMPARE(read.image.size(), size);
    for (int y = 0; y < size.height(); ++y) {
        // Indexes are compared rather than colours, since two palette entries of the same colour
        // would hide a wrong index.
        for (int x = 0; x < size.width(); ++x)
            QCOMPARE(read.image.pixelIndex(x, y), image.pixelIndex(x, y));
    }
}

// A table that is exactly the grey ramp makes the PNG writer store greyscale.
void TestCanvasClipboard::greyRampImageComesBackIndexed()
{
    CanvasClipboardRecord written;
    written.image = pattern(QSize(16, 4));
    written.type = Brimlark::Ui::Full256;
    CanvasClipboard::writeRecord(written);
    CanvasClipboardRecord read;
    QVERIFY(CanvasClipboard::readRecord(read));
    // A greyscale PNG does not load as an indexed image, so the reader has to turn grey levels
    // back into indexes. Pixel (1, 0) has index 37 and must come back as 37, with the full table
    // of 256 colours.
    QCOMPARE(read.image.format(), QImage::Format_Indexed8);
    QCOMPARE(read.image.colorCount(), 256);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 16; ++x)
            QCOMPARE(read.image.pixelIndex(x, y), written.image.pixelIndex(x, y));
    }
}

void TestCanvasClipboard::pasteRejectsForeignContent_data()
{
    QTest::addColumn<int>("content");
    // The numbers select the cases of the switch in the test below and have to stay in step with
    // it.
    QTest::newRow("text") << 0;
    QTest::newRow("plain picture") << 1;
    QTest::newRow("empty entry") << 2;
    QTest::newRow("short header") << 3;
    QTest::newRow("header without image") << 4;
    QTest::newRow("broken png") << 5;
}

void TestCanvasClipboard::pasteRejectsForeignContent()
{
    QFETCH(int, content);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A complete, valid header, so that the two cases using it can fail only because of the image
    // part.
    const QByteArray head = header(3, QByteArray(16, '\0'));
    switch (content) {
    case 0:
        clipboard->setText(QStringLiteral("hello"));
        break;
    case 1:
        clipboard->setImage(filledImage(QSize(4, 4), 1));
        break;
    case 2:
        putEntry(QByteArray());
        break;
    case 3:
        // Reserved field and type without the id: 8 bytes of the 24 needed.
        putEntry(QByteArray::fromHex("0000000000000003"));
        break;
    case 4:
        putEntry(head);
        break;
    case 5:
        // The first 40 bytes hold the PNG signature and the 25-byte IHDR chunk, then break off
        // inside the next chunk. The data looks like a PNG at first but cannot be decoded.
        putEntry(head + png(filledImage(QSize(4, 4), 1)).left(40));
        break;
    }
    CanvasFixture f(QSize(8, 8), QSize(200, 200), 16);
    auto* canvasClipboard = f.canvas->findChild<CanvasClipboard*>();
    QSignalSpy pasted(canvasClipboard, &CanvasClipboard::pasted);
    QVERIFY(!canvasClipboard->pasteFromClipboard());
    // The second attempt goes through the canvas. When the paste fails, the mode has to stay at
    // Draw, and the spy must have seen no signal from either attempt.
    f.canvas->setMode(Brimlark::Ui::Paste, true);
    QCOMPARE(pasted.count(), 0);
    QCOMPARE(f.canvas->mode(), Brimlark::Ui::Draw);
    QVERIFY(f.canvas->clipboardImage().isNull());
}

void TestCanvasClipboard::pasteKeepsPreviousRecordOnFailure()
{
    Canvas canvas(QSize(8, 8));
    auto* canvasClipboard = canvas.findChild<CanvasClipboard*>();
    putEntry(header(2, QByteArray(16, '\0')) + png(filledImage(QSize(3, 2), 5)));
    QVERIFY(canvasClipboard->pasteFromClipboard());
    QCOMPARE(canvasClipboard->type(), Brimlark::Ui::Offset16);

    // This header is valid and names another type. Reading it must not change the stored type
    // before the image has been decoded, so type and image both stay those of the first paste.
    putEntry(header(3, QByteArray(16, '\0')) + QByteArray("not a png"));
    QVERIFY(!canvasClipboard->pasteFromClipboard());
    QCOMPARE(canvasClipboard->type(), Brimlark::Ui::Offset16);
    QCOMPARE(canvas.clipboardImage().size(), QSize(3, 2));
    // Pixel (2, 1) is the last one of the 3 by 2 image.
    QCOMPARE(canvas.clipboardImage().pixelIndex(2, 1), 5);
}

void TestCanvasClipboard::pasteOfUndefinedTypeIsAcceptedButEmpty()
{
    CanvasFixture f(QSize(8, 8), QSize(200, 200), 16);
    putEntry(header(4, QByteArray(16, '\0')) + png(filledImage(QSize(2, 2), 5)));
    auto* canvasClipboard = f.canvas->findChild<CanvasClipboard*>();
    QSignalSpy pasted(canvasClipboard, &CanvasClipboard::pasted);
    // Type 4 is accepted, so pasted is emitted and the canvas enters Paste mode, yet there is no
    // image to place. The click that follows must therefore produce no edit.
    f.canvas->setMode(Brimlark::Ui::Paste, true);
    QCOMPARE(pasted.count(), 1);
    QCOMPARE(f.canvas->mode(), Brimlark::Ui::Paste);
    QVERIFY(f.canvas->clipboardImage().isNull());
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    f.clickPixel(QPoint(3, 3));
    QCOMPARE(edits.count(), 0);
}

void TestCanvasClipboard::pasteConvertsOtherFormatsToIndexed()
{
    QImage rgb(3, 1, QImage::Format_RGB32);
    rgb.setPixel(0, 0, qRgb(255, 0, 0));
    rgb.setPixel(1, 0, qRgb(0, 255, 0));
    rgb.setPixel(2, 0, qRgb(255, 0, 0));
    putEntry(header(3, QByteArray(16, '\0')) + png(rgb));
    CanvasClipboardRecord read;
    QVERIFY(CanvasClipboard::readRecord(read));
    QCOMPARE(read.image.format(), QImage::Format_Indexed8);
    // The table is filled up to 256 entries although the picture uses two colours, so every
    // possible index has an entry.
    QCOMPARE(read.image.colorCount(), 256);
    QCOMPARE(read.image.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(read.image.pixel(1, 0), qRgb(0, 255, 0));
    // Equal colours must share an index. Which index they get is left open.
    QCOMPARE(read.image.pixelIndex(0, 0), read.image.pixelIndex(2, 0));
}

void TestCanvasClipboard::pasteRefusesOversizedImage()
{
    // One pixel over the limit on one side is enough for a refusal, even with a single row. The
    // record's image must stay null.
    QImage wide(CanvasClipboard::maximumSide + 1, 1, QImage::Format_Indexed8);
    wide.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    wide.fill(0);
    putEntry(header(3, QByteArray(16, '\0')) + png(wide));
    CanvasClipboardRecord read;
    QVERIFY(!CanvasClipboard::readRecord(read));
    QVERIFY(read.image.isNull());

    // The limit itself is still allowed, so the two halves of this test fix the exact boundary.
    QImage largest(CanvasClipboard::maximumSide, 1, QImage::Format_Indexed8);
    largest.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    largest.fill(1);
    putEntry(header(3, QByteArray(16, '\0')) + png(largest));
    QVERIFY(CanvasClipboard::readRecord(read));
    QCOMPARE(read.image.width(), CanvasClipboard::maximumSide);
}

void TestCanvasClipboard::unknownTypeReadsAsUndefined()
{
    // 0x7f is not a known type. The entry is still read, with the type set to Undefined, instead
    // of being refused.
    putEntry(header(0x7f, QByteArray(16, '\0')) + png(filledImage(QSize(2, 2), 5)));
    CanvasClipboardRecord read;
    QVERIFY(CanvasClipboard::readRecord(read));
    QCOMPARE(read.type, Brimlark::Ui::Undefined);
}

QTEST_MAIN(TestCanvasClipboard)
#include "tst_canvasclipboard.moc"
