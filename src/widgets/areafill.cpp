#include "widgets/areafill.h"

#include <QPaintEvent>
#include <QPainter>

AreaFill::AreaFill(QWidget* parent)
    : QWidget(parent)
    , m_colour(palette().color(QPalette::Window))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

AreaFill::~AreaFill() = default;

void AreaFill::setColour(const QColor& colour)
{
    m_colour = colour;
    update();
}

void AreaFill::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Opaque painting promises every pixel: black first, so a see-through colour never
    // leaves what was drawn before.
    painter.fillRect(event->rect(), Qt::black);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour);
    painter.drawRect(event->rect());
}
