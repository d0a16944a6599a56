/*
 * Drives a Canvas through its tool buttons, slots, context menu and simulated mouse, then checks
 * the resulting pixels together with the signals sent on the way. Signal spies are attached after
 * the set-up, so their counts cover just the step under test. Undo is checked by connecting edited
 * to a QUndoStack whose commands write images back through setImage. Cut, copy and paste meet in
 * the clipboard, which outlives a single test, so the tests that check pasted pixels put their own
 * record there first.
 */
#include "editors/pixel/canvasfixture.h"

#include "editors/pixel/canvasclipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QRubberBand>
#include <QTimer>
#include <QUndoStack>

// Edits, command buttons, selection, cut, copy, paste and remapping of the canvas.
class TestCanvasEdits : public QObject
{
    Q_OBJECT

private:
    // A 4 × 4 image whose only set pixel is (1, 0), so every transform moves it somewhere
    // of its own.
    static QImage marker()
    {
        QImage image = filledImage(QSize(4, 4), 0);
        image.setPixel(1, 0, 1);
        return image;
    }

    // Scans row by row and returns the first pixel of index 1. The result (-1, -1) for an image
    // without one equals no expected position, so a lost marker fails the comparison.
    static QPoint markerAt(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelIndex(x, y) == 1)
                    return QPoint(x, y);
            }
        }
        return QPoint(-1, -1);
    }

    // Pushes every edit as the owners do, with one key for the whole canvas.
    static void recordOn(Canvas* canvas, QUndoStack* stack)
    {
        // The stack is the context object, so the connection ends with either the canvas or the
        // stack. Callers declare the stack after the fixture; it is therefore destroyed first,
        // while the canvas captured by the lambdas still exists.
        QObject::connect(canvas, &Canvas::edited, stack,
                         [canvas, stack](const QString& text, const QImage& before,
                                         const QImage& after, PixelEditCommand::Kind kind) {
                             // push() takes ownership of the command and calls its redo() at once.
                             // The key is the same for each command, so it never keeps two of them
                             // from merging; that leaves the decision to the kind.
                             stack->push(new PixelEditCommand(
                                 text, before, after,
                                 [canvas](const QImage& image) { canvas->setImage(image); },
                                 QVariant(1), kind));
                         });
    }

    // The selection is shown by a QRubberBand that is a child of the canvas, found here by its
    // type. The callers use the result without a null check, so call this once a selection has
    // been made.
    static QRubberBand* band(Canvas* canvas) { return canvas->findChild<QRubberBand*>(); }

private slots:
    // Qt Test runs the private slots in the order declared here. For a slot with a _data partner
    // it calls the partner first, then runs the slot once for each row of that table.
    void imageCommandsEditWithTextAndKind_data();
    void imageCommandsEditWithTextAndKind();
    void scrollStepsMergeIntoOneUndoStep();
    void rotateBackAndForthLeavesTwoSteps();
    void flipOfSymmetricImageMakesNoStep();
    void zoomButtons_data();
    void zoomButtons();
    void gridButtonShowsCheckers();
    void unhandledButtonIsLoggedAndHidesSelection_data();
    void unhandledButtonIsLoggedAndHidesSelection();
    void everyModeHidesSelection();
    void selectionCoversCellsBetweenCorners_data();
    void selectionCoversCellsBetweenCorners();
    void clickWithoutDragSelectsNothing();
    void selectAllSelectsVisiblePixels();
    void selectNoneForgetsSelection();
    void cutWithSelectionErasesIt();
    void cutWithoutSelectionChangesNothing();
    void copyAndCutButtonsHideSelection();
    void menuCutErasesOnce();
    void menuFillFillsWithInk();
    void pasteAtCursorCentresOnHover();
    void pasteWithOtherPaletteIsLogged();
    void remapOnlyForOffset16();
    void setImageReloadsPaletteTable();
    void inkOutsideColourTableIsIgnored();
    void endEditWithoutOpenEditDoesNothing();
};

