#pragma once

#include <QAction>
#include <QMenu>

// The manual update check and the About entry.
class HelpMenu : public QMenu
{
    Q_OBJECT

public:
    explicit HelpMenu(QWidget* parent);

signals:
    void checkForUpdates();

private:
    QAction m_checkForUpdates;
    QAction m_about;
};
