/*
 * Asks for a name and a tile set in a form that is built once and refilled each time show runs.
 * show empties the name, lists the given sets and returns as soon as the dialog is open; validate
 * refuses an empty name, or else emits accepted with the text and the chosen set's id.
 */
#include "editors/pixel/tileanimationdialog.h"

#include "model/tileset.h"
#include "widgets/assetcombo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>

TileAnimationDialog::TileAnimationDialog(QWidget* parent)
    : DialogBase(parent)
{
    setTitle(tr("Animated Tiles"));
    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(tr("Enter a name"));
    m_tileSets = new QComboBox(this);
    addRow(tr("Name"), m_name);
    addRow(tr("Tile Set"), m_tileSets);
    setError(QString());
}

void TileAnimationDialog::show(const QList<QPointer<TileSet>>& sets)
{
    setError(QString());
    if (m_name)
        m_name->setText(QString());
    if (!m_tileSets)
        return;
    while (m_tileSets->count() > 0)
        m_tileSets->removeItem(0);
    fillAssetCombo(m_tileSets.data(), sets);
    if (m_tileSets->count() == 0) {
        QWidget* owner = parentWidget();
        const QString title = owner ? owner->windowTitle() : QCoreApplication::applicationName();
        QMessageBox::information(owner, title, tr("There are no usable tile sets"), QMessageBox::Ok,
                                 QMessageBox::NoButton);
        return;
    }
    m_tileSets->setCurrentIndex(0);
    // open returns at once instead of waiting for the user, so the answer arrives through the
    // accepted signal from validate.
    QDialog::open();
}

bool TileAnimationDialog::validate()
{
    // Spaces are a name too: the text is sent as typed.
    const QString name = m_name ? m_name->text() : QString();
    if (name.isEmpty()) {
        setError(tr("Please enter a name"));
        return false;
    }
    emit accepted(name, currentAssetId(m_tileSets));
    return true;
}
