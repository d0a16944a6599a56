/*
 * Offers the update check as a signal for others to act on, and handles About itself.
 */
#include "app/helpmenu.h"

HelpMenu::HelpMenu(QWidget* parent)
    : QMenu(QStringLiteral("Help"), parent)
    , m_checkForUpdates(QStringLiteral("Check for Updates\u2026"))
    , m_about(QStringLiteral("About"))
    , m_aboutDialog(parent)
{
    // Stays in the Help menu on every platform.
    m_checkForUpdates.setMenuRole(QAction::NoRole);
    addAction(&m_checkForUpdates);
    // About keeps the default role, by which macOS moves it to the application menu.
    addAction(&m_about);
    connect(&m_checkForUpdates, &QAction::triggered, this, &HelpMenu::checkForUpdates);
    connect(&m_about, &QAction::triggered, this, &HelpMenu::displayAbout);
}

void HelpMenu::displayAbout()
{
    m_aboutDialog.open();
}
