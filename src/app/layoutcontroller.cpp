/*
 * Arranges a fixed set of docks around the main window and carries that arrangement to and from
 * the application state. The constructor hands the docks' toggle actions to the view menu, whose
 * reset signal leads back to resetLayout. Window and docks are held by QPointer, so later calls do
 * nothing once the window is gone.
 */
#include "app/layoutcontroller.h"

#include "app/appstate.h"
#include "app/viewmenu.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QSignalBlocker>

// The order of m_docks must match enum Dock, because resetLayout uses the enum as an index: Tiles
// is 2, so tileWindow stands third. The docks must not be null here, as their toggle actions are
// read at once.
LayoutController::LayoutController(QMainWindow* window, QDockWidget* projectWindow,
                                   QDockWidget* paletteWindow, QDockWidget* tileWindow,
                                   QDockWidget* spriteWindow, QDockWidget* tilePicker,
                                   QDockWidget* blockSelector, QDockWidget* mapSprites,
                                   ViewMenu* viewMenu)
    : QObject(window)
    , m_window(window)
    , m_docks{projectWindow, paletteWindow, tileWindow, spriteWindow,
              tilePicker,    blockSelector, mapSprites}
    , m_viewMenu(viewMenu)
{
    QList<QAction*> toggles;
    for (const QPointer<QDockWidget>& dock : qAsConst(m_docks)) {
        toggles << dock->toggleViewAction();
    }
    if (m_viewMenu) {
        m_viewMenu->insertWindowActions(toggles);
        connect(m_viewMenu, &ViewMenu::resetLayout, this, &LayoutController::resetLayout);
    }
}

void LayoutController::resetLayout()
{
    if (!m_window) {
        return;
    }
    // All docks are checked before the first is moved, so a missing one leaves the layout
    // untouched instead of half rebuilt.
    for (const QPointer<QDockWidget>& dock : qAsConst(m_docks)) {
        if (!dock) {
            return;
        }
    }
    QMainWindow* window = m_window;
    auto dock = [this](Dock which) { return m_docks.at(which).data(); };

    // Showing the map docks here is no request to place blocks or sprites: the map page's
    // tool follows only the visibility changes the user makes.
    const QSignalBlocker mapObjectsBlocker(dock(MapObjects));
    const QSignalBlocker mapSpritesBlocker(dock(MapSprites));

    window->setTabShape(QTabWidget::Rounded);
    window->setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::South);

    // Taking a dock out of the layout also hides it, which is why the last loop shows them all
    // again.
    for (Dock which : {Project, Sprites, Tiles, Palette, MapObjects, MapSprites}) {
        window->removeDockWidget(dock(which));
    }

    window->addDockWidget(Qt::LeftDockWidgetArea, dock(Project));
    window->addDockWidget(Qt::LeftDockWidgetArea, dock(MapObjects));
    window->addDockWidget(Qt::LeftDockWidgetArea, dock(MapSprites));
    window->tabifyDockWidget(dock(MapObjects), dock(MapSprites));

    window->addDockWidget(Qt::RightDockWidgetArea, dock(Tiles));
    window->addDockWidget(Qt::RightDockWidgetArea, dock(Palette));
    // Tiles and, further down, Sprites are both stacked on Palette, so the three share one tab
    // group on the right.
    window->tabifyDockWidget(dock(Palette), dock(Tiles));
    window->addDockWidget(Qt::RightDockWidgetArea, dock(Sprites));
    window->tabifyDockWidget(dock(Palette), dock(Sprites));

    window->addDockWidget(Qt::BottomDockWidgetArea, dock(Picker));

    for (Dock which : {Picker, Project, Sprites, Tiles, Palette, MapObjects, MapSprites}) {
        dock(which)->setFloating(false);
    }
    for (Dock which : {Project, MapObjects, MapSprites, Sprites, Tiles, Palette, Picker}) {
        dock(which)->show();
    }
}

void LayoutController::restoreState(const AppState& state)
{
    if (!m_window) {
        return;
    }
    // The 0 is a layout version and must equal the one given to saveState; with a different number
    // Qt refuses the data.
    m_window->restoreState(state.windowState(), 0);
    m_window->restoreGeometry(state.windowGeometry());
}

void LayoutController::saveState(AppState& state) const
{
    if (!m_window) {
        return;
    }
    state.setWindowState(m_window->saveState(0));
    state.setWindowGeometry(m_window->saveGeometry());
}
