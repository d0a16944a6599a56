/*
 * Runs the complete main window as a user would, through menu entries, dialogs and the status bar,
 * and checks titles, messages and files on disk. Parts looks up the menu bar, file menu and
 * controller of a window, and init() gives each test a new home folder. The save dialog blocks its
 * caller, so answerSaveDialog() has to be armed before Save is triggered. The tests cover a window
 * without a project, a whole session from New to the next start, a failed save, and errors
 * reported by a project.
 */
#include "app/mainwindow.h"
#include "app/menubar.h"
#include "app/projectcontroller.h"
#include "app/shellhelpers.h"
#include "app/startup.h"
#include "app/testhome.h"
#include "model/palette.h"
#include "model/project.h"
#include "storage/folderlock.h"
#include "widgets/messagedialog.h"

#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

// Borrowed pointers into one window, valid only as long as that window lives. The declaration
// order matters: file is initialised from bar, so bar must come first.
struct Parts
{
    explicit Parts(MainWindow* window)
        : bar(qobject_cast<MenuBar*>(window->menuBar()))
        , file(bar ? bar->fileMenu() : nullptr)
        , controller(window->findChild<ProjectController*>())
    {}
    MenuBar* bar;
    FileMenu* file;
    ProjectController* controller;
};

// Answers the controller's save dialog with `file` once its event loop runs.
void answerSaveDialog(ProjectController* controller, const QString& file)
{
    // The zero timer cannot fire until an event loop runs, which is the dialog's own loop once
    // Save has opened it. With the controller as context, the call is dropped if the controller
    // goes first.
    QTimer::singleShot(0, controller, [controller, file] {
        QFileDialog* dialog = controller->saveDialog();
        dialog->selectFile(file);
        // accept() is protected in QFileDialog but public in QDialog, so the call goes through the
        // base class. It is virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
}

QString shownText(const QWidget* dialog)
{
    // Joins all label texts, so a test can search for a phrase without knowing which label shows
    // it.
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts.join(QLatin1Char('|'));
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;

private slots:
    void initTestCase() { Startup::prepare(); }

    // Checks for stored files under m_home thus concern only the windows of the running test.
    void init() { m_home = std::make_unique<TestHome>(); }

    void windowWithoutProject()
    {
        // The new home has neither file, so both warnings are due while the window is built and
        // must be announced before it. QTest also fails the test if an announced message does not
        // come.
        QTest::ignoreMessage(QtWarningMsg, "Open state.json failed");
        QTest::ignoreMessage(QtWarningMsg, "Failed to open settings json file");
        MainWindow window;
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Brimlark"));
        QCOMPARE(window.size(), QSize(1024, 768));
        QVERIFY(!window.windowIcon().isNull());
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Brimlark"));
        Parts parts(&window);
        QVERIFY(parts.bar && parts.controller);
        auto* toolBar = window.findChild<QToolBar*>(QStringLiteral("File Toolbar"));
        QVERIFY(toolBar);
        QCOMPARE(toolBar->parentWidget(), &window);
        QCOMPARE(window.toolBarArea(toolBar), Qt::TopToolBarArea);
        QVERIFY(!entry(toolBar, "Save")->isEnabled());
        QVERIFY(entry(toolBar, "New")->isEnabled());
        QAction* status = entry(parts.bar->viewMenu(), "Status Bar");
        QVERIFY(status->isChecked());
        // Relies on the order of the menus: the submenu of windows is the first entry of the view
        // menu, and the scratch editor is the last one in it.
        QMenu* windows = parts.bar->viewMenu()->actions().constFirst()->menu();
        QVERIFY(!windows->actions().constLast()->isEnabled()); // the scratch editor

        status->trigger();
        QVERIFY(!window.statusBar()->isVisible());
        status->trigger();
        QVERIFY(window.statusBar()->isVisible());
    }

    // One long test on purpose of its data: each step needs the state left by the one before, from
    // the new project to the stored window size.
    void journey()
    {
        QTemporaryDir projects;
        const QString file = projects.filePath(QStringLiteral("demo.brimlark"));
        // On the heap so that it can be destroyed before the second window is built.
        auto window = std::make_unique<MainWindow>();
        Parts parts(window.get());

        // New, through the real dialog.
        entry(parts.file, "New")->trigger();
        ProjectDialog* dialog = parts.file->projectDialog();
        QVERIFY(dialog->isVisible());
        QVERIFY(typeInto(dialog, "Demo"));
        QVERIFY(clickButton(dialog, "Ok"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Brimlark - Demo"));
        QVERIFY(entry(parts.file, "Save")->isEnabled());
        QVERIFY(parts.bar->viewMenu()
                    ->actions()
                    .constFirst()
                    ->menu()
                    ->actions()
                    .constLast()
                    ->isEnabled());

        // Save asks for a file the first time.
        answerSaveDialog(parts.controller, file);
        entry(parts.file, "Save")->trigger();
        QVERIFY(QFile::exists(file));
        QCOMPARE(window->statusBar()->currentMessage(),
                 QStringLiteral("Saved Demo to %1").arg(file));
        QCOMPARE(parts.file->recent(), QStringList{file});
        // Later saves keep a backup, as the preferences say by default.
        parts.controller->project()->createPalette(CreateAction::StandardNext, "Extra");
        entry(parts.file, "Save")->trigger();
        QVERIFY(QFile::exists(file + QStringLiteral(".bak")));
        QVERIFY(!parts.controller->isModified());

        // Close gives the plain title back.
        entry(parts.file, "Close")->trigger();
        QVERIFY(!parts.controller->project());
        QCOMPARE(window->windowTitle(), QStringLiteral("Brimlark"));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Brimlark"));
        QVERIFY(!entry(parts.file, "Save")->isEnabled());

        // Recent opens it again; the timed message gives way to name and path.
        QMenu* recent = entry(parts.file, "Recent")->menu();
        recent->actions().constFirst()->trigger();
        QVERIFY(parts.controller->project());
        QCOMPARE(window->windowTitle(), QStringLiteral("Brimlark - Demo"));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Project loaded"));
        // "Project loaded" is shown for a limited time only, so the lasting text is polled for up
        // to four seconds.
        QTRY_COMPARE_WITH_TIMEOUT(window->statusBar()->currentMessage(),
                                  QStringLiteral("Demo [%1]").arg(file), 4000);

        // Quit stores the state; the next window finds it.
        window->resize(700, 500);
        entry(parts.file, "Quit")->trigger();
        QVERIFY(!window->isVisible());
        QVERIFY(QFile::exists(m_home->filePath(QStringLiteral(".config/brimlark/state.json"))));
        QVERIFY(
            QFile::exists(m_home->filePath(QStringLiteral(".config/brimlark/preferences.json"))));
        window.reset();

        MainWindow again;
        Parts next(&again);
        QCOMPARE(next.file->recent(), QStringList{file});
        QCOMPARE(again.size(), QSize(700, 500));
        // The recent list and the size come back, but the project itself is not opened again.
        QCOMPARE(again.windowTitle(), QStringLiteral("Brimlark"));
    }

    void failedSaveIsShownAndQuitStillAsks()
    {
        QTemporaryDir projects;
        const QString file = projects.filePath(QStringLiteral("locked.brimlark"));
        MainWindow window;
        Parts parts(&window);
        int questions = 0;
        ProjectController::UnsavedAnswer answer = ProjectController::Cancel;
        // Replaces the real question. The lambda captures by reference, so assigning to answer
        // later changes the reply to the next Quit.
        parts.controller->setUnsavedQuestion([&](const QString&) {
            ++questions;
            return answer;
        });
        parts.controller->newProject(QStringLiteral("Demo"));
        answerSaveDialog(parts.controller, file);
        // The first save has to succeed, since the failing one needs a file name already chosen
        // and a file that must survive.
        QVERIFY(parts.controller->save());

        parts.controller->project()->createPalette(CreateAction::StandardNext, "Extra");
        {
            // The folder is read-only for this one save and writable again before the checks and
            // the Quit below.
            FolderLock lock(projects.path(), FolderLock::ReadOnly);
            entry(parts.file, "Save")->trigger();
        }
        auto* message = window.findChild<MessageDialog*>();
        QVERIFY(message);
        QVERIFY(message->isVisible());
        QVERIFY(shownText(message).contains(QStringLiteral("Warning!")));
        QVERIFY(shownText(message).contains(QStringLiteral("Could not create the project file")));
        QVERIFY(parts.controller->isModified());
        QVERIFY(QFile::exists(file));

        entry(parts.file, "Quit")->trigger();
        QCOMPARE(questions, 1);
        QVERIFY(window.isVisible());
        // A cancelled Quit must not store the window's state either.
        QVERIFY(!QFile::exists(m_home->filePath(QStringLiteral(".config/brimlark/state.json"))));

        answer = ProjectController::Discard;
        entry(parts.file, "Quit")->trigger();
        QCOMPARE(questions, 2);
        QVERIFY(!window.isVisible());
    }

    void projectErrorsReachTheWarningDialog()
    {
        MainWindow window;
        Parts parts(&window);
        parts.controller->newProject(QStringLiteral("Demo"));
        // The tags have to arrive in the label text unchanged, neither stripped nor escaped.
        emit parts.controller->project()->error(QStringLiteral("Palette <b>in use</b>"));
        auto* message = window.findChild<MessageDialog*>();
        QVERIFY(message->isVisible());
        QVERIFY(shownText(message).contains(QStringLiteral("Palette <b>in use</b>")));
        emit parts.controller->project()->showMessage(QStringLiteral("Hello"), 0);
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Hello"));
        // Closed here so that seeing it visible further down proves a second warning.
        message->accept();

        // A recent project that has gone: said so, and the open project stays.
        QPointer<Project> open = parts.controller->project();
        parts.file->setRecent({m_home->filePath(QStringLiteral("gone.brimlark"))});
        entry(parts.file, "Recent")->menu()->actions().constFirst()->trigger();
        QVERIFY(message->isVisible());
        QVERIFY(shownText(message).contains(QStringLiteral("Invalid project file")));
        QVERIFY(open);
        QCOMPARE(parts.controller->project(), open.data());
        QCOMPARE(window.windowTitle(), QStringLiteral("Brimlark - Demo"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
