/*
 * Turns the choices of the sprite import form into flags and a palette id, sent together in one
 * accepted signal. setSpriteBank() and setPalettes() first adapt the form, hiding the choices that
 * have nothing to work on.
 */
#include "editors/pixel/importbinarydialog.h"

#include "model/palette.h"
#include "model/spritebank.h"
#include "widgets/assetcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace SpriteEditor {

ImportBinaryDialog::ImportBinaryDialog(QWidget* parent)
    : ImportDialogBase(parent, tr("Import Sprite Data"), tr("Create a new standard next palette"),
                       tr("Use an existing palette from the project"))
{}

void ImportBinaryDialog::setSpriteBank(const QPointer<SpriteBank>& bank)
{
    storeSpriteBank(bank);
    // Appending needs a bank to append to.
    if (m_append)
        m_append->setVisible(!bank.isNull());
}

void ImportBinaryDialog::setPalettes(const QList<QPointer<Palette>>& palettes)
{
    if (!m_palettes)
        return;
    fillAssetCombo(m_palettes.data(), palettes);
    const bool offered = m_palettes->count() > 0;
    m_palettes->setVisible(offered);
    if (m_existingPalette)
        m_existingPalette->setVisible(offered);
    if (m_newPalette) {
        m_newPalette->setVisible(true);
        // With no palette to offer, the existing-palette choice is hidden, so the new one is
        // selected instead.
        if (!offered)
            m_newPalette->setChecked(true);
    }
}

bool ImportBinaryDialog::validate()
{
    ImportActions flags;
    if (m_append && m_append->isChecked())
        flags |= Append;
    const bool newPalette = m_newPalette && m_newPalette->isChecked();
    if (newPalette)
        flags |= CreatePalette;
    if (m_existingPalette && m_existingPalette->isChecked())
        flags |= UseExistingPalette;
    // The id is null when a palette is to be created. Appending with an existing palette sends
    // Append and UseExistingPalette with the combo's current id.
    emit accepted(flags, newPalette ? QUuid() : currentAssetId(m_palettes));
    return true;
}

} // namespace SpriteEditor
