/*
 * Gathers the properties of a new map and emits them in accepted once the checks pass. Each show()
 * clears the name and the error and refills the tile set list; validate() checks name, tile set
 * and size in that order and reports the first failure.
 */
#include "widgets/mapdialog.h"

#include "model/tileset.h"
#include "widgets/assetcombo.h"
#include "widgets/mapsizelimit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace {
QSpinBox* sideBox(int minimum, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    // A new spin box holds 0, so setting the range lifts it to the minimum: the sides start at 40
    // and 32.
    box->setRange(minimum, 9999);
    box->setAlignment(Qt::AlignLeft);
    return box;
}
} // namespace

MapDialog::MapDialog(QWidget* parent)
    : DialogBase(parent)
{
    setTitle(tr("Create a new Map"));
    setMinimumSize(400, 300);
    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(tr("Map Name"));
    m_width = sideBox(40, this);
    m_height = sideBox(32, this);
    m_tileSets = new QComboBox(this);
    addRow(tr("Name"), m_name);
    addRow(tr("Width"), m_width);
    addRow(tr("Height"), m_height);
    addRow(tr("Tile set"), m_tileSets);
    m_name->setFocus();
    setError(QString());
}

void MapDialog::show(const QList<QPointer<TileSet>>& sets)
{
    setError(QString());
    if (m_name)
        m_name->setText(QString());
    fillAssetCombo(m_tileSets.data(), sets);
    open();
}

bool MapDialog::validate()
{
    const QString name = m_name ? m_name->text() : QString();
    if (name.isEmpty()) {
        setError(tr("Name is required"));
        return false;
    }
    // The check goes by the shown text, so an entry with an empty text is refused as well.
    if (!m_tileSets || m_tileSets->currentText().isEmpty()) {
        setError(tr("Select a tile set"));
        return false;
    }
    // The signal takes a non-const reference, so the size must be a named, non-const variable.
    QSize size(m_width ? m_width->value() : 0, m_height ? m_height->value() : 0);
    if (!MapSizeLimit::allows(size)) {
        setError(MapSizeLimit::message());
        return false;
    }
    emit accepted(name, currentAssetId(m_tileSets), size);
    return true;
}
