/*
 * Drives a Canvas with QTest mouse events and checks which pixels change and which signals are
 * emitted. Each tool test selects a mode, attaches QSignalSpy objects, clicks or drags through
 * CanvasFixture, then inspects the spies and the image. The central signal is edited, which stands
 * for one undoable step and carries the images before and after. Spies are attached after the
 * setup they should not count, so the order of setup, spy and mouse events matters. Ink is index 1
 * and paper index 0 unless a test sets them.
 */
#include "editors/pixel/canvasfixture.h"

#include "editors/pixel/canvasclipboard.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

using PointList = QList<QPoint>;

// The canvas tools driven by synthetic mouse events. Unless a test says otherwise the image
// is 16 × 16 at zoom 16 in a 400 × 300 widget (display area at (72, 22)).
class TestCanvasTools : public QObject
{
    Q_OBJECT

private:
    static QImage blank(QSize size = QSize(16, 16)) { return filledImage(size, 0); }

    // Every pixel of the image is 0 except the listed ones, which hold index.
    static void compareOnly(const QImage& image, const PointList& set, int index)
    {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // An empty set demands 0 everywhere, and index is then not used.
                const int expected = set.contains(QPoint(x, y)) ? index : 0;
                // QFAIL returns from this helper only: the test is marked as failed, but the
                // calling function runs on.
                if (image.pixelIndex(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, not %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(image.pixelIndex(x, y))
                                         .arg(expected)));
            }
        }
    }

private slots:
    void drawClickPlotsOnePixelAsOneStep();
    void drawClickOnInkMakesNoStep();
    void drawStrokeWritesOnlyEnteredPixels();
    void drawWithRightButtonErasesToPaper();
    void drawSecondButtonKeepsOneStep();
    void blankPaletteStillRecordsEdits();
    void shapesCommitOneStep_data();
    void shapesCommitOneStep();
    void shapePreviewShowsWhileDragging();
    void shapeFromOutsideShowsNothingButCommits();
    void shapeWithTwoButtonsCommitsOnce();
    void fillWithLeftButton();
    void fillThatChangesNothingMakesNoStep();
    void fillWithBothButtonsEndsInPaper();
    void pickSetsInkOrPaper();
    void pickOutsideImageDoesNothing();
    void pasteToolStaysCurrentAndPastesAgain();
    void selectToolRightClickOpensMenuOnSelection();
    void toolsSetTheirCursor_data();
    void toolsSetTheirCursor();
};

void TestCanvasTools::drawClickPlotsOnePixelAsOneStep()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    // The checks below read four arguments of edited: 0 is the step's text, 1 the image before, 2
    // the image after and 3 the merge kind.
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    QSignalSpy changes(f.canvas.get(), &Canvas::imageChanged);
    f.clickPixel(QPoint(3, 4));
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edits.first().at(0).toString(), QStringLiteral("Draw"));
    compareOnly(edits.first().at(1).value<QImage>(), {}, 1);
    compareOnly(edits.first().at(2).value<QImage>(), {QPoint(3, 4)}, 1);
    QCOMPARE(edits.first().at(3).value<PixelEditCommand::Kind>(), PixelEditCommand::NoMerge);
    // Press and release together announce a single image change.
    QCOMPARE(changes.count(), 1);
}

void TestCanvasTools::drawClickOnInkMakesNoStep()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    // The image already holds the default ink, so the click writes the value that is there and
    // there is nothing to undo. The spy comes after setImage, which keeps the setup out of the
    // count.
    f.canvas->setImage(filledImage(QSize(16, 16), 1));
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    f.clickPixel(QPoint(3, 4));
    QCOMPARE(edits.count(), 0);
}

