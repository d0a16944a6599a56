/*
 * Checks a bank of 16x16 sprites kept as one indexed sheet, 16 pixels wide, with the sprites
 * stacked downwards. The tests edit sprites, draw them through a palette, read and write raw and
 * picture files, and restore saved states. They look at the stored bytes and also at which signals
 * come and in what order, since views depend on both. Animations belong to the bank and refer to
 * sprites by index, so moving or deleting a sprite has to renumber their cells. Helpers fill a
 * bank with one value per sprite and log its signals; filling comes first, because it emits
 * signals itself.
 */
#include "model/palette.h"
#include "model/spriteanim.h"
#include "model/spritebank.h"
#include "spritefixtures.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads the raw index from the sheet, not a colour. Sprite n starts at row n * 16, so sprite 2, y
// = 3 is sheet row 35. Nothing checks the range here: the sprite must exist and x and y must lie
// in 0 to 15.
int pixel(const SpriteBank& bank, int sprite, int x, int y)
{
    return bank.sheet().constScanLine(sprite * 16 + y)[x];
}

// A bank whose sprite n is filled with values[n].
void fillBank(SpriteBank& bank, const QList<int>& values)
{
    // Grows the bank without countChanged but never shrinks it; sprites beyond the list keep what
    // they had.
    while (bank.count() < values.size()) {
        bank.addSprite(false);
    }
    for (int i = 0; i < values.size(); ++i) {
        // This emits imageChanged, so a log or spy meant for a later step has to be attached after
        // the filling.
        bank.setImage(i, filledSprite(values.at(i)));
    }
}

// Takes the top left pixel to stand for the whole sprite, which is enough for sprites filled with
// a single value.
QList<int> spriteValues(const SpriteBank& bank)
{
    QList<int> values;
    for (int i = 0; i < bank.count(); ++i) {
        values.append(pixel(bank, i, 0, 0));
    }
    return values;
}

// Every signal of the bank, as text, in the order it came.
QStringList* recordSignals(SpriteBank& bank)
{
    auto* log = new QStringList;
    // The log lives exactly as long as the bank: destroyed deletes it, so the caller neither frees
    // the pointer nor reads it once the bank is gone.
    QObject::connect(&bank, &QObject::destroyed, [log] { delete log; });
    QObject::connect(&bank, &SpriteBank::imageChanged,
                     [log](int i) { log->append(QStringLiteral("image %1").arg(i)); });
    QObject::connect(&bank, &SpriteBank::countChanged,
                     [log] { log->append(QStringLiteral("count")); });
    QObject::connect(&bank, &SpriteBank::spriteSwapped, [log](int a, int b) {
        log->append(QStringLiteral("swapped %1 %2").arg(a).arg(b));
    });
    QObject::connect(&bank, &SpriteBank::spriteMoved, [log](int a, int b) {
        log->append(QStringLiteral("moved %1 %2").arg(a).arg(b));
    });
    QObject::connect(&bank, &SpriteBank::spriteDeleted,
                     [log](int i) { log->append(QStringLiteral("deleted %1").arg(i)); });
    QObject::connect(&bank, &SpriteBank::animationsChanged,
                     [log] { log->append(QStringLiteral("animations")); });
    // The structure signals get no entry in the log; structureBracketsOnlyOnRequest counts them
    // with spies of its own.
    QObject::connect(&bank, &SpriteBank::restored,
                     [log] { log->append(QStringLiteral("restored")); });
    return log;
}

QByteArray fromHex(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex));
}

} // namespace

// Qt Test runs the private slots one by one. A slot with a partner of the same name ending in
// _data runs once for each row that partner adds. The tests build their own banks, so none relies
// on what another left behind.
class TestSpriteBank : public QObject
{
    Q_OBJECT

private slots:
    void newBankHoldsOneBlankSprite()
    {
        SpriteBank bank(Brimlark::FourBit);
        QCOMPARE(bank.count(), 1);
        QCOMPARE(bank.depth(), int(Brimlark::FourBit));
        QCOMPARE(bank.transparency(), 227);
        QCOMPARE(bank.offsets(), QByteArray(1, '\0'));
        QVERIFY(bank.name().isEmpty());
        QVERIFY(!bank.id().isNull());
        QVERIFY(bank.palette().isNull());
        const QImage sheet = bank.sheet();
        QCOMPARE(sheet.size(), QSize(16, 16));
        QCOMPARE(sheet.format(), QImage::Format_Indexed8);
        // Without a palette the sheet has no colour table at all, so its pixels have to be read as
        // raw indices.
        QCOMPARE(sheet.colorCount(), 0);
        QCOMPARE(spriteValues(bank), QList<int>({0}));
    }

    void settersAreSilent()
    {
        Palette palette;
        SpriteBank bank(Brimlark::EightBit);
        QStringList* log = recordSignals(bank);
        bank.setName(QStringLiteral("Hero"));
        bank.setTransparency(5);
        bank.setOffsets(fromHex("0102"));
        bank.setId(QUuid::createUuid());
        bank.setPalette(&palette);
        bank.addSprite(false);
        // Handing the bank its own sheet succeeds, and that too raises none of the logged signals;
        // callers who need views to update must tell them by other means.
        QVERIFY(bank.setSheet(bank.sheet()));
        QCOMPARE(*log, QStringList());
        // Neither the added sprite nor the replaced sheet resets or lengthens the offsets.
        QCOMPARE(bank.offsets(), fromHex("0102"));
    }

