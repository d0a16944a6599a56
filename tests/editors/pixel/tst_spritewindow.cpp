/*
 * Checks the sprite editor dock by driving real widgets: strokes on the canvas, clicks in the
 * sprite list, the number field, and the list's own edit signals. A test builds a fresh Dock and
 * then compares what the bank, the canvas, the number text and the undo stack say after an action.
 * The fixture gives the sprite at index i the pixel value i + 1, so reading one pixel tells which
 * sprite is shown or stored. Sprite numbers count from one, while list and bank indexes count from
 * zero: number 3 is index 2 and holds value 3.
 */
#include "editors/pixel/canvas.h"
#include "editors/pixel/canvasclipboard.h"
#include "editors/pixel/spritewindow.h"

#include "animationfixture.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace Ui = Brimlark::Ui;

namespace {

// A shown dock over the fixture's bank, recording onto the fixture's stacks.
struct Dock
{
    // Declared before the dock so that it is destroyed after it; the dock goes away while the
    // bank, palette and undo stacks it points at still exist.
    AnimationProject fixture;
    SpriteWindow dock{nullptr};

    explicit Dock(int sprites = 3, Brimlark::Sprite depth = Brimlark::EightBit)
        : fixture(sprites, depth)
    {
        // Makes the enum known to Qt's meta-type system under this name, which is what a queued
        // signal argument of the type needs. Registering it again for a later Dock does no harm.
        qRegisterMetaType<PixelEditCommand::Kind>("PixelEditCommand::Kind");
        dock.setUndoStackProvider(fixture.stacks.provider());
        // The size and the showing come before any stroke, because draw() turns a sprite pixel
        // into a widget position and that depends on the laid-out canvas.
        dock.resize(420, 800);
        dock.show();
        dock.setSprites(fixture.bank);
    }

    QUndoStack* stack() { return fixture.bankStack(); }
    Canvas* canvas() { return dock.canvas(); }
    // Samples the top-left pixel alone. That is enough to tell the fixture's sprites apart, but a
    // change to another pixel goes unnoticed here.
    int canvasValue() { return canvas()->image().pixelIndex(0, 0); }
    int spriteValue(int index)
    {
        return fixture.bank->spriteImage(index, false, false, false).pixelIndex(0, 0);
    }
    // Gives one value per sprite in bank order, so adding, deleting, moving and copying all show
    // up as a different list.
    QList<int> spriteValues()
    {
        QList<int> values;
        for (int i = 0; i < fixture.bank->count(); ++i)
            values << spriteValue(i);
        return values;
    }
    // The "2 / 3" text is the line edit's placeholder, not its content, so it is checked apart
    // from value().
    QString numberText() { return dock.spriteNumber()->findChild<QLineEdit*>()->placeholderText(); }

    // Draws pixel (x, 0) with the ink through the canvas's draw tool.
    void draw(int x, int ink)
    {
        canvas()->setInk(ink);
        canvas()->setMode(Ui::Draw, true);
        // Aiming at the middle of the pixel's rectangle keeps the press clear of the nebouring
        // pixels. Press and release share the point, so the stroke covers one pixel and makes one
        // undo step.
        const QPoint at = canvas()->pixelRect(QPoint(x, 0)).center();
        QTest::mouseMove(canvas(), at);
        QTest::mousePress(canvas(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, at);
    }
};

} // namespace

// QTest runs the private slots as tests; a slot ending in _data supplies the rows for the slot of
// the same name without that ending.
class TestSpriteWindow : public QObject
{
    Q_OBJECT

private slots:
    void startsWithoutBank()
    {
        SpriteWindow dock(nullptr);
        QCOMPARE(dock.objectName(), QString("SpriteEditor"));
        QCOMPARE(dock.windowTitle(), QString("Sprite Editor"));
        QVERIFY(!dock.isActive());
        QCOMPARE(dock.allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        QVERIFY(dock.tools()->action(Ui::Grid));
        QVERIFY(!dock.tools()->action(Ui::Grid)->isChecked());
        QVERIFY(!dock.canvas()->checkersVisible());
        QVERIFY(dock.canvas()->gridLinesVisible());
        QVERIFY(!dock.colours()->fourBit());
        QCOMPARE(dock.colours()->primaryIndex(), 1);
        QCOMPARE(dock.colours()->secondaryIndex(), 0);
        Palette palette;
        // Without a bank the palette is not passed on: the canvas still has none afterwards.
        dock.setSpritePalette(&palette);
        QVERIFY(!dock.canvas()->palette());
        // Nothing is compared after these calls; the test passes if they return although there is
        // no bank to act on.
        dock.cut();
        dock.paste();
        dock.selectAll();
        dock.selectNone();
    }

    void openingShowsSpriteOne()
    {
        Dock dock;
        QCOMPARE(dock.dock.windowTitle(), QString("Sprites: sprites"));
        QVERIFY(dock.dock.isActive());
        QCOMPARE(dock.dock.spriteNumber()->value(), 1);
        QCOMPARE(dock.numberText(), QString("1 / 3"));
        QCOMPARE(dock.canvasValue(), 1);
        QCOMPARE(dock.dock.spriteList()->currentIndex(), 0);
        dock.dock.setSprites(nullptr);
        QCOMPARE(dock.dock.windowTitle(), QString("Sprite Editor"));
        QVERIFY(!dock.dock.isActive());
    }

    // The depth travels as an int because the column is declared as one; the test casts it back
    // before building the Dock.
    void colourStripFollowsDepth_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("fourBit");
        QTest::newRow("4-bit") << int(Brimlark::FourBit) << true;
        QTest::newRow("8-bit") << int(Brimlark::EightBit) << false;
    }

