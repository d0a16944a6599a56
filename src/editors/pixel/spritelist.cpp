/*
 * Lays out a bank's sprites as a grid and turns mouse, menu and drag input into requests. Painting
 * and hit testing share one geometry: columns(), leftOffset() and cellRect() place the cells, and
 * indexAt() maps a point back to its cell. A press only stores its position and buttons; the
 * release, the drag, the drop and the menu actions then work out their sprite from what was
 * stored. Pasting is the exception to the requests, as it writes to the bank directly.
 */
#include "editors/pixel/spritelist.h"

#include "editors/pixel/canvasclipboard.h"
#include "editors/pixel/dragformats.h"
#include "model/palette.h"
#include "widgets/themediconengine.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

namespace SpriteEditor {

SpriteList::SpriteList(QWidget* parent)
    : QWidget(parent)
    , m_addIcon(themedIcon(QStringLiteral(":/AddDoc")))
    , m_menu(tr("Sprite"), this)
{
    // Qt does not erase an opaque widget before painting, so paintEvent() has to fill the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking delivers moves with no button held, which the hover highlight needs.
    setMouseTracking(true);
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);

    // The menu acts on the cell that was pressed, as the mouse has since moved onto the menu. The
    // index is checked again when the action runs, because the bank may have changed while the
    // menu was open.
    m_menu.addAction(tr("Delete"), this, [this] {
        const int index = indexAt(m_pressPosition);
        if (isSprite(index))
            emit deleteRequested(index);
    });
    m_menu.addAction(tr("Clear"), this, [this] {
        const int index = indexAt(m_pressPosition);
        if (isSprite(index))
            emit clearRequested(index);
    });
    m_menu.addAction(tr("Copy Image"), this, &SpriteList::copyImage);
    m_menu.addAction(tr("Paste Image"), this, &SpriteList::pasteImage);
}

// The list is not resized for the new bank here; it only follows later count changes, so the
// caller sets the first height.
void SpriteList::setSpriteBank(QPointer<SpriteBank> bank)
{
    if (m_bank)
        disconnect(m_bank, &SpriteBank::countChanged, this, nullptr);
    m_bank = bank;
    if (m_bank) {
        connect(m_bank, &SpriteBank::countChanged, this, [this] {
            resize(width(), heightForWidth(width()));
            // A scroll area holding the list lays it out again from the new height.
            updateGeometry();
        });
    }
}

void SpriteList::setCurrentIndex(int index)
{
    m_currentIndex = index;
    update();
}

bool SpriteList::isSprite(int index) const
{
    return m_bank && index >= 0 && index < m_bank->count();
}

int SpriteList::columns(int width) const
{
    // Never 0, because cellRect() and heightForWidth() divide by it. A width of 200 gives 200 / 48
    // = 4 columns.
    return std::max(1, width / cellSize());
}

int SpriteList::leftOffset(int width) const
{
    // Half of what the columns leave over: (200 - 4 * 48) / 2 = 4. A width of 30 gives -9, so the
    // single cell is cut on both sides.
    return (width - columns(width) * cellSize()) / 2;
}

// The inverse of cellRect(). At width 200 the point (105, 50) lies in column (105 - 4) / 48 = 2
// and row 50 / 48 = 1, which is index 1 * 4 + 2 = 6.
int SpriteList::indexAt(QPoint point) const
{
    const int x0 = leftOffset(width());
    // Integer division rounds towards zero, so without this test a point just left of or above the
    // grid would count as column or row 0.
    if (point.x() < x0 || point.y() < 0)
        return -1;
    const int cols = columns(width());
    const int column = (point.x() - x0) / cellSize();
    if (column >= cols || !m_bank)
        return -1;
    const int index = (point.y() / cellSize()) * cols + column;
    return index <= m_bank->count() ? index : -1;
}

QRect SpriteList::cellRect(int index) const
{
    const int cols = columns(width());
    const int cell = cellSize();
    return QRect(leftOffset(width()) + (index % cols) * cell, (index / cols) * cell, cell, cell);
}

