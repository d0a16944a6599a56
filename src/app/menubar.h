#pragma once

#include "app/editmenu.h"
#include "app/filemenu.h"
#include "app/helpmenu.h"
#include "app/imagemenu.h"
#include "app/mapmenu.h"
#include "app/palettemenu.h"
#include "app/spritemenu.h"
#include "app/tilemenu.h"
#include "app/viewmenu.h"
#include "model/project.h"

#include <QMenuBar>
#include <QPointer>

// The main window's menu bar: owns the menus, shows them in their order and hands the open
// project to the menus that depend on it. The menus' parent is the bar's parent, the main
// window, so that their dialogs are modal to it.
class MenuBar : public QMenuBar
{
    Q_OBJECT

public:
    explicit MenuBar(QWidget* parent);

    FileMenu* fileMenu() { return &m_fileMenu; }
    EditMenu* editMenu() { return &m_editMenu; }
    PaletteMenu* paletteMenu() { return &m_paletteMenu; }
    MapMenu* mapMenu() { return &m_mapMenu; }
    SpriteMenu* spriteMenu() { return &m_spriteMenu; }
    TileMenu* tileMenu() { return &m_tileMenu; }
    ViewMenu* viewMenu() { return &m_viewMenu; }
    HelpMenu* helpMenu() { return &m_helpMenu; }

    // Null when no project is open.
    void setProject(QPointer<Project> project);

private:
    // Built in this order, destroyed in the reverse; shown in another order. The Image menu
    // is reached only through setProject.
    FileMenu m_fileMenu;
    EditMenu m_editMenu;
    PaletteMenu m_paletteMenu;
    ImageMenu m_imageMenu;
    MapMenu m_mapMenu;
    ViewMenu m_viewMenu;
    HelpMenu m_helpMenu;
    TileMenu m_tileMenu;
    SpriteMenu m_spriteMenu;
};
