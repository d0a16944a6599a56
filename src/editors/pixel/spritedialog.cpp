/*
 * Collects a name, a colour depth and a palette choice and reports them in one signal. show()
 * refills the palette list from its argument and settles which controls can be used, then opens
 * the dialog without waiting for an answer. validate() turns the controls into flags and emits
 * accepted(), or sets an error when the name is empty.
 */
#include "editors/pixel/spritedialog.h"

#include "model/palette.h"
#include "widgets/assetcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

SpriteDialog::SpriteDialog(QWidget* parent)
    : DialogBase(parent)
{
    setTitle(tr("Create a new Sprite Bank"));
    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(tr("Name..."));
    // 16-colour banks are not offered yet; the choice is shown but never enabled.
    m_fourBit = new QRadioButton(tr("16 Colour Sprites"), this);
    m_fourBit->setEnabled(false);
    m_eightBit = new QRadioButton(tr("256 Colour Sprites"), this);
    m_eightBit->setChecked(true);
    m_newPalette = new QCheckBox(tr("Create a new empty palette"), this);
    m_newPalette->setChecked(true);
    m_newPalette->setEnabled(false);
    m_palettes = new QComboBox(this);
    m_palettes->setEnabled(false);

    addRow(tr("Name"), m_name);
    addRow(QString(), m_fourBit);
    addRow(QString(), m_eightBit);
    addRow(QString(), m_newPalette);
    addRow(tr("Palette"), m_palettes);
    m_name->setFocus();
    connect(m_newPalette, &QCheckBox::toggled, this, &SpriteDialog::createPaletteToggled);
}

void SpriteDialog::show(const QList<QPointer<Palette>>& palettes)
{
    if (m_palettes && m_newPalette) {
        fillAssetCombo(m_palettes.data(), palettes);
        // With no palette to choose from, creating one is the only option, so the box is checked
        // and locked.
        if (m_palettes->count() == 0) {
            m_palettes->setEnabled(false);
            m_newPalette->setEnabled(false);
            m_newPalette->setChecked(true);
        } else {
            m_palettes->setCurrentIndex(0);
            m_newPalette->setEnabled(true);
            // The box keeps its state from the last opening, so the list is enabled only if it was
            // left unchecked.
            m_palettes->setEnabled(!m_newPalette->isChecked());
        }
    }
    QDialog::open();
}

void SpriteDialog::createPaletteToggled(bool checked)
{
    if (m_palettes)
        m_palettes->setEnabled(!checked);
}

bool SpriteDialog::validate()
{
    const QString name = m_name ? m_name->text() : QString();
    if (name.isEmpty()) {
        setError(tr("Name cannot be blank"));
        return false;
    }
    CreateOptions options;
    // The options add up as bits: 256 colours with a new palette gives 8 | 1 = 9, with a project
    // palette 8 | 2 = 10.
    if (m_eightBit && m_eightBit->isChecked())
        options |= EightBit;
    if (m_fourBit && m_fourBit->isChecked())
        options |= FourBit;
    options |= !m_newPalette || m_newPalette->isChecked() ? CreateNewPalette : UseProjectPalette;
    emit accepted(options, name, currentAssetId(m_palettes));
    return true;
}
