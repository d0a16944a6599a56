/*
 * Checks a ColourPalette strip from its geometry to its effect on the Palette: which entry lies
 * under a pixel, which pick a click makes, and how a double click opens an editor bubble whose ✓
 * writes the entry back. The strip shows an indicator of the primary and secondary colours, then
 * the cells: 256 entries, or in four-bit mode the 16 chosen by the offset. Fixture supplies a
 * shown strip with its own palette; tests that need less use a bare strip. Paint counts start
 * after pending events have run, so that earlier updates are not counted.
 */
#include "paintcounter.h"

#include "model/palette.h"
#include "widgets/channelslider.h"
#include "widgets/colourpalette.h"
#include "widgets/paletteeditor.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The colour strip of the pixel editors and the colour editor bubble it opens.
class TestColourPalette : public QObject
{
    Q_OBJECT

private:
    // A shown strip of fixed size with the standard colours loaded. The sliders and buttons it
    // finds belong to the bubble, not to the strip.
    struct Fixture
    {
        Fixture(Qt::Orientation orientation, QSize size, bool fourBit = false)
            : strip(orientation, nullptr)
        {
            palette->setStandardNext();
            // The mode is set before the palette and the size, so the strip is already in its
            // final layout when it is first shown.
            strip.setFourBit(fourBit);
            strip.setPalette(palette.get());
            strip.setFixedSize(size);
            strip.move(0, 0);
            strip.show();
            QVERIFY(QTest::qWaitForWindowExposed(&strip));
        }

        void doubleClick(QPoint position)
        {
            QTest::mouseDClick(&strip, Qt::LeftButton, {}, position);
        }
        ColourEditorPopover* popover() { return strip.popover(); }
        ChannelSlider* slider(const char* name)
        {
            return popover()->findChild<ChannelSlider*>(QString::fromLatin1(name) + "Slider");
        }
        QPushButton* button(const char* name)
        {
            return popover()->findChild<QPushButton*>(QString::fromLatin1(name));
        }

        // Declared before the strip, so it is built first and destroyed last: the strip never
        // outlives it unless a test resets the pointer on purpose.
        std::unique_ptr<Palette> palette = std::make_unique<Palette>();
        ColourPalette strip;
    };

private slots:
    void geometry_data();
    void geometry();
    void heightFollowsNoMoreThanTheMaximumWidth();
    void hitTest_data();
    void hitTest();
    void sizeHintAgreesWithHeightForWidth();
    void fourBitUpdatesGeometry();
    void leftAndRightReleasePick();
    void releaseOffTheCellsChangesNothing();
    void middleClickSetsTransparentAndRepaints();
    void setOffsetMovesBothPicks();
    void setOffsetIgnoresOutOfRange_data();
    void setOffsetIgnoresOutOfRange();
    void hoverOutlinesCellAndLeaveClearsIt();
    void paintsCellsWithBlackGaps();
    void withoutPaletteIgnoresClicks();
    void bubbleOpensOnTheSideWithRoom_data();
    void bubbleOpensOnTheSideWithRoom();
    void bubbleWritesEditedEntry();
    void bubbleEmitsBeforeHidingAndHidesBeforeClosed();
    void doubleClickOffTheCellsKeepsTheEdit();
    void anotherPaletteOrHidingClosesTheBubble();
    void deletedPaletteIsSafe();
    void fullRangeConfirmPaintsStripOnce();
};

void TestColourPalette::geometry_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("fourBit");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("cell");
    // Lying across, the strip has 8 rows of 32 cells. At width 320 the indicator takes 64 pixels,
    // which leaves 256 / 32 = 8 pixels a cell.
    QTest::newRow("across, first")
        << int(Qt::Horizontal) << false << 320 << 64 << 0 << 0 << QRect(64, 0, 8, 8);
    QTest::newRow("across, last") << int(Qt::Horizontal) << false << 320 << 64 << 0 << 255
                                  << QRect(312, 56, 8, 8);
    // Offset 3 shows entries 48 to 63 in two rows of eight, so 48 is the first cell and 63 the
    // last.
    QTest::newRow("across 4 bits, top left")
        << int(Qt::Horizontal) << true << 320 << 64 << 3 << 48 << QRect(64, 0, 32, 32);
    QTest::newRow("across 4 bits, bottom right")
        << int(Qt::Horizontal) << true << 320 << 64 << 3 << 63 << QRect(288, 32, 32, 32);
    // (330 - 64) / 32 gives 8 whole pixels a cell. The 10 left over widen the indicator to 74,
    // where the first cell then starts.
    QTest::newRow("across, remainder to the indicator")
        << int(Qt::Horizontal) << false << 330 << 64 << 0 << 0 << QRect(74, 0, 8, 8);
    // Upright, entries run down the columns: with 32 to a column, entry 32 is at the top of the
    // second one, right below the 64-pixel indicator.
    QTest::newRow("upright, column two")
        << int(Qt::Vertical) << false << 64 << 320 << 0 << 32 << QRect(8, 64, 8, 8);
    // Offset 1 shows entries 16 to 31 in two columns of eight, so 31 is the last cell of the
    // second column.
    QTest::newRow("upright 4 bits")
        << int(Qt::Vertical) << true << 64 << 320 << 1 << 31 << QRect(32, 64 + 7 * 32, 32, 32);
}

