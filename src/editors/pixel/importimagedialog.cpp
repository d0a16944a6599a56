/*
 * Fits the shared import rows to images and turns the state of the controls into one accepted
 * signal. setSpriteBank and setPalettes prepare the choices, and validate() reads them back as
 * flags with a palette id.
 */
#include "editors/pixel/importimagedialog.h"

#include "model/palette.h"
#include "model/spritebank.h"
#include "widgets/assetcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace SpriteEditor {

ImportImageDialog::ImportImageDialog(QWidget* parent)
    : ImportDialogBase(parent, tr("Import Sprite Image(s)"),
                       tr("Create a new palette from the image"), tr("Use an existing palette"))
{}

void ImportImageDialog::setSpriteBank(const QPointer<SpriteBank>& bank)
{
    storeSpriteBank(bank);
    if (m_append)
        m_append->setEnabled(!bank.isNull());
}

void ImportImageDialog::setPalettes(const QList<QPointer<Palette>>& palettes)
{
    if (!m_palettes)
        return;
    fillAssetCombo(m_palettes.data(), palettes);
    // Counted after the fill, so the decision rests on what the list holds and not on the length
    // of palettes.
    const bool offered = m_palettes->count() > 0;
    if (!offered && m_newPalette)
        m_newPalette->setChecked(true);
    setExistingChoiceAllowed(offered);
}

bool ImportImageDialog::validate()
{
    // A disabled radio button still counts as checked, so Append can come with a palette flag:
    // Append and ImagePalette together give 3.
    ImportActions flags;
    if (m_append && m_append->isChecked())
        flags |= Append;
    if (m_newPalette && m_newPalette->isChecked())
        flags |= ImagePalette;
    const bool projectPalette = m_existingPalette && m_existingPalette->isChecked();
    if (projectPalette)
        flags |= ProjectPalette;
    emit accepted(flags, projectPalette ? currentAssetId(m_palettes) : QUuid());
    return true;
}

} // namespace SpriteEditor
