/*
 * Collects the settings of a new tile set and reports them through its own accepted signal. show()
 * resets the name, refills the palette list and opens the dialog; validate() checks the input and
 * emits the result. The palette list is usable only while the box for a new palette is unchecked.
 */
#include "widgets/tilesetdialog.h"

#include "model/palette.h"
#include "widgets/assetcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

TileSetDialog::TileSetDialog(QWidget* parent)
    : DialogBase(parent)
{
    setTitle(tr("Create a new Tile Set"));
    setMinimumSize(400, 300);
    m_name = new QLineEdit(this);
    m_count256 = new QRadioButton(tr("256"), this);
    m_count512 = new QRadioButton(tr("512"), this);
    m_count256->setChecked(true);
    auto* counts = new QHBoxLayout;
    counts->setAlignment(Qt::AlignLeft);
    counts->addWidget(m_count256, 0, Qt::AlignLeft);
    counts->addWidget(m_count512, 0, Qt::AlignLeft);
    m_hiRes = new QCheckBox(tr("High resolution"), this);
    m_newPalette = new QCheckBox(tr("New empty palette"), this);
    m_newPalette->setChecked(true);
    m_palettes = new QComboBox(this);
    // Matches the checked box above; the toggled signal is connected only at the end of the
    // constructor.
    m_palettes->setEnabled(false);

    addRow(tr("Name"), m_name);
    addLayoutRow(tr("Tile Count"), counts);
    addRow(QString(), m_hiRes);
    addRow(QString(), m_newPalette);
    addRow(tr("Palette"), m_palettes);
    m_name->setFocus();
    setError(QString());
    connect(m_newPalette, &QCheckBox::toggled, this, &TileSetDialog::createPaletteChanged);
}

void TileSetDialog::show(const QList<QPointer<Palette>>& palettes)
{
    if (m_name)
        m_name->setText(QString());
    if (m_palettes && m_newPalette) {
        fillAssetCombo(m_palettes.data(), palettes);
        const bool offered = m_palettes->count() > 0;
        if (offered) {
            m_newPalette->setEnabled(true);
            // Set directly, since toggled does not fire when the box keeps its state from the last
            // showing.
            m_palettes->setEnabled(!m_newPalette->isChecked());
        } else {
            m_palettes->setEnabled(false);
            // With no palette to choose, the box is forced on and then locked so that it cannot be
            // cleared.
            m_newPalette->setChecked(true);
            m_newPalette->setEnabled(false);
        }
    }
    open();
}

void TileSetDialog::createPaletteChanged(bool check)
{
    if (m_palettes)
        m_palettes->setEnabled(!check);
}

bool TileSetDialog::validate()
{
    const QString name = m_name ? m_name->text() : QString();
    if (name.isEmpty()) {
        setError(tr("Name is required"));
        return false;
    }
    // The two counts exclude each other, so testing one button decides: anything but a checked 256
    // means 512.
    const int tileCount = m_count256 && m_count256->isChecked() ? 256 : 512;
    const bool hiRes = m_hiRes && m_hiRes->isChecked();
    const bool newPalette = !m_newPalette || m_newPalette->isChecked();
    // The signal goes out before this method returns, so receivers run while the dialog is still
    // validating.
    emit accepted(name, newPalette ? QUuid() : currentAssetId(m_palettes), tileCount, hiRes);
    return true;
}
