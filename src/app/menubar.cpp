#include "app/menubar.h"

#include "model/project.h"

MenuBar::MenuBar(QWidget* parent)
    : QMenuBar(parent)
    , m_fileMenu(parent)
    , m_editMenu(parent)
    , m_viewMenu(parent)
    , m_helpMenu(parent)
{
    addMenu(&m_fileMenu);
    addMenu(&m_editMenu);
    addMenu(&m_viewMenu);
    addMenu(&m_helpMenu);
}

void MenuBar::setProject(QPointer<Project> project)
{
    m_fileMenu.setProject(project);
}
