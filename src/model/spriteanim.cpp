/*
 * Paints the cell grids of a sprite animation into images, fetching each cell's pixels from the
 * bank that owns the animation. The bank is looked up through the QObject parent for every
 * picture, so without one nothing is painted. Placed frames use the bank's transparency-aware
 * rendering, while previews show the indexed sprites with their background.
 */
#include "model/spriteanim.h"

#include "model/animationcells.h"
#include "model/nximage.h"
#include "model/spritebank.h"

#include <QPainter>

namespace {
constexpr int S = SpriteBank::spriteSize;
}

SpriteAnim::SpriteAnim(QObject* parent)
    : Animation(1, QStringLiteral("New Sprite"), parent)
{
    addFrame();
}

SpriteAnim::~SpriteAnim() = default;

SpriteBank* SpriteAnim::bank() const
{
    // Gives null when the parent is missing or is not a SpriteBank; both drawing methods test for
    // that.
    return qobject_cast<SpriteBank*>(parent());
}

void SpriteAnim::copyTo(QPointer<SpriteAnim> target) const
{
    if (!target || target == this) {
        return;
    }
    target->setName(name() + QStringLiteral(" (copy)"));
    target->setDelay(delay());
    target->setSize(size());
    target->copyFrames(this, false);
}

QImage SpriteAnim::frameImage(int frame, int paletteOffset, bool rotate, bool flip,
                              bool mirror) const
{
    const SpriteBank* sprites = bank();
    if (!sprites || frame < 0 || frame >= frameCount()) {
        return {};
    }
    const QPointer<AnimationFrame> source = this->frame(frame);
    if (!source) {
        return {};
    }
    QImage image(size() * S, QImage::Format_ARGB32);
    if (image.isNull()) {
        return image;
    }
    // A new QImage holds arbitrary memory, and cells whose sprite renders as a null image leave
    // their square as it is.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the finished image is read below.
        QPainter painter(&image);
        // Every cell takes the placement's palette offset, not its own.
        drawFrameCells(painter, *this, *source, {}, [&](const AnimationFrame::Cell& cell) {
            return sprites->render(cell.index, paletteOffset, cell.rotate, cell.flip, cell.mirror);
        });
    }
    return NxImage::transform(image, rotate, flip, mirror);
}

QImage SpriteAnim::previewImage(const QSize& size) const
{
    QImage image(this->size() * S, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const SpriteBank* sprites = bank();
    const QPointer<AnimationFrame> first = frameCount() > 0 ? frame(0) : nullptr;
    if (sprites && first && !image.isNull()) {
        QPainter painter(&image);
        drawFrameCells(painter, *this, *first, {}, [&](const AnimationFrame::Cell& cell) {
            return sprites->spriteImage(cell.index, cell.rotate, cell.flip, cell.mirror);
        });
    }
    // Fast scaling keeps hard pixel edges; with the aspect ratio kept, one side may come out
    // shorter than asked.
    return image.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
}
