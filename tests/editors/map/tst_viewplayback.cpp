/*
 * Runs a map page through PageFixture and checks two things: that playing animations changes what
 * is drawn but not the map, and that the sprite properties bubble stays tied to the sprite it was
 * opened on. Playback goes through tick() where the number of steps must be exact, and through the
 * Play action where it has to overlap a mouse drag. The bubble tests click a sprite in the
 * Place-sprite tool, then edit, drag, delete or hide, and compare the bubble with the sprite
 * stored in the map.
 */
#include "editors/map/spriteproperties.h"
#include "editors/map/spritepropertiespopover.h"
#include "viewfixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Tiles 1 to 3 get a pattern whose every pixel differs from its mirror, flip and rotation.
void patternTiles(TileSet* tiles)
{
    for (int t = 1; t <= 3; ++t) {
        QImage* image = tiles->tileImage(t);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Mirroring or flipping moves x or y by an odd distance, and an odd number times 3
                // or 5 is never 0 modulo 16, so the low part of the value must change. In tile 1,
                // pixel (1, 0) is 10 + 16 = 26 and pixel (0, 1) is 12 + 32 = 44.
                image->setPixel(x, y, uint((x * 3 + y * 5 + t * 7) % 16 + 16 * (x > y ? 1 : 2)));
            }
        }
        // The pixels are written straight through the pointer, so the set is told once the tile is
        // complete.
        tiles->notifyImageChanged(t);
    }
}

// A 2 x 2 block of two frames; frame 1 is drawn with flags, offsets and an unset-looking cell.
QPointer<TileAnimation> flaggedBlock(MapProject& f)
{
    QPointer<TileAnimation> block = f.block(QSize(2, 2), 2, 1);
    AnimationFrame::Grid cells = block->frame(1)->cells();
    // Each of the four cells has its own mix of the three flags, so a flag dropped or swapped
    // while drawing shows up in the pixel comparison.
    cells[0][0] = AnimationFrame::Cell{2, 1, false, true, false};
    cells[0][1] = AnimationFrame::Cell{3, 0, true, false, true};
    cells[1][0] = AnimationFrame::Cell{1, 2, true, true, true};
    cells[1][1] = AnimationFrame::Cell{0, 0, false, false, false};
    // The changes so far are in a local grid; the frame gets them only here.
    block->frame(1)->setCells(cells);
    return block;
}

// Places a sprite at map pixel (64, 64) and clicks it in the Place-sprite tool: the bubble opens.
int openBubble(PageFixture& f)
{
    const int index = f.placeSprite(QPoint(64, 64));
    f.trigger(Ui::PlaceSprite);
    // The click lands 8 map pixels inside the sprite's top-left corner, well clear of its edge.
    f.click(f.pointOfMapPixel(QPoint(72, 72)));
    return index;
}

QImage cellsImage(PageFixture& f, QRect cells)
{
    const QImage shot = f.grid()->grab().toImage();
    // The grab starts at the widget's own corner, so a rectangle in widget coordinates can crop it
    // directly.
    return shot.copy(f.grid()->viewMetrics().widgetRectOfCells(cells));
}

} // namespace

