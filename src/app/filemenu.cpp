/*
 * Turns the user's choices into signals and keeps the recent paths, the open dialog's folder and
 * the current project. The dialogs report through their accepted signals to newAccepted and
 * openAccepted, which emit the result. Changes to the recent list end in rebuildRecent, which
 * makes the submenu anew from m_recent. Choosing a file does not put it in that list; addRecent
 * has to be called for that.
 */
#include "app/filemenu.h"

#include "model/project.h"
#include "widgets/themediconengine.h"

#include <QFileInfo>
#include <QToolBar>

namespace {

constexpr int maxRecent = 10;

const QString projectFilter = QStringLiteral("Project file (*.brimlark)");

} // namespace

FileMenu::FileMenu(QWidget* parent)
    : QMenu(QStringLiteral("File"), parent)
    , m_new(QStringLiteral("New"))
    , m_open(QStringLiteral("Open"))
    , m_save(QStringLiteral("Save"))
    , m_saveAs(QStringLiteral("Save As"))
    , m_close(QStringLiteral("Close"))
    , m_preferences(QStringLiteral("Preferences"))
    , m_quit(QStringLiteral("Quit"))
    , m_recentMenu(QStringLiteral("Recent"), this)
    , m_clear(QStringLiteral("Clear"))
    , m_openDialog(parent, QStringLiteral("Open project"), QString(), projectFilter)
    , m_projectDialog(parent)
{
    m_new.setIcon(themedIcon(QStringLiteral(":tb-new-file")));
    m_open.setIcon(themedIcon(QStringLiteral(":tb-open-file")));
    m_save.setIcon(themedIcon(QStringLiteral(":tb-save-file")));
    m_saveAs.setIcon(themedIcon(QStringLiteral(":tb-save-file-as")));
    m_close.setIcon(themedIcon(QStringLiteral(":tb-close-document")));
    m_quit.setIcon(themedIcon(QStringLiteral(":tb-exit-application")));
    m_new.setShortcut(QKeySequence::New);
    m_open.setShortcut(QKeySequence::Open);
    m_save.setShortcut(QKeySequence::Save);
    m_saveAs.setShortcut(QKeySequence::SaveAs);
    m_close.setShortcut(QKeySequence::Close);
    m_preferences.setMenuRole(QAction::PreferencesRole);
    m_quit.setMenuRole(QAction::QuitRole);

    addAction(&m_new);
    addAction(&m_open);
    addMenu(&m_recentMenu);
    addAction(&m_save);
    addAction(&m_saveAs);
    addAction(&m_close);
    addSeparator();
    addAction(&m_preferences);
    addSeparator();
    addAction(&m_quit);

    connect(&m_new, &QAction::triggered, this, &FileMenu::displayNewProjectDialog);
    connect(&m_open, &QAction::triggered, this, &FileMenu::displayOpenProjectDialog);
    connect(&m_save, &QAction::triggered, this, &FileMenu::saveProject);
    connect(&m_saveAs, &QAction::triggered, this, &FileMenu::saveProjectAs);
    connect(&m_close, &QAction::triggered, this, &FileMenu::closeProject);
    connect(&m_preferences, &QAction::triggered, this, &FileMenu::displayPreferences);
    connect(&m_quit, &QAction::triggered, this, &FileMenu::quit);
    connect(&m_clear, &QAction::triggered, this, &FileMenu::clearRecent);

    m_openDialog.setFileMode(QFileDialog::ExistingFile);
    m_openDialog.setAcceptMode(QFileDialog::AcceptOpen);
    m_openDialog.setDefaultSuffix(QStringLiteral("brimlark"));
    connect(&m_openDialog, &QFileDialog::accepted, this, &FileMenu::openAccepted);
    connect(&m_projectDialog, &QDialog::accepted, this, &FileMenu::newAccepted);

    // Sets the starting state: the submenu shows "None", and Save, Save As and Close are disabled.
    rebuildRecent();
    setProject(nullptr);
}

FileMenu::~FileMenu() = default;

