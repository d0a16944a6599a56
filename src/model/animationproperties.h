#pragma once

#include <QObject>
#include <QRect>
#include <QUuid>

// One block animation placed on a map: which animation, the cells it covers and its timing.
// Setters emit nothing.
class AnimationProperties : public QObject
{
    Q_OBJECT

public:
    explicit AnimationProperties(QObject* parent = nullptr);

    // Id of the placed block animation.
    QUuid id() const { return m_id; }
    void setId(const QUuid& id) { m_id = id; }
    // Covered cells: top-left cell and size in cells.
    QRect rect() const { return m_rect; }
    void setRect(const QRect& rect) { m_rect = rect; }
    // Ticks before the animation starts.
    int initialDelay() const { return m_initialDelay; }
    void setInitialDelay(int delay) { m_initialDelay = delay; }
    // Ticks of pause between runs.
    int repeatDelay() const { return m_repeatDelay; }
    void setRepeatDelay(int delay) { m_repeatDelay = delay; }
    int startFrame() const { return m_startFrame; }
    void setStartFrame(int frame) { m_startFrame = frame; }

private:
    QUuid m_id;
    QRect m_rect;
    int m_initialDelay = 0;
    int m_repeatDelay = 0;
    int m_startFrame = 0;
};
