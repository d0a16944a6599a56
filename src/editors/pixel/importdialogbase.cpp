/*
 * Builds the rows that the import dialogs have in common and keeps the palette controls in step
 * with the append box. A toggle of that box and a call to setExistingChoiceAllowed both end in
 * updateEnabled, which works out the enabled states afresh from the two values.
 */
#include "editors/pixel/importdialogbase.h"

#include "model/spritebank.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>

namespace SpriteEditor {

ImportDialogBase::ImportDialogBase(QWidget* parent, const QString& title,
                                   const QString& newPaletteText,
                                   const QString& existingPaletteText)
    : DialogBase(parent)
{
    setTitle(title);
    m_file = new QLabel(this);
    m_append = new QCheckBox(tr("Append to current sprite bank"), this);
    m_newPalette = new QRadioButton(newPaletteText, this);
    m_existingPalette = new QRadioButton(existingPaletteText, this);
    m_palettes = new QComboBox(this);
    addRow(tr("File"), m_file);
    addRow(QString(), m_append);
    addRow(tr("Palette"), m_newPalette);
    addRow(QString(), m_existingPalette);
    addRow(QString(), m_palettes);
    connect(m_append, &QCheckBox::toggled, this, &ImportDialogBase::updateEnabled);
}

void ImportDialogBase::open(const QString& path)
{
    if (m_file)
        m_file->setText(QFileInfo(path).fileName());
    // QDialog::open returns at once, so the user's choice is not known here; it is delivered
    // later, when the subclass's validate() runs.
    QDialog::open();
}

void ImportDialogBase::setExistingChoiceAllowed(bool allowed)
{
    m_existingAllowed = allowed;
    updateEnabled();
}

void ImportDialogBase::storeSpriteBank(const QPointer<SpriteBank>& bank)
{
    m_bank = bank;
    // setChecked emits toggled only on a real change, so updateEnabled runs from here just when
    // the box was checked before.
    if (m_append)
        m_append->setChecked(false);
}

void ImportDialogBase::updateEnabled()
{
    const bool free = !m_append || !m_append->isChecked();
    if (m_newPalette)
        m_newPalette->setEnabled(free);
    // Unchecking the append box must not offer an empty palette list.
    if (m_existingPalette)
        m_existingPalette->setEnabled(free && m_existingAllowed);
    if (m_palettes)
        m_palettes->setEnabled(free && m_existingAllowed);
}

} // namespace SpriteEditor
