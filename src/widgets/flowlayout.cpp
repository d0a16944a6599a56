/*
 * Wraps items into centred rows, with one routine, layOut, doing the arithmetic for both measuring
 * and placing. Because heightForWidth and setGeometry share it, the height reported for a width is
 * the height the rows then take. The layout owns its item objects until takeAt hands one to the
 * caller.
 */
#include "widgets/flowlayout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int perRow)
    : QLayout(parent)
    , m_perRow(std::max(perRow, 1))
{}

FlowLayout::~FlowLayout()
{
    // QLayout leaves the items to its subclass. Deleting a widget's item does not delete the
    // widget.
    while (!m_items.isEmpty()) {
        delete m_items.takeFirst();
    }
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size()) {
        return nullptr;
    }
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // Measuring needs just the width, so the rectangle has no height and nothing is moved.
    return layOut(QRect(0, 0, width, 0), false);
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    layOut(rect, true);
}

QSize FlowLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    int width = margins.left() + margins.right();
    int taken = 0;
    for (QLayoutItem* item : m_items) {
        if (taken == m_perRow) {
            break;
        }
        if (item->isEmpty()) {
            continue;
        }
        // Each item after the first brings a gap: with perRow 4, items 20 wide, a gap of 2 and no
        // margins, the width is 20 + 22 + 22 + 22 = 86.
        width += item->sizeHint().width() + (taken > 0 ? gap() : 0);
        ++taken;
    }
    return {width, heightForWidth(width)};
}

QSize FlowLayout::minimumSize() const
{
    QSize size(-1, -1);
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty()) {
            // The largest single item sets the minimum, not a whole row, so the pane can shrink
            // until the rows hold one item each.
            size = size.expandedTo(item->minimumSize());
        }
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int FlowLayout::gap() const
{
    // spacing() can be -1 when no single value applies; that counts as no gap.
    return std::max(spacing(), 0);
}

int FlowLayout::layOut(const QRect& rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int g = gap();

    QList<QList<QLayoutItem*>> rows;
    int x = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        const int w = item->sizeHint().width();
        // With an area 100 wide, a gap of 4 and items 30 wide, x grows to 30, 64 and 98; the
        // fourth would need 132 and starts a new row.
        if (rows.isEmpty() || (x > 0 && x + g + w > area.width())) {
            rows.append(QList<QLayoutItem*>());
            x = 0;
        }
        rows.last().append(item);
        x += w + (x > 0 ? g : 0);
    }

    int y = area.top();
    for (const QList<QLayoutItem*>& row : rows) {
        int rowWidth = g * int(row.size() - 1);
        int rowHeight = 0;
        for (QLayoutItem* item : row) {
            const QSize hint = item->sizeHint();
            rowWidth += hint.width();
            rowHeight = std::max(rowHeight, hint.height());
        }
        if (place) {
            // A row wider than the area starts at its left edge and runs over on the right instead
            // of getting a negative offset.
            int left = area.left() + std::max((area.width() - rowWidth) / 2, 0);
            for (QLayoutItem* item : row) {
                const QSize hint = item->sizeHint();
                item->setGeometry(QRect(QPoint(left, y), hint));
                left += hint.width() + g;
            }
        }
        y += rowHeight + g;
    }
    // The loop adds a gap after each row, so the last one is taken back.
    if (!rows.isEmpty()) {
        y -= g;
    }
    return y + contentsMargins().bottom() - rect.top();
}
