#include "app/mainwindow.h"

#include "app/buildinfo.h"
#include "model/project.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_menuBar(this)
    , m_projectController(this, m_menuBar.fileMenu())
    , m_appState(this)
    , m_preferences(this)
    , m_messageDialog(this)
    , m_updateDialog(this)
    , m_updateController(
          m_preferences.generalPage(),
          [this] { m_appState.writePreferences(m_preferences.toJson()); }, this)
{
    setUnifiedTitleAndToolBarOnMac(true);
    setDocumentMode(true);

    auto* bar = new QStatusBar(this);
    bar->addPermanentWidget(&m_statusLabel, 0);
    setStatusBar(bar);
    setWindowTitle(QCoreApplication::applicationName());
    resize(1024, 768);
    setWindowIcon(QIcon(QStringLiteral(":Application")));
    ProjectStore* store = m_projectController.store();
    connect(store, &ProjectStore::loadError, this, &MainWindow::showError);
    connect(store, &ProjectStore::saveError, this, &MainWindow::showError);

    setMenuBar(&m_menuBar);
    FileMenu* fileMenu = m_menuBar.fileMenu();
    addToolBar(fileMenu->createToolBar());

    connect(store, &ProjectStore::showMessage, this, &MainWindow::showProjectMessage);
    connect(bar, &QStatusBar::messageChanged, this, &MainWindow::messageChanged);
    connect(&m_projectController, &ProjectController::projectOpened, this,
            &MainWindow::attachProject);
    connect(&m_projectController, &ProjectController::projectClosing, this,
            &MainWindow::detachProject);
    connect(&m_projectController, &ProjectController::projectClosed, this,
            &MainWindow::clearProjectViews);
    connect(&m_projectController, &ProjectController::error, this, &MainWindow::showError);
    connect(fileMenu, &FileMenu::displayPreferences, &m_preferences, &QWidget::show);
    connect(fileMenu, &FileMenu::quit, this, &QWidget::close);
    connect(m_menuBar.viewMenu(), &ViewMenu::toggleStatusBar, bar, &QWidget::setVisible);
    m_projectController.setBackupOnSaveHook(
        [this] { return m_preferences.generalPage()->backupOnSave(); });

    m_menuBar.viewMenu()->setScratchEnabled(false);

    HelpMenu* helpMenu = m_menuBar.helpMenu();
    connect(helpMenu, &HelpMenu::checkForUpdates, this,
            [this] { m_updateController.check(UpdateController::Menu); });
    connect(helpMenu->aboutDialog(), &About::checkForUpdates, this,
            [this] { m_updateController.check(UpdateController::About); });
    connect(&m_updateDialog, &UpdateDialog::skipVersion, &m_updateController,
            &UpdateController::skipVersion);
    connect(&m_updateController, &UpdateController::updateAvailable, this,
            &MainWindow::updateAvailable);
    connect(&m_updateController, &UpdateController::upToDate, this, &MainWindow::upToDate);
    connect(&m_updateController, &UpdateController::checkFailed, this, &MainWindow::checkFailed);

    show();

    statusBar()->showMessage(windowTitle());
    m_menuBar.setProject(nullptr);
}

MainWindow::~MainWindow()
{
    m_projectController.close();
}

void MainWindow::showError(QString message)
{
    m_messageDialog.showMessage(QStringLiteral("Warning!"), message);
}

void MainWindow::messageChanged(QString message)
{
    if (!message.isEmpty()) {
        return;
    }
    Project* project = m_projectController.project();
    const QString path = m_projectController.filePath();
    if (project && !path.isEmpty()) {
        statusBar()->showMessage(QStringLiteral("%1 [%2]").arg(project->name(), path));
    } else {
        statusBar()->showMessage(windowTitle());
    }
}

void MainWindow::showProjectMessage(const QString& message, int timeout)
{
    statusBar()->showMessage(message, timeout);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_projectController.confirmClose()) {
        event->ignore();
        return;
    }
    // Until the dock layout has its own keeper, the window keeps its layout itself.
    m_appState.setWindowState(saveState());
    m_appState.setWindowGeometry(saveGeometry());
    FileMenu* fileMenu = m_menuBar.fileMenu();
    m_appState.setRecent(fileMenu->recent());
    m_appState.setLastPath(fileMenu->lastPath());
    m_appState.save();
    m_appState.writePreferences(m_preferences.toJson());
    event->accept();
}

void MainWindow::showEvent(QShowEvent* event)
{
    if (m_firstShow) {
        m_appState.load();
        m_preferences.fromJson(m_appState.readPreferences());
        restoreState(m_appState.windowState());
        restoreGeometry(m_appState.windowGeometry());
        FileMenu* fileMenu = m_menuBar.fileMenu();
        fileMenu->setRecent(m_appState.recent());
        fileMenu->setLastPath(m_appState.lastPath());
        m_firstShow = false;
        m_menuBar.viewMenu()->setChecked(ViewMenu::StatusBar, statusBar()->isVisible());
        m_updateController.checkOnStartup();
    }
    QMainWindow::showEvent(event);
}

void MainWindow::attachProject()
{
    Project* project = m_projectController.project();
    if (!project) {
        return;
    }
    setWindowTitle(
        QStringLiteral("%2 - %1").arg(project->name(), QCoreApplication::applicationName()));
    // Ended by the controller when the project closes.
    connect(project, &Project::showMessage, this, &MainWindow::showProjectMessage);
    connect(project, &Project::error, this, &MainWindow::showError);
    m_menuBar.viewMenu()->setScratchEnabled(true);
    m_menuBar.setProject(project);
}

void MainWindow::detachProject()
{
    m_menuBar.viewMenu()->setScratchEnabled(false);
}

void MainWindow::clearProjectViews()
{
    m_menuBar.setProject(nullptr);
    // A closed project's name must not stay in the title, nor on the status bar.
    setWindowTitle(QCoreApplication::applicationName());
    statusBar()->showMessage(windowTitle());
}

void MainWindow::updateAvailable(const Update::Release& release, UpdateController::Origin origin)
{
    m_menuBar.helpMenu()->aboutDialog()->setUpdateStatus(About::UpdateAvailable, release.latest);
    if (origin == UpdateController::About) {
        return;
    }
    m_updateDialog.setRelease(release, BuildInfo::version(), BuildInfo::buildDate());
    m_updateDialog.open();
}

void MainWindow::upToDate(UpdateController::Origin origin)
{
    m_menuBar.helpMenu()->aboutDialog()->setUpdateStatus(About::UpToDate);
    if (origin == UpdateController::Menu) {
        showUpdateMessage(QMessageBox::Information,
                          QStringLiteral("%1 %2 is up to date.")
                              .arg(BuildInfo::productName(), BuildInfo::version()));
    }
}

void MainWindow::checkFailed(const QString& error, UpdateController::Origin origin)
{
    m_menuBar.helpMenu()->aboutDialog()->setUpdateStatus(About::Unreachable);
    if (origin == UpdateController::Menu) {
        showUpdateMessage(QMessageBox::Warning,
                          QStringLiteral("Could not reach the update server.\n%1").arg(error));
    }
}

void MainWindow::showUpdateMessage(QMessageBox::Icon icon, const QString& text)
{
    // Window-modal and not waited for; it goes when closed.
    auto* box =
        new QMessageBox(icon, QStringLiteral("Check for Updates"), text, QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
