#pragma once

#include "widgets/dialogbase.h"

#include <QPointer>
#include <QString>

class ColourSelector;
class QFileDialog;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TileSet;

// Asks what a ZX Spectrum character font import needs: the font file, the first tile to write
// and the ink and paper colours, both from one 16-entry bank of the tile set's palette. The
// start tile, the bank and the two picks keep their values between showings.
class ImportZXFontDialog : public DialogBase
{
    Q_OBJECT

public:
    explicit ImportZXFontDialog(QWidget* parent);

    // Does nothing without a tile set, or for one without tiles.
    void show(QPointer<TileSet> tileSet);
    bool validate() override;

signals:
    // foreIndex and backIndex are palette indices (bank × 16 + position, bank 0-based) of the
    // set and unset pixels; offset is that bank, 0 to 15.
    void accepted(int index, int foreIndex, int backIndex, int offset, const QString& file);

private slots:
    void updateOffset(int offset);
    void showOpenDialog();
    void setFileName();

private:
    QPointer<QFileDialog> m_fileDialog;
    QPointer<QSpinBox> m_startTile;
    QPointer<ColourSelector> m_colours;
    QPointer<QSpinBox> m_bank;
    // Read-only: only the file dialog fills it, so what is shown is what is imported.
    QPointer<QLineEdit> m_fileField;
    QPointer<QPushButton> m_browse;
    QString m_chosenFile;
};
