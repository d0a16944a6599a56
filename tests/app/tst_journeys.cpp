/*
 * Drives a complete application window as a user would, through menus, dialogs, tree double-clicks
 * and mouse strokes, and then checks the project, tabs and docks. A typical case builds a Home,
 * writes a project file, constructs a Window and opens the file from the File menu. Home is
 * declared before the Window in each case, so it also outlives it. Questions about unsaved work
 * are answered from a queue filled before the step that raises them. The helpers check with
 * QVERIFY, which by default returns from the helper alone, so the calling case carries on after a
 * failure there.
 */
#include "app/feedserver.h"
#include "app/journeyhelpers.h"
#include "app/startup.h"
#include "app/update.h"
#include "app/updatechecker.h"
#include "app/updatedialog.h"
#include "editors/map/mapanimator.h"
#include "editors/map/mapgrid.h"
#include "editors/map/mapprojectfixture.h"
#include "editors/map/view.h"
#include "editors/pixel/tilepickergrid.h"
#include "editors/pixel/tilepickertool.h"
#include "editors/pixel/tilewindow.h"
#include "model/image.h"
#include "model/tilemap.h"
#include "storage/folderlock.h"
#include "widgets/messagedialog.h"
#include "widgets/toolpalette.h"

#include <QDockWidget>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>

using namespace Journey;

namespace {

// A saved project with one asset of every kind: a map drawn with a block list's animation
// placed on it and a sprite, a sprite bank, a block list, a tile set, a palette and an image.
QString writeProject(const QString& file, const QString& name = QStringLiteral("project"))
{
    MapProject fixture;
    // The name is stored in the saved file. The cases use it to tell two opened projects apart,
    // for example "project" from "second".
    fixture.project->setName(name);
    QPointer<TileAnimation> door = fixture.block(QSize(2, 2), 3, 1);
    fixture.map->placeAnimation(door, QPoint(2, 2));
    fixture.placeSprite(QPoint(64, 48));
    // lookingChangesNothing looks this image up in the tree as "screen", so the two names must
    // change together.
    fixture.project->createImage(Brimlark::Layer2_256x192, QStringLiteral("screen"),
                                 fixture.palette->id());
    // save() is given no path, so the file name has to be set on the store first.
    fixture.store.setFileName(file);
    // A failed save gives an empty string instead of the path, so isEmpty() on the result tells
    // the two apart.
    return fixture.store.save(false) ? file : QString();
}

// Null when there is no current tab or when it holds something other than a map page.
MapEditor::View* currentMapPage(const Window& w)
{
    return qobject_cast<MapEditor::View*>(w.tabs->currentWidget());
}

QPoint cellCentre(MapEditor::View* page, QPoint cell)
{
    // Asks the grid's own metrics for the rectangle of a one-cell area, so the point follows the
    // current view instead of assuming a cell size. The centre keeps the pointer clear of the cell
    // borders.
    return page->grid()->viewMetrics().widgetRectOfCells(QRect(cell, QSize(1, 1))).center();
}

// Picks the tile in the tile picker dock as a user does.
void pickTile(const Window& w, int index)
{
    auto* picker = w.window->findChild<TilePickerTool*>();
    QVERIFY(picker);
    TilePickerGrid* grid = picker->grid();
    // A hidden grid would still take synthetic events, so visibility is checked to keep the click
    // one that a user could make.
    QVERIFY(grid->isVisible());
    const QPoint at = tileCentre(grid, index);
    QTest::mouseMove(grid, at);
    QTest::mousePress(grid, Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, at);
}

// A stroke along the row from the first cell to the last.
void paintRow(MapEditor::View* page, int row, int from, int to)
{
    MapEditor::MapGrid* grid = page->grid();
    QTest::mouseMove(grid, cellCentre(page, QPoint(from, row)));
    QTest::mousePress(grid, Qt::LeftButton, {}, cellCentre(page, QPoint(from, row)));
    // The pointer visits the cells one at a time, so the stroke does not depend on how the grid
    // fills a jump. With from 1 and to 4 the press is in column 1, the moves go to 2, 3 and 4, and
    // the release is in 4: four cells. When from equals to, the loop is skipped and a plain click
    // remains.
    for (int x = from + 1; x <= to; ++x) {
        QTest::mouseMove(grid, cellCentre(page, QPoint(x, row)));
    }
    QTest::mouseRelease(grid, Qt::LeftButton, {}, cellCentre(page, QPoint(to, row)));
}

// Opens the file through File > Open and its real dialog.
void openThroughMenu(const Window& w, const QString& file)
{
    QVERIFY(w.choose(QStringLiteral("File"), QStringLiteral("Open")));
    chooseFile(w.file->openDialog(), file);
    // This shows that the dialog took the file, not that the project was opened. Callers check
    // that themselves, because some come here with Cancel queued and expect the old project to
    // stay.
    QVERIFY(!w.file->openDialog()->isVisible());
}

} // namespace