void TestCanvasEdits::imageCommandsEditWithTextAndKind_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPoint>("moved");
    using namespace Brimlark::Ui;
    // For the marker at (x, y) = (1, 0) in a 4 × 4 image, clockwise gives (3 - y, x) = (3, 1) and
    // counter-clockwise gives (y, 3 - x) = (0, 2).
    QTest::newRow("rotate cw") << int(RotateCW) << "Rotate" << -1 << QPoint(3, 1);
    QTest::newRow("rotate ccw") << int(RotateCCW) << "Rotate" << -1 << QPoint(0, 2);
    // Scrolling wraps around: moving up takes row 0 to row 3 and loses no pixel. The four moves
    // share one text and the kind 1, while the other commands carry -1; the two undo tests below
    // show what this means for merging.
    QTest::newRow("move up") << int(MoveUp) << "Scroll" << 1 << QPoint(1, 3);
    QTest::newRow("move down") << int(MoveDown) << "Scroll" << 1 << QPoint(1, 1);
    QTest::newRow("move left") << int(MoveLeft) << "Scroll" << 1 << QPoint(0, 0);
    QTest::newRow("move right") << int(MoveRight) << "Scroll" << 1 << QPoint(2, 0);
    // Flip takes row 0 to 3 - 0 = 3 and mirror takes column 1 to 3 - 1 = 2. Move up and move right
    // reach the same two pixels, so it is the text and the kind that tell these rows apart.
    QTest::newRow("flip") << int(Flip) << "Flip" << -1 << QPoint(1, 3);
    QTest::newRow("mirror") << int(Mirror) << "Mirror" << -1 << QPoint(2, 0);
}

// One button press must give one edited signal, whose arguments are text, before, after and kind
// in that order. The before image still has the marker at (1, 0), and the after image must equal
// what the canvas holds once setMode has returned.
void TestCanvasEdits::imageCommandsEditWithTextAndKind()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QPoint, moved);
    CanvasFixture f(QSize(4, 4), QSize(200, 200), 16);
    f.canvas->setImage(marker());
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    QSignalSpy changes(f.canvas.get(), &Canvas::imageChanged);
    f.canvas->setMode(Brimlark::ToolButton(button), false);
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edits.first().at(0).toString(), text);
    QCOMPARE(int(edits.first().at(3).value<PixelEditCommand::Kind>()), kind);
    QCOMPARE(markerAt(edits.first().at(1).value<QImage>()), QPoint(1, 0));
    QCOMPARE(markerAt(edits.first().at(2).value<QImage>()), moved);
    QCOMPARE(markerAt(f.canvas->image()), moved);
    QCOMPARE(changes.count(), 1);
}

// Three moves to the left take the marker from column 1 to 0, around to 3, and then to 2. Since
// they merge, a single undo must jump back to column 1, and a redo must return to column 2 without
// passing through the steps between.
void TestCanvasEdits::scrollStepsMergeIntoOneUndoStep()
{
    CanvasFixture f(QSize(4, 4), QSize(200, 200), 16);
    f.canvas->setImage(marker());
    QUndoStack stack;
    recordOn(f.canvas.get(), &stack);
    for (int i = 0; i < 3; ++i)
        f.canvas->setMode(Brimlark::Ui::MoveLeft, false);
    QCOMPARE(markerAt(f.canvas->image()), QPoint(2, 0));
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.undoText(), QStringLiteral("Scroll"));
    stack.undo();
    QCOMPARE(markerAt(f.canvas->image()), QPoint(1, 0));
    stack.redo();
    QCOMPARE(markerAt(f.canvas->image()), QPoint(2, 0));
}

// The second rotation restores the first image, yet both steps must stay on the stack. One undo
// therefore shows the state between them, with the marker at (3, 1).
void TestCanvasEdits::rotateBackAndForthLeavesTwoSteps()
{
    CanvasFixture f(QSize(4, 4), QSize(200, 200), 16);
    f.canvas->setImage(marker());
    QUndoStack stack;
    recordOn(f.canvas.get(), &stack);
    f.canvas->setMode(Brimlark::Ui::RotateCW, false);
    f.canvas->setMode(Brimlark::Ui::RotateCCW, false);
    QCOMPARE(stack.count(), 2);
    QCOMPARE(markerAt(f.canvas->image()), QPoint(1, 0));
    stack.undo();
    QCOMPARE(markerAt(f.canvas->image()), QPoint(3, 1));
}

