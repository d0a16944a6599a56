#pragma once

#include <QAction>
#include <QList>
#include <QMenu>

// Shows and hides the docks, the scratch image editor and the status bar, and puts the docks
// back in their standard places. It only emits and keeps check marks; others do the work.
class ViewMenu : public QMenu
{
    Q_OBJECT

public:
    enum CheckableItem { ScratchImageEditor = 0, StatusBar = 1 };
    Q_ENUM(CheckableItem)

    explicit ViewMenu(QWidget* parent);

    // Puts the actions into "Window", in list order, above "Scratch Image Editor".
    void insertWindowActions(const QList<QAction*>& actions);

signals:
    // Only from the user: setChecked() does not emit them.
    void toggleScratch(bool visible);
    void toggleStatusBar(bool visible);
    void resetLayout();

public slots:
    // Keeps the check mark.
    void setScratchEnabled(bool enabled);
    void setChecked(ViewMenu::CheckableItem item, bool checked);

private:
    QAction m_scratch;
    QAction m_statusBar;
    QAction m_resetLayout;
    QMenu m_window;
};
