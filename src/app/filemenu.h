#pragma once

#include "model/project.h"
#include "widgets/projectdialog.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QStringList>

class QToolBar;

// New, open, recent projects, save, save as, close, preferences and quit, and the "File
// Toolbar" that shares the same actions. It only asks for names and files; the project
// controller and the main window act on its signals.
class FileMenu : public QMenu
{
    Q_OBJECT

public:
    explicit FileMenu(QWidget* parent);
    ~FileMenu() override;

    // Moves or puts the path at the front; the list keeps at most ten.
    void addRecent(const QString& path);
    QStringList recent() const { return m_recent; }
    // Takes the list as it is, even when longer than ten.
    void setRecent(const QStringList& list);

    // The folder the open dialog starts in. A leading "~" stands for the home folder.
    QString lastPath() const;
    void setLastPath(const QString& path);

    // Save, Save As and Close are enabled only with a live project.
    void setProject(QPointer<Project> project);

    // A new tool bar with the menu's own actions, for the main window to take over.
    QPointer<QToolBar> createToolBar();

    QFileDialog* openDialog() { return &m_openDialog; }
    ProjectDialog* projectDialog() { return &m_projectDialog; }

signals:
    void quit();
    void openProject(QString file);
    void newProject(QString name);
    void saveProject();
    void saveProjectAs();
    void closeProject();
    void displayPreferences();

private slots:
    void displayNewProjectDialog();
    void newAccepted();
    void displayOpenProjectDialog();
    void openAccepted();
    void clearRecent();

private:
    void openRecent();
    void rebuildRecent();

    QStringList m_recent;
    QPointer<Project> m_project;
    QAction m_new;
    QAction m_open;
    QAction m_save;
    QAction m_saveAs;
    QAction m_close;
    QAction m_preferences;
    QAction m_quit;
    QMenu m_recentMenu;
    QAction m_clear;
    QFileDialog m_openDialog;
    ProjectDialog m_projectDialog;
    QDir m_lastDir;
};