void TestCanvasEdits::flipOfSymmetricImageMakesNoStep()
{
    CanvasFixture f(QSize(4, 4), QSize(200, 200), 16);
    QImage image = filledImage(QSize(4, 4), 0);
    // Rows 0 and 3 are alike, and so are rows 1 and 2, so a flip gives back the same image. An
    // edit that changes no pixel must not be reported, or the undo stack would gain a step with no
    // visible effect.
    for (int x = 0; x < 4; ++x) {
        image.setPixel(x, 0, 2);
        image.setPixel(x, 3, 2);
    }
    f.canvas->setImage(image);
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    f.canvas->setMode(Brimlark::Ui::Flip, false);
    QCOMPARE(edits.count(), 0);
}

void TestCanvasEdits::zoomButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("result");
    // The zoom stays within 1 to 64, and a step that would pass an end stops there: 63 goes to 64
    // and 2 goes to 1. Away from the ends the step is larger, such as 8 to 10.
    QTest::newRow("in at 63") << int(Brimlark::Ui::ZoomIn) << 63 << 64;
    QTest::newRow("in at 64") << int(Brimlark::Ui::ZoomIn) << 64 << 64;
    QTest::newRow("in at 8") << int(Brimlark::Ui::ZoomIn) << 8 << 10;
    QTest::newRow("out at 2") << int(Brimlark::Ui::ZoomOut) << 2 << 1;
    QTest::newRow("out at 1") << int(Brimlark::Ui::ZoomOut) << 1 << 1;
}

void TestCanvasEdits::zoomButtons()
{
    QFETCH(int, button);
    QFETCH(int, zoom);
    QFETCH(int, result);
    CanvasFixture f(QSize(16, 16), QSize(400, 300), zoom);
    QSignalSpy values(f.canvas.get(), &Canvas::scrollValuesChanged);
    f.canvas->setMode(Brimlark::ToolButton(button), false);
    QCOMPARE(f.canvas->zoomLevel(), result);
    // The scroll values are reported once even where the zoom stays as it was, as in the rows that
    // start at 64 and at 1.
    QCOMPARE(values.count(), 1);
}

void TestCanvasEdits::gridButtonShowsCheckers()
{
    Canvas canvas(QSize(8, 8));
    // The Grid button switches the checkers, with the second argument of setMode as their new
    // state. The grid lines are a separate setting with a setter of their own, and the button must
    // leave them off.
    canvas.setMode(Brimlark::Ui::Grid, true);
    QVERIFY(canvas.checkersVisible());
    QVERIFY(!canvas.gridLinesVisible());
    canvas.setMode(Brimlark::Ui::Grid, false);
    QVERIFY(!canvas.checkersVisible());
    canvas.setGridLinesVisible(true);
    QVERIFY(canvas.gridLinesVisible());
}

void TestCanvasEdits::unhandledButtonIsLoggedAndHidesSelection_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("name");
    using namespace Brimlark::Ui;
    QTest::newRow("circle fill") << int(CircleFill) << "CircleFill";
    // The end marker of the toggle range is a value of the same enum, so setMode can receive it
    // and must treat it like the other buttons it does not handle.
    QTest::newRow("marker") << int(_end_toggles) << "_end_toggles";
    QTest::newRow("crop") << int(Crop) << "Crop";
    QTest::newRow("erase") << int(Erase) << "Erase";
    QTest::newRow("toggle viewport") << int(ToggleViewport) << "ToggleViewport";
}

