/*
 * Builds the form for a new image and turns its state into one accepted signal. open() resets the
 * name and the palette choice each time, and validate() reads the fields back and emits. The row
 * number in the palette list tells which kind of palette was chosen.
 */
#include "editors/pixel/imagedialog.h"

#include "model/palette.h"
#include "widgets/assetcombo.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
// Entries of the palette choice ahead of the project's palettes.
constexpr int FixedPaletteEntries = 2;
} // namespace

ImageDialog::ImageDialog(QWidget* parent)
    : DialogBase(parent)
{
    setTitle(tr("New Image"));
    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(tr("Enter a name..."));
    m_resolution = new QComboBox(this);
    // The mode travels as item data, so validate() does not depend on the order or text of the
    // rows.
    m_resolution->addItem(tr("256x192 256 colours"), int(Brimlark::Layer2_256x192));
    m_resolution->addItem(tr("320x256 256 colours"), int(Brimlark::Layer2_320x256));
    m_resolution->addItem(tr("640x256 16 colours"), int(Brimlark::Layer2_640x256));
    m_resolution->addItem(tr("128x96 256 colours"), int(Brimlark::LoRes_128x96));
    m_resolution->setCurrentIndex(0);
    m_palettes = new QComboBox(this);
    addRow(tr("Name"), m_name);
    addRow(tr("Resolution"), m_resolution);
    addRow(tr("Use Palette"), m_palettes);
}

QUuid ImageDialog::newPaletteId()
{
    return QUuid();
}

QUuid ImageDialog::defaultColoursId()
{
    // Differs from the null id of newPaletteId(), so a receiver can tell the two fixed choices
    // apart.
    return QUuid(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
}

void ImageDialog::open(const QList<QPointer<Palette>>& palettes)
{
    setError(QString());
    if (m_name)
        m_name->setText(QString());
    if (m_palettes) {
        fillAssetCombo(m_palettes.data(), palettes);
        // Inserted after the fill, which moves the project's palettes down to row 2;
        // FixedPaletteEntries must match the number of rows inserted here.
        m_palettes->insertItem(0, tr("* Create a new empty palette"));
        m_palettes->insertItem(1, tr("* Default Next colours"));
        m_palettes->setCurrentIndex(0);
    }
    // Returns at once; the answer comes later through accepted.
    QDialog::open();
    if (m_name)
        m_name->setFocus();
}

bool ImageDialog::validate()
{
    const QString name = m_name ? m_name->text() : QString();
    if (name.isEmpty()) {
        setError(tr("Please enter a name"));
        return false;
    }
    const auto mode = Brimlark::ImageMode(m_resolution ? m_resolution->currentData().toInt() : 0);
    const int index = m_palettes ? m_palettes->currentIndex() : 0;
    QUuid palette;
    // Row 0, or -1 for no selection, means a new palette and row 1 the default colours; from row 2
    // on the id comes from the combo's entry.
    if (index <= 0)
        palette = newPaletteId();
    else if (index < FixedPaletteEntries)
        palette = defaultColoursId();
    else
        palette = currentAssetId(m_palettes);
    emit accepted(name, mode, palette);
    return true;
}
