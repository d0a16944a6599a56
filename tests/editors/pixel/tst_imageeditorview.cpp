/*
 * Drives the image editor page from outside: synthetic mouse and key events, triggered tool
 * actions and emitted file-dialog signals go in, and the canvas, image model, undo stack and
 * message dialog are read back. Edits travel one way, from the canvas through the view's
 * imageChanged signal into the model, so tests compare what is shown with what is stored. Nothing
 * carries a model change back to the view, and a picture loaded with the view's setImage stays out
 * of the model. No page is shared between tests; each one that needs a page builds its own.
 */
#include "editors/pixel/imageeditorview.h"
#include "filesizelimit.h"
#include "model/image.h"
#include "projectfixture.h"
#include "scratchfolder.h"

#include <QApplication>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// The image editor page with a real palette, image model and undo stack.
class TestImageEditorView : public QObject
{
    Q_OBJECT

private:
    // Declaration order of the members matters: they are destroyed in reverse, so the view goes
    // first, while the stack, the model and the fixture's palette that it was given still exist.
    struct Page
    {
        explicit Page(Brimlark::ImageMode mode = Brimlark::Layer2_256x192)
            : model(mode)
        {
            // Makes the enum known to Qt's meta-type system by name, which queued connections and
            // QSignalSpy need for a signal argument of that type.
            qRegisterMetaType<PixelEditCommand::Kind>("PixelEditCommand::Kind");
            model.setPalette(fixture.palette);
            view.setPalette(fixture.palette);
            view.setImage(model.image());
            // Connected after the first setImage, so from here on the model changes only when the
            // view reports an edit.
            QObject::connect(&view, &ImageEditor::View::imageChanged, &model, &Image::setImage);
            view.setUndoStack(&stack);
            view.resize(900, 700);
            view.show();
            // Clicks are aimed through widget coordinates, so the window has to be exposed and
            // laid out before a test asks for pixelRect.
            QVERIFY(QTest::qWaitForWindowExposed(&view));
        }
        Canvas* canvas() { return view.canvas(); }
        // Maps an image pixel to the middle of its on-screen rectangle, so a click lands well
        // inside that pixel whatever the zoom.
        QPoint centre(QPoint pixel) { return canvas()->pixelRect(pixel).center(); }
        // Moves the pointer first, then presses and releases on the same spot, which makes a
        // stroke of a single pixel. With the Draw tool that is one imageChanged and one undo
        // command.
        void click(QPoint pixel, Qt::MouseButton button = Qt::LeftButton)
        {
            QTest::mouseMove(canvas(), centre(pixel));
            QTest::mousePress(canvas(), button, {}, centre(pixel));
            QTest::mouseRelease(canvas(), button, {}, centre(pixel));
        }
        // The index on the canvas; stored() gives the model's index for the same pixel. A check on
        // both proves that the signal path between them worked.
        int shown(QPoint pixel) { return canvas()->image().pixelIndex(pixel); }
        int stored(QPoint pixel) { return model.image().pixelIndex(pixel); }
        ProjectFixture fixture;
        Image model;
        QUndoStack stack;
        ImageEditor::View view;
    };

private slots:
    void startsWithItsTools();
    void gridButtonAndMenu();
    void toolColumnFitsThePage_data();
    void toolColumnFitsThePage();
    void loadingIsNoEdit();
    void editsUndoAndRedoReachTheModel();
    void threeMoveLeftMakeOneScrollStep();
    void twoPagesNeverMerge();
    void rightPickBecomesPaperAndReselectsDraw();
    void withoutUndoStackEditsStayUnrecorded();
    void plainUpScrollsShiftUpMovesContent();
    void exportAddsPngSuffix();
    void exportFailureWarns();
    void importRefusesBadFiles_data();
    void importRefusesBadFiles();
    void importTakesPictureAndColours();
    void withoutPaletteBackgroundIsFilled();
    void unshownWithoutPaletteIsHarmless();
};

