/*
 * Tests PaletteGrid alone and then PaletteEditor, which joins the grid to a ColourEditor. A mouse
 * drag on the grid selects a range, the editor loads the range's first entry into sliders and
 * priority box, and the OK button writes the edited colour back to the palette. The fixtures show
 * the widgets on a standard palette and offer helpers for these steps. Expected results are mostly
 * given as raw 16-bit colour words, which wordOf packs and wordLevels unpacks.
 */
#include "paintcounter.h"

#include "model/palette.h"
#include "widgets/channelslider.h"
#include "widgets/paletteeditor.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The 16 × 16 palette grid and the palette editor that writes a confirmed colour into the
// selected range.
class TestPaletteEditor : public QObject
{
    Q_OBJECT

private:
    struct GridFixture
    {
        GridFixture()
        {
            palette->setStandardNext();
            grid.setPalette(palette.get());
            grid.show();
            QVERIFY(QTest::qWaitForWindowExposed(&grid));
        }

        // Press, move and release are sent separately, as a selection needs a start and an end
        // point. Equal points make a plain click.
        void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
        {
            QTest::mousePress(&grid, button, {}, from);
            QTest::mouseMove(&grid, to);
            QTest::mouseRelease(&grid, button, {}, to);
        }

        // Declared before the grid, so the grid, which was given a bare pointer to it, is
        // destroyed first.
        std::unique_ptr<Palette> palette = std::make_unique<Palette>();
        PaletteGrid grid;
    };

    struct EditorFixture
    {
        EditorFixture()
        {
            palette->setStandardNext();
            editor.setPalette(palette.get());
            // Gives the editor a fixed size, so that the layout does not depend on the style's
            // size hints.
            editor.resize(320, 400);
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
        }

        PaletteGrid* grid() const { return editor.findChild<PaletteGrid*>(); }
        ColourEditor* colourEditor() const { return editor.findChild<ColourEditor*>(); }
        QPushButton* ok() const { return editor.findChild<QPushButton*>("okButton"); }
        QCheckBox* priority() const { return editor.findChild<QCheckBox*>("priorityBox"); }
        // Takes the channel name and adds the suffix of the object name, so "red" finds
        // "redSlider". A name without such a slider gives null.
        ChannelSlider* slider(const char* name) const
        {
            return editor.findChild<ChannelSlider*>(QString::fromLatin1(name) + "Slider");
        }
        QList<int> levels() const
        {
            return {slider("red")->value(), slider("green")->value(), slider("blue")->value()};
        }
        // Centre of a cell in a grid of 16 columns with cells of 16 pixels. Index 20 is column 4
        // in row 1, so the point is (72, 24).
        static QPoint cell(int index) { return QPoint(index % 16 * 16 + 8, index / 16 * 16 + 8); }
        // Selects with the mouse on the grid, so the range reaches the editor along the same path
        // as a user's drag. selectedIndexLoadsEntry covers the other way, through
        // setSelectedIndex.
        void select(int first, int last)
        {
            QTest::mousePress(grid(), Qt::LeftButton, {}, cell(first));
            QTest::mouseMove(grid(), cell(last));
            QTest::mouseRelease(grid(), Qt::LeftButton, {}, cell(last));
        }
        void confirm() { QTest::mouseClick(ok(), Qt::LeftButton); }

        // Held by pointer so that deletedPaletteIsSafe can delete the palette while the editor
        // still exists.
        std::unique_ptr<Palette> palette = std::make_unique<Palette>();
        PaletteEditor editor;
    };

    // The level each of the three channels of a word holds.
    static QList<int> wordLevels(ushort word)
    {
        // Red sits in bits 13 to 15 and green in bits 10 to 12. Blue is split: its upper two bits
        // are bits 8 and 9, its lowest is bit 0. For 0xB601 this gives 5, 5 and 2 * 2 + 1 = 5.
        return {(word >> 13) & 7, (word >> 10) & 7, ((word >> 8) & 3) * 2 + (word & 1)};
    }

