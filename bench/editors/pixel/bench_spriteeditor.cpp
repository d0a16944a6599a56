/*
 * Times three parts of the sprite editor: previews following a palette change, one playback step
 * of a large animation, and the mouse moving over a long sprite list. BankSetup supplies the
 * project, bank and recorder, and a test adds the animations it needs before it opens a view. The
 * view or list is shown and exposed before timing starts.
 */
#include "editors/pixel/spritebankview.h"
#include "editors/pixel/spritelist.h"
#include "model/editrecorder.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spriteanim.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QUndoStack>

#include <map>
#include <memory>

namespace {

// A project with one bank of `sprites` patterned sprites, its palette, and a recorder.
struct BankSetup
{
    Project project;
    std::map<QUuid, std::unique_ptr<QUndoStack>> stacks;
    QPointer<Palette> palette;
    QPointer<SpriteBank> bank;
    // Declared last and so destroyed first, while the project and the stacks its callback hands
    // out still exist.
    std::unique_ptr<EditRecorder> recorder;

    explicit BankSetup(int sprites)
    {
        palette = project.createPalette(CreateAction::StandardNext, QStringLiteral("colours"));
        bank = project.createSpriteBank(Brimlark::EightBit, QStringLiteral("bank"), palette->id());
        while (bank->count() < sprites)
            bank->addSprite(false);
        for (int i = 0; i < sprites; ++i) {
            QImage image(16, 16, QImage::Format_Indexed8);
            image.setColorTable(QList<QRgb>(256, 0));
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x)
                    image.setPixel(x, y, uint((x * y + i) & 255));
            }
            bank->setImage(i, image);
        }
        // Made after the bank is filled, so that the filling stays out of the undo history. The
        // callback captures `this`, so the setup must stay where it was built.
        recorder = std::make_unique<EditRecorder>(&project, [this](const QUuid& id) {
            // Looking up a new id inserts an empty entry, which is filled on first use. The map
            // keeps ownership, and the plain pointer returned stays valid as more stacks are
            // added.
            std::unique_ptr<QUndoStack>& stack = stacks[id];
            if (!stack)
                stack = std::make_unique<QUndoStack>();
            return stack.get();
        });
    }

    // Fills the frames with consecutive sprites, row by row, each frame starting one sprite later
    // than the one before, so that cells change from frame to frame. In a 4 x 4 animation, frame
    // 1, row 2, column 3 gets sprite 1 + 8 + 3 = 12. With 64 sprites the last cell of a 16 x 16
    // animation's frame 3 comes to 258 and wraps to 2. The bank must not be empty.
    QPointer<SpriteAnim> animation(QSize size, int frames)
    {
        QPointer<SpriteAnim> animation = bank->createAnimation();
        animation->setSize(size);
        while (animation->frameCount() < frames)
            animation->addFrame();
        for (int f = 0; f < frames; ++f) {
            for (int r = 0; r < size.height(); ++r) {
                for (int c = 0; c < size.width(); ++c)
                    animation->frame(f)->setIndex(r, c, (f + r * size.width() + c) % bank->count());
            }
        }
        return animation;
    }
};

} // namespace

class BenchSpriteEditor : public QObject
{
    Q_OBJECT

private slots:
    // The palette editor's "confirm" writes all 256 entries; the previews of 50 open
    // animations follow once.
    void confirmPaletteWithFiftyAnimations()
    {
        BankSetup setup(64);
        for (int i = 0; i < 50; ++i)
            setup.animation(QSize(4, 4), 3)->setName(QStringLiteral("anim %1").arg(i, 2));
        // Delivers what the building has queued before a view exists to react to it.
        QCoreApplication::processEvents();
        SpriteEditor::View view(setup.bank, nullptr);
        view.resize(1000, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Grows with each pass, so that every entry gets a new colour: entry 0 is 0x010305 in the
        // first pass and 0x02060A in the second.
        int shift = 0;
        QBENCHMARK
        {
            ++shift;
            for (int i = 0; i < 256; ++i)
                setup.palette->setColour(i, QColor::fromRgb(QRgb((i + shift) * 0x010305)), false);
            QCoreApplication::processEvents();
        }
    }

    // One playback tick of a 16 x 16-cell animation at zoom 8, painted.
    void playbackTickLargeAnimation()
    {
        BankSetup setup(64);
        setup.animation(QSize(16, 16), 4);
        QCoreApplication::processEvents();
        SpriteEditor::View view(setup.bank, nullptr);
        view.resize(1600, 1000);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The bank's one animation is in row 0; selecting it brings it into the frame editor.
        view.animationList()->listWidget()->setCurrentRow(0);
        // The test does not choose the zoom, so it checks it. At 8, 16 cells of 16 pixels give 16
        // * 16 * 8 = 2048 a side, and a different zoom would make figures incomparable.
        QCOMPARE(view.frameEditor()->zoom(), 8);
        QCOMPARE(view.frameEditor()->size(), QSize(2048, 2048));
        // Calls the step by name instead of waiting for a timer, and repaint() draws before it
        // returns, so one pass is exactly one step and one paint.
        QBENCHMARK
        {
            QMetaObject::invokeMethod(&view, "animate");
            view.frameEditor()->repaint();
        }
    }

    // The mouse moving between two cells of a 1024-sprite list.
    void hoverOverLargeSpriteList()
    {
        BankSetup setup(1024);
        SpriteEditor::SpriteList list(nullptr);
        list.setSpriteBank(setup.bank);
        // Tall enough for all the rows at this width, so both cells are inside the widget without
        // scrolling.
        list.resize(480, list.heightForWidth(480));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Alternating between two neighbours makes each move enter a cell other than the last.
        const QPoint a = list.cellRect(20).center();
        const QPoint b = list.cellRect(21).center();
        bool flip = false;
        // The event goes straight to the list and no others are processed here, so a repaint that
        // is merely requested stays outside the figure.
        QBENCHMARK
        {
            flip = !flip;
            const QPointF at(flip ? a : b);
            QMouseEvent move(QEvent::MouseMove, at, list.mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&list, &move);
        }
    }
};

QTEST_MAIN(BenchSpriteEditor)
#include "bench_spriteeditor.moc"