// Uses a bare view with no palette, image or undo stack set, so these are the defaults the view
// builds by itself, including a 256x192 picture.
void TestImageEditorView::startsWithItsTools()
{
    using namespace Brimlark::Ui;
    ImageEditor::View view;
    ToolPalette* tools = view.toolPalette();
    for (ToolButton button :
         {Draw,      Line, Rectangle, RectangleFill, Circle, Fill,     Pick,   Select,
          Resize,    Grid, ZoomIn,    ZoomOut,       Erase,  MoveLeft, MoveUp, MoveDown,
          MoveRight, Cut,  Copy,      Paste,         Crop,   Save,     Open})
        QVERIFY2(tools->action(button), qPrintable(QString::number(button)));
    // Open starts disabled although its dialog exists, which is why the import tests emit the
    // dialog's signal instead of triggering the action.
    for (ToolButton button : {Open, Resize, Crop, Erase})
        QVERIFY(!tools->action(button)->isEnabled());
    QVERIFY(tools->action(Save)->isEnabled());
    QVERIFY(tools->action(Draw)->isChecked());
    QCOMPARE(view.colourPalette()->primaryIndex(), 1);
    QCOMPARE(view.colourPalette()->secondaryIndex(), 0);
    QCOMPARE(view.colourPalette()->orientation(), Qt::Vertical);
    QCOMPARE(view.canvas()->ink(), 1);
    QCOMPARE(view.canvas()->paper(), 0);
    QCOMPARE(view.canvas()->image().size(), QSize(256, 192));
    QCOMPARE(view.saveDialog()->windowTitle(), QStringLiteral("Export Image"));
    QCOMPARE(view.saveDialog()->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(view.openDialog()->windowTitle(), QStringLiteral("Import Image"));
    QCOMPARE(view.openDialog()->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(view.saveDialog()->nameFilters(),
             QStringList{QStringLiteral("Images (*.png *.xpm *.jpg *.bmp)")});
}

// The second menu entry is the very same QAction as the tool button, so both share one checked
// state. Switching either overlay on is a display setting and leaves the undo stack empty.
void TestImageEditorView::gridButtonAndMenu()
{
    Page page;
    QAction* grid = page.view.toolPalette()->action(Brimlark::Ui::Grid);
    QVERIFY(!grid->isChecked());
    QVERIFY(!page.canvas()->checkersVisible());
    const QList<QAction*> entries = page.view.gridMenu()->actions();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0)->text(), QStringLiteral("Lines"));
    QVERIFY(!entries.at(0)->isChecked());
    QCOMPARE(entries.at(1), grid);
    QCOMPARE(grid->text(), QStringLiteral("Checkers"));
    grid->trigger();
    QVERIFY(page.canvas()->checkersVisible());
    entries.at(0)->trigger();
    QVERIFY(page.canvas()->gridLinesVisible());
    QCOMPARE(page.stack.count(), 0);
}

void TestImageEditorView::toolColumnFitsThePage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("twoPerRow");
    QTest::newRow("docked in a small window") << QSize(600, 550) << false;
    QTest::newRow("medium") << QSize(900, 700) << false;
    QTest::newRow("tall") << QSize(1200, 900) << true;
}

// Every tool button and the whole strip stay inside the page; with room, two buttons a row.
void TestImageEditorView::toolColumnFitsThePage()
{
    QFETCH(QSize, size);
    QFETCH(bool, twoPerRow);
    Page page;
    ImageEditor::View& view = page.view;
    // From the other size first, so the palette must both widen and narrow back.
    view.resize(size.height() < 800 ? QSize(1200, 900) : QSize(600, 550));
    // Lets the first size take effect before the second is asked for; otherwise the two resizes
    // could end in one layout pass and the palette would never have had the other shape.
    QApplication::processEvents();
    view.resize(size);
    // The window system may apply a resize late, so the size is polled instead of compared once.
    QTRY_COMPARE(view.size(), size);
    QApplication::processEvents();
    const QRect inside = view.contentsRect();
    const QList<QToolButton*> buttons = view.toolPalette()->findChildren<QToolButton*>();
    // Equals the number of tools listed in startsWithItsTools, so adding or removing a button
    // means changing both places.
    QCOMPARE(buttons.size(), 23);
    for (QToolButton* button : buttons) {
        // Buttons report positions relative to their own parent; mapTo turns them into view
        // coordinates, which contentsRect uses too.
        const QRect at(button->mapTo(&view, QPoint(0, 0)), button->size());
        QVERIFY2(inside.contains(at), qPrintable(button->text()));
    }
    ColourPalette* strip = view.colourPalette();
    QVERIFY(inside.contains(QRect(strip->mapTo(&view, QPoint(0, 0)), strip->size())));
    QCOMPARE(strip->height(), strip->heightForWidth(strip->width()));
    // Works in both directions: the palette must have its size-hint width in the tall window and a
    // different width in the two lower ones.
    QCOMPARE(view.toolPalette()->width() == view.toolPalette()->sizeHint().width(), twoPerRow);
}

