/*
 * Undoes and redoes an image edit by handing the stored before or after image to the apply
 * callback, with m_applied making redo a no-op until undo has run.
 */
#include "model/pixeleditcommand.h"

PixelEditCommand::PixelEditCommand(const QString& text, const QImage& before, const QImage& after,
                                   std::function<void(const QImage&)> apply, const QVariant& target,
                                   Kind kind)
    : QUndoCommand(text)
    , m_before(before)
    , m_after(after)
    , m_apply(std::move(apply))
    , m_target(target)
    , m_kind(kind)
{}

PixelEditCommand::~PixelEditCommand() = default;

void PixelEditCommand::write(const QImage& image) const
{
    if (m_apply)
        m_apply(image);
}

void PixelEditCommand::undo()
{
    write(m_before);
    m_applied = false;
}

void PixelEditCommand::redo()
{
    if (m_applied)
        return;
    write(m_after);
    m_applied = true;
}

int PixelEditCommand::id() const
{
    return m_kind;
}

bool PixelEditCommand::mergeWith(const QUndoCommand* other)
{
    const auto* command = dynamic_cast<const PixelEditCommand*>(other);
    // Two NoMerge commands are not refused here; the stack keeps them apart by their id of -1.
    if (!command || command->m_kind != m_kind || !m_target.isValid() ||
        command->m_target != m_target)
        return false;
    // m_before stays, so one undo goes back past the whole merged run.
    m_after = command->m_after;
    return true;
}
