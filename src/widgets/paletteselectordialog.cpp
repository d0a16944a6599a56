/*
 * Refills the list of palettes on each show and reports the id of the current one.
 */
#include "widgets/paletteselectordialog.h"

#include "model/palette.h"
#include "widgets/assetcombo.h"

#include <QComboBox>

PaletteSelectorDialog::PaletteSelectorDialog(QWidget* parent)
    : DialogBase(parent)
{
    setTitle(tr("Select a palette"));
    setMinimumSize(400, 300);
    m_palettes = new QComboBox(this);
    addRow(tr("Palette"), m_palettes);
    setError(QString());
}

void PaletteSelectorDialog::show(const QList<QPointer<Palette>>& palettes)
{
    setError(QString());
    fillAssetCombo(m_palettes.data(), palettes);
    open();
}

bool PaletteSelectorDialog::validate()
{
    // There is nothing to refuse here, so the choice is reported and the result is always true.
    emit accepted(currentAssetId(m_palettes));
    return true;
}
