#pragma once

#include "widgets/channelslider.h"

#include <QColor>
#include <QWidget>

class QHBoxLayout;

// Edits a Next colour with one eight-step slider per channel. Levels and 8-bit channels
// convert with two fixed rules, so a level turned into a channel and back stays itself.
class RgbEditor : public QWidget
{
    Q_OBJECT

public:
    explicit RgbEditor(QWidget* parent = nullptr);
    ~RgbEditor() override;

    // The level 0-7 of an 8-bit channel value: v × 7 / 255, truncated.
    static int toLevel(int channel);
    // The 8-bit channel value of a level: ceil(level × 36.4285714).
    static int toChannel(int level);
    // The opaque colour that carries the levels of a colour.
    static QColor levelColour(const QColor& colour);

    // Invalid until the first setColour or slider change. After a setColour that moved no
    // slider it is exactly the colour passed in, otherwise the colour of the slider levels.
    QColor colour() const { return m_colour; }
    // Emits colourChanged once for every slider whose level changes, nothing otherwise.
    void setColour(const QColor& colour);

signals:
    void colourChanged(QColor colour);

private slots:
    void sliderValuesChanged(int);

private:
    QHBoxLayout* addChannel(ChannelSlider* slider, const QString& name);
    void updateGradients();

    ChannelSlider m_red;
    ChannelSlider m_blue;
    ChannelSlider m_green;
    QColor m_colour;
};
