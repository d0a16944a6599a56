#include "editors/pixel/exportdialog.h"

#include "model/tileset.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace TileEditor {

namespace {
constexpr int MostTiles = 512;
} // namespace

ExportDialog::ExportDialog(QWidget* parent)
    : DialogBase(parent)
{
    setTitle(tr("Export Tiles"));

    m_fileDialog = new QFileDialog(this, tr("Export Tile Data"), QString());
    m_fileDialog->setNameFilters({tr("Tile data (*.nxt)"), tr("Blocks (*.bin)")});
    m_fileDialog->setDefaultSuffix(QStringLiteral("nxt"));
    m_fileDialog->setAcceptMode(QFileDialog::AcceptSave);

    m_file = new QLineEdit(this);
    m_file->setPlaceholderText(tr("Select a file to export..."));
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_start = new QSpinBox(this);
    m_start->setRange(1, MostTiles);
    m_start->setValue(1);
    m_end = new QSpinBox(this);
    m_end->setRange(1, MostTiles);
    m_end->setValue(MostTiles);
    m_rotate = new QCheckBox(tr("Rotate 90° counter clockwise"), this);
    m_rotate->setEnabled(false);

    auto* fileRow = new QHBoxLayout;
    fileRow->setContentsMargins(0, 0, 0, 0);
    fileRow->setSpacing(1);
    fileRow->addWidget(m_file);
    fileRow->addWidget(m_browse);
    addLayoutRow(tr("File"), fileRow);
    addRow(tr("Start Block"), m_start);
    addRow(tr("End Block"), m_end);
    addRow(QString(), m_rotate);

    connect(m_start, &QSpinBox::valueChanged, this, &ExportDialog::startBlockUpdated);
    connect(m_end, &QSpinBox::valueChanged, this, &ExportDialog::endBlockUpdated);
    connect(m_browse, &QPushButton::clicked, this, [this] {
        if (m_fileDialog)
            m_fileDialog->open();
    });
    connect(m_fileDialog, &QFileDialog::accepted, this, &ExportDialog::fileAccepted);
}

void ExportDialog::open(const QPointer<TileSet>& tileSet)
{
    // A set without tiles would give the range 1 .. 0.
    if (!tileSet || tileSet->count() < 1)
        return;
    m_tileSet = tileSet;
    const int count = tileSet->count();
    // Set both ranges outright: the narrowing slots would otherwise clip them to the values
    // left from the previous export.
    if (m_start) {
        const QSignalBlocker blocker(m_start.data());
        m_start->setRange(1, count);
        m_start->setValue(1);
    }
    if (m_end) {
        const QSignalBlocker blocker(m_end.data());
        m_end->setRange(1, count);
        m_end->setValue(count);
    }
    if (m_rotate)
        m_rotate->setChecked(false);
    QDialog::open();
}

// Each box narrows only its own range when its own value changes, so the start can never be
// set past the end nor the end below the start.
void ExportDialog::startBlockUpdated(int)
{
    if (!m_start || !m_end)
        return;
    const QSignalBlocker blocker(m_start.data());
    m_start->setRange(1, m_end->value());
}

void ExportDialog::endBlockUpdated(int)
{
    if (!m_start || !m_end)
        return;
    // With the tile set gone the last known limit stays.
    const int count = m_tileSet ? m_tileSet->count() : m_end->maximum();
    const QSignalBlocker blocker(m_end.data());
    m_end->setRange(m_start->value(), count);
}

void ExportDialog::fileAccepted()
{
    if (!m_fileDialog || !m_file)
        return;
    const QStringList files = m_fileDialog->selectedFiles();
    if (files.size() != 1)
        return;
    m_file->setText(files.first());
    if (m_rotate)
        m_rotate->setEnabled(QFileInfo(files.first()).suffix().toLower() == QLatin1String("bin"));
}

bool ExportDialog::validate()
{
    // The tile set went while the dialog was open: there is nothing left to export.
    if (!m_tileSet)
        return true;
    const QString file = m_file ? m_file->text() : QString();
    if (file.isEmpty()) {
        setError(tr("Please choose a file!"));
        return false;
    }
    const int first = m_start ? m_start->value() : 1;
    const int last = m_end ? m_end->value() : 1;
    if (first > last) {
        setError(tr("The starting block is greater than then end block!"));
        return false;
    }
    emit accepted(file, first, last, m_rotate && m_rotate->isChecked());
    return true;
}

} // namespace TileEditor
