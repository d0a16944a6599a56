/*
 * Builds a single column of tool buttons, each driven by a QAction, and turns the triggering of an
 * action into actionActivated with the button's id. The constructor creates the whole set through
 * addButton, which also fills the hashes and the order list that the lookups and slots read later.
 * The slots find their action by id and do nothing when there is none. What a slot reports depends
 * on the QAction call it makes: setChecked leaves actionActivated unsent, while trigger sends it
 * just as a click does.
 */
#include "editors/map/maptoolpalette.h"

#include "widgets/themediconengine.h"

#include <QAction>
#include <QActionGroup>
#include <QGridLayout>
#include <QToolButton>

namespace MapEditor {

namespace Ui = Brimlark::Ui;

// The order of the addButton calls is the order on screen and in buttonIds, so moving a call moves
// its button.
MapToolPalette::MapToolPalette(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QGridLayout(this))
    , m_group(new QActionGroup(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    m_group->setExclusive(true);

    const bool checkable = true;
    const bool command = false;
    addButton(Ui::Draw, QStringLiteral("Draw"), QStringLiteral(":/Draw"), checkable,
              {QKeySequence(Qt::Key_D)});
    addButton(Ui::Select, QStringLiteral("Select"), QStringLiteral(":/Select"), checkable,
              {QKeySequence(Qt::Key_S)});
    addButton(Ui::Pick, QStringLiteral("Pick"), QStringLiteral(":/Picker"), checkable,
              {QKeySequence(Qt::Key_P)});
    addButton(Ui::PlaceAnim, QStringLiteral("Place animations"), QStringLiteral(":/PlaceAnim"),
              checkable);
    addButton(Ui::PlaceSprite, QStringLiteral("Place sprites"), QStringLiteral(":/PlaceSprite"),
              checkable);
    // These five exclude one another, so checking one unchecks the previous one. Rotate, flip,
    // mirror, grid, viewport and play stay out of the group because they are independent switches.
    // setMode accepts only members of this group.
    for (Brimlark::ToolButton tool :
         {Ui::Draw, Ui::Select, Ui::Pick, Ui::PlaceAnim, Ui::PlaceSprite}) {
        m_group->addAction(m_actions.value(tool));
    }
    addButton(Ui::RotateCW, QStringLiteral("Rotated"), QStringLiteral(":/RotateCW"), checkable,
              {QKeySequence(Qt::CTRL | Qt::Key_R)});
    addButton(Ui::Flip, QStringLiteral("Flipped"), QStringLiteral(":/Flip"), checkable,
              {QKeySequence(Qt::SHIFT | Qt::Key_F)});
    addButton(Ui::Mirror, QStringLiteral("Mirrored"), QStringLiteral(":/Mirror"), checkable,
              {QKeySequence(Qt::SHIFT | Qt::Key_M)});
    addButton(Ui::Grid, QStringLiteral("Toggle Grid"), QStringLiteral(":/Grid"), checkable,
              {QKeySequence(Qt::Key_G)});
    addButton(Ui::MoveUp, QStringLiteral("Up"), QStringLiteral(":/Arrow/N"), command,
              {QKeySequence(Qt::Key_Up)});
    addButton(Ui::MoveDown, QStringLiteral("Down"), QStringLiteral(":/Arrow/S"), command,
              {QKeySequence(Qt::Key_Down)});
    addButton(Ui::MoveLeft, QStringLiteral("Left"), QStringLiteral(":/Arrow/W"), command,
              {QKeySequence(Qt::Key_Left)});
    addButton(Ui::MoveRight, QStringLiteral("Right"), QStringLiteral(":/Arrow/E"), command,
              {QKeySequence(Qt::Key_Right)});
    addButton(Ui::ZoomOut, QStringLiteral("Zoom Out"), QStringLiteral(":/ZoomOut"), command,
              {QKeySequence(Qt::Key_Minus)});
    // Both keys zoom in, but the tooltip is built from the first one alone, so the order of the
    // list decides what it shows.
    addButton(Ui::ZoomIn, QStringLiteral("Zoom In"), QStringLiteral(":/ZoomIn"), command,
              {QKeySequence(Qt::Key_Equal), QKeySequence(Qt::Key_Plus)});
    addButton(Ui::ExpandToFit, QStringLiteral("Fit to window"), QStringLiteral(":/ExpandToFit"),
              command);
    addButton(Ui::ToggleViewport, QStringLiteral("Toggle viewport"),
              QStringLiteral(":/ToggleViewport"), checkable);
    QAction* play = addButton(Ui::AnimPlay, QStringLiteral("Play Animations"),
                              QStringLiteral(":/AnimPlay"), checkable);
    addButton(Ui::PaintPalette, QStringLiteral("Reset all palette offsets"),
              QStringLiteral(":/Palette"), command);
    // The page resizes and exports too, so both get a button.
    addButton(Ui::Resize, QStringLiteral("Resize"), QStringLiteral(":/Resize"), command,
              {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)});
    addButton(Ui::Save, QStringLiteral("Export Map Data"), QStringLiteral(":/SaveIcon"), command);

    // Follows toggled, so a state set from code swaps the icon too.
    connect(play, &QAction::toggled, this, [play](bool on) {
        play->setIcon(themedIcon(on ? QStringLiteral(":/AnimStop") : QStringLiteral(":/AnimPlay")));
    });
}

QAction* MapToolPalette::addButton(Brimlark::ToolButton id, const QString& text,
                                   const QString& icon, bool checkable,
                                   const QList<QKeySequence>& keys)
{
    auto* action = new QAction(themedIcon(icon), text, this);
    action->setCheckable(checkable);
    action->setShortcuts(keys);
    // This context makes a shortcut fire only while the focus is in a widget holding the action or
    // in a child of it, which is why the action is also added to the parent below.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setToolTip(keys.isEmpty()
                           ? text
                           : QStringLiteral("%1 [%2]").arg(
                                 text, keys.first().toString(QKeySequence::PortableText)));
    // Uses triggered rather than toggled, so a click, a shortcut or trigger() is reported but
    // setChecked is not. For a command that cannot be checked, the reported state is false.
    connect(action, &QAction::triggered, this,
            [this, id](bool checked) { emit actionActivated(id, checked); });
    // The parent is read once, here. Giving the palette another parent later leaves the shortcuts
    // with the first one.
    if (QWidget* owner = parentWidget()) {
        owner->addAction(action);
    }
    m_actions.insert(id, action);
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(32, 32);
    button->setAutoRaise(true);
    m_buttons.insert(id, button);
    if (m_layout) {
        // With one column and no removals, the number of items already in the layout is the next
        // free row: the first button gets row 0, the second row 1.
        m_layout->addWidget(button, m_layout->count(), 0);
    }
    m_order << id;
    return action;
}

