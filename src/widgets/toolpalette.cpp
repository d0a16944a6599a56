/*
 * Builds tool buttons from a fixed table and keeps one QAction per tool as the shared state behind
 * button, shortcut and setters. The constructor fills the table, then addButtons creates an action
 * and a button for each requested tool. User activation arrives through QAction::triggered and
 * leaves as actionActivated; setState emits the same signal for calls from code. The setters look
 * tools up by id and skip those not added.
 */
#include "widgets/toolpalette.h"

#include "widgets/flowlayout.h"
#include "widgets/themediconengine.h"

#include <QAction>
#include <QToolButton>

using Brimlark::ToolButton;
namespace Ui = Brimlark::Ui;

ToolPalette::ToolPalette(int perRow, QWidget* parent)
    : QWidget(parent)
    , m_group(this)
    , m_layout(new FlowLayout(this, perRow))
{
    fillTable();
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    m_group.setExclusive(true);
}

void ToolPalette::fillTable()
{
    struct Row
    {
        ToolButton id;
        const char* text;
        const char* icon;
        bool checkable;
        QKeySequence shortcut;
    };
    // Ids without a row here, such as CircleFill or AnimPlay, cannot become buttons. An empty key
    // sequence means that the palette gives the tool no shortcut.
    const Row rows[] = {
        {Ui::Draw, "Draw", ":/Paint", true, Qt::Key_D},
        {Ui::Line, "Line", ":/Line", true, Qt::Key_L},
        {Ui::Rectangle, "Rectangle", ":/Rectangle", true, Qt::Key_R},
        {Ui::RectangleFill, "Filled Rectangle", ":/RectangleFill", true, Qt::SHIFT | Qt::Key_R},
        {Ui::Circle, "Circle/Oval", ":/Circle", true, Qt::Key_C},
        {Ui::Fill, "Fill", ":/Fill", true, Qt::Key_F},
        {Ui::Erase, "Erase", ":/Erase", true, Qt::Key_E},
        {Ui::Pick, "Pick", ":/Picker", true, Qt::Key_P},
        {Ui::Select, "Select", ":/Select", true, Qt::Key_S},
        {Ui::Resize, "Resize", ":/Resize", false, Qt::CTRL | Qt::SHIFT | Qt::Key_R},
        {Ui::Grid, "Toggle Grid", ":/Grid", true, Qt::Key_G},
        {Ui::ZoomIn, "Increase Magnification", ":/ZoomIn", false, Qt::Key_Equal},
        {Ui::ZoomOut, "Decrease Magnification", ":/ZoomOut", false, Qt::Key_Minus},
        {Ui::MoveUp, "Move Up", ":/Arrow/N", false, Qt::SHIFT | Qt::Key_Up},
        {Ui::MoveDown, "Move Down", ":/Arrow/S", false, Qt::SHIFT | Qt::Key_Down},
        {Ui::MoveLeft, "Move Left", ":/Arrow/W", false, Qt::SHIFT | Qt::Key_Left},
        {Ui::MoveRight, "Move Right", ":/Arrow/E", false, Qt::SHIFT | Qt::Key_Right},
        {Ui::Cut, "Cut", ":/Cut", false, {}},
        {Ui::Copy, "Copy", ":/Copy", false, {}},
        {Ui::Paste, "Paste", ":/Paste", false, {}},
        {Ui::Crop, "Crop", ":/Crop", false, {}},
        {Ui::Open, "Import Image", ":/OpenIcon", false, {}},
        {Ui::Save, "Export Image", ":/SaveIcon", false, {}},
        {Ui::RotateCW, "Rotate CW", ":/RotateCW", false, {}},
        {Ui::RotateCCW, "Rotate CCW", ":/RotateCCW", false, {}},
        {Ui::Flip, "Flip", ":/Flip", false, {}},
        {Ui::Mirror, "Mirror", ":/Mirror", false, {}},
        {Ui::PaintPalette, "Palette", ":/Palette", false, {}},
    };
    for (const Row& row : rows) {
        m_table.insert(row.id,
                       {QString::fromLatin1(row.text), themedIcon(QString::fromLatin1(row.icon)),
                        row.checkable, row.shortcut});
    }
}

