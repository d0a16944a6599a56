#pragma once

#include "editors/pixel/imagedialog.h"
#include "model/project.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QUuid>

// Creates Layer 2 and low-resolution images, with a palette of their own when asked; the
// document controller opens each new image when the project announces it.
class ImageMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ImageMenu(QWidget* parent);
    ~ImageMenu() override;

    void setProject(QPointer<Project> project);
    ImageDialog* imageDialog() { return &m_imageDialog; }

public slots:
    void createImage(const QString& name, Brimlark::ImageMode mode, const QUuid& id);

private:
    void displayImageDialog();

    QPointer<Project> m_project;
    ImageDialog m_imageDialog;
    QAction m_newImage;
};
