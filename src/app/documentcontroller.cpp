/*
 * Wires the project browser, tabs, docks and Edit menu together once, at construction, and from
 * then on decides which undo stack and which widget the Edit menu works on. Tab changes and focus
 * changes both feed that choice, kept in the undo group's active stack and in m_activeEditor,
 * which dispatch reads when a command arrives. Stacks are keyed by document id, so a dock and a
 * tab that edit the same document share one history. closeProject has to run while the project's
 * objects still exist, because it takes them out of the docks.
 */
#include "app/documentcontroller.h"

#include "app/documenttabview.h"
#include "app/editmenu.h"
#include "app/menubar.h"
#include "app/projectcontroller.h"
#include "app/projectwindow.h"
#include "editors/map/blockselectorwindow.h"
#include "editors/map/mapspriteswindow.h"
#include "editors/map/toolbar.h"
#include "editors/map/view.h"
#include "editors/pixel/edittarget.h"
#include "editors/pixel/imageeditorview.h"
#include "editors/pixel/palettewindow.h"
#include "editors/pixel/spritewindow.h"
#include "editors/pixel/tilepickertool.h"
#include "editors/pixel/tilewindow.h"
#include "model/editrecorder.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spritebank.h"
#include "model/tileset.h"

#include <QApplication>
#include <QUndoStack>

DocumentController::DocumentController(const DocumentViews& views,
                                       ProjectController* projectController, QObject* parent)
    : QObject(parent)
    , m_views(views)
    , m_projectController(projectController)
{
    ProjectWindow* browser = m_views.projectWindow;
    connect(browser, &ProjectWindow::selectedPaletteChanged, this,
            &DocumentController::setActivePalette);
    connect(browser, &ProjectWindow::selectedTileSetChanged, this,
            &DocumentController::setActiveTileSet);
    connect(browser, &ProjectWindow::selectedMapChanged, this, &DocumentController::setActiveMap);
    connect(browser, &ProjectWindow::selectedBlocksChanged, this,
            &DocumentController::setActiveBlockEditor);
    connect(browser, &ProjectWindow::selectedSpritesChanged, this,
            &DocumentController::setActiveSpriteEditor);
    connect(browser, &ProjectWindow::selectedImageChanged, this,
            &DocumentController::setActiveImageEditor);

    DocumentTabView* tabs = m_views.tabView;
    // Tabs lead to the same slots as the browser, so those slots look for an open page first and
    // create one only when there is none.
    connect(tabs, &DocumentTabView::MapEditorActivated, this, &DocumentController::setActiveMap);
    connect(tabs, &DocumentTabView::ScratchEditorActivated, this,
            &DocumentController::scratchEditorActivated);
    connect(tabs, &DocumentTabView::SpriteEditorActivated, this,
            &DocumentController::setActiveSpriteEditor);
    connect(tabs->scratchEditor(), &ImageEditor::View::imageChanged, this,
            &DocumentController::scratchImageChanged);

    EditMenu* edit = m_views.menuBar->editMenu();
    edit->setUndoGroup(&m_undoGroup);
    connect(tabs, &QTabWidget::currentChanged, this, &DocumentController::currentTabChanged);
    // The target is looked up when the command fires, not here, so these connections never need
    // renewing as the user moves between editors.
    connect(edit, &EditMenu::cut, this, [this] { dispatch(&EditTarget::cut); });
    connect(edit, &EditMenu::copy, this, [this] { dispatch(&EditTarget::copy); });
    connect(edit, &EditMenu::paste, this, [this] { dispatch(&EditTarget::paste); });
    connect(edit, &EditMenu::selectAll, this, [this] { dispatch(&EditTarget::selectAll); });
    connect(edit, &EditMenu::selectNone, this, [this] { dispatch(&EditTarget::selectNone); });

    // The docks get a function instead of a stack because the right stack depends on the id they
    // show at that moment.
    m_views.tileWindow->setUndoStackProvider(dockStackProvider());
    m_views.spriteWindow->setUndoStackProvider(dockStackProvider());

    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusChanged(now); });

    connect(m_views.blockSelector, &QDockWidget::visibilityChanged, this,
            [this](bool visible) { mapDockShown(visible, Brimlark::Ui::PlaceAnim); });
    connect(m_views.mapSprites, &QDockWidget::visibilityChanged, this,
            [this](bool visible) { mapDockShown(visible, Brimlark::Ui::PlaceSprite); });

    connectPickerToTileEditor();
}

DocumentController::~DocumentController()
{
    // The recorder first: its steps point at the stacks.
    delete m_recorder;
    // Done by hand while the undo group is still alive, since each stack leaves its group as it is
    // deleted.
    qDeleteAll(m_undoStacks);
}

// Asked afresh each time and never cached, so no stale project pointer is left after closing.
Project* DocumentController::project() const
{
    return m_projectController ? m_projectController->project() : nullptr;
}

// The null id is a valid key too: openProject uses it for the scratch editor's history. A new
// stack is not made active here.
QUndoStack* DocumentController::undoStack(const QUuid& id)
{
    if (QUndoStack* stack = m_undoStacks.value(id)) {
        return stack;
    }
    // Having the group as parent already enrols the stack; the group ignores the second addStack.
    auto* stack = new QUndoStack(&m_undoGroup);
    m_undoGroup.addStack(stack);
    m_undoStacks.insert(id, stack);
    return stack;
}

std::function<QUndoStack*(const QUuid&)> DocumentController::dockStackProvider()
{
    // Without this test, a dock asking after the project closed would create a stack for a
    // document that no longer exists.
    return [this](const QUuid& id) -> QUndoStack* { return project() ? undoStack(id) : nullptr; };
}

