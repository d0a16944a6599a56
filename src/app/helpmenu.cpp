#include "app/helpmenu.h"

HelpMenu::HelpMenu(QWidget* parent)
    : QMenu(QStringLiteral("Help"), parent)
    , m_checkForUpdates(QStringLiteral("Check for Updates\u2026"))
    , m_about(QStringLiteral("About"))
{
    // Stays in the Help menu on every platform.
    m_checkForUpdates.setMenuRole(QAction::NoRole);
    // Waits for the about dialog.
    m_about.setEnabled(false);
    addAction(&m_checkForUpdates);
    addAction(&m_about);
    connect(&m_checkForUpdates, &QAction::triggered, this, &HelpMenu::checkForUpdates);
}