// A button without an action must still drop the selection, log its name, keep the mode at Draw
// and edit nothing.
void TestCanvasEdits::unhandledButtonIsLoggedAndHidesSelection()
{
    QFETCH(int, button);
    QFETCH(QString, name);
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    f.canvas->selectAll();
    QVERIFY(f.canvas->hasSelection());
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    // The expected message has to be announced before setMode runs. Qt Test then fails the row if
    // the message does not arrive with exactly this text, so the name column is checked here too.
    QTest::ignoreMessage(
        QtInfoMsg, qPrintable(QStringLiteral("PaintCanvas::setMode(Brimlark::Ui::%1)").arg(name)));
    f.canvas->setMode(Brimlark::ToolButton(button), true);
    QVERIFY(!f.canvas->hasSelection());
    QCOMPARE(f.canvas->mode(), Brimlark::Ui::Draw);
    QCOMPARE(edits.count(), 0);
}

void TestCanvasEdits::everyModeHidesSelection()
{
    using namespace Brimlark::Ui;
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    for (Brimlark::ToolButton button : {Draw, Select, Grid, ZoomIn, ZoomOut, MoveUp, Paste}) {
        // Each pass needs a new selection, because the setMode call of the pass before has removed
        // it. On failure the message gives the number of the button, as the loop has no row names.
        f.canvas->selectAll();
        f.canvas->setMode(button, true);
        QVERIFY2(!f.canvas->hasSelection(), QByteArray::number(int(button)).constData());
    }
}

void TestCanvasEdits::selectionCoversCellsBetweenCorners_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("selected");
    // At zoom 8 the cell under the far corner stays out: from 2 to 5 gives columns 2, 3 and 4,
    // hence a width of 3. The direction of the drag does not matter, as the corners are sorted on
    // each axis: (5, 1) to (2, 7) gives columns 2 to 4 and rows 1 to 6.
    QTest::newRow("zoom 8, 2 to 5") << 8 << QPoint(2, 2) << QPoint(5, 5) << QRect(2, 2, 3, 3);
    QTest::newRow("zoom 8, 5 to 2") << 8 << QPoint(5, 5) << QPoint(2, 2) << QRect(2, 2, 3, 3);
    QTest::newRow("zoom 8, mixed") << 8 << QPoint(5, 1) << QPoint(2, 7) << QRect(2, 1, 3, 6);
    // At zoom 1 the far corner counts as well, so the same drag covers 2 to 5 and is 4 wide.
    QTest::newRow("zoom 1, 2 to 5") << 1 << QPoint(2, 2) << QPoint(5, 5) << QRect(2, 2, 4, 4);
}

void TestCanvasEdits::selectionCoversCellsBetweenCorners()
{
    QFETCH(int, zoom);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, selected);
    CanvasFixture f(QSize(16, 16), QSize(400, 300), zoom);
    f.canvas->setMode(Brimlark::Ui::Select, true);
    f.dragPixels(from, to);
    QVERIFY(f.canvas->hasSelection());
    QCOMPARE(f.canvas->selectedRect(), selected);
    QCOMPARE(f.canvas->selectedImage().size(), selected.size());
}

// A click in Select mode leaves a rubber band of one screen pixel, which is less than a cell. The
// canvas then reports a selection although its rectangle is null, and each command has to cope
// with that pair.
void TestCanvasEdits::clickWithoutDragSelectsNothing()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 8);
    f.canvas->setImage(filledImage(QSize(16, 16), 3));
    f.canvas->setMode(Brimlark::Ui::Select, true);
    f.clickPixel(QPoint(4, 4));
    QVERIFY(f.canvas->hasSelection());
    QCOMPARE(band(f.canvas.get())->geometry().size(), QSize(1, 1));
    QVERIFY(f.canvas->selectedRect().isNull());

    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    QMenu* menu = f.canvas->findChild<QMenu*>();
    // Menu actions are found by position, so the text is compared before the trigger. If the menu
    // is reordered, the test stops here instead of running some other command.
    QAction* erase = menu->actions().at(7);
    QCOMPARE(erase->text(), QStringLiteral("Erase"));
    erase->trigger();
    QCOMPARE(edits.count(), 0);

    // The copy of a null rectangle is the whole image.
    f.canvas->copy();
    CanvasClipboardRecord record;
    QVERIFY(CanvasClipboard::readRecord(record));
    QCOMPARE(record.image.size(), QSize(16, 16));
}

