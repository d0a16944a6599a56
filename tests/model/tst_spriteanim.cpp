/*
 * Checks sprite animations standing alone and attached to a bank. A lone SpriteAnim holds size,
 * delay and frames of cells, which can be changed and copied without a bank. Drawing needs one: a
 * cell names a sprite by index, the bank supplies its pixels and the palette its colours. The
 * drawing tests therefore build palette, bank and animation in that order, then compare chosen
 * pixels. frameImage applies offset and transparency, while previewImage shows the sprites' raw
 * colours fitted to a requested size.
 */
#include "model/palette.h"
#include "model/spriteanim.h"
#include "model/spritebank.h"
#include "spritefixtures.h"

#include <QSignalSpy>
#include <QTest>

class TestSpriteAnim : public QObject
{
    Q_OBJECT

private slots:
    void newAnimationHasOneZeroFrame()
    {
        SpriteAnim animation;
        QCOMPARE(animation.name(), QStringLiteral("New Sprite"));
        QCOMPARE(animation.type(), 1);
        QCOMPARE(animation.cellSize(), 16);
        QCOMPARE(animation.size(), QSize(1, 1));
        QCOMPARE(animation.frameCount(), 1);
        const AnimationFrame::Cell cell = animation.frame(0)->cell(0, 0);
        QCOMPARE(cell.index, 0);
        QCOMPARE(cell.offset, 0);
        QVERIFY(!cell.flip && !cell.mirror && !cell.rotate);
    }

    void copyToNamesTheCopyAndGivesNewFrameIds()
    {
        SpriteAnim run;
        run.setName(QStringLiteral("Run"));
        run.setDelay(4);
        run.setSize(QSize(2, 2));
        run.addFrame();
        run.addFrame();
        run.frame(2)->setIndex(1, 1, 9);

        SpriteAnim target;
        QSignalSpy names(&target, &Animation::nameChanged);
        QSignalSpy delays(&target, &Animation::delayChanged);
        QSignalSpy sizes(&target, &Animation::sizeChanged);
        QSignalSpy content(&target, &Animation::contentChanged);
        run.copyTo(&target);

        QCOMPARE(target.name(), QStringLiteral("Run (copy)"));
        QCOMPARE(target.delay(), 4);
        QCOMPARE(target.size(), QSize(2, 2));
        QCOMPARE(target.frameCount(), 3);
        QCOMPARE(target.frame(2)->cell(1, 1).index, 9);
        for (int i = 0; i < 3; ++i) {
            // The copied frames are new objects with ids of their own, so an id found in the
            // source never leads to a frame of the copy.
            QVERIFY(target.frame(i)->id() != run.frame(i)->id());
        }
        QCOMPARE(names.count(), 1);
        QCOMPARE(delays.count(), 1);
        QCOMPARE(sizes.count(), 1);
        // A listener on contentChanged alone hears nothing of a copy, although the cells arrive
        // with it.
        QCOMPARE(content.count(), 0);
        run.copyTo(nullptr); // nothing to copy into
    }

    void frameImageDrawsCellsWithThePlacementsOffset()
    {
        Palette palette;
        rampPalette(palette);
        SpriteBank bank(Brimlark::FourBit);
        bank.setPalette(&palette);
        bank.addSprite();
        QImage first = filledSprite(3); // 3 is transparent: 227 & 15
        first.setPixel(0, 0, 5);
        bank.setImage(0, first);
        QImage second = filledSprite(0);
        second.setPixel(0, 0, 6);
        bank.setImage(1, second);

        const QPointer<SpriteAnim> animation = bank.createAnimation();
        animation->setSize(QSize(2, 1));
        animation->frame(0)->setIndex(0, 1, 1);
        animation->frame(0)->setMirrored(0, 1, true);
        animation->frame(0)->setOffset(0, 0, 9); // the cell's own offset is not used here

        // Offset 2 adds 2 * 16 to the four-bit index, so index 5 shows entry 37. Cell (0, 1) is
        // mirrored, which takes the second sprite's corner pixel 6 from x = 16 to x = 31, as entry
        // 38.
        const QImage image = animation->frameImage(0, 2, false, false, false);
        QCOMPARE(image.size(), QSize(32, 16));
        QCOMPARE(image.pixel(0, 0), palette.colour(37).rgb());
        QCOMPARE(qAlpha(image.pixel(1, 0)), 0);
        QCOMPARE(image.pixel(31, 0), palette.colour(38).rgb());
        QCOMPARE(image.pixel(16, 0), palette.colour(32).rgb());

        // The quarter turn applies to the whole 32x16 frame, not cell by cell: (x, y) goes to (15
        // - y, x), so (31, 0) ends at (15, 31).
        const QImage turned = animation->frameImage(0, 2, true, false, false);
        QCOMPARE(turned.size(), QSize(16, 32));
        QCOMPARE(turned.pixel(15, 0), palette.colour(37).rgb());
        QCOMPARE(turned.pixel(15, 31), palette.colour(38).rgb());
    }

    void frameImageOutsideTheFramesIsNull()
    {
        SpriteBank bank(Brimlark::EightBit);
        const QPointer<SpriteAnim> animation = bank.createAnimation();
        // The bank has no palette, yet a valid frame still gives an image; null is kept for a bad
        // frame number or an absent bank.
        QVERIFY(!animation->frameImage(0, 0, false, false, false).isNull());
        QVERIFY(animation->frameImage(1, 0, false, false, false).isNull());
        QVERIFY(animation->frameImage(-1, 0, false, false, false).isNull());

        SpriteAnim orphan; // no bank to draw from
        QVERIFY(orphan.frameImage(0, 0, false, false, false).isNull());
    }

    void previewShowsTheBanksOwnColoursScaled()
    {
        Palette palette;
        rampPalette(palette);
        SpriteBank bank(Brimlark::FourBit);
        bank.setPalette(&palette);
        QImage sprite = filledSprite(3);
        sprite.setPixel(0, 0, 5);
        bank.setImage(0, sprite);
        const QPointer<SpriteAnim> animation = bank.createAnimation();
        animation->setSize(QSize(2, 1));
        animation->frame(0)->setIndex(0, 1, 7); // no such sprite: all 0

        const QImage preview = animation->previewImage(QSize(64, 64));
        // The frame is 32x16, so fitting it into 64x64 with its proportions kept doubles it to
        // 64x32. Preview pixel (40, 10) then comes from (20, 5), inside the second cell.
        QCOMPARE(preview.size(), QSize(64, 32));
        QCOMPARE(preview.pixel(0, 0), palette.colour(5).rgb());
        QCOMPARE(preview.pixel(2, 0), palette.colour(3).rgb()); // no transparency here
        QCOMPARE(preview.pixel(40, 10), palette.colour(0).rgb());
    }

    void previewWithoutBankIsClear()
    {
        SpriteAnim orphan;
        const QImage preview = orphan.previewImage(QSize(8, 8));
        QCOMPARE(preview.size(), QSize(8, 8));
        QCOMPARE(qAlpha(preview.pixel(3, 3)), 0);
    }
};

QTEST_MAIN(TestSpriteAnim)
#include "tst_spriteanim.moc"
