/*
 * Runs a ProjectController through creating, saving, opening and closing projects and checks the
 * open project, its path, the recent list, the signals and the messages after each step. Each test
 * builds its own Shell, sets the answer and save path it wants, calls the controller or emits a
 * menu signal, and then compares what the Shell recorded. Signals are recorded by name in the
 * order they arrive, so a test that only cares about one step clears the list after its setup. The
 * files share one temporary folder across the tests and their rows, so a test that checks whether
 * a file exists removes it first.
 */
#include "app/filemenu.h"
#include "app/projectcontroller.h"
#include "model/palette.h"
#include "model/project.h"
#include "storage/projectstore.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// The controller on a plain window, with both questions answered by the test.
struct Shell
{
    // The callbacks and connections capture this Shell by address, so it must stay where it was
    // built: a copied or moved Shell would leave them writing to the old one.
    Shell()
    {
        // The answer is read when the question is asked, so a test can change it between two calls
        // on the same controller.
        controller.setUnsavedQuestion([this](const QString& name) {
            questions << name;
            return answer;
        });
        // An empty savePath plays the part of a cancelled dialog. The counter shows whether the
        // controller asked for a path at all.
        controller.setSavePathQuestion([this] {
            ++pathQuestions;
            return savePath;
        });
        // The inner lambda takes no parameters, so it fits signals with different arguments and
        // drops them. Only the pointer is captured, which is enough because string literals live
        // as long as the program.
        const auto note = [this](const char* what) {
            return [this, what] { events << QString::fromLatin1(what); };
        };
        QObject::connect(&controller, &ProjectController::aboutToSave, note("aboutToSave"));
        QObject::connect(&controller, &ProjectController::saveFinished, note("saveFinished"));
        QObject::connect(&controller, &ProjectController::projectOpened, note("opened"));
        QObject::connect(&controller, &ProjectController::projectClosing, note("closing"));
        QObject::connect(&controller, &ProjectController::projectClosed, note("closed"));
        QObject::connect(&controller, &ProjectController::error,
                         [this](const QString& message) { errors << message; });
        // The store's load and save errors go into the same list as the controller's own. A
        // message reported by both would appear twice and break the tests that compare the whole
        // list.
        QObject::connect(controller.store(), &ProjectStore::loadError,
                         [this](const QString& message) { errors << message; });
        QObject::connect(controller.store(), &ProjectStore::saveError,
                         [this](const QString& message) { errors << message; });
    }

    // Needs an open project. The new palette alters the content, which makes isModified() true
    // without touching any file.
    void change() { controller.project()->createPalette(CreateAction::StandardNext, "Extra"); }

    // Members are built in the order they are declared. The window comes first because the menu
    // and the controller take its address, and the menu comes before the controller for the same
    // reason.
    QWidget window;
    FileMenu menu{&window};
    ProjectController controller{&window, &menu};
    // With Cancel as the default, a question that a test did not expect stops the action instead
    // of discarding the project.
    ProjectController::UnsavedAnswer answer = ProjectController::Cancel;
    QString savePath;
    QStringList questions;
    int pathQuestions = 0;
    QStringList events;
    QStringList errors;
};

// Saving here fails because the parent folder is not there, so the tests rely on no such folder
// existing on the machine.
const QString unwritable = QStringLiteral("/nonexistent-folder/x.brimlark");

} // namespace

// Each private slot is one test. A slot whose name ends in _data fills the table for the test of
// the same name, which then runs once for each row.
class TestProjectController : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QString path(const QString& name) const { return m_folder.filePath(name); }

    // A saved project "Demo" with one palette, at `file`.
    void makeProjectFile(const QString& file)
    {
        // This Shell ends with the function, so its controller is gone before the caller opens the
        // file in a Shell of its own.
        Shell shell;
        shell.controller.newProject(QStringLiteral("Demo"));
        shell.change();
        shell.savePath = file;
        // A failing QVERIFY returns from this helper only. The failure is recorded, but the
        // calling test carries on with its next line.
        QVERIFY(shell.controller.save());
    }

