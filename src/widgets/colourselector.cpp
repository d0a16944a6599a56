/*
 * Shows one bank of a palette as two bands of cells and lets the mouse pick two of its entries.
 * Cell and indicator lengths are derived by updateLengths, which painting and hit testing call
 * before they use them. A press stores the pick and announces it, while the setters only store and
 * repaint. Both picks are kept as full palette indexes, so a change of bank has to rebase them.
 */
#include "widgets/colourselector.h"

#include "model/palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>

namespace {
constexpr int thickness = 48;
// Two bands fill the thickness exactly. The cell and indicator sizes in paintEvent are written for
// these values and have to change with them.
constexpr int bandThickness = 24;
} // namespace

ColourSelector::ColourSelector(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // paintEvent has to fill everything it is asked to repaint, as Qt does not clear the
    // background; its grey fill comes first for that reason.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContentsMargins(0, 0, 0, 0);
    if (m_orientation == Qt::Horizontal) {
        setFixedHeight(thickness);
    } else {
        setFixedWidth(thickness);
    }
}

ColourSelector::~ColourSelector() = default;

void ColourSelector::setPalette(QPointer<Palette> pal)
{
    m_palette = pal;
    update();
}

void ColourSelector::setOffset(int bank)
{
    if (bank < 1 || bank > 16) {
        return;
    }
    // Must precede the two lines below, since baseIndex reads m_bank. Switching to bank 3 moves a
    // foreground index of 7 to 7 + 32 = 39.
    m_bank = bank;
    m_foreIndex = (m_foreIndex & 15) + baseIndex();
    m_backIndex = (m_backIndex & 15) + baseIndex();
    update();
}

void ColourSelector::setForeIndex(int index)
{
    m_foreIndex = index;
    update();
}

void ColourSelector::setBackIndex(int index)
{
    m_backIndex = index;
    update();
}

void ColourSelector::paletteChanged(int, int, QColor)
{
    // The reported range is not used; any change repaints the whole strip.
    update();
}

// Lengths follow the size at the moment of use: events can arrive before the first resize
// event, and an unshown widget gets none.
void ColourSelector::updateLengths()
{
    const int length = m_orientation == Qt::Horizontal ? width() : height();
    // At least 49 pixels are kept for the indicator, which also takes the remainder: a length of
    // 460 gives cells of 411 / 8 = 51 and an indicator of 460 - 408 = 52. On a strip too short for
    // cells the cell length is 0 and the indicator takes it all.
    m_cellLength = qMax(0, (length - 49) / m_cellsPerBand);
    m_indicatorLength = length - m_cellsPerBand * m_cellLength;
}

int ColourSelector::indexAt(QPointF position)
{
    updateLengths();
    const QPoint point = position.toPoint();
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int along = horizontal ? point.x() : point.y();
    const int across = horizontal ? point.y() : point.x();
    const int rel = along - m_indicatorLength;
    // A cell length of 0 has to be caught before the division below.
    if (m_cellLength <= 0 || rel <= 0 || across < 0) {
        return -1;
    }
    const int band = across / bandThickness;
    const int cell = rel / m_cellLength;
    if (band >= m_bands || cell >= m_cellsPerBand) {
        return -1;
    }
    // With bank 3 on a horizontal strip 460 long, point (180, 30) lies 128 past the indicator:
    // cell 128 / 51 = 2, band 30 / 24 = 1, so the index is 32 + 2 + 8 = 42.
    return baseIndex() + cell + band * m_cellsPerBand;
}

void ColourSelector::mousePressEvent(QMouseEvent* event)
{
    if (!m_palette) {
        return;
    }
    const int index = indexAt(event->position());
    if (index < 0) {
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // Stored before the signal, so a slot that reads foreIndex sees the new pick. The signal
        // also goes out when the same cell is pressed again.
        m_foreIndex = index;
        update();
        emit foreColourChanged(index);
    } else if (event->button() == Qt::RightButton) {
        m_backIndex = index;
        emit backColourChanged(index);
        update();
    }
}

void ColourSelector::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
}

void ColourSelector::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_palette) {
        return;
    }
    // The press of the same gesture has already picked the entry.
    const int index = indexAt(event->position());
    if (index >= 0) {
        // Qt delivers the second press as this event instead of a press, so the pick is not
        // announced twice. The button is not checked, so a right double click emits as well.
        emit doubleClicked(index);
    }
}

void ColourSelector::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
}

void ColourSelector::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateLengths();
}

void ColourSelector::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillRect(event->rect(), QColor(127, 127, 127));
    if (!m_palette) {
        return;
    }
    updateLengths();

    const bool horizontal = m_orientation == Qt::Horizontal;
    QTextOption centred;
    centred.setAlignment(Qt::AlignCenter);
    for (int band = 0; band < m_bands; ++band) {
        for (int position = 0; position < m_cellsPerBand; ++position) {
            const int index = baseIndex() + band * m_cellsPerBand + position;
            const int along = m_indicatorLength + position * m_cellLength;
            // Each cell is one pixel short of its pitch in both directions, which leaves grey
            // lines between the cells.
            const QRect cell = horizontal
                                   ? QRect(along, band * bandThickness, m_cellLength - 1, 23)
                                   : QRect(band * bandThickness, along, 23, m_cellLength - 1);
            painter.fillRect(cell, m_palette->colour(index));
            if (!horizontal) {
                continue;
            }
            // When both picks are the same entry, only the foreground mark is shown.
            const QString label = index == m_foreIndex   ? QStringLiteral("1")
                                  : index == m_backIndex ? QStringLiteral("2")
                                                         : QString();
            if (!label.isEmpty()) {
                // A dark shadow keeps the light label readable on any colour.
                painter.setPen(Qt::black);
                painter.drawText(QRectF(cell.translated(1, 1)), label, centred);
                painter.setPen(Qt::white);
                painter.drawText(QRectF(cell), label, centred);
                painter.setPen(Qt::NoPen);
            }
        }
    }

    const QRect back = horizontal ? QRect(0, 0, m_indicatorLength - 1, thickness)
                                  : QRect(0, 0, thickness, m_indicatorLength - 1);
    // The foreground is inset by 10 pixels on each side of the background: 48 - 20 = 28 across,
    // and m_indicatorLength - 1 - 20 along. An indicator of 49 makes both squares.
    const QRect fore = horizontal ? QRect(10, 10, m_indicatorLength - 21, 28)
                                  : QRect(10, 10, 28, m_indicatorLength - 21);
    painter.fillRect(back, m_palette->colour(m_backIndex));
    painter.fillRect(fore, m_palette->colour(m_foreIndex));
}
