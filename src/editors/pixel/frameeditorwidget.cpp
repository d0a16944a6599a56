/*
 * Shows one frame of an animation as a magnified grid of cells and lets the user select cells,
 * change their flags and drop tiles or sprites on them. Edits go to the animation's frame object,
 * and the animation's signals bring the widget back in step through a refit, a repaint or a
 * renewed setCurrentFrame. The selected cell, the current frame and the zoom are the state that
 * the slots, mouse handlers and painting share. Cells are held as points with the column in x and
 * the row in y, whereas the frame's methods take the row first.
 */
#include "editors/pixel/frameeditorwidget.h"

#include "editors/pixel/dragformats.h"
#include "model/animation.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace AnimationEditor {

namespace {

QAction* ownAction(const QString& text, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setCheckable(true);
    return action;
}

QString yesNo(bool value)
{
    return value ? FrameEditorWidget::tr("Yes") : FrameEditorWidget::tr("No");
}

} // namespace

FrameEditorWidget::FrameEditorWidget(QWidget* parent)
    : QWidget(parent)
    , m_menu(new QMenu(tr("Frame"), this))
    , m_rotateAction(ownAction(tr("Rotated"), this))
    , m_flipAction(ownAction(tr("Flipped"), this))
    , m_mirrorAction(ownAction(tr("Mirrored"), this))
{
    // Qt no longer clears the background, so paintEvent must itself cover the whole exposed area,
    // including what lies outside the frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAcceptDrops(true);
    setMouseTracking(true);
    setEnabled(false);
    for (QAction* action : {m_rotateAction, m_flipAction, m_mirrorAction}) {
        m_menu->addAction(action);
        // Uses triggered rather than toggled: setChecked emits only toggled, so ticking the menu
        // to match a cell does not write the flags back.
        connect(action, &QAction::triggered, this, &FrameEditorWidget::applyCellFlags);
    }
}

void FrameEditorWidget::setAnimation(Animation* animation)
{
    // Without this the previous animation's signals would go on resizing and repainting this
    // widget.
    if (m_animation)
        disconnect(m_animation, nullptr, this, nullptr);
    m_animation = animation;
    // A cell of (-1, -1) means that nothing is selected; the code tests x alone for it.
    m_selectedCell = QPoint(-1, -1);
    m_currentFrame = 0;
    if (m_animation) {
        connect(m_animation, &Animation::sizeChanged, this, &FrameEditorWidget::refit);
        connect(m_animation, &Animation::frameChanged, this, qOverload<>(&QWidget::update));
        // Setting the same index again clamps it to the new frame count, repaints, and announces
        // the frame and the selected cell afresh.
        connect(m_animation, &Animation::contentChanged, this,
                [this] { setCurrentFrame(m_currentFrame); });
        setEnabled(true);
    } else {
        setEnabled(false);
    }
    // Also needed without an animation: the widget then shrinks to a single cell.
    refit();
}

void FrameEditorWidget::setCellImageFunction(CellImageFunction function)
{
    m_cellImage = std::move(function);
    update();
}

void FrameEditorWidget::setCellActions(QAction* rotate, QAction* flip, QAction* mirror)
{
    for (QAction* action : {m_rotateAction, m_flipAction, m_mirrorAction}) {
        // Only the actions created by this widget are deleted. Those handed in by a caller have
        // another parent and are merely dropped from the menu.
        if (action && action->parent() == this)
            action->deleteLater();
    }
    if (!m_menu)
        return;
    m_menu->clear();
    m_rotateAction = rotate;
    m_flipAction = flip;
    m_mirrorAction = mirror;
    // A null action is left out of the menu, and the code that reads or ticks the actions tests
    // for null too. No slot is connected to the new actions here.
    for (QAction* action : {rotate, flip, mirror}) {
        if (action)
            m_menu->addAction(action);
    }
}

void FrameEditorWidget::setCurrentFrame(int index)
{
    if (!m_animation)
        return;
    // With 4 frames, 7 becomes 3 and -1 becomes 0. The upper limit is applied last, so an
    // animation without frames gives -1; frameObject checks the count before it uses the index.
    m_currentFrame = std::min(m_animation->frameCount() - 1, std::max(index, 0));
    update();
    emit currentFrameChanged(m_currentFrame);
    // The selection keeps its position from frame to frame, but the cell there may hold other
    // values, so listeners must read it again.
    if (m_selectedCell.x() > -1)
        emit selectedCellChanged(m_selectedCell);
}

void FrameEditorWidget::firstFrame()
{
    setCurrentFrame(0);
}

void FrameEditorWidget::previousFrame()
{
    setCurrentFrame(m_currentFrame - 1);
}

