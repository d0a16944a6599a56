#pragma once

#include "app/appstate.h"
#include "app/menubar.h"
#include "app/projectcontroller.h"
#include "app/updatecontroller.h"
#include "app/updatedialog.h"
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

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void attachProject();
    void detachProject();
    void clearProjectViews();
    void showProjectMessage(const QString& message, int timeout);
    // Outcomes of the update check; boxes only for checks the user asked for.
    void updateAvailable(const Update::Release& release, UpdateController::Origin origin);
    void upToDate(UpdateController::Origin origin);
    void checkFailed(const QString& error, UpdateController::Origin origin);
    void showUpdateMessage(QMessageBox::Icon icon, const QString& text);

    // Built in this order, destroyed in the reverse. The docks, the map tool bar and the
    // document tabs come first, before the status label.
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
    // The document views, the document controller, the project actions and the layout
    // controller follow here.
};