void TestCanvasTools::drawStrokeWritesOnlyEnteredPixels()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    // QTest's press sends no move of its own, so the pointer is first brought to the starting
    // pixel, as a real mouse would be.
    QTest::mouseMove(f.canvas.get(), f.centreOf(QPoint(1, 1)));
    QTest::mousePress(f.canvas.get(), Qt::LeftButton, {}, f.centreOf(QPoint(1, 1)));
    QTest::mouseMove(f.canvas.get(), f.centreOf(QPoint(2, 1)));
    // A fast jump leaves a gap: nothing joins (2, 1) to (5, 1).
    QTest::mouseMove(f.canvas.get(), f.centreOf(QPoint(5, 1)));
    QTest::mouseRelease(f.canvas.get(), Qt::LeftButton, {}, f.centreOf(QPoint(5, 1)));
    // One press, two moves and one release make a single step, however many pixels were written.
    QCOMPARE(edits.count(), 1);
    compareOnly(f.canvas->image(), {QPoint(1, 1), QPoint(2, 1), QPoint(5, 1)}, 1);
}

void TestCanvasTools::drawWithRightButtonErasesToPaper()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    f.canvas->setImage(filledImage(QSize(16, 16), 3));
    // Image 3, ink 1 and paper 9 all differ, so the final index tells which of them was written.
    f.canvas->setPaper(9);
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    f.clickPixel(QPoint(6, 2), Qt::RightButton);
    QCOMPARE(edits.count(), 1);
    QCOMPARE(f.index(QPoint(6, 2)), 9);
    QCOMPARE(f.index(QPoint(5, 2)), 3);
}

// A second button pressed during a stroke must not cut the stroke's start out of its step.
void TestCanvasTools::drawSecondButtonKeepsOneStep()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    QTest::mouseMove(f.canvas.get(), f.centreOf(QPoint(1, 1)));
    QTest::mousePress(f.canvas.get(), Qt::LeftButton, {}, f.centreOf(QPoint(1, 1)));
    QTest::mouseMove(f.canvas.get(), f.centreOf(QPoint(2, 1)));
    // Presses the right button in mid-stroke, when (1, 1) and (2, 1) are already drawn but the
    // left button is still down.
    QTest::mousePress(f.canvas.get(), Qt::RightButton, {}, f.centreOf(QPoint(2, 1)));
    QTest::mouseRelease(f.canvas.get(), Qt::RightButton, {}, f.centreOf(QPoint(2, 1)));
    QTest::mouseRelease(f.canvas.get(), Qt::LeftButton, {}, f.centreOf(QPoint(2, 1)));
    QCOMPARE(edits.count(), 1);
    // The before image has to be blank. A copy taken again at the second press would already hold
    // the drawn pixels, and undoing the step would leave them behind.
    compareOnly(edits.first().at(1).value<QImage>(), {}, 1);
    // (2, 1) must still hold ink, so the right press may not write paper over it.
    compareOnly(edits.first().at(2).value<QImage>(), {QPoint(1, 1), QPoint(2, 1)}, 1);
}

// With every entry black, indices 0 and 1 look alike: the edit is still real.
void TestCanvasTools::blankPaletteStillRecordsEdits()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    // Declared after the fixture and so destroyed before it: the canvas outlives this palette.
    Palette blankPalette;
    f.canvas->setPalette(&blankPalette);
    f.canvas->setImage(blank());
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    // Comparing the images by colour would find no difference here; the change has to be detected
    // from the indices.
    f.clickPixel(QPoint(3, 3));
    QCOMPARE(edits.count(), 1);
    // The scroll displaces one ink pixel among zeros, again visible in the indices alone, and it
    // counts as a step of its own.
    f.canvas->setMode(Brimlark::Ui::MoveLeft, false);
    QCOMPARE(edits.count(), 2);
    QCOMPARE(edits.last().at(0).toString(), QStringLiteral("Scroll"));
}

