/*
 * Draws a palette as a grid of cells with an indicator and turns mouse positions into palette
 * indexes. layoutFor derives the geometry from the current size for painting, hit testing and
 * cellRect alike, so the three agree. A double click remembers the entry in m_editIndex and opens
 * the popover; a confirmed colour comes back through updateColour, which writes it to the palette.
 * The palette's colourChanged signal then leads to the repaint.
 */
#include "widgets/colourpalette.h"

#include "model/palette.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>

namespace {
// Width of the indicator across, before the remainder of the cells is added to it.
constexpr int indicatorWidth = 64;
// Widths the size hint is given for: square cells of 8 pixels in eight-bit mode.
constexpr int hintWidthAcross = 320;
constexpr int hintWidthUpright = 64;
} // namespace

ColourPalette::ColourPalette(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    // paintEvent must cover the whole widget, as Qt no longer clears the background first; its
    // black fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held and the hover frame would
    // not follow the cursor.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&m_popover, &ColourEditorPopover::colourChanged, this, &ColourPalette::updateColour);
}

ColourPalette::~ColourPalette() = default;

void ColourPalette::setFourBit(bool fourBit)
{
    m_fourBit = fourBit;
    // The height for a given width can differ between the modes through rounding: across, a width
    // of 330 gives 64 in eight-bit mode and 66 in four-bit mode.
    updateGeometry();
}

void ColourPalette::setPaletteColour(int index, QColor colour, bool priority)
{
    if (m_palette) {
        m_palette->setColour(index, colour, priority);
    }
}

void ColourPalette::setPalette(QPointer<Palette> palette)
{
    // Must be compared before m_palette is replaced. Setting the same palette again leaves an open
    // bubble alone.
    if (palette != m_palette) {
        m_popover.hide();
    }
    if (m_palette) {
        // Drops the old connection even when the same palette is set again, so paletteEntryChanged
        // is not connected twice.
        disconnect(m_palette, nullptr, this, nullptr);
    }
    m_palette = palette;
    if (m_palette) {
        connect(m_palette, &Palette::colourChanged, this, &ColourPalette::paletteEntryChanged);
        update();
    }
}

void ColourPalette::setPrimaryColour(int index)
{
    m_primaryIndex = index;
    // Emitted even when the index is unchanged, so a slot that calls back into this setter has to
    // stop the loop itself.
    emit primaryIndexChanged(index);
    update();
}

void ColourPalette::setSecondaryColour(int index)
{
    m_secondaryIndex = index;
    emit secondaryIndexChanged(index);
    update();
}

void ColourPalette::setOffset(int offset)
{
    if (offset < 0 || offset > 15) {
        return;
    }
    // Stored before the picks move, so slots of the index signals already read the new offset.
    m_offset = offset;
    // The low four bits are the cell within the bank: index 37 is cell 5 of bank 2, and offset 3
    // turns it into 5 | 48 = 53.
    setPrimaryColour((m_primaryIndex & 15) | (offset * 16));
    setSecondaryColour((m_secondaryIndex & 15) | (offset * 16));
}

int ColourPalette::columns() const
{
    // Four-bit cells are four times as long on each side, so the strip keeps its proportions: 320
    // pixels across hold 32 by 8 cells of 8 pixels or 8 by 2 cells of 32, both 64 high.
    const bool across = m_orientation == Qt::Horizontal;
    if (m_fourBit) {
        return across ? 8 : 2;
    }
    return across ? 32 : 8;
}

int ColourPalette::rows() const
{
    return (m_fourBit ? 16 : 256) / columns();
}

ColourPalette::Layout ColourPalette::layoutFor(QSize size) const
{
    Layout layout;
    layout.columns = columns();
    layout.rows = rows();
    if (m_orientation == Qt::Horizontal) {
        // Narrower than the indicator there is no room for cells.
        layout.cellWidth = qMax(0, (size.width() - indicatorWidth) / layout.columns);
        layout.cellHeight = qMax(0, size.height() / layout.rows);
        // The indicator absorbs the rounding remainder, so the last column ends at the right edge:
        // a width of 330 gives cells of 8 and an indicator of 330 - 256 = 74.
        layout.indicator = size.width() - layout.columns * layout.cellWidth;
    } else {
        layout.cellWidth = qMax(0, size.width() / layout.columns);
        // Upright cells are square whatever the height. Width left over by the division stays
        // black at the right.
        layout.cellHeight = layout.cellWidth;
        layout.indicator = size.width();
    }
    return layout;
}

int ColourPalette::heightForWidth(int width) const
{
    // A layout asks for its whole column's width; the strip takes no more than its maximum.
    width = qMin(width, maximumWidth());
    const int cols = columns();
    if (m_orientation == Qt::Horizontal) {
        // The division comes first, so the result matches whole-pixel cells: 320 gives 256 / 32 *
        // 8 = 64.
        return qMax(0, (width - indicatorWidth) / cols * rows());
    }
    // The added width is the square indicator on top: 64 gives 64 / 8 * 32 + 64 = 320.
    return qMax(0, width / cols * rows() + width);
}

// The vertical policy is fixed, so a layout gives the strip the height of its hint: once
// shown, that is the height for the width it has, which keeps the cells square.
QSize ColourPalette::sizeHint() const
{
    const int hint = m_orientation == Qt::Horizontal ? hintWidthAcross : hintWidthUpright;
    return QSize(hint, heightForWidth(isVisible() ? width() : hint));
}

void ColourPalette::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a width change that alters the height asks for a new layout. The resize that follows
    // has the same width and so ends here instead of starting another round.
    if (heightForWidth(event->size().width()) != heightForWidth(event->oldSize().width())) {
        updateGeometry();
    }
}

