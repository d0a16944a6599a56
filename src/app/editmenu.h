#pragma once

#include <QMenu>
#include <QPointer>

class QAction;
class QUndoGroup;

// Undo and redo on the undo group's active stack, and the clipboard and selection commands
// that the document controller routes to the active editing widget.
class EditMenu : public QMenu
{
    Q_OBJECT

public:
    explicit EditMenu(QWidget* parent);

    // Puts the group's Undo and Redo above Cut, followed by a separator. Only the first call
    // counts.
    void setUndoGroup(QUndoGroup* group);
    // Cut, Copy, Paste, Select All and Clear Selection together; Undo and Redo follow the group.
    void setEditEnabled(bool enabled);

signals:
    void cut();
    void copy();
    void paste();
    void selectAll();
    void selectNone();

private:
    QAction* addEditAction(const QString& text, QKeySequence::StandardKey key);

    QPointer<QAction> m_undo;
    QPointer<QAction> m_redo;
    QPointer<QAction> m_cut;
    QPointer<QAction> m_copy;
    QPointer<QAction> m_paste;
    QPointer<QAction> m_selectAll;
    QPointer<QAction> m_selectNone;
};