void ToolPalette::addButtons(QList<ToolButton> tools)
{
    for (const ToolButton tool : tools) {
        addTool(tool);
    }
    if (tools.contains(Ui::Grid)) {
        // Checking from code does not emit triggered, so the grid starts checked without a report.
        setChecked(Ui::Grid, true);
    }
}

void ToolPalette::addTool(ToolButton tool)
{
    const auto row = m_table.constFind(tool);
    // A second action for the same id would replace the first in the tables and leave a duplicate
    // button in the layout.
    if (row == m_table.cend() || m_actions.contains(tool)) {
        return;
    }
    auto* action = new QAction(row->icon, row->text, this);
    action->setCheckable(row->checkable);
    action->setShortcut(row->shortcut);
    // The shortcut works while the focus is in a widget that holds the action or in one of its
    // children. Palettes in separate owners can therefore use the same keys.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Gives "Draw [D]" for a tool with a shortcut and plain "Cut" for one without.
    action->setToolTip(row->shortcut.isEmpty()
                           ? row->text
                           : QStringLiteral("%1 [%2]").arg(
                                 row->text, row->shortcut.toString(QKeySequence::NativeText)));
    // The id decides, not the checkable flag: Grid (12) and Erase (24) are checkable but stay
    // outside the group, so they switch without unchecking a drawing tool.
    if (tool < Ui::_end_toggles) {
        m_group.addAction(action);
    }
    // triggered fires for clicks and shortcuts but not for setChecked, which keeps setChecked
    // silent.
    connect(action, &QAction::triggered, this,
            [this, tool](bool checked) { emit actionActivated(tool, checked); });
    m_actions.insert(tool, action);
    // The palette itself rarely has the focus; holding the action in the parent makes the keys
    // work across the whole editor. A parent set later does not receive it.
    if (QWidget* owner = parentWidget()) {
        owner->addAction(action);
    }

    auto* button = new QToolButton(this);
    // The button follows its default action, so the setters can change text, checked and enabled
    // state on the action alone.
    button->setDefaultAction(action);
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(36, 36);
    button->setAutoRaise(true);
    m_buttons.insert(tool, button);
    if (m_layout) {
        m_layout->addWidget(button);
    }
}

QAction* ToolPalette::action(ToolButton tool) const
{
    return m_actions.value(tool);
}

void ToolPalette::setState(ToolButton mode)
{
    QAction* tool = action(mode);
    // A disabled tool is neither checked nor reported, as with a click on its button.
    if (!tool || !tool->isEnabled()) {
        return;
    }
    // In the exclusive group this also unchecks the previous tool. Grid fails the id test, so its
    // state is reported but not flipped.
    if (tool->isCheckable() && mode < Ui::_end_toggles) {
        tool->setChecked(true);
    }
    // Emitted by hand because setChecked does not emit triggered; a tool that was already checked
    // is reported again.
    emit actionActivated(mode, tool->isChecked());
}

void ToolPalette::setButtonEnabled(ToolButton button, bool enabled)
{
    if (QAction* tool = action(button)) {
        tool->setEnabled(enabled);
    }
}

void ToolPalette::setCheckable(ToolButton tool)
{
    if (QAction* a = action(tool)) {
        a->setCheckable(true);
    }
}

void ToolPalette::setChecked(ToolButton tool, bool checked)
{
    if (QAction* a = action(tool)) {
        a->setChecked(checked);
    }
}

void ToolPalette::setToolTip(ToolButton tool, const QString& text)
{
    if (QAction* a = action(tool)) {
        a->setToolTip(text);
    }
}

void ToolPalette::setMenu(ToolButton tool, QMenu* menu)
{
    if (QToolButton* button = m_buttons.value(tool)) {
        // The button does not take ownership of the menu, so the caller must keep it alive.
        button->setMenu(menu);
        // The main part still triggers the action; only the arrow beside it opens the menu, hence
        // the extra width.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setFixedSize(48, 36);
    }
}

void ToolPalette::setButtonVisible(ToolButton tool, bool visible)
{
    if (QToolButton* button = m_buttons.value(tool)) {
        button->setVisible(visible);
    }
    // The action is hidden too, because its shortcut would otherwise keep working without a
    // button.
    if (QAction* a = action(tool)) {
        a->setVisible(visible);
    }
}