void TestCanvasEdits::selectAllSelectsVisiblePixels()
{
    // 32 × 32 at zoom 16 in 400 × 300: 25 columns and 18 rows are visible.
    CanvasFixture f(QSize(32, 32), QSize(400, 300), 16);
    // scrollBy moves the view against its argument: (-3, -4) raises the position from (0, 0) to
    // (3, 4). Both are within the limits of 32 - 25 = 7 columns and 32 - 18 = 14 rows, so nothing
    // is clamped.
    f.canvas->scrollBy(QPoint(-3, -4));
    QCOMPARE(f.canvas->scrollPosition(), QPoint(3, 4));
    f.canvas->selectAll();
    QCOMPARE(band(f.canvas.get())->geometry(), f.canvas->displayRect());
    QCOMPARE(f.canvas->selectedRect(), QRect(3, 4, 25, 18));
}

void TestCanvasEdits::selectNoneForgetsSelection()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    f.canvas->selectAll();
    f.canvas->selectNone();
    QVERIFY(!f.canvas->hasSelection());
    // Without a selection, selectedImage falls back to the whole image. Copy and cut show the same
    // fallback in the other tests.
    QCOMPARE(f.canvas->selectedImage().size(), QSize(16, 16));
}

// Cut copies first and erases second, so the record must hold the old indices while the canvas
// holds the paper colour. The odd pixel 9 at (2, 2) shows that the record starts at the corner of
// the selection.
void TestCanvasEdits::cutWithSelectionErasesIt()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    QImage image = filledImage(QSize(16, 16), 3);
    image.setPixel(2, 2, 9);
    f.canvas->setImage(image);
    f.canvas->setPaper(5);
    f.canvas->setMode(Brimlark::Ui::Select, true);
    f.dragPixels(QPoint(2, 2), QPoint(5, 5));
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    f.canvas->cut();
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edits.first().at(0).toString(), QStringLiteral("Erase"));
    QCOMPARE(f.index(QPoint(2, 2)), 5);
    QCOMPARE(f.index(QPoint(4, 4)), 5);
    // The drag ends on (5, 5), but that cell is not part of the selection at this zoom and must
    // keep its old index.
    QCOMPARE(f.index(QPoint(5, 5)), 3);

    CanvasClipboardRecord record;
    QVERIFY(CanvasClipboard::readRecord(record));
    QCOMPARE(record.image.size(), QSize(3, 3));
    QCOMPARE(record.image.pixelIndex(0, 0), 9);
    QCOMPARE(record.image.pixelIndex(1, 1), 3);
}

// The two halves of cut differ when nothing is selected: the copy takes the whole image, while the
// erase does nothing. If the erase used the same fallback, a cut without a selection would clear
// the canvas.
void TestCanvasEdits::cutWithoutSelectionChangesNothing()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    f.canvas->setImage(filledImage(QSize(16, 16), 3));
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    f.canvas->cut();
    QCOMPARE(edits.count(), 0);
    CanvasClipboardRecord record;
    QVERIFY(CanvasClipboard::readRecord(record));
    QCOMPARE(record.image.size(), QSize(16, 16));
}

void TestCanvasEdits::copyAndCutButtonsHideSelection()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    f.canvas->setImage(filledImage(QSize(16, 16), 3));
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    // selectAll is repeated before Cut because the Copy button has already hidden the first
    // selection. Without a new one Cut would have nothing to erase, and the edit count would stay
    // at 0.
    f.canvas->selectAll();
    f.canvas->setMode(Brimlark::Ui::Copy, false);
    QVERIFY(!f.canvas->hasSelection());
    QCOMPARE(edits.count(), 0);

    f.canvas->selectAll();
    f.canvas->setMode(Brimlark::Ui::Cut, false);
    QVERIFY(!f.canvas->hasSelection());
    QCOMPARE(edits.count(), 1);
    QCOMPARE(f.index(QPoint(8, 8)), 0);
}

