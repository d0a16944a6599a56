/*
 * Steps a tile animation through its frames and draws its first frame with pictures from a tile
 * set. A caller feeds step numbers to tick(), which answers with the frame to show or -1 when
 * there is nothing to change. Both image methods share one drawing routine and differ in the
 * canvas they hand it: a clear one of the block's size, or a grey square.
 */
#include "model/tileanimation.h"

#include "model/animationcells.h"
#include "model/tileset.h"

#include <QPainter>

namespace {

constexpr int T = 8;
const QColor previewBackground(32, 32, 32);

} // namespace

TileAnimation::TileAnimation(QObject* parent)
    : Animation(0, QStringLiteral("Blocks!"), parent)
{}

TileAnimation::~TileAnimation() = default;

void TileAnimation::setTileSet(QPointer<TileSet> tileSet)
{
    m_tileSet = tileSet;
}

void TileAnimation::setMapObjectType(MapObjectType type)
{
    m_mapObjectType = type;
    emit contentChanged();
}

QPointer<TileAnimation> TileAnimation::clone() const
{
    // The playback position is not copied, so the clone steps through its frames independently.
    auto* copy = new TileAnimation();
    copy->setName(QStringLiteral("%1 (Copy)").arg(name()));
    copy->m_tileSet = m_tileSet;
    copy->m_mapObjectType = m_mapObjectType;
    copy->setDelay(delay());
    copy->copyFrames(this, true);
    return copy;
}

qint64 TileAnimation::tick(quint64 step)
{
    if (m_currentFrame >= frameCount()) {
        m_currentFrame = 0; // frames were removed since the last step
    }
    // A repeated step never advances; it reports the current frame, even if the first call for
    // that step returned -1.
    if (step == m_lastStep) {
        return frameCount() > 0 ? m_currentFrame : -1;
    }
    m_lastStep = step;
    // Without frames there is nothing to show, whatever the step.
    if (delay() <= 0 || frameCount() == 0) {
        return -1;
    }
    // With a delay of 4, steps 4, 8 and 12 advance and those between return -1. The test above
    // rules out a division by zero.
    if (step % quint64(delay()) != 0) {
        return -1;
    }
    ++m_currentFrame;
    if (m_currentFrame >= frameCount()) {
        m_currentFrame = 0;
    }
    return m_currentFrame;
}

void TileAnimation::updateOffsets()
{
    if (!m_tileSet) {
        return;
    }
    const QSize cells = size();
    for (int i = 0; i < frameCount(); ++i) {
        const QPointer<AnimationFrame> frame = this->frame(i);
        // The guarded frame is tested again for each cell, so the loops end if it goes away while
        // offsets are being set.
        for (int row = 0; frame && row < cells.height(); ++row) {
            for (int column = 0; frame && column < cells.width(); ++column) {
                const int tile = frame->cell(row, column).index;
                // Cells naming no tile of the set keep the offset they have.
                if (tile >= 0 && tile < m_tileSet->count()) {
                    frame->setOffset(row, column, m_tileSet->paletteOffset(tile));
                }
            }
        }
    }
}

void TileAnimation::drawFirstFrame(QImage& target, const QPoint& origin) const
{
    const QPointer<AnimationFrame> first = frameCount() > 0 ? frame(0) : nullptr;
    if (!m_tileSet || !first || target.isNull()) {
        return;
    }
    const TileSet* tiles = m_tileSet.data();
    QPainter painter(&target);
    drawFrameCells(painter, *this, *first, origin, [tiles](const AnimationFrame::Cell& cell) {
        // A cell naming no tile stays empty.
        if (cell.index < 0 || cell.index >= tiles->count()) {
            return QImage();
        }
        return tiles->image(cell.index, cell.rotate, cell.flip, cell.mirror, cell.offset);
    });
}

QImage TileAnimation::frameImage(const QSize& size) const
{
    QImage image(this->size() * T, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    drawFirstFrame(image, {});
    return image.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
}

QImage TileAnimation::previewImage(const QSize& size) const
{
    if (frameCount() == 0 || !m_tileSet) {
        // Already of the requested size, so it is not scaled.
        QImage empty(size, QImage::Format_ARGB32);
        empty.fill(previewBackground);
        return empty;
    }
    const int w = this->size().width() * T;
    const int h = this->size().height() * T;
    // The block is centred in a square so that list icons line up.
    QImage square(qMax(w, h), qMax(w, h), QImage::Format_ARGB32);
    square.fill(previewBackground);
    // Half the difference goes before the shorter side: a block of 3 x 1 tiles is 24 x 8 pixels
    // and starts at (0, 8) in a 24-pixel square.
    const QPoint origin(h > w ? (h - w) / 2 : 0, w > h ? (w - h) / 2 : 0);
    drawFirstFrame(square, origin);
    return square.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
}

TileAnimation::State TileAnimation::state() const
{
    State state;
    // The base class fills its own part of the derived state; only the map object type is added
    // here.
    static_cast<Animation::State&>(state) = Animation::state();
    state.mapObjectType = m_mapObjectType;
    return state;
}

void TileAnimation::setState(const TileAnimation::State& state)
{
    // Set before the frames, so whatever reacts to the base class restoring them already sees the
    // restored type.
    m_mapObjectType = MapObjectType(state.mapObjectType);
    Animation::setState(state);
}