int ColourPalette::indexAt(QPoint position) const
{
    const Layout l = layoutFor(size());
    const int px = position.x();
    const int py = position.y();
    int col = 0;
    int row = 0;
    if (m_orientation == Qt::Horizontal) {
        // Rejecting empty cells here also protects the divisions below from a zero divisor.
        if (l.cellWidth <= 0 || l.cellHeight <= 0 || px < l.indicator || py < 0) {
            return -1;
        }
        col = (px - l.indicator) / l.cellWidth;
        row = py / l.cellHeight;
    } else {
        if (l.cellWidth <= 0 || px < 0 || py < l.indicator) {
            return -1;
        }
        col = px / l.cellWidth;
        row = (py - l.indicator) / l.cellWidth;
    }
    if (col >= l.columns || row >= l.rows) {
        return -1;
    }
    // Across, indexes run along rows; upright, down columns. In an upright eight-bit strip 64
    // wide, position (10, 70) is column 1, row 0, hence index 1 * 32 + 0 = 32.
    return m_orientation == Qt::Horizontal ? baseIndex() + row * l.columns + col
                                           : baseIndex() + col * l.rows + row;
}

QRect ColourPalette::cellRect(int index) const
{
    const Layout l = layoutFor(size());
    // The inverse of indexAt: the position within the shown entries gives column and row. With
    // four-bit offset 3, index 53 is position 5, while 37 lies outside and yields an empty
    // rectangle.
    const int i = index - baseIndex();
    if (i < 0 || i >= l.columns * l.rows) {
        return QRect();
    }
    if (m_orientation == Qt::Horizontal) {
        return QRect(l.indicator + i % l.columns * l.cellWidth, i / l.columns * l.cellHeight,
                     l.cellWidth, l.cellHeight);
    }
    return QRect(i / l.rows * l.cellWidth, l.indicator + i % l.rows * l.cellWidth, l.cellWidth,
                 l.cellWidth);
}

// A transparent entry shows black, like the gaps between the cells.
QColor ColourPalette::entryColour(int index) const
{
    const QColor colour = m_palette ? m_palette->colour(index) : QColor(Qt::black);
    return colour.alpha() == 0 ? QColor(Qt::black) : colour;
}

void ColourPalette::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::black);
    if (!m_palette) {
        return;
    }

    const Layout l = layoutFor(size());
    const bool across = m_orientation == Qt::Horizontal;
    const QRect indicator =
        across ? QRect(0, 0, l.indicator, height()) : QRect(0, 0, width(), width());
    const QSize inner = across ? QSize(int(l.indicator / 1.7), int(height() / 1.7))
                               : QSize(int(width() / 1.7), int(width() / 1.7));
    // The secondary colour fills the whole indicator and the primary a centred part of it, so the
    // secondary shows as a frame. Both are looked up by palette index, so they appear even when
    // their cells are not shown.
    painter.fillRect(indicator, entryColour(m_secondaryIndex));
    painter.fillRect(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, inner, indicator),
                     entryColour(m_primaryIndex));

    const int count = l.columns * l.rows;
    for (int i = 0; i < count; ++i) {
        const int index = baseIndex() + i;
        const QRect cell = cellRect(index);
        // One pixel less at the right and bottom lets the black fill show through as grid lines.
        painter.fillRect(cell.adjusted(0, 0, -1, -1), entryColour(index));
        if (across && index == m_hoverIndex) {
            painter.setPen(Qt::white);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell);
            painter.setPen(Qt::NoPen);
        }
    }
}

void ColourPalette::mouseMoveEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    // Repaints only when the cursor enters another cell, not on every move.
    if (index != m_hoverIndex) {
        m_hoverIndex = index;
        update();
    }
}

void ColourPalette::leaveEvent(QEvent*)
{
    m_hoverIndex = -1;
    update();
}

void ColourPalette::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the release position counts, not where the button went down. The first release of a
    // double click lands here too, so an entry opened with the left button has already become the
    // primary colour.
    const int index = indexAt(event->position().toPoint());
    if (!m_palette || index < 0) {
        return;
    }
    switch (event->button()) {
    case Qt::LeftButton:
        setPrimaryColour(index);
        break;
    case Qt::RightButton:
        setSecondaryColour(index);
        break;
    case Qt::MiddleButton:
        m_palette->setTransparentIndex(index);
        // The palette announces no change of its transparent entry.
        update();
        break;
    default:
        break;
    }
}

void ColourPalette::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    // Off the cells an open bubble keeps editing its entry.
    if (index < 0) {
        return;
    }
    // Every button opens the bubble, as the button is not checked. The index is kept apart from
    // the picks, so choosing another colour meanwhile does not redirect the edit.
    m_editIndex = index;
    if (!m_palette) {
        return;
    }
    m_popover.hide();
    m_popover.setColour(m_palette->colour(index), m_palette->priority(index));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // On a screen 1920 pixels wide the side changes beyond x = 1520.
    const int screenWidth = screen ? screen->size().width() : 0;
    const QPoint anchor = event->globalPosition().toPoint();
    // Near the right edge of the screen the bubble opens to the left of the cursor.
    const int side = anchor.x() > screenWidth - 400 ? 0 : 2;
    m_popover.showAt(anchor, side);
}

void ColourPalette::hideEvent(QHideEvent* event)
{
    // An edit must not outlive the strip it was opened from.
    m_popover.hide();
    QWidget::hideEvent(event);
}

void ColourPalette::paletteEntryChanged(int, QColor, bool)
{
    update();
}

void ColourPalette::updateColour(QColor colour, bool priority)
{
    // The palette may have gone while the bubble was open; the QPointer is then null and the edit
    // is dropped.
    if (m_palette && m_editIndex >= 0) {
        m_palette->setColour(m_editIndex, colour, priority);
    }
}