// A layout asks for the height at its column's width, which a capped strip does not take.
void TestColourPalette::heightFollowsNoMoreThanTheMaximumWidth()
{
    ColourPalette strip(Qt::Vertical, nullptr);
    const int height = strip.heightForWidth(73);
    // Cells are 73 / 8 = 9 pixels in whole numbers, so 32 rows take 288 and the square indicator
    // 73: 361 in all.
    QCOMPARE(height, 73 / 8 * 32 + 73);
    strip.setMaximumWidth(73);
    // A width of 250 is cut to the maximum of 73 and gives 361 again, while 64 lies below the
    // maximum and is used as it is: 256 + 64 = 320.
    QCOMPARE(strip.heightForWidth(250), height);
    QCOMPARE(strip.heightForWidth(64), 64 / 8 * 32 + 64);
}

void TestColourPalette::geometry()
{
    QFETCH(int, orientation);
    QFETCH(bool, fourBit);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, offset);
    QFETCH(int, index);
    QFETCH(QRect, cell);
    ColourPalette strip(Qt::Orientation(orientation), nullptr);
    strip.setFourBit(fourBit);
    strip.setOffset(offset);
    QCOMPARE(strip.heightForWidth(width), height);
    strip.resize(width, height);
    QCOMPARE(strip.cellRect(index), cell);
    // Both corners have to lead back to the same entry. QRect::bottomRight is the last pixel
    // inside the cell, so an error of one pixel at either end shows up.
    QCOMPARE(strip.indexAt(cell.topLeft()), index);
    QCOMPARE(strip.indexAt(cell.bottomRight()), index);
}

void TestColourPalette::hitTest_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("index");
    QTest::newRow("indicator") << int(Qt::Horizontal) << QSize(320, 64) << QPoint(30, 30) << -1;
    // The cells end at y = 64 in a widget 70 high, so the spare strip below them belongs to no
    // entry.
    QTest::newRow("below") << int(Qt::Horizontal) << QSize(320, 70) << QPoint(100, 66) << -1;
    QTest::newRow("left of the widget")
        << int(Qt::Horizontal) << QSize(320, 64) << QPoint(-5, 3) << -1;
    QTest::newRow("beyond the end")
        << int(Qt::Horizontal) << QSize(320, 64) << QPoint(330, 3) << -1;
    QTest::newRow("upright (8, 64)") << int(Qt::Vertical) << QSize(64, 320) << QPoint(8, 64) << 32;
    // One pixel above the first cell of the second column, the counterpart of the row before: y =
    // 63 is still the indicator.
    QTest::newRow("upright indicator")
        << int(Qt::Vertical) << QSize(64, 320) << QPoint(8, 63) << -1;
    // At 40 pixels there is no room beside the 64 of the indicator, so no cells exist and every
    // position must give -1.
    QTest::newRow("too narrow") << int(Qt::Horizontal) << QSize(40, 64) << QPoint(39, 3) << -1;
}

void TestColourPalette::hitTest()
{
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(QPoint, position);
    QFETCH(int, index);
    ColourPalette strip(Qt::Orientation(orientation), nullptr);
    strip.resize(size);
    QCOMPARE(strip.indexAt(position), index);
}

