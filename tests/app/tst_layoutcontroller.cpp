/*
 * Exercises LayoutController mostly on a plain QMainWindow with seven placeholder docks, so the
 * arrangement can be checked without the real editors. The Window fixture builds docks, menu and
 * controller, resets the layout and shows the window. Tests then disturb that state through the
 * docks, the menu's signal or a saved AppState, and several end in checkDefaultLayout, which keeps
 * the expected arrangement in one place. One test repeats the restart case with two real
 * MainWindow objects sharing a home, where closing the first stores what the second restores.
 */
#include "app/appstate.h"
#include "app/layoutcontroller.h"
#include "app/mainwindow.h"
#include "app/menubar.h"
#include "app/startup.h"
#include "app/testhome.h"
#include "app/viewmenu.h"
#include "editors/pixel/spritewindow.h"
#include "editors/pixel/tilewindow.h"

#include <QDockWidget>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The order is shared by names, titles, the accessors of Window and the controller's constructor
// arguments. Index 2, for example, is "TileWindow", "Tile Editor" and tiles(); moving one entry
// means moving it everywhere.
const char* const names[] = {"ProjectWindow", "PaletteWindow",  "TileWindow",      "SpriteWindow",
                             "TilePicker",    "TileListWindow", "MapSpritesWindow"};
const char* const titles[] = {"Project", "Palette Editor", "Tile Editor", "Sprite Editor",
                              "Tiles",   "Map Objects",    "Map Sprites"};

struct Window
{
    Window()
    {
        for (int i = 0; i < 7; ++i) {
            docks[i] = new QDockWidget(QString::fromLatin1(titles[i]), &window);
            docks[i]->setObjectName(QString::fromLatin1(names[i]));
            docks[i]->setWidget(new QWidget);
        }
        window.setCentralWidget(new QWidget);
        controller = new LayoutController(&window, docks[0], docks[1], docks[2], docks[3], docks[4],
                                          docks[5], docks[6], &viewMenu);
        // The fixture never adds the docks to an area itself, so whatever placement the tests see
        // comes from the controller.
        controller->resetLayout();
        window.resize(1024, 768);
        window.show();
        // Kept as a flag because a QVERIFY in here would only leave the constructor, and the
        // calling test would run on.
        exposed = QTest::qWaitForWindowExposed(&window);
    }
    QDockWidget* project() { return docks[0]; }
    QDockWidget* palette() { return docks[1]; }
    QDockWidget* tiles() { return docks[2]; }
    QDockWidget* sprites() { return docks[3]; }
    QDockWidget* picker() { return docks[4]; }
    QDockWidget* mapObjects() { return docks[5]; }
    QDockWidget* mapSprites() { return docks[6]; }

    QMainWindow window;
    ViewMenu viewMenu{nullptr};
    QDockWidget* docks[7] = {};
    LayoutController* controller = nullptr;
    bool exposed = false;
};

// tabifiedDockWidgets() leaves out the dock it is asked about, so the set starts with it. A dock
// without tabs gives a set of one, and comparing sets ignores the tab order.
QSet<QDockWidget*> group(QMainWindow* window, QDockWidget* dock)
{
    QSet<QDockWidget*> docks{dock};
    for (QDockWidget* other : window->tabifiedDockWidgets(dock)) {
        docks.insert(other);
    }
    return docks;
}

// A failed QCOMPARE returns from this helper only. The test is still marked as failed, but its
// remaining lines run, so callers should not rely on the layout being right afterwards.
void checkDefaultLayout(Window& w)
{
    QMainWindow* win = &w.window;
    QCOMPARE(win->dockWidgetArea(w.project()), Qt::LeftDockWidgetArea);
    QCOMPARE(win->dockWidgetArea(w.mapObjects()), Qt::LeftDockWidgetArea);
    QCOMPARE(win->dockWidgetArea(w.mapSprites()), Qt::LeftDockWidgetArea);
    QCOMPARE(win->dockWidgetArea(w.tiles()), Qt::RightDockWidgetArea);
    QCOMPARE(win->dockWidgetArea(w.palette()), Qt::RightDockWidgetArea);
    QCOMPARE(win->dockWidgetArea(w.sprites()), Qt::RightDockWidgetArea);
    QCOMPARE(win->dockWidgetArea(w.picker()), Qt::BottomDockWidgetArea);
    QCOMPARE(group(win, w.mapObjects()), (QSet<QDockWidget*>{w.mapObjects(), w.mapSprites()}));
    QCOMPARE(group(win, w.project()), (QSet<QDockWidget*>{w.project()}));
    QCOMPARE(group(win, w.palette()), (QSet<QDockWidget*>{w.palette(), w.tiles(), w.sprites()}));
    QCOMPARE(group(win, w.picker()), (QSet<QDockWidget*>{w.picker()}));
    // The project browser sits above the map docks' group.
    QVERIFY(w.project()->geometry().bottom() < w.mapObjects()->geometry().top());
    for (QDockWidget* dock : w.docks) {
        QVERIFY2(!dock->isFloating(), qPrintable(dock->objectName()));
        QVERIFY2(!dock->isHidden(), qPrintable(dock->objectName()));
        QVERIFY(dock->toggleViewAction()->isChecked());
    }
    QCOMPARE(win->tabPosition(Qt::LeftDockWidgetArea), QTabWidget::South);
    QCOMPARE(win->tabPosition(Qt::BottomDockWidgetArea), QTabWidget::South);
    QCOMPARE(win->tabShape(), QTabWidget::Rounded);
}

