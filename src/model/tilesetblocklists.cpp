/*
 * Registers block lists under their ids, ignoring null pointers and ids already registered.
 */
#include "model/mapobjects.h"
#include "model/tileset.h"

void TileSet::registerBlockList(QPointer<MapObjects> list)
{
    if (list && !m_blockLists.contains(list->id())) {
        m_blockLists.insert(list->id(), list);
    }
}

QList<QPointer<MapObjects>> TileSet::blockLists() const
{
    return m_blockLists.live();
}