void TestColourPalette::sizeHintAgreesWithHeightForWidth()
{
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        for (bool fourBit : {false, true}) {
            ColourPalette strip(orientation, nullptr);
            strip.setFourBit(fourBit);
            const QSize hint = strip.sizeHint();
            // A layout may use either value, so the hint must name the same height that
            // heightForWidth gives for the hinted width.
            QCOMPARE(hint.height(), strip.heightForWidth(hint.width()));
        }
    }
    // Too narrow for any cell, the height is 0 and not negative.
    QCOMPARE(ColourPalette(Qt::Horizontal, nullptr).heightForWidth(10), 0);

    // The hint follows the width the strip has: (400 - 64) / 32 is 10 pixels a cell, and 8 rows
    // make 80.
    Fixture f(Qt::Horizontal, QSize(400, 80));
    QCOMPARE(f.strip.sizeHint().height(), f.strip.heightForWidth(400));
    QCOMPARE(f.strip.sizeHint().height(), 80);
}

void TestColourPalette::fourBitUpdatesGeometry()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Without margins the strip gets the full window width, on which the expected heights rest.
    // The stretch below takes the spare height, so the strip is not drawn out to fill the window.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* strip = new ColourPalette(Qt::Horizontal, &window);
    layout->addWidget(strip);
    layout->addStretch(1);
    window.resize(330, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Layout work may come with later events, so the heights are polled rather than read once.
    QTRY_COMPARE(strip->height(), 64);
    strip->setFourBit(true);
    // Eight cells of 33 pixels, two rows of them.
    QTRY_COMPARE(strip->height(), 66);
    window.resize(480, 200);
    // (480 - 64) / 8 is 52 pixels a cell, and two rows of them make 104.
    QTRY_COMPARE(strip->height(), 104);
}

void TestColourPalette::leftAndRightReleasePick()
{
    Fixture f(Qt::Horizontal, QSize(320, 64));
    QSignalSpy primary(&f.strip, &ColourPalette::primaryIndexChanged);
    QSignalSpy secondary(&f.strip, &ColourPalette::secondaryIndexChanged);
    // Column (107 - 64) / 8 = 5 and row 19 / 8 = 2, so the entry is 2 * 32 + 5 = 69.
    QTest::mouseClick(&f.strip, Qt::LeftButton, {}, QPoint(107, 19));
    QCOMPARE(primary.count(), 1);
    QCOMPARE(primary.at(0).at(0).toInt(), 69);
    QCOMPARE(f.strip.primaryIndex(), 69);
    QCOMPARE(secondary.count(), 0);
    // The last pixel of the strip is entry 255. The right button sets the secondary pick and must
    // leave the primary one alone.
    QTest::mouseClick(&f.strip, Qt::RightButton, {}, QPoint(319, 63));
    QCOMPARE(secondary.count(), 1);
    QCOMPARE(f.strip.secondaryIndex(), 255);
    QCOMPARE(primary.count(), 1);
}

void TestColourPalette::releaseOffTheCellsChangesNothing()
{
    Fixture f(Qt::Horizontal, QSize(320, 64));
    QSignalSpy primary(&f.strip, &ColourPalette::primaryIndexChanged);
    QTest::mouseClick(&f.strip, Qt::LeftButton, {}, QPoint(20, 20));
    // x = 63 is the last column of the indicator, next to the first cell.
    QTest::mouseClick(&f.strip, Qt::LeftButton, {}, QPoint(63, 20));
    QCOMPARE(primary.count(), 0);
    // 1 is the primary pick a new strip starts with.
    QCOMPARE(f.strip.primaryIndex(), 1);
}

void TestColourPalette::middleClickSetsTransparentAndRepaints()
{
    Fixture f(Qt::Horizontal, QSize(320, 64));
    QSignalSpy primary(&f.strip, &ColourPalette::primaryIndexChanged);
    QSignalSpy secondary(&f.strip, &ColourPalette::secondaryIndexChanged);
    // Runs the paints still due from showing the strip, so that the counter sees just the one the
    // click causes.
    QCoreApplication::processEvents();
    PaintCounter paints(&f.strip);
    // Entry 37 is (0, 37, 110) in the standard palette.
    QTest::mouseClick(&f.strip, Qt::MiddleButton, {}, QPoint(64 + 5 * 8 + 2, 8 + 2));
    // The middle button marks the entry as transparent in the palette and moves neither pick.
    QCOMPARE(f.palette->transparentIndex(), 37);
    QCOMPARE(primary.count() + secondary.count(), 0);
    QTRY_VERIFY(paints.count >= 1);
    // A transparent entry is painted black, whatever colour it holds.
    QCOMPARE(f.strip.grab().toImage().pixelColor(64 + 5 * 8 + 2, 8 + 2), QColor(Qt::black));
}