// Matches on text and on having a submenu; gives null if there is no such entry, which callers
// must check.
QMenu* windowMenu(ViewMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (action->menu() && action->text() == QLatin1String("Window")) {
            return action->menu();
        }
    }
    return nullptr;
}

} // namespace

class TestLayoutController : public QObject
{
    Q_OBJECT

private slots:
    void defaultLayoutAfterConstruction()
    {
        Window w;
        QVERIFY(w.exposed);
        checkDefaultLayout(w);
    }

    void windowSubmenuHoldsTheToggles()
    {
        Window w;
        QMenu* menu = windowMenu(&w.viewMenu);
        QVERIFY(menu);
        QStringList texts;
        for (QAction* action : menu->actions()) {
            texts << action->text();
        }
        QCOMPARE(texts,
                 (QStringList{"Project", "Palette Editor", "Tile Editor", "Sprite Editor", "Tiles",
                              "Map Objects", "Map Sprites", "Scratch Image Editor"}));
        // Compares pointers: the menu has to hold the dock's own action, whose check mark then
        // follows the dock by itself.
        QCOMPARE(menu->actions().at(2), w.tiles()->toggleViewAction());
    }

    void resetBringsEveryDockBack()
    {
        Window w;
        w.tiles()->setFloating(true);
        w.project()->close();
        w.mapSprites()->close();
        w.window.addDockWidget(Qt::BottomDockWidgetArea, w.palette());
        // Takes the sprite dock out of its tab group and puts it beside the picker, so the reset
        // has to rebuild the group as well as the areas.
        w.window.splitDockWidget(w.picker(), w.sprites(), Qt::Horizontal);
        QVERIFY(!w.project()->toggleViewAction()->isChecked());
        // Goes through the menu's signal instead of calling the controller, which also covers the
        // connection between them.
        emit w.viewMenu.resetLayout();
        checkDefaultLayout(w);
    }

    void resetKeepsTheMapDocksQuiet()
    {
        Window w;
        w.mapObjects()->close();
        w.mapSprites()->close();
        // The spies start after the docks were closed, so those two changes are not counted.
        QSignalSpy objects(w.mapObjects(), &QDockWidget::visibilityChanged);
        QSignalSpy sprites(w.mapSprites(), &QDockWidget::visibilityChanged);
        w.controller->resetLayout();
        // Lets events posted during the reset run, so that a late signal would still be counted.
        QCoreApplication::processEvents();
        QCOMPARE(objects.count(), 0);
        QCOMPARE(sprites.count(), 0);
        // Shows that the reset did bring the dock back, so the zero counts do not merely mean that
        // nothing happened.
        QVERIFY(w.mapObjects()->toggleViewAction()->isChecked());
        // A choice the user makes still announces itself.
        w.mapSprites()->close();
        QVERIFY(!sprites.isEmpty());
    }

    void hiddenDockStaysHiddenAfterARestart()
    {
        // Lives outside the inner block: it is the one thing carried over from the first window to
        // the next.
        AppState state(nullptr);
        {
            Window w;
            w.sprites()->close();
            w.controller->saveState(state);
        }
        QVERIFY(!state.windowState().isEmpty());
        QVERIFY(!state.windowGeometry().isEmpty());
        Window next;
        next.controller->restoreState(state);
        QVERIFY(next.sprites()->isHidden());
        QVERIFY(!next.sprites()->toggleViewAction()->isChecked());
        // Palette and sprite editor share a tab group by default, so this shows that hiding is
        // restored per dock, not per group.
        QVERIFY(!next.palette()->isHidden());
        next.controller->resetLayout();
        QVERIFY(!next.sprites()->isHidden());
    }

    void theWindowKeepsAHiddenDockHiddenAcrossARestart()
    {
        // Declared first so that it outlives both windows, which keep their state under it.
        TestHome home;
        Startup::prepare();
        {
            MainWindow window;
            auto* sprites = window.findChild<SpriteWindow*>();
            sprites->close();
            QVERIFY(window.close());
        }
        MainWindow window;
        auto* sprites = window.findChild<SpriteWindow*>();
        QVERIFY(sprites->isHidden());
        QVERIFY(!window.findChild<TileWindow*>()->isHidden());
        emit qobject_cast<MenuBar*>(window.menuBar())->viewMenu()->resetLayout();
        QVERIFY(!sprites->isHidden());
    }

    void emptyStateKeepsTheDefault()
    {
        Window w;
        // Differs from the fixture's 1024 by 768, so a restore that touched the size would be
        // noticed below.
        w.window.resize(900, 700);
        w.controller->restoreState(AppState(nullptr));
        checkDefaultLayout(w);
        QCOMPARE(w.window.size(), QSize(900, 700));
    }
};

QTEST_MAIN(TestLayoutController)
#include "tst_layoutcontroller.moc"