void FrameEditorWidget::nextFrame()
{
    setCurrentFrame(m_currentFrame + 1);
}

void FrameEditorWidget::lastFrame()
{
    if (m_animation)
        setCurrentFrame(m_animation->frameCount() - 1);
}

void FrameEditorWidget::addFrame()
{
    if (!m_animation)
        return;
    m_animation->addFrame();
    if (m_animation)
        setCurrentFrame(m_animation->frameCount() - 1);
}

void FrameEditorWidget::deleteFrame()
{
    if (!m_animation)
        return;
    // Copied first, because a contentChanged signal during the removal would clamp m_currentFrame.
    // Deleting frame 3 of 0 to 3 should land on 2; counting down from the already clamped 2 would
    // land on 1. Deleting frame 0 asks for -1, which becomes 0.
    const int deleted = m_currentFrame;
    m_animation->removeFrame(deleted);
    setCurrentFrame(deleted - 1);
}

QPointer<AnimationFrame> FrameEditorWidget::frameObject() const
{
    if (!m_animation || m_animation->frameCount() < 1)
        return nullptr;
    return m_animation->frame(m_currentFrame);
}

int FrameEditorWidget::cellPixels() const
{
    // A cell of 16 image pixels at zoom 4 takes 64 screen pixels. Without an animation a side of 8
    // is assumed, so the size never becomes zero and cellAt can divide by it.
    return (m_animation ? m_animation->cellSize() : 8) * m_zoom;
}

QPoint FrameEditorWidget::cellAt(const QPointF& position) const
{
    const int cs = cellPixels();
    // With cells of 32 pixels, position (70, 10) is column 2, row 0. The result can lie past the
    // last cell, so callers check it with isValidCell.
    return QPoint(int(position.x()) / cs, int(position.y()) / cs);
}

bool FrameEditorWidget::isValidCell(QPoint cell) const
{
    if (!m_animation)
        return false;
    const QSize size = m_animation->size();
    return cell.x() >= 0 && cell.y() >= 0 && cell.x() < size.width() && cell.y() < size.height();
}

AnimationFrame::Cell FrameEditorWidget::currentCell() const
{
    const QPointer<AnimationFrame> frame = frameObject();
    // A default cell stands for no frame or no valid selection, so callers need no test of their
    // own.
    if (!frame || !isValidCell(m_selectedCell))
        return {};
    return frame->cell(m_selectedCell.y(), m_selectedCell.x());
}

QSize FrameEditorWidget::sizeHint() const
{
    const int cs = cellPixels();
    if (!m_animation)
        return QSize(cs, cs);
    const QSize size = m_animation->size();
    return QSize(size.width() * cs, size.height() * cs);
}

// Runs setter with the frame, row and column of the selected cell, and does nothing without a
// frame or a selection. The flag and offset setters below share this check.
template <typename Setter> void FrameEditorWidget::editSelected(Setter setter)
{
    const QPointer<AnimationFrame> frame = frameObject();
    if (frame && m_selectedCell.x() >= 0)
        setter(frame.data(), m_selectedCell.y(), m_selectedCell.x());
}

void FrameEditorWidget::setRotated(bool rotated)
{
    editSelected([rotated](AnimationFrame* f, int r, int c) { f->setRotated(r, c, rotated); });
}

void FrameEditorWidget::setFlipped(bool flipped)
{
    editSelected([flipped](AnimationFrame* f, int r, int c) { f->setFlipped(r, c, flipped); });
}

void FrameEditorWidget::setMirrored(bool mirrored)
{
    editSelected([mirrored](AnimationFrame* f, int r, int c) { f->setMirrored(r, c, mirrored); });
}

void FrameEditorWidget::setOffset(int offset)
{
    editSelected([offset](AnimationFrame* f, int r, int c) { f->setOffset(r, c, offset); });
}

void FrameEditorWidget::applyCellFlags()
{
    const QPointer<AnimationFrame> frame = frameObject();
    if (!frame || m_selectedCell.x() < 0)
        return;
    const int row = m_selectedCell.y();
    const int column = m_selectedCell.x();
    // All three flags are written, whichever action was triggered. The ticks were matched to the
    // cell before the menu opened, so the untouched ones write back the value they had.
    frame->setRotated(row, column, m_rotateAction && m_rotateAction->isChecked());
    // The frame is held by a QPointer and tested again between the setters, in case a slot
    // reacting to the change deletes it.
    if (frame)
        frame->setFlipped(row, column, m_flipAction && m_flipAction->isChecked());
    if (frame)
        frame->setMirrored(row, column, m_mirrorAction && m_mirrorAction->isChecked());
    emit selectedCellChanged(m_selectedCell);
}

