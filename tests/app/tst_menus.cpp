/*
 * Builds the File, Edit, View and Help menus, and the bar that holds them, on a bare QMainWindow
 * and checks what a user would meet: entry texts and order, shortcuts, enabled states and emitted
 * signals. A test makes its own window and menu, finds an action by its text with entry(),
 * triggers it and reads the outcome from a QSignalSpy or from the action itself. The helpers turn
 * an action list into plain strings, so that a single comparison covers content, order and length.
 * Tests with a _data slot run once per row of their table.
 */
#include "app/editmenu.h"
#include "app/filemenu.h"
#include "app/helpmenu.h"
#include "app/menubar.h"
#include "app/shellhelpers.h"
#include "app/viewmenu.h"
#include "model/project.h"

#include <QMainWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUndoGroup>
#include <QUndoStack>

namespace {

// "-" for a separator, ">" before a submenu's title.
QStringList entries(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions) {
        // Separators are sorted out first, so their own text never reaches the list. Actions
        // "New", a separator and a submenu "Recent" come out as "New", "-", ">Recent".
        if (action->isSeparator()) {
            texts << QStringLiteral("-");
        } else if (action->menu()) {
            texts << QLatin1Char('>') + action->text();
        } else {
            texts << action->text();
        }
    }
    return texts;
}

// Null comes back both when no such entry is found and when the entry is a plain action, since
// QAction::menu() is null for those.
QMenu* recentMenu(const FileMenu& menu)
{
    QAction* recent = entry(&menu, QStringLiteral("Recent"));
    return recent ? recent->menu() : nullptr;
}

// The number in the path is its position, counted from 0: paths(3) ends with /p/2.brimlark.
// Expected lists can therefore be worked out by slicing and reversing.
QStringList paths(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i) {
        list << QStringLiteral("/p/%1.brimlark").arg(i);
    }
    return list;
}

} // namespace