int SpriteList::heightForWidth(int width) const
{
    if (!m_bank || width < 1)
        return width;
    // The added row makes room for the add cell. With 4 columns, 7 sprites take 7 / 4 + 1 = 2
    // rows, the add cell filling the second; 8 sprites take 3, the last holding only the add cell.
    return (m_bank->count() / columns(width) + 1) * cellSize();
}

QSize SpriteList::sizeHint() const
{
    if (!m_bank)
        return QWidget::sizeHint();
    return QSize(width(), heightForWidth(width()));
}

void SpriteList::repaintCells(int first, int second)
{
    QRegion region;
    for (int index : {first, second}) {
        // The current cell's dotted frame reaches one pixel into its neighbours.
        if (index >= 0)
            region += cellRect(index).adjusted(0, 0, 1, 1);
    }
    if (!region.isEmpty())
        repaint(region);
}

void SpriteList::mousePressEvent(QMouseEvent* event)
{
    // The position stays valid after the release, since the menu actions and the drop read it
    // later.
    m_pressPosition = event->position().toPoint();
    m_pressButtons = event->buttons();
}

void SpriteList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const int hover = indexAt(position);
    if (hover != m_hoverIndex) {
        const int old = m_hoverIndex;
        m_hoverIndex = hover;
        repaintCells(old, hover);
    }
    // The mouse must travel the platform's drag distance first, so that a slight movement during a
    // click starts no drag. The source is the pressed cell, not the one now under the mouse.
    if ((event->buttons() & Qt::LeftButton) &&
        (position - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        const int source = indexAt(m_pressPosition);
        if (isSprite(source))
            startDrag(source);
    }
}

void SpriteList::startDrag(int source)
{
    auto* drag = new QDrag(this);
    drag->setMimeData(DragFormats::spriteMimeData(source));
    drag->setPixmap(QPixmap::fromImage(
        m_bank->spriteImage(source, false, false, false)
            .scaled(cellSize(), cellSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    // exec() returns only when the drag has ended, so this list's own dropEvent() can run inside
    // the call.
    drag->exec(Qt::MoveAction);
}

void SpriteList::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const int target = indexAt(position);
    // At a release the event's buttons() no longer contains the button let go, so the buttons
    // stored at the press decide.
    const Qt::MouseButtons buttons = m_pressButtons;
    m_pressButtons = Qt::NoButton;
    if (buttons & Qt::LeftButton) {
        if (m_bank && target == m_bank->count()) {
            emit addSprite();
        } else if (isSprite(target)) {
            m_currentIndex = target;
            update();
            emit indexChanged(m_currentIndex);
        }
    } else if ((buttons & Qt::RightButton) && isSprite(target)) {
        m_menu.popup(event->globalPosition().toPoint());
    }
}

void SpriteList::leaveEvent(QEvent* event)
{
    m_hoverIndex = -1;
    QWidget::leaveEvent(event);
}

void SpriteList::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag that is not accepted here brings no move or drop events to the list.
    if (event->mimeData()->hasFormat(QString::fromLatin1(DragFormats::spriteMimeType)))
        event->accept();
}

void SpriteList::dragMoveEvent(QDragMoveEvent* event)
{
    const int drop = indexAt(event->position().toPoint());
    if (drop != m_dropIndex) {
        const int old = m_dropIndex;
        m_dropIndex = drop;
        repaintCells(old, drop);
    }
}

void SpriteList::dragLeaveEvent(QDragLeaveEvent* event)
{
    const int old = m_dropIndex;
    m_dropIndex = -1;
    repaintCells(old, -1);
    QWidget::dragLeaveEvent(event);
}

void SpriteList::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(QString::fromLatin1(DragFormats::spriteMimeType)))
        return;
    event->acceptProposedAction();
    const int source = indexAt(m_pressPosition);
    const int drop = m_dropIndex;
    qint32 dragged = -1;
    // Only a drag that began on this list's pressed cell names the source.
    const bool ours = DragFormats::readSprite(event->mimeData(), dragged) && dragged == source;
    if (ours && isSprite(source) && isSprite(drop)) {
        // Shift alone copies, no modifier moves, and other combinations do nothing. The add cell
        // is no target, as isSprite() refuses index count.
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        if (modifiers == Qt::ShiftModifier)
            emit copySprite(source, drop);
        else if (modifiers == Qt::NoModifier)
            emit moveSprite(source, drop);
    }
    // No leave event follows a drop, so the mark is cleared here.
    m_dropIndex = -1;
    update();
}

