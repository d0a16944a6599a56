/*
 * Puts the application's menus on one bar and passes the current project to those that depend on
 * it.
 */
#include "app/menubar.h"

#include "model/project.h"

MenuBar::MenuBar(QWidget* parent)
    : QMenuBar(parent)
    , m_fileMenu(parent)
    , m_editMenu(parent)
    , m_paletteMenu(parent)
    , m_imageMenu(parent)
    , m_mapMenu(parent)
    , m_viewMenu(parent)
    , m_helpMenu(parent)
    , m_tileMenu(parent)
    , m_spriteMenu(parent)
{
    // This list sets the order on the bar, which differs from the order in which the menus are
    // built.
    for (QMenu* menu : std::initializer_list<QMenu*>{&m_fileMenu, &m_editMenu, &m_paletteMenu,
                                                     &m_tileMenu, &m_mapMenu, &m_spriteMenu,
                                                     &m_imageMenu, &m_viewMenu, &m_helpMenu}) {
        addMenu(menu);
    }
}

// Null is passed on as well, for when no project is open. The edit, view and help menus are not
// told.
void MenuBar::setProject(QPointer<Project> project)
{
    m_spriteMenu.setProject(project);
    m_tileMenu.setProject(project);
    m_fileMenu.setProject(project);
    m_paletteMenu.setProject(project);
    m_mapMenu.setProject(project);
    m_imageMenu.setProject(project);
}
