/*
 * Runs the sprite commands in two halves: an action opens a dialog, and the dialog's accepted
 * signal triggers the work or is passed on as a signal. Importing takes one dialog more, as the
 * file's suffix decides whether the binary or the image dialog asks for the options. Both import
 * handlers then fetch the path from the file dialog again, and either append to the current bank
 * or read into a temporary bank first, so that a failed read adds nothing to the project.
 */
#include "app/spritemenu.h"

#include "app/filemessages.h"
#include "model/palette.h"

// The actions and dialogs are members and go with the menu; the dialogs are given the menu's
// parent, not the menu itself.
SpriteMenu::SpriteMenu(QWidget* parent)
    : QMenu(QStringLiteral("Sprites"), parent)
    , m_importDialog(parent)
    , m_bankGroup(this)
    , m_new(QStringLiteral("New"))
    , m_import(QStringLiteral("Import"))
    , m_swapPalette(QStringLiteral("Swap Palette"))
    , m_exportData(QStringLiteral("Export Data"))
    , m_spriteDialog(parent)
    , m_binaryDialog(parent)
    , m_imageDialog(parent)
    , m_paletteSelector(parent)
    , m_exportDialog(parent, QStringLiteral("Export Sprite Data"))
{
    m_importDialog.setWindowTitle(QStringLiteral("Select a file to import"));
    m_importDialog.setNameFilters(
        {QStringLiteral("Images (*.png *.bmp)"), QStringLiteral("Next sprites (*.spr)")});
    m_importDialog.setAcceptMode(QFileDialog::AcceptOpen);
    m_importDialog.setFileMode(QFileDialog::ExistingFile);
    m_exportDialog.setNameFilter(QStringLiteral("Next Sprites (*.spr)"));
    // Qt drops the leading dot, so a name typed as "hero" comes back as "hero.spr".
    m_exportDialog.setDefaultSuffix(QStringLiteral(".spr"));
    m_exportDialog.setAcceptMode(QFileDialog::AcceptSave);

    m_new.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+B")));
    // The group exists to enable and disable the two bank entries with one call.
    m_bankGroup.setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    m_bankGroup.addAction(&m_swapPalette);
    m_bankGroup.addAction(&m_exportData);
    addAction(&m_new);
    addAction(&m_import);
    addSeparator();
    addAction(&m_swapPalette);
    addAction(&m_exportData);

    connect(&m_new, &QAction::triggered, this, &SpriteMenu::displayCreateDialog);
    connect(&m_import, &QAction::triggered, this, &SpriteMenu::displayImportDialog);
    connect(&m_swapPalette, &QAction::triggered, this, &SpriteMenu::displaySwapPaletteDialog);
    connect(&m_exportData, &QAction::triggered, this, &SpriteMenu::displayExportFileDialog);
    // This and the palette selector below are joined directly to signals of the menu, so their
    // choices pass through without any work here.
    connect(&m_spriteDialog, &SpriteDialog::accepted, this, &SpriteMenu::create);
    connect(&m_paletteSelector, &PaletteSelectorDialog::accepted, this, &SpriteMenu::swapPalette);
    connect(&m_exportDialog, &QFileDialog::accepted, this, &SpriteMenu::exportFileSelected);
    connect(&m_importDialog, &QFileDialog::accepted, this, &SpriteMenu::importFileSelected);
    connect(&m_binaryDialog, &SpriteEditor::ImportBinaryDialog::accepted, this,
            &SpriteMenu::importBinaryData);
    connect(&m_imageDialog, &SpriteEditor::ImportImageDialog::accepted, this,
            &SpriteMenu::importImage);

    setProject(nullptr);
}

SpriteMenu::~SpriteMenu() = default;

void SpriteMenu::setProject(QPointer<Project> project)
{
    m_project = project;
    setEnabled(!m_project.isNull());
    // Set even when the project is live, so the bank entries stay off until the next
    // setSpriteBank(). m_spriteBank itself keeps its value.
    m_bankGroup.setEnabled(false);
}

void SpriteMenu::setSpriteBank(QPointer<SpriteBank> bank)
{
    m_spriteBank = bank;
    // Decided once, at the time of the call. If the bank dies later the entries stay enabled until
    // removeSpriteBank() or another call here, so handlers must still test the pointer.
    m_bankGroup.setEnabled(!m_spriteBank.isNull());
}

void SpriteMenu::removeSpriteBank(QPointer<SpriteBank> sprites)
{
    if (m_spriteBank.data() == sprites.data()) {
        setSpriteBank(nullptr);
    }
}

// Asks only for a project; whether there is a bank to export is checked after a file has been
// chosen.
void SpriteMenu::displayExportFileDialog()
{
    if (m_project) {
        m_exportDialog.open();
    }
}

void SpriteMenu::displayCreateDialog()
{
    if (m_project) {
        m_spriteDialog.show(m_project->palettes());
    }
}

void SpriteMenu::displayImportDialog()
{
    if (m_project) {
        m_importDialog.open();
    }
}

void SpriteMenu::displaySwapPaletteDialog()
{
    if (m_project) {
        m_paletteSelector.show(m_project->palettes());
    }
}

void SpriteMenu::exportFileSelected()
{
    const QStringList files = m_exportDialog.selectedFiles();
    if (files.size() != 1 || !m_spriteBank) {
        return;
    }
    if (!m_spriteBank->exportData(files.first())) {
        qInfo("Failed to save data");
        FileMessages::exportFailed();
    }
}

