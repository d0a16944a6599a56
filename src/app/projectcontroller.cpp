/*
 * Takes one project at a time from creation or loading, through saving, to closing, and tells the
 * rest of the program by signals. New and open share one path: ask about unsaved changes, close
 * the old project, let the store make a new one, announce it, then record its digest and mark the
 * undo stacks clean. That digest and the clean hook together decide isModified, so they are
 * renewed together after a load or a successful save. The questions and the clean state are
 * replaceable functions, which lets this class work without knowing the undo stacks.
 */
#include "app/projectcontroller.h"

#include "app/filemenu.h"
#include "model/project.h"

#include <QFileInfo>
#include <QMessageBox>

namespace {

// Switches a window's painting off for its lifetime, and back to what it was on every way out.
class UpdatesOff
{
public:
    explicit UpdatesOff(QWidget* window)
        : m_window(window)
        , m_was(window && window->updatesEnabled())
    {
        if (m_window) {
            m_window->setUpdatesEnabled(false);
        }
    }
    ~UpdatesOff()
    {
        if (m_window) {
            m_window->setUpdatesEnabled(m_was);
        }
    }
    UpdatesOff(const UpdatesOff&) = delete;
    UpdatesOff& operator=(const UpdatesOff&) = delete;

private:
    // Guarded, because the window could be destroyed while this object lives; the destructor then
    // does nothing.
    QPointer<QWidget> m_window;
    bool m_was;
};

} // namespace

ProjectController::ProjectController(QWidget* window, FileMenu* fileMenu)
    : QObject(window)
    , m_window(window)
    , m_fileMenu(fileMenu)
    , m_store(this)
    , m_saveDialog(window, QStringLiteral("Save project"), QString(),
                   QStringLiteral("Project file (*.brimlark)"))
    , m_askUnsaved([this](const QString& name) { return askUnsaved(name); })
    , m_askSavePath([this] { return askSavePath(); })
{
    m_saveDialog.setAcceptMode(QFileDialog::AcceptSave);
    m_saveDialog.setDefaultSuffix(QStringLiteral("brimlark"));

    if (m_fileMenu) {
        connect(m_fileMenu, &FileMenu::newProject, this, &ProjectController::newProject);
        connect(m_fileMenu, &FileMenu::openProject, this, &ProjectController::openProject);
        connect(m_fileMenu, &FileMenu::saveProject, this, &ProjectController::save);
        connect(m_fileMenu, &FileMenu::saveProjectAs, this, &ProjectController::saveAs);
        connect(m_fileMenu, &FileMenu::closeProject, this, [this] {
            if (confirmClose()) {
                close();
            }
        });
    }
}

bool ProjectController::confirmClose()
{
    // Only real changes lead to the question. On Save the answer is the outcome of the save
    // itself, so a failed or abandoned save keeps the project open.
    if (!m_project || !isModified()) {
        return true;
    }
    switch (m_askUnsaved(m_project->name())) {
    case Save:
        return save();
    case Discard:
        return true;
    case Cancel:
        break;
    }
    return false;
}

bool ProjectController::isModified()
{
    if (!m_project) {
        return false;
    }
    // The digest costs a pass over the whole project: only when the stacks are clean.
    return !(m_isClean() && m_store.contentHash() == m_savedHash);
}

void ProjectController::setBackupOnSaveHook(std::function<bool()> backupOnSave)
{
    // An empty function is ignored here and in the setters below. The members therefore hold
    // something callable at all times, and they are called without a test.
    if (backupOnSave) {
        m_backupOnSave = std::move(backupOnSave);
    }
}

void ProjectController::setCleanStateHooks(std::function<bool()> isClean,
                                           std::function<void()> markClean)
{
    if (isClean) {
        m_isClean = std::move(isClean);
    }
    if (markClean) {
        m_markClean = std::move(markClean);
    }
}

void ProjectController::setUnsavedQuestion(UnsavedQuestion question)
{
    if (question) {
        m_askUnsaved = std::move(question);
    }
}

