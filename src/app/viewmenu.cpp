/*
 * Builds the menu and passes user clicks on as signals, while setters bring its check marks in
 * line with what is really shown. The scratch action also marks the place where the window entries
 * go in.
 */
#include "app/viewmenu.h"

ViewMenu::ViewMenu(QWidget* parent)
    : QMenu(QStringLiteral("View"), parent)
    , m_scratch(QStringLiteral("Scratch Image Editor"))
    , m_statusBar(QStringLiteral("Status Bar"))
    , m_resetLayout(QStringLiteral("Reset Layout"))
    , m_window(QStringLiteral("Window"))
{
    m_scratch.setCheckable(true);
    m_statusBar.setCheckable(true);
    // The status bar entry starts checked, so the owner must begin with a visible bar or correct
    // the mark.
    m_statusBar.setChecked(true);
    m_window.addAction(&m_scratch);
    addMenu(&m_window);
    addAction(&m_resetLayout);
    addAction(&m_statusBar);
    // Connected to triggered rather than toggled: setChecked() fires only the latter, so syncing a
    // mark cannot loop back as a request.
    connect(&m_scratch, &QAction::triggered, this, &ViewMenu::toggleScratch);
    connect(&m_statusBar, &QAction::triggered, this, &ViewMenu::toggleStatusBar);
    connect(&m_resetLayout, &QAction::triggered, this, &ViewMenu::resetLayout);
}

void ViewMenu::insertWindowActions(const QList<QAction*>& actions)
{
    // A later call puts its actions below those inserted earlier, still above the scratch entry.
    m_window.insertActions(&m_scratch, actions);
}

void ViewMenu::setScratchEnabled(bool enabled)
{
    m_scratch.setEnabled(enabled);
}

void ViewMenu::setChecked(ViewMenu::CheckableItem item, bool checked)
{
    switch (item) {
    case ScratchImageEditor:
        m_scratch.setChecked(checked);
        break;
    case StatusBar:
        m_statusBar.setChecked(checked);
        break;
    default:
        qWarning() << "Unknown view menu item" << int(item);
        break;
    }
}
