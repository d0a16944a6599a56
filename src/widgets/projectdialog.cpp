/*
 * Refuses an empty name and otherwise leaves the text in its field, where name() can read it until
 * the next showCreate clears it.
 */
#include "widgets/projectdialog.h"

#include <QLineEdit>

ProjectDialog::ProjectDialog(QWidget* parent)
    : DialogBase(parent)
{
    setTitle(tr("Create a new project"));
    m_name = new QLineEdit(this);
    addRow(tr("Project name"), m_name);
}

QString ProjectDialog::name() const
{
    return m_name ? m_name->text() : QString();
}

bool ProjectDialog::validate()
{
    if (name().isEmpty()) {
        setError(tr("Please enter a name"));
        return false;
    }
    return true;
}

void ProjectDialog::showCreate()
{
    setError(QString());
    if (m_name)
        m_name->setText(QString());
    open();
    // Puts the cursor in the field so typing can start at once.
    if (m_name)
        m_name->setFocus();
}
