/*
 * Drives a ColourSelector with synthetic mouse events and setter calls, then checks the signals it
 * sends, the indices it reports and the pixels it paints. A Fixture pairs a shown selector with a
 * palette; tests of start values, of a missing palette and of hidden use make a bare selector. The
 * positions rest on one layout: along a length of 250 the indicator takes the first 50 pixels and
 * eight cells of 25 follow, in two bands of 24 across the 48 pixel side. The index expected for a
 * cell is (bank - 1) * 16 + band * 8 + column.
 */
#include "paintcounter.h"

#include "model/palette.h"
#include "widgets/colourselector.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The 16-entry bank picker of foreground ("1") and background ("2") colours.
class TestColourSelector : public QObject
{
    Q_OBJECT

private:
    // A shown selector with a palette attached, built anew by each test that uses it, so that no
    // pick or bank carries over.
    struct Fixture
    {
        // The length runs along the orientation; the other side is left to the selector, which
        // geometryFollowsWidth expects to be 48. The default of 250 is what the pixel positions in
        // the tests are worked out for.
        explicit Fixture(Qt::Orientation orientation = Qt::Horizontal, int length = 250)
            : selector(orientation, nullptr)
        {
            palette->setStandardNext();
            selector.setPalette(palette.get());
            if (orientation == Qt::Horizontal) {
                selector.setFixedWidth(length);
            } else {
                selector.setFixedHeight(length);
            }
            // Mouse and grab tests need real geometry, so the constructor waits until the window
            // is exposed. QVERIFY leaves by a plain return on failure, which a constructor
            // permits.
            selector.show();
            QVERIFY(QTest::qWaitForWindowExposed(&selector));
        }

        // Declared before the selector, so it is destroyed after it: the selector holds a plain
        // pointer from palette.get() and must not outlive its target here.
        std::unique_ptr<Palette> palette = std::make_unique<Palette>();
        ColourSelector selector;
    };

    // The centre of the shadowed label in a cell is white, its surroundings the cell colour.
    static bool hasLabel(const QImage& image, QRect cell)
    {
        // QRect::bottom() and right() are the last pixels inside, hence the inclusive bounds:
        // QRect(50, 0, 24, 23) covers x 50 to 73 and y 0 to 22.
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                // Only exact white counts, so the answer means something only if the cell colour
                // itself is not white. The callers fill the palette with black first.
                if (image.pixelColor(x, y) == QColor(Qt::white)) {
                    return true;
                }
            }
        }
        return false;
    }

private slots:
    void geometryFollowsWidth();
    void startsOnBankOneWithSevenAndZero();
    void pressPicksEntry_data();
    void pressPicksEntry();
    void pressesOffTheCellsDoNothing_data();
    void pressesOffTheCellsDoNothing();
    void pressBeforeFirstResizeUsesCurrentSize();
    void rightPressEmitsOnlyBack();
    void doubleClickReportsEntry_data();
    void doubleClickReportsEntry();
    void doubleClickOffTheCellsDoesNothing();
    void setOffsetKeepsCellPositions();
    void setOffsetIgnoresBanksOutsideRange_data();
    void setOffsetIgnoresBanksOutsideRange();
    void settersEmitNothing();
    void noPaletteIgnoresPressesAndPaintsGrey();
    void paintsCellsIndicatorAndLabels();
    void equalPicksShowOnlyOne();
    void paletteChangedSchedulesOneRepaint();
};

// Eight cells and the indicator must fill the length without a remainder: 8 * 25 + 50 = 250 and 8
// * 31 + 52 = 300. The pixels left over by whole cell lengths go to the indicator, which is why it
// is 52 and not 48 in the upright case.
void TestColourSelector::geometryFollowsWidth()
{
    Fixture f;
    QCOMPARE(f.selector.height(), 48);
    QCOMPARE(f.selector.cellLength(), 25);
    QCOMPARE(f.selector.indicatorLength(), 50);
    Fixture upright(Qt::Vertical, 300);
    QCOMPARE(upright.selector.width(), 48);
    QCOMPARE(upright.selector.cellLength(), 31);
    QCOMPARE(upright.selector.indicatorLength(), 52);
}

void TestColourSelector::startsOnBankOneWithSevenAndZero()
{
    ColourSelector selector(Qt::Horizontal, nullptr);
    QCOMPARE(selector.bank(), 1);
    QCOMPARE(selector.foreIndex(), 7);
    QCOMPARE(selector.backIndex(), 0);
}

