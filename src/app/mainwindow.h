#pragma once

#include "app/appstate.h"
#include "app/documentcontroller.h"
#include "app/documenttabview.h"
#include "app/documentviews.h"
#include "app/layoutcontroller.h"
#include "app/menubar.h"
#include "app/projectactions.h"
#include "app/projectcontroller.h"
#include "app/projectwindow.h"
#include "app/updatecontroller.h"
#include "app/updatedialog.h"
#include "editors/map/blockselectorwindow.h"
#include "editors/map/mapspriteswindow.h"
#include "editors/map/toolbar.h"
#include "editors/pixel/palettewindow.h"
#include "editors/pixel/spritewindow.h"
#include "editors/pixel/tilepickertool.h"
#include "editors/pixel/tilewindow.h"
#include "widgets/messagedialog.h"
#include "widgets/preferencesdialog.h"

#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>

class QCloseEvent;
class QShowEvent;

// The application window and the composition root: it owns every dock, dialog, menu and
// controller as a member, wires them, follows the project's life on its title and status bar,
// restores what was remembered on its first show and asks about unsaved changes on close.
// It shows itself.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    // Closes the project while every member still exists.
    ~MainWindow() override;

private slots:
    void showError(QString message);
    void messageChanged(QString message);
    // Step the tile editor dock and the tile picker together.
    void nextTile();
    void previousTile();
    // A palette id that names no palette of the open project changes nothing.
    void changeSpritePalette(QUuid paletteId);
    void changeTilePalette(QUuid paletteId);
    // Into the tile set of the tile editor dock.
    void importZXFont(int index, int foreIndex, int backIndex, int offset, QString file);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void attachProject();
    void detachProject();
    void clearProjectViews();
    void showProjectMessage(const QString& message, int timeout);
    // The palette of the open project with this id; null without either.
    QPointer<Palette> projectPalette(const QUuid& id) const;
    void selectTile(int index);
    void recordOpenDocuments();
    void resumeMapAnimations();
    DocumentViews documentViews();
    // Outcomes of the update check; boxes only for checks the user asked for.
    void updateAvailable(const Update::Release& release, UpdateController::Origin origin);
    void upToDate(UpdateController::Origin origin);
    void checkFailed(const QString& error, UpdateController::Origin origin);
    void showUpdateMessage(QMessageBox::Icon icon, const QString& text);

    // Built in this order, destroyed in the reverse.
    ProjectWindow m_projectWindow;
    PaletteWindow m_paletteWindow;
    TileWindow m_tileWindow;
    SpriteWindow m_spriteWindow;
    TilePickerTool m_tilePicker;
    BlockSelectorWindow m_blockSelector;
    MapSpritesWindow m_mapSprites;
    MapEditor::ToolBar m_mapToolBar;
    DocumentTabView m_tabView;
    QLabel m_statusLabel;
    MenuBar m_menuBar;
    ProjectController m_projectController;
    AppState m_appState;
    bool m_firstShow = true;
    PreferencesDialog m_preferences;
    MessageDialog m_messageDialog;
    UpdateDialog m_updateDialog;
    // Goes before the preferences it writes, and cuts a pending check off as it goes.
    UpdateController m_updateController;
    DocumentViews m_documentViews;
    DocumentController m_documentController;
    ProjectActions m_projectActions;
    LayoutController m_layoutController;
};