    void colourStripFollowsDepth()
    {
        QFETCH(int, depth);
        QFETCH(bool, fourBit);
        Dock dock(3, Brimlark::Sprite(depth));
        QCOMPARE(dock.dock.colours()->fourBit(), fourBit);
        QCOMPARE(dock.dock.colours()->palette(), dock.fixture.palette);
    }

    // The list and the number field drive one current sprite, so a change through either must show
    // in the other and on the canvas. The click on cell 2 gives number 3, and number 5 gives cell
    // 4. The out-of-range case calls changeSprite by name, which reaches the slot without passing
    // through the number field.
    void listAndStepperChooseTheSprite()
    {
        Dock dock(5);
        SpriteEditor::SpriteList* list = dock.dock.spriteList();
        QTest::mouseClick(list, Qt::LeftButton, {}, list->cellRect(2).center());
        QCOMPARE(dock.dock.spriteNumber()->value(), 3);
        QCOMPARE(dock.canvasValue(), 3);
        dock.dock.spriteNumber()->setValue(5);
        QCOMPARE(list->currentIndex(), 4);
        QCOMPARE(dock.canvasValue(), 5);
        // Numbers outside the bank are ignored.
        QMetaObject::invokeMethod(&dock.dock, "changeSprite", Q_ARG(int, 9));
        QCOMPARE(list->currentIndex(), 4);
        QCOMPARE(dock.canvasValue(), 5);
    }

    // The stroke on number 2 must land at bank index 1, turning its 2 into 9. As that sprite is
    // still shown, undo has to bring back the 2 on the canvas as well as in the bank.
    void pixelEditsAreStepsKeyedBySprite()
    {
        Dock dock;
        dock.dock.spriteNumber()->setValue(2);
        dock.draw(0, 9);
        QCOMPARE(dock.spriteValue(1), 9);
        QCOMPARE(dock.stack()->count(), 1);
        QCOMPARE(dock.stack()->text(0), QString("Draw"));
        dock.stack()->undo();
        QCOMPARE(dock.spriteValue(1), 2);
        QCOMPARE(dock.canvasValue(), 2);
        dock.stack()->redo();
        QCOMPARE(dock.spriteValue(1), 9);
    }

    // An undo step must act on the sprite it was made on, not on the one shown. Number 4 is drawn
    // on, number 2 is then shown, and undo turns index 3 from 9 back to 4 while canvas and number
    // stay at 2.
    void undoOfAnotherSpriteLeavesTheCanvasAlone()
    {
        Dock dock(4);
        dock.dock.spriteNumber()->setValue(4);
        dock.draw(0, 9);
        dock.dock.spriteNumber()->setValue(2);
        dock.stack()->undo();
        QCOMPARE(dock.spriteValue(3), 4);
        QCOMPARE(dock.canvasValue(), 2);
        QCOMPARE(dock.dock.spriteNumber()->value(), 2);
    }

    void withoutProviderEditsAreNotRecorded()
    {
        Dock dock;
        // An empty provider replaces the one set by Dock. The stroke still reaches the bank; what
        // is lost is the recording.
        dock.dock.setUndoStackProvider({});
        dock.draw(0, 9);
        QCOMPARE(dock.spriteValue(0), 9);
        QCOMPARE(dock.stack()->count(), 0);
    }

    // The edit codes match the cases of the switch in the test, and each result starts from {1, 2,
    // 3}. Add appends an empty sprite. Copying 0 to 2 overwrites the target, so the count stays at
    // 3. Moving 0 to 2 takes the sprite out and lets it end at index 2, giving {2, 3, 1}.
    void structuralEditsAreOneUndoStepEach_data()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("add") << 0 << "Add Sprite" << QList<int>{1, 2, 3, 0};
        QTest::newRow("delete") << 1 << "Delete Sprite" << QList<int>{1, 3};
        QTest::newRow("clear") << 2 << "Clear Sprite" << QList<int>{1, 0, 3};
        QTest::newRow("copy") << 3 << "Copy Sprite" << QList<int>{1, 2, 1};
        QTest::newRow("move") << 4 << "Move Sprite" << QList<int>{2, 3, 1};
    }

