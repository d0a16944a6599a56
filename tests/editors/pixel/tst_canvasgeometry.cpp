/*
 * Checks how a Canvas places its image in the widget, turns pointer positions into image pixels,
 * and keeps zoom and scroll position within their limits. On each axis the view shows whole cells
 * only: either the full image, centred, or as many cells as fit, with the rest reached by
 * scrolling. Expected numbers follow from the widget size, image size and zoom given to the
 * fixture. Scroll positions count image pixels, while pointer positions and the display rectangle
 * count screen pixels. Input arrives as synthetic mouse, wheel and key events or through direct
 * calls.
 */
#include "editors/pixel/canvasfixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

// Geometry, zoom and scrolling of the canvas.
class TestCanvasGeometry : public QObject
{
    Q_OBJECT

private:
    // The event takes its modifiers from the application state, so a Ctrl key pressed through
    // QTest::keyPress counts here. sendEvent delivers before it returns, which is why the event
    // can live on the stack and callers can check the result directly.
    static void sendWheel(Canvas* canvas, QPoint position, QPoint angle)
    {
        QWheelEvent event(position, canvas->mapToGlobal(position), QPoint(), angle, Qt::NoButton,
                          QGuiApplication::keyboardModifiers(), Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &event);
    }

private slots:
    void layoutOfLargeImageScrolls();
    void layoutOfSmallImageCentres();
    void layoutDecidesFitPerAxis();
    void clickEditsThePixelUnderThePointer_data();
    void clickEditsThePixelUnderThePointer();
    void doubleHeightShowsWholeCells();
    void setDoubleHeightLaysOutAtOnce();
    void zoomLevelIsClamped_data();
    void zoomLevelIsClamped();
    void zoomOutKeepsScrollInsideImage();
    void scrollByClampsAndAlwaysReports();
    void arrowKeysScrollAndAreNotConsumed_data();
    void arrowKeysScrollAndAreNotConsumed();
    void modifiedArrowKeysDoNothing();
    void wheelScrollsTwoPixels();
    void wheelOutsideDisplayDoesNothing();
    void ctrlWheelZooms_data();
    void ctrlWheelZooms();
    void positionSlotsAreCrossed();
    void moveWithinOnePixelCallsNoTool();
    void pressAfterViewChangeEditsPixelUnderPointer_data();
    void pressAfterViewChangeEditsPixelUnderPointer();
    void sizeHintIsTheMagnifiedImage();
};

// The expected values fit a default zoom of 16: 1000 / 16 = 62 whole columns take 992 pixels and
// 700 / 16 = 43 rows take 688. The remaining 8 and 12 pixels are halved into the margins 4 and 6.
// The scroll limits are 256 - 62 = 194 and 192 - 43 = 149.
void TestCanvasGeometry::layoutOfLargeImageScrolls()
{
    Canvas canvas(QSize(256, 192));
    QSignalSpy values(&canvas, &Canvas::scrollValuesChanged);
    canvas.resize(1000, 700);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QVERIFY(!values.isEmpty());
    QCOMPARE(canvas.displayRect(), QRect(4, 6, 992, 688));
    // Showing the widget may lay it out more than once, so just the last report is compared.
    QCOMPARE(values.last().at(0).toInt(), 194);
    QCOMPARE(values.last().at(1).toInt(), 149);
}

// At zoom 2 the image takes 512 × 384 and fits, so the earlier scroll position must go back to (0,
// 0). The margins are (1000 - 512) / 2 = 244 and (700 - 384) / 2 = 158.
void TestCanvasGeometry::layoutOfSmallImageCentres()
{
    CanvasFixture f(QSize(256, 192), QSize(1000, 700), 16);
    f.canvas->setHorizontalPosition(10);
    f.canvas->setVerticalPosition(20);
    QSignalSpy values(f.canvas.get(), &Canvas::scrollValuesChanged);
    f.canvas->setZoomLevel(2);
    QCOMPARE(f.canvas->scrollPosition(), QPoint(0, 0));
    QCOMPARE(f.canvas->displayRect(), QRect(244, 158, 512, 384));
    QCOMPARE(values.count(), 1);
    // The reported value is the image size minus the number of cells the widget has room for: 256
    // - 1000 / 2 = -244 and 192 - 700 / 2 = -158. A negative value means that the axis does not
    // scroll.
    QCOMPARE(values.last().at(0).toInt(), -244);
    QCOMPARE(values.last().at(1).toInt(), -158);
}

