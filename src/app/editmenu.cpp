/*
 * Builds the Edit menu and passes each clipboard or selection command on as a signal, without
 * touching data itself. The constructor creates those actions disabled, setEditEnabled switches
 * them as a block, and setUndoGroup later adds actions driven by the undo group.
 */
#include "app/editmenu.h"

#include <QUndoGroup>

EditMenu::EditMenu(QWidget* parent)
    : QMenu(QStringLiteral("Edit"), parent)
{
    m_cut = addEditAction(QStringLiteral("Cut"), QKeySequence::Cut);
    m_copy = addEditAction(QStringLiteral("Copy"), QKeySequence::Copy);
    m_paste = addEditAction(QStringLiteral("Paste"), QKeySequence::Paste);
    addSeparator();
    m_selectAll = addEditAction(QStringLiteral("Select All"), QKeySequence::SelectAll);
    m_selectNone = addEditAction(QStringLiteral("Clear Selection"), QKeySequence::Deselect);
    connect(m_cut, &QAction::triggered, this, &EditMenu::cut);
    connect(m_copy, &QAction::triggered, this, &EditMenu::copy);
    connect(m_paste, &QAction::triggered, this, &EditMenu::paste);
    connect(m_selectAll, &QAction::triggered, this, &EditMenu::selectAll);
    connect(m_selectNone, &QAction::triggered, this, &EditMenu::selectNone);
}

QAction* EditMenu::addEditAction(const QString& text, QKeySequence::StandardKey key)
{
    auto* action = new QAction(text, this);
    // Takes the platform's primary binding only; where a command such as Clear Selection has no
    // standard key, it stays without a shortcut.
    action->setShortcut(key);
    // Floating docks are windows of their own: the commands must reach them too.
    action->setShortcutContext(Qt::ApplicationShortcut);
    action->setEnabled(false);
    addAction(action);
    return action;
}

void EditMenu::setUndoGroup(QUndoGroup* group)
{
    // A null group leaves the way open for a later call; once m_undo is set, no second pair is
    // added.
    if (!group || m_undo) {
        return;
    }
    m_undo = group->createUndoAction(this, QString());
    m_undo->setShortcut(QKeySequence::Undo);
    m_redo = group->createRedoAction(this, QString());
    m_redo->setShortcut(QKeySequence::Redo);
    // Each insertion lands directly before Cut, so the order of the calls is the order shown:
    // Undo, Redo, separator, Cut.
    insertAction(m_cut, m_undo);
    insertAction(m_cut, m_redo);
    insertSeparator(m_cut);
}

void EditMenu::setEditEnabled(bool enabled)
{
    for (QAction* action :
         {m_cut.data(), m_copy.data(), m_paste.data(), m_selectAll.data(), m_selectNone.data()}) {
        if (action) {
            action->setEnabled(enabled);
        }
    }
}
