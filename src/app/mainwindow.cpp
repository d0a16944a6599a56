/*
 * Builds the application's main window and routes signals between its menus, docks and
 * controllers. The project controller drives most of it: an opened project is attached to the
 * views, a closing one is detached, and a closed one is cleared from menus, docks and title.
 * Saving is bracketed by pausing and resuming the map animations. Remembered state is loaded
 * during the first show and written back when a close is confirmed, so the constructor has to
 * finish its wiring before it shows the window.
 */
#include "app/mainwindow.h"

#include "app/buildinfo.h"
#include "app/spritemenu.h"
#include "app/tilemenu.h"
#include "editors/map/view.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spritebank.h"
#include "model/tileset.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

// The initializers depend on the declaration order in the class. The project controller needs the
// menu bar's file menu, the update controller needs the preferences page, and the document
// controller needs both the collected views and the project controller. Moving a member above one
// it uses would hand out an object not yet built.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_projectWindow(this)
    , m_paletteWindow(this)
    , m_tileWindow(this)
    , m_spriteWindow(this)
    , m_tilePicker(this)
    , m_blockSelector(this)
    , m_mapSprites(this)
    , m_mapToolBar(this)
    , m_tabView(this)
    , m_menuBar(this)
    , m_projectController(this, m_menuBar.fileMenu())
    , m_appState(this)
    , m_preferences(this)
    , m_messageDialog(this)
    , m_updateDialog(this)
    , m_updateController(
          m_preferences.generalPage(),
          [this] { m_appState.writePreferences(m_preferences.toJson()); }, this)
    , m_documentViews(documentViews())
    , m_documentController(m_documentViews, &m_projectController, this)
    , m_projectActions(this, m_documentViews, &m_projectController, &m_documentController)
    , m_layoutController(this, &m_projectWindow, &m_paletteWindow, &m_tileWindow, &m_spriteWindow,
                         &m_tilePicker, &m_blockSelector, &m_mapSprites, m_menuBar.viewMenu())
{
    setUnifiedTitleAndToolBarOnMac(true);
    setDocumentMode(true);

    auto* bar = new QStatusBar(this);
    bar->addPermanentWidget(&m_statusLabel, 0);
    setStatusBar(bar);
    setWindowTitle(QCoreApplication::applicationName());
    resize(1024, 768);
    setWindowIcon(QIcon(QStringLiteral(":Application")));
    // The window becomes the parent of this member. That causes no double delete: members are
    // destroyed before the QObject base deletes its children, and each takes itself off the child
    // list as it goes.
    setCentralWidget(&m_tabView);
    // Sets the default arrangement first; the saved one is laid over it during the first show, so
    // a first run without saved state keeps this layout.
    m_layoutController.resetLayout();
    ProjectStore* store = m_projectController.store();
    connect(store, &ProjectStore::loadError, this, &MainWindow::showError);
    connect(store, &ProjectStore::saveError, this, &MainWindow::showError);

    setMenuBar(&m_menuBar);
    FileMenu* fileMenu = m_menuBar.fileMenu();
    addToolBar(fileMenu->createToolBar());
    m_mapToolBar.setEnabled(false);
    addToolBar(&m_mapToolBar);

    connect(store, &ProjectStore::showMessage, this, &MainWindow::showProjectMessage);
    connect(bar, &QStatusBar::messageChanged, this, &MainWindow::messageChanged);
    connect(m_menuBar.spriteMenu(), &SpriteMenu::swapPalette, this,
            &MainWindow::changeSpritePalette);
    TileMenu* tileMenu = m_menuBar.tileMenu();
    connect(tileMenu, &TileMenu::swapPalette, this, &MainWindow::changeTilePalette);
    connect(tileMenu, &TileMenu::importZXFont, this, &MainWindow::importZXFont);
    connect(tileMenu, &TileMenu::nextTile, this, &MainWindow::nextTile);
    connect(tileMenu, &TileMenu::previousTile, this, &MainWindow::previousTile);
    tileMenu->setZoomActions(m_tilePicker.zoomActions());
    // Passed as a function so that each call reads the current check box rather than its value at
    // start-up.
    m_projectController.setBackupOnSaveHook(
        [this] { return m_preferences.generalPage()->backupOnSave(); });
    // The document controller is built after the project controller and receives a pointer to it,
    // so the way back goes through these two functions instead of a constructor argument.
    m_projectController.setCleanStateHooks([this] { return m_documentController.isClean(); },
                                           [this] { m_documentController.setClean(); });
    // This connection and the next belong together: recordOpenDocuments pauses the map animations
    // and resumeMapAnimations starts them again.
    connect(&m_projectController, &ProjectController::aboutToSave, this,
            &MainWindow::recordOpenDocuments);
    connect(&m_projectController, &ProjectController::saveFinished, this,
            &MainWindow::resumeMapAnimations);
    connect(&m_projectController, &ProjectController::projectOpened, this,
            &MainWindow::attachProject);
    connect(&m_projectController, &ProjectController::projectClosing, this,
            &MainWindow::detachProject);
    connect(&m_projectController, &ProjectController::projectClosed, this,
            &MainWindow::clearProjectViews);
    connect(&m_projectController, &ProjectController::error, this, &MainWindow::showError);
    connect(fileMenu, &FileMenu::displayPreferences, &m_preferences, &QWidget::show);
    connect(fileMenu, &FileMenu::quit, this, &QWidget::close);
    ViewMenu* viewMenu = m_menuBar.viewMenu();
    connect(viewMenu, &ViewMenu::toggleStatusBar, bar, &QWidget::setVisible);
    connect(viewMenu, &ViewMenu::toggleScratch, &m_tabView,
            &DocumentTabView::setScratchEditorVisible);
    // The tab's close button and closing every tab take the check mark off too.
    connect(&m_tabView, &DocumentTabView::scratchEditorClosed, viewMenu,
            [viewMenu] { viewMenu->setChecked(ViewMenu::ScratchImageEditor, false); });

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

    // Delivers the show event before it returns, so showEvent loads the saved state and starts the
    // update check inside this constructor. Connections those steps rely on must stand above this
    // line.
    show();

    statusBar()->showMessage(windowTitle());
    tileMenu->setEnabled(false);
    m_menuBar.spriteMenu()->setEnabled(false);
    m_menuBar.setProject(nullptr);
}

