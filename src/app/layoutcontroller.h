#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class AppState;
class QDockWidget;
class QMainWindow;
class ViewMenu;

// Keeps the arrangement of the main window's seven docks: the default layout (at start and on
// View > Reset Layout), their toggles in the View menu's Window submenu, and the saved dock
// state and geometry.
class LayoutController : public QObject
{
    Q_OBJECT

public:
    // Docks in this order: project browser, palette editor, tile editor, sprite editor, tile
    // picker, map objects, map sprites. None is owned.
    LayoutController(QMainWindow* window, QDockWidget* projectWindow, QDockWidget* paletteWindow,
                     QDockWidget* tileWindow, QDockWidget* spriteWindow, QDockWidget* tilePicker,
                     QDockWidget* blockSelector, QDockWidget* mapSprites, ViewMenu* viewMenu);

    // Empty or unreadable data keeps the current arrangement and size.
    void restoreState(const AppState& state);
    // Into the state only; the caller writes it.
    void saveState(AppState& state) const;

public slots:
    void resetLayout();

private:
    enum Dock { Project, Palette, Tiles, Sprites, Picker, MapObjects, MapSprites };

    QPointer<QMainWindow> m_window;
    QList<QPointer<QDockWidget>> m_docks;
    QPointer<ViewMenu> m_viewMenu;
};