void TestColourSelector::pressPicksEntry_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("bank");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("index");
    // x 130 lies 80 past the indicator, and 80 / 25 gives column 3. y 30 is in the lower band,
    // which adds 8, and bank 2 starts at 16: 16 + 8 + 3 = 27.
    QTest::newRow("bank 2, lower band") << int(Qt::Horizontal) << 2 << QPoint(130, 30) << 27;
    QTest::newRow("first pixel after the indicator")
        << int(Qt::Horizontal) << 1 << QPoint(51, 0) << 0;
    // The far corner of the widget: (249 - 50) / 25 gives column 7, the lower band makes it 15,
    // and bank 16 starts at 240, so the highest index is 255.
    QTest::newRow("last cell") << int(Qt::Horizontal) << 16 << QPoint(249, 47) << 255;
    // Upright swaps the axes: y 130 picks column 3 and x 30 the second band, so bank 3 gives 32 +
    // 8 + 3 = 43.
    QTest::newRow("upright") << int(Qt::Vertical) << 3 << QPoint(30, 130) << 43;
}

void TestColourSelector::pressPicksEntry()
{
    QFETCH(int, orientation);
    QFETCH(int, bank);
    QFETCH(QPoint, position);
    QFETCH(int, index);
    Fixture f{Qt::Orientation(orientation)};
    // The bank is set before the spy is attached, so the count of 1 below can come only from the
    // press.
    f.selector.setOffset(bank);
    QSignalSpy fore(&f.selector, &ColourSelector::foreColourChanged);
    QTest::mousePress(&f.selector, Qt::LeftButton, {}, position);
    QCOMPARE(fore.count(), 1);
    QCOMPARE(fore.at(0).at(0).toInt(), index);
    QCOMPARE(f.selector.foreIndex(), index);
}

void TestColourSelector::pressesOffTheCellsDoNothing_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::newRow("indicator") << QPoint(20, 20);
    // Pixel 50 still counts as indicator although the cells are measured from 50; the first pixel
    // that picks is 51, as pressPicksEntry checks.
    QTest::newRow("indicator edge") << QPoint(50, 20);
    QTest::newRow("below") << QPoint(100, 48);
    QTest::newRow("above") << QPoint(100, -1);
    // One pixel past the widget. Without a bounds check (250 - 50) / 25 would give column 8, which
    // reads as the first cell of the lower band.
    QTest::newRow("beyond the end") << QPoint(250, 10);
    QTest::newRow("far beyond the end") << QPoint(900, 10);
}

void TestColourSelector::pressesOffTheCellsDoNothing()
{
    QFETCH(QPoint, position);
    Fixture f;
    QSignalSpy fore(&f.selector, &ColourSelector::foreColourChanged);
    QSignalSpy back(&f.selector, &ColourSelector::backColourChanged);
    QTest::mousePress(&f.selector, Qt::LeftButton, {}, position);
    // Ends the left press, so that the right press arrives as a button of its own and not on top
    // of one still held.
    QTest::mouseRelease(&f.selector, Qt::LeftButton, {}, position);
    QTest::mousePress(&f.selector, Qt::RightButton, {}, position);
    QCOMPARE(fore.count(), 0);
    QCOMPARE(back.count(), 0);
    QCOMPARE(f.selector.foreIndex(), 7);
    QCOMPARE(f.selector.backIndex(), 0);
}

// A widget that was never shown has not had its resize event yet, so a press must be worked out
// from the current size and not from lengths stored on resize. In bank 1 the position (130, 30)
// gives 8 + 3 = 11.
void TestColourSelector::pressBeforeFirstResizeUsesCurrentSize()
{
    Palette palette;
    ColourSelector selector(Qt::Horizontal, nullptr);
    selector.setPalette(&palette);
    selector.setFixedWidth(250);
    QSignalSpy fore(&selector, &ColourSelector::foreColourChanged);
    QTest::mousePress(&selector, Qt::LeftButton, {}, QPoint(130, 30));
    QCOMPARE(fore.count(), 1);
    QCOMPARE(fore.at(0).at(0).toInt(), 11);

    // A width of 20 is too short to hold any cell. Press and double click must both cope with that
    // and leave the start value 7 in place.
    ColourSelector tiny(Qt::Horizontal, nullptr);
    tiny.setPalette(&palette);
    tiny.setFixedWidth(20);
    QTest::mousePress(&tiny, Qt::LeftButton, {}, QPoint(15, 10));
    QTest::mouseDClick(&tiny, Qt::LeftButton, {}, QPoint(15, 10));
    QCOMPARE(tiny.foreIndex(), 7);
}

