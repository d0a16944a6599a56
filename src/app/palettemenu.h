#pragma once

#include "model/project.h"
#include "widgets/palettedialog.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QUuid>

// Creates palettes, imports a Next palette file as a new palette and exports the current one.
// The current palette is the one the document controller last reported; its name stands as a
// greyed label above "Export".
class PaletteMenu : public QMenu
{
    Q_OBJECT

public:
    explicit PaletteMenu(QWidget* parent);
    ~PaletteMenu() override;

    // Enables the menu only for a live project; the current palette is forgotten.
    void setProject(QPointer<Project> project);
    // An id that names no palette of the project counts as none.
    void setPalette(const QUuid& id);
    QUuid paletteId() const { return m_paletteId; }

    QFileDialog* importDialog() { return &m_importDialog; }
    QFileDialog* exportDialog() { return &m_exportDialog; }
    PaletteDialog* paletteDialog() { return &m_paletteDialog; }

public slots:
    void showPaletteDialog();

private slots:
    void showImportDialog();
    void showExportDialog();
    void exportAccepted();
    void importAccepted();
    void createPalette(CreateAction action, const QString& name);

private:
    QPointer<Project> m_project;
    QUuid m_paletteId;
    QAction m_newPalette;
    QAction m_import;
    QAction m_label;
    QAction m_export;
    QFileDialog m_importDialog;
    QFileDialog m_exportDialog;
    PaletteDialog m_paletteDialog;
};