QAction* MapToolPalette::action(Brimlark::ToolButton id) const
{
    // An unknown id yields a default QPointer, which converts to null; the slots below test for
    // that.
    return m_actions.value(id);
}

QToolButton* MapToolPalette::button(Brimlark::ToolButton id) const
{
    return m_buttons.value(id);
}

void MapToolPalette::setShowGridChecked(bool checked)
{
    if (QAction* grid = action(Ui::Grid)) {
        grid->setChecked(checked);
    }
}

// Sends no actionActivated, so the receiver of that signal can call this in answer to a press
// without starting a loop. A mode that has no button, such as Paste, leaves the last tool checked.
void MapToolPalette::setMode(Brimlark::ToolButton mode)
{
    QAction* tool = action(mode);
    if (tool && m_group && tool->actionGroup() == m_group) {
        tool->setChecked(true);
    }
}

void MapToolPalette::toggleAction(Brimlark::ToolButton mode)
{
    QAction* toggle = action(mode);
    if (toggle && toggle->isCheckable()) {
        // Flips the check mark and emits triggered, so the press is reported through the
        // connection made in addButton.
        toggle->trigger();
    }
}

void MapToolPalette::setActionChecked(Brimlark::ToolButton mode, bool checked)
{
    QAction* toggle = action(mode);
    if (!toggle || !toggle->isCheckable()) {
        return;
    }
    toggle->setChecked(checked);
    // setChecked does not emit triggered, so the report is sent by hand, and exactly once. Calling
    // trigger() instead would flip the state rather than set the one asked for.
    emit actionActivated(mode, checked);
}

void MapToolPalette::setToolEnabled(Brimlark::ToolButton mode, bool enabled)
{
    if (QAction* tool = action(mode)) {
        // The button and the shortcut both follow the action, so this one call switches both.
        tool->setEnabled(enabled);
    }
}

} // namespace MapEditor
