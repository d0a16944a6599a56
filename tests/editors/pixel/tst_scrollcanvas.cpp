/*
 * Checks the link between a canvas and its two scroll bars from both sides: moving a bar must
 * shift the canvas, and a wheel event on the canvas must move the bar. Offsets count image pixels,
 * not screen pixels, and an image pixel is drawn 16 screen pixels wide here. The frame is sized
 * and shown first, because the ranges depend on the canvas size.
 */
#include "editors/pixel/canvas.h"
#include "editors/pixel/scrollcanvas.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

// The scroll canvas keeps its two bars and the canvas offset in step.
class TestScrollCanvas : public QObject
{
    Q_OBJECT

private:
    // Finds a bar by orientation among the frame's children. The callers use the result without a
    // null check, so both bars must exist even when hidden.
    static QScrollBar* bar(ScrollCanvas& frame, Qt::Orientation orientation)
    {
        for (QScrollBar* scrollBar : frame.findChildren<QScrollBar*>()) {
            if (scrollBar->orientation() == orientation)
                return scrollBar;
        }
        return nullptr;
    }

    static void show(ScrollCanvas& frame, QSize size)
    {
        frame.resize(size);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
    }

private slots:
    void imageThatFitsHidesBothBars();
    void wideImageShowsOnlyHorizontalBar();
    void rangesReachTheLastPixel();
    void barsSetCrossedOffsets();
    void wheelMovesVerticalBar();
};

void TestScrollCanvas::imageThatFitsHidesBothBars()
{
    // At 16 screen pixels each, 8 image pixels need 128, well inside 400.
    ScrollCanvas frame(QSize(8, 8));
    show(frame, QSize(400, 400));
    QVERIFY(bar(frame, Qt::Vertical)->isHidden());
    QVERIFY(bar(frame, Qt::Horizontal)->isHidden());
    QCOMPARE(bar(frame, Qt::Vertical)->maximum(), 0);
    QCOMPARE(bar(frame, Qt::Horizontal)->maximum(), 0);
}

void TestScrollCanvas::wideImageShowsOnlyHorizontalBar()
{
    // 64 image pixels need 1024 screen pixels and overflow the width; 8 need 128 and fit the
    // height.
    ScrollCanvas frame(QSize(64, 8));
    show(frame, QSize(400, 300));
    QVERIFY(!bar(frame, Qt::Horizontal)->isHidden());
    QVERIFY(bar(frame, Qt::Vertical)->isHidden());
}

void TestScrollCanvas::rangesReachTheLastPixel()
{
    ScrollCanvas frame(QSize(64, 48));
    show(frame, QSize(400, 300));
    const QPointer<Canvas> canvas = frame.canvas();
    QScrollBar* vertical = bar(frame, Qt::Vertical);
    QScrollBar* horizontal = bar(frame, Qt::Horizontal);
    // Only whole visible pixels count. A canvas 380 wide would show 380 / 16 = 23 of them, giving
    // a maximum of 41.
    QCOMPARE(horizontal->maximum(), 64 - canvas->width() / 16);
    QCOMPARE(vertical->maximum(), 48 - canvas->height() / 16);
    horizontal->setValue(horizontal->maximum());
    vertical->setValue(vertical->maximum());
    const QRect display = canvas->displayRect();
    QCOMPARE(canvas->pixelAt(display.bottomRight()), QPoint(63, 47));
}

void TestScrollCanvas::barsSetCrossedOffsets()
{
    ScrollCanvas frame(QSize(64, 48));
    show(frame, QSize(400, 300));
    // The vertical bar sets y and the horizontal one x, each leaving the other coordinate alone.
    bar(frame, Qt::Vertical)->setValue(3);
    QCOMPARE(frame.canvas()->scrollPosition(), QPoint(0, 3));
    bar(frame, Qt::Horizontal)->setValue(4);
    QCOMPARE(frame.canvas()->scrollPosition(), QPoint(4, 3));
}

void TestScrollCanvas::wheelMovesVerticalBar()
{
    ScrollCanvas frame(QSize(64, 48));
    show(frame, QSize(400, 300));
    QScrollBar* vertical = bar(frame, Qt::Vertical);
    vertical->setValue(5);
    Canvas* canvas = frame.canvas();
    const QPoint position = canvas->displayRect().center();
    // An angle delta of 120 is one wheel notch upwards. It moves the view two rows, from 5 to 3.
    QWheelEvent event(position, canvas->mapToGlobal(position), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &event);
    QCOMPARE(canvas->scrollPosition(), QPoint(0, 3));
    QCOMPARE(vertical->value(), 3);
}

QTEST_MAIN(TestScrollCanvas)
#include "tst_scrollcanvas.moc"
