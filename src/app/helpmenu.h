#pragma once

#include "app/about.h"

#include <QAction>
#include <QMenu>

// The manual update check and the About entry, which opens the menu's own about dialog.
class HelpMenu : public QMenu
{
    Q_OBJECT

public:
    // The about dialog is built with `parent`, the main window, as its parent.
    explicit HelpMenu(QWidget* parent);

    About* aboutDialog() { return &m_aboutDialog; }

signals:
    void checkForUpdates();

private slots:
    // Window-modal; returns at once.
    void displayAbout();

private:
    QAction m_checkForUpdates;
    QAction m_about;
    About m_aboutDialog;
};