// A wide, flat image: the width scrolls, the height is shown whole. Nothing lies outside
// the widget, and the horizontal range reaches the last column.
void TestCanvasGeometry::layoutDecidesFitPerAxis()
{
    CanvasFixture f(QSize(64, 8), QSize(400, 300), 8);
    QSignalSpy values(f.canvas.get(), &Canvas::scrollValuesChanged);
    f.canvas->setZoomLevel(8);
    // The width of 64 * 8 = 512 exceeds 400, so 50 columns are shown and 64 - 50 = 14 remain to
    // scroll. The height of 64 fits and is centred at (300 - 64) / 2 = 118. Its value is 8 - 300 /
    // 8 = -29, with the division rounded down to 37.
    QCOMPARE(f.canvas->displayRect(), QRect(0, 118, 400, 64));
    QCOMPARE(values.last().at(0).toInt(), 14);
    QCOMPARE(values.last().at(1).toInt(), -29);

    // setVerticalPosition sets the column. From column 14 on, the last of the 50 visible columns
    // is 14 + 49 = 63, so the click reaches the right edge of the image.
    f.canvas->setVerticalPosition(14);
    f.clickPixel(QPoint(63, 7));
    QCOMPARE(f.index(QPoint(63, 7)), 1);
}

// Widget 400 × 300, image 16 × 16; positions worked out by hand from the display area.
void TestCanvasGeometry::clickEditsThePixelUnderThePointer_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QPoint>("pixel");
    // zoom 16: display 256 × 256 at (72, 22)
    QTest::newRow("zoom 16") << 16 << QPoint(125, 69) << QPoint(3, 2);
    QTest::newRow("zoom 16 first pixel") << 16 << QPoint(72, 22) << QPoint(0, 0);
    QTest::newRow("zoom 16 last pixel") << 16 << QPoint(327, 277) << QPoint(15, 15);
    // zoom 32: display 384 × 288 at (8, 6)
    QTest::newRow("zoom 32") << 32 << QPoint(168, 134) << QPoint(5, 4);
    // This point lies one screen pixel outside the display area on both axes and still has to
    // count as the first pixel.
    QTest::newRow("zoom 32 before the display area") << 32 << QPoint(7, 5) << QPoint(0, 0);
    // zoom 1: display 16 × 16 at (192, 142)
    QTest::newRow("zoom 1") << 1 << QPoint(200, 150) << QPoint(8, 8);
    // zoom 7: display 112 × 112 at (144, 94)
    QTest::newRow("zoom 7") << 7 << QPoint(220, 171) << QPoint(10, 11);
}

void TestCanvasGeometry::clickEditsThePixelUnderThePointer()
{
    QFETCH(int, zoom);
    QFETCH(QPoint, position);
    QFETCH(QPoint, pixel);
    CanvasFixture f(QSize(16, 16), QSize(400, 300), zoom);
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    f.click(position);
    QCOMPARE(edits.count(), 1);
    const QImage after = edits.first().at(2).value<QImage>();
    // The whole image is compared, not just the target, so a click that also touched a neighbour
    // would fail. The ink is index 1 and the untouched background is 0.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            QCOMPARE(after.pixelIndex(x, y), QPoint(x, y) == pixel ? 1 : 0);
    }
}

// Doubling affects the height of a cell only: at zoom 32 it is 32 wide and 64 high. The click at
// (40, 70) is thus in column 40 / 32 = 1 and row 70 / 64 = 1.
void TestCanvasGeometry::doubleHeightShowsWholeCells()
{
    // The tile editor's arrangement: 8 × 8 at zoom 32, doubled, in 256 × 256.
    {
        CanvasFixture f(QSize(8, 8), QSize(256, 256), 32, true);
        QCOMPARE(f.canvas->cellHeight(), 64);
        QCOMPARE(f.canvas->displayRect(), QRect(0, 0, 256, 256));
        f.click(QPoint(40, 70));
        QCOMPARE(f.index(QPoint(1, 1)), 1);
    }
    // 300 pixels hold four doubled rows and a part of one: only the four are shown, so the
    // pointer at y 272 is over row 3 as drawn.
    CanvasFixture f(QSize(8, 8), QSize(300, 300), 32, true);
    // All eight columns fit, as 8 * 32 = 256, and four rows of 64 also make 256, which leaves a
    // margin of 22 on each side. For the click at (30, 272), (272 - 22) / 64 rounds down to row 3.
    QCOMPARE(f.canvas->displayRect(), QRect(22, 22, 256, 256));
    f.click(QPoint(30, 272));
    QCOMPARE(f.index(QPoint(0, 3)), 1);
}

