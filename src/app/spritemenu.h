#pragma once

#include "editors/pixel/importbinarydialog.h"
#include "editors/pixel/importimagedialog.h"
#include "editors/pixel/spritedialog.h"
#include "model/project.h"
#include "model/spritebank.h"
#include "widgets/paletteselectordialog.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QUuid>

// Creates sprite banks, imports sprites from Next sprite files or pictures (into a new bank or
// appended to the current one), swaps the current bank's palette and exports the current bank.
// Creation and palette swap leave as signals; imports and exports are done here.
class SpriteMenu : public QMenu
{
    Q_OBJECT

public:
    explicit SpriteMenu(QWidget* parent);
    ~SpriteMenu() override;

    // Enables the menu only for a live project; the bank entries wait for setSpriteBank.
    void setProject(QPointer<Project> project);
    // The current bank; its entries are enabled exactly for a live bank.
    void setSpriteBank(QPointer<SpriteBank> bank);
    QPointer<SpriteBank> spriteBank() const { return m_spriteBank; }

    QFileDialog* importFileDialog() { return &m_importDialog; }
    QFileDialog* exportFileDialog() { return &m_exportDialog; }
    SpriteDialog* spriteDialog() { return &m_spriteDialog; }
    SpriteEditor::ImportBinaryDialog* binaryDialog() { return &m_binaryDialog; }
    SpriteEditor::ImportImageDialog* imageDialog() { return &m_imageDialog; }
    PaletteSelectorDialog* paletteSelector() { return &m_paletteSelector; }

signals:
    void create(SpriteDialog::CreateOptions options, QString name, QUuid paletteId);
    void swapPalette(QUuid id);

public slots:
    void displayExportFileDialog();
    void displayCreateDialog();
    void displayImportDialog();
    void displaySwapPaletteDialog();
    void exportFileSelected();
    void importFileSelected();
    // Forgets the current bank when it is that one (a dead pointer matching null).
    void removeSpriteBank(QPointer<SpriteBank> sprites);

private slots:
    void importBinaryData(SpriteEditor::ImportBinaryDialog::ImportActions flags,
                          const QUuid& paletteId);
    void importImage(SpriteEditor::ImportImageDialog::ImportActions actions,
                     const QUuid& paletteId);

private:
    QString importFile() const;
    // A new 8-bit bank named after the file holding the sprites of `read` without the blank
    // one every bank starts with.
    QPointer<SpriteBank> createBank(const QString& file, const QUuid& paletteId,
                                    const SpriteBank& read);

    QPointer<Project> m_project;
    QPointer<SpriteBank> m_spriteBank;
    QFileDialog m_importDialog;
    QActionGroup m_bankGroup;
    QAction m_new;
    QAction m_import;
    QAction m_swapPalette;
    QAction m_exportData;
    SpriteDialog m_spriteDialog;
    SpriteEditor::ImportBinaryDialog m_binaryDialog;
    SpriteEditor::ImportImageDialog m_imageDialog;
    PaletteSelectorDialog m_paletteSelector;
    QFileDialog m_exportDialog;
};