void TestColourPalette::setOffsetMovesBothPicks()
{
    ColourPalette strip(Qt::Horizontal, nullptr);
    strip.setSecondaryColour(19);
    QSignalSpy primary(&strip, &ColourPalette::primaryIndexChanged);
    QSignalSpy secondary(&strip, &ColourPalette::secondaryIndexChanged);
    // An offset counts blocks of 16 entries, and each pick keeps its place within its block: 1
    // becomes 32 + 1, and 19, which is 16 + 3, becomes 32 + 3. This holds in 256-entry mode too.
    strip.setOffset(2);
    QCOMPARE(strip.primaryIndex(), 33);
    QCOMPARE(strip.secondaryIndex(), 35);
    QCOMPARE(primary.count(), 1);
    QCOMPARE(primary.at(0).at(0).toInt(), 33);
    QCOMPARE(secondary.count(), 1);
    QCOMPARE(secondary.at(0).at(0).toInt(), 35);
    QVERIFY(!strip.fourBit());
}

void TestColourPalette::setOffsetIgnoresOutOfRange_data()
{
    QTest::addColumn<int>("offset");
    QTest::newRow("16") << 16;
    QTest::newRow("-1") << -1;
}

void TestColourPalette::setOffsetIgnoresOutOfRange()
{
    QFETCH(int, offset);
    ColourPalette strip(Qt::Horizontal, nullptr);
    QSignalSpy primary(&strip, &ColourPalette::primaryIndexChanged);
    // Offsets run from 0 to 15. One outside is dropped as a whole rather than cut to the range, so
    // offset, pick and signals stay as they were.
    strip.setOffset(offset);
    QCOMPARE(strip.offset(), 0);
    QCOMPARE(strip.primaryIndex(), 1);
    QCOMPARE(primary.count(), 0);
}

void TestColourPalette::hoverOutlinesCellAndLeaveClearsIt()
{
    Fixture f(Qt::Horizontal, QSize(320, 64), true);
    f.strip.setOffset(3);
    // With a black palette, anything bright in the image can come only from the outline.
    f.palette->fill(QColor(0, 0, 0), false);
    // The third cell of the upper row, which at offset 3 is entry 48 + 2 = 50.
    QTest::mouseMove(&f.strip, QPoint(64 + 2 * 32 + 10, 10));
    QTRY_COMPARE(f.strip.hoverIndex(), 50);
    QImage image = f.strip.grab().toImage();
    // Samples the middle of the cell's top edge. The same point of the next cell is checked below,
    // so an outline drawn round the wrong cell fails.
    const QColor edge = image.pixelColor(64 + 2 * 32 + 16, 0);
    QVERIFY2(edge.red() > 100, "no outline on the hovered cell");
    QCOMPARE(image.pixelColor(64 + 3 * 32 + 16, 0), QColor(Qt::black));

    // The event is sent directly, so the result does not depend on where the real pointer is.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&f.strip, &leave);
    QCOMPARE(f.strip.hoverIndex(), -1);
    image = f.strip.grab().toImage();
    QCOMPARE(image.pixelColor(64 + 2 * 32 + 16, 0), QColor(Qt::black));
}

void TestColourPalette::paintsCellsWithBlackGaps()
{
    Fixture f(Qt::Horizontal, QSize(320, 64));
    f.palette->fill(QColor(255, 255, 255), false);
    // Entries 1 and 2 are the primary and secondary picks, and get colours that differ from each
    // other and from the white cells.
    f.palette->setColour(1, QColor(255, 0, 0), false);
    f.strip.setSecondaryColour(2);
    f.palette->setColour(2, QColor(0, 0, 255), false);
    const QImage image = f.strip.grab().toImage();
    // Cells: 7 × 7 of colour, a black line right and below.
    QCOMPARE(image.pixelColor(64, 0), QColor(255, 255, 255));
    // (70, 6) is the last coloured pixel of the 8-pixel cell at x = 64; column 71 and row 7 are
    // its black lines.
    QCOMPARE(image.pixelColor(70, 6), QColor(255, 255, 255));
    QCOMPARE(image.pixelColor(71, 3), QColor(Qt::black));
    QCOMPARE(image.pixelColor(66, 7), QColor(Qt::black));
    // Indicator: secondary all round, the primary square of 37 × 37 centred.
    QCOMPARE(image.pixelColor(2, 2), QColor(0, 0, 255));
    QCOMPARE(image.pixelColor(32, 32), QColor(255, 0, 0));
}