    // The inverse of wordLevels, with the priority flag in bit 7. Levels must be 0 to 7, as a
    // larger one would spill into the neighbouring channel. Levels 3, 4, 5 with priority give
    // 0x6000 + 0x1000 + 0x200 + 0x80 + 1 = 0x7281.
    static ushort wordOf(int red, int green, int blue, bool priority)
    {
        return ushort(red << 13 | green << 10 | (blue >> 1) << 8 | (priority ? 0x80 : 0) |
                      (blue & 1));
    }

private slots:
    void gridIsFixedAndTitled();
    void dragSelectsRangeByIndex_data();
    void dragSelectsRangeByIndex();
    void otherButtonsDoNothing();
    void releaseOnUnshownGridComputesRange();
    void gridShowsColoursAndSelection();
    void disabledGridDrawsNoOutline();
    void transparentEntryShowsBlack();
    void editorStartsDisabled();
    void rangeTakesConfirmedColour();
    void selectedIndexLoadsEntry();
    void selectedIndexOutsideGridIsIgnored();
    void selectedIndexWithoutPaletteLoadsTransparentBlack();
    void priorityToggleChangesOnlyBit7();
    void stepStoresTheLevelsShown_data();
    void stepStoresTheLevelsShown();
    void everyStepStoresTheLevelsShown();
    void fullRangeConfirmPaintsGridOnce();
    void deletedPaletteIsSafe();
};

void TestPaletteEditor::gridIsFixedAndTitled()
{
    PaletteGrid grid(nullptr);
    QCOMPARE(grid.size(), QSize(256, 256));
    // Equal minimum and maximum sizes are what keeps a layout or a user from resizing the grid.
    QCOMPARE(grid.minimumSize(), grid.maximumSize());
    QCOMPARE(grid.windowTitle(), QStringLiteral("Palette Grid Colour Chooser"));
    // Without a palette a cell counts as fully transparent black.
    QCOMPARE(grid.colourAt(5), QColor(0, 0, 0, 0));
}

void TestPaletteEditor::dragSelectsRangeByIndex_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // (67, 19) is column 4 in row 1, index 20, and (56, 8) is index 3. The drag runs backwards,
    // yet first must be the smaller index.
    QTest::newRow("20 back to 3") << QPoint(4 * 16 + 3, 16 + 3) << QPoint(3 * 16 + 8, 8) << 3 << 20;
    // 100 / 16 is 6 for both column and row, so the index is 6 * 16 + 6 = 102.
    QTest::newRow("click") << QPoint(100, 100) << QPoint(100, 100) << 102 << 102;
    // Points outside the grid are pulled to its nearest cell: (400, 300) counts as the last one,
    // 255, and (-40, -9) in the next row as 0.
    QTest::newRow("beyond the bottom right") << QPoint(8, 8) << QPoint(400, 300) << 0 << 255;
    QTest::newRow("beyond the top left") << QPoint(200, 200) << QPoint(-40, -9) << 0 << 204;
}

void TestPaletteEditor::dragSelectsRangeByIndex()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, first);
    QFETCH(int, last);
    GridFixture f;
    QSignalSpy spy(&f.grid, &PaletteGrid::selectionChanged);
    f.drag(from, to);
    // One drag gives one signal, sent with the final range; the move on the way must not add
    // another.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), first);
    QCOMPARE(spy.at(0).at(1).toInt(), last);
    QCOMPARE(f.grid.first(), first);
    QCOMPARE(f.grid.last(), last);
}

void TestPaletteEditor::otherButtonsDoNothing()
{
    GridFixture f;
    QSignalSpy spy(&f.grid, &PaletteGrid::selectionChanged);
    f.drag(QPoint(8, 8), QPoint(100, 8), Qt::RightButton);
    QCOMPARE(spy.count(), 0);
    // A right press starts no drag: a later left release selects from the old press point.
    f.drag(QPoint(40, 8), QPoint(40, 8));
    QCOMPARE(spy.count(), 1);
    // x 40 lies in column 2. A start point kept from the right press at x 8 would give 0 here.
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
}