// The height goes from 8 * 16 = 128 to 256, so the upper margin shrinks from (300 - 128) / 2 = 86
// to 22. The new layout must be in place when the setter returns, with one report of the scroll
// values.
void TestCanvasGeometry::setDoubleHeightLaysOutAtOnce()
{
    CanvasFixture f(QSize(8, 8), QSize(300, 300), 16);
    QCOMPARE(f.canvas->displayRect(), QRect(86, 86, 128, 128));
    QSignalSpy values(f.canvas.get(), &Canvas::scrollValuesChanged);
    f.canvas->setDoubleHeight(true);
    QCOMPARE(f.canvas->displayRect(), QRect(86, 22, 128, 256));
    QCOMPARE(values.count(), 1);
}

void TestCanvasGeometry::zoomLevelIsClamped_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("zoom");
    // Levels outside 1 to 64 are moved to the nearer end. Zero must not get through, since
    // positions are divided by the zoom.
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("-5") << -5 << 1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("64") << 64 << 64;
    QTest::newRow("100") << 100 << 64;
}

void TestCanvasGeometry::zoomLevelIsClamped()
{
    QFETCH(int, level);
    QFETCH(int, zoom);
    Canvas canvas(QSize(8, 8));
    canvas.setZoomLevel(level);
    QCOMPARE(canvas.zoomLevel(), zoom);
}

void TestCanvasGeometry::zoomOutKeepsScrollInsideImage()
{
    CanvasFixture f(QSize(256, 192), QSize(1000, 700), 16);
    // Scrolls to the far corner, where a lower zoom matters most: more cells become visible, so
    // the old position (194, 149) would lie beyond the new limits 256 - 125 = 131 and 192 - 87 =
    // 105. The position has to follow the limits down.
    f.canvas->scrollBy(QPoint(-1000, -1000));
    QCOMPARE(f.canvas->scrollPosition(), QPoint(194, 149));
    QSignalSpy values(f.canvas.get(), &Canvas::scrollValuesChanged);
    f.canvas->setZoomLevel(8);
    // 1000 / 8 = 125 columns and 696 / 8 = 87 rows are visible.
    QCOMPARE(values.last().at(0).toInt(), 131);
    QCOMPARE(values.last().at(1).toInt(), 105);
    QCOMPARE(f.canvas->scrollPosition(), QPoint(131, 105));
}

void TestCanvasGeometry::scrollByClampsAndAlwaysReports()
{
    CanvasFixture f(QSize(256, 192), QSize(1000, 700), 16);
    f.canvas->setVerticalPosition(1);
    QSignalSpy positions(f.canvas.get(), &Canvas::scrollPositionChanged);
    // From (1, 0) this asks for (-1, -2), and both axes stop at 0. The signal must carry the
    // clamped position, not the one asked for.
    f.canvas->scrollBy(QPoint(2, 2));
    QCOMPARE(f.canvas->scrollPosition(), QPoint(0, 0));
    QCOMPARE(positions.count(), 1);
    QCOMPARE(positions.first().at(0).toPoint(), QPoint(0, 0));

    f.canvas->scrollBy(QPoint(-3, -5));
    QCOMPARE(f.canvas->scrollPosition(), QPoint(3, 5));
    f.canvas->scrollBy(QPoint(-500, -500));
    QCOMPARE(f.canvas->scrollPosition(), QPoint(194, 149));
}

void TestCanvasGeometry::arrowKeysScrollAndAreNotConsumed_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("scroll");
    // Starting from (5, 5).
    QTest::newRow("left") << int(Qt::Key_Left) << QPoint(4, 5);
    QTest::newRow("up") << int(Qt::Key_Up) << QPoint(5, 4);
    QTest::newRow("right") << int(Qt::Key_Right) << QPoint(6, 5);
    QTest::newRow("down") << int(Qt::Key_Down) << QPoint(5, 6);
}

// scrollByKey returns false even though it has scrolled, so its caller can still pass the key on.
// The event goes in by a direct call, which makes the test independent of keyboard focus.
void TestCanvasGeometry::arrowKeysScrollAndAreNotConsumed()
{
    QFETCH(int, key);
    QFETCH(QPoint, scroll);
    CanvasFixture f(QSize(256, 192), QSize(1000, 700), 16);
    f.canvas->setVerticalPosition(5);
    f.canvas->setHorizontalPosition(5);
    QSignalSpy positions(f.canvas.get(), &Canvas::scrollPositionChanged);
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QVERIFY(!f.canvas->scrollByKey(&event));
    QCOMPARE(f.canvas->scrollPosition(), scroll);
    QCOMPARE(positions.count(), 1);
}

