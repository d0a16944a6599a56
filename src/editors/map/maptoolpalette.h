#pragma once

#include "widgets/ui.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QWidget>

class QAction;
class QActionGroup;
class QGridLayout;
class QToolButton;

namespace MapEditor {

// The column of tool and command buttons beside the map canvas. It does nothing with a press
// but report it as actionActivated(id, checked); the page dispatches it and drives the check
// marks back. The shortcuts are added to the parent widget given at construction, so they work
// while the focus is anywhere in that widget.
class MapToolPalette : public QWidget
{
    Q_OBJECT

public:
    explicit MapToolPalette(QWidget* parent = nullptr);

    // Null for an id without a button.
    QAction* action(Brimlark::ToolButton id) const;
    QToolButton* button(Brimlark::ToolButton id) const;
    // The ids of the buttons, top to bottom.
    QList<Brimlark::ToolButton> buttonIds() const { return m_order; }

signals:
    void actionActivated(Brimlark::ToolButton action, bool checked);

public slots:
    void setShowGridChecked(bool checked);
    // Checks a tool of the exclusive group silently; other ids are ignored.
    void setMode(Brimlark::ToolButton mode);
    // A click from code on a checkable button.
    void toggleAction(Brimlark::ToolButton mode);
    // Sets a checkable button and always reports it, changed or not.
    void setActionChecked(Brimlark::ToolButton mode, bool checked);
    void setToolEnabled(Brimlark::ToolButton mode, bool enabled);

private:
    QAction* addButton(Brimlark::ToolButton id, const QString& text, const QString& icon,
                       bool checkable, const QList<QKeySequence>& keys = {});

    QPointer<QGridLayout> m_layout;
    QPointer<QActionGroup> m_group;
    QHash<Brimlark::ToolButton, QPointer<QAction>> m_actions;
    QHash<Brimlark::ToolButton, QPointer<QToolButton>> m_buttons;
    QList<Brimlark::ToolButton> m_order;
};

} // namespace MapEditor
