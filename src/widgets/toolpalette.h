#pragma once

#include "widgets/ui.h"

#include <QActionGroup>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QWidget>

class FlowLayout;
class QAction;
class QMenu;
class QToolButton;

// The block of square tool buttons beside a canvas. Every palette draws from one table of 28
// known tools; an owner adds the subset it wants, in its own order. A click or a shortcut
// reports the tool id and the checked state; the drawing tools (ids below _end_toggles) form
// one exclusive group. Shortcuts are added to the parent widget present when a tool is added,
// so they work while the focus is anywhere inside it.
class ToolPalette : public QWidget
{
    Q_OBJECT

public:
    ToolPalette(int perRow, QWidget* parent);

    // Ids without a table row and ids already added are skipped. A Grid button starts checked.
    void addButtons(QList<Brimlark::ToolButton> tools);

    // Null for a tool that was not added. Every call below does nothing for such a tool.
    QAction* action(Brimlark::ToolButton tool) const;
    void setCheckable(Brimlark::ToolButton tool);
    // Changes the state without reporting it.
    void setChecked(Brimlark::ToolButton tool, bool checked);
    void setToolTip(Brimlark::ToolButton tool, const QString& text);
    // Attaches a drop-down menu; the button widens to 48 × 36.
    void setMenu(Brimlark::ToolButton tool, QMenu* menu);
    void setButtonVisible(Brimlark::ToolButton tool, bool visible);

public slots:
    // Checks an enabled drawing tool and reports it, whatever its state was; a command or a
    // toggle is reported with its current state.
    void setState(Brimlark::ToolButton mode);
    void setButtonEnabled(Brimlark::ToolButton button, bool enabled);

signals:
    void actionActivated(Brimlark::ToolButton action, bool checked);

private:
    struct ToolDefinition
    {
        QString text;
        QIcon icon;
        bool checkable = false;
        QKeySequence shortcut;
    };

    void fillTable();
    void addTool(Brimlark::ToolButton tool);

    QHash<Brimlark::ToolButton, ToolDefinition> m_table;
    QHash<Brimlark::ToolButton, QPointer<QAction>> m_actions;
    QHash<Brimlark::ToolButton, QPointer<QToolButton>> m_buttons;
    QActionGroup m_group;
    QPointer<FlowLayout> m_layout;
};