// The view's setImage is loading, not editing: the canvas shows index 9, but no signal goes out
// and nothing lands on the undo stack. Other tests rely on this to prepare pictures.
void TestImageEditorView::loadingIsNoEdit()
{
    Page page;
    QSignalSpy changed(&page.view, &ImageEditor::View::imageChanged);
    QImage picture(256, 192, QImage::Format_Indexed8);
    picture.setColorTable(page.fixture.palette->colorTable());
    picture.fill(9);
    page.view.setImage(picture);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(page.shown(QPoint(10, 10)), 9);
    QCOMPARE(page.stack.count(), 0);
}

// Undo and redo must emit imageChanged as well, since that signal is the model's only source of
// pixels. Hence the count runs 1, 2, 3 for draw, undo and redo.
void TestImageEditorView::editsUndoAndRedoReachTheModel()
{
    Page page;
    QSignalSpy changed(&page.view, &ImageEditor::View::imageChanged);
    page.click(QPoint(3, 4));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(page.stored(QPoint(3, 4)), 1);
    QCOMPARE(page.stack.count(), 1);
    page.stack.undo();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(page.stored(QPoint(3, 4)), 0);
    QCOMPARE(page.shown(QPoint(3, 4)), 0);
    page.stack.redo();
    QCOMPARE(changed.count(), 3);
    QCOMPARE(page.stored(QPoint(3, 4)), 1);
}

// Consecutive scrolls merge into one command. The pixel drawn at x 0 wraps round the 256-wide
// picture, 0 to 255 to 254 to 253, and a single undo takes all three steps back on the canvas and
// in the model.
void TestImageEditorView::threeMoveLeftMakeOneScrollStep()
{
    Page page;
    page.click(QPoint(0, 0));
    // Drops the command from the click, so the count below covers the scrolls alone.
    page.stack.clear();
    for (int i = 0; i < 3; ++i)
        page.view.toolPalette()->action(Brimlark::Ui::MoveLeft)->trigger();
    QCOMPARE(page.stack.count(), 1);
    QCOMPARE(page.stack.undoText(), QStringLiteral("Scroll"));
    QCOMPARE(page.stored(QPoint(253, 0)), 1);
    page.stack.undo();
    QCOMPARE(page.shown(QPoint(0, 0)), 1);
    QCOMPARE(page.stored(QPoint(0, 0)), 1);
    QCOMPARE(page.stored(QPoint(253, 0)), 0);
}

// Two views push the same kind of command onto one stack, back to back. Merging them would make
// one undo step stand for changes to two different pictures, so two commands must remain.
void TestImageEditorView::twoPagesNeverMerge()
{
    Page page;
    ImageEditor::View other;
    other.setPalette(page.fixture.palette);
    QImage picture = page.model.image();
    picture.setPixel(0, 0, 5);
    other.setImage(picture);
    // Both views hold the same picture, so its content cannot be what keeps the commands apart.
    page.view.setImage(picture);
    other.setUndoStack(&page.stack);
    page.view.toolPalette()->action(Brimlark::Ui::MoveLeft)->trigger();
    other.toolPalette()->action(Brimlark::Ui::MoveLeft)->trigger();
    QCOMPARE(page.stack.count(), 2);
}

