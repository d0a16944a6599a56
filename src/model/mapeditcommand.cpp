/*
 * Undo and redo each restore a whole saved map state, so neither depends on how the edit was made.
 */
#include "model/mapeditcommand.h"

#include <utility>

MapEditCommand::MapEditCommand(const QString& text, Map* map, Map::State before, Map::State after)
    : QUndoCommand(text)
    , m_map(map)
    , m_before(std::move(before))
    , m_after(std::move(after))
{}

MapEditCommand::~MapEditCommand() = default;

void MapEditCommand::write(const Map::State& state) const
{
    if (m_map)
        m_map->restore(state);
}

void MapEditCommand::undo()
{
    write(m_before);
    m_applied = false;
}

void MapEditCommand::redo()
{
    // QUndoStack::push calls redo at once, while the edit is already in the map.
    if (m_applied)
        return;
    write(m_after);
    m_applied = true;
}