// The file dialog keeps its selection after closing, so the later import steps can ask for the
// path here instead of passing it along.
QString SpriteMenu::importFile() const
{
    const QStringList files = m_importDialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void SpriteMenu::importFileSelected()
{
    const QString file = importFile();
    if (!m_project || file.isEmpty()) {
        return;
    }
    // Any suffix other than "spr" is treated as a picture. The bank and palettes are handed over
    // before opening, and the bank may be null.
    if (FileMessages::suffix(file) == QLatin1String("spr")) {
        m_binaryDialog.setSpriteBank(m_spriteBank);
        m_binaryDialog.setPalettes(m_project->palettes());
        m_binaryDialog.open(file);
    } else {
        m_imageDialog.setSpriteBank(m_spriteBank);
        m_imageDialog.setPalettes(m_project->palettes());
        m_imageDialog.open(file);
    }
}

// Needs a live project and at least two sprites in `read`, which both callers check first. The
// result is null when the project creates no bank.
QPointer<SpriteBank> SpriteMenu::createBank(const QString& file, const QUuid& paletteId,
                                            const SpriteBank& read)
{
    const QPointer<SpriteBank> bank = m_project->createSpriteBank(
        Brimlark::Sprite::EightBit, FileMessages::baseName(file), paletteId);
    const QImage sheet = read.sheet();
    // The sheet is one column of sprites with the blank one on top. With three sprites it is 3
    // sprite heights tall, so the copy starts at 1 and takes the remaining 2.
    if (bank && bank->setSheet(sheet.copy(0, SpriteBank::spriteSize, SpriteBank::spriteSize,
                                          sheet.height() - SpriteBank::spriteSize))) {
        emit bank->countChanged();
    }
    return bank;
}

void SpriteMenu::importBinaryData(SpriteEditor::ImportBinaryDialog::ImportActions flags,
                                  const QUuid& paletteId)
{
    const QString file = importFile();
    if (!m_project || file.isEmpty()) {
        return;
    }
    // Append without a current bank falls through and makes a new one.
    if (flags.testFlag(SpriteEditor::ImportBinaryDialog::Append) && m_spriteBank) {
        const int before = m_spriteBank->count();
        // An unchanged count means the file added no sprites, which is reported like a failed
        // read.
        if (!m_spriteBank->importData(file) || m_spriteBank->count() == before) {
            FileMessages::importFailed();
        }
        return;
    }
    // Read the file before anything is created, so that a file of no sprites leaves nothing.
    SpriteBank read(Brimlark::Sprite::EightBit);
    // A fresh bank already counts 1 for its blank sprite, so a count below 2 means nothing was
    // read.
    if (!read.importData(file) || read.count() < 2) {
        FileMessages::importFailed();
        return;
    }
    // May be null for an unknown id; unless a palette is created below, the bank is then made with
    // a null palette id.
    QPointer<Palette> palette = m_project->palette(paletteId);
    if (flags.testFlag(SpriteEditor::ImportBinaryDialog::CreatePalette)) {
        palette =
            m_project->createPalette(CreateAction::StandardNext, QStringLiteral("Default Next"));
    }
    // The new bank becomes the current one, which also enables the bank entries. importImage()
    // leaves the current bank as it was.
    setSpriteBank(createBank(file, palette ? palette->id() : QUuid(), read));
}

void SpriteMenu::importImage(SpriteEditor::ImportImageDialog::ImportActions actions,
                             const QUuid& paletteId)
{
    const QString file = importFile();
    if (!m_project || file.isEmpty()) {
        return;
    }
    if (actions.testFlag(SpriteEditor::ImportImageDialog::Append) && m_spriteBank) {
        const int before = m_spriteBank->count();
        // importImage() is compared with the old count: with 4 sprites before, a result of 4 is a
        // failure and 7 a success.
        if (m_spriteBank->importImage(file) <= before) {
            FileMessages::importFailed();
        }
        return;
    }
    SpriteBank read(Brimlark::Sprite::EightBit);
    // Tested first, so the project's palette wins if both palette flags are set. It is attached to
    // the temporary bank before the picture is read.
    if (actions.testFlag(SpriteEditor::ImportImageDialog::ProjectPalette)) {
        const QPointer<Palette> palette = m_project->palette(paletteId);
        read.setPalette(palette);
        if (!palette || read.importImage(file) < 2) {
            FileMessages::importFailed();
            return;
        }
        createBank(file, palette->id(), read);
    } else if (actions.testFlag(SpriteEditor::ImportImageDialog::ImagePalette)) {
        // Collects the picture's own colours outside the project; a project palette is created
        // only once sprites have been found.
        Palette colours;
        read.setPalette(&colours);
        const int sprites = read.importSlicedImage(file);
        if (sprites <= 0) {
            FileMessages::importFailed();
            return;
        }
        const QString name = FileMessages::baseName(file);
        const QPointer<Palette> palette = m_project->createPalette(CreateAction::Blank, name);
        // The colours are copied before the bank is created, so the bank starts out with a filled
        // palette.
        palette->copyFrom(&colours);
        const QPointer<SpriteBank> bank =
            m_project->createSpriteBank(Brimlark::Sprite::EightBit, name, palette->id());
        // The whole sheet is used here, without cutting off a first sprite as createBank() does.
        if (bank && bank->setSheet(read.sheet())) {
            emit bank->countChanged();
        }
    }
}
