#pragma once

#include "editors/pixel/exportdialog.h"
#include "editors/pixel/tileanimationdialog.h"
#include "model/project.h"
#include "widgets/importzxfontdialog.h"
#include "widgets/paletteselectordialog.h"
#include "widgets/tilesetdialog.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QUuid>

// Creates tile sets and block lists, swaps the current tile set's palette, exports its tiles
// and attributes, imports a ZX Spectrum font into it, steps the tile selection and hosts the
// tile picker's magnification entries. The current tile set is the one the document
// controller last made active; creation, palette swap, font import and stepping leave as
// signals, the exports write the files here.
class TileMenu : public QMenu
{
    Q_OBJECT

public:
    explicit TileMenu(QWidget* parent);
    ~TileMenu() override;

    // With a live project: the menu and "New Tile Set" enabled, the entries that need a tile
    // set disabled. The stored tile set id stays.
    void setProject(QPointer<Project> project);
    void setTileSetId(const QUuid& id) { m_tileSetId = id; }
    QUuid tileSetId() const { return m_tileSetId; }
    // 0: everything disabled; 1: only "New Tile Set"; 2: every entry. Other values: no change.
    void setTileSet(int state);
    // Replaces the "Tile List Magnification" entries; the actions stay their owner's.
    void setZoomActions(const QList<QAction*>& actions);

    TileSetDialog* tileSetDialog() { return &m_tileSetDialog; }
    TileAnimationDialog* animationDialog() { return &m_animationDialog; }
    PaletteSelectorDialog* paletteSelector() { return &m_paletteSelector; }
    ImportZXFontDialog* fontDialog() { return &m_fontDialog; }
    TileEditor::ExportDialog* exportDialog() { return &m_exportDialog; }
    QFileDialog* attributesDialog() { return &m_attributesDialog; }

signals:
    void createTiles(QString name, QUuid paletteId, int tileCount, bool hiRes);
    void swapPalette(QUuid id);
    void importZXFont(int index, int foreIndex, int backIndex, int offset, QString file);
    void createBlocks(QString name, QUuid tileSetId);
    void nextTile();
    void previousTile();

public slots:
    void displayNewTilesDialog();
    void displayPaletteDialog();
    void displayImportFontDialog();
    void displayAnimDialog();
    void displayExportDialog();

private slots:
    void exportAccepted(const QString& name, int first, int last, bool rotate);
    void exportAttributesAccepted();

private:
    void displayAttributesDialog();
    QPointer<TileSet> currentTileSet() const;

    QUuid m_tileSetId;
    QPointer<Project> m_project;
    QActionGroup m_tileSetGroup;
    QAction m_newTileSet;
    QAction m_createAnimations;
    QAction m_spectrumChars;
    QAction m_swapPalette;
    QAction m_export;
    QAction m_exportAttributes;
    QAction m_nextTile;
    QAction m_previousTile;
    QMenu m_importMenu;
    QMenu m_zoomMenu;
    TileSetDialog m_tileSetDialog;
    TileAnimationDialog m_animationDialog;
    PaletteSelectorDialog m_paletteSelector;
    ImportZXFontDialog m_fontDialog;
    TileEditor::ExportDialog m_exportDialog;
    QFileDialog m_attributesDialog;
};
