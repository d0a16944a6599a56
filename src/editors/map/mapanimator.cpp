#include "editors/map/mapanimator.h"

#include "model/animatedblocks.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/tileanimation.h"
#include "model/tileset.h"

namespace MapEditor {

MapAnimator::MapAnimator(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &MapAnimator::tick);
}

void MapAnimator::setMap(QPointer<Map> map)
{
    if (map != m_map) {
        m_frames.clear();
    }
    m_map = map;
}

void MapAnimator::setActive(bool active)
{
    if (active) {
        m_timer.start();
    } else {
        m_timer.stop();
    }
}

bool MapAnimator::isActive() const
{
    return m_timer.isActive();
}

int MapAnimator::frameAt(const QRect& cells) const
{
    const auto it = m_frames.constFind(cells);
    return it == m_frames.cend() || !it->animation ? -1 : it->frame;
}

void MapAnimator::tick()
{
    if (!m_map) {
        return;
    }
    const AnimatedBlocks* blocks = m_map->animatedBlocks();
    const QHash<QRect, QUuid> placements = blocks ? blocks->placements() : QHash<QRect, QUuid>();
    // Asked once a step: the tile set builds the list afresh at every call.
    const TileSet* tiles = m_map->tileSet();
    const QList<QPointer<MapObjects>> lists =
        tiles ? tiles->blockLists() : QList<QPointer<MapObjects>>();
    // Rebuilt each step, so that removed placements drop out; the others keep their frame.
    BlockFrames frames;
    bool wrote = false;
    for (auto it = placements.cbegin(); it != placements.cend(); ++it) {
        const auto kept = m_frames.constFind(it.key());
        if (kept != m_frames.cend() && kept->animation && kept->animation->id() == it.value()) {
            frames.insert(it.key(), *kept);
        }
        for (const QPointer<MapObjects>& list : lists) {
            TileAnimation* animation = list ? list->animation(it.value()) : nullptr;
            if (!animation) {
                continue;
            }
            const qint64 frame = animation->tick(quint64(m_counter));
            if (frame < 0) {
                continue;
            }
            // Every list holding the id is asked; the last answer stays, as its stamp would.
            frames.insert(it.key(), BlockFrame{animation, int(frame)});
            wrote = true;
        }
    }
    m_frames = frames;
    ++m_counter;
    if (wrote || !m_map->sprites().isEmpty()) {
        emit framesAdvanced();
    }
}

} // namespace MapEditor