void TestPaletteEditor::releaseOnUnshownGridComputesRange()
{
    Palette palette;
    PaletteGrid grid(nullptr);
    grid.setPalette(&palette);
    QSignalSpy spy(&grid, &PaletteGrid::selectionChanged);
    QTest::mousePress(&grid, Qt::LeftButton, {}, QPoint(8, 24));
    // No move event comes before the release, so the release position itself must set the end of
    // the range: column 2 in row 2 is index 34.
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, QPoint(40, 40));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 16);
    QCOMPARE(spy.at(0).at(1).toInt(), 34);
}

void TestPaletteEditor::gridShowsColoursAndSelection()
{
    GridFixture f;
    // Selecting the last cell keeps the outline away from the cells at the top left, whose pixels
    // are compared.
    f.grid.setSelection(255, 255);
    const QImage image = f.grid.grab().toImage();
    // Entry 1 of the standard palette is (0, 0, 110) in its top-left 15 × 15 pixels.
    QCOMPARE(image.pixelColor(16 + 7, 7), f.palette->colour(1));
    // The sixteenth pixel of a cell, to the right and below, belongs to the black line between the
    // cells.
    QCOMPARE(image.pixelColor(16 + 15, 7), QColor(Qt::black));
    QCOMPARE(image.pixelColor(7, 15), QColor(Qt::black));
    // The selected bottom-right cell carries a white dotted outline along its top edge.
    int white = 0;
    for (int x = 240; x < 256; ++x) {
        const QColor pixel = image.pixelColor(x, 240);
        white += pixel.red() > 200 && pixel.green() > 200 && pixel.blue() > 200 ? 1 : 0;
    }
    // A dotted line leaves gaps: fewer than 4 bright pixels would mean no outline, and 16 a solid
    // one.
    QVERIFY(white >= 4);
    QVERIFY(white < 16);
}

void TestPaletteEditor::disabledGridDrawsNoOutline()
{
    GridFixture f;
    // With black entries on black lines, any other colour in the picture could only come from the
    // outline. The selection covers the whole grid, so an outline would be drawn somewhere.
    f.palette->fill(QColor(0, 0, 0), false);
    f.grid.setSelection(0, 255);
    f.grid.setEnabled(false);
    const QImage image = f.grid.grab().toImage();
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            QCOMPARE(image.pixelColor(x, y), QColor(Qt::black));
        }
    }
}

void TestPaletteEditor::transparentEntryShowsBlack()
{
    GridFixture f;
    f.palette->setTransparentIndex(255);
    // 0xFFFF has level 7 in each channel, so it would show white if the cell ignored that its
    // index is the transparent one.
    f.palette->setRawColour(255, 0xFFFF);
    const QImage image = f.grid.grab().toImage();
    QCOMPARE(image.pixelColor(248, 248), QColor(Qt::black));
    QCOMPARE(f.grid.colourAt(255).alpha(), 0);
}

void TestPaletteEditor::editorStartsDisabled()
{
    PaletteEditor editor(nullptr);
    QVERIFY(!editor.findChild<PaletteGrid*>()->isEnabled());
    QVERIFY(!editor.findChild<ColourEditor*>()->isEnabled());
    Palette palette;
    editor.setPalette(&palette);
    QVERIFY(editor.findChild<PaletteGrid*>()->isEnabled());
    QVERIFY(editor.findChild<ColourEditor*>()->isEnabled());
    // Taking the palette away again must disable the grid, not just leave it without colours.
    editor.setPalette(nullptr);
    QVERIFY(!editor.findChild<PaletteGrid*>()->isEnabled());
}

