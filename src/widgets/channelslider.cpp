/*
 * Paints the slider by hand as a gradient groove with a rounded knob over it, both placed from the
 * handle rectangle the style reports. Values and mouse handling stay with QSlider; setColours()
 * stores new gradient ends and schedules a repaint.
 */
#include "widgets/channelslider.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

ChannelSlider::ChannelSlider(const QColor& colour, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
    , m_handleColour(colour)
{
    setMinimumHeight(18);
}

ChannelSlider::~ChannelSlider() = default;

void ChannelSlider::setColours(const QColor& start, const QColor& end)
{
    m_startColour = start;
    m_endColour = end;
    update();
}

void ChannelSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The style places the handle, so the groove lines up with where a click lands.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int hw = handle.width() / 2;

    // Inset by half a handle at each end, where the handle's centre stops: width 200 with a 16
    // wide handle gives a groove from 8 to 192.
    const QRectF groove(hw, height() * 0.5 - 3, width() - 2 * hw, 6);
    QLinearGradient gradient(groove.topLeft(), groove.topRight());
    gradient.setColorAt(0, m_startColour);
    gradient.setColorAt(1, m_endColour);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::SolidLine));
    painter.setBrush(gradient);
    painter.drawRoundedRect(groove, 3, 3, Qt::AbsoluteSize);

    // Only the centre comes from the style; the fixed 14 pixel height fits the minimum of 18.
    const QRectF knob(handle.center().x() - 5, height() * 0.5 - 7, 10, 14);
    if (isEnabled()) {
        painter.setPen(QPen(m_handleColour.darker(250), 1));
        painter.setBrush(m_handleColour);
    } else {
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.setBrush(palette().color(QPalette::Disabled, QPalette::Button));
    }
    painter.drawRoundedRect(knob, 3, 3, Qt::AbsoluteSize);
}