// Cut from the menu reports copied with true and must still erase just once. The cut slot reports
// false although it cuts as well, so code that listens to copied cannot use the flag to detect
// every cut.
void TestCanvasEdits::menuCutErasesOnce()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    f.canvas->setImage(filledImage(QSize(16, 16), 3));
    f.canvas->selectAll();
    auto* clipboard = f.canvas->findChild<CanvasClipboard*>();
    QSignalSpy copied(clipboard, &CanvasClipboard::copied);
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    QMenu* menu = f.canvas->findChild<QMenu*>();
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Cut"));
    menu->actions().at(0)->trigger();
    QCOMPARE(copied.count(), 1);
    QCOMPARE(copied.first().at(0).toBool(), true);
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edits.first().at(0).toString(), QStringLiteral("Erase"));

    // Copy from the menu, and the cut slot, report no cut.
    menu->actions().at(1)->trigger();
    f.canvas->cut();
    QCOMPARE(copied.count(), 3);
    QCOMPARE(copied.at(1).at(0).toBool(), false);
    QCOMPARE(copied.at(2).at(0).toBool(), false);
}

// The drag from (1, 1) to (3, 3) selects columns and rows 1 and 2, so (2, 2) takes the ink and (3,
// 3) stays 0. Unlike the tool buttons, the menu command keeps the selection.
void TestCanvasEdits::menuFillFillsWithInk()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    f.canvas->setMode(Brimlark::Ui::Select, true);
    f.dragPixels(QPoint(1, 1), QPoint(3, 3));
    f.canvas->setInk(6);
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    QMenu* menu = f.canvas->findChild<QMenu*>();
    QCOMPARE(menu->actions().at(8)->text(), QStringLiteral("Fill"));
    menu->actions().at(8)->trigger();
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edits.first().at(0).toString(), QStringLiteral("Fill"));
    QCOMPARE(f.index(QPoint(2, 2)), 6);
    QCOMPARE(f.index(QPoint(3, 3)), 0);
    QVERIFY(f.canvas->hasSelection());
}

// The 4 × 4 source is centred on the hover pixel, which puts its corner at (0 - 2, 0 - 2) = (-2,
// -2). Canvas pixel (0, 0) therefore receives source pixel (2, 2), whose index is 10 * 2 + 2 + 1 =
// 23. The source indices are distinct and not zero, so a shifted or missing paste shows at once.
void TestCanvasEdits::pasteAtCursorCentresOnHover()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    QImage source = filledImage(QSize(4, 4), 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, 10 * y + x + 1);
    }
    putRecord(source);
    f.canvas->paste();
    QCOMPARE(f.canvas->mode(), Brimlark::Ui::Paste);
    // The hover pixel comes from a mouse move, and pasteAtCursor has no position argument. The
    // move must therefore come before the paste, and the check after it makes sure that it
    // arrived.
    QTest::mouseMove(f.canvas.get(), f.centreOf(QPoint(0, 0)));
    QCOMPARE(f.canvas->hoverPixel(), QPoint(0, 0));
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    f.canvas->pasteAtCursor();
    QCOMPARE(edits.count(), 1);
    // The bottom-right quarter lands at (0..1, 0..1); the rest falls outside.
    QCOMPARE(f.index(QPoint(0, 0)), 23);
    QCOMPARE(f.index(QPoint(1, 0)), 24);
    QCOMPARE(f.index(QPoint(0, 1)), 33);
    QCOMPARE(f.index(QPoint(1, 1)), 34);
    QCOMPARE(f.index(QPoint(2, 0)), 0);
    QCOMPARE(f.index(QPoint(0, 2)), 0);
}

// A fresh random id cannot be expected to match the palette of the canvas. The difference is just
// logged: Paste mode is still entered, and index 4 is written as it is, without a search for a
// similar colour.
void TestCanvasEdits::pasteWithOtherPaletteIsLogged()
{
    CanvasFixture f(QSize(16, 16), QSize(400, 300), 16);
    putRecord(filledImage(QSize(2, 2), 4), QUuid::createUuid());
    QTest::ignoreMessage(QtInfoMsg, "Pasting to image with different palette");
    f.canvas->setMode(Brimlark::Ui::Paste, true);
    QCOMPARE(f.canvas->mode(), Brimlark::Ui::Paste);
    f.clickPixel(QPoint(5, 5));
    QCOMPARE(f.index(QPoint(5, 5)), 4);
}