void FrameEditorWidget::zoomIn()
{
    // The zoom moves in factors of two between 1 and 64; the limits catch 128 on the way in and 0,
    // from 1 / 2, on the way out.
    m_zoom = std::min(m_zoom * 2, 64);
    refit();
}

void FrameEditorWidget::zoomOut()
{
    m_zoom = std::max(m_zoom / 2, 1);
    refit();
}

// Returns true when the button belongs to this widget, so the caller can tell an unhandled one.
// The zoom buttons ignore checked.
bool FrameEditorWidget::applyTool(Brimlark::ToolButton tool, bool checked)
{
    switch (tool) {
    case Brimlark::Ui::ZoomIn:
        zoomIn();
        return true;
    case Brimlark::Ui::ZoomOut:
        zoomOut();
        return true;
    case Brimlark::Ui::RotateCW:
        setRotated(checked);
        return true;
    case Brimlark::Ui::Flip:
        setFlipped(checked);
        return true;
    case Brimlark::Ui::Mirror:
        setMirrored(checked);
        return true;
    default:
        return false;
    }
}

void FrameEditorWidget::refit()
{
    // The size policy is fixed, so the widget takes its new size itself; updateGeometry then tells
    // a surrounding layout that the hint has changed.
    resize(sizeHint());
    updateGeometry();
    update();
}

void FrameEditorWidget::mousePressEvent(QMouseEvent* event)
{
    // Kept for the release, whose own buttons() no longer contains the button that was let go.
    m_pressButtons = event->buttons();
}

void FrameEditorWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint cell = cellAt(event->position());
    const Qt::MouseButtons buttons = m_pressButtons;
    // Cleared before the early return, so a release outside the grid leaves no buttons behind.
    m_pressButtons = Qt::NoButton;
    if (!isValidCell(cell))
        return;
    // The cell under the release counts, not the one under the press, and either mouse button
    // selects it.
    m_selectedCell = cell;
    emit selectedCellChanged(m_selectedCell);
    update();
    if (!(buttons & Qt::RightButton) || !m_menu)
        return;
    // currentCell reads m_selectedCell, so the selection has to be set before this.
    const AnimationFrame::Cell selected = currentCell();
    if (m_rotateAction)
        m_rotateAction->setChecked(selected.rotate);
    if (m_flipAction)
        m_flipAction->setChecked(selected.flip);
    if (m_mirrorAction)
        m_mirrorAction->setChecked(selected.mirror);
    m_menu->popup(event->globalPosition().toPoint());
}

QString FrameEditorWidget::acceptedFormat() const
{
    // Animations of type 1 take sprite drags and the others take tile drags, so a drag of the
    // wrong kind is not accepted on entry.
    const bool sprites = m_animation && m_animation->type() == 1;
    return QString::fromLatin1(sprites ? DragFormats::spriteMimeType : DragFormats::tileMimeType);
}

void FrameEditorWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(acceptedFormat()))
        event->accept();
}

void FrameEditorWidget::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint cell = cellAt(event->position());
    const QPoint drop = isValidCell(cell) ? cell : QPoint(-1, -1);
    // Moves come at every pixel: repaint only when the marked cell changes.
    if (drop != m_dropCell) {
        m_dropCell = drop;
        update();
    }
}

void FrameEditorWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    // A drag that leaves without dropping takes its highlight along.
    m_dropCell = QPoint(-1, -1);
    update();
    QWidget::dragLeaveEvent(event);
}

void FrameEditorWidget::dropEvent(QDropEvent* event)
{
    // Cleared before the checks, so the highlight goes whether or not the drop succeeds; the early
    // returns call update for that reason.
    m_dropCell = QPoint(-1, -1);
    const QPointer<AnimationFrame> frame = frameObject();
    if (!frame || !event->mimeData()->hasFormat(acceptedFormat())) {
        update();
        return;
    }
    event->acceptProposedAction();
    const QPoint cell = cellAt(event->position());
    if (!isValidCell(cell)) {
        update();
        return;
    }
    const int row = cell.y();
    const int column = cell.x();
    // frameObject returned a frame, so m_animation is set here.
    if (m_animation->type() == 1) {
        qint32 index = -1;
        // A negative index names no sprite.
        if (!DragFormats::readSprite(event->mimeData(), index) || index < 0) {
            update();
            return;
        }
        frame->setIndex(row, column, index);
    } else {
        DragFormats::TileDrag drag;
        // Tiles have 16 palette offsets; anything else came from elsewhere.
        if (!DragFormats::readTile(event->mimeData(), drag) || drag.index < 0 ||
            drag.paletteOffset < 0 || drag.paletteOffset > 15) {
            update();
            return;
        }
        frame->setIndex(row, column, drag.index);
        // Setting the index may run slots that remove the frame, hence the second test.
        if (frame)
            frame->setOffset(row, column, drag.paletteOffset);
    }
    // Selected only after the cell was written, so listeners that read it on the signal get the
    // dropped values.
    m_selectedCell = cell;
    emit selectedCellChanged(m_selectedCell);
    update();
}