void TestColourSelector::rightPressEmitsOnlyBack()
{
    Fixture f;
    QSignalSpy fore(&f.selector, &ColourSelector::foreColourChanged);
    QSignalSpy back(&f.selector, &ColourSelector::backColourChanged);
    QTest::mousePress(&f.selector, Qt::RightButton, {}, QPoint(60, 10));
    QCOMPARE(fore.count(), 0);
    QCOMPARE(back.count(), 1);
    // The back index was 0 already, yet the signal is expected: a press reports its entry even
    // when the pick does not change.
    QCOMPARE(back.at(0).at(0).toInt(), 0);
    QTest::mousePress(&f.selector, Qt::RightButton, {}, QPoint(240, 40));
    QCOMPARE(back.last().at(0).toInt(), 15);
    QCOMPARE(f.selector.backIndex(), 15);
    QTest::mousePress(&f.selector, Qt::MiddleButton, {}, QPoint(100, 10));
    // The sum is still 2 from the two right presses, so the middle button has added nothing on
    // either side.
    QCOMPARE(fore.count() + back.count(), 2);
}

void TestColourSelector::doubleClickReportsEntry_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("index");
    QTest::newRow("across") << int(Qt::Horizontal) << QPoint(130, 30) << 27;
    QTest::newRow("upright") << int(Qt::Vertical) << QPoint(30, 130) << 27;
}

void TestColourSelector::doubleClickReportsEntry()
{
    QFETCH(int, orientation);
    QFETCH(QPoint, position);
    QFETCH(int, index);
    Fixture f{Qt::Orientation(orientation)};
    f.selector.setOffset(2);
    QSignalSpy spy(&f.selector, &ColourSelector::doubleClicked);
    // A simulated double click also delivers ordinary presses, so the spy watches doubleClicked
    // alone and expects it exactly once.
    QTest::mouseDClick(&f.selector, Qt::LeftButton, {}, position);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), index);
}

void TestColourSelector::doubleClickOffTheCellsDoesNothing()
{
    Fixture f;
    QSignalSpy spy(&f.selector, &ColourSelector::doubleClicked);
    for (QPoint position : {QPoint(10, 10), QPoint(50, 10), QPoint(100, 60), QPoint(400, 10)}) {
        QTest::mouseDClick(&f.selector, Qt::LeftButton, {}, position);
    }
    QCOMPARE(spy.count(), 0);
}

// A change of bank keeps the place within the bank. From 7 and 0, bank 3 gives 32 + 7 = 39 and 32.
// Index 45 is place 13 of that bank, so bank 16 gives 240 + 13 = 253, and the back pick moves to
// 240.
void TestColourSelector::setOffsetKeepsCellPositions()
{
    ColourSelector selector(Qt::Horizontal, nullptr);
    selector.setOffset(3);
    QCOMPARE(selector.bank(), 3);
    QCOMPARE(selector.foreIndex(), 39);
    QCOMPARE(selector.backIndex(), 32);
    selector.setForeIndex(45);
    selector.setOffset(16);
    QCOMPARE(selector.foreIndex(), 253);
    QCOMPARE(selector.backIndex(), 240);
}

void TestColourSelector::setOffsetIgnoresBanksOutsideRange_data()
{
    QTest::addColumn<int>("bank");
    QTest::newRow("0") << 0;
    QTest::newRow("17") << 17;
    QTest::newRow("-1") << -1;
}

void TestColourSelector::setOffsetIgnoresBanksOutsideRange()
{
    QFETCH(int, bank);
    ColourSelector selector(Qt::Horizontal, nullptr);
    // Starts from bank 2 rather than the default, so that a refused value can be told from a reset
    // to bank 1. The picks stay at 16 + 7 = 23 and 16.
    selector.setOffset(2);
    selector.setOffset(bank);
    QCOMPARE(selector.bank(), 2);
    QCOMPARE(selector.foreIndex(), 23);
    QCOMPARE(selector.backIndex(), 16);
}

void TestColourSelector::settersEmitNothing()
{
    Fixture f;
    QSignalSpy fore(&f.selector, &ColourSelector::foreColourChanged);
    QSignalSpy back(&f.selector, &ColourSelector::backColourChanged);
    QSignalSpy dbl(&f.selector, &ColourSelector::doubleClicked);
    // Bank 4 spans 48 to 63, so the indices 50 and 60 set next both lie in the shown bank.
    f.selector.setOffset(4);
    f.selector.setForeIndex(50);
    f.selector.setBackIndex(60);
    f.selector.setPalette(f.palette.get());
    QCOMPARE(fore.count() + back.count() + dbl.count(), 0);
    QCOMPARE(f.selector.foreIndex(), 50);
    QCOMPARE(f.selector.backIndex(), 60);
}

