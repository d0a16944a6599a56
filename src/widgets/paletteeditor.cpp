/*
 * Joins a palette grid and a colour editor around one range of entries. A selection in the grid
 * loads its first entry into the colour editor; a colour changed there is written to the whole
 * range, after which the grid repaints and paletteChanged goes out. Both directions use m_first
 * and m_last, which must stay in step with the grid's selection.
 */
#include "widgets/paletteeditor.h"

#include "model/palette.h"

#include <QBoxLayout>

PaletteEditor::PaletteEditor(QWidget* parent)
    : QWidget(parent)
    , m_grid(this)
    , m_colourEditor(this)
{
    m_grid.setObjectName(QStringLiteral("paletteGrid"));
    m_colourEditor.setObjectName(QStringLiteral("colourEditor"));
    setContentsMargins(0, 0, 0, 0);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(&m_grid, 0, Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row, 1);
    layout->addWidget(&m_colourEditor, 1);
    layout->addStretch(0);

    connect(&m_colourEditor, &ColourEditor::colourChanged, this, &PaletteEditor::colourChanged);
    connect(&m_grid, &PaletteGrid::selectionChanged, this, &PaletteEditor::selectionChanged);

    m_colourEditor.setFocusProxy(this);
    m_grid.setFocusProxy(this);
    m_grid.setEnabled(false);
    m_colourEditor.setEnabled(false);
}

// Grid and colour editor are members, so they are destroyed before the QWidget base and have left
// its child list by the time it deletes its children.
PaletteEditor::~PaletteEditor() = default;

void PaletteEditor::setPalette(QPointer<Palette> palette)
{
    m_palette = palette;
    m_grid.setEnabled(!m_palette.isNull());
    m_colourEditor.setEnabled(!m_palette.isNull());
    // The range and the colour already loaded stay as they are until the next selection or
    // setSelectedIndex.
    m_grid.setPalette(m_palette);
}

void PaletteEditor::setSelectedIndex(int index)
{
    if (index < 0 || index >= Palette::Size) {
        return;
    }
    m_first = index;
    m_last = index;
    // The grid emits nothing for a selection set by code, so the range and the editor are updated
    // here directly.
    m_grid.setSelection(index, index);
    load(index);
    update();
}

void PaletteEditor::selectionChanged(int first, int last)
{
    m_first = first;
    m_last = last;
    load(first);
}

// Without a palette the grid gives transparent black and there is no priority to read.
void PaletteEditor::load(int index)
{
    m_colourEditor.setColour(m_grid.colourAt(index), m_palette && m_palette->priority(index));
}

void PaletteEditor::colourChanged(QColor color, bool priority)
{
    if (m_palette) {
        // Both ends are included: a range of 10 to 12 writes three entries. The grid delivers the
        // lower index first.
        for (int index = m_first; index <= m_last; ++index) {
            m_palette->setColour(index, color, priority);
        }
    }
    m_grid.update();
    emit paletteChanged(m_first, m_last, color);
}