private slots:
    void noProjectNoSignalsNoQuestion()
    {
        Shell shell;
        shell.controller.close();
        // With nothing open there is nothing to lose, so closing is allowed at once, while save()
        // below reports false because nothing was written.
        QVERIFY(shell.controller.confirmClose());
        QVERIFY(!shell.controller.isModified());
        QVERIFY(!shell.controller.save());
        shell.controller.saveAs();
        QVERIFY(shell.events.isEmpty());
        QVERIFY(shell.questions.isEmpty());
        QVERIFY(shell.controller.filePath().isEmpty());
    }

    void newProjectOpensUnsaved()
    {
        Shell shell;
        // The spy keeps the signal's argument, which the Shell's event list drops, so the test can
        // check which project was announced.
        QSignalSpy opened(&shell.controller, &ProjectController::projectOpened);
        shell.controller.newProject(QStringLiteral("Demo"));
        QCOMPARE(opened.size(), 1);
        QVERIFY(shell.controller.project());
        QCOMPARE(opened.at(0).at(0).value<Project*>(), shell.controller.project());
        QCOMPARE(shell.controller.project()->name(), QStringLiteral("Demo"));
        QVERIFY(shell.controller.filePath().isEmpty());
        // A project that has never been saved has no path, so there is nothing to put on the
        // recent list.
        QVERIFY(shell.menu.recent().isEmpty());

        shell.controller.newProject(QStringLiteral("Next")); // unchanged: no question
        QVERIFY(shell.questions.isEmpty());
        // The first "opened" is Demo's. The old project has to be announced as closing and closed
        // before the next one is announced as open.
        QCOMPARE(shell.events, QStringList({"opened", "closing", "closed", "opened"}));
        QCOMPARE(shell.controller.project()->name(), QStringLiteral("Next"));
    }

    void modifiedFollowsDigestAndStacks_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("modified");
        // The step selects a case in the test's switch. Step 0 matches none, so that row checks
        // the state straight after newProject().
        QTest::newRow("after new") << 0 << false;
        QTest::newRow("after a model change") << 1 << true;
        QTest::newRow("after open documents only") << 2 << false;
        QTest::newRow("stacks not clean") << 3 << true;
    }
    void modifiedFollowsDigestAndStacks()
    {
        QFETCH(int, step);
        Shell shell;
        int marked = 0;
        bool clean = true;
        // The first hook tells the controller whether the stacks are clean, and the second is
        // called when they should be marked clean. newProject() calls the second exactly once, as
        // the check on marked shows.
        shell.controller.setCleanStateHooks([&] { return clean; }, [&] { ++marked; });
        shell.controller.newProject(QStringLiteral("Demo"));
        QCOMPARE(marked, 1);
        switch (step) {
        case 1:
            shell.change();
            break;
        case 2:
            // The list of open documents is left out of what counts as a change, so altering it
            // must not make the project modified.
            shell.controller.project()->setOpenDocuments({QUuid::createUuid().toString()});
            break;
        case 3:
            // The model is untouched here. The hook's answer alone is enough to make the project
            // modified.
            clean = false;
            break;
        }
        QTEST(shell.controller.isModified(), "modified");
    }

    void saveOutcomes_data()
    {
        QTest::addColumn<QString>("presetPath"); // the project's file before the save
        QTest::addColumn<QString>("chosenPath"); // the save dialog's answer
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("pathQuestions");
        QTest::addColumn<QString>("filePath"); // afterwards
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QStringList>("errors");

        const QString good = path(QStringLiteral("saved.brimlark"));
        // Saving to a path that is already set leaves the recent list alone, so it stays empty
        // here. In the "path chosen" row the same file is added to it.
        QTest::newRow("path set") << good << QString() << true << 0 << good << QStringList()
                                  << QStringList();
        QTest::newRow("failing path")
            << unwritable << QString() << false << 0 << unwritable << QStringList()
            << QStringList{"Could not create the project file"};
        QTest::newRow("dialog cancelled")
            << QString() << QString() << false << 1 << QString() << QStringList() << QStringList();
        QTest::newRow("path chosen")
            << QString() << good << true << 1 << good << QStringList{good} << QStringList();
        // A chosen path is kept only if the write succeeds, so the project is left without one. In
        // the "failing path" row the path was set beforehand, and it stays.
        QTest::newRow("chosen path fails")
            << QString() << unwritable << false << 1 << QString() << QStringList()
            << QStringList{"Could not create the project file"};
    }
    void saveOutcomes()
    {
        QFETCH(QString, presetPath);
        QFETCH(QString, chosenPath);
        QFETCH(bool, saved);
        // The "path set" row leaves this file behind, and without the removal the existence check
        // at the end would fail for the rows that must not save.
        QFile::remove(path(QStringLiteral("saved.brimlark")));

        Shell shell;
        shell.controller.newProject(QStringLiteral("Demo"));
        shell.change();
        // Setting the name on the store directly gives the project a path without a save, so the
        // dialog's answer has no part in that row.
        shell.controller.store()->setFileName(presetPath);
        shell.savePath = chosenPath;
        // Taken after the change and before the save, so the comparison below shows that saving
        // does not alter the content, whatever the outcome.
        const QByteArray digest = shell.controller.store()->contentHash();
        shell.events.clear();

        QCOMPARE(shell.controller.save(), saved);
        // Both signals come in every row, even when the dialog is cancelled or the write fails, so
        // a listener can undo in saveFinished what it did in aboutToSave.
        QCOMPARE(shell.events, QStringList({"aboutToSave", "saveFinished"}));
        QTEST(shell.pathQuestions, "pathQuestions");
        QTEST(shell.controller.filePath(), "filePath");
        QTEST(shell.menu.recent(), "recent");
        QTEST(shell.errors, "errors");
        QCOMPARE(shell.controller.isModified(), !saved);
        QCOMPARE(shell.controller.store()->contentHash(), digest);
        QCOMPARE(QFile::exists(path(QStringLiteral("saved.brimlark"))), saved);
    }

    void backupFollowsTheHook_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void backupFollowsTheHook()
    {
        QFETCH(bool, backup);
        const QString file = path(QStringLiteral("backup.brimlark"));
        // A backup left by the "on" row would make the "off" row fail.
        QFile::remove(file + QStringLiteral(".bak"));
        Shell shell;
        shell.controller.setBackupOnSaveHook([=] { return backup; });
        shell.controller.newProject(QStringLiteral("Demo"));
        shell.savePath = file;
        QVERIFY(shell.controller.save());
        QVERIFY(!QFile::exists(file + QStringLiteral(".bak"))); // a new name makes none
        // The second save goes to the path the first one set and overwrites that file, so this is
        // the save that makes a backup if the hook returns true.
        shell.change();
        QVERIFY(shell.controller.save());
        QCOMPARE(QFile::exists(file + QStringLiteral(".bak")), backup);
        // Two saves to the same file leave a single entry.
        QCOMPARE(shell.menu.recent(), QStringList{file});
    }

    void unsavedAnswers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("savePath");
        QTest::addColumn<bool>("mayGoOn");
        const QString good = path(QStringLiteral("answer.brimlark"));
        // mayGoOn is what confirmClose() must return. Choosing Save is not enough for true: the
        // save has to succeed too, so a cancelled dialog or a failed write stops the close.
        QTest::newRow("save") << int(ProjectController::Save) << good << true;
        QTest::newRow("save, dialog cancelled")
            << int(ProjectController::Save) << QString() << false;
        QTest::newRow("save fails") << int(ProjectController::Save) << unwritable << false;
        QTest::newRow("discard") << int(ProjectController::Discard) << QString() << true;
        QTest::newRow("cancel") << int(ProjectController::Cancel) << QString() << false;
    }
    void unsavedAnswers()
    {
        QFETCH(int, answer);
        QFETCH(QString, savePath);
        QFETCH(bool, mayGoOn);
        QFile::remove(path(QStringLiteral("answer.brimlark")));
        Shell shell;
        shell.controller.newProject(QStringLiteral("Demo"));
        shell.change();
        shell.answer = ProjectController::UnsavedAnswer(answer);
        shell.savePath = savePath;

        QCOMPARE(shell.controller.confirmClose(), mayGoOn);
        QCOMPARE(shell.questions, QStringList{"Demo"});
        // Discard also lets the close go on but writes nothing, so mayGoOn alone does not tell
        // whether the file was saved.
        const bool saved = answer == ProjectController::Save && mayGoOn;
        QCOMPARE(QFile::exists(path(QStringLiteral("answer.brimlark"))), saved);
        // Whatever was not saved still counts, and the next close asks again.
        QCOMPARE(shell.controller.isModified(), !saved);
        // After a successful save the project is unmodified and no second question comes, so the
        // count stays at 1. In the other rows, Discard included, it rises to 2.
        shell.controller.confirmClose();
        QCOMPARE(shell.questions.size(), saved ? 1 : 2);
        // confirmClose() only asks and perhaps saves. The project stays open even when the answer
        // allows closing.
        QVERIFY(shell.controller.project());
    }

    void cancelStopsNewOpenAndClose()
    {
        const QString file = path(QStringLiteral("other.brimlark"));
        // The file has to be a real project: a path that is missing or is a folder is refused
        // before the question, and the count of three below would not be reached.
        makeProjectFile(file);
        Shell shell;
        shell.controller.newProject(QStringLiteral("Mine"));
        shell.change();
        // A QPointer becomes null when its object is destroyed, so it can show both that the
        // project survived the cancels and that it is gone after the discard.
        QPointer<Project> mine = shell.controller.project();
        shell.answer = ProjectController::Cancel;

        // Emitting the menu's signals also tests that the controller is connected to them. Each of
        // the three asks once and, on Cancel, leaves the same project open.
        emit shell.menu.newProject(QStringLiteral("New"));
        emit shell.menu.openProject(file);
        emit shell.menu.closeProject();
        QCOMPARE(shell.questions.size(), 3);
        QCOMPARE(shell.controller.project(), mine.data());
        QVERIFY(shell.controller.isModified());

        shell.answer = ProjectController::Discard;
        emit shell.menu.closeProject();
        // The project must already be destroyed when the signal returns. A deletion put off to the
        // event loop would still leave the pointer set here.
        QVERIFY(!mine);
        QVERIFY(!shell.controller.project());
        QVERIFY(shell.controller.filePath().isEmpty());
    }

    void saveAsKeepsTheOldPathWhenNothingIsWritten_data()
    {
        QTest::addColumn<QString>("newPath");
        QTest::newRow("cancelled") << QString();
        QTest::newRow("new file fails") << unwritable;
    }
    void saveAsKeepsTheOldPathWhenNothingIsWritten()
    {
        QFETCH(QString, newPath);
        const QString file = path(QStringLiteral("first.brimlark"));
        Shell shell;
        shell.controller.newProject(QStringLiteral("Demo"));
        shell.savePath = file;
        QVERIFY(shell.controller.save());
        // The inner QFile closes when the lambda returns, so the file is not held open during the
        // later saves.
        const QByteArray before = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        shell.change();
        shell.savePath = newPath;
        shell.events.clear();
        shell.controller.saveAs();
        QCOMPARE(shell.events, QStringList({"aboutToSave", "saveFinished"}));
        // The failed attempt must not move the project to the new path, and the change must still
        // count as unsaved.
        QCOMPARE(shell.controller.filePath(), file);
        QVERIFY(shell.controller.isModified());

        QVERIFY(shell.controller.save()); // the old file again, without asking
        // The first save and saveAs() asked once each. The last save had a path and did not ask,
        // which keeps the count at 2.
        QCOMPARE(shell.pathQuestions, 2);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The extra palette was added after the first save, so the bytes differ once the change
        // has reached the old file.
        QVERIFY(f.readAll() != before);
        QCOMPARE(shell.menu.recent(), QStringList{file});
    }

    void saveAsMovesToTheNewFile()
    {
        const QString first = path(QStringLiteral("a.brimlark"));
        const QString second = path(QStringLiteral("b.brimlark"));
        Shell shell;
        shell.controller.newProject(QStringLiteral("Demo"));
        shell.savePath = first;
        QVERIFY(shell.controller.save());
        shell.savePath = second;
        shell.controller.saveAs();
        QCOMPARE(shell.controller.filePath(), second);
        // The newest file comes first, and the earlier one stays on the list.
        QCOMPARE(shell.menu.recent(), QStringList({second, first}));
        QVERIFY(!shell.controller.isModified());
    }

    void openLoadsWithPaintingOff()
    {
        const QString file = path(QStringLiteral("open.brimlark"));
        makeProjectFile(file);
        Shell shell;
        // The file starts in second place, so the later check shows that opening moves an entry to
        // the front instead of adding it twice.
        shell.menu.setRecent({"/x/old.brimlark", file});
        // Starts as true so that the test also fails if projectOpened never arrives. The slot runs
        // during the signal, before the controller turns painting back on.
        bool paintingDuringLoad = true;
        QObject::connect(&shell.controller, &ProjectController::projectOpened,
                         [&] { paintingDuringLoad = shell.window.updatesEnabled(); });
        emit shell.menu.openProject(file);
        QVERIFY(shell.controller.project());
        QCOMPARE(shell.controller.project()->name(), QStringLiteral("Demo"));
        QCOMPARE(shell.controller.filePath(), file);
        QCOMPARE(shell.menu.recent(), QStringList({file, "/x/old.brimlark"}));
        QVERIFY(!shell.controller.isModified());
        QVERIFY(!paintingDuringLoad);
        QVERIFY(shell.window.updatesEnabled());
        QVERIFY(shell.errors.isEmpty());
        QVERIFY(shell.questions.isEmpty());
    }

    void badFilesLeaveTheOpenProjectAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.brimlark";
        QTest::newRow("a folder") << "folder.brimlark";
    }
    void badFilesLeaveTheOpenProjectAlone()
    {
        QFETCH(QString, name);
        // Made for both rows. On the second run the folder is already there and mkdir() changes
        // nothing.
        QDir(m_folder.path()).mkdir(QStringLiteral("folder.brimlark"));
        Shell shell;
        shell.controller.newProject(QStringLiteral("Mine"));
        shell.change();
        // With Discard, asking by mistake would let the controller drop "Mine", and the checks
        // below would notice. The bad path has to be refused before any question.
        shell.answer = ProjectController::Discard;
        emit shell.menu.openProject(path(name));
        QCOMPARE(shell.errors, QStringList{"Invalid project file"});
        QVERIFY(shell.questions.isEmpty());
        QVERIFY(shell.controller.project());
        QCOMPARE(shell.controller.project()->name(), QStringLiteral("Mine"));
        QVERIFY(shell.window.updatesEnabled());
    }

    void fileThatDoesNotLoadLeavesNoProject()
    {
        const QString file = path(QStringLiteral("garbage.brimlark"));
        QFile garbage(file);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("not an archive");
        // Closing writes out the buffered bytes before the controller reads the file.
        garbage.close();
        Shell shell;
        shell.controller.newProject(QStringLiteral("Mine"));
        shell.events.clear();
        // The path names an ordinary file, so it passes the check that stops a missing file or a
        // folder. The contents fail only after the old project has been closed, which leaves no
        // project at all.
        shell.controller.openProject(file);
        QCOMPARE(shell.errors, QStringList{"Invalid project file"});
        QVERIFY(!shell.controller.project());
        QVERIFY(shell.controller.filePath().isEmpty());
        QCOMPARE(shell.events, QStringList({"closing", "closed"}));
        QVERIFY(shell.window.updatesEnabled());
        QVERIFY(shell.menu.recent().isEmpty());
    }

    void closingAnnouncesWhileTheProjectExists()
    {
        Shell shell;
        shell.controller.newProject(QStringLiteral("Demo"));
        QPointer<Project> project = shell.controller.project();
        int messages = 0;
        QObject::connect(project, &Project::showMessage, [&] { ++messages; });
        bool aliveAtClosing = false;
        // Listeners may still use the project during projectClosing: it exists and the controller
        // still returns it.
        QObject::connect(&shell.controller, &ProjectController::projectClosing,
                         [&] { aliveAtClosing = project && shell.controller.project(); });
        // Emits one of the project's own signals while it is closing, to see whether the slot
        // connected above still hears it.
        QObject::connect(&shell.controller, &ProjectController::projectClosing,
                         [&] { emit project->showMessage(QStringLiteral("late"), 1); });
        shell.controller.close();
        QVERIFY(aliveAtClosing);
        QCOMPARE(messages, 0); // its connections ended before the announcement
        QVERIFY(!project);
        QVERIFY(!shell.controller.project());
    }
};

// Supplies main() with the application object that the Shell's widgets need. The .moc include
// after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestProjectController)
#include "tst_projectcontroller.moc"
