#pragma once

#include <QColor>
#include <QSlider>

// A horizontal slider of one colour channel: the groove shows the colours the channel would
// give with the other two channels held, the handle carries the channel's own colour.
class ChannelSlider : public QSlider
{
    Q_OBJECT

public:
    explicit ChannelSlider(const QColor& colour, QWidget* parent = nullptr);
    ~ChannelSlider() override;

    QColor handleColour() const { return m_handleColour; }
    QColor startColour() const { return m_startColour; }
    QColor endColour() const { return m_endColour; }
    void setColours(const QColor& start, const QColor& end);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_handleColour;
    QColor m_startColour = Qt::black;
    QColor m_endColour = Qt::white;
};