void TestCanvasGeometry::modifiedArrowKeysDoNothing()
{
    CanvasFixture f(QSize(256, 192), QSize(1000, 700), 16);
    // Puts the view on row 5, so that Up has room to move. On row 0 a wrongly accepted Shift+Up
    // would leave the position unchanged and go unnoticed there.
    f.canvas->setHorizontalPosition(5);
    QSignalSpy positions(f.canvas.get(), &Canvas::scrollPositionChanged);
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Up, Qt::ShiftModifier);
    QVERIFY(!f.canvas->scrollByKey(&shifted));
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QVERIFY(!f.canvas->scrollByKey(&other));
    QCOMPARE(f.canvas->scrollPosition(), QPoint(0, 5));
    QCOMPARE(positions.count(), 0);

    // The last scrollable row: Down changes nothing but still reports.
    f.canvas->setHorizontalPosition(149);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    f.canvas->scrollByKey(&down);
    QCOMPARE(f.canvas->scrollPosition(), QPoint(0, 149));
    QCOMPARE(positions.count(), 1);
}

void TestCanvasGeometry::wheelScrollsTwoPixels()
{
    CanvasFixture f(QSize(256, 192), QSize(1000, 700), 16);
    f.canvas->setHorizontalPosition(10);
    f.canvas->setVerticalPosition(10);
    sendWheel(f.canvas.get(), QPoint(500, 350), QPoint(0, 120));
    QCOMPARE(f.canvas->scrollPosition(), QPoint(10, 8));
    // The step depends on the sign of the angle and not on its size: -15 and -240 both move the
    // view by two pixels, from (10, 8) to (12, 10).
    sendWheel(f.canvas.get(), QPoint(500, 350), QPoint(-15, -240));
    QCOMPARE(f.canvas->scrollPosition(), QPoint(12, 10));
}

void TestCanvasGeometry::wheelOutsideDisplayDoesNothing()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 8);
    QSignalSpy positions(f.canvas.get(), &Canvas::scrollPositionChanged);
    sendWheel(f.canvas.get(), QPoint(5, 5), QPoint(0, 120));
    // The whole image fits, so the position could not change in any case. The signal count is the
    // real check, because a scroll that gets nowhere would still be reported.
    QCOMPARE(positions.count(), 0);
}

void TestCanvasGeometry::ctrlWheelZooms_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<int>("result");
    QTest::newRow("down at 1") << 1 << QPoint(0, -120) << 1;
    QTest::newRow("down at 8") << 8 << QPoint(0, -120) << 6;
    QTest::newRow("up at 8") << 8 << QPoint(0, 120) << 10;
    QTest::newRow("up at 63") << 63 << QPoint(0, 120) << 64;
    // There is no vertical angle in this row, and anything but an upward turn counts as zooming
    // out.
    QTest::newRow("sideways zooms out") << 8 << QPoint(120, 0) << 6;
}

