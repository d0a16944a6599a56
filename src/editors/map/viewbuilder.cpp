/*
 * Arranges a page's ready-made parts in nested splitters and layouts, then connects their signals
 * to the page and to each other. The layout is built first, so that the palette's starting state
 * is set before its clicks are listened to. It reaches the page's private members as a friend and
 * keeps no state beyond the page pointer, so it can be deleted once both steps have run.
 */
#include "editors/map/viewbuilder.h"

#include "editors/map/mapanimator.h"
#include "editors/map/mapgrid.h"
#include "editors/map/maptoolpalette.h"
#include "editors/map/spritepropertiespopover.h"
#include "editors/map/view.h"
#include "widgets/resizemapdialog.h"
#include "widgets/scrollbar.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollBar>

namespace MapEditor {

ViewBuilder::ViewBuilder(View* view)
    : QObject(view)
    , m_view(view)
{
    if (m_view) {
        m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
}

void ViewBuilder::buildLayout()
{
    View* view = m_view;
    if (!view || !view->m_grid || !view->m_toolPalette) {
        return;
    }
    view->setOrientation(Qt::Vertical);
    view->setFocusPolicy(Qt::ClickFocus);
    auto* inner = new QSplitter(Qt::Horizontal, view);
    auto* container = new QWidget(inner);
    container->setContentsMargins(0, 0, 0, 0);
    auto* box = new QHBoxLayout(container);
    box->setContentsMargins(0, 0, 0, 0);
    // This layout has no parent yet. box->addLayout below gives it one and moves the grid and bars
    // into the container, out of the outer splitter they were created in.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    grid->addWidget(view->m_grid, 0, 0);
    if (view->m_verticalBar) {
        grid->addWidget(view->m_verticalBar, 0, 1);
    }
    if (view->m_horizontalBar) {
        grid->addWidget(view->m_horizontalBar, 1, 0);
    }
    // The large stretch gives spare width to the canvas, while the palette stays at its own width
    // at the top.
    box->addLayout(grid, 10000);
    box->addWidget(view->m_toolPalette, 0, Qt::AlignTop);
    inner->addWidget(container);
    view->addWidget(inner);

    view->m_toolPalette->setShowGridChecked(false);
    view->m_toolPalette->setMode(Brimlark::Ui::Draw);
    // Clicking the palette or the grid focuses the page instead, which keeps the Escape and Delete
    // shortcuts within reach.
    view->m_toolPalette->setFocusProxy(view);
    view->m_grid->setFocusProxy(view);
}

void ViewBuilder::wireUp()
{
    View* view = m_view;
    if (!view || !view->m_grid || !view->m_toolPalette || !view->m_animator) {
        return;
    }
    MapGrid* grid = view->m_grid;
    connect(view->m_animator, &MapAnimator::framesAdvanced, view, &View::blocksAdvanced);
    // toolPaletteClicked has two overloads, so the one taking the checked state must be named.
    connect(view->m_toolPalette, &MapToolPalette::actionActivated, view,
            qOverload<Brimlark::ToolButton, bool>(&View::toolPaletteClicked));

    auto* cancel = new QAction(QStringLiteral("Cancel"), view);
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    // The shortcut works only while the focus is in this page, so several open maps do not compete
    // for the key. For that the action must also be added to the page, as below.
    cancel->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(cancel, &QAction::triggered, view, &View::cancel);
    view->addAction(cancel);
    auto* erase = new QAction(QStringLiteral("Delete"), view);
    erase->setShortcuts({QKeySequence(QKeySequence::Delete), QKeySequence(Qt::Key_Backspace)});
    erase->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(erase, &QAction::triggered, view, &View::deleteAtCursor);
    view->addAction(erase);

    // Scrolling runs both ways: the grid sets the bars' ranges and values here, and the bars'
    // valueChanged signals set the grid's position below.
    connect(grid, &MapGrid::scrollDeltaChanged, view, &View::updateScrollValues);
    connect(grid, &MapGrid::scrollPositionChanged, view, &View::updateScrollBars);
    connect(grid, &MapGrid::tilePicked, view, &View::setSelectedTile);
    connect(grid, &MapGrid::modeChanged, view->m_toolPalette, &MapToolPalette::setMode);
    connect(grid, &MapGrid::modeChanged, view, &View::onGridModeChanged);
    if (ScrollBar* bar = view->m_verticalBar) {
        if (QScrollBar* inner = bar->scrollBar()) {
            connect(inner, &QScrollBar::valueChanged, grid, &MapGrid::setVerticalScrollPosition);
        }
        // The vertical bar adds and removes rows, the horizontal one columns.
        connect(bar, &ScrollBar::add, view, &View::addRow);
        connect(bar, &ScrollBar::remove, view, &View::removeRow);
    }
    if (ScrollBar* bar = view->m_horizontalBar) {
        if (QScrollBar* inner = bar->scrollBar()) {
            connect(inner, &QScrollBar::valueChanged, grid, &MapGrid::setHorizontalScrollPosition);
        }
        connect(bar, &ScrollBar::add, view, &View::addColumn);
        connect(bar, &ScrollBar::remove, view, &View::removeColumn);
    }
    if (view->m_resizeDialog) {
        connect(view->m_resizeDialog, &QDialog::accepted, view, &View::resizeMap);
    }
    // A changed selection only updates a bubble that is already open; the click signal below is
    // what opens it.
    connect(grid, &MapGrid::selectedSpriteChanged, view, &View::refreshSpriteProperties);
    connect(grid, &MapGrid::spriteClicked, view, &View::showSpriteProperties);
    connect(grid, &MapGrid::createMapFromSelection, view, &View::createMapFromSelection);
    if (SpritePropertiesPopover* popover = view->m_spriteProperties.get()) {
        connect(popover, &SpritePropertiesPopover::spriteEdited, view, &View::applySpriteEdit);
        // The test holds a plain pointer to the page. The page owns the bubble and destroys it
        // first in its own destructor, so the pointer outlasts its use.
        popover->setKeepOpenTest(
            [view](const QPoint& global) { return view->keepPropertiesOpen(global); });
    }
    // The bubble follows its sprite while it is dragged.
    grid->installEventFilter(view);
}

} // namespace MapEditor