    // Emits the list's signals directly, so the dock's handling is tested without the list's menus
    // or dragging.
    void structuralEditsAreOneUndoStepEach()
    {
        QFETCH(int, edit);
        QFETCH(QString, text);
        QFETCH(QList<int>, after);
        Dock dock;
        SpriteEditor::SpriteList* list = dock.dock.spriteList();
        switch (edit) {
        case 0:
            emit list->addSprite();
            break;
        case 1:
            emit list->deleteRequested(1);
            break;
        case 2:
            emit list->clearRequested(1);
            break;
        case 3:
            emit list->copySprite(0, 2);
            break;
        case 4:
            emit list->moveSprite(0, 2);
            break;
        }
        QCOMPARE(dock.spriteValues(), after);
        QCOMPARE(dock.stack()->count(), 1);
        QCOMPARE(dock.stack()->text(0), text);
        // The number stays at 1 in each row, even when the shown sprite is moved to index 2: the
        // choice keeps its position and does not follow the sprite.
        QCOMPARE(dock.numberText(), QString("1 / %1").arg(after.size()));
        dock.stack()->undo();
        // The extra parentheses are needed because QCOMPARE is a macro and would split its
        // arguments at the commas inside the braces.
        QCOMPARE(dock.spriteValues(), (QList<int>{1, 2, 3}));
        QCOMPARE(dock.numberText(), QString("1 / 3"));
    }

    // Source and target are the same here, for a move and for a copy. Neither may push a step, or
    // undo would appear to do nothing.
    void dropOnItsOwnCellMakesNoStep()
    {
        Dock dock;
        emit dock.dock.spriteList()->moveSprite(1, 1);
        emit dock.dock.spriteList()->copySprite(2, 2);
        QCOMPARE(dock.stack()->count(), 0);
    }

    // Deleting index 3 of four leaves no sprite at the shown position, so the dock must fall back
    // to the new last one: index 2, number 3, value 3.
    void deletingTheShownLastSpriteShowsTheNewLast()
    {
        Dock dock(4);
        dock.dock.spriteNumber()->setValue(4);
        emit dock.dock.spriteList()->deleteRequested(3);
        QCOMPARE(dock.dock.spriteNumber()->value(), 3);
        QCOMPARE(dock.numberText(), QString("3 / 3"));
        QCOMPARE(dock.canvasValue(), 3);
        QCOMPARE(dock.dock.spriteList()->currentIndex(), 2);
    }

    // The new sprite goes to the end, so number 2 keeps its meaning. Undo lowers the upper bound
    // from 4 to 3 without moving the number.
    void addingKeepsTheSpriteAndUndoShrinksTheRange()
    {
        Dock dock;
        dock.dock.spriteNumber()->setValue(2);
        emit dock.dock.spriteList()->addSprite();
        QCOMPARE(dock.numberText(), QString("2 / 4"));
        QCOMPARE(dock.canvasValue(), 2);
        dock.stack()->undo();
        QCOMPARE(dock.numberText(), QString("2 / 3"));
    }

    void changesFromElsewhereReachTheCanvas()
    {
        Dock dock;
        dock.dock.spriteNumber()->setValue(2);
        // Written straight to the bank, so the dock can learn of it through the bank alone.
        dock.fixture.bank->setImage(1, filledSprite(7));
        QCOMPARE(dock.canvasValue(), 7);
        // The next stroke keeps the new pixels.
        dock.draw(3, 9);
        const QImage sprite = dock.fixture.bank->spriteImage(1, false, false, false);
        // A 7 here, not the old 2, shows that the canvas had taken over the outside change before
        // the stroke was written back.
        QCOMPARE(sprite.pixelIndex(0, 0), 7);
        QCOMPARE(sprite.pixelIndex(3, 0), 9);
        // Sprites added elsewhere grow the range.
        dock.fixture.bank->addSprite(true);
        QCOMPARE(dock.numberText(), QString("2 / 4"));
    }

    void setSpritePaletteBindsThePalette()
    {
        Dock dock;
        QPointer<Palette> other =
            dock.fixture.project.createPalette(CreateAction::StandardNext, "other");
        dock.dock.setSpritePalette(other);
        // The palette is stored in the bank itself, not merely handed to the strip and canvas.
        QCOMPARE(dock.fixture.bank->palette(), other);
        QCOMPARE(dock.dock.colours()->palette(), other);
        QCOMPARE(dock.dock.canvas()->palette(), other);
    }