// Each private slot is a test of its own with a fresh Home and Window, so the cases do not build
// on one another. The slot ending in _data supplies the rows for the slot of the same name.
class TestJourneys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::prepare(); }
    // Qt Test calls init() before each test function and again for each data row, so all six rows
    // of everyWayOutAsks get it too.
    void init() { failOnUnexpectedWarnings(); }

    // Opening every kind of document and watching its animations play is no change.
    void lookingChangesNothing()
    {
        Home home;
        const QString file = writeProject(home.path(QStringLiteral("look.brimlark")));
        QVERIFY(!file.isEmpty());
        Window w;
        UnsavedAnswers answers;
        openThroughMenu(w, file);
        QVERIFY(w.project());
        QCOMPARE(w->windowTitle(), QStringLiteral("Brimlark - project"));

        for (const char* name : {"map", "sprites", "blocks", "screen", "tiles"}) {
            doubleClick(w.tree(), leafNamed(w.tree(), QString::fromLatin1(name)));
            QVERIFY2(w.tabs->count() > 0, name);
        }
        // Five leaves were opened but four tabs are expected: a tile set is shown in the
        // TileWindow and takes no tab.
        QCOMPARE(w.tabs->count(), 4);
        // The map was the first leaf opened, so its page is the first tab.
        w.tabs->setCurrentIndex(0);
        MapEditor::View* page = currentMapPage(w);
        QVERIFY(page);
        page->toolPalette()->action(Brimlark::Ui::AnimPlay)->trigger();
        QVERIFY(page->animator()->isActive());
        // qWait keeps the event loop running, so timers fire and the animation really plays for a
        // second before the project is closed.
        QTest::qWait(1000);

        QVERIFY(w.choose(QStringLiteral("File"), QStringLiteral("Close")));
        // No answer was queued. A count of zero shows that Close found nothing unsaved after all
        // the opening and playing.
        QCOMPARE(answers.asked(), 0);
        QVERIFY(!w.project());
        QCOMPARE(w.tabs->count(), 0);
    }

    // Paint, then open another: Cancel keeps everything, a failed save says why and keeps
    // the work unsaved, Discard opens the other.
    void openAnotherWithUnsavedWork()
    {
        Home home;
        // The projects get a folder of their own because it is made read-only further down, and
        // the files under Home should not be affected by that.
        QTemporaryDir folder;
        const QString first = writeProject(folder.filePath(QStringLiteral("first.brimlark")));
        const QString second = writeProject(folder.filePath(QStringLiteral("second.brimlark")),
                                            QStringLiteral("second"));
        Window w;
        UnsavedAnswers answers;
        openThroughMenu(w, first);
        doubleClick(w.tree(), leafNamed(w.tree(), QStringLiteral("map")));
        MapEditor::View* page = currentMapPage(w);
        QVERIFY(page);
        QPointer<Map> map = page->map();
        pickTile(w, 5);
        paintRow(page, 10, 1, 4);
        // Column 3 lies inside the stroke from column 1 to 4, so the cell must hold the picked
        // tile 5. The same cell is read again after Cancel.
        QCOMPARE(map->tileLayer()->cellAt(QPoint(3, 10)).index, 5);
        QVERIFY(w.controller->isModified());

        // The answer is queued first because the question comes up while the next call is still
        // running.
        answers.queue(QMessageBox::Cancel);
        openThroughMenu(w, second);
        QCOMPARE(answers.asked(), 1);
        QCOMPARE(w.project()->name(), QStringLiteral("project"));
        QCOMPARE(w.tabs->count(), 1);
        QCOMPARE(map->tileLayer()->cellAt(QPoint(3, 10)).index, 5);

        answers.queue(QMessageBox::Save);
        {
            // The block limits the lock to this one attempt, so the later steps work in a writable
            // folder again.
            FolderLock lock(folder.path(), FolderLock::ReadOnly);
            openThroughMenu(w, second);
        }
        // asked() counts from the start of the case, so the expected number rises by one with each
        // attempt: 1, 2, 3, 4.
        QCOMPARE(answers.asked(), 2);
        auto* message = w->findChild<MessageDialog*>();
        QVERIFY(message && message->isVisible());
        QVERIFY(shownText(message).contains(QStringLiteral("Warning!")));
        QVERIFY(shownText(message).contains(QStringLiteral("Could not create the project file")));
        // The message is dismissed before the next step, as a user would have to do.
        message->accept();
        QCOMPARE(w.project()->name(), QStringLiteral("project"));
        // The user chose Save but the save failed, so the second project must not replace the
        // first and the painted cells still count as unsaved.
        QVERIFY(w.controller->isModified());
        QCOMPARE(w.tabs->count(), 1);

        answers.queue(QMessageBox::Cancel);
        QVERIFY(w.choose(QStringLiteral("File"), QStringLiteral("Quit")));
        QCOMPARE(answers.asked(), 3);
        QVERIFY(w->isVisible());

        answers.queue(QMessageBox::Discard);
        openThroughMenu(w, second);
        QCOMPARE(answers.asked(), 4);
        QCOMPARE(w.project()->name(), QStringLiteral("second"));
        QVERIFY(!w.controller->isModified());
        QCOMPARE(answers.unexpected(), 0);
    }

    // Every way out of unsaved work asks first; Cancel keeps the project, its tabs and its
    // unsaved state.
    void everyWayOutAsks_data()
    {
        QTest::addColumn<QString>("way");
        // "New", "Close" and "Quit" are also passed on as the File menu entry to choose. The other
        // three have branches of their own in the test, and a new row that is no plain File entry
        // would need one as well.
        for (const char* way : {"New", "Open", "Recent", "Close", "Quit", "window close"}) {
            QTest::newRow(way) << QString::fromLatin1(way);
        }
    }

    void everyWayOutAsks()
    {
        QFETCH(QString, way);
        Home home;
        const QString file = writeProject(home.path(QStringLiteral("ways.brimlark")));
        const QString other =
            writeProject(home.path(QStringLiteral("other.brimlark")), QStringLiteral("other"));
        Window w;
        UnsavedAnswers answers;
        openThroughMenu(w, file);
        // The other project is put first because the "Recent" row triggers the first entry of that
        // menu.
        w.file->setRecent({other, file});
        doubleClick(w.tree(), leafNamed(w.tree(), QStringLiteral("map")));
        MapEditor::View* page = currentMapPage(w);
        QVERIFY(page);
        pickTile(w, 2);
        paintRow(page, 3, 0, 2);
        QVERIFY(w.controller->isModified());
        // The QPointer turns null if the project is destroyed. A plain pointer could still compare
        // equal if a new project were created at the same address.
        QPointer<Project> project = w.project();

        answers.queue(QMessageBox::Cancel);
        if (way == QLatin1String("Open")) {
            openThroughMenu(w, other);
        } else if (way == QLatin1String("Recent")) {
            entry(w.file, QStringLiteral("Recent"))->menu()->actions().constFirst()->trigger();
        } else if (way == QLatin1String("window close")) {
            // QWidget::close() returns false when the window refuses the close event, which is
            // what Cancel must lead to.
            QVERIFY(!w->close());
        } else {
            QVERIFY(w.choose(QStringLiteral("File"), way));
            if (way == QLatin1String("New")) {
                // The name comes first, then the question.
                QVERIFY(typeInto(w.file->projectDialog(), QStringLiteral("fresh")));
                QVERIFY(clickButton(w.file->projectDialog(), QStringLiteral("Ok")));
            }
        }
        QCOMPARE(answers.asked(), 1);
        QCOMPARE(answers.unexpected(), 0);
        QVERIFY(project);
        QCOMPARE(w.project(), project.data());
        QVERIFY(w.controller->isModified());
        QCOMPARE(w.tabs->count(), 1);
        QVERIFY(w->isVisible());
        // A cancelled way out must leave no state.json behind, and this also shows that
        // setRecent() above did not write one.
        QVERIFY(!QFile::exists(home.config(QStringLiteral("state.json"))));
    }

    // Destroying the window closes the project while every member is still there.
    void destructionClosesTheProjectFirst()
    {
        Home home;
        const QString file = writeProject(home.path(QStringLiteral("gone.brimlark")));
        // Held by pointer so that the case can destroy the window at a chosen moment and still
        // look at its own variables afterwards.
        auto w = std::make_unique<Window>();
        openThroughMenu(*w, file);
        doubleClick(w->tree(), leafNamed(w->tree(), QStringLiteral("map")));
        // Gives the tile editor a tile set, so that finding it empty later means something.
        doubleClick(w->tree(), leafNamed(w->tree(), QStringLiteral("tiles")));
        QPointer<Project> project = w->project();
        QPointer<DocumentTabView> tabs = w->tabs;
        QPointer<TileWindow> tileWindow = w->window->findChild<TileWindow*>();
        QStringList seen;
        // Qt calls directly connected slots in the order of connection, so this one follows those
        // the window connected earlier. The lambdas capture locals by reference, which works
        // because the window is destroyed before the function ends. A tab view already gone would
        // show up as -1 tabs.
        connect(w->controller, &ProjectController::projectClosing, this, [&] {
            // After the window's own handling, which closed the tabs first.
            seen << QStringLiteral("closing, %1 tabs left, project %2")
                        .arg(tabs ? tabs->count() : -1)
                        .arg(project ? QStringLiteral("alive") : QStringLiteral("gone"));
        });
        connect(w->controller, &ProjectController::projectClosed, this, [&] {
            seen << QStringLiteral("closed, tile editor %1")
                        .arg(tileWindow && !tileWindow->tileSet() ? QStringLiteral("empty")
                                                                  : QStringLiteral("?"));
        });
        w.reset();
        // Comparing the whole list checks the order too, and that each signal came exactly once.
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(seen, (QStringList{QStringLiteral("closing, 0 tabs left, project alive"),
                                    QStringLiteral("closed, tile editor empty")}));
        QVERIFY(!project);
        QVERIFY(!tabs);
    }

    // A save pauses the map animations that run and restarts only those.
    void saveRestartsOnlyRunningAnimations()
    {
        Home home;
        const QString file = writeProject(home.path(QStringLiteral("anim.brimlark")));
        Window w;
        openThroughMenu(w, file);
        doubleClick(w.tree(), leafNamed(w.tree(), QStringLiteral("map")));
        QPointer<MapEditor::View> stopped = currentMapPage(w);
        // A second page of the same map, as the recorded documents may give.
        QPointer<MapEditor::View> running = w.tabs->openMap(stopped->map());
        // openMap() has to give a new page here. If it returned the existing one, a single
        // animator would be compared with itself.
        QVERIFY(running && running != stopped);
        running->toolPalette()->action(Brimlark::Ui::AnimPlay)->trigger();
        QVERIFY(running->animator()->isActive());
        QVERIFY(!stopped->animator()->isActive());

        QList<bool> duringSave;
        connect(w.controller, &ProjectController::aboutToSave, this, [&] {
            // The stopped page comes first and the running one second. The list starts empty, so
            // the comparison below also fails if the signal never arrives.
            duringSave = {stopped->animator()->isActive(), running->animator()->isActive()};
        });
        QVERIFY(w.choose(QStringLiteral("File"), QStringLiteral("Save")));
        QCOMPARE(duringSave, (QList<bool>{false, false}));
        QVERIFY(running->animator()->isActive());
        QVERIFY(!stopped->animator()->isActive());
        // Both pages show the same map, yet they count as two open documents.
        QCOMPARE(w.project()->openDocuments().size(), 2);
    }

    // A start-up check against a feed that knows a newer version opens the update dialog after
    // the first show; with no server nothing appears and the window takes input at once.
    void startUpCheck()
    {
        QVERIFY(FeedServer::trustFixture());
        FeedServer server;
        QVERIFY(server.start());
        server.setReply(200,
                        "{\"tools\": {\"brimlark\": {\"latest\": \"0.8.0\", \"channel\": "
                        "\"stable\", \"released\": \"2026-11-01\", \"notes_url\": "
                        "\"https://n.invalid/\", \"downloads_url\": \"https://d.invalid/\"}}}");
        // Set before the Window is built, because the start-up check belongs to the window's first
        // moments.
        Update::UpdateChecker::setDefaultFeedUrl(server.url());
        {
            Home home(true);
            Window w;
            auto* dialog = w->findChild<UpdateDialog*>();
            // The dialog already exists as a hidden child. It may appear only once the reply is
            // in, so the next line keeps the event loop running until then.
            QVERIFY(dialog && !dialog->isVisible());
            QTRY_VERIFY(dialog->isVisible());
            QCOMPARE(dialog->release().latest, QStringLiteral("0.8.0"));
            dialog->reject();
        }
        {
            // A port nobody listens on any more.
            QUrl gone;
            {
                // Starting a server and letting it go at the end of the block gives a port that
                // was free a moment ago, which a fixed number could not promise.
                FeedServer closed;
                QVERIFY(closed.start());
                gone = closed.url();
            }
            Update::UpdateChecker::setDefaultFeedUrl(gone);
            Home home(true);
            Window w;
            QVERIFY(!QApplication::activeModalWidget());
            // The New dialog is opened straight after construction, without waiting for the check
            // to end, to show that the check does not hold up input.
            QVERIFY(w.choose(QStringLiteral("File"), QStringLiteral("New")));
            QVERIFY(w.file->projectDialog()->isVisible());
            w.file->projectDialog()->reject();
            // Gives the failed request time to end, so that a late dialog or message would be
            // caught by the checks below.
            QTest::qWait(300);
            QVERIFY(!w->findChild<UpdateDialog*>()->isVisible());
            // Any visible top-level widget besides the main window fails the case, and its object
            // name is printed to help find it.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                QVERIFY2(!top->isVisible() || top == w.window.get(), qPrintable(top->objectName()));
            }
        }
        // The default URL is static and would carry over into the cases that run after this one.
        Update::UpdateChecker::setDefaultFeedUrl(QUrl());
    }

    // What the user arranged comes back at the next start.
    void restartRestoresTheLayout()
    {
        Home home;
        const QString file = writeProject(home.path(QStringLiteral("layout.brimlark")));
        QDockWidget* hidden = nullptr;
        // The widgets of the first window are gone after the block. The title and the index are
        // what identify the same dock and zoom level in the second window.
        QString hiddenTitle;
        int levelIndex = -1;
        {
            Window w;
            openThroughMenu(w, file);
            auto* picker = w->findChild<TilePickerTool*>();
            QAction* level = nullptr;
            // Looks for a level that is not the current one, so that triggering it is a real
            // change. The loop does not stop at a match, so the last such level is taken.
            for (QAction* action : picker->zoomActions()) {
                if (action->isCheckable() && !action->isChecked()) {
                    level = action;
                    levelIndex = int(picker->zoomActions().indexOf(action));
                }
            }
            QVERIFY(level);
            level->trigger();
            hidden = w->findChild<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(hidden);
            hiddenTitle = hidden->windowTitle();
            hidden->close();
            w->setGeometry(QRect(QPoint(40, 50), QSize(900, 640)));
            QVERIFY(w.choose(QStringLiteral("File"), QStringLiteral("Quit")));
            QVERIFY(!w->isVisible());
            // The action's data holds its zoom value. The picker can still be read after Quit
            // because the window is hidden but not yet destroyed.
            QCOMPARE(picker->zoom(), level->data().toInt());
        }
        Window again;
        // Only the size is compared. The position is left out of the check.
        QCOMPARE(again->size(), QSize(900, 640));
        QCOMPARE(again.file->recent(), QStringList{file});
        QDockWidget* dock = nullptr;
        // Unlike the search in the first window, this one goes through all levels of children, so
        // the dock is found wherever it sits.
        for (QDockWidget* each : again->findChildren<QDockWidget*>()) {
            if (each->windowTitle() == hiddenTitle) {
                dock = each;
            }
        }
        QVERIFY(dock);
        QVERIFY(!dock->isVisible());
        auto* picker = again->findChild<TilePickerTool*>();
        // The index carries over because both windows list their zoom levels in the same order.
        QVERIFY(picker->zoomActions().at(levelIndex)->isChecked());
    }
};

// Q_OBJECT is used in a .cpp file here, so the generated moc code has to be included after the
// class.
QTEST_MAIN(TestJourneys)
#include "tst_journeys.moc"