bool FrameEditorWidget::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QPoint cell = cellAt(help->pos());
    const QPointer<AnimationFrame> frame = frameObject();
    if (frame && isValidCell(cell)) {
        const AnimationFrame::Cell c = frame->cell(cell.y(), cell.x());
        QToolTip::showText(help->globalPos(),
                           tr("Index:\t%1\nOffset:\t%2\nFlip\t%3\nMirror:\t%4\nRotate:\t%5")
                               .arg(QString::number(c.index), QString::number(c.offset),
                                    yesNo(c.flip), yesNo(c.mirror), yesNo(c.rotate)),
                           this);
    } else {
        QToolTip::hideText();
        // Ignoring the event tells Qt that there is no tip for this spot.
        event->ignore();
    }
    return true;
}

QRect FrameEditorWidget::markRect(QPoint cell) const
{
    const int cs = cellPixels();
    // A one-pixel outline reaches one pixel past a rectangle's width and height. For a 32-pixel
    // cell in column 2 the width becomes 31, so the line covers x 64 to 95 and stays inside the
    // cell.
    return QRect(cell.x() * cs, cell.y() * cs, cs, cs).adjusted(0, 0, -1, -1);
}

void FrameEditorWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QPointer<AnimationFrame> frame = frameObject();
    if (!isEnabled() || !frame) {
        painter.fillRect(event->rect(), Qt::darkGray);
        return;
    }
    const int cs = cellPixels();
    // The frame is put together at one image pixel per cell pixel and magnified once, over
    // the exposed cells only: far cheaper than magnifying every cell on its own.
    const int side = m_animation->cellSize();
    const QSize cells = frame->size();
    // Limits the work to the frame; an exposed area wholly beyond it is simply filled black.
    const QRect exposed = event->rect() & QRect(0, 0, cells.width() * cs, cells.height() * cs);
    if (exposed.isEmpty()) {
        painter.fillRect(event->rect(), Qt::black);
    } else {
        // QRect's right and bottom are the last pixels inside, so dividing them gives the last
        // cell touched. With a cell side of 8 at zoom 4, exposed x 40 to 100 touches columns 1 to
        // 3: the composed image is 24 pixels wide and lands on x 32 to 127.
        const int left = exposed.left() / cs;
        const int top = exposed.top() / cs;
        const int right = exposed.right() / cs;
        const int bottom = exposed.bottom() / cs;
        QImage composed((right - left + 1) * side, (bottom - top + 1) * side, QImage::Format_RGB32);
        // Cells without an image stay black, as does the black behind transparent parts of the
        // images.
        composed.fill(Qt::black);
        if (m_cellImage) {
            QPainter cellPainter(&composed);
            for (int row = top; row <= bottom; ++row) {
                for (int column = left; column <= right; ++column) {
                    const QImage image = m_cellImage(frame->cell(row, column));
                    if (!image.isNull()) {
                        // Positions count from the first exposed cell, and an image of another
                        // size is scaled to the cell.
                        cellPainter.drawImage(
                            QRect((column - left) * side, (row - top) * side, side, side), image);
                    }
                }
            }
        }
        const QRect target(left * cs, top * cs, composed.width() * m_zoom,
                           composed.height() * m_zoom);
        painter.drawImage(target, composed);
        // Fills the exposed strips beside the cells, which would otherwise keep stale pixels as
        // the background is not cleared.
        for (const QRect& rest : QRegion(event->rect()) - target)
            painter.fillRect(rest, Qt::black);
    }
    // Drawn after the image so that the half-transparent highlight tints the cell beneath it.
    if (m_dropCell.x() >= 0) {
        QColor highlight = palette().color(QPalette::Highlight);
        highlight.setAlpha(128);
        painter.setPen(highlight);
        painter.setBrush(highlight);
        painter.drawRect(markRect(m_dropCell));
    }
    if (m_selectedCell.x() >= 0) {
        const QRect mark = markRect(m_selectedCell);
        painter.setBrush(Qt::NoBrush);
        // A solid black line goes under the grey dotted one, so the gaps between the dots are
        // black and the mark shows on light and dark cells alike.
        painter.setPen(Qt::black);
        painter.drawRect(mark);
        painter.setPen(QPen(QColor(127, 127, 127, 255), 1, Qt::DotLine));
        painter.drawRect(mark);
    }
}

} // namespace AnimationEditor