void TestColourSelector::noPaletteIgnoresPressesAndPaintsGrey()
{
    ColourSelector selector(Qt::Horizontal, nullptr);
    selector.setFixedWidth(250);
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    QSignalSpy fore(&selector, &ColourSelector::foreColourChanged);
    QSignalSpy dbl(&selector, &ColourSelector::doubleClicked);
    QTest::mousePress(&selector, Qt::LeftButton, {}, QPoint(130, 30));
    QTest::mouseDClick(&selector, Qt::LeftButton, {}, QPoint(130, 30));
    QCOMPARE(fore.count() + dbl.count(), 0);
    const QImage image = selector.grab().toImage();
    QCOMPARE(image.pixelColor(5, 5), QColor(127, 127, 127));
    QCOMPARE(image.pixelColor(130, 30), QColor(127, 127, 127));

    auto palette = std::make_unique<Palette>();
    selector.setPalette(palette.get());
    // Destroys the palette while the selector still refers to it. From here on the selector must
    // behave as if none was set: the press emits nothing and the repaint must not touch the dead
    // object.
    palette.reset();
    QTest::mousePress(&selector, Qt::LeftButton, {}, QPoint(130, 30));
    QCOMPARE(fore.count(), 0);
    selector.repaint();
}

void TestColourSelector::paintsCellsIndicatorAndLabels()
{
    Fixture f;
    // Black everywhere, so that each colour found below comes from one of the three entries set
    // next, and white only from a label.
    f.palette->fill(QColor(0, 0, 0), false);
    f.palette->setColour(7, QColor(255, 0, 0), false);
    f.palette->setColour(0, QColor(0, 0, 255), false);
    f.palette->setColour(9, QColor(0, 255, 0), false);
    const QImage image = f.selector.grab().toImage();
    // Background square 49 × 48, foreground 29 × 28 at (10, 10), cells 24 × 23.
    QCOMPARE(image.pixelColor(2, 2), QColor(0, 0, 255));
    // Last pixel of the background square; the column at x 49 right after it is already the grey
    // gap.
    QCOMPARE(image.pixelColor(48, 47), QColor(0, 0, 255));
    QCOMPARE(image.pixelColor(49, 20), QColor(127, 127, 127));
    QCOMPARE(image.pixelColor(10, 10), QColor(255, 0, 0));
    QCOMPARE(image.pixelColor(38, 37), QColor(255, 0, 0));
    QCOMPARE(image.pixelColor(39, 20), QColor(0, 0, 255));
    // Entry 9 is column 1 of the lower band. Its cell starts at x 75, y 24 and is 24 by 23, which
    // leaves a grey line at x 99; the line between the bands is y 23.
    QCOMPARE(image.pixelColor(50 + 25 + 1, 24 + 1), QColor(0, 255, 0));
    QCOMPARE(image.pixelColor(50 + 25 + 23, 24 + 22), QColor(0, 255, 0));
    QCOMPARE(image.pixelColor(50 + 25 + 24, 30), QColor(127, 127, 127));
    QCOMPARE(image.pixelColor(100, 23), QColor(127, 127, 127));
    // Foreground starts at entry 7 and background at entry 0, so these two cells carry labels and
    // entry 1 has none.
    QVERIFY(hasLabel(image, QRect(50 + 7 * 25, 0, 24, 23)));
    QVERIFY(hasLabel(image, QRect(50, 0, 24, 23)));
    QVERIFY(!hasLabel(image, QRect(50 + 25, 0, 24, 23)));
}

void TestColourSelector::equalPicksShowOnlyOne()
{
    Fixture f;
    f.palette->fill(QColor(0, 0, 0), false);
    // Both picks now fall on entry 7. Entry 0 has to lose the label it had as the starting
    // background.
    f.selector.setBackIndex(7);
    QImage image = f.selector.grab().toImage();
    QVERIFY(hasLabel(image, QRect(50 + 7 * 25, 0, 24, 23)));
    QVERIFY(!hasLabel(image, QRect(50, 0, 24, 23)));

    // "1" and "2" are told apart by their shapes: the two labels differ.
    f.selector.setBackIndex(6);
    image = f.selector.grab().toImage();
    // Both cells are black, so a difference between the copies can come only from the labels.
    const QImage one = image.copy(50 + 7 * 25, 0, 24, 23);
    const QImage two = image.copy(50 + 6 * 25, 0, 24, 23);
    QVERIFY(one != two);
}

void TestColourSelector::paletteChangedSchedulesOneRepaint()
{
    Fixture f;
    // Works off the paint events left from showing the window before the counter is attached;
    // otherwise they would be added to the count.
    QCoreApplication::processEvents();
    PaintCounter paints(&f.selector);
    // One notice for each palette entry, all sent before control returns to the event loop. They
    // must merge into a single paint, which rules out a direct repaint() for each notice.
    for (int i = 0; i < 256; ++i) {
        f.selector.paletteChanged(i, i, QColor(Qt::red));
    }
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 1);
}

QTEST_MAIN(TestColourSelector)
#include "tst_colourselector.moc"