class TestViewPlayback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<Map::PlacedSprite>(); }

    void playingLeavesTheMapAndTheProjectAlone()
    {
        PageFixture f;
        QPointer<TileAnimation> fast = f.block(QSize(2, 2), 3, 1);
        QPointer<TileAnimation> slow = f.block(QSize(1, 2), 4, 3);
        f.map->placeAnimation(fast, QPoint(1, 1));
        f.map->placeAnimation(fast, QPoint(6, 1));
        f.map->placeAnimation(slow, QPoint(10, 4));
        f.placeSprite(QPoint(64, 64));
        // Taken after the blocks and the sprite are placed, so any later difference comes from
        // playback.
        const Map::State before = f.map->state();
        const QByteArray digest = f.store.contentHash();
        // Without this, two empty hashes would compare equal at the end and prove nothing.
        QVERIFY(!digest.isEmpty());
        f.stack.setClean();
        QSignalSpy advanced(f.page->animator(), &MapEditor::MapAnimator::framesAdvanced);
        f.tick(1000);
        QCOMPARE(advanced.size(), 1000);
        QCOMPARE(f.grid()->spriteTicks(), qint64(1000));
        // Steps 0 to 999: step n shows frame n mod 3.
        QCOMPARE(f.page->animator()->frameAt(QRect(1, 1, 2, 2)), 999 % 3);
        QVERIFY(f.map->state() == before);
        QCOMPARE(f.stack.count(), 0);
        QVERIFY(f.stack.isClean());
        QCOMPARE(f.store.contentHash(), digest);
    }

    void aPaintDuringPlaybackIsOneStep()
    {
        PageFixture f;
        f.map->placeAnimation(f.block(QSize(2, 2), 3, 1), QPoint(10, 10));
        // The Play action is used instead of tick(), so that steps arrive from the event loop in
        // the middle of the stroke.
        f.trigger(Ui::AnimPlay);
        QVERIFY(f.page->animator()->isActive());
        const qint64 start = f.page->animator()->ticks();
        QTest::mouseMove(f.grid(), f.centreOf(QPoint(1, 1)));
        QTest::mousePress(f.grid(), Qt::LeftButton, {}, f.centreOf(QPoint(1, 1)));
        for (int x = 2; x < 6; ++x) {
            // The wait runs the event loop with the button held down, which lets the animator step
            // between two moves.
            QTest::qWait(25);
            QTest::mouseMove(f.grid(), f.centreOf(QPoint(x, 1)));
        }
        QTest::mouseRelease(f.grid(), Qt::LeftButton, {}, f.centreOf(QPoint(5, 1)));
        // Proves that playback did advance during the stroke; otherwise the single undo step would
        // say little.
        QVERIFY(f.page->animator()->ticks() > start);
        QCOMPARE(f.stack.count(), 1);
        QCOMPARE(f.stack.text(0), QStringLiteral("Paint"));
        // Further playback after the release must not add a step either.
        QTest::qWait(50);
        QCOMPARE(f.stack.count(), 1);
        f.stack.undo();
        // Cell (3, 1) was painted in the middle of the stroke, so one undo has to take back the
        // whole of it.
        QCOMPARE(f.map->tileLayer()->cellAt(QPoint(3, 1)).set, false);
    }

    void theBlockShowsItsDueFrameAsAStampWould_data()
    {
        QTest::addColumn<int>("transparency");
        QTest::newRow("opaque") << -1;
        QTest::newRow("index 5 transparent") << 5;
        QTest::newRow("index 0 transparent") << 0;
    }

    void theBlockShowsItsDueFrameAsAStampWould()
    {
        QFETCH(int, transparency);
        PageFixture playing;
        PageFixture stamped;
        // Both pages get the same tiles, transparency and background, so the only difference left
        // is how frame 1 reaches the screen: by playing or by a stamp.
        for (PageFixture* f : {&playing, &stamped}) {
            patternTiles(f->tiles);
            f->map->setTileTransparencyIndex(transparency);
            f->page->setMap(f->map);
            // Something under the block in the tile layer, to see through transparent pixels.
            f->map->tileLayer()->fillRect(QRect(0, 0, 8, 8), 6, false, false, false, true);
        }
        QPointer<TileAnimation> block = flaggedBlock(playing);
        playing.map->placeAnimation(block, QPoint(2, 2));
        QPointer<TileAnimation> twin = flaggedBlock(stamped);
        stamped.map->placeAnimation(twin, QPoint(2, 2));
        // The stamp writes frame 1 into the map itself, which makes this page the reference
        // picture.
        stamped.map->stampFrame(twin, QPoint(2, 2), 1);
        stamped.grid()->update();

        // One cell of margin around the 2 x 2 block at (2, 2) also catches drawing outside the
        // block.
        const QRect cells(1, 1, 4, 4);
        const QImage first = cellsImage(playing, cells);
        // The first tick shows step 0 and the second step 1, so frame 1 is due.
        playing.tick(2);
        QCOMPARE(playing.page->animator()->frameAt(QRect(2, 2, 2, 2)), 1);
        // The object layer still holds frame 0; the screen shows frame 1.
        QCOMPARE(playing.map->objectLayer()->cellAt(QPoint(2, 2)).index, 1);
        const QImage due = cellsImage(playing, cells);
        // If the frame on screen had not changed, the comparison with the stamped page could not
        // be trusted to test playback.
        QVERIFY(due != first);
        QCOMPARE(due, cellsImage(stamped, cells));

        // Hidden, the object layer shows nothing, playing or not.
        playing.grid()->setObjectVisibility(false);
        stamped.grid()->setObjectVisibility(false);
        QCOMPARE(cellsImage(playing, cells), cellsImage(stamped, cells));
    }

    void stoppedBlocksKeepTheirFrame()
    {
        PageFixture f;
        f.map->placeAnimation(f.block(QSize(1, 1), 3, 1), QPoint(0, 0));
        // Three ticks run steps 0, 1 and 2, so the block stops on frame 2, and a fall back to
        // frame 0 on pausing would be a change.
        f.tick(3);
        const QImage shown = cellsImage(f, QRect(0, 0, 1, 1));
        f.page->pauseAnimation();
        QCOMPARE(cellsImage(f, QRect(0, 0, 1, 1)), shown);
        // The grid still holds the block's frame after the pause, which is what keeps it on
        // screen.
        QCOMPARE(f.grid()->blockFrames().size(), 1);
    }

    void theBubbleEditsTheClickedSprite()
    {
        PageFixture f;
        const int index = openBubble(f);
        MapEditor::SpritePropertiesPopover* bubble = f.page->spriteProperties();
        QVERIFY(bubble->isVisible());
        QCOMPARE(bubble->form()->sprite(), f.map->sprites().at(index));
        // Beside the sprite, to its right.
        QCOMPARE(bubble->side(), 2);
        // 80 is the sprite's right edge, 64 + 16. Both sides are in global coordinates, as the
        // bubble's geometry is not relative to the grid.
        QCOMPARE(bubble->geometry().left(),
                 f.grid()->mapToGlobal(f.pointOfMapPixel(QPoint(80, 72))).x());
        bubble->form()->findChild<QCheckBox*>(QStringLiteral("mirror"))->click();
        QVERIFY(f.map->sprites().at(index).mirror);
        // One click on the check box must be one undo step.
        QCOMPARE(f.stack.count(), 1);
        QCOMPARE(f.stack.text(0), QStringLiteral("Sprite Properties"));
    }

    void theBubbleFollowsADragAndKeepsTheNewPosition()
    {
        PageFixture f;
        const int index = openBubble(f);
        MapEditor::SpritePropertiesPopover* bubble = f.page->spriteProperties();
        QVERIFY(bubble->isVisible());
        const QPoint before = bubble->pos();
        // The drag grabs the sprite 8 map pixels in from its corner, and that offset must hold:
        // released at (120, 100), the sprite ends at (112, 92).
        QList<QPoint> path = {f.pointOfMapPixel(QPoint(72, 72)), f.pointOfMapPixel(QPoint(90, 80)),
                              f.pointOfMapPixel(QPoint(120, 100))};
        QTest::mouseMove(f.grid(), path.first());
        QTest::mousePress(f.grid(), Qt::LeftButton, {}, path.first());
        for (const QPoint& p : path.mid(1)) {
            QTest::mouseMove(f.grid(), p);
        }
        QTest::mouseRelease(f.grid(), Qt::LeftButton, {}, path.last());
        QCOMPARE(f.map->sprites().at(index).pos, QPoint(112, 92));
        QVERIFY(bubble->isVisible());
        // The bubble may follow only after events are processed, so the comparison is retried; it
        // has to travel as far on screen as the sprite did.
        QTRY_COMPARE(bubble->pos() - before,
                     f.pointOfMapPixel(QPoint(112, 92)) - f.pointOfMapPixel(QPoint(64, 64)));
        QSpinBox* delay = bubble->form()->findChild<QSpinBox*>(QStringLiteral("repeatDelay"));
        // An edit after the drag must be applied to the sprite as it is now; writing back the
        // values from when the bubble opened would return it to (64, 64).
        delay->setValue(7);
        QCOMPARE(f.map->sprites().at(index).repeatDelay, 7);
        QCOMPARE(f.map->sprites().at(index).pos, QPoint(112, 92));
    }

    void theBubbleNeverMovesTheSpriteBack()
    {
        PageFixture f;
        const int index = openBubble(f);
        MapEditor::SpritePropertiesPopover* bubble = f.page->spriteProperties();
        // Moved behind the bubble's back, as an undo or another view would.
        Map::PlacedSprite moved = f.map->sprites().at(index);
        moved.pos = QPoint(8, 8);
        f.map->setSprite(index, moved);
        QLineEdit* name = bubble->form()->findChild<QLineEdit*>(QStringLiteral("name"));
        name->setText(QStringLiteral("knight"));
        // setText does not emit editingFinished, so the signal that ends an edit is sent by hand.
        emit name->editingFinished();
        QCOMPARE(f.map->sprites().at(index).name, QStringLiteral("knight"));
        QCOMPARE(f.map->sprites().at(index).pos, QPoint(8, 8));
    }

    void escapeClosesTheBubbleFirst()
    {
        PageFixture f;
        openBubble(f);
        QVERIFY(f.page->spriteProperties()->isVisible());
        // The open bubble holds the activation, so the page takes it back before keys are sent to
        // it.
        f.activatePage();
        QTest::keyClick(f.page.get(), Qt::Key_Escape);
        QVERIFY(!f.page->spriteProperties()->isVisible());
        // The first Escape is used up by the bubble and leaves the tool alone; only the second one
        // returns to Draw.
        QCOMPARE(f.grid()->mode(), Ui::PlaceSprite);
        QTest::keyClick(f.page.get(), Qt::Key_Escape);
        QCOMPARE(f.grid()->mode(), Ui::Draw);
    }

    void aPressOnAnotherSpriteMovesTheBubbleThere()
    {
        PageFixture f;
        f.placeSprite(QPoint(64, 64));
        const int second = f.placeSprite(QPoint(160, 32));
        f.trigger(Ui::PlaceSprite);
        f.click(f.pointOfMapPixel(QPoint(72, 72)));
        MapEditor::SpritePropertiesPopover* bubble = f.page->spriteProperties();
        QVERIFY(bubble->isVisible());
        f.click(f.pointOfMapPixel(QPoint(168, 40)));
        QVERIFY(bubble->isVisible());
        // The same bubble object is kept and now shows the second sprite.
        QCOMPARE(bubble->form()->sprite(), f.map->sprites().at(second));
        // A press on the empty map closes it.
        f.click(f.pointOfMapPixel(QPoint(300, 200)));
        QVERIFY(!bubble->isVisible());
    }

    void theBubbleGoesWithItsSprite()
    {
        PageFixture f;
        openBubble(f);
        QVERIFY(f.page->spriteProperties()->isVisible());
        f.activatePage();
        // The pointer is moved onto the sprite before Delete goes to the page.
        QTest::mouseMove(f.grid(), f.pointOfMapPixel(QPoint(70, 70)));
        QTest::keyClick(f.page.get(), Qt::Key_Delete);
        QVERIFY(f.map->sprites().isEmpty());
        QVERIFY(!f.page->spriteProperties()->isVisible());
        // The undo brings the sprite back, not the bubble.
        f.stack.undo();
        QCOMPARE(f.map->sprites().size(), 1);
        QVERIFY(!f.page->spriteProperties()->isVisible());
    }

    void hidingThePageHidesTheBubble()
    {
        PageFixture f;
        openBubble(f);
        QVERIFY(f.page->spriteProperties()->isVisible());
        f.page->hide();
        QVERIFY(!f.page->spriteProperties()->isVisible());
    }
};

// These tests show and grab real widgets, so they need the full application object.
QTEST_MAIN(TestViewPlayback)
#include "tst_viewplayback.moc"
