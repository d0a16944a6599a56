#pragma once

#include "editors/map/mappainter.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class Map;

namespace MapEditor {

// Plays the block animations placed on a map: every 20 ms it asks each placement's animation
// for the frame due at this step and keeps it, keyed by the placement's rectangle. The map is
// never written: the grid draws the kept frames in place of the object-layer cells, so playing
// records no undo step and leaves the saved data alone. Idle until setActive(true).
class MapAnimator : public QObject
{
    Q_OBJECT

public:
    explicit MapAnimator(QObject* parent = nullptr);

    // A different map (or none) forgets the kept frames; the counter and the timer stay.
    void setMap(QPointer<Map> map);
    QPointer<Map> map() const { return m_map; }
    void setActive(bool active);
    bool isActive() const;
    // Grows by one per step that found a map; never reset.
    qint64 ticks() const { return m_counter; }
    // The frame each placement shows now; a placement no step has reached is absent.
    const BlockFrames& frames() const { return m_frames; }
    // The kept frame of the placement on exactly these cells; -1 when none.
    int frameAt(const QRect& cells) const;

signals:
    // After a step that found a frame for a placement, or whose map holds placed sprites.
    void framesAdvanced();

private slots:
    void tick();

private:
    QPointer<Map> m_map;
    QTimer m_timer;
    qint64 m_counter = 0;
    BlockFrames m_frames;
};

} // namespace MapEditor
