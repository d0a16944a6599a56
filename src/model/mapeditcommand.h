#pragma once

#include "model/map.h"

#include <QPointer>
#include <QUndoCommand>

// One finished edit of a map, held as the map's state before and after. Pushed already
// applied; map edits never merge, so each outermost edit of the map canvas is one step.
// Once the map is gone, undo and redo write nothing.
class MapEditCommand : public QUndoCommand
{
public:
    MapEditCommand(const QString& text, Map* map, Map::State before, Map::State after);
    ~MapEditCommand() override;

    void undo() override;
    void redo() override;

private:
    void write(const Map::State& state) const;

    QPointer<Map> m_map;
    Map::State m_before;
    Map::State m_after;
    bool m_applied = true;
};