class TestMenus : public QObject
{
    Q_OBJECT

private slots:
    void fileMenuEntries()
    {
        // Declared before the menu and so destroyed after it. A parent deletes the children it
        // still has, which must not happen to a menu that lives on the stack.
        QMainWindow window;
        FileMenu menu(&window);
        QCOMPARE(menu.title(), QStringLiteral("File"));
        QCOMPARE(entries(menu.actions()), QStringList({"New", "Open", ">Recent", "Save", "Save As",
                                                       "Close", "-", "Preferences", "-", "Quit"}));
        // Standard keys differ between platforms, so the table builds them from the enum instead
        // of spelling them out. Preferences and Quit must have no shortcut.
        const QList<QPair<QString, QKeySequence>> keys = {
            {"New", QKeySequence(QKeySequence::New)},
            {"Open", QKeySequence(QKeySequence::Open)},
            {"Save", QKeySequence(QKeySequence::Save)},
            {"Save As", QKeySequence(QKeySequence::SaveAs)},
            {"Close", QKeySequence(QKeySequence::Close)},
            {"Preferences", QKeySequence()},
            {"Quit", QKeySequence()}};
        for (const auto& [text, key] : keys) {
            QCOMPARE(entry(&menu, text)->shortcut(), key);
        }
        // The entry's text is also the failure message, which shows at once which one lacks an
        // icon. Preferences is left out here.
        for (const char* text : {"New", "Open", "Save", "Save As", "Close", "Quit"}) {
            QVERIFY2(!entry(&menu, text)->icon().isNull(), text);
            // No QObject parent owns these actions, unlike those of the Edit menu, which are
            // children of their menu.
            QVERIFY(!entry(&menu, text)->parent());
        }
        // On macOS, Qt uses these roles to move both entries into the application menu; the text
        // alone would leave the choice to a guess by wording.
        QCOMPARE(entry(&menu, "Preferences")->menuRole(), QAction::PreferencesRole);
        QCOMPARE(entry(&menu, "Quit")->menuRole(), QAction::QuitRole);
        QCOMPARE(menu.openDialog()->windowTitle(), QStringLiteral("Open project"));
        QCOMPARE(menu.openDialog()->nameFilters(), QStringList{"Project file (*.brimlark)"});
        QCOMPARE(menu.openDialog()->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(menu.openDialog()->parentWidget(), &window);
    }

    void newProjectAsksForAName()
    {
        QMainWindow window;
        window.show();
        FileMenu menu(&window);
        QSignalSpy created(&menu, &FileMenu::newProject);
        // The pointer is fetched once and serves both rounds below, so the menu has to reuse this
        // dialog and not build a new one for each New.
        ProjectDialog* dialog = menu.projectDialog();

        entry(&menu, "New")->trigger();
        QVERIFY(dialog->isVisible());
        QVERIFY(clickButton(dialog, "Ok")); // no name: refused in the dialog
        QVERIFY(dialog->isVisible());
        QCOMPARE(created.size(), 0);
        QVERIFY(typeInto(dialog, "Demo"));
        QVERIFY(clickButton(dialog, "Ok"));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(created.size(), 1);
        QCOMPARE(created.at(0).at(0).toString(), QStringLiteral("Demo"));

        // Second round, with a valid name but Cancel: the count has to stay at the 1 left by
        // "Demo".
        entry(&menu, "New")->trigger();
        QVERIFY(typeInto(dialog, "Other"));
        QVERIFY(clickButton(dialog, "Cancel"));
        QCOMPARE(created.size(), 1);
    }

    // The signals are stored as SIGNAL() strings because a table column can hold text, and
    // QSignalSpy accepts that form. Column names and types must match the QFETCH lines of the
    // test.
    void fileMenuSignals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("signal");
        QTest::newRow("save") << "Save" << QByteArray(SIGNAL(saveProject()));
        QTest::newRow("save as") << "Save As" << QByteArray(SIGNAL(saveProjectAs()));
        QTest::newRow("close") << "Close" << QByteArray(SIGNAL(closeProject()));
        QTest::newRow("preferences") << "Preferences" << QByteArray(SIGNAL(displayPreferences()));
        QTest::newRow("quit") << "Quit" << QByteArray(SIGNAL(quit()));
    }
    void fileMenuSignals()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, signal);
        QMainWindow window;
        FileMenu menu(&window);
        Project project;
        // Save, Save As and Close are disabled without a project, and Qt 6 ignores trigger() on an
        // action that was explicitly disabled. Without this line those rows would count 0 signals.
        menu.setProject(&project);
        QSignalSpy spy(&menu, signal.constData());
        entry(&menu, text)->trigger();
        QCOMPARE(spy.size(), 1);
    }

    void enablingFollowsTheProjectOnMenuAndToolBar()
    {
        QMainWindow window;
        FileMenu menu(&window);
        QPointer<QToolBar> bar = menu.createToolBar();
        QVERIFY(bar);
        QCOMPARE(bar->objectName(), QStringLiteral("File Toolbar"));
        QCOMPARE(bar->iconSize(), QSize(18, 18));
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(bar->contextMenuPolicy(), Qt::PreventContextMenu);
        // The tool bar is a selection from the menu: Recent and Preferences are absent, and one
        // separator remains, before Quit.
        QCOMPARE(entries(bar->actions()),
                 QStringList({"New", "Open", "Save", "Save As", "Close", "-", "Quit"}));
        // The buttons must be the menu's own QAction objects, not copies with equal texts, so that
        // one change of state shows in both places. The bar's separator is exempt.
        for (QAction* action : bar->actions()) {
            QVERIFY(action->isSeparator() || menu.actions().contains(action));
        }

        const QStringList always = {"New", "Open", "Recent", "Preferences", "Quit"};
        const QStringList withProject = {"Save", "Save As", "Close"};
        // The QtTest macros leave by a plain return, so the lambda has to return void, and a
        // failed check ends this call but not the test around it.
        auto check = [&](bool open) {
            for (const QString& text : always) {
                QVERIFY2(entry(&menu, text)->isEnabled(), qPrintable(text));
            }
            // Each text is looked up in the menu and in the bar, so a project change has to be
            // visible through both.
            for (const QString& text : withProject) {
                QCOMPARE(entry(&menu, text)->isEnabled(), open);
                QCOMPARE(entry(bar, text)->isEnabled(), open);
            }
        };
        check(false);
        // QPointer turns null when its object is deleted, so the last setProject() call hands over
        // null and not a dangling address.
        QPointer<Project> project = new Project;
        menu.setProject(project);
        check(true);
        delete project.data();
        menu.setProject(project); // a dead pointer counts as none
        check(false);
    }

    void recentList_data()
    {
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        // The newest path goes to the front: /a/x is there, /b/y is added, and the list reads
        // /b/y, /a/x.
        QTest::newRow("front") << QStringList{"/a/x.brimlark"} << QStringList{"/b/y.brimlark"}
                               << QStringList{"/b/y.brimlark", "/a/x.brimlark"};
        // Adding a path that is already listed moves it to the front. The others keep their order,
        // so /a, /b, /c becomes /b, /a, /c.
        QTest::newRow("moves, no duplicate")
            << QStringList{"/a", "/b", "/c"} << QStringList{"/b"} << QStringList{"/b", "/a", "/c"};
        // Paths 0 to 10 are added one by one, each going to the front. With room for ten, the
        // arrival of 10 pushes out 0; mid(1) drops that one and the reversal gives 10 down to 1.
        QTest::newRow("eleventh drops the oldest") << QStringList() << paths(11) << [] {
            QStringList list = paths(11).mid(1);
            std::reverse(list.begin(), list.end());
            return list;
        }();
        // Paths that differ only in case are two entries, with the later one in front.
        QTest::newRow("letter case counts")
            << QStringList() << QStringList{"/a/X.brimlark", "/a/x.brimlark"}
            << QStringList{"/a/x.brimlark", "/a/X.brimlark"};
        // setRecent() takes a list as it is, even above the limit of ten; trimming is left to
        // addRecent().
        QTest::newRow("long list kept") << paths(12) << QStringList() << paths(12);
        // One add cuts the list to ten in a single step: /new plus paths 0 to 8 remain, while 9,
        // 10 and 11 fall off the end.
        QTest::newRow("long list trimmed at next add")
            << paths(12) << QStringList{"/new"} << (QStringList{"/new"} + paths(9));
    }
    void recentList()
    {
        QFETCH(QStringList, start);
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        QMainWindow window;
        FileMenu menu(&window);
        menu.setRecent(start);
        for (const QString& path : added) {
            menu.addRecent(path);
        }
        QCOMPARE(menu.recent(), expected);
        // The submenu shows bare file names, while recent() holds the full paths. Both are
        // checked, as either could be right without the other.
        QStringList names;
        for (const QString& path : expected) {
            names << QFileInfo(path).fileName();
        }
        QCOMPARE(entries(recentMenu(menu)->actions()), (names + QStringList{"-", "Clear"}));
    }

    void recentEntriesOpenTheirOwnPaths()
    {
        QMainWindow window;
        FileMenu menu(&window);
        // This pointer is used through filling and clearing below, so the submenu must be refilled
        // in place and not replaced by a new one.
        QMenu* recent = recentMenu(menu);
        // An empty list shows one disabled placeholder, with no separator and no Clear.
        QCOMPARE(entries(recent->actions()), QStringList{"None"});
        QVERIFY(!recent->actions().constFirst()->isEnabled());

        // Same file name in two folders, neither of them existing.
        menu.setRecent({"/one/game.brimlark", "/two/game.brimlark"});
        QCOMPARE(entries(recent->actions()),
                 QStringList({"game.brimlark", "game.brimlark", "-", "Clear"}));
        QSignalSpy opened(&menu, &FileMenu::openProject);
        // The second entry is triggered before the first. As both read "game.brimlark", a lookup
        // by text or an entry tied to the wrong path would swap or repeat the results.
        recent->actions().at(1)->trigger();
        recent->actions().at(0)->trigger();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0).at(0).toString(), QStringLiteral("/two/game.brimlark"));
        QCOMPARE(opened.at(1).at(0).toString(), QStringLiteral("/one/game.brimlark"));

        entry(recent, "Clear")->trigger();
        QVERIFY(menu.recent().isEmpty());
        QCOMPARE(entries(recent->actions()), QStringList{"None"});
        QVERIFY(!recent->actions().constFirst()->isEnabled());
    }

    void lastPathReadsTildeAsHome_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // Only a tilde that starts the path stands for the home folder: "~/games" becomes home
        // plus "/games", while "/a/~" stays as written.
        QTest::newRow("tilde") << "~" << QDir::homePath();
        QTest::newRow("below tilde") << "~/games" << QDir::homePath() + "/games";
        QTest::newRow("absolute") << "/tmp"
                                  << "/tmp";
        // An empty path means the current directory, not home.
        QTest::newRow("empty") << "" << QDir::currentPath();
        QTest::newRow("tilde inside") << "/a/~"
                                      << "/a/~";
    }
    void lastPathReadsTildeAsHome()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QMainWindow window;
        FileMenu menu(&window);
        menu.setLastPath(path);
        QCOMPARE(menu.lastPath(), expected);
    }

    void openDialogStartsInTheLastFolderAndRemembersIt()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("game.brimlark"));
        // The file has to exist, because a dialog in ExistingFile mode refuses to accept a name it
        // can't find. The temporary QFile closes it again at the end of the statement.
        QFile(file).open(QIODevice::WriteOnly);
        QMainWindow window;
        window.show();
        FileMenu menu(&window);
        QFileDialog* dialog = menu.openDialog();

        // This subfolder was not created, so the remembered path leads nowhere and the dialog has
        // to fall back to the home folder.
        menu.setLastPath(folder.filePath(QStringLiteral("gone")));
        entry(&menu, "Open")->trigger();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->directory().absolutePath(), QDir::home().absolutePath());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);

        QSignalSpy opened(&menu, &FileMenu::openProject);
        dialog->setDirectory(folder.path());
        dialog->selectFile(file);
        // accept() is protected in QFileDialog but public in QDialog. The call through the base
        // pointer is allowed and, being virtual, still runs the file dialog's version.
        static_cast<QDialog*>(dialog)->accept();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toString(), file);
        // The folder is remembered, not the chosen file.
        QCOMPARE(menu.lastPath(), QDir(folder.path()).absolutePath());

        // Opening again starts in the folder just remembered, and rejecting the dialog adds no
        // signal to the 1 already counted.
        entry(&menu, "Open")->trigger();
        QCOMPARE(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
        dialog->reject();
        QCOMPARE(opened.size(), 1);
    }

    void editMenuEntries()
    {
        QMainWindow window;
        EditMenu menu(&window);
        QCOMPARE(menu.title(), QStringLiteral("Edit"));
        QCOMPARE(entries(menu.actions()),
                 QStringList({"Cut", "Copy", "Paste", "-", "Select All", "Clear Selection"}));
        const QList<QPair<QString, QKeySequence::StandardKey>> keys = {
            {"Cut", QKeySequence::Cut},
            {"Copy", QKeySequence::Copy},
            {"Paste", QKeySequence::Paste},
            {"Select All", QKeySequence::SelectAll},
            {"Clear Selection", QKeySequence::Deselect}};
        for (const auto& [text, key] : keys) {
            QAction* action = entry(&menu, text);
            QCOMPARE(action->shortcut(), QKeySequence(key));
            // These shortcuts work from any window of the application, whereas Undo and Redo,
            // checked further down, are bound to their own window.
            QCOMPARE(action->shortcutContext(), Qt::ApplicationShortcut);
            // The entries start disabled and wait for setEditEnabled(true).
            QVERIFY(!action->isEnabled());
            QCOMPARE(action->parent(), &menu);
        }

        QUndoGroup group;
        QUndoStack stack(&group);
        // The group's undo and redo actions follow its active stack; with none active they would
        // stay disabled after the push below.
        group.setActiveStack(&stack);
        menu.setUndoGroup(&group);
        menu.setUndoGroup(&group); // only the first call counts
        const QList<QAction*> actions = menu.actions();
        // Undo, Redo and a separator join the six entries at the front, which makes 9; a second
        // insertion would make 12. The list is now Undo 0, Redo 1, separator 2, Cut 3, Copy 4,
        // Paste 5, separator 6, Select All 7, Clear Selection 8.
        QCOMPARE(actions.size(), 9);
        QVERIFY(actions.at(2)->isSeparator());
        QCOMPARE(actions.at(3)->text(), QStringLiteral("Cut"));
        QCOMPARE(actions.at(0)->shortcut(), QKeySequence(QKeySequence::Undo));
        QCOMPARE(actions.at(1)->shortcut(), QKeySequence(QKeySequence::Redo));
        QCOMPARE(actions.at(0)->shortcutContext(), Qt::WindowShortcut);
        QVERIFY(!actions.at(0)->isEnabled());

        // push() takes ownership of the command and runs its redo(), so the stack index is 1 and
        // there is something to undo.
        stack.push(new QUndoCommand(QStringLiteral("Paint")));
        QVERIFY(actions.at(0)->isEnabled());
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Undo Paint"));
        actions.at(0)->trigger();
        QCOMPARE(stack.index(), 0);
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Redo Paint"));

        menu.setEditEnabled(true);
        // These are the positions of the edit entries; 6 is skipped because it is the separator.
        for (int i : {3, 4, 5, 7, 8}) {
            QVERIFY(actions.at(i)->isEnabled());
        }
        QVERIFY(actions.at(1)->isEnabled());
        // The command is put back so that Undo has something to act on. Otherwise Undo would be
        // disabled for want of a command, and the last check would tell nothing about
        // setEditEnabled().
        stack.redo();
        menu.setEditEnabled(false);
        QVERIFY(!actions.at(3)->isEnabled());
        QVERIFY(actions.at(0)->isEnabled()); // Undo follows the group alone
    }

    void editMenuSignals()
    {
        QMainWindow window;
        EditMenu menu(&window);
        // Without this the five entries would be disabled and their triggers ignored.
        menu.setEditEnabled(true);
        QSignalSpy cut(&menu, &EditMenu::cut);
        QSignalSpy copy(&menu, &EditMenu::copy);
        QSignalSpy paste(&menu, &EditMenu::paste);
        QSignalSpy selectAll(&menu, &EditMenu::selectAll);
        QSignalSpy selectNone(&menu, &EditMenu::selectNone);
        for (const char* text : {"Cut", "Copy", "Paste", "Select All", "Clear Selection"}) {
            entry(&menu, text)->trigger();
        }
        // The counts are read after all five triggers, so an entry that also set off another
        // entry's signal would show as a 2.
        for (const QSignalSpy* spy : {&cut, &copy, &paste, &selectAll, &selectNone}) {
            QCOMPARE(spy->size(), 1);
        }
    }

    void viewMenuEntries()
    {
        QMainWindow window;
        ViewMenu menu(&window);
        QCOMPARE(menu.title(), QStringLiteral("View"));
        QCOMPARE(entries(menu.actions()), QStringList({">Window", "Reset Layout", "Status Bar"}));
        QMenu* windows = menu.actions().constFirst()->menu();
        QCOMPARE(entries(windows->actions()), QStringList{"Scratch Image Editor"});
        QAction* scratch = windows->actions().constFirst();
        QAction* status = entry(&menu, "Status Bar");
        QVERIFY(scratch->isCheckable() && !scratch->isChecked() && scratch->isEnabled());
        QVERIFY(status->isCheckable() && status->isChecked() && status->isEnabled());

        // Both actions are declared after the menu and so are destroyed first; a QAction takes
        // itself out of the menus it was added to.
        QAction dock1(QStringLiteral("Palette")), dock2(QStringLiteral("Tiles"));
        // The actions go in ahead of the scratch editor entry and keep the order in which they are
        // given.
        menu.insertWindowActions({&dock1, &dock2});
        QCOMPARE(entries(windows->actions()),
                 QStringList({"Palette", "Tiles", "Scratch Image Editor"}));
    }

    void viewMenuTogglesComeFromTheUserOnly()
    {
        QMainWindow window;
        ViewMenu menu(&window);
        QSignalSpy statusSpy(&menu, &ViewMenu::toggleStatusBar);
        QSignalSpy scratchSpy(&menu, &ViewMenu::toggleScratch);
        QSignalSpy resetSpy(&menu, &ViewMenu::resetLayout);
        QAction* status = entry(&menu, "Status Bar");
        QAction* scratch = menu.actions().constFirst()->menu()->actions().constFirst();

        // The status bar entry starts checked, so the first trigger reports false and the second
        // true.
        status->trigger();
        status->trigger();
        QCOMPARE(statusSpy.size(), 2);
        QCOMPARE(statusSpy.at(0).at(0).toBool(), false);
        QCOMPARE(statusSpy.at(1).at(0).toBool(), true);
        scratch->trigger();
        QCOMPARE(scratchSpy.size(), 1);
        QCOMPARE(scratchSpy.at(0).at(0).toBool(), true);
        entry(&menu, "Reset Layout")->trigger();
        QCOMPARE(resetSpy.size(), 1);

        // The counts start afresh, so the zeros checked below speak for setChecked() alone. Both
        // entries are checked at this point, which makes the first two calls real changes.
        statusSpy.clear();
        scratchSpy.clear();
        menu.setChecked(ViewMenu::StatusBar, false);
        QVERIFY(!status->isChecked());
        menu.setChecked(ViewMenu::ScratchImageEditor, false);
        QVERIFY(!scratch->isChecked());
        // The expected warning must be announced before the call that causes it, and the test
        // fails if it doesn't come. Value 2 names neither checkable item, so the call must warn
        // and change nothing.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("view menu item 2")));
        menu.setChecked(ViewMenu::CheckableItem(2), true);
        QVERIFY(!status->isChecked() && !scratch->isChecked());
        QCOMPARE(statusSpy.size(), 0);
        QCOMPARE(scratchSpy.size(), 0);

        // Checked and enabled are independent: the tick has to survive while the entry is
        // disabled.
        menu.setChecked(ViewMenu::ScratchImageEditor, true);
        menu.setScratchEnabled(false);
        QVERIFY(!scratch->isEnabled());
        QVERIFY(scratch->isChecked());
        menu.setScratchEnabled(true);
        QVERIFY(scratch->isEnabled());
    }

    void helpMenuEntries()
    {
        QMainWindow window;
        HelpMenu menu(&window);
        QCOMPARE(menu.title(), QStringLiteral("Help"));
        QCOMPARE(entries(menu.actions()), QStringList({u"Check for Updates\u2026"_qs, "About"}));
        QAction* check = menu.actions().constFirst();
        // With the default role, Qt may move an entry on macOS because of its wording; NoRole
        // keeps this one in the Help menu.
        QCOMPARE(check->menuRole(), QAction::NoRole);
        QSignalSpy spy(&menu, &HelpMenu::checkForUpdates);
        check->trigger();
        QCOMPARE(spy.size(), 1);

        // About opens the menu's own dialog, window-modal to the main window, without waiting.
        About* about = menu.aboutDialog();
        QVERIFY(about);
        QCOMPARE(about->parentWidget(), &window);
        QSignalSpy asks(about, &About::checkForUpdates);
        QAction* aboutEntry = menu.actions().at(1);
        QVERIFY(aboutEntry->isEnabled());
        aboutEntry->trigger();
        QVERIFY(about->isVisible());
        QCOMPARE(about->windowModality(), Qt::WindowModal);
        // Showing the dialog makes it ask for an update check through its own signal. The menu's
        // signal stays at the 1 from before, so the two must not be chained.
        QCOMPARE(asks.size(), 1);
        QCOMPARE(spy.size(), 1);
    }

    void menuBarOrderAndProject()
    {
        QMainWindow window;
        MenuBar bar(&window);
        QCOMPARE(entries(bar.actions()),
                 QStringList({">File", ">Edit", ">Palette", ">Tiles", ">Map", ">Sprites", ">Image",
                              ">View", ">Help"}));
        // The menus belong to the window and not to the bar, although the bar shows them.
        for (QAction* action : bar.actions()) {
            QCOMPARE(action->menu()->parentWidget(), &window);
        }
        // The getters return pointers to different classes, for which a bare braced list has no
        // common element type, so the list type is spelled out.
        for (QMenu* menu : std::initializer_list<QMenu*>{
                 bar.fileMenu(), bar.editMenu(), bar.paletteMenu(), bar.tileMenu(), bar.mapMenu(),
                 bar.spriteMenu(), bar.viewMenu(), bar.helpMenu()}) {
            QCOMPARE(menu->parentWidget(), &window);
        }
        Project project;
        // The bar passes the project on to the File menu, whose Save entry shows whether it
        // arrived; null must switch Save off again.
        bar.setProject(&project);
        QVERIFY(entry(bar.fileMenu(), "Save")->isEnabled());
        bar.setProject(nullptr);
        QVERIFY(!entry(bar.fileMenu(), "Save")->isEnabled());
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included here, after the class.
QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
