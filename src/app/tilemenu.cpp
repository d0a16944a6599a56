/*
 * Runs the tile commands: an action opens a dialog and the dialog's accepted signal leads on to
 * the work. Which entries are usable depends on a state of 0, 1 or 2, for no project, a project
 * without a current tile set, and a project with one. The current tile set is held as an id and
 * looked up when needed, so each handler that uses it tests for null, and the export handlers look
 * it up again after their dialog is accepted.
 */
#include "app/tilemenu.h"

#include "app/filemessages.h"
#include "model/tileset.h"

TileMenu::TileMenu(QWidget* parent)
    : QMenu(QStringLiteral("Tiles"), parent)
    , m_tileSetGroup(this)
    , m_newTileSet(QStringLiteral("New Tile Set"))
    , m_createAnimations(QStringLiteral("Create Animations"))
    , m_spectrumChars(QStringLiteral("Spectrum Chars"))
    , m_swapPalette(QStringLiteral("Swap Palette"))
    , m_export(QStringLiteral("Export"))
    , m_exportAttributes(QStringLiteral("Export Attributes"))
    , m_nextTile(QStringLiteral("Next Tile"))
    , m_previousTile(QStringLiteral("Previous Tile"))
    , m_importMenu(QStringLiteral("Import"), this)
    , m_zoomMenu(QStringLiteral("Tile List Magnification"), this)
    , m_tileSetDialog(parent)
    , m_animationDialog(parent)
    , m_paletteSelector(parent)
    , m_fontDialog(parent)
    , m_exportDialog(parent)
    , m_attributesDialog(this, QStringLiteral("Export tile attributes"))
{
    m_newTileSet.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+T")));
    m_nextTile.setShortcut(QKeySequence(QStringLiteral("Ctrl+]")));
    m_previousTile.setShortcut(QKeySequence(QStringLiteral("Ctrl+[")));

    // The group only switches its entries on and off together; nothing in it is checkable.
    m_tileSetGroup.setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    // New Tile Set is left out because it needs only a project. Spectrum Chars is included
    // although it sits in the Import submenu, since a group works across menus.
    for (QAction* action : {&m_swapPalette, &m_spectrumChars, &m_createAnimations, &m_export,
                            &m_exportAttributes, &m_nextTile, &m_previousTile}) {
        m_tileSetGroup.addAction(action);
    }

    addAction(&m_newTileSet);
    addSeparator();
    addAction(&m_createAnimations);
    addAction(&m_swapPalette);
    addAction(&m_export);
    addAction(&m_exportAttributes);
    m_importMenu.addAction(&m_spectrumChars);
    addMenu(&m_importMenu);
    addSeparator();
    addAction(&m_nextTile);
    addAction(&m_previousTile);
    addMenu(&m_zoomMenu);

    m_attributesDialog.setNameFilters(
        {QStringLiteral("ASM Code (*.asm)"), QStringLiteral("Binary Data (*.bin)")});
    // The dot is dropped by Qt. A name typed without a suffix becomes an .asm file, which
    // exportAttributesAccepted() writes as assembler source.
    m_attributesDialog.setDefaultSuffix(QStringLiteral(".asm"));
    m_attributesDialog.setAcceptMode(QFileDialog::AcceptSave);

    connect(&m_newTileSet, &QAction::triggered, this, &TileMenu::displayNewTilesDialog);
    connect(&m_createAnimations, &QAction::triggered, this, &TileMenu::displayAnimDialog);
    connect(&m_swapPalette, &QAction::triggered, this, &TileMenu::displayPaletteDialog);
    connect(&m_export, &QAction::triggered, this, &TileMenu::displayExportDialog);
    connect(&m_exportAttributes, &QAction::triggered, this, &TileMenu::displayAttributesDialog);
    connect(&m_spectrumChars, &QAction::triggered, this, &TileMenu::displayImportFontDialog);
    connect(&m_nextTile, &QAction::triggered, this, &TileMenu::nextTile);
    connect(&m_previousTile, &QAction::triggered, this, &TileMenu::previousTile);

    connect(&m_tileSetDialog, &TileSetDialog::accepted, this, &TileMenu::createTiles);
    connect(&m_paletteSelector, &PaletteSelectorDialog::accepted, this, &TileMenu::swapPalette);
    connect(&m_fontDialog, &ImportZXFontDialog::accepted, this, &TileMenu::importZXFont);
    connect(&m_animationDialog, &TileAnimationDialog::accepted, this, &TileMenu::createBlocks);
    connect(&m_exportDialog, &TileEditor::ExportDialog::accepted, this, &TileMenu::exportAccepted);
    connect(&m_attributesDialog, &QFileDialog::accepted, this, &TileMenu::exportAttributesAccepted);

    // Starts disabled, until setProject() brings a live project.
    setTileSet(0);
}

