/*
 * Offers three independent check boxes and accepts once one or more is ticked; the caller reads
 * the choices from the getters.
 */
#include "widgets/exportmapdialog.h"

#include <QCheckBox>

ExportMapDialog::ExportMapDialog(QWidget* parent)
    : DialogBase(parent)
{
    setTitle(tr("Export Map Data"));
    setContentsMargins(0, 0, 0, 0);
    // The dialog is the boxes' parent and they live as long as it does, so the getters use the
    // pointers unchecked.
    m_map = new QCheckBox(tr("Export Map Data"), this);
    m_tiles = new QCheckBox(tr("Export Tile Data"), this);
    m_palette = new QCheckBox(tr("Export Palette Data"), this);
    addRow(QString(), m_map);
    addRow(QString(), m_tiles);
    addRow(QString(), m_palette);
}

bool ExportMapDialog::exportMap() const
{
    return m_map->isChecked();
}

bool ExportMapDialog::exportTiles() const
{
    return m_tiles->isChecked();
}

bool ExportMapDialog::exportPalette() const
{
    return m_palette->isChecked();
}

bool ExportMapDialog::validate()
{
    if (exportMap() || exportTiles() || exportPalette())
        return true;
    setError(tr("At least one option must be chosen"));
    return false;
}
