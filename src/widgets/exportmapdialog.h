#pragma once

#include "widgets/dialogbase.h"

class QCheckBox;

// Chooses which of a map's exports to write: its tile layer, its tile set's tiles and that tile
// set's palette. Built afresh for each export and run with exec(); every box starts unchecked.
class ExportMapDialog : public DialogBase
{
    Q_OBJECT

public:
    explicit ExportMapDialog(QWidget* parent);

    bool exportMap() const;
    bool exportTiles() const;
    bool exportPalette() const;
    // Refuses when no box is checked.
    bool validate() override;

private:
    QCheckBox* m_map = nullptr;
    QCheckBox* m_tiles = nullptr;
    QCheckBox* m_palette = nullptr;
};