void TestCanvasTools::shapesCommitOneStep_data()
{
    // Tool and button travel through the table as int and are cast back to their enums in the
    // test.
    QTest::addColumn<int>("tool");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<PointList>("pixels");

    using namespace Brimlark::Ui;
    // The line climbs one row in two columns. At x 3 and 5 the exact y is 2.5 and 3.5, and the
    // expected pixels take the smaller row, 2 and 3.
    QTest::newRow("line") << int(Line) << QPoint(2, 2) << QPoint(6, 4) << int(Qt::LeftButton)
                          << "Line" << PointList{{2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}};
    // Shapes differ from the Draw tool here: the right button writes ink, not paper.
    QTest::newRow("line, right button draws in ink")
        << int(Line) << QPoint(0, 0) << QPoint(3, 3) << int(Qt::RightButton) << "Line"
        << PointList{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    // Both corners belong to the rectangle: dragging from (5, 5) to (2, 1) covers x 2 to 5 and y 1
    // to 5, 20 pixels, whichever corner comes first.
    PointList filled;
    for (int y = 1; y <= 5; ++y) {
        for (int x = 2; x <= 5; ++x)
            filled << QPoint(x, y);
    }
    QTest::newRow("filled rectangle, corners reversed")
        << int(RectangleFill) << QPoint(5, 5) << QPoint(2, 1) << int(Qt::LeftButton)
        << "Filled Rectangle" << filled;
    // Keeps the pixels on an outer row or column: 20 less the 2 × 3 interior leaves 14.
    PointList outline;
    for (const QPoint& p : filled) {
        if (p.x() == 2 || p.x() == 5 || p.y() == 1 || p.y() == 5)
            outline << p;
    }
    QTest::newRow("rectangle outline") << int(Rectangle) << QPoint(5, 5) << QPoint(2, 1)
                                       << int(Qt::LeftButton) << "Rectangle" << outline;
    // The drag gives the corners of the bounding box, not a centre and radius. In a 5 × 5 box the
    // circle takes the middle three pixels of each side and leaves the corners out.
    QTest::newRow("circle") << int(Circle) << QPoint(4, 4) << QPoint(0, 0) << int(Qt::LeftButton)
                            << "Circle"
                            << PointList{{1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}, {0, 3},
                                         {4, 1}, {4, 2}, {4, 3}, {1, 4}, {2, 4}, {3, 4}};
}

void TestCanvasTools::shapesCommitOneStep()
{
    QFETCH(int, tool);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, button);
    QFETCH(QString, text);
    QFETCH(PointList, pixels);
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    f.canvas->setMode(Brimlark::ToolButton(tool), true);
    QCOMPARE(f.canvas->mode(), Brimlark::ToolButton(tool));
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    QSignalSpy changes(f.canvas.get(), &Canvas::imageChanged);
    f.dragPixels(from, to, Qt::MouseButton(button));
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edits.first().at(0).toString(), text);
    QCOMPARE(edits.first().at(3).value<PixelEditCommand::Kind>(), PixelEditCommand::NoMerge);
    // The moves during the drag must not announce a change; only the commit does.
    QCOMPARE(changes.count(), 1);
    compareOnly(f.canvas->image(), pixels, 1);
    // The points are reset, so no preview is left behind.
    QCOMPARE(f.canvas->pressPixel(), QPoint(-1, -1));
    QCOMPARE(f.canvas->currentPixel(), QPoint(-1, -1));
}

void TestCanvasTools::shapePreviewShowsWhileDragging()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    f.canvas->setMode(Brimlark::Ui::Line, true);
    const QRgb inkColour = f.palette->colorTable().at(1);
    const QRgb paperColour = f.palette->colorTable().at(0);
    QTest::mouseMove(f.canvas.get(), f.centreOf(QPoint(2, 2)));
    QTest::mousePress(f.canvas.get(), Qt::LeftButton, {}, f.centreOf(QPoint(2, 2)));
    QTest::mouseMove(f.canvas.get(), f.centreOf(QPoint(6, 4)));
    // grab() paints the widget at once, so the preview can be read while the button is still held
    // down.
    const QImage shown = f.canvas->grab().toImage();
    // The line from (2, 2) to (6, 4) passes through (4, 3) and leaves (4, 2) alone.
    QCOMPARE(shown.pixel(f.centreOf(QPoint(4, 3))), inkColour);
    QCOMPARE(shown.pixel(f.centreOf(QPoint(4, 2))), paperColour);
    // The preview never touches the edited image.
    QCOMPARE(f.index(QPoint(4, 3)), 0);
    QTest::mouseRelease(f.canvas.get(), Qt::LeftButton, {}, f.centreOf(QPoint(6, 4)));
    QCOMPARE(f.index(QPoint(4, 3)), 1);
}

