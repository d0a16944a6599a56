/*
 * Collects a name and a way to fill a new palette. Each show clears the name and the error and
 * remembers the names already taken; validate checks the typed name against that list and, if it
 * passes, emits the choice together with the name.
 */
#include "widgets/palettedialog.h"

#include <QLineEdit>
#include <QRadioButton>

PaletteDialog::PaletteDialog(QWidget* parent)
    : DialogBase(parent)
{
    setTitle(tr("Create a new palette"));
    m_name = new QLineEdit(this);
    m_copy = new QRadioButton(tr("Copy colours from current palette"), this);
    m_standard = new QRadioButton(tr("Use the default Next palette"), this);
    m_blank = new QRadioButton(tr("Create a blank palette"), this);
    // Gives the exclusive radio buttons a choice from the start, the same one validate falls back
    // to.
    m_blank->setChecked(true);
    addRow(tr("Palette Name"), m_name);
    addRow(QString(), m_copy);
    addRow(QString(), m_standard);
    addRow(QString(), m_blank);
    m_name->setFocus();
}

void PaletteDialog::show(const QStringList& items)
{
    setError(QString());
    if (m_copy)
        m_copy->setEnabled(!items.isEmpty());
    if (m_name)
        m_name->clear();
    m_items = items;
    open();
}

bool PaletteDialog::validate()
{
    const QString name = m_name ? m_name->text() : QString();
    // The comparison is exact and case-sensitive: "Sky" and "sky" count as different names.
    if (m_items.contains(name)) {
        setError(tr("Palette names must be unique"));
        return false;
    }
    if (name.isEmpty()) {
        setError(tr("Palette name is required"));
        return false;
    }
    CreateAction action = CreateAction::Blank;
    if (m_copy && m_copy->isChecked())
        action = CreateAction::CopyColours;
    else if (m_standard && m_standard->isChecked())
        action = CreateAction::StandardNext;
    // Directly connected receivers run before validate returns.
    emit accepted(action, name);
    return true;
}