void TestCanvasGeometry::ctrlWheelZooms()
{
    QFETCH(int, zoom);
    QFETCH(QPoint, angle);
    QFETCH(int, result);
    CanvasFixture f(QSize(256, 192), QSize(1000, 700), zoom);
    QTest::keyPress(f.canvas.get(), Qt::Key_Control, Qt::ControlModifier);
    // Makes sure that the simulated key has reached the application state, from which sendWheel
    // reads it. Otherwise the wheel would scroll, and the failure would point to the wrong place.
    QVERIFY(QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
    QSignalSpy values(f.canvas.get(), &Canvas::scrollValuesChanged);
    sendWheel(f.canvas.get(), f.canvas->displayRect().center(), angle);
    // Releases Ctrl before the comparisons, as a failing QCOMPARE leaves the function at once and
    // the key would stay down for the rows and tests that follow.
    QTest::keyRelease(f.canvas.get(), Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(f.canvas->zoomLevel(), result);
    QCOMPARE(values.count(), 1);
}

// setHorizontalPosition sets the row and setVerticalPosition the column. Neither sends
// scrollPositionChanged, unlike scrollBy, so a scroll bar driving these slots gets no echo through
// that signal. Other tests here rely on the crossing when they prepare a position.
void TestCanvasGeometry::positionSlotsAreCrossed()
{
    CanvasFixture f(QSize(256, 192), QSize(1000, 700), 16);
    QSignalSpy positions(f.canvas.get(), &Canvas::scrollPositionChanged);
    f.canvas->setHorizontalPosition(5);
    QCOMPARE(f.canvas->scrollPosition(), QPoint(0, 5));
    f.canvas->setVerticalPosition(7);
    QCOMPARE(f.canvas->scrollPosition(), QPoint(7, 5));
    QCOMPARE(positions.count(), 0);
}

void TestCanvasGeometry::moveWithinOnePixelCallsNoTool()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    // display 256 × 256 at (72, 22): (80, 30) and (86, 36) lie in pixel (0, 0).
    QTest::mouseMove(f.canvas.get(), QPoint(80, 30));
    QCOMPARE(f.canvas->hoverPixel(), QPoint(0, 0));
    QTest::mouseMove(f.canvas.get(), QPoint(100, 30));
    QCOMPARE(f.canvas->hoverPixel(), QPoint(1, 0));
    // The stroke starts in pixel (1, 0), so the next move enters (0, 0) as a new pixel and plots
    // it.
    QTest::mousePress(f.canvas.get(), Qt::LeftButton, {}, QPoint(100, 30));
    QTest::mouseMove(f.canvas.get(), QPoint(80, 30));
    QCOMPARE(f.index(QPoint(0, 0)), 1);
    // Erase the pixel behind the tool's back: a move inside it must not plot it again.
    f.canvas->layer2Image()->erase(QPoint(0, 0));
    QTest::mouseMove(f.canvas.get(), QPoint(86, 36));
    QCOMPARE(f.index(QPoint(0, 0)), 0);
    QTest::mouseRelease(f.canvas.get(), Qt::LeftButton, {}, QPoint(86, 36));
}

// The view moves under a pointer that stays still, so no move event tells the canvas: the
// press itself must decide the pixel. 32 × 32 at zoom 16 in 400 × 300: display (0, 6, 400,
// 288); the pointer at (88, 94) is over pixel (5, 5).
void TestCanvasGeometry::pressAfterViewChangeEditsPixelUnderPointer_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QPoint>("pixel");
    // Scrolled by two rows: (5, 7).
    QTest::newRow("scrolled") << 0 << QPoint(5, 7);
    // Zoom 8: display 256 × 256 at (72, 22), so (88, 94) is over ((88-72)/8, (94-22)/8).
    QTest::newRow("zoomed") << 1 << QPoint(2, 9);
}

void TestCanvasGeometry::pressAfterViewChangeEditsPixelUnderPointer()
{
    QFETCH(int, change);
    QFETCH(QPoint, pixel);
    CanvasFixture f(QSize(32, 32), QSize(400, 300), 16);
    QCOMPARE(f.canvas->displayRect(), QRect(0, 6, 400, 288));
    const QPoint position(88, 94);
    // From elsewhere first: the pointer may still stand there from an earlier row.
    QTest::mouseMove(f.canvas.get(), QPoint(200, 200));
    QTest::mouseMove(f.canvas.get(), position);
    QCOMPARE(f.canvas->hoverPixel(), QPoint(5, 5));
    // The view changes without any mouse event, so the hover pixel remembered from the last move
    // is out of date when the press comes.
    if (change == 0)
        f.canvas->scrollBy(QPoint(0, -2));
    else
        f.canvas->setZoomLevel(8);
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    QTest::mousePress(f.canvas.get(), Qt::LeftButton, {}, position);
    QTest::mouseRelease(f.canvas.get(), Qt::LeftButton, {}, position);
    QCOMPARE(edits.count(), 1);
    const QImage after = edits.first().at(2).value<QImage>();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            QCOMPARE(after.pixelIndex(x, y), QPoint(x, y) == pixel ? 1 : 0);
    }
}

// The hint is the image size times the zoom, 16 * 4 = 64 by 8 * 4 = 32, and double height doubles
// the second figure only.
void TestCanvasGeometry::sizeHintIsTheMagnifiedImage()
{
    Canvas canvas(QSize(16, 8));
    canvas.setZoomLevel(4);
    QCOMPARE(canvas.sizeHint(), QSize(64, 32));
    canvas.setDoubleHeight(true);
    QCOMPARE(canvas.sizeHint(), QSize(64, 64));
}

QTEST_MAIN(TestCanvasGeometry)
#include "tst_canvasgeometry.moc"