void TestCanvasTools::shapeFromOutsideShowsNothingButCommits()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    f.canvas->setMode(Brimlark::Ui::Line, true);
    const QRgb paperColour = f.palette->colorTable().at(0);
    // (10, 62) maps to pixel (-3, 2), left of the image.
    QTest::mouseMove(f.canvas.get(), QPoint(10, 62));
    QTest::mousePress(f.canvas.get(), Qt::LeftButton, {}, QPoint(10, 62));
    // The display starts at x 72, so (10 - 72) / 16 is -3.875, rounded toward zero to -3. A press
    // outside the image is kept as it is, not clamped to the edge.
    QCOMPARE(f.canvas->pressPixel(), QPoint(-3, 2));
    QTest::mouseMove(f.canvas.get(), f.centreOf(QPoint(6, 4)));
    const QImage shown = f.canvas->grab().toImage();
    // Both sampled pixels lie on the line that the release will commit, yet they still show paper:
    // no preview appears for a press outside the image.
    QCOMPARE(shown.pixel(f.centreOf(QPoint(6, 4))), paperColour);
    QCOMPARE(shown.pixel(f.centreOf(QPoint(0, 3))), paperColour);
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    QTest::mouseRelease(f.canvas.get(), Qt::LeftButton, {}, f.centreOf(QPoint(6, 4)));
    QCOMPARE(edits.count(), 1);
    // The line starts at (-3, 2) and only its part inside the image is written. At x 0 the exact y
    // is 2.67, giving row 3; at x 4 it is 3.56, giving row 4.
    compareOnly(f.canvas->image(), {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 4}, {5, 4}, {6, 4}}, 1);
}

// The second release ends a press already handled: it must not commit a shape from the
// reset points at (-1, -1).
void TestCanvasTools::shapeWithTwoButtonsCommitsOnce()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    f.canvas->setMode(Brimlark::Ui::Line, true);
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    QTest::mouseMove(f.canvas.get(), f.centreOf(QPoint(2, 2)));
    QTest::mousePress(f.canvas.get(), Qt::LeftButton, {}, f.centreOf(QPoint(2, 2)));
    // Same pixel as the first press, so both buttons agree on the line's starting point.
    QTest::mousePress(f.canvas.get(), Qt::RightButton, {}, f.centreOf(QPoint(2, 2)));
    QTest::mouseMove(f.canvas.get(), f.centreOf(QPoint(6, 4)));
    // This release ends the drag at (6, 4) while the left button is still down.
    QTest::mouseRelease(f.canvas.get(), Qt::RightButton, {}, f.centreOf(QPoint(6, 4)));
    QTest::mouseRelease(f.canvas.get(), Qt::LeftButton, {}, f.centreOf(QPoint(6, 4)));
    QCOMPARE(edits.count(), 1);
    compareOnly(f.canvas->image(), {{2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}}, 1);
}

void TestCanvasTools::fillWithLeftButton()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    f.canvas->setMode(Brimlark::Ui::Fill, true);
    f.canvas->setInk(4);
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    // The blank image is one connected region of index 0, so a single click has to reach all 256
    // pixels.
    f.clickPixel(QPoint(8, 8));
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edits.first().at(0).toString(), QStringLiteral("Fill"));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            QCOMPARE(f.index(QPoint(x, y)), 4);
    }
}

void TestCanvasTools::fillThatChangesNothingMakesNoStep()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    f.canvas->setMode(Brimlark::Ui::Fill, true);
    // The region already holds the default ink, so filling it changes no index.
    f.canvas->setImage(filledImage(QSize(16, 16), 1));
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    f.clickPixel(QPoint(8, 8));
    QCOMPARE(edits.count(), 0);
}

