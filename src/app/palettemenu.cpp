/*
 * Builds the palette menu and runs its three commands, each in two halves: a show slot opens a
 * dialog, and the slot tied to that dialog's accepted signal does the work later. The project can
 * go away in between, so both halves test the guarded m_project pointer. setProject and setPalette
 * keep m_paletteId, the label and the export action in step; that id is what export writes and
 * what createPalette hands on.
 */
#include "app/palettemenu.h"

#include "app/filemessages.h"
#include "model/palette.h"

namespace {

const QString paletteFilter = QStringLiteral("Palette (*.pal *.npl)");

} // namespace

PaletteMenu::PaletteMenu(QWidget* parent)
    : QMenu(QStringLiteral("Palette"), parent)
    , m_newPalette(QStringLiteral("New Palette"))
    , m_import(QStringLiteral("Import"))
    , m_label(QStringLiteral("No Palette"))
    , m_export(QStringLiteral("Export"))
    , m_importDialog(parent, QStringLiteral("Import Palette"))
    , m_exportDialog(parent, QStringLiteral("Export Palette"))
    , m_paletteDialog(parent)
{
    m_newPalette.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+P")));
    m_label.setEnabled(false);
    addAction(&m_newPalette);
    addAction(&m_import);
    addSeparator();
    addAction(&m_label);
    addAction(&m_export);

    m_importDialog.setNameFilters({paletteFilter, QStringLiteral("Images (*.png *.bmp)")});
    m_importDialog.setAcceptMode(QFileDialog::AcceptOpen);
    m_exportDialog.setNameFilter(paletteFilter);
    m_exportDialog.setDefaultSuffix(QStringLiteral(".pal"));
    m_exportDialog.setAcceptMode(QFileDialog::AcceptSave);

    connect(&m_newPalette, &QAction::triggered, this, &PaletteMenu::showPaletteDialog);
    connect(&m_import, &QAction::triggered, this, &PaletteMenu::showImportDialog);
    connect(&m_export, &QAction::triggered, this, &PaletteMenu::showExportDialog);
    connect(&m_paletteDialog, &PaletteDialog::accepted, this, &PaletteMenu::createPalette);
    connect(&m_importDialog, &QFileDialog::accepted, this, &PaletteMenu::importAccepted);
    connect(&m_exportDialog, &QFileDialog::accepted, this, &PaletteMenu::exportAccepted);

    setEnabled(false);
    // With no project yet, this hides the label and disables the export action. The setPalette
    // declared in this class takes an id and hides the QWidget method of the same name, so {}
    // means a null id.
    setPalette({});
}

PaletteMenu::~PaletteMenu() = default;

void PaletteMenu::setProject(QPointer<Project> project)
{
    m_project = project;
    setEnabled(!m_project.isNull());
    setPalette({});
}

void PaletteMenu::setPalette(const QUuid& id)
{
    // The id is looked up before it is kept, so m_paletteId is either null or named a palette of
    // the project at this moment. For a null or unknown id the label is hidden with its old text
    // still in it.
    const QPointer<Palette> palette = m_project && !id.isNull() ? m_project->palette(id) : nullptr;
    m_paletteId = palette ? id : QUuid();
    m_export.setEnabled(!palette.isNull());
    m_label.setVisible(!palette.isNull());
    if (palette) {
        m_label.setText(palette->name());
    }
}

void PaletteMenu::showPaletteDialog()
{
    if (m_project) {
        m_paletteDialog.show(m_project->paletteNames());
    }
}

void PaletteMenu::showImportDialog()
{
    if (m_project) {
        m_importDialog.open();
    }
}

void PaletteMenu::showExportDialog()
{
    if (m_project) {
        m_exportDialog.open();
    }
}

void PaletteMenu::exportAccepted()
{
    const QStringList files = m_exportDialog.selectedFiles();
    if (!m_project || m_paletteId.isNull() || files.size() != 1) {
        return;
    }
    // Looked up again, since the palette may have been deleted while the dialog was open; in that
    // case nothing is written and no message appears.
    const QPointer<Palette> palette = m_project->palette(m_paletteId);
    if (palette && !palette->exportData(files.first())) {
        FileMessages::exportFailed();
    }
}

void PaletteMenu::importAccepted()
{
    const QStringList files = m_importDialog.selectedFiles();
    if (!m_project || files.size() != 1) {
        return;
    }
    // Read first, so that a file that is no palette adds nothing to the project.
    Palette read;
    if (!read.importData(files.first())) {
        qWarning("Read error");
        FileMessages::importFailed();
        return;
    }
    const QPointer<Palette> palette =
        m_project->createPalette(CreateAction::Blank, FileMessages::baseName(files.first()));
    if (palette) {
        palette->copyFrom(&read);
    }
}

void PaletteMenu::createPalette(CreateAction action, const QString& name)
{
    if (m_project) {
        // m_paletteId is null here when no palette is current.
        m_project->createPalette(action, name, m_paletteId);
    }
}