void ProjectController::setSavePathQuestion(SavePathQuestion question)
{
    if (question) {
        m_askSavePath = std::move(question);
    }
}

void ProjectController::newProject(QString name)
{
    if (!confirmClose()) {
        return;
    }
    close();
    m_project = m_store.newProject(name);
    if (!m_project) {
        emit error(QStringLiteral("Unable to create a new project"));
        return;
    }
    emit projectOpened(m_project);
    // Taken after projectOpened, so that whatever the listeners change while they set themselves
    // up belongs to the unmodified state and does not count as the user's edit.
    m_savedHash = m_store.contentHash();
    m_markClean();
}

void ProjectController::openProject(QString filePath)
{
    // Checked before the question: the user must not discard work to open nothing.
    const QFileInfo file(filePath);
    if (!file.isFile() || !file.isReadable()) {
        emit error(QStringLiteral("Invalid project file"));
        return;
    }
    if (!confirmClose()) {
        return;
    }
    close();
    const UpdatesOff noPainting(m_window);
    // The store reads into the project that exists at the call.
    m_project = m_store.newProject(QStringLiteral("loading..."));
    if (!m_store.load(filePath)) {
        // The old project is already closed and projectOpened was never sent for this one, so the
        // half-read project is dropped without projectClosing or projectClosed.
        m_store.reset();
        m_project.clear();
        return;
    }
    emit projectOpened(m_project);
    if (m_fileMenu) {
        m_fileMenu->addRecent(filePath);
    }
    m_savedHash = m_store.contentHash();
    m_markClean();
}

bool ProjectController::save()
{
    if (!m_project) {
        return false;
    }
    emit aboutToSave();
    bool saved = false;
    if (m_store.fileName().isEmpty()) {
        const QString path = m_askSavePath();
        // The project is tested again because the dialog runs an event loop, during which it may
        // have closed. An empty path counts as not saved.
        if (!path.isEmpty() && m_project && m_store.saveAs(path)) {
            if (m_fileMenu) {
                m_fileMenu->addRecent(m_store.fileName());
            }
            saved = true;
        }
    } else {
        saved = m_store.save(m_backupOnSave());
    }
    if (saved) {
        m_savedHash = m_store.contentHash();
        m_markClean();
    }
    emit saveFinished();
    return saved;
}

void ProjectController::saveAs()
{
    if (!m_project) {
        return;
    }
    const QString previous = m_store.fileName();
    // An empty name is what makes save() ask for a path; with the old name left in place it would
    // write over the old file.
    m_store.setFileName(QString());
    save();
    // Nothing chosen, or the new file failed (the store then clears the name).
    if (m_store.fileName().isEmpty()) {
        m_store.setFileName(previous);
    }
}

void ProjectController::close()
{
    if (!m_project) {
        return;
    }
    // Cut off first, so that nothing the project emits while it is torn down reaches a listener.
    // projectClosing then goes out while the object still exists, and projectClosed once the store
    // has dropped it.
    disconnect(m_project, nullptr, nullptr, nullptr);
    emit projectClosing();
    m_store.reset();
    m_project.clear();
    m_savedHash.clear();
    emit projectClosed();
}

ProjectController::UnsavedAnswer ProjectController::askUnsaved(const QString& projectName)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Unsaved Changes"),
                    QStringLiteral("Save the changes to %1 before closing it?").arg(projectName),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_window);
    box.setTextFormat(Qt::PlainText); // a project name is no markup
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return Save;
    case QMessageBox::Discard:
        return Discard;
    // Closing the box with Escape lands here too, so leaving the question unanswered keeps the
    // project.
    default:
        return Cancel;
    }
}

QString ProjectController::askSavePath()
{
    if (m_saveDialog.exec() != QDialog::Accepted) {
        return {};
    }
    // value(0) yields an empty string for an empty list, which save() treats as no choice.
    return m_saveDialog.selectedFiles().value(0);
}