    // After the switch, edits must go to the second bank and signals from the first must be
    // ignored. Adding through the list takes the second from 1 to 2 sprites and leaves the first
    // at 3; adding to the first then leaves the text at "1 / 2".
    void bankSwitchCutsTheOldBank()
    {
        Dock dock;
        QPointer<SpriteBank> second = dock.fixture.project.createSpriteBank(
            Brimlark::FourBit, "second", dock.fixture.palette->id());
        second->setImage(0, filledSprite(11));
        dock.dock.setSprites(second);
        QCOMPARE(dock.dock.windowTitle(), QString("Sprites: second"));
        QCOMPARE(dock.canvasValue(), 11);
        QCOMPARE(dock.numberText(), QString("1 / 1"));
        emit dock.dock.spriteList()->addSprite();
        QCOMPARE(dock.fixture.bank->count(), 3);
        QCOMPARE(second->count(), 2);
        dock.fixture.bank->addSprite(true);
        QCOMPARE(dock.numberText(), QString("1 / 2"));
    }

    void deletedBankLeavesNoCrash()
    {
        Dock dock;
        // The bank disappears while the dock still shows it. From here on the helpers that read
        // the bank cannot be used, so the checks ask the dock alone.
        dock.fixture.project.deleteSpriteBank(dock.fixture.bank->id());
        QVERIFY(!dock.dock.sprites());
        dock.draw(0, 4);
        dock.dock.setSprites(nullptr);
        QVERIFY(!dock.dock.isActive());
    }

    void switchingSpritesWritesNothingBack()
    {
        Dock dock(4);
        // Created after the dock has opened the bank, so it counts writes caused by switching.
        // Loading a sprite into the canvas must not be mistaken for an edit and stored again.
        QSignalSpy written(dock.fixture.bank.data(), &SpriteBank::imageChanged);
        dock.dock.spriteNumber()->setValue(3);
        SpriteEditor::SpriteList* list = dock.dock.spriteList();
        QTest::mouseClick(list, Qt::LeftButton, {}, list->cellRect(1).center());
        emit dock.dock.spriteList()->moveSprite(2, 2);
        QCOMPARE(written.size(), 0);
        QCOMPARE(dock.stack()->count(), 0);
    }

    // The dock is neither shown nor given an undo provider, yet it must carry out edits. One add
    // and one delete cancel out, leaving four sprites, and once the bank is taken away a further
    // add changes nothing.
    void unshownDockTakesCallsWithoutCrashing()
    {
        AnimationProject fixture;
        SpriteWindow dock(nullptr);
        dock.setSprites(fixture.bank);
        dock.setSpritePalette(nullptr);
        emit dock.spriteList()->addSprite();
        emit dock.spriteList()->deleteRequested(0);
        dock.spriteNumber()->setValue(2);
        QCOMPARE(dock.currentIndex(), 1);
        QCOMPARE(fixture.bank->count(), 4);
        dock.setSprites(nullptr);
        emit dock.spriteList()->addSprite();
        QCOMPARE(fixture.bank->count(), 4);
    }

    void editMenuActsOnTheCanvas()
    {
        Dock dock;
        dock.dock.spriteNumber()->setValue(2);
        // Calling through the base pointer tests the EditTarget interface that the dock
        // implements. The copied 2 proves that the shown sprite, number 2, was the source.
        EditTarget* target = &dock.dock;
        target->selectAll();
        QVERIFY(dock.canvas()->hasSelection());
        target->copy();
        CanvasClipboardRecord record;
        QVERIFY(CanvasClipboard::readRecord(record));
        QCOMPARE(record.image.pixelIndex(0, 0), 2);
        target->selectNone();
        QVERIFY(!dock.canvas()->hasSelection());
    }

    void arrowKeysScrollTheCanvas()
    {
        Dock dock;
        dock.canvas()->setZoomLevel(64);
        // Counts the whole sprite pixels that fit across at 64 screen pixels each; a width of 420
        // would hold 6. Fewer than 16 must fit, or there would be nothing to scroll to.
        const int visible = dock.canvas()->displayRect().width() / 64;
        QVERIFY(visible < 16);
        // The key arrives as a ShortcutOverride, which Qt sends before it tries shortcuts, and
        // goes to the dock, not the canvas. One press must scroll by one sprite pixel.
        QKeyEvent key(QEvent::ShortcutOverride, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(&dock.dock, &key);
        QCOMPARE(dock.canvas()->scrollPosition().x(), 1);
    }
};

// Supplies main() with an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestSpriteWindow)
#include "tst_spritewindow.moc"