    void paletteGivesTheSheetItsColours()
    {
        Palette palette;
        rampPalette(palette);
        SpriteBank bank(Brimlark::EightBit);
        bank.setPalette(&palette);
        // Setting the same palette again must leave the bank following it, as the colour change
        // below shows.
        bank.setPalette(&palette);
        QCOMPARE(bank.sheet().colorTable(), palette.colorTable());
        QSignalSpy changes(&palette, &Palette::colourChanged);
        palette.setColour(4, QColor(255, 0, 0), false);
        QCOMPARE(changes.count(), 1);
        // The sheet's colour table follows a change of the palette without any further call to the
        // bank.
        QCOMPARE(bank.sheet().color(4), qRgb(255, 0, 0));

        Palette other;
        bank.setPalette(&other);
        // The first palette is no longer the bank's, so turning its entry 4 blue must not reach
        // the sheet, which keeps the entry of the second one.
        palette.setColour(4, QColor(0, 0, 255), false);
        QCOMPARE(bank.sheet().color(4), other.colorTable().at(4));

        bank.setPalette(nullptr);
        QVERIFY(bank.palette().isNull());
    }

    void addSpriteAppendsBlankRows()
    {
        SpriteBank bank(Brimlark::EightBit);
        fillBank(bank, {7});
        QSignalSpy counts(&bank, &SpriteBank::countChanged);
        bank.addSprite(false);
        QCOMPARE(counts.count(), 0);
        bank.addSprite();
        QCOMPARE(counts.count(), 1);
        QCOMPARE(spriteValues(bank), QList<int>({7, 0, 0}));
        QCOMPARE(bank.sheet().height(), 48);
        // The offsets do not grow with the sprites: three sprites still have the single zero byte
        // of a new bank.
        QCOMPARE(bank.offsets(), QByteArray(1, '\0'));
    }

    void deletingTheOnlySpriteBlanksIt()
    {
        SpriteBank bank(Brimlark::EightBit);
        fillBank(bank, {7});
        QStringList* log = recordSignals(bank);
        // The bank holds only sprite 0, so index 1 is out of range and changes nothing.
        bank.deleteSprite(1);
        QCOMPARE(spriteValues(bank), QList<int>({7}));
        // A bank never drops to zero sprites. Deleting the last one clears its pixels instead, and
        // neither a deletion, a count nor an image signal is sent.
        bank.deleteSprite(0);
        QCOMPARE(spriteValues(bank), QList<int>({0}));
        QCOMPARE(bank.count(), 1);
        QCOMPARE(*log, QStringList());
    }

    void deleteSpriteRenumbersAnimations()
    {
        SpriteBank bank(Brimlark::EightBit);
        fillBank(bank, {0xa, 0xb, 0xc, 0xd});
        const QPointer<SpriteAnim> animation = bank.createAnimation();
        animation->setSize(QSize(4, 1));
        for (int i = 0; i < 4; ++i) {
            animation->frame(0)->setIndex(0, i, i);
        }
        QStringList* log = recordSignals(bank);

        bank.deleteSprite(1);

        QCOMPARE(spriteValues(bank), QList<int>({0xa, 0xc, 0xd}));
        // The deletion is announced before the count, so a listener learns which index went before
        // it hears of the new total.
        QCOMPARE(*log, QStringList({"deleted 1", "count"}));
        QList<int> cells;
        for (int i = 0; i < 4; ++i) {
            cells.append(animation->frame(0)->cell(0, i).index);
        }
        // Cells above the deleted index move down by one: 2 becomes 1 and 3 becomes 2. The cell
        // that showed sprite 1 itself falls back to sprite 0.
        QCOMPARE(cells, QList<int>({0, 0, 1, 2}));

        // Three sprites remain, so index 3, valid before the deletion, is now just past the end.
        bank.deleteSprite(3);
        bank.deleteSprite(-1);
        QCOMPARE(bank.count(), 3);
    }

