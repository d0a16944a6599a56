/*
 * Tests the sprite list widget against a bank from the animation fixture: its cell grid, mouse
 * selection, context menu, drag and drop, hover, clipboard and undo. ListFixture sizes and shows a
 * list, and its helpers turn sprite indices into points and send the events a user would cause.
 * The cell after the last sprite is the add cell, which takes part in the layout but is not a
 * sprite, so many tests use it as the boundary case. A mouse press comes before menu, copy, paste
 * and drop steps, because it sets the sprite they act on.
 */
#include "editors/pixel/canvasclipboard.h"
#include "editors/pixel/dragformats.h"
#include "editors/pixel/spritelist.h"

#include "animationfixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using SpriteEditor::SpriteList;

namespace {

// A shown list of the fixture's bank at a fixed width.
struct ListFixture
{
    // Declared before the list so that it is destroyed after it, since the list works on the bank
    // held here.
    AnimationProject fixture;
    SpriteList list{nullptr};

    explicit ListFixture(int sprites = 5, int width = 100)
        : fixture(sprites)
    {
        // The bank has to be set first: the height depends on the number of sprites, and without a
        // bank heightForWidth() just returns the width.
        list.setSpriteBank(fixture.bank);
        list.resize(width, list.heightForWidth(width));
        list.show();
    }

    // Also accepts the sprite count as index, which gives the middle of the add cell.
    QPoint centre(int index) const { return list.cellRect(index).center(); }

    // Presses on `source`, then sends a drag of `payload` over `target` and drops it there.
    void drop(int source, qint32 payload, int target, Qt::KeyboardModifiers modifiers)
    {
        // The press makes `source` the sprite being dragged. `payload` is given separately so that
        // a test can send a drag whose number does not match it.
        QTest::mousePress(&list, Qt::LeftButton, {}, centre(source));
        QTest::mouseRelease(&list, Qt::LeftButton, {}, centre(source));
        // The events keep a plain pointer to this data, so it must live until the drop has been
        // delivered.
        std::unique_ptr<QMimeData> data(DragFormats::spriteMimeData(payload));
        const QPoint at = centre(target);
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&list, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&list, &move);
        QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&list, &drop);
        // The drop is expected to be accepted even in rows where nothing is moved or copied.
        QVERIFY(drop.isAccepted());
    }

    // Sends a move with no button held. Direct delivery bypasses Qt's mouse tracking check, so
    // this shows how the list reacts, not that tracking is on.
    void move(QPoint at)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), list.mapToGlobal(QPointF(at)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&list, &event);
    }

    // Presses without releasing, which is enough to set the sprite used by the menu actions,
    // copyImage() and pasteImage().
    void pressAt(int index, Qt::MouseButton button = Qt::RightButton)
    {
        QTest::mousePress(&list, button, {}, centre(index));
    }
};

} // namespace

