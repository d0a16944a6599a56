#pragma once

#include <QImage>
#include <QUndoCommand>
#include <QVariant>

#include <functional>

// One finished edit of an indexed image, held as the whole image before and after.
// It is pushed already applied: the stack's redo at push time changes nothing.
class PixelEditCommand : public QUndoCommand
{
public:
    // Also the command's id: the undo stack never merges id -1.
    enum Kind { NoMerge = -1, Scroll = 1 };

    // apply writes an image back into the edited object; target names the edited image
    // (for a tile or sprite its owner's id and its index) and decides, with kind, whether
    // two commands merge. An invalid target names nothing and never merges.
    PixelEditCommand(const QString& text, const QImage& before, const QImage& after,
                     std::function<void(const QImage&)> apply, const QVariant& target, Kind kind);
    ~PixelEditCommand() override;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void write(const QImage& image) const;

    QImage m_before;
    QImage m_after;
    std::function<void(const QImage&)> m_apply;
    QVariant m_target;
    Kind m_kind = NoMerge;
    bool m_applied = true;
};

Q_DECLARE_METATYPE(PixelEditCommand::Kind)