void TestPaletteEditor::rangeTakesConfirmedColour()
{
    EditorFixture f;
    f.select(8, 11);
    // A range of several entries loads its first one into the editor.
    QCOMPARE(f.colourEditor()->loadedColour(), f.palette->colour(8));
    QSignalSpy spy(&f.editor, &PaletteEditor::paletteChanged);
    f.slider("red")->setValue(7);
    f.slider("green")->setValue(7);
    f.slider("blue")->setValue(7);
    // The click goes to the left end of the box, where its indicator is; the middle of a stretched
    // check box may lie outside the area that reacts.
    QTest::mouseClick(f.priority(), Qt::LeftButton, {}, QPoint(5, f.priority()->height() / 2));
    f.confirm();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 8);
    QCOMPARE(spy.at(0).at(1).toInt(), 11);
    QCOMPARE(spy.at(0).at(2).value<QColor>(), QColor(255, 255, 255));
    for (int i = 8; i <= 11; ++i) {
        // Levels 7, 7, 7 make 0xFF01, and the priority flag adds 0x80. The range includes both
        // ends, 8 and 11.
        QCOMPARE(f.palette->rawColour(i), ushort(0xFF81));
    }
    // The entries on either side keep their standard words, which shows that the write stops at
    // the ends of the range.
    QCOMPARE(f.palette->rawColour(7), ushort(0x0701));
    QCOMPARE(f.palette->rawColour(12), ushort(0x0C00));
}

void TestPaletteEditor::selectedIndexLoadsEntry()
{
    EditorFixture f;
    f.palette->setRawColour(255, wordOf(3, 4, 5, true));
    QSignalSpy spy(f.grid(), &PaletteGrid::selectionChanged);
    f.editor.setSelectedIndex(255);
    // Setting the index from code moves the grid's selection but emits no selectionChanged, unlike
    // a mouse drag.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(f.editor.first(), 255);
    QCOMPARE(f.editor.last(), 255);
    QCOMPARE(f.grid()->first(), 255);
    QCOMPARE(f.levels(), (QList<int>{3, 4, 5}));
    QVERIFY(f.priority()->isChecked());
}

void TestPaletteEditor::selectedIndexOutsideGridIsIgnored()
{
    EditorFixture f;
    // A valid index comes first, so that the loop can tell an ignored call from one that changed
    // the selection. The values -1 and 256 lie just outside 0 to 255.
    f.editor.setSelectedIndex(9);
    for (int index : {-1, 256, 1000}) {
        f.editor.setSelectedIndex(index);
        QCOMPARE(f.editor.first(), 9);
        QCOMPARE(f.grid()->last(), 9);
        QCOMPARE(f.colourEditor()->loadedColour(), f.palette->colour(9));
    }
}

void TestPaletteEditor::selectedIndexWithoutPaletteLoadsTransparentBlack()
{
    PaletteEditor editor(nullptr);
    editor.setSelectedIndex(3);
    auto* colourEditor = editor.findChild<ColourEditor*>();
    QCOMPARE(colourEditor->loadedColour(), QColor(0, 0, 0, 0));
    QVERIFY(!colourEditor->loadedPriority());
    // The index is kept even though there is no entry to load.
    QCOMPARE(editor.first(), 3);
}

void TestPaletteEditor::priorityToggleChangesOnlyBit7()
{
    EditorFixture f;
    // Runs through the 512 colours of 3 bits per channel, each with and without priority. The word
    // must survive loading into the sliders and writing back, with nothing but bit 7 flipped.
    for (int colour = 0; colour < 512; ++colour) {
        for (bool priority : {false, true}) {
            const ushort word = wordOf(colour >> 6, (colour >> 3) & 7, colour & 7, priority);
            f.palette->setRawColour(0, word);
            // The index is the same in each pass, so this call has to reload the entry even when
            // the selection does not move.
            f.editor.setSelectedIndex(0);
            QTest::mouseClick(f.priority(), Qt::LeftButton, {},
                              QPoint(5, f.priority()->height() / 2));
            f.confirm();
            QCOMPARE(f.palette->rawColour(0), ushort(word ^ 0x80));
        }
    }
}

