#pragma once

#include "model/animation.h"

#include <QPointer>
#include <QtGlobal>

class TileSet;

// The kind of map object a block animation stands for.
enum MapObjectType { NormalObject = 0, HorizontalPlatform = 1 };

// A block animation of a block list: its cells name tiles of one tile set and are 8 pixels
// square. It also carries the counters with which the map animator steps every placed copy.
class TileAnimation : public Animation
{
    Q_OBJECT

public:
    // The animation's state for undo: the frames plus the map-object type.
    struct State : Animation::State
    {
        int mapObjectType = NormalObject;

        bool operator==(const State& other) const
        {
            return Animation::State::operator==(other) && mapObjectType == other.mapObjectType;
        }
        bool operator!=(const State& other) const { return !(*this == other); }
    };

    explicit TileAnimation(QObject* parent = nullptr);
    ~TileAnimation() override;

    QPointer<TileSet> tileSet() const { return m_tileSet; }
    // Silent: the block list hands its tile set to its animations.
    void setTileSet(QPointer<TileSet> tileSet);

    MapObjectType mapObjectType() const { return m_mapObjectType; }

    // A parentless copy with the same frame ids and a new id of its own; the caller adopts it.
    QPointer<TileAnimation> clone() const;

    // The frame the map animator should stamp at this step, or -1 when nothing changes.
    // Repeated calls with one step (further placed copies) return the current frame.
    qint64 tick(quint64 step);

    // Every cell takes the default palette offset of the tile it shows.
    void updateOffsets();

    QImage frameImage(const QSize& size) const;
    QImage previewImage(const QSize& size) const override;

    TileAnimation::State state() const;
    // Stores the type silently, then restores the frames with the base's signals.
    void setState(const TileAnimation::State& state);

public slots:
    // Always emits contentChanged(), also for the current type.
    void setMapObjectType(MapObjectType type);

private:
    // The first frame at 8 pixels a cell, drawn at `origin` into `target`.
    void drawFirstFrame(QImage& target, const QPoint& origin) const;

    QPointer<TileSet> m_tileSet;
    MapObjectType m_mapObjectType = NormalObject;
    qint64 m_currentFrame = 0;
    quint64 m_lastStep = 0;
};