    void moveSpriteShiftsTheSpritesBetween_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<QStringList>("signalOrder");
        // Sprites 1 and 2 step down one place and sprite 0 lands at 2, giving b, c, a, d. The
        // places report in travelling order, an image and then a swap with the next place. The
        // last swap pairs the target with the start, and a single moved signal closes the
        // sequence.
        QTest::newRow("0 to 2") << 0 << 2 << QList<int>{0xb, 0xc, 0xa, 0xd}
                                << QStringList{"image 0", "swapped 0 1", "image 1",  "swapped 1 2",
                                               "image 2", "swapped 2 0", "moved 0 2"};
        // Backwards the places count down from 3 to 1, and the sprites passed over step up one
        // place instead.
        QTest::newRow("3 to 1") << 3 << 1 << QList<int>{0xa, 0xd, 0xb, 0xc}
                                << QStringList{"image 3", "swapped 3 2", "image 2",  "swapped 2 1",
                                               "image 1", "swapped 1 3", "moved 3 1"};
        // With neighbours the closing swap names the same pair as the first, the other way round,
        // so a listener that exchanges two items on each swap would undo its own work.
        QTest::newRow("neighbours")
            << 1 << 2 << QList<int>{0xa, 0xc, 0xb, 0xd}
            << QStringList{"image 1", "swapped 1 2", "image 2", "swapped 2 1", "moved 1 2"};
    }
    void moveSpriteShiftsTheSpritesBetween()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, after);
        QFETCH(QStringList, signalOrder);
        SpriteBank bank(Brimlark::EightBit);
        fillBank(bank, {0xa, 0xb, 0xc, 0xd});
        QStringList* log = recordSignals(bank);
        // The log was attached after fillBank, so it holds the signals of this move alone.
        bank.moveSprite(from, to);
        QCOMPARE(spriteValues(bank), after);
        QCOMPARE(*log, signalOrder);
    }

    void moveSpriteKeepsAnimationsOnTheirSprites_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("forward") << 0 << 2;
        QTest::newRow("backward") << 3 << 1;
        // Index 4 is the last of five sprites; the target is the sprite's final place, not a gap
        // to insert before.
        QTest::newRow("to the end") << 1 << 4;
    }
    void moveSpriteKeepsAnimationsOnTheirSprites()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        SpriteBank bank(Brimlark::EightBit);
        const QList<int> values{0xa, 0xb, 0xc, 0xd, 0xe};
        fillBank(bank, values);
        const QPointer<SpriteAnim> animation = bank.createAnimation();
        animation->setSize(QSize(5, 1));
        animation->addFrame();
        for (int frame = 0; frame < 2; ++frame) {
            for (int i = 0; i < 5; ++i) {
                // Frame 0 shows the sprites in rising order and frame 1 in falling order, so a
                // renumbering that reached only the first frame, or went by cell position instead
                // of index, would fail.
                animation->frame(frame)->setIndex(0, i, frame == 0 ? i : 4 - i);
            }
        }
        QSignalSpy frames(animation.data(), &Animation::frameChanged);

        bank.moveSprite(from, to);

        // Each cell still shows the sprite it showed before the move.
        for (int frame = 0; frame < 2; ++frame) {
            for (int i = 0; i < 5; ++i) {
                const int shown = animation->frame(frame)->cell(0, i).index;
                // For the move 0 to 2 the sheet becomes b, c, a, d, e, so cells must change from 0
                // to 2, from 1 to 0 and from 2 to 1, while 3 and 4 stay. Looking the pixel up
                // through the new index proves that cell and sheet moved together.
                QCOMPARE(pixel(bank, shown, 0, 0), values.at(frame == 0 ? i : 4 - i));
            }
        }
        QCOMPARE(frames.count(), 0); // part of the bank's structural edit
    }

    void indicesOutsideTheBankAreRefused()
    {
        SpriteBank bank(Brimlark::EightBit);
        fillBank(bank, {0xa, 0xb});
        QStringList* log = recordSignals(bank);
        // With two sprites, 2 is the first index past the end, which catches a comparison that is
        // off by one.
        bank.setImage(2, filledSprite(1));
        bank.setImage(-1, filledSprite(1));
        bank.copySprite(0, 2);
        bank.copySprite(-1, 0);
        bank.moveSprite(0, 2);
        bank.moveSprite(-1, 1);
        // Both indices are valid here, but a move onto itself counts as no move and stays silent
        // as well.
        bank.moveSprite(1, 1);
        bank.clearSprite(2);
        QCOMPARE(*log, QStringList());
        QCOMPARE(spriteValues(bank), QList<int>({0xa, 0xb}));
        // For a bad index render gives a null image, whereas spriteImage gives a blank one of full
        // size, so callers have to treat the two differently.
        QVERIFY(bank.render(2, 0, false, false, false).isNull());
        QVERIFY(bank.render(-1, 0, false, false, false).isNull());
    }

    void spriteImageOutsideTheBankIsBlank()
    {
        Palette palette;
        rampPalette(palette);
        SpriteBank bank(Brimlark::EightBit);
        bank.setPalette(&palette);
        fillBank(bank, {0xa});
        for (int index : {-1, 1, 1000}) {
            const QImage image = bank.spriteImage(index, false, false, false);
            QCOMPARE(image.size(), QSize(16, 16));
            QCOMPARE(image.format(), QImage::Format_Indexed8);
            QCOMPARE(image.colorTable(), palette.colorTable());
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    QCOMPARE(image.pixelIndex(x, y), 0);
                }
            }
        }
    }

    void spriteImageIsTurnedAsAsked()
    {
        SpriteBank bank(Brimlark::EightBit);
        QImage image = filledSprite(0);
        image.setPixel(0, 0, 9);
        bank.setImage(0, image);
        QCOMPARE(bank.spriteImage(0, false, false, false).pixelIndex(0, 0), 9);
        QCOMPARE(bank.spriteImage(0, true, false, false).pixelIndex(15, 0), 9);
        QCOMPARE(bank.spriteImage(0, false, true, false).pixelIndex(0, 15), 9);
        QCOMPARE(bank.spriteImage(0, false, false, true).pixelIndex(15, 0), 9);
        // With all three flags a quarter turn takes the corner to (15, 0), a vertical flip to (15,
        // 15) and a mirror to (0, 15).
        QCOMPARE(bank.spriteImage(0, true, true, true).pixelIndex(0, 15), 9);
    }

    void setImageTakesOnlySpriteSizedIndexedImages()
    {
        SpriteBank bank(Brimlark::EightBit);
        QSignalSpy images(&bank, &SpriteBank::imageChanged);
        // One column too many is enough for refusal; the image is neither cropped nor scaled, and
        // no signal is sent.
        QImage wide(17, 16, QImage::Format_Indexed8);
        wide.setColorTable(QList<QRgb>(256, 0));
        wide.fill(4);
        bank.setImage(0, wide);
        QImage colour(16, 16, QImage::Format_RGB32);
        colour.fill(Qt::red);
        bank.setImage(0, colour);
        QCOMPARE(images.count(), 0);
        QImage grey(16, 16, QImage::Format_Grayscale8);
        grey.fill(0);
        // Grey level 77 is stored as index 77: grey images count as raw indices and are not
        // matched against a palette.
        grey.setPixel(3, 2, qRgb(77, 77, 77));
        bank.setImage(0, grey);
        QCOMPARE(images.count(), 1);
        QCOMPARE(pixel(bank, 0, 3, 2), 77);
    }

    void copyAndClearSprite()
    {
        SpriteBank bank(Brimlark::EightBit);
        fillBank(bank, {0xa, 0xb, 0xc});
        QStringList* log = recordSignals(bank);
        bank.copySprite(2, 0);
        QCOMPARE(spriteValues(bank), QList<int>({0xc, 0xb, 0xc}));
        bank.clearSprite(1);
        QCOMPARE(spriteValues(bank), QList<int>({0xc, 0, 0xc}));
        // The copy reports its target 0 first and then its source 2, although the source keeps its
        // pixels; clearing reports only sprite 1.
        QCOMPARE(*log, QStringList({"image 0", "image 2", "image 1"}));
    }

    void renderAppliesTransparencyAndOffset_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("entry"); // -1: transparent
        // In four-bit banks only the low four bits count, for the pixel and for the transparency
        // value 227 alike. 19 is 0x13 and 243 is 0xf3, so both end in 3 and vanish just as 3 does,
        // whatever the offset.
        QTest::newRow("4-bit 3") << int(Brimlark::FourBit) << 3 << 0 << -1;
        QTest::newRow("4-bit 19") << int(Brimlark::FourBit) << 19 << 0 << -1;
        QTest::newRow("4-bit 243") << int(Brimlark::FourBit) << 243 << 6 << -1;
        QTest::newRow("4-bit 5 offset 2") << int(Brimlark::FourBit) << 5 << 2 << 37;
        // The high four bits of the pixel are dropped, so 0x25 at offset 0 shows entry 5.
        QTest::newRow("4-bit 0x25 offset 0") << int(Brimlark::FourBit) << 0x25 << 0 << 5;
        // 18 * 16 + 5 is 293, past the 256 entries, and the result wraps to 37, the same entry as
        // offset 2 gives.
        QTest::newRow("4-bit offset 18") << int(Brimlark::FourBit) << 5 << 18 << 37;
        // In eight-bit banks the whole value is compared, so 227 vanishes but 3 is drawn. The
        // offset has no effect here: 243 with offset 2 stays 243.
        QTest::newRow("8-bit 227") << int(Brimlark::EightBit) << 227 << 0 << -1;
        QTest::newRow("8-bit 3") << int(Brimlark::EightBit) << 3 << 0 << 3;
        QTest::newRow("8-bit 243 offset 2") << int(Brimlark::EightBit) << 243 << 2 << 243;
    }
    void renderAppliesTransparencyAndOffset()
    {
        QFETCH(int, depth);
        QFETCH(int, value);
        QFETCH(int, offset);
        QFETCH(int, entry);
        Palette palette;
        rampPalette(palette);
        // The table carries the depth as a plain int, so it is cast back to the enum for the
        // constructor.
        SpriteBank bank(Brimlark::Sprite(depth), nullptr);
        bank.setPalette(&palette);
        bank.setImage(0, filledSprite(value));
        const QImage image = bank.render(0, offset, false, false, false);
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(16, 16));
        if (entry < 0) {
            // The whole word is zero, not just the alpha byte, so a transparent pixel keeps no
            // trace of its colour.
            QCOMPARE(image.pixel(5, 5), 0u);
        } else {
            QCOMPARE(image.pixel(5, 5), palette.colour(entry).rgb());
        }
    }

    void renderWithoutPaletteLeavesPixelsClear()
    {
        SpriteBank bank(Brimlark::EightBit);
        bank.setImage(0, filledSprite(1));
        const QImage image = bank.render(0, 0, false, false, false);
        QCOMPARE(image.size(), QSize(16, 16));
        // Index 1 is not the transparent value; the pixel is clear because there is no palette to
        // look it up in.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }

    void renderIsTurnedAsAsked()
    {
        Palette palette;
        rampPalette(palette);
        SpriteBank bank(Brimlark::EightBit);
        bank.setPalette(&palette);
        // Everything but the corner is transparent, so after the turn the old corner must be clear
        // and the new one, (15, 0), must show entry 9.
        QImage image = filledSprite(227);
        image.setPixel(0, 0, 9);
        bank.setImage(0, image);
        const QImage turned = bank.render(0, 0, true, false, false);
        QCOMPARE(turned.pixel(15, 0), palette.colour(9).rgb());
        QCOMPARE(qAlpha(turned.pixel(0, 0)), 0);
    }

    // A sheet is taken when it is indexed or grey, 16 pixels wide and a whole number of sprites
    // high. The ragged one is 24 high, one and a half sprites.
    void setSheetChecksWhatItIsGiven_data()
    {
        QTest::addColumn<QImage>("sheet");
        QTest::addColumn<bool>("taken");
        QImage indexed(16, 32, QImage::Format_Indexed8);
        indexed.setColorTable(QList<QRgb>(256, 0));
        indexed.fill(6);
        QImage grey(16, 48, QImage::Format_Grayscale8);
        grey.fill(0);
        QImage wide(32, 32, QImage::Format_Indexed8);
        wide.setColorTable(QList<QRgb>(256, 0));
        QImage ragged(16, 24, QImage::Format_Indexed8);
        ragged.setColorTable(QList<QRgb>(256, 0));
        QImage colour(16, 16, QImage::Format_ARGB32);
        colour.fill(Qt::red);
        QTest::newRow("indexed") << indexed << true;
        QTest::newRow("grey levels") << grey << true;
        QTest::newRow("too wide") << wide << false;
        QTest::newRow("part of a sprite") << ragged << false;
        QTest::newRow("colour") << colour << false;
        QTest::newRow("null") << QImage() << false;
    }
    void setSheetChecksWhatItIsGiven()
    {
        QFETCH(QImage, sheet);
        QFETCH(bool, taken);
        Palette palette;
        rampPalette(palette);
        SpriteBank bank(Brimlark::EightBit);
        bank.setPalette(&palette);
        fillBank(bank, {0xa});
        if (!taken) {
            // Qt Test fails the row if the announced message does not arrive, so this also proves
            // that a refusal is reported. It has to be set up before the call that warns.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Sprite sheet refused"));
        }
        QCOMPARE(bank.setSheet(sheet), taken);
        QCOMPARE(bank.sheet().format(), QImage::Format_Indexed8);
        // Holds in both cases: a sheet that is taken loses its own colour table to the palette's,
        // and a refused one leaves the old sheet as it was.
        QCOMPARE(bank.sheet().colorTable(), palette.colorTable());
        if (taken) {
            QCOMPARE(bank.count(), sheet.height() / 16);
        } else {
            QCOMPARE(spriteValues(bank), QList<int>({0xa}));
        }
    }

    void greySheetKeepsItsLevelsAsIndices()
    {
        QImage grey(16, 32, QImage::Format_Grayscale8);
        grey.fill(0);
        // Row 17 of the sheet is row 1 of sprite 1, since 17 = 16 + 1.
        grey.setPixel(1, 17, qRgb(200, 200, 200));
        SpriteBank bank(Brimlark::EightBit);
        QVERIFY(bank.setSheet(grey));
        QCOMPARE(bank.count(), 2);
        QCOMPARE(pixel(bank, 1, 1, 1), 200);
        QCOMPARE(bank.sheet().colorCount(), 0);
    }

    void setRemappedImageMapsColoursToThePalette()
    {
        Palette palette;
        palette.setColour(1, QColor(255, 0, 0), false);
        palette.setColour(2, QColor(0, 0, 255), false);
        SpriteBank bank(Brimlark::EightBit);
        bank.setPalette(&palette);
        QImage image(16, 16, QImage::Format_RGB32);
        // The colours are close to the palette entries but not equal to them, so an exact lookup
        // would not do: (250, 5, 5) has to find the red at 1 and (0, 0, 240) the blue at 2.
        image.fill(QColor(250, 5, 5));
        image.setPixel(4, 4, qRgb(0, 0, 240));
        QSignalSpy images(&bank, &SpriteBank::imageChanged);
        bank.setRemappedImage(0, image);
        QCOMPARE(images.count(), 1);
        QCOMPARE(pixel(bank, 0, 0, 0), 1);
        QCOMPARE(pixel(bank, 0, 4, 4), 2);

        SpriteBank without(Brimlark::EightBit);
        QSignalSpy none(&without, &SpriteBank::imageChanged);
        // With no palette there is nothing to map to, and the call ends without touching the
        // sprite or sending a signal.
        without.setRemappedImage(0, image);
        QCOMPARE(none.count(), 0);
    }

    void exportWritesRawIndices()
    {
        SpriteBank bank(Brimlark::FourBit);
        bank.addSprite(false);
        QImage first = filledSprite(0);
        // The values go beyond four bits on purpose: a four-bit bank still exports one full byte
        // per pixel, neither masked nor packed.
        first.setPixel(0, 0, 0x12);
        first.setPixel(15, 0, 0x34);
        first.setPixel(0, 1, 0x56);
        bank.setImage(0, first);
        QImage second = filledSprite(0);
        second.setPixel(15, 15, 0xe3);
        second.setPixel(1, 0, 0xff);
        bank.setImage(1, second);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bank.spr"));
        QVERIFY(bank.exportData(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // A sprite takes 16 * 16 = 256 bytes, so two make 512, with no header before them.
        QCOMPARE(bytes.size(), 512);
        // Sprite 0 row 0, then row 1; sprite 1 from byte 0x100.
        QCOMPARE(bytes.left(17), fromHex("1200000000000000000000000000003456"));
        QCOMPARE(bytes.mid(0x100, 2), fromHex("00ff"));
        QCOMPARE(bytes.right(1), fromHex("e3"));
        QByteArray rest = bytes;
        // Clears the five bytes that were set, among them 0x101 for sprite 1 (1, 0) and 0x1ff for
        // its last pixel; all others must already be zero.
        for (int at : {0x00, 0x0f, 0x10, 0x101, 0x1ff}) {
            rest[at] = 0;
        }
        QCOMPARE(rest, QByteArray(512, '\0'));
    }

    void exportThreeSpritesWrites768Bytes()
    {
        SpriteBank bank(Brimlark::EightBit);
        fillBank(bank, {1, 2, 3});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("three.spr"));
        QVERIFY(bank.exportData(path));
        QCOMPARE(QFileInfo(path).size(), 768);
        // The export does not create a missing directory; it returns false.
        QVERIFY(!bank.exportData(dir.filePath(QStringLiteral("missing/three.spr"))));
    }

    void importAppendsWholeSprites()
    {
        // 700 bytes are two whole sprites of 256 and 188 left over, which the import drops without
        // failing.
        QByteArray bytes(700, '\0');
        bytes[0] = char(0x21);   // sprite 1 (0, 0)
        bytes[17] = char(0x42);  // sprite 1 (1, 1)
        bytes[511] = char(0xfe); // sprite 2 (15, 15)
        bytes[512] = char(0x77); // past the last whole sprite
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("in.spr"));
        QVERIFY(writeBytes(path, bytes));

        SpriteBank bank(Brimlark::EightBit);
        fillBank(bank, {9});
        QStringList* log = recordSignals(bank);
        QVERIFY(bank.importData(path));
        QCOMPARE(bank.count(), 3);
        QCOMPARE(pixel(bank, 0, 0, 0), 9);
        QCOMPARE(pixel(bank, 1, 0, 0), 0x21);
        QCOMPARE(pixel(bank, 1, 1, 1), 0x42);
        QCOMPARE(pixel(bank, 2, 15, 15), 0xfe);
        // The count is announced before the images, so a listener already knows of sprites 1 and 2
        // when their images are reported.
        QCOMPARE(*log, QStringList({"count", "image 1", "image 2"}));
    }

    void importOfShortOrMissingFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("short.spr"));
        QVERIFY(writeBytes(path, QByteArray(255, '\1')));
        SpriteBank bank(Brimlark::EightBit);
        QSignalSpy counts(&bank, &SpriteBank::countChanged);
        // A readable file with less than one sprite is a success that adds nothing; only the file
        // that cannot be opened gives false.
        QVERIFY(bank.importData(path));
        QVERIFY(!bank.importData(dir.filePath(QStringLiteral("none.spr"))));
        QCOMPARE(bank.count(), 1);
        QCOMPARE(counts.count(), 0);
    }

    void importRefusesFilesBeyondTheLimit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.spr"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The cast makes the product 64 bits wide. The file holds exactly maxImportCount sprites,
        // which is already refused for a bank that has one.
        QVERIFY(file.resize(qint64(SpriteBank::maxImportCount) * 256)); // sparse
        file.close();
        SpriteBank bank(Brimlark::EightBit);
        QSignalSpy counts(&bank, &SpriteBank::countChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Too many sprites"));
        QVERIFY(!bank.importData(path));
        // The refusal comes before the bank grows, so there is no half-finished import to undo.
        QCOMPARE(bank.count(), 1);
        QCOMPARE(counts.count(), 0);
    }

    void importOfManySpritesGrowsOnce()
    {
        const int sprites = 20000;
        QByteArray bytes(sprites * 256, '\0');
        for (int i = 0; i < sprites; ++i) {
            bytes[i * 256] = char(i & 0xff);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("many.spr"));
        QVERIFY(writeBytes(path, bytes));
        SpriteBank bank(Brimlark::EightBit);
        QSignalSpy counts(&bank, &SpriteBank::countChanged);
        QSignalSpy images(&bank, &SpriteBank::imageChanged);
        QVERIFY(bank.importData(path));
        QCOMPARE(bank.count(), sprites + 1);
        // One count signal for 20000 sprites shows that the bank is enlarged in a single step and
        // not sprite by sprite; the images are still reported singly.
        QCOMPARE(counts.count(), 1);
        QCOMPARE(images.count(), sprites);
        // The bank's own blank sprite comes first, so sprite 300 is number 299 of the file, and
        // 299 & 0xff is 43.
        QCOMPARE(pixel(bank, 300, 0, 0), 299 & 0xff);
    }

    void exportThenImportRoundTrips()
    {
        SpriteBank bank(Brimlark::EightBit);
        fillBank(bank, {1, 2, 3});
        QImage odd = filledSprite(4);
        odd.setPixel(7, 9, 200);
        bank.setImage(1, odd);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("round.spr"));
        QVERIFY(bank.exportData(path));
        SpriteBank back(Brimlark::EightBit);
        QVERIFY(back.importData(path));
        // Import appends behind the new bank's blank sprite; removing that one lines the rows of
        // both sheets up again.
        back.deleteSprite(0);
        QCOMPARE(back.count(), 3);
        for (int y = 0; y < 48; ++y) {
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(back.sheet().constScanLine(y)), 16),
                     QByteArray(reinterpret_cast<const char*>(bank.sheet().constScanLine(y)), 16));
        }
    }

    void importImageAppendsWholeCells()
    {
        Palette palette;
        palette.setColour(1, QColor(255, 0, 0), false);
        palette.setColour(2, QColor(0, 255, 0), false);
        // 40x20 holds two whole cells side by side; the 8 columns and 4 rows left over are
        // dropped.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::black);
        for (int y = 0; y < 20; ++y) {
            for (int x = 16; x < 32; ++x) {
                picture.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
        picture.setPixel(3, 3, qRgb(0, 255, 0));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        QVERIFY(picture.save(path));

        SpriteBank bank(Brimlark::EightBit);
        bank.setPalette(&palette);
        QStringList* log = recordSignals(bank);
        // The result is the bank's sprite count after the import, the blank sprite plus two cells,
        // and not the number of cells added.
        QCOMPARE(bank.importImage(path), 3);
        // Here the images come before the count, the reverse of importData, so a listener can be
        // told of sprite 1 before it hears that the bank has grown.
        QCOMPARE(*log, QStringList({"image 1", "image 2", "count"}));
        QCOMPARE(pixel(bank, 1, 0, 0), 0);
        QCOMPARE(pixel(bank, 1, 3, 3), 2);
        QCOMPARE(pixel(bank, 2, 5, 5), 1);

        QTest::ignoreMessage(QtInfoMsg, "Failed to load image");
        QCOMPARE(bank.importImage(dir.filePath(QStringLiteral("none.png"))), -1);
        SpriteBank without(Brimlark::EightBit);
        // The picture itself is readable; this time the missing palette stops the import, and the
        // bank keeps its single sprite.
        QTest::ignoreMessage(QtInfoMsg, "Could not remap colours");
        QCOMPARE(without.importImage(path), -1);
        QCOMPARE(without.count(), 1);
    }

    void importSlicedImageFillsANewBank()
    {
        QImage picture(48, 16, QImage::Format_RGB32);
        picture.fill(qRgb(255, 0, 0));
        for (int y = 0; y < 16; ++y) {
            picture.setPixel(16, y, qRgb(0, 0, 255)); // second cell differs
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sliced.png"));
        QVERIFY(picture.save(path));

        Palette palette;
        SpriteBank bank(Brimlark::EightBit);
        bank.setPalette(&palette);
        QStringList* log = recordSignals(bank);
        QCOMPARE(bank.importSlicedImage(path), 2); // the third cell repeats the first
        QCOMPARE(bank.count(), 2);
        // The first cell overwrites the blank sprite of the new bank instead of being appended, so
        // the count is announced only when the second cell needs room.
        QCOMPARE(*log, QStringList({"image 0", "count", "image 1"}));
        // Colours in the order the slicer met them: red, then blue.
        QCOMPARE(palette.colour(0).rgb(), qRgb(255, 0, 0));
        QCOMPARE(palette.colour(1).rgb(), qRgb(0, 0, 255));
        QCOMPARE(pixel(bank, 0, 5, 5), 0);
        QCOMPARE(pixel(bank, 1, 0, 3), 1);
        QCOMPARE(pixel(bank, 1, 1, 3), 0);

        // Failure is 0 here, not -1 as in importImage, and the sprites of the earlier import stay.
        QCOMPARE(bank.importSlicedImage(dir.filePath(QStringLiteral("none.png"))), 0);
        QCOMPARE(bank.count(), 2);
    }

    void importSlicedImageRefusesTooManyColours()
    {
        QImage picture(32, 32, QImage::Format_RGB32);
        for (int i = 0; i < 32 * 32; ++i) {
            // 16 levels of red by 16 of green by 4 of blue: more than 256 colours.
            picture.setPixel(i % 32, i / 32, qRgb((i % 16) * 16, (i / 16 % 16) * 16, i / 256 * 64));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("many.png"));
        QVERIFY(picture.save(path));
        Palette palette;
        SpriteBank bank(Brimlark::EightBit);
        bank.setPalette(&palette);
        QSignalSpy colours(&palette, &Palette::colourChanged);
        QSignalSpy images(&bank, &SpriteBank::imageChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Too many colours"));
        QCOMPARE(bank.importSlicedImage(path), 0);
        QCOMPARE(bank.count(), 1);
        // The colours are counted before anything is written, so a refused picture leaves both
        // palette and sprites alone.
        QCOMPARE(colours.count(), 0);
        QCOMPARE(images.count(), 0);
    }

    void createAnimationStartsOnSpriteZero()
    {
        SpriteBank bank(Brimlark::EightBit);
        QSignalSpy changed(&bank, &SpriteBank::animationsChanged);
        const QPointer<SpriteAnim> animation = bank.createAnimation();
        QVERIFY(animation);
        QCOMPARE(changed.count(), 1);
        // The bank is the animation's QObject parent and deletes it with itself; the caller gets a
        // QPointer and must not delete it.
        QCOMPARE(animation->parent(), &bank);
        QCOMPARE(animation->frameCount(), 1);
        QCOMPARE(animation->frame(0)->cell(0, 0).index, 0);
        QCOMPARE(bank.animations().size(), 1);
        QCOMPARE(bank.animations().first(), animation);
    }

    void createAnimationWithIdKeepsStoredIds()
    {
        SpriteBank bank(Brimlark::EightBit);
        const QUuid id = QUuid::createUuid();
        const QPointer<SpriteAnim> first = bank.createAnimationWithId(id);
        QCOMPARE(first->id(), id);
        const QPointer<SpriteAnim> second = bank.createAnimationWithId(id);
        // An id already used in this bank is replaced by a fresh one, and so is a null id, so ids
        // within the bank stay unique and usable as keys.
        QVERIFY(second->id() != id);
        QVERIFY(!bank.createAnimationWithId({})->id().isNull());
        QCOMPARE(bank.animations().size(), 3);
    }

    void animationsComeInTheOrderTheyWereAdded()
    {
        SpriteBank bank(Brimlark::EightBit);
        QList<SpriteAnim*> made;
        // The ids differ from run to run, so a list sorted by id would match the order of creation
        // for twenty animations only by rare chance.
        for (int i = 0; i < 20; ++i) {
            made.append(bank.createAnimation());
        }
        // takeAt also removes the entry from the expected list, and the id is read before the
        // animation is deleted.
        bank.deleteAnimation(made.takeAt(3)->id());
        QList<SpriteAnim*> listed;
        for (const auto& animation : bank.animations()) {
            listed.append(animation);
        }
        QCOMPARE(listed, made);
    }

    void deleteAnimationRemovesOnlyWhatIsThere()
    {
        SpriteBank bank(Brimlark::EightBit);
        const QPointer<SpriteAnim> animation = bank.createAnimation();
        QSignalSpy changed(&bank, &SpriteBank::animationsChanged);
        bank.deleteAnimation(QUuid::createUuid());
        QCOMPARE(changed.count(), 0);
        bank.deleteAnimation(animation->id());
        QCOMPARE(changed.count(), 1);
        // The animation is gone as soon as the call returns, without an event loop, so raw
        // pointers to it must not be used afterwards.
        QVERIFY(animation.isNull());
        QVERIFY(bank.animations().isEmpty());
    }

    void restorePutsBackSheetAndAnimations()
    {
        Palette palette;
        rampPalette(palette);
        SpriteBank bank(Brimlark::EightBit);
        bank.setPalette(&palette);
        fillBank(bank, {0xa, 0xb});
        const QPointer<SpriteAnim> kept = bank.createAnimation();
        kept->frame(0)->setIndex(0, 0, 1);
        // The snapshot has to stay independent of the live objects: the edits below to the sheet
        // and to the same animation must not show in it.
        const SpriteBank::State saved = bank.state();
        QCOMPARE(saved.animations.size(), 1);

        bank.addSprite();
        bank.setImage(0, filledSprite(0xf));
        kept->addFrame();
        kept->frame(0)->setIndex(0, 0, 2);
        const QPointer<SpriteAnim> later = bank.createAnimation();
        later->setDelay(9);
        palette.setColour(0xa, QColor(255, 255, 255), false);
        // Attached after the edits, so that the log holds only what restore sends.
        QStringList* log = recordSignals(bank);

        bank.restore(saved);

        // The count falls from three to two. Sprite 0 changes back as well but sends no image
        // signal, so views must redraw everything on restored.
        QCOMPARE(*log, QStringList({"count", "restored"}));
        QCOMPARE(spriteValues(bank), QList<int>({0xa, 0xb}));
        // The same animation object is set back in place, so pointers held by others stay valid
        // across a restore.
        QCOMPARE(kept->frameCount(), 1);
        QCOMPARE(kept->frame(0)->cell(0, 0).index, 1);
        QVERIFY(later); // not in the snapshot: left alone
        QCOMPARE(later->delay(), 9);
        // The sheet shows the palette as it is now.
        QCOMPARE(bank.sheet().colorTable(), palette.colorTable());
    }

    void restoreOfAnEmptyStateKeepsTheSprites()
    {
        SpriteBank bank(Brimlark::EightBit);
        fillBank(bank, {0xa, 0xb});
        // A default state has no sheet to put back, and the present one is kept so that the bank
        // does not end up without sprites.
        bank.restore(SpriteBank::State());
        QCOMPARE(spriteValues(bank), QList<int>({0xa, 0xb}));
    }

    void structureBracketsOnlyOnRequest()
    {
        SpriteBank bank(Brimlark::EightBit);
        QSignalSpy before(&bank, &SpriteBank::structureAboutToChange);
        QSignalSpy after(&bank, &SpriteBank::structureChanged);
        // These edits do not send the bracket signals themselves; a caller who wants the edit
        // enclosed has to put begin and end around it.
        bank.addSprite();
        bank.moveSprite(0, 1);
        bank.deleteSprite(1);
        QCOMPARE(before.count(), 0);
        QCOMPARE(after.count(), 0);
        bank.beginStructureChange();
        bank.endStructureChange(QStringLiteral("Move Sprite"));
        QCOMPARE(before.count(), 1);
        QCOMPARE(after.count(), 1);
        // The text given to endStructureChange travels as the first argument of structureChanged.
        QCOMPARE(after.at(0).at(0).toString(), QStringLiteral("Move Sprite"));
    }
};

// Supplies main for this test program. The moc output is included below it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestSpriteBank)
#include "tst_spritebank.moc"