TileMenu::~TileMenu() = default;

void TileMenu::setProject(QPointer<Project> project)
{
    m_project = project;
    // A new project starts in state 1, so the entries that work on a tile set stay off until
    // setTileSet(2) is called.
    setTileSet(m_project ? 1 : 0);
}

// State 1 allows only New Tile Set, and state 2 adds the grouped entries. Any other number, such
// as 3, changes nothing.
void TileMenu::setTileSet(int state)
{
    switch (state) {
    case 0:
        // Disables the menu as a whole and leaves the entries' own states alone; states 1 and 2
        // set those afresh.
        setEnabled(false);
        break;
    case 1:
    case 2:
        setEnabled(true);
        m_newTileSet.setEnabled(true);
        m_tileSetGroup.setEnabled(state == 2);
        break;
    default:
        break;
    }
}

void TileMenu::setZoomActions(const QList<QAction*>& actions)
{
    // QMenu deletes a cleared action only if the menu owns it and no other widget shows it.
    // addActions() takes no ownership, so the caller must keep the actions alive while they are
    // listed.
    m_zoomMenu.clear();
    m_zoomMenu.addActions(actions);
}

// Null without a project; callers must also expect null when the lookup by id finds nothing.
QPointer<TileSet> TileMenu::currentTileSet() const
{
    return m_project ? m_project->tileSet(m_tileSetId) : nullptr;
}

// The palettes are fetched at each opening, so the dialog gets the project's list as it is at that
// moment.
void TileMenu::displayNewTilesDialog()
{
    if (m_project) {
        m_tileSetDialog.show(m_project->palettes());
    }
}

void TileMenu::displayPaletteDialog()
{
    if (m_project) {
        m_paletteSelector.show(m_project->palettes());
    }
}

void TileMenu::displayImportFontDialog()
{
    if (const QPointer<TileSet> tileSet = currentTileSet()) {
        m_fontDialog.show(tileSet);
    }
}

// Offers all the project's tile sets rather than just the current one, so a project is enough
// here.
void TileMenu::displayAnimDialog()
{
    if (m_project) {
        m_animationDialog.show(m_project->tileSets());
    }
}

void TileMenu::displayExportDialog()
{
    if (const QPointer<TileSet> tileSet = currentTileSet()) {
        m_exportDialog.open(tileSet);
    }
}

// Checks only for a project; the tile set is looked up once a file has been chosen.
void TileMenu::displayAttributesDialog()
{
    if (m_project) {
        m_attributesDialog.open();
    }
}

// The suffix of the name picks the format. For "tiles.nxt" the range and rotation are ignored,
// while for "tiles.bin" first, last and rotate are passed on to exportBlocks().
void TileMenu::exportAccepted(const QString& name, int first, int last, bool rotate)
{
    const QPointer<TileSet> tileSet = currentTileSet();
    if (!tileSet) {
        return;
    }
    const QString suffix = FileMessages::suffix(name);
    bool written = false;
    if (suffix == QLatin1String("nxt")) {
        written = tileSet->exportNxt(name);
    } else if (suffix == QLatin1String("bin")) {
        written = tileSet->exportBlocks(name, first, last, rotate);
    }
    // Another suffix writes nothing, which is told like a failed write.
    if (!written) {
        FileMessages::exportFailed();
    }
}

void TileMenu::exportAttributesAccepted()
{
    const QStringList files = m_attributesDialog.selectedFiles();
    const QPointer<TileSet> tileSet = currentTileSet();
    if (files.isEmpty()) {
        return;
    }
    // A missing tile set is only logged, whereas a failed write below is also reported through
    // FileMessages.
    if (!tileSet) {
        qWarning("Null tileset");
        return;
    }
    const QString& file = files.first();
    // Only "asm" selects assembler text; "bin" and any other suffix go to exportAttributes(), so
    // unlike in exportAccepted() an unknown suffix still writes a file.
    const bool written = FileMessages::suffix(file) == QLatin1String("asm")
                             ? tileSet->exportAttributesAsm(file)
                             : tileSet->exportAttributes(file);
    if (!written) {
        qWarning("Export failed!");
        FileMessages::exportFailed();
    }
}