void TestCanvasEdits::remapOnlyForOffset16()
{
    CanvasFixture f(QSize(4, 4), QSize(200, 200), 16);
    QImage image = filledImage(QSize(4, 4), 0x3A);
    f.canvas->setImage(image);
    f.canvas->setInk(0x13);
    f.canvas->setPaper(0x21);
    QSignalSpy edits(f.canvas.get(), &Canvas::edited);
    QSignalSpy changes(f.canvas.get(), &Canvas::imageChanged);
    // The image type has not been set to Offset16 yet, so the call must leave pixels and ink
    // alone.
    f.canvas->remap(5);
    QCOMPARE(f.index(QPoint(0, 0)), 0x3A);
    QCOMPARE(f.canvas->ink(), 0x13);

    f.canvas->setImageType(Brimlark::Ui::Offset16);
    f.canvas->remap(5);
    // Remapping replaces the upper four bits and keeps the lower four. Here an argument of 5 gives
    // an upper digit of 4: 0x3A becomes 0x4A, ink 0x13 becomes 0x43 and paper 0x21 becomes 0x41.
    QCOMPARE(f.index(QPoint(0, 0)), 0x4A);
    QCOMPARE(f.canvas->ink(), 0x43);
    QCOMPARE(f.canvas->paper(), 0x41);
    // The layer keeps its own ink and paper, which must follow those of the canvas, or the next
    // stroke would draw with the old colours.
    QCOMPARE(f.canvas->layer2Image()->ink(), 0x43);
    QCOMPARE(f.canvas->layer2Image()->paper(), 0x41);
    // Remapping sends neither edited nor imageChanged, so it creates no undo step, and a caller
    // that depends on these signals is not told.
    QCOMPARE(edits.count(), 0);
    QCOMPARE(changes.count(), 0);
}

void TestCanvasEdits::setImageReloadsPaletteTable()
{
    CanvasFixture f(QSize(4, 4), QSize(200, 200), 16);
    // An indexed image created this way has no colour table. setImage must supply the one of the
    // palette and leave the indices as they are.
    QImage tableless(4, 4, QImage::Format_Indexed8);
    tableless.fill(2);
    QSignalSpy changes(f.canvas.get(), &Canvas::imageChanged);
    f.canvas->setImage(tableless);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(f.canvas->image().colorTable(), f.palette->colorTable());
    QCOMPARE(f.index(QPoint(3, 3)), 2);
}

// Valid indices run from 0 to 255. The values 256 and -1 are dropped, not clamped: ink keeps the
// 255 set before, and paper stays 0.
void TestCanvasEdits::inkOutsideColourTableIsIgnored()
{
    Canvas canvas(QSize(4, 4));
    canvas.setInk(255);
    QCOMPARE(canvas.ink(), 255);
    canvas.setInk(256);
    canvas.setPaper(-1);
    QCOMPARE(canvas.ink(), 255);
    QCOMPARE(canvas.paper(), 0);
    QCOMPARE(canvas.layer2Image()->ink(), 255);
}

void TestCanvasEdits::endEditWithoutOpenEditDoesNothing()
{
    Canvas canvas(QSize(4, 4));
    QSignalSpy edits(&canvas, &Canvas::edited);
    // There is no open edit yet, so this call must send nothing. The last endEdit is the same case
    // after a finished edit, which leaves the one in the middle as the only one reported.
    canvas.endEdit(QStringLiteral("Draw"), PixelEditCommand::NoMerge);
    canvas.beginEdit();
    canvas.layer2Image()->plot(QPoint(1, 1));
    canvas.endEdit(QStringLiteral("Draw"), PixelEditCommand::NoMerge);
    canvas.endEdit(QStringLiteral("Draw"), PixelEditCommand::NoMerge);
    QCOMPARE(edits.count(), 1);
}

// Creates the application object that widgets and the clipboard need, then runs the test class.
// The moc file is included below because a class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_MAIN(TestCanvasEdits)
#include "tst_canvasedits.moc"
