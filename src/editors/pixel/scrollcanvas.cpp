/*
 * Puts a canvas in a grid with a bar to its right and one below, and links them in both
 * directions. The canvas reports how far it can scroll and where it stands, which sets the bars'
 * ranges and values; a moved bar sends its value back to the canvas.
 */
#include "editors/pixel/scrollcanvas.h"

#include "editors/pixel/canvas.h"

#include <QGridLayout>
#include <QScrollBar>

ScrollCanvas::ScrollCanvas(QSize imageSize, QWidget* parent)
    : QWidget(parent)
    , m_canvas(new Canvas(imageSize, this))
    , m_verticalBar(new QScrollBar(Qt::Vertical, this))
    , m_horizontalBar(new QScrollBar(Qt::Horizontal, this))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_canvas, 0, 0);
    layout->addWidget(m_verticalBar, 0, 1);
    layout->addWidget(m_horizontalBar, 1, 0);

    connect(m_canvas, &Canvas::scrollValuesChanged, this, &ScrollCanvas::updateScrollAmounts);
    connect(m_canvas, &Canvas::scrollPositionChanged, this, &ScrollCanvas::updateScrollBars);
    // Crossed names: the vertical bar sets the row offset, the horizontal one the column.
    connect(m_verticalBar, &QScrollBar::valueChanged, m_canvas, &Canvas::setHorizontalPosition);
    connect(m_horizontalBar, &QScrollBar::valueChanged, m_canvas, &Canvas::setVerticalPosition);
}

void ScrollCanvas::updateScrollAmounts(int horizontal, int vertical)
{
    if (!m_verticalBar || !m_horizontalBar)
        return;
    // Negative amounts (the image fits) collapse the range to 0-0.
    m_verticalBar->setRange(0, vertical);
    m_horizontalBar->setRange(0, horizontal);
    m_verticalBar->setVisible(vertical >= 1);
    m_horizontalBar->setVisible(horizontal >= 1);
}

void ScrollCanvas::updateScrollBars(QPoint pos)
{
    if (!m_verticalBar || !m_horizontalBar)
        return;
    // A scroll bar clamps its value to its range and emits valueChanged only when the value really
    // changes. A position the bars already show is therefore not sent back to the canvas.
    m_verticalBar->setValue(pos.y());
    m_horizontalBar->setValue(pos.x());
}