void TestPaletteEditor::stepStoresTheLevelsShown_data()
{
    QTest::addColumn<bool>("lighter");
    QTest::addColumn<ushort>("before");
    QTest::addColumn<ushort>("after");
    // (219, 219, 219) → (183, 183, 183): levels 6, 6, 6 → 5, 5, 5.
    QTest::newRow("darken grey 6") << false << ushort(0xDB00) << ushort(0xB601);
    // Only channels above 0 go down: levels 7, 0, 0 become 6, 0, 0.
    QTest::newRow("darken red") << false << ushort(0xE000) << ushort(0xC000);
    // (146, 0, 219) → (110, 0, 183).
    QTest::newRow("darken purple") << false << ushort(0x8300) << ushort(0x6201);
    // Blue going from 7 to 6 just clears bit 0. Going from 6 to 5, as in the grey row, changes
    // bits 8 and 9 and sets bit 0, so the split blue is tested both ways.
    QTest::newRow("darken white") << false << ushort(0xFF01) << ushort(0xDB00);
    // (37, 73, 0) → (37, 110, 0).
    QTest::newRow("lighten green") << true << ushort(0x2800) << ushort(0x2C00);
}

void TestPaletteEditor::stepStoresTheLevelsShown()
{
    QFETCH(bool, lighter);
    QFETCH(ushort, before);
    QFETCH(ushort, after);
    EditorFixture f;
    f.palette->setRawColour(40, before);
    f.editor.setSelectedIndex(40);
    lighter ? f.colourEditor()->lighten() : f.colourEditor()->darken();
    f.confirm();
    QCOMPARE(f.palette->rawColour(40), after);
    // Compares with the sliders after the confirm, so the stored word and the levels on display
    // must agree.
    QCOMPARE(wordLevels(after), f.levels());
}

void TestPaletteEditor::everyStepStoresTheLevelsShown()
{
    EditorFixture f;
    int steps = 0;
    for (int colour = 0; colour < 512; ++colour) {
        for (bool lighter : {false, true}) {
            const ushort word = wordOf(colour >> 6, (colour >> 3) & 7, colour & 7, false);
            f.palette->setRawColour(0, word);
            f.editor.setSelectedIndex(0);
            lighter ? f.colourEditor()->lighten() : f.colourEditor()->darken();
            // A step that changes nothing leaves OK disabled, and then the sliders must still show
            // the levels of the loaded word.
            if (!f.ok()->isEnabled()) {
                QCOMPARE(f.levels(), wordLevels(word));
                continue;
            }
            ++steps;
            f.confirm();
            QCOMPARE(wordLevels(f.palette->rawColour(0)), f.levels());
            QVERIFY(f.palette->rawColour(0) != word);
        }
    }
    // Only black cannot get darker and only white cannot get lighter.
    QCOMPARE(steps, 1022 - 1);
}

void TestPaletteEditor::fullRangeConfirmPaintsGridOnce()
{
    EditorFixture f;
    f.select(0, 255);
    // Lets pending paints from the selection finish before the counter is attached.
    QCoreApplication::processEvents();
    PaintCounter gridPaints(f.grid());
    // Picks a green level that differs from the current one, since setting the same value would be
    // no change to confirm.
    f.slider("green")->setValue(f.slider("green")->value() == 3 ? 4 : 3);
    QCoreApplication::processEvents();
    // Paints caused by the slider are dropped here, so the count covers the confirm alone.
    gridPaints.count = 0;
    f.confirm();
    QCoreApplication::processEvents();
    // Writing 256 entries must end in a single repaint; an immediate repaint for each entry would
    // show up as a higher count.
    QCOMPARE(gridPaints.count, 1);
}

void TestPaletteEditor::deletedPaletteIsSafe()
{
    EditorFixture f;
    f.select(2, 4);
    // Leaves a change waiting, so that the confirm below has something to write when its palette
    // is already gone.
    f.slider("red")->setValue(5);
    f.palette.reset();
    QSignalSpy spy(&f.editor, &PaletteEditor::paletteChanged);
    f.confirm();
    // The signal still comes although there is no palette left to write to. The click and the
    // immediate repaint after it check that the grid does not use the old pointer either.
    QCOMPARE(spy.count(), 1);
    QTest::mouseClick(f.grid(), Qt::LeftButton, {}, QPoint(8, 8));
    f.grid()->repaint();
}

QTEST_MAIN(TestPaletteEditor)
#include "tst_paletteeditor.moc"