class TestSpriteList : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data()
    {
        QTest::addColumn<int>("sprites");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("height");
        // Cells are 48 pixels square. Two fit into 100, leaving 4 pixels and so an offset of 2.
        // Five sprites and the add cell make 3 rows, 3 * 48 = 144.
        QTest::newRow("width 100, 5 sprites") << 5 << 100 << 2 << 2 << 144;
        // One column is the minimum, even when it does not fit: (40 - 48) / 2 = -4, and six rows
        // give 288.
        QTest::newRow("width 40") << 5 << 40 << 1 << -4 << 288;
        // The add cell completes the second row here: 19 + 1 = 20 cells in 10 columns, 2 * 48 =
        // 96.
        QTest::newRow("width 480, 19 sprites") << 19 << 480 << 10 << 0 << 96;
        QTest::newRow("one sprite") << 1 << 200 << 4 << 4 << 48;
    }

    void geometry()
    {
        QFETCH(int, sprites);
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, left);
        QFETCH(int, height);
        ListFixture list(sprites, width);
        QCOMPARE(list.list.columns(width), columns);
        QCOMPARE(list.list.leftOffset(width), left);
        QCOMPARE(list.list.heightForWidth(width), height);
        QVERIFY(list.list.hasHeightForWidth());
        QCOMPARE(list.list.sizeHint(), QSize(width, height));
    }

    void indexAtMapsCellsAndTheAddCell_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("index");
        // The grid spans x from 2 to 97 at this width, so 1 and 98 fall just outside it on either
        // side.
        QTest::newRow("left of the grid") << QPoint(1, 10) << -1;
        QTest::newRow("first") << QPoint(2, 0) << 0;
        QTest::newRow("second") << QPoint(60, 10) << 1;
        // Row 100 / 48 = 2 and column (10 - 2) / 48 = 0 give index 2 * 2 + 0 = 4.
        QTest::newRow("row 2") << QPoint(10, 100) << 4;
        QTest::newRow("add cell") << QPoint(60, 100) << 5;
        // Row 150 / 48 = 3 would start at index 6, one past the add cell.
        QTest::newRow("past the add cell") << QPoint(10, 150) << -1;
        QTest::newRow("right margin") << QPoint(98, 10) << -1;
        // Integer division rounds -1 / 48 to 0, so a negative y needs its own check or it would
        // count as the first row.
        QTest::newRow("above") << QPoint(10, -1) << -1;
    }

    void indexAtMapsCellsAndTheAddCell()
    {
        QFETCH(QPoint, point);
        QFETCH(int, index);
        ListFixture list;
        QCOMPARE(list.list.indexAt(point), index);
    }

    // With the offset at -4, x runs from 4 to 43 inside the 48 pixel cell, so both edges hit
    // column 0. At y 50 the row is 1, which is also the index in a single column.
    void narrowWidthMapsEveryPointToColumnZero()
    {
        ListFixture list(5, 40);
        QCOMPARE(list.list.indexAt(QPoint(0, 10)), 0);
        QCOMPARE(list.list.indexAt(QPoint(39, 10)), 0);
        QCOMPARE(list.list.indexAt(QPoint(20, 50)), 1);
    }

    void withoutBankNothingMaps()
    {
        SpriteList list(nullptr);
        list.resize(100, 100);
        QCOMPARE(list.indexAt(QPoint(10, 10)), -1);
        QCOMPARE(list.heightForWidth(77), 77);
        list.show();
        QCOMPARE(list.grab().toImage().pixel(5, 5), qRgb(0, 0, 0));
        // These calls have no result to compare; the test is that they return without a bank.
        list.copyImage();
        list.pasteImage();
    }

    void leftClicksSelectOrAdd()
    {
        ListFixture list;
        QSignalSpy changed(&list.list, &SpriteList::indexChanged);
        QSignalSpy added(&list.list, &SpriteList::addSprite);
        QTest::mouseClick(&list.list, Qt::LeftButton, {}, list.centre(3));
        QCOMPARE(list.list.currentIndex(), 3);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 3);
        // Index 5 is the add cell: it requests a new sprite, while the selection and its signal
        // stay as they were.
        QTest::mouseClick(&list.list, Qt::LeftButton, {}, list.centre(5));
        QCOMPARE(added.size(), 1);
        QCOMPARE(list.list.currentIndex(), 3);
        QCOMPARE(changed.size(), 1);
    }

    void rightClickOpensTheMenuOverSpritesOnly()
    {
        ListFixture list;
        QTest::mouseClick(&list.list, Qt::RightButton, {}, list.centre(5));
        QVERIFY(!list.list.menu()->isVisible());
        QTest::mouseClick(&list.list, Qt::RightButton, {}, list.centre(1));
        QVERIFY(list.list.menu()->isVisible());
        list.list.menu()->hide();
        QStringList texts;
        for (QAction* action : list.list.menu()->actions())
            texts << action->text();
        // The order matters beyond appearance, because menuRequestsActOnThePressedSprite picks the
        // actions by position.
        QCOMPARE(texts, (QStringList{"Delete", "Clear", "Copy Image", "Paste Image"}));
        QCOMPARE(list.list.menu()->title(), QString("Sprite"));
    }

    void menuRequestsActOnThePressedSprite()
    {
        ListFixture list;
        QSignalSpy deleted(&list.list, &SpriteList::deleteRequested);
        QSignalSpy cleared(&list.list, &SpriteList::clearRequested);
        list.pressAt(2);
        list.list.menu()->actions().at(0)->trigger();
        list.pressAt(4);
        list.list.menu()->actions().at(1)->trigger();
        // Pressing the add cell must drop the earlier target. Otherwise this Delete would act on
        // sprite 4 and be counted as a second request.
        list.pressAt(5);
        list.list.menu()->actions().at(0)->trigger();
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.at(0).at(0).toInt(), 2);
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(cleared.at(0).at(0).toInt(), 4);
    }

    void dropsMoveOrCopyByTheirModifiers_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("payload");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("copies");
        QTest::newRow("move") << int(Qt::NoModifier) << 1 << 1 << 3 << 1 << 0;
        QTest::newRow("copy") << int(Qt::ShiftModifier) << 1 << 1 << 3 << 0 << 1;
        // Control alone, or together with Shift, gives neither a move nor a copy.
        QTest::newRow("ctrl") << int(Qt::ControlModifier) << 1 << 1 << 3 << 0 << 0;
        QTest::newRow("shift ctrl")
            << int(Qt::ShiftModifier | Qt::ControlModifier) << 1 << 1 << 3 << 0 << 0;
        // A drop on the sprite's own cell still sends moveSprite with equal indices, so receivers
        // have to cope with that.
        QTest::newRow("own cell") << int(Qt::NoModifier) << 2 << 2 << 2 << 1 << 0;
        QTest::newRow("on the add cell") << int(Qt::NoModifier) << 1 << 1 << 5 << 0 << 0;
        // The data names sprite 4 but sprite 1 was pressed, so the drop is ignored.
        QTest::newRow("foreign payload") << int(Qt::NoModifier) << 1 << 4 << 3 << 0 << 0;
    }

    void dropsMoveOrCopyByTheirModifiers()
    {
        QFETCH(int, modifiers);
        QFETCH(int, source);
        QFETCH(int, payload);
        QFETCH(int, target);
        QFETCH(int, moves);
        QFETCH(int, copies);
        ListFixture list;
        QSignalSpy moved(&list.list, &SpriteList::moveSprite);
        QSignalSpy copied(&list.list, &SpriteList::copySprite);
        list.drop(source, payload, target, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(moved.size(), moves);
        QCOMPARE(copied.size(), copies);
        // Guarded because a spy with no emissions has no first entry to read.
        if (moves)
            QCOMPARE(moved.at(0), (QList<QVariant>{source, target}));
        if (copies)
            QCOMPARE(copied.at(0), (QList<QVariant>{source, target}));
        // The mark must be gone after every row, including those where the drop did nothing.
        QCOMPARE(list.list.dropIndex(), -1);
    }

    void dragLeaveClearsTheDropMark()
    {
        ListFixture list;
        std::unique_ptr<QMimeData> data(DragFormats::spriteMimeData(0));
        QDragEnterEvent enter(list.centre(2), Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(&list.list, &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(list.centre(2), Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(&list.list, &move);
        QCOMPARE(list.list.dropIndex(), 2);
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&list.list, &leave);
        QCOMPARE(list.list.dropIndex(), -1);

        // Plain text is not the list's own drag format, so the drag is refused on entry.
        QMimeData other;
        other.setText("x");
        QDragEnterEvent refused(list.centre(2), Qt::MoveAction, &other, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&list.list, &refused);
        QVERIFY(!refused.isAccepted());
    }

    void hoverFollowsTheMouse()
    {
        ListFixture list;
        list.move(list.centre(1));
        QCOMPARE(list.list.hoverIndex(), 1);
        list.move(list.centre(3));
        QCOMPARE(list.list.hoverIndex(), 3);
        // No mouse position comes with leaving, so the hover index has to be reset by this event
        // itself.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&list.list, &leave);
        QCOMPARE(list.list.hoverIndex(), -1);
    }

    void copyImageWritesACanvasRecord()
    {
        ListFixture list;
        list.pressAt(2);
        list.list.copyImage();
        CanvasClipboardRecord record;
        QVERIFY(CanvasClipboard::readRecord(record));
        QCOMPARE(record.image.size(), QSize(16, 16));
        // The record keeps palette indices instead of colours; the pixel of sprite 2 reads back as
        // index 3.
        QCOMPARE(record.image.pixelIndex(5, 5), 3);
        QCOMPARE(record.type, Brimlark::Ui::Full256);
        QCOMPARE(record.paletteId, list.fixture.palette->id());
        // The clipboard also offers an ordinary image next to the record.
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasImage());
    }

    void pasteImageIsOneUndoStep_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("blackFrom"); // first column left black, 16 for none
        QTest::newRow("32x32 uses the top left") << QSize(32, 32) << 16;
        // The picture covers columns and rows 0 to 7 without being stretched, so pixel (8, 8) is
        // the first on the diagonal that must not be white.
        QTest::newRow("8x8 leaves black") << QSize(8, 8) << 8;
        QTest::newRow("large picture uses the top left") << QSize(2000, 1500) << 16;
    }

    void pasteImageIsOneUndoStep()
    {
        QFETCH(QSize, size);
        QFETCH(int, blackFrom);
        ListFixture list;
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(QColor(255, 255, 255));
        QGuiApplication::clipboard()->setImage(picture);
        QUndoStack* stack = list.fixture.bankStack();
        const QImage before = list.fixture.bank->spriteImage(1, false, false, false);
        list.pressAt(1);
        list.list.pasteImage();
        const QImage after = list.fixture.bank->spriteImage(1, false, false, false);
        // The palette decides which index white becomes, so the index is read from the result and
        // not fixed in the test.
        const int white = after.pixelIndex(0, 0);
        // Shows that the paste changed something; without it the undo check below could pass on an
        // untouched sprite.
        QVERIFY(white != before.pixelIndex(0, 0));
        QCOMPARE(after.pixelIndex(7, 7), white);
        if (blackFrom < 16)
            QVERIFY(after.pixelIndex(blackFrom, blackFrom) != white);
        else
            QCOMPARE(after.pixelIndex(15, 15), white);
        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->text(0), QString("Paste Sprite"));
        stack->undo();
        QCOMPARE(list.fixture.bank->spriteImage(1, false, false, false), before);
    }

    void pasteWithoutPaletteOrImageDoesNothing()
    {
        ListFixture list;
        QGuiApplication::clipboard()->setText("no image");
        list.pressAt(1);
        list.list.pasteImage();
        QCOMPARE(list.fixture.bankStack()->count(), 0);

        // This bank was given no palette, so the colours of a valid picture cannot be matched. The
        // signal is watched because the undo stack used above belongs to the fixture's bank.
        SpriteBank bare(Brimlark::EightBit);
        list.list.setSpriteBank(&bare);
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QGuiApplication::clipboard()->setImage(picture);
        QSignalSpy changed(&bare, &SpriteBank::structureAboutToChange);
        list.list.pasteImage();
        QCOMPARE(changed.size(), 0);
    }

    // The list is neither resized nor shown, so cell positions and painting have to work from its
    // initial size.
    void unshownListMapsAndPaints()
    {
        AnimationProject fixture(3);
        SpriteList list(nullptr);
        list.setSpriteBank(fixture.bank);
        QSignalSpy changed(&list, &SpriteList::indexChanged);
        QTest::mouseClick(&list, Qt::LeftButton, {}, list.cellRect(1).center());
        QCOMPARE(changed.size(), 1);
        QVERIFY(!list.grab().isNull());
    }

    void countChangeResizesTheList()
    {
        ListFixture list;
        QCOMPARE(list.list.height(), 144);
        // Goes straight to the bank, so the list must notice and resize itself: 7 cells in 2
        // columns need 4 rows, 4 * 48 = 192.
        list.fixture.bank->addSprite(true);
        QCOMPARE(list.list.height(), 192);
    }
};

QTEST_MAIN(TestSpriteList)
#include "tst_spritelist.moc"