void TestImageEditorView::rightPickBecomesPaperAndReselectsDraw()
{
    Page page;
    QImage picture = page.model.image();
    picture.setPixel(5, 5, 42);
    page.view.setImage(picture);
    page.view.toolPalette()->action(Brimlark::Ui::Pick)->trigger();
    // Draw is the starting tool, so without this check the later return to Draw would prove
    // nothing.
    QCOMPARE(page.canvas()->mode(), Brimlark::Ui::Pick);
    // The right button picks the secondary colour. Index 42 has to reach both the colour strip and
    // the canvas paper, and picking is no edit, so the stack stays empty.
    page.click(QPoint(5, 5), Qt::RightButton);
    QCOMPARE(page.view.colourPalette()->secondaryIndex(), 42);
    QCOMPARE(page.canvas()->paper(), 42);
    QCOMPARE(page.canvas()->mode(), Brimlark::Ui::Draw);
    QVERIFY(page.view.toolPalette()->action(Brimlark::Ui::Draw)->isChecked());
    QCOMPARE(page.stack.count(), 0);
}

// Covers two ways of having no stack: null from the start, and a stack deleted while it is still
// set on the view. In both cases drawing must go on and reach the model.
void TestImageEditorView::withoutUndoStackEditsStayUnrecorded()
{
    Page page;
    page.view.setUndoStack(nullptr);
    page.click(QPoint(7, 7));
    QCOMPARE(page.stored(QPoint(7, 7)), 1);
    QCOMPARE(page.stack.count(), 0);
    auto* stack = new QUndoStack;
    page.view.setUndoStack(stack);
    delete stack;
    page.click(QPoint(8, 8));
    QCOMPARE(page.stored(QPoint(8, 8)), 1);
}

void TestImageEditorView::plainUpScrollsShiftUpMovesContent()
{
    Page page(Brimlark::Layer2_640x256);
    // Zoomed in this far the picture is taller than the canvas, which gives the vertical bar room
    // to take the value 3.
    page.canvas()->setZoomLevel(16);
    page.view.verticalBar()->setValue(3);
    QCOMPARE(page.canvas()->scrollPosition().y(), 3);
    page.canvas()->setFocus();
    // A plain Up moves the view from 3 to 2, with the scroll bar following, and changes no pixels.
    QTest::keyClick(page.canvas(), Qt::Key_Up);
    QCOMPARE(page.canvas()->scrollPosition().y(), 2);
    QCOMPARE(page.view.verticalBar()->value(), 2);
    QCOMPARE(page.stack.count(), 0);

    page.click(QPoint(1, 2));
    page.stack.clear();
    // With Shift the same key moves the pixels instead: the dot goes from row 2 to row 1 as one
    // undo command, while the scroll position stays at 2.
    QTest::keyClick(page.canvas(), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(page.canvas()->scrollPosition().y(), 2);
    QCOMPARE(page.stack.count(), 1);
    QCOMPARE(page.stored(QPoint(1, 1)), 1);
    QCOMPARE(page.stored(QPoint(1, 2)), 0);
}

void TestImageEditorView::exportAddsPngSuffix()
{
    Page page;
    page.click(QPoint(2, 2));
    ScratchFolder folder;
    // Emitting the dialog's signal runs the export without opening a dialog. The name has no
    // suffix, so the view has to add ".png".
    emit page.view.saveDialog()->fileSelected(folder.path(QStringLiteral("picture")));
    QCOMPARE(folder.listing(), QStringList{QStringLiteral("picture.png")});
    QImageReader reader(folder.path(QStringLiteral("picture.png")));
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage written = reader.read();
    QCOMPARE(written.size(), QSize(256, 192));
    QCOMPARE(written.pixel(2, 2), page.fixture.palette->colour(1).rgb());
    QVERIFY(!page.view.messageDialog()->isVisible());
}

void TestImageEditorView::exportFailureWarns()
{
    Page page;
    ScratchFolder folder;
    const QString name = folder.path(QStringLiteral("big.bmp"));
    {
        // The limit object lives in this block alone, around the write. The pixels take 256 x 192
        // = 49152 bytes even at one byte each, so 100 bytes cannot hold the file.
        FileSizeLimit limit(100);
        emit page.view.saveDialog()->fileSelected(name);
    }
    QVERIFY(page.view.messageDialog()->isVisible());
    QCOMPARE(page.view.messageDialog()->windowTitle(), QStringLiteral("Save Error"));
    // A failed export must not leave a partly written file behind.
    QVERIFY(folder.listing().isEmpty());
    // Hidden first, so that the next visibility check can only be met by a new warning, this time
    // for a folder that does not exist.
    page.view.messageDialog()->hide();
    emit page.view.saveDialog()->fileSelected(folder.path(QStringLiteral("missing/x.png")));
    QVERIFY(page.view.messageDialog()->isVisible());
}

void TestImageEditorView::importRefusesBadFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("not an image") << "text";
    QTest::newRow("missing") << "missing";
    QTest::newRow("too wide") << "wide";
    QTest::newRow("too tall") << "tall";
}

