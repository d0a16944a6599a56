/*
 * Keeps a list of animations in step with one tile set. setTileSet connects the set's swap, delete
 * and insert signals to slots here, and each slot applies the change to the live animations. New
 * and copied animations go through insert, which files them by id and announces the change. The
 * list holds guarded pointers while QObject parenting owns the animations, so one destroyed
 * elsewhere simply drops out of animations().
 */
#include "model/mapobjects.h"

#include "model/animationcells.h"
#include "model/tileanimation.h"
#include "model/tileset.h"

MapObjects::MapObjects(QObject* parent)
    : QObject(parent)
{}

MapObjects::~MapObjects() = default;

void MapObjects::setName(QString name)
{
    if (name == m_name) {
        return;
    }
    m_name = name;
    emit nameChanged(m_name);
}

void MapObjects::setTileSet(QPointer<TileSet> tiles)
{
    // A list follows one tile set: a new one replaces the old one's connections, and binding
    // the same set again must not connect twice (a swap applied twice undoes itself).
    if (m_tileSet && m_tileSet != tiles) {
        disconnect(m_tileSet, nullptr, this, nullptr);
    }
    // Must be read before m_tileSet is overwritten, or the animations would not be handed the new
    // set.
    const bool rebinding = m_tileSet != tiles;
    m_tileSet = tiles;
    if (!m_tileSet) {
        return;
    }
    m_tileSet->registerBlockList(this);
    connect(m_tileSet, &TileSet::tileSwapped, this, &MapObjects::swapTiles, Qt::UniqueConnection);
    connect(m_tileSet, &TileSet::tileDeleted, this, &MapObjects::followTileDeleted,
            Qt::UniqueConnection);
    connect(m_tileSet, &TileSet::tileInserted, this, &MapObjects::followTileInserted,
            Qt::UniqueConnection);
    if (rebinding) {
        for (const auto& animation : animations()) {
            animation->setTileSet(m_tileSet);
        }
    }
}

QList<QPointer<TileAnimation>> MapObjects::animations() const
{
    return m_animations.live();
}

TileAnimation* MapObjects::animation(const QUuid& id) const
{
    return m_animations.value(id);
}

void MapObjects::insert(TileAnimation* animation)
{
    m_animations.insert(animation->id(), animation);
    emit animationsChanged();
}

QPointer<TileAnimation> MapObjects::addAnimation(const QUuid& id, const QString& name,
                                                 bool bindTiles)
{
    auto* animation = new TileAnimation(this);
    // A stored id is kept unless it would hide another animation of the list.
    if (!id.isNull() && !m_animations.value(id)) {
        // Comes before insert, which files the animation under the id it has at that moment.
        animation->setId(id);
    }
    animation->setName(name);
    if (bindTiles) {
        animation->setTileSet(m_tileSet);
    }
    insert(animation);
    return animation;
}

QPointer<TileAnimation> MapObjects::createAnimation(const QString& name)
{
    return addAnimation({}, name, true);
}

QPointer<TileAnimation> MapObjects::createAnimationWithId(const QUuid& id, const QString& name)
{
    return addAnimation(id, name, true);
}

QPointer<TileAnimation> MapObjects::createTileAnimation(QString name)
{
    return addAnimation({}, name, false);
}

QPointer<TileAnimation> MapObjects::duplicateAnimation(const QUuid& id)
{
    const TileAnimation* source = animation(id);
    if (!source) {
        return nullptr;
    }
    const QPointer<TileAnimation> copy = source->clone();
    copy->setParent(this);
    insert(copy);
    return copy;
}

void MapObjects::deleteAnimation(const QUuid& id)
{
    // An entry whose object is already gone still counts here: it is removed, the delete of null
    // does nothing, and the signal is sent.
    if (!m_animations.contains(id)) {
        return;
    }
    // The entry leaves the list before the object dies, so slots run by the signal no longer find
    // it.
    delete m_animations.take(id).data();
    emit animationsChanged();
}

void MapObjects::swapTiles(int first, int second)
{
    for (const auto& animation : animations()) {
        animation->swapTiles(first, second);
    }
}

void MapObjects::followTileDeleted(int index)
{
    for (const auto& animation : animations()) {
        animation->indexRemoved(index);
    }
}

void MapObjects::followTileInserted(int index)
{
    for (const auto& animation : animations()) {
        // Inserting at 3 leaves tile 2 alone and turns 3 into 4, so cells from the insertion point
        // on keep their picture.
        remapCellIndices(animation, [index](int tile) { return tile >= index ? tile + 1 : tile; });
    }
}
