/*
 * Collects a font file, a start tile and two colours, then hands them over in one accepted signal.
 * show() fits the inputs to the given tile set and opens the dialog without waiting for an answer.
 * The file comes from a nested file dialog, whose acceptance runs setFileName; validate() then
 * checks that a file was chosen and emits the values.
 */
#include "widgets/importzxfontdialog.h"

#include "model/tileset.h"
#include "widgets/colourselector.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

ImportZXFontDialog::ImportZXFontDialog(QWidget* parent)
    : DialogBase(parent)
{
    setTitle(tr("Import ZX Font Data"));

    m_fileDialog = new QFileDialog(this, tr("Choose a file to import"), QString(),
                                   tr("Raw Data (*.bin *.raw *.ch8)"));
    m_fileDialog->setFileMode(QFileDialog::ExistingFile);
    m_fileDialog->setAcceptMode(QFileDialog::AcceptOpen);
    m_fileDialog->setDefaultSuffix(QStringLiteral("bin"));

    m_startTile = new QSpinBox(this);
    // A provisional range; show() narrows it to the tiles of the set it is given.
    m_startTile->setRange(0, 256);
    m_colours = new ColourSelector(Qt::Horizontal, this);
    m_colours->setFixedWidth(250);
    m_bank = new QSpinBox(this);
    m_bank->setRange(0, 15);
    m_fileField = new QLineEdit(this);
    m_fileField->setReadOnly(true);
    m_browse = new QPushButton(QStringLiteral("..."), this);

    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(1);
    fileRow->addWidget(m_fileField);
    fileRow->addWidget(m_browse);
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(m_colours);
    colourRow->addWidget(m_bank, 0, Qt::AlignRight);
    addLayoutRow(tr("File"), fileRow);
    addRow(tr("Start Tile"), m_startTile);
    addLayoutRow(tr("Colours"), colourRow);
    setError(QString());

    connect(m_bank, &QSpinBox::valueChanged, this, &ImportZXFontDialog::updateOffset);
    connect(m_browse, &QPushButton::clicked, this, &ImportZXFontDialog::showOpenDialog);
    // The file dialog is opened without blocking, so its result arrives through this signal.
    connect(m_fileDialog, &QFileDialog::accepted, this, &ImportZXFontDialog::setFileName);
}

void ImportZXFontDialog::show(QPointer<TileSet> tileSet)
{
    // A set without tiles has no first tile to write.
    if (!tileSet || tileSet->count() < 1)
        return;
    // The file does not carry over between showings: the path and its field are emptied together,
    // so validate() refuses until a file is picked again.
    m_chosenFile.clear();
    if (m_fileField)
        m_fileField->clear();
    // Narrowing the range also clamps the kept value: a start tile of 200 becomes 127 for a set of
    // 128 tiles.
    if (m_startTile)
        m_startTile->setRange(0, tileSet->count() - 1);
    if (m_colours)
        m_colours->setPalette(tileSet->palette());
    open();
}

bool ImportZXFontDialog::validate()
{
    if (!m_fileField || m_fileField->text().isEmpty()) {
        setError(tr("No file selected"));
        return false;
    }
    // Receivers connected directly have run by the time this returns, so they see the dialog still
    // open.
    emit accepted(m_startTile ? m_startTile->value() : 0, m_colours ? m_colours->foreIndex() : 0,
                  m_colours ? m_colours->backIndex() : 0, m_bank ? m_bank->value() : 0,
                  m_chosenFile);
    return true;
}

void ImportZXFontDialog::updateOffset(int offset)
{
    // The spin box counts banks from 0, the selector from 1.
    if (m_colours)
        m_colours->setOffset(offset + 1);
}

void ImportZXFontDialog::showOpenDialog()
{
    if (m_fileDialog)
        m_fileDialog->open();
}

void ImportZXFontDialog::setFileName()
{
    if (!m_fileDialog || !m_fileField)
        return;
    const QStringList files = m_fileDialog->selectedFiles();
    // value(0) yields an empty string for an empty list, which validate() then reports as no file.
    m_fileField->setText(files.value(0));
    m_chosenFile = m_fileField->text();
}
