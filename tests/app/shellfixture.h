/*
 * Builds a real main window and looks up the controllers, tool windows and menus inside it, so
 * that a test can drive them directly and watch how they affect each other. By default a project
 * named "Demo" is opened as the last step, once the lookups are done. The window owns what was
 * found, so the pointers hold only while the Shell lives.
 */
#pragma once

#include "app/documentcontroller.h"
#include "app/documenttabview.h"
#include "app/editmenu.h"
#include "app/mainwindow.h"
#include "app/menubar.h"
#include "app/projectcontroller.h"
#include "app/projectwindow.h"
#include "app/shellhelpers.h"
#include "editors/map/blockselectorwindow.h"
#include "editors/map/mapspriteswindow.h"
#include "editors/map/toolbar.h"
#include "editors/map/view.h"
#include "editors/pixel/palettewindow.h"
#include "editors/pixel/spritewindow.h"
#include "editors/pixel/tilepickertool.h"
#include "editors/pixel/tilewindow.h"
#include "model/project.h"

#include <QTest>

#include <memory>

// The real main window with a new project open, and its parts.
struct Shell
{
    explicit Shell(bool withProject = true)
        : window(std::make_unique<MainWindow>())
        , controller(window->findChild<ProjectController*>())
        , documents(window->findChild<DocumentController*>())
        , tabs(window->findChild<DocumentTabView*>())
        , browser(window->findChild<ProjectWindow*>())
        , paletteWindow(window->findChild<PaletteWindow*>())
        , tileWindow(window->findChild<TileWindow*>())
        , spriteWindow(window->findChild<SpriteWindow*>())
        , picker(window->findChild<TilePickerTool*>())
        , blockSelector(window->findChild<BlockSelectorWindow*>())
        , mapSprites(window->findChild<MapSpritesWindow*>())
        , mapToolBar(window->findChild<MapEditor::ToolBar*>())
        , menuBar(qobject_cast<MenuBar*>(window->menuBar()))
        , edit(menuBar->editMenu())
    {
        if (withProject) {
            controller->newProject(QStringLiteral("Demo"));
        }
    }

    Project* project() const { return controller->project(); }
    QAction* editAction(const QString& text) const { return entry(edit, text); }
    // Cut alone is the measure here; the other entries are not asked.
    bool editEnabled() const { return editAction(QStringLiteral("Cut"))->isEnabled(); }
    MapEditor::View* mapPage(const QUuid& id) const
    {
        // Gives null when the document's page is not a map view, because the cast checks the
        // page's real type.
        return qobject_cast<MapEditor::View*>(tabs->widget(tabs->indexOfDocument(id)));
    }
    bool activate()
    {
        // Activation arrives through the event loop, so the request is followed by a wait; false
        // means it did not come in time.
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    // Declared first because members are initialised in this order and the lookups go through it;
    // menuBar likewise has to come before edit, which is read from it.
    std::unique_ptr<MainWindow> window;
    ProjectController* controller;
    DocumentController* documents;
    DocumentTabView* tabs;
    ProjectWindow* browser;
    PaletteWindow* paletteWindow;
    TileWindow* tileWindow;
    SpriteWindow* spriteWindow;
    TilePickerTool* picker;
    BlockSelectorWindow* blockSelector;
    MapSpritesWindow* mapSprites;
    MapEditor::ToolBar* mapToolBar;
    MenuBar* menuBar;
    EditMenu* edit;
};