void FileMenu::addRecent(const QString& path)
{
    // Removing first keeps a reopened path from appearing twice. The match is by exact text, so
    // two spellings of one file are two entries.
    m_recent.removeOne(path);
    m_recent.prepend(path);
    // A full list of 10 grows to 11 with a new path and loses its last; a longer list taken by
    // setRecent is cut to 10 here.
    while (m_recent.size() > maxRecent) {
        m_recent.removeLast();
    }
    rebuildRecent();
}

void FileMenu::setRecent(const QStringList& list)
{
    m_recent = list;
    rebuildRecent();
}

QString FileMenu::lastPath() const
{
    return m_lastDir.absolutePath();
}

void FileMenu::setLastPath(const QString& path)
{
    // QDir knows no "~": it would be a folder of that name below the working folder.
    // An empty path is the working folder, as at the start.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/"))) {
        // "~/maps" loses its "~" and becomes the home path plus "/maps"; "~" alone leaves just the
        // home path. "~other" does not match and is taken as written.
        m_lastDir = QDir(QDir::homePath() + path.mid(1));
    } else {
        m_lastDir = QDir(path);
    }
}

void FileMenu::setProject(QPointer<Project> project)
{
    m_project = project;
    // A pointer whose project is already deleted counts as none. The actions are updated only in
    // this call, so it has to be repeated whenever the project changes or closes.
    const bool open = !m_project.isNull();
    m_save.setEnabled(open);
    m_saveAs.setEnabled(open);
    m_close.setEnabled(open);
}

QPointer<QToolBar> FileMenu::createToolBar()
{
    // The menu owns the bar until another widget takes it. Sharing the actions lets setProject
    // enable and disable both places at once.
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Keeps a right click on the bar from bringing up the main window's menu for hiding tool bars.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setObjectName(QStringLiteral("File Toolbar"));
    bar->setIconSize(QSize(18, 18));
    bar->addActions({&m_new, &m_open, &m_save, &m_saveAs, &m_close});
    bar->addSeparator();
    bar->addAction(&m_quit);
    return bar;
}

void FileMenu::displayNewProjectDialog()
{
    m_projectDialog.showCreate();
}

void FileMenu::newAccepted()
{
    emit newProject(m_projectDialog.name());
}

void FileMenu::displayOpenProjectDialog()
{
    // A remembered folder that has gone away would leave the dialog somewhere arbitrary.
    m_openDialog.setDirectory(m_lastDir.exists() ? m_lastDir.absolutePath() : QDir::homePath());
    m_openDialog.open();
}

void FileMenu::openAccepted()
{
    const QStringList files = m_openDialog.selectedFiles();
    if (files.size() != 1) {
        return;
    }
    // Stored before the signal, so a receiver that asks for lastPath() gets the new folder.
    m_lastDir = m_openDialog.directory();
    emit openProject(files.constFirst());
}

void FileMenu::clearRecent()
{
    m_recent.clear();
    rebuildRecent();
}

void FileMenu::openRecent()
{
    const auto* entry = qobject_cast<QAction*>(sender());
    if (entry) {
        // The path is copied out before the signal: a receiver that calls addRecent rebuilds the
        // submenu and deletes this entry, so the entry must not be used afterwards.
        emit openProject(entry->property("filePath").toString());
    }
}

void FileMenu::rebuildRecent()
{
    // The entries are children of the submenu, so clear() deletes them; "Clear" is not.
    m_recentMenu.clear();
    if (m_recent.isEmpty()) {
        m_recentMenu.addAction(QStringLiteral("None"))->setEnabled(false);
        return;
    }
    for (const QString& path : std::as_const(m_recent)) {
        // Only the file name is shown, so equal names in different folders look alike; the
        // property holds the path that openRecent emits.
        QAction* entry = m_recentMenu.addAction(QFileInfo(path).fileName());
        entry->setProperty("filePath", path);
        connect(entry, &QAction::triggered, this, &FileMenu::openRecent);
    }
    m_recentMenu.addSeparator();
    m_recentMenu.addAction(&m_clear);
}