void SpriteList::copyImage()
{
    const int index = indexAt(m_pressPosition);
    if (!isSprite(index))
        return;
    CanvasClipboardRecord record;
    record.image = m_bank->spriteImage(index, false, false, false);
    record.reserved = 0;
    record.type =
        m_bank->depth() == Brimlark::EightBit ? Brimlark::Ui::Full256 : Brimlark::Ui::Offset16;
    record.paletteId = m_bank->palette() ? m_bank->palette()->id() : QUuid();
    CanvasClipboard::writeRecord(record);
}

void SpriteList::pasteImage()
{
    const int index = indexAt(m_pressPosition);
    // Without a palette the colours cannot be mapped.
    if (!isSprite(index) || !m_bank->palette())
        return;
    QImage source;
    CanvasClipboardRecord record;
    // The editor's own record is preferred; a plain clipboard image is used only when no record
    // can be read.
    if (CanvasClipboard::readRecord(record)) {
        source = record.image;
    } else if (const QMimeData* data = QApplication::clipboard()->mimeData();
               data && data->hasImage()) {
        source = qvariant_cast<QImage>(data->imageData());
    }
    if (source.isNull())
        return;
    // What the source does not cover stays black: a 10 by 12 picture leaves 6 columns on the right
    // and 4 rows at the bottom.
    QImage sprite(16, 16, QImage::Format_ARGB32);
    sprite.fill(Qt::black);
    {
        QPainter painter(&sprite);
        // Only the corner a sprite covers is drawn: a large picture is not converted whole.
        const QImage corner = source.copy(source.rect() & QRect(0, 0, 16, 16));
        painter.drawImage(0, 0, corner.convertToFormat(QImage::Format_ARGB32));
    }
    // Bracketed, so that the paste is one undo step.
    m_bank->beginStructureChange();
    m_bank->setRemappedImage(index, sprite);
    if (m_bank)
        m_bank->endStructureChange(tr("Paste Sprite"));
    repaint();
}

void SpriteList::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!m_bank) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    const int count = m_bank->count();
    const bool underMouse = QWidget::underMouse();
    // The loop includes index count, so the add cell gets a background and the same hover and drop
    // marks as a sprite.
    for (int i = 0; i <= count; ++i) {
        const QRect rect = cellRect(i);
        // region() keeps two distant cells apart where rect() would span everything between them.
        // The margin also redraws neighbours, as a frame reaches past its cell.
        if (!event->region().intersects(rect.adjusted(-1, -1, 1, 1)))
            continue;
        painter.drawImage(rect, m_bank->spriteImage(i, false, false, false));
        if (i == m_hoverIndex && underMouse) {
            painter.setPen(QColor(160, 160, 255, 128));
            painter.fillRect(rect, QColor(160, 160, 255, 80));
            painter.drawRect(rect);
        }
        if (i == m_currentIndex) {
            // The solid black line under the white dots keeps the frame visible on both light and
            // dark sprites.
            painter.setPen(Qt::black);
            painter.drawRect(rect);
            painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
            painter.drawRect(rect);
        } else if (i == m_dropIndex) {
            // drawRect() covers one pixel more than the rectangle's size, 49 for a 48-pixel cell,
            // so the mark is shrunk by one to stay inside.
            const QRect mark = rect.adjusted(0, 0, -1, -1);
            painter.setPen(Qt::black);
            painter.drawRect(mark);
            QPen pen(Qt::white, 3.0, Qt::DotLine);
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.drawRect(mark);
        }
    }
    const QRect add = cellRect(count);
    // The add cell shows colour 0, black in most palettes, where the button-text colour of a
    // light desktop would vanish: the highlighted-text colour stands out on it.
    if (event->region().intersects(add))
        m_addIcon.paint(&painter, add, Qt::AlignCenter, QIcon::Selected, QIcon::Off);
}

} // namespace SpriteEditor