MainWindow::~MainWindow()
{
    m_projectController.close();
}

// Collects addresses only. It is called from the initializer list, so each member named here has
// to be declared before m_documentViews.
DocumentViews MainWindow::documentViews()
{
    DocumentViews views;
    views.tabView = &m_tabView;
    views.projectWindow = &m_projectWindow;
    views.paletteWindow = &m_paletteWindow;
    views.tileWindow = &m_tileWindow;
    views.spriteWindow = &m_spriteWindow;
    views.tilePicker = &m_tilePicker;
    views.blockSelector = &m_blockSelector;
    views.mapSprites = &m_mapSprites;
    views.mapToolBar = &m_mapToolBar;
    views.menuBar = &m_menuBar;
    views.preferences = &m_preferences;
    return views;
}

void MainWindow::showError(QString message)
{
    m_messageDialog.showMessage(QStringLiteral("Warning!"), message);
}

void MainWindow::messageChanged(QString message)
{
    // An empty text means that a timed message has run out or was cleared, and only then is the
    // standing text put back. The showMessage calls below raise this signal again with a non-empty
    // text, which returns here and so ends the recursion.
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

void MainWindow::nextTile()
{
    if (const QPointer<TileSet> tiles = m_tileWindow.tileSet()) {
        // The tile editor dock counts from 1 and selectTile takes an index from 0, so the current
        // number is already the index of the next tile. With 10 tiles, number 4 gives index 4,
        // shown as 5; number 10 gives min(9, 10) = 9 and stays at 10.
        selectTile(std::min(tiles->count() - 1, m_tileWindow.currentTile()));
    }
}

void MainWindow::previousTile()
{
    if (m_tileWindow.tileSet()) {
        // Less one for the different base and one for the step back: number 4 gives index 2, shown
        // as 3. Number 1 gives max(0, -1) = 0 and stays at 1.
        selectTile(std::max(0, m_tileWindow.currentTile() - 2));
    }
}

void MainWindow::selectTile(int index)
{
    // Keeps the two views on the same tile although their numbering differs: index 4 is 5 for the
    // dock and 4 for the picker.
    m_tileWindow.setTileIndex(index + 1);
    m_tilePicker.setSelectedIndex(index);
}

QPointer<Palette> MainWindow::projectPalette(const QUuid& id) const
{
    Project* project = m_projectController.project();
    return project ? project->palette(id) : nullptr;
}

void MainWindow::changeSpritePalette(QUuid paletteId)
{
    // A null palette would unbind the bank and blank every map that draws its sprites.
    if (const QPointer<Palette> palette = projectPalette(paletteId)) {
        m_spriteWindow.setSpritePalette(palette);
    }
}

void MainWindow::changeTilePalette(QUuid paletteId)
{
    if (const QPointer<Palette> palette = projectPalette(paletteId)) {
        m_tileWindow.applyPalette(palette);
    }
}

void MainWindow::importZXFont(int index, int foreIndex, int backIndex, int offset, QString file)
{
    const QPointer<TileSet> tiles = m_tileWindow.tileSet();
    if (!m_projectController.project() || !tiles) {
        return;
    }
    if (!tiles->importZXFont(index, foreIndex, backIndex, offset, file)) {
        showError(QStringLiteral("There was a problem importing data"));
    }
}

void MainWindow::showProjectMessage(const QString& message, int timeout)
{
    statusBar()->showMessage(message, timeout);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Asked before anything is closed or saved, so a refusal leaves the window and its documents
    // as they were.
    if (!m_projectController.confirmClose()) {
        event->ignore();
        return;
    }
    m_tabView.closeAll();
    // This and the setters below only fill m_appState; they must come before save() to be written.
    // The preferences are stored by a separate call.
    m_layoutController.saveState(m_appState);
    FileMenu* fileMenu = m_menuBar.fileMenu();
    m_appState.setRecent(fileMenu->recent());
    m_appState.setTileZoom(m_tilePicker.zoom());
    m_appState.setLastPath(fileMenu->lastPath());
    m_appState.save();
    m_appState.writePreferences(m_preferences.toJson());
    event->accept();
}

void MainWindow::showEvent(QShowEvent* event)
{
    // The window can be shown more than once, and loading again would overwrite changes made since
    // the start.
    if (m_firstShow) {
        m_appState.load();
        // Preferences are filled in before checkOnStartup is called, because the update controller
        // works with their general page.
        m_preferences.fromJson(m_appState.readPreferences());
        m_layoutController.restoreState(m_appState);
        FileMenu* fileMenu = m_menuBar.fileMenu();
        fileMenu->setRecent(m_appState.recent());
        m_tilePicker.setZoom(m_appState.tileZoom());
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
    // The place markers are swapped on purpose: the project name is %1 but stands last, so a
    // project "Demo" gives "Brimlark - Demo". Passing both texts in one arg call keeps a "%2"
    // inside a project name from being replaced.
    setWindowTitle(
        QStringLiteral("%2 - %1").arg(project->name(), QCoreApplication::applicationName()));
    m_projectWindow.setEnabled(true);
    m_projectWindow.setActive(true);
    m_projectWindow.setProject(project);
    // Ended by the controller when the project closes.
    connect(project, &Project::showMessage, this, &MainWindow::showProjectMessage);
    connect(project, &Project::error, this, &MainWindow::showError);
    m_menuBar.viewMenu()->setScratchEnabled(true);
    m_menuBar.tileMenu()->setEnabled(false);
    m_menuBar.setProject(project);
    // Called last, when the project window and the menus already hold the project.
    m_documentController.openProject(project);
}

void MainWindow::detachProject()
{
    // The tab view stays disabled from here until clearProjectViews enables it again.
    m_tabView.setEnabled(false);
    m_tabView.closeAll();
    m_menuBar.viewMenu()->setScratchEnabled(false);
    m_projectWindow.setActive(false);
    m_tileWindow.setActive(false);
    m_paletteWindow.setActive(false);
    m_documentController.closeProject();
}

void MainWindow::clearProjectViews()
{
    m_tabView.setEnabled(true);
    m_menuBar.setProject(nullptr);
    m_tilePicker.setTileSet(nullptr);
    m_blockSelector.setTileSet(nullptr);
    // Together with the two null tile sets above, this empties the docks that would otherwise go
    // on showing the closed project's data.
    m_mapSprites.setSpriteBanks({});
    // A closed project's name must not stay in the title, nor on the status bar.
    setWindowTitle(QCoreApplication::applicationName());
    statusBar()->showMessage(windowTitle());
}

void MainWindow::recordOpenDocuments()
{
    // Runs before a save. The pages are held by QPointer and may be gone, so each is tested; the
    // ids of the open documents then go into the project.
    for (const QPointer<MapEditor::View>& page : m_tabView.mapViews()) {
        if (page) {
            page->pauseAnimation();
        }
    }
    if (Project* project = m_projectController.project()) {
        project->setOpenDocuments(m_tabView.openDocumentIds());
    }
}

void MainWindow::resumeMapAnimations()
{
    for (const QPointer<MapEditor::View>& page : m_tabView.mapViews()) {
        if (page) {
            page->resumeAnimation();
        }
    }
}

void MainWindow::updateAvailable(const Update::Release& release, UpdateController::Origin origin)
{
    // The About box is updated whatever started the check. A check begun there needs no second
    // window, while any other origin also opens the update dialog.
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
    // Only a check from the menu gets a message box; other origins leave just the status in the
    // About box.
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
    // The error text comes from outside, and the default format would render anything in it that
    // looks like markup.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