bool DocumentController::isClean() const
{
    // The scratch editor's stack counts here as well, so a stroke there alone makes this false.
    for (const QUndoStack* stack : m_undoStacks) {
        if (!stack->isClean()) {
            return false;
        }
    }
    return true;
}

void DocumentController::setClean()
{
    for (QUndoStack* stack : qAsConst(m_undoStacks)) {
        stack->setClean();
    }
}

void DocumentController::removeUndoStack(const QUuid& id)
{
    // An unknown id yields null, and deleting that does nothing. A stack that was active leaves
    // the group without an active one.
    delete m_undoStacks.take(id);
}

void DocumentController::closeProject()
{
    // The recorder goes before the stacks its steps point at. Its QPointer becomes null, so a
    // later delete in openProject or the destructor does no harm.
    delete m_recorder;
    qDeleteAll(m_undoStacks);
    m_undoStacks.clear();
    m_views.menuBar->editMenu()->setEditEnabled(false);

    for (const QMetaObject::Connection& connection : qAsConst(m_mapConnections)) {
        disconnect(connection);
    }
    m_mapConnections.clear();
    // The page may already be destroyed with its tab; the QPointer is null then.
    if (m_currentMapView) {
        m_currentMapView->clearToolBar();
    }
    m_currentMapView = nullptr;
    m_views.mapToolBar->setEnabled(false);
    m_activeEditor = nullptr;

    // Nothing may keep pointing at the project's objects once it goes.
    m_views.paletteWindow->setPalette(nullptr);
    m_views.tileWindow->setTileSet(nullptr);
    m_views.tileWindow->setPalette(nullptr);
    m_views.spriteWindow->setSprites(nullptr);
    m_views.tilePicker->setTileSet(nullptr);
    {
        const QSignalBlocker blocker(m_views.blockSelector);
        m_views.blockSelector->setTileSet(nullptr);
    }
    m_views.mapSprites->setSpriteBanks({});
    ImageEditor::View* scratch = m_views.tabView->scratchEditor();
    // This editor stays when the project goes, and its stack was deleted above with the others, so
    // the pointer must be dropped.
    scratch->setUndoStack(nullptr);
    scratch->setPalette(nullptr);
}

// Undo and clipboard are set separately: a page can have a history without being able to cut or
// paste.
void DocumentController::setActiveStack(QUndoStack* stack, bool editEnabled)
{
    m_undoGroup.setActiveStack(stack);
    m_views.menuBar->editMenu()->setEditEnabled(editEnabled);
}

void DocumentController::currentTabChanged()
{
    QWidget* page = m_views.tabView->currentWidget();
    MapEditor::View* mapPage = project() ? qobject_cast<MapEditor::View*>(page) : nullptr;
    // One tool bar serves all map pages in turn, so the page being left gives it up before the
    // next one takes it.
    if (m_currentMapView && m_currentMapView != mapPage) {
        m_currentMapView->clearToolBar();
    }
    m_currentMapView = mapPage;
    if (mapPage) {
        mapPage->setToolBar(m_views.mapToolBar);
    }
    m_views.mapToolBar->setEnabled(mapPage != nullptr);
    m_activeEditor = page;
    if (page && project()) {
        // A page with no usable id property gets the null id, and with it the scratch editor's
        // stack.
        const QUuid id(page->property("document_id").toString());
        setActiveStack(undoStack(id), dynamic_cast<EditTarget*>(page) != nullptr);
    } else {
        setActiveStack(nullptr, false);
    }
}

void DocumentController::focusChanged(QWidget* now)
{
    // A null widget means that focus left the application; the current target stays for when it
    // returns.
    if (!project() || !now) {
        return;
    }
    // Through the parent chain, so that floating docks count too.
    auto inside = [now](const QWidget* widget) {
        for (const QWidget* w = now; w; w = w->parentWidget()) {
            if (w == widget) {
                return true;
            }
        }
        return false;
    };
    TileWindow* tiles = m_views.tileWindow;
    // A dock that shows no document has no history to offer, so focusing it changes nothing.
    if (inside(tiles) && tiles->tileSet()) {
        m_activeEditor = tiles;
        setActiveStack(undoStack(tiles->tileSet()->id()), true);
        return;
    }
    SpriteWindow* sprites = m_views.spriteWindow;
    if (inside(sprites) && sprites->sprites()) {
        m_activeEditor = sprites;
        setActiveStack(undoStack(sprites->sprites()->id()), true);
        return;
    }
    // Colour steps sit on the palette's stack; the clipboard commands keep their target.
    PaletteWindow* palettes = m_views.paletteWindow;
    if (inside(palettes) && palettes->palette()) {
        m_undoGroup.setActiveStack(undoStack(palettes->palette()->id()));
        return;
    }
    // Coming back from a dock to the same tab emits no tab change, so the tab's choice is made
    // again here. Focus anywhere else, such as the project browser, leaves the last editor as
    // target: after drawing in the tile dock and clicking in the browser, undo still acts on the
    // tile set.
    if (inside(m_views.tabView)) {
        currentTabChanged();
    }
}

void DocumentController::dispatch(void (EditTarget::*command)())
{
    // The QPointer is null once the widget is destroyed, and the cast fails for a widget that is
    // no EditTarget; either way the command is dropped.
    if (auto* target = dynamic_cast<EditTarget*>(m_activeEditor.data())) {
        (target->*command)();
    }
}