void TestColourPalette::withoutPaletteIgnoresClicks()
{
    ColourPalette strip(Qt::Horizontal, nullptr);
    strip.setFixedSize(320, 64);
    QSignalSpy primary(&strip, &ColourPalette::primaryIndexChanged);
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(107, 19));
    QTest::mouseDClick(&strip, Qt::LeftButton, {}, QPoint(107, 19));
    // Without a palette there is nothing to write to, so the call has no effect.
    strip.setPaletteColour(4, QColor(255, 0, 0), true);
    QCOMPARE(primary.count(), 0);
    QVERIFY(!strip.popover()->isVisible());
    QCOMPARE(strip.grab().toImage().pixelColor(107, 19), QColor(Qt::black));

    Palette palette;
    strip.setPalette(&palette);
    strip.setPaletteColour(4, QColor(255, 0, 0), true);
    // Red level 7 fills the top three bits (0xE000), and the priority flag is bit 7 (0x80).
    QCOMPARE(palette.rawColour(4), ushort(0xE080));

    // Never shown, the strip still maps clicks by the size it has.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(107, 19));
    QCOMPARE(primary.count(), 1);
    QCOMPARE(strip.primaryIndex(), 69);
}

void TestColourPalette::bubbleOpensOnTheSideWithRoom_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("side");
    QTest::newRow("500: left") << 500 << 0;
    QTest::newRow("400: right") << 400 << 2;
}

void TestColourPalette::bubbleOpensOnTheSideWithRoom()
{
    QFETCH(int, x);
    QFETCH(int, side);
    // At width 800 the cells are (800 - 64) / 32 = 23 pixels and the 8 rows need 184, so both x
    // values of the table fall on cells.
    Fixture f(Qt::Horizontal, QSize(800, 184));
    // The table holds screen positions, because the bubble picks its side by the screen. They are
    // mapped to the strip for the click.
    const QPoint local = f.strip.mapFromGlobal(QPoint(x, 20));
    QVERIFY(f.strip.indexAt(local) >= 0);
    f.doubleClick(local);
    QVERIFY(f.popover()->isVisible());
    QCOMPARE(f.popover()->side(), side);
    const QRect frame = f.popover()->geometry();
    // On side 0 the bubble lies mostly left of the point, and on side 2 its left edge is exactly
    // at it.
    if (side == 0) {
        QVERIFY(frame.center().x() < x);
    } else {
        QCOMPARE(frame.x(), x);
    }
}

void TestColourPalette::bubbleWritesEditedEntry()
{
    Fixture f(Qt::Horizontal, QSize(320, 64));
    const QPoint cell = f.strip.cellRect(69).center();
    f.doubleClick(cell);
    QCOMPARE(f.strip.editIndex(), 69);
    QVERIFY(f.popover()->isVisible());
    // Entry 69 is 0x4501: levels 2, 1, 3.
    QCOMPARE(f.popover()->editor()->loadedColour(), f.palette->colour(69));
    f.slider("red")->setValue(7);
    // Flushes paints left from opening the bubble, so that a count above zero can be put down to
    // the confirm.
    QCoreApplication::processEvents();
    PaintCounter paints(&f.strip);
    QTest::mouseClick(f.button("okButton"), Qt::LeftButton);
    // Only the red bits change: 0x4501 has level 2 in the top three bits, and level 7 turns it
    // into 0xE501. Green 1 and blue 3 stay, which gives (255, 37, 110).
    QCOMPARE(f.palette->rawColour(69), ushort(0xE501));
    QVERIFY(!f.popover()->isVisible());
    QTRY_VERIFY(paints.count >= 1);
    QCOMPARE(f.strip.grab().toImage().pixelColor(cell), QColor(255, 37, 110));
}

