#pragma once

#include <QDateTime>
#include <QString>
#include <QUndoCommand>
#include <QVariant>

#include <functional>
#include <utility>

// A whole-state undo step: the state of one object before and after an edit and the function
// that writes a state back into it (its creator binds a guarded pointer to the object into
// apply, so a gone object makes undo and redo write nothing). Created after the edit, so the
// stack's redo at push time writes nothing.
//
// Merging: commands with the same id (not -1) and equal targets merge when the newer one
// comes at most mergeWindow ms after the older one's latest edit; a negative window means no
// time limit. The merged command keeps the older before and takes the newer after.
template <typename T> class SnapshotCommand : public QUndoCommand
{
public:
    SnapshotCommand(const QString& text, T before, T after, std::function<void(const T&)> apply,
                    int id, QVariant target, qint64 mergeWindow)
        : QUndoCommand(text)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_apply(std::move(apply))
        , m_id(id)
        , m_target(std::move(target))
        , m_mergeWindow(mergeWindow)
        , m_timestamp(QDateTime::currentMSecsSinceEpoch())
    {}
    ~SnapshotCommand() override = default;

    void undo() override
    {
        write(m_before);
        m_applied = false;
    }

    void redo() override
    {
        if (m_applied)
            return;
        write(m_after);
        m_applied = true;
    }

    int id() const override { return m_id; }

    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* command = dynamic_cast<const SnapshotCommand<T>*>(other);
        if (!command || command->m_target != m_target)
            return false;
        if (m_mergeWindow >= 0 && command->m_timestamp - m_timestamp > m_mergeWindow)
            return false;
        m_after = command->m_after;
        m_timestamp = command->m_timestamp;
        return true;
    }

private:
    friend class TestSnapshotCommand; // sets timestamps

    void write(const T& state) const
    {
        if (m_apply)
            m_apply(state);
    }

    T m_before;
    T m_after;
    std::function<void(const T&)> m_apply;
    int m_id = -1;
    QVariant m_target;
    qint64 m_mergeWindow = -1;
    qint64 m_timestamp = 0;
    bool m_applied = true;
};