void TestCanvasTools::fillWithBothButtonsEndsInPaper()
{
    CanvasFixture f(QSize(8, 8), QSize(400, 300), 16);
    // Column 3 is a wall of index 5 with one ink pixel at (3, 7) touching the left region.
    QImage image = blank(QSize(8, 8));
    for (int y = 0; y < 8; ++y)
        image.setPixel(3, y, 5);
    // This pixel shows that both fills ran, and in which order. The left press turns columns 0 to
    // 2 into ink 1, which joins them to (3, 7); the right press then floods that enlarged region
    // with paper 2. Without the first fill, (3, 7) would keep its 1.
    image.setPixel(3, 7, 1);
    f.canvas->setImage(image);
    f.canvas->setMode(Brimlark::Ui::Fill, true);
    f.canvas->setPaper(2);
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    const QPoint at = f.centreOf(QPoint(1, 1));
    QTest::mouseMove(f.canvas.get(), at);
    QTest::mousePress(f.canvas.get(), Qt::LeftButton, {}, at);
    QTest::mousePress(f.canvas.get(), Qt::RightButton, {}, at);
    QTest::mouseRelease(f.canvas.get(), Qt::RightButton, {}, at);
    QTest::mouseRelease(f.canvas.get(), Qt::LeftButton, {}, at);
    // Two fills within one overlapping press still make one step.
    QCOMPARE(edits.count(), 1);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The left region becomes paper, the wall keeps 5, and the right side, cut off by the
            // wall, stays 0.
            int expected = x < 3 ? 2 : x == 3 ? 5 : 0;
            if (x == 3 && y == 7)
                expected = 2;
            QCOMPARE(f.index(QPoint(x, y)), expected);
        }
    }
}

void TestCanvasTools::pickSetsInkOrPaper()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    QImage image = blank();
    image.setPixel(2, 2, 42);
    image.setPixel(3, 3, 17);
    f.canvas->setImage(image);
    f.canvas->setMode(Brimlark::Ui::Pick, true);
    QSignalSpy fore(f.canvas.get(), &Canvas::foregroundPicked);
    QSignalSpy back(f.canvas.get(), &Canvas::backgroundPicked);
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);

    f.clickPixel(QPoint(2, 2));
    QCOMPARE(fore.count(), 1);
    QCOMPARE(fore.first().at(0).toInt(), 42);
    QCOMPARE(f.canvas->ink(), 42);
    // A picked ink must also reach the canvas's layer2Image, not just the canvas's own ink().
    QCOMPARE(f.canvas->layer2Image()->ink(), 42);
    QCOMPARE(back.count(), 0);

    f.clickPixel(QPoint(3, 3), Qt::RightButton);
    QCOMPARE(back.count(), 1);
    QCOMPARE(back.first().at(0).toInt(), 17);
    QCOMPARE(f.canvas->paper(), 17);
    // Still one from the earlier left click: picking paper must not report a foreground colour,
    // and picking never makes an edit.
    QCOMPARE(fore.count(), 1);
    QCOMPARE(edits.count(), 0);
}

void TestCanvasTools::pickOutsideImageDoesNothing()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    f.canvas->setMode(Brimlark::Ui::Pick, true);
    QSignalSpy fore(f.canvas.get(), &Canvas::foregroundPicked);
    // x 20 is left of the display area, which starts at x 72, so there is no pixel to pick and the
    // ink keeps its default 1.
    f.click(QPoint(20, 150));
    QCOMPARE(fore.count(), 0);
    QCOMPARE(f.canvas->ink(), 1);
}

