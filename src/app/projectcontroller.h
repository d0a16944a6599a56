#pragma once

#include "model/project.h"
#include "storage/projectstore.h"

#include <QByteArray>
#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class FileMenu;

// Runs the life of the open project: new, open, save, save as and close, each behind the
// unsaved-changes question. Owns the store, which owns the project.
class ProjectController : public QObject
{
    Q_OBJECT

public:
    enum UnsavedAnswer { Save = 0, Discard = 1, Cancel = 2 };
    Q_ENUM(UnsavedAnswer)

    using UnsavedQuestion = std::function<UnsavedAnswer(const QString& projectName)>;
    // An empty path means the user chose none.
    using SavePathQuestion = std::function<QString()>;

    // `window` owns the dialogs and is the parent; `fileMenu` sends the user's requests.
    ProjectController(QWidget* window, FileMenu* fileMenu);

    Project* project() const { return m_project; }
    ProjectStore* store() { return &m_store; }
    // Empty when the project was never saved or none is open.
    QString filePath() const { return m_store.fileName(); }

    // True when the caller may go on: nothing is unsaved, or the user saved successfully or
    // chose to discard. Cancel, a failed save and a save dialog left without a file answer
    // false.
    bool confirmClose();
    // Unless every undo stack is clean and the digest equals the last saved or loaded one.
    bool isModified();

    void setBackupOnSaveHook(std::function<bool()> backupOnSave);
    void setCleanStateHooks(std::function<bool()> isClean, std::function<void()> markClean);
    // The question box and the save dialog by default.
    void setUnsavedQuestion(UnsavedQuestion question);
    void setSavePathQuestion(SavePathQuestion question);

    QFileDialog* saveDialog() { return &m_saveDialog; }

signals:
    // Always in pairs, whatever the save's outcome.
    void aboutToSave();
    void saveFinished();
    void projectOpened(Project* project);
    // The project still exists.
    void projectClosing();
    void projectClosed();
    void error(QString message);

public slots:
    void newProject(QString name);
    void openProject(QString filePath);
    // True when the project was written.
    bool save();
    void saveAs();
    // Asks nothing: callers that need the question call confirmClose() first.
    void close();

private:
    UnsavedAnswer askUnsaved(const QString& projectName);
    QString askSavePath();

    QPointer<QWidget> m_window;
    QPointer<FileMenu> m_fileMenu;
    ProjectStore m_store;
    QPointer<Project> m_project;
    QByteArray m_savedHash;
    QFileDialog m_saveDialog;
    std::function<bool()> m_backupOnSave = [] { return false; };
    std::function<bool()> m_isClean = [] { return true; };
    std::function<void()> m_markClean = [] {};
    UnsavedQuestion m_askUnsaved;
    SavePathQuestion m_askSavePath;
};
