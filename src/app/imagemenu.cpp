/*
 * Turns an accepted image dialog into a new image in the current project. The action opens the
 * dialog with the project's palettes, and the dialog's accepted signal leads to createImage. The
 * project is held by a QPointer, so each step tests it again before use.
 */
#include "app/imagemenu.h"

#include "model/palette.h"

ImageMenu::ImageMenu(QWidget* parent)
    : QMenu(QStringLiteral("Image"), parent)
    , m_imageDialog(parent)
    , m_newImage(QStringLiteral("New Image"))
{
    addAction(&m_newImage);
    connect(&m_newImage, &QAction::triggered, this, &ImageMenu::displayImageDialog);
    connect(&m_imageDialog, &ImageDialog::accepted, this, &ImageMenu::createImage);
    setEnabled(false);
}

ImageMenu::~ImageMenu() = default;

void ImageMenu::setProject(QPointer<Project> project)
{
    m_project = project;
    setEnabled(!m_project.isNull());
}

void ImageMenu::displayImageDialog()
{
    if (m_project) {
        m_imageDialog.open(m_project->palettes());
    }
}

void ImageMenu::createImage(const QString& name, Brimlark::ImageMode mode, const QUuid& id)
{
    if (!m_project) {
        return;
    }
    QUuid paletteId = id;
    QPointer<Palette> palette;
    // Two ids are markers for a palette still to be made, named after the image; for these the new
    // palette's own id replaces the marker.
    if (id == ImageDialog::newPaletteId()) {
        palette = m_project->createPalette(CreateAction::Blank, name);
    } else if (id == ImageDialog::defaultColoursId()) {
        palette = m_project->createPalette(CreateAction::StandardNext, name);
    }
    if (palette) {
        paletteId = palette->id();
    }
    m_project->createImage(mode, name, paletteId);
}