void TestCanvasTools::pasteToolStaysCurrentAndPastesAgain()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    // The record carries the canvas palette's own id, so this is a paste within the same palette.
    putRecord(filledImage(QSize(2, 2), 7), f.palette->id());
    f.canvas->setMode(Brimlark::Ui::Paste, true);
    QCOMPARE(f.canvas->mode(), Brimlark::Ui::Paste);

    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    // A 2 × 2 image centred on (5, 5) covers (4..5, 4..5).
    f.clickPixel(QPoint(5, 5));
    f.clickPixel(QPoint(10, 10));
    QCOMPARE(edits.count(), 2);
    QCOMPARE(edits.first().at(0).toString(), QStringLiteral("Paste"));
    QCOMPARE(f.canvas->mode(), Brimlark::Ui::Paste);
    // The second paste, centred on (10, 10), covers 9 to 10 each way and does not touch the first.
    PointList pasted{{4, 4}, {5, 4}, {4, 5}, {5, 5}, {9, 9}, {10, 9}, {9, 10}, {10, 10}};
    compareOnly(f.canvas->image(), pasted, 7);
}

void TestCanvasTools::selectToolRightClickOpensMenuOnSelection()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    f.canvas->setImage(filledImage(QSize(16, 16), 3));
    f.canvas->setMode(Brimlark::Ui::Select, true);
    f.dragPixels(QPoint(2, 2), QPoint(5, 5));
    // The release pixel is not part of the selection: dragging from 2 to 5 selects 2 to 4. The
    // shape tools, by contrast, include it.
    QCOMPARE(f.canvas->selectedRect(), QRect(2, 2, 3, 3));

    // The menu blocks until closed: act on it from inside its own event loop.
    QStringList texts;
    QTimer poll;
    // The timer has to run before the click, because the click returns only after the menu has
    // closed. The references captured here stay valid for that reason too.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before acting, so that no later tick triggers the action a second time.
        poll.stop();
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        // Position 7 counts the separators: Cut is 0, the first separator 3, the second 6, Erase
        // 7.
        menu->actions().at(7)->trigger();
        // trigger() does not close a menu. Without this call its event loop would go on and the
        // click would never return.
        menu->close();
    });
    poll.start(10);
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    // The right press leaves the band alone; the menu acts on it.
    f.clickPixel(QPoint(12, 12), Qt::RightButton);
    QCOMPARE(texts, QStringList({"Cut", "Copy", "Paste", "-", "Select All", "Select None", "-",
                                 "Erase", "Fill"}));
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edits.first().at(0).toString(), QStringLiteral("Erase"));
    QCOMPARE(f.index(QPoint(3, 3)), 0);
    // (5, 5) is just outside the selection and keeps its 3, while (3, 3) inside it was erased.
    QCOMPARE(f.index(QPoint(5, 5)), 3);
}

void TestCanvasTools::toolsSetTheirCursor_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QPoint>("hotSpot");
    using namespace Brimlark::Ui;
    // Standard cursor shapes leave the hot spot empty, as the test compares it for bitmap cursors
    // only.
    QTest::newRow("draw") << int(Draw) << int(Qt::CrossCursor) << QPoint();
    QTest::newRow("line") << int(Line) << int(Qt::CrossCursor) << QPoint();
    QTest::newRow("select") << int(Select) << int(Qt::ArrowCursor) << QPoint();
    QTest::newRow("fill") << int(Fill) << int(Qt::BitmapCursor) << QPoint(29, 26);
    QTest::newRow("pick") << int(Pick) << int(Qt::BitmapCursor) << QPoint(5, 28);
}

void TestCanvasTools::toolsSetTheirCursor()
{
    QFETCH(int, tool);
    QFETCH(int, shape);
    QFETCH(QPoint, hotSpot);
    Canvas canvas(QSize(8, 8));
    // A new canvas has no cursor of its own until a tool is chosen.
    QVERIFY(!canvas.testAttribute(Qt::WA_SetCursor));
    canvas.setMode(Brimlark::ToolButton(tool), true);
    QCOMPARE(int(canvas.cursor().shape()), shape);
    if (shape == Qt::BitmapCursor) {
        QCOMPARE(canvas.cursor().hotSpot(), hotSpot);
        QCOMPARE(canvas.cursor().pixmap().size(), QSize(32, 32));
    }
}

QTEST_MAIN(TestCanvasTools)
#include "tst_canvastools.moc"
