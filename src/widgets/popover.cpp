/*
 * Places and paints a bubble whose pointer touches a given anchor. moveTo stores the side,
 * reserves a margin for the pointer and positions the window; paintEvent reads the same side to
 * draw the pointer into that margin.
 */
#include "widgets/popover.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// Width of the pointer's margin beside the panel.
constexpr int pointerMargin = 10;
} // namespace

// The window flags make this a top-level window even with a parent, so move takes global
// coordinates.
Popover::Popover(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    // Keeps the area around the rounded corners and the pointer see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(0, 0, 0, 0);
    hide();
    setLayout(&m_layout);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

void Popover::addWidget(QWidget* widget)
{
    m_layout.addWidget(widget);
}

void Popover::moveTo(const QPoint& anchor, int side)
{
    m_side = side;
    // Placed by the size taken before the margins change.
    const QSize size = sizeHint();
    resize(size);
    if (side == 0) {
        setContentsMargins(0, 0, pointerMargin, 0);
        // For a 200 × 100 bubble and an anchor at (500, 300) this gives (300, 250), which puts the
        // right edge at the anchor; side 2 gives (500, 250).
        move(anchor.x() - size.width(), anchor.y() - size.height() / 2);
    } else if (side == 2) {
        setContentsMargins(pointerMargin, 0, 0, 0);
        move(anchor.x(), anchor.y() - size.height() / 2);
    }
}

void Popover::showAt(const QPoint& anchor, int side)
{
    // Moved first, so the bubble does not appear at its old place and then jump.
    moveTo(anchor, side);
    show();
    raise();
}

void Popover::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QRect panel = rect();
    const int w = panel.width();
    const int m = panel.height() / 2;
    QPainterPath pointer;
    if (m_side == 2) {
        // The panel starts at 10 while the pointer's base lies at 15, so the two overlap and leave
        // no gap.
        panel.setLeft(pointerMargin);
        pointer.moveTo(0, m);
        pointer.lineTo(15, m + 20);
        pointer.lineTo(15, m - 20);
        pointer.lineTo(0, m);
    } else if (m_side == 0) {
        panel.setRight(w - 1 - pointerMargin);
        pointer.moveTo(w - 1, m);
        pointer.lineTo(w - 16, m + 20);
        pointer.lineTo(w - 16, m - 20);
        pointer.lineTo(w - 1, m);
    }
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(panel.left(), panel.top(), panel.width(), panel.height()), 10, 10,
                           Qt::AbsoluteSize);
    // Uniting the shapes lets the stroke follow the outer contour alone, without a line between
    // pointer and panel.
    const QPainterPath outline = pointer.united(rounded);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, palette().color(QPalette::Window));
    painter.strokePath(outline, QPen(palette().color(QPalette::Mid), 1));
}
