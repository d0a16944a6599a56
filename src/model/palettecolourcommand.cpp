/*
 * Undoes and redoes palette edits by writing stored words back through the palette. Both maps hold
 * the same indices: m_before has the word from before the first edit of an entry, m_after the word
 * from the last.
 */
#include "model/palettecolourcommand.h"

#include "model/palette.h"

#include <QDateTime>

PaletteColourCommand::PaletteColourCommand(Palette* palette, int index, ushort before, ushort after)
    : QUndoCommand(QStringLiteral("Colour"))
    , m_palette(palette)
    , m_timestamp(QDateTime::currentMSecsSinceEpoch())
{
    m_before.insert(index, before);
    m_after.insert(index, after);
}

PaletteColourCommand::~PaletteColourCommand() = default;

void PaletteColourCommand::write(const QMap<int, ushort>& words) const
{
    // The QPointer is null once the palette is deleted; the step then writes nothing.
    if (!m_palette)
        return;
    // QMap iterates in ascending index order.
    for (auto it = words.cbegin(); it != words.cend(); ++it)
        m_palette->applyRawColour(it.key(), it.value());
}

void PaletteColourCommand::undo()
{
    write(m_before);
    m_applied = false;
}

void PaletteColourCommand::redo()
{
    if (m_applied)
        return;
    write(m_after);
    m_applied = true;
}

int PaletteColourCommand::id() const
{
    return Id;
}

bool PaletteColourCommand::mergeWith(const QUndoCommand* other)
{
    const auto* command = dynamic_cast<const PaletteColourCommand*>(other);
    if (!command || command->m_palette.data() != m_palette.data())
        return false;
    // Edits at 0, 300 and 600 ms become one step, because each merge moves m_timestamp on to the
    // newer edit.
    if (command->m_timestamp - m_timestamp > MergeWindow)
        return false;
    for (auto it = command->m_after.cbegin(); it != command->m_after.cend(); ++it) {
        // An entry already held keeps its first word: after A to B and B to C, undo goes back to
        // A.
        if (!m_before.contains(it.key()))
            m_before.insert(it.key(), command->m_before.value(it.key()));
        m_after.insert(it.key(), it.value());
    }
    m_timestamp = command->m_timestamp;
    return true;
}