void TestColourPalette::bubbleEmitsBeforeHidingAndHidesBeforeClosed()
{
    ColourEditorPopover popover(nullptr);
    popover.setColour(QColor(0, 0, 0), false);
    popover.showAt(QPoint(300, 300), 2);
    QVERIFY(popover.isVisible());
    // Both signals add to one list, so it records their order as well as whether the bubble was
    // visible. The comparison at the end allows exactly two emissions over both clicks: one while
    // visible, one after hiding.
    QList<bool> visibleAtEmit;
    connect(&popover, &ColourEditorPopover::colourChanged, this,
            [&] { visibleAtEmit.append(popover.isVisible()); });
    connect(&popover, &ColourEditorPopover::closed, this,
            [&] { visibleAtEmit.append(popover.isVisible()); });
    auto* ok = popover.findChild<QPushButton*>("okButton");
    auto* cancel = popover.findChild<QPushButton*>("cancelButton");
    popover.findChild<ChannelSlider*>("blueSlider")->setValue(3);
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!popover.isVisible());
    // The first click has hidden the bubble, so it is shown again for the second button.
    popover.showAt(QPoint(300, 300), 2);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!popover.isVisible());
    QCOMPARE(visibleAtEmit, (QList<bool>{true, false}));
}

void TestColourPalette::doubleClickOffTheCellsKeepsTheEdit()
{
    Fixture f(Qt::Horizontal, QSize(320, 64));
    f.doubleClick(f.strip.cellRect(5).center());
    QVERIFY(f.popover()->isVisible());
    // The indicator is no entry, so this double click must neither retarget the open bubble nor
    // close it. The confirm below still has to reach entry 5.
    f.doubleClick(QPoint(20, 20));
    QCOMPARE(f.strip.editIndex(), 5);
    QVERIFY(f.popover()->isVisible());
    f.slider("green")->setValue(6);
    QTest::mouseClick(f.button("okButton"), Qt::LeftButton);
    // Green is in bits 10 to 12. The shift binds tighter than the mask, so this reads the level
    // alone.
    QCOMPARE(f.palette->rawColour(5) >> 10 & 7, 6);
}

void TestColourPalette::anotherPaletteOrHidingClosesTheBubble()
{
    Fixture f(Qt::Horizontal, QSize(320, 64));
    f.doubleClick(f.strip.cellRect(5).center());
    // Setting the palette the strip already has must not end an edit in progress.
    f.strip.setPalette(f.palette.get());
    QVERIFY(f.popover()->isVisible());
    Palette other;
    f.strip.setPalette(&other);
    QVERIFY(!f.popover()->isVisible());

    // Goes back to the fixture's palette, which outlives the strip, before the local one is
    // destroyed at the end of the test.
    f.strip.setPalette(f.palette.get());
    f.doubleClick(f.strip.cellRect(5).center());
    QVERIFY(f.popover()->isVisible());
    f.strip.hide();
    QVERIFY(!f.popover()->isVisible());
}

void TestColourPalette::deletedPaletteIsSafe()
{
    Fixture f(Qt::Horizontal, QSize(320, 64));
    f.doubleClick(f.strip.cellRect(5).center());
    // The palette goes while the bubble is open on entry 5. A confirm, a middle click and a
    // repaint then have to cope with its absence, and the strip paints black as it does with no
    // palette.
    f.palette.reset();
    f.slider("green")->setValue(6);
    QTest::mouseClick(f.button("okButton"), Qt::LeftButton);
    QTest::mouseClick(&f.strip, Qt::MiddleButton, {}, QPoint(107, 19));
    f.strip.repaint();
    QCOMPARE(f.strip.grab().toImage().pixelColor(107, 19), QColor(Qt::black));
}

void TestColourPalette::fullRangeConfirmPaintsStripOnce()
{
    // Declared first, so it outlives the strip and the editor, which both work on it.
    Palette palette;
    palette.setStandardNext();
    ColourPalette strip(Qt::Vertical, nullptr);
    strip.setPalette(&palette);
    strip.setFixedSize(64, 320);
    strip.show();
    PaletteEditor editor(nullptr);
    editor.setPalette(&palette);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto* grid = editor.findChild<PaletteGrid*>();
    // A press in the first corner of the grid and a release near the opposite one select a long
    // range of entries.
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(254, 254));
    editor.findChild<ChannelSlider*>("redSlider")->setValue(7);
    QCoreApplication::processEvents();
    PaintCounter paints(&strip);
    QSignalSpy changes(&palette, &Palette::colourChanged);
    QTest::mouseClick(editor.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    // Each changed entry sends its own signal, over 200 in all. This makes sure the paint count
    // below is tested against a real burst.
    QVERIFY(changes.count() > 200);
    QCoreApplication::processEvents();
    // The strip may only ask for an update on each signal, which Qt merges into one paint when
    // events run. Painting at once would give a count as high as that of the signals.
    QCOMPARE(paints.count, 1);
}

QTEST_MAIN(TestColourPalette)
#include "tst_colourpalette.moc"
