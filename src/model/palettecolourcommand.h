#pragma once

#include <QMap>
#include <QPointer>
#include <QUndoCommand>

class Palette;

// Changed palette entries as raw Next colour words. Created by the edit recorder after the
// palette changed, so the stack's redo at push time writes nothing. Edits of one palette
// that follow each other within MergeWindow ms become one step.
class PaletteColourCommand : public QUndoCommand
{
public:
    static constexpr int Id = 1001;
    static constexpr qint64 MergeWindow = 400;

    PaletteColourCommand(Palette* palette, int index, ushort before, ushort after);
    ~PaletteColourCommand() override;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    friend class TestPaletteColourCommand; // sets timestamps

    // Writes through Palette::applyRawColour, which never emits colourEdited, so undo and
    // redo record nothing new.
    void write(const QMap<int, ushort>& words) const;

    QPointer<Palette> m_palette;
    QMap<int, ushort> m_before;
    QMap<int, ushort> m_after;
    qint64 m_timestamp = 0;
    bool m_applied = true;
};