void TestImageEditorView::importRefusesBadFiles()
{
    QFETCH(QString, kind);
    Page page;
    // Leaves a mark in the drawing, so a refused import can be seen to have kept it.
    page.click(QPoint(1, 1));
    ScratchFolder folder;
    const QString name = folder.path(QStringLiteral("in.png"));
    if (kind == QLatin1String("text")) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no picture here");
    } else if (kind != QLatin1String("missing")) {
        // One side is 4097 and the other 2, so just one dimension can be the cause of the refusal;
        // one bit per pixel keeps the file small.
        QImage big(kind == QLatin1String("wide") ? QSize(4097, 2) : QSize(2, 4097),
                   QImage::Format_Mono);
        big.fill(0);
        QVERIFY(big.save(name));
    }
    // A successful import rewrites the palette as well, so a refused one must leave these colours
    // as they were.
    const QList<QRgb> colours = page.fixture.palette->colorTable();
    QSignalSpy changed(&page.view, &ImageEditor::View::imageChanged);
    emit page.view.openDialog()->fileSelected(name);
    QVERIFY(page.view.messageDialog()->isVisible());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(page.canvas()->image().size(), QSize(256, 192));
    QCOMPARE(page.shown(QPoint(1, 1)), 1);
    QCOMPARE(page.fixture.palette->colorTable(), colours);
}

void TestImageEditorView::importTakesPictureAndColours()
{
    Page page;
    ScratchFolder folder;
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    picture.setPixelColor(3, 3, QColor(0, 0, 255));
    const QString name = folder.path(QStringLiteral("in.png"));
    QVERIFY(picture.save(name));
    QSignalSpy changed(&page.view, &ImageEditor::View::imageChanged);
    emit page.view.openDialog()->fileSelected(name);
    QVERIFY(!page.view.messageDialog()->isVisible());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(page.canvas()->image().size(), QSize(16, 8));
    // The import chooses the indices, so the test reads where the two colours went and then looks
    // those entries up in the shared palette.
    const int red = page.shown(QPoint(0, 0));
    const int blue = page.shown(QPoint(3, 3));
    QVERIFY(red != blue);
    QCOMPARE(page.fixture.palette->colour(red).rgb(), qRgb(255, 0, 0));
    QCOMPARE(page.fixture.palette->colour(blue).rgb(), qRgb(0, 0, 255));
    QCOMPARE(page.stack.count(), 0);
}

void TestImageEditorView::withoutPaletteBackgroundIsFilled()
{
    Page page;
    QImage picture = page.model.image();
    picture.fill(255);
    page.view.setImage(picture);
    const QPoint at = page.canvas()->displayRect().center();
    // Shows first that the picture covers this point, so the second grab really tests what is
    // painted once the palette is gone.
    QCOMPARE(page.canvas()->grab().toImage().pixel(at), qRgb(255, 255, 255));
    page.view.setPalette(nullptr);
    // Through a QWidget pointer, palette() is QWidget's own function returning the QPalette,
    // whatever Canvas declares under that name.
    const QWidget* widget = page.canvas();
    QCOMPARE(page.canvas()->grab().toImage().pixel(at),
             widget->palette().color(QPalette::Window).rgb());
}

// Null palette, null image and null stack on a view that was never shown: the edit calls must
// simply return, and the null image must not replace the starting 256x192 picture.
void TestImageEditorView::unshownWithoutPaletteIsHarmless()
{
    ImageEditor::View view;
    view.setPalette(nullptr);
    view.setImage(QImage());
    view.setUndoStack(nullptr);
    view.cut();
    view.copy();
    view.paste();
    view.selectAll();
    view.selectNone();
    view.toolPalette()->action(Brimlark::Ui::MoveLeft)->trigger();
    QCOMPARE(view.image().size(), QSize(256, 192));
}

// Widgets need the QApplication that this macro creates. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestImageEditorView)
#include "tst_imageeditorview.moc"
