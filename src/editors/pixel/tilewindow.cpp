/*
 * Shows one tile of a tile set for pixel editing and keeps canvas, tile set and undo stack in
 * step. A number from the box goes through setTileIndex to showTile, which loads canvas, palette
 * offset and sheet and then remembers the pixels and offset in m_synced and m_syncedOffset.
 * Strokes come back from the canvas through imageChanged to writeBack, and a finished edit goes to
 * pushEdit. Changes made elsewhere arrive in followTile, which reloads only when the tile differs
 * from the remembered state. m_writing marks the dock's own writes.
 */
#include "editors/pixel/tilewindow.h"

#include "editors/pixel/canvas.h"
#include "editors/pixel/layer2image.h"
#include "editors/pixel/tilesheet.h"
#include "model/palette.h"
#include "model/tile.h"
#include "model/tileset.h"
#include "widgets/colourselector.h"
#include "widgets/expandable.h"
#include "widgets/numberrange.h"
#include "widgets/paletteeditor.h"
#include "widgets/toolpalette.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSpinBox>
#include <QUndoStack>
#include <QVBoxLayout>

TileWindow::TileWindow(QWidget* parent)
    : DockWidget(parent)
    , m_sheet(new TileSheet(this))
    , m_tools(new ToolPalette(8, this))
    , m_canvas(new Canvas(QSize(8, 8), this))
    , m_paletteEditor(new PaletteEditor(this))
    , m_tileNumber(new NumberRange(this))
    , m_colourSelector(new ColourSelector(Qt::Horizontal, this))
    , m_paletteOffset(new QSpinBox(this))
{
    using namespace Brimlark::Ui;
    // Added while the dock is the palette's parent, so the tool keys work while the dock
    // holds the focus (its children hand their focus to it).
    m_tools->addButtons({Draw, Pick, Select, RotateCW, RotateCCW, Flip, Mirror, Fill, Grid, ZoomIn,
                         ZoomOut, MoveLeft, MoveUp, MoveDown, MoveRight});
    // The checkerboard starts off, as the canvas does.
    m_tools->setChecked(Grid, false);

    setObjectName(QStringLiteral("TileEditor"));
    setMessage(tr("No tile set selected"));
    // Puts the dock in its inactive state. The child widgets used there already exist from the
    // initialiser list, and none of their signals is connected to the dock yet.
    setTileSet(nullptr);

    m_canvas->setFixedSize(256, 256);
    m_canvas->setZoomLevel(32);
    m_canvas->setImageType(Offset16);
    buildLayout();
    connectChildren();

    for (QWidget* child : std::initializer_list<QWidget*>{m_canvas, m_colourSelector, m_tools,
                                                          m_tileNumber, m_paletteEditor})
        child->setFocusProxy(this);
    setFocusPolicy(Qt::ClickFocus);

    m_canvas->setGridLinesVisible(true);
    m_canvas->setInk(1);
    m_canvas->setPaper(0);
    // The selector's picks match the canvas's ink and paper.
    m_colourSelector->setForeIndex(1);
    m_colourSelector->setBackIndex(0);
}

TileWindow::~TileWindow() = default;

void TileWindow::buildLayout()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("tileWidget"));
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(m_tools);

    auto* canvasRow = new QHBoxLayout;
    canvasRow->addWidget(m_canvas, 0, Qt::AlignCenter);
    layout->addLayout(canvasRow);

    m_tileNumber->setRange(1, 512);
    layout->addWidget(m_tileNumber, 0, Qt::AlignVCenter);

    m_paletteOffset->setRange(1, 16);
    m_paletteOffset->setValue(1);
    m_paletteOffset->setSingleStep(1);
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(m_colourSelector, 100, Qt::AlignTop);
    colourRow->addWidget(m_paletteOffset, 1, Qt::AlignCenter);
    layout->addLayout(colourRow);

    auto* attributes = new Expandable(content);
    attributes->setTitle(tr("Attributes"));
    attributes->setContentsMargins(1, 1, 1, 1);
    attributes->setWidget(m_sheet);
    layout->addWidget(attributes, 0, Qt::AlignTop);

    auto* paletteSection = new Expandable(content);
    paletteSection->setTitle(tr("Palette Editor"));
    paletteSection->setContentsMargins(1, 1, 1, 1);
    m_paletteEditor->setContentsMargins(1, 1, 1, 1);
    m_paletteEditor->setEnabled(true);
    paletteSection->setWidget(m_paletteEditor);
    layout->addWidget(paletteSection, 0, Qt::AlignTop);
    layout->addStretch();
    setContent(content);
}

void TileWindow::connectChildren()
{
    connect(m_colourSelector, &ColourSelector::doubleClicked, m_paletteEditor,
            &PaletteEditor::setSelectedIndex);
    connect(m_colourSelector, &ColourSelector::foreColourChanged, m_canvas, &Canvas::setInk);
    connect(m_colourSelector, &ColourSelector::backColourChanged, m_canvas, &Canvas::setPaper);
    connect(m_tools, &ToolPalette::actionActivated, m_canvas, &Canvas::setMode);
    // Two signals serve one stroke: imageChanged leads to the pixels being written, while edited
    // carries the images before and after for the undo step.
    connect(m_canvas, &Canvas::imageChanged, this, &TileWindow::imageChanged);
    connect(m_canvas, &Canvas::edited, this, &TileWindow::pushEdit);
    connect(m_canvas, &Canvas::foregroundPicked, this, &TileWindow::foreColourChanged);
    connect(m_canvas, &Canvas::backgroundPicked, this, &TileWindow::backColourChanged);
    connect(m_tileNumber, &NumberRange::currentValueChanged, this, &TileWindow::setTileIndex);
    connect(m_paletteOffset, &QSpinBox::valueChanged, this, &TileWindow::paletteOffsetChanged);
    connect(m_paletteEditor, &PaletteEditor::paletteChanged, m_canvas, &Canvas::paletteChanged);
    connect(m_paletteEditor, &PaletteEditor::paletteChanged, m_colourSelector,
            &ColourSelector::paletteChanged);
}

void TileWindow::setUndoStackProvider(std::function<QUndoStack*(const QUuid&)> provider)
{
    m_provider = std::move(provider);
}

void TileWindow::setPalette(QPointer<Palette> palette)
{
    // Dropping the old links first also keeps the repaint lambda from being connected twice when
    // the same palette is set again.
    if (m_palette)
        disconnect(m_palette, nullptr, this, nullptr);
    m_palette = palette;
    if (!m_palette)
        return;
    if (m_canvas)
        m_canvas->setPalette(m_palette);
    if (m_paletteEditor)
        m_paletteEditor->setPalette(m_palette);
    if (m_colourSelector) {
        m_colourSelector->setPalette(m_palette);
        // The selector does not follow the palette itself; edits from the palette dock
        // must show here too.
        connect(m_palette, &Palette::colourChanged, this, [this] {
            if (m_colourSelector)
                m_colourSelector->update();
        });
    }
}

void TileWindow::applyPalette(QPointer<Palette> palette)
{
    if (!m_tileSet)
        return;
    m_tileSet->setPalette(palette);
    setPalette(palette);
}

void TileWindow::setTileSet(QPointer<TileSet> tileSet)
{
    // Without this, changes in the set shown before would still move the number range and reload
    // tiles here.
    if (m_tileSet)
        disconnect(m_tileSet, nullptr, this, nullptr);
    m_tileSet = tileSet;
    // Forgets the old set's tile. Offset -1 lies outside the 0 to 15 that the offset box can
    // store, so it cannot match such an offset by chance.
    m_synced = QImage();
    m_syncedOffset = -1;
    if (m_tileSet) {
        if (m_canvas)
            m_canvas->setDoubleHeight(m_tileSet->hiRes());
        if (m_tileNumber) {
            // The range comes first so that the number fits the new set. showTile is then called
            // directly, since a number that stays the same may give no change signal.
            m_tileNumber->setRange(1, m_tileSet->count());
            showTile(m_tileNumber->value());
        }
        setWindowTitle(m_tileSet->name());
        connect(m_tileSet, &TileSet::nameChanged, this, &TileWindow::setWindowTitle);
        connect(m_tileSet, &TileSet::tileDeleted, this, &TileWindow::tileCountChanged);
        connect(m_tileSet, &TileSet::tileInserted, this, &TileWindow::tileCountChanged);
        connect(m_tileSet, &TileSet::restored, this, [this] { tileCountChanged(0); });
        connect(m_tileSet, &TileSet::tileChanged, this, &TileWindow::followTile);
        // A move announces only swaps, then the end of the step.
        connect(m_tileSet, &TileSet::structureChanged, this,
                [this] { followTile(currentIndex()); });
        setActive(true);
    } else {
        if (m_sheet)
            m_sheet->setTile(nullptr);
        setActive(false);
        setWindowTitle(tr("Tile Editor"));
    }
    if (m_canvas)
        m_canvas->setEnabled(m_tileSet && m_tileSet->count() > 0);
    emit activeStateChanged(bool(m_tileSet));
    if (m_tools)
        m_tools->setState(Brimlark::Ui::Draw);
}

int TileWindow::currentTile() const
{
    return m_tileNumber ? m_tileNumber->value() : 1;
}

int TileWindow::currentIndex() const
{
    return currentTile() - 1;
}

// Guards access by index: false without a set, for negative indices and from the count upwards.
// With 4 tiles, 0 to 3 pass.
bool TileWindow::hasTile(int index) const
{
    return m_tileSet && index >= 0 && index < m_tileSet->count();
}

void TileWindow::showTile(int number)
{
    const int index = number - 1;
    if (!hasTile(index) || !m_canvas)
        return;
    // The callers pass the number that the box already holds, so an imageChanged raised by the
    // load makes writeBack compare the canvas with this same tile and not with the previous one.
    m_canvas->setImage(*m_tileSet->tileImage(index));
    if (!hasTile(index))
        return;
    // Stored offsets start at 0, the box and the canvas at 1: a stored 2 is shown as 3, and
    // paletteOffsetChanged(3) stores 2 again.
    const int offset = m_tileSet->paletteOffset(index) + 1;
    // A changed value runs paletteOffsetChanged, which remaps and writes the tile back.
    if (m_paletteOffset)
        m_paletteOffset->setValue(offset);
    if (m_colourSelector)
        m_colourSelector->setOffset(offset);
    // Needed even after setValue, which signals nothing when the offset equals the last tile's.
    m_canvas->remap(offset);
    if (m_sheet)
        m_sheet->setTile(m_tileSet->tile(index));
    // Taken last, so that followTile later compares with what the tile holds after any write-back
    // above.
    if (hasTile(index)) {
        m_synced = *m_tileSet->tileImage(index);
        m_syncedOffset = m_tileSet->paletteOffset(index);
    }
}

void TileWindow::setTileIndex(int index)
{
    // A number past the set would make later writes land outside it.
    if (!m_tileNumber || !hasTile(index - 1))
        return;
    // setValue comes back here through currentValueChanged with the number already in the box, and
    // that second call shows the tile.
    if (m_tileNumber->value() == index)
        showTile(index);
    else
        m_tileNumber->setValue(index);
}

void TileWindow::tileCountChanged(int)
{
    if (!m_tileSet || !m_tileNumber)
        return;
    // The tile is shown again even if the number stays, because it can name another tile now:
    // after tile 3 of 5 is deleted, number 3 means the former fourth.
    m_tileNumber->setRange(1, m_tileSet->count());
    if (m_canvas)
        m_canvas->setEnabled(m_tileSet->count() > 0);
    showTile(m_tileNumber->value());
}

void TileWindow::imageChanged()
{
    writeBack(false);
}

void TileWindow::writeBack(bool force)
{
    const int index = currentIndex();
    if (!hasTile(index) || !m_canvas)
        return;
    const QImage& image = m_canvas->image();
    if (!force && Layer2Image::sameIndices(image, *m_tileSet->tileImage(index)))
        return;
    // The flag covers both calls, since either may raise tileChanged; followTile then returns at
    // once instead of reloading the canvas in the middle of a stroke.
    m_writing = true;
    m_tileSet->setImage(index, image);
    m_synced = *m_tileSet->tileImage(index);
    m_syncedOffset = m_tileSet->paletteOffset(index);
    m_tileSet->notifyImageChanged(index);
    m_writing = false;
}

void TileWindow::followTile(int index)
{
    if (m_writing || index != currentIndex() || !hasTile(index))
        return;
    if (m_tileSet->paletteOffset(index) == m_syncedOffset &&
        Layer2Image::sameIndices(*m_tileSet->tileImage(index), m_synced))
        return;
    showTile(index + 1);
}

void TileWindow::paletteOffsetChanged(int offset)
{
    const int index = currentIndex();
    if (!hasTile(index))
        return;
    m_tileSet->setPaletteOffset(index, offset - 1);
    if (m_colourSelector)
        m_colourSelector->setOffset(offset);
    if (m_canvas)
        m_canvas->remap(offset);
    writeBack(true);
}

void TileWindow::foreColourChanged(int index)
{
    if (m_colourSelector)
        m_colourSelector->setForeIndex(index);
    if (m_tools)
        m_tools->setState(Brimlark::Ui::Draw);
}

void TileWindow::backColourChanged(int index)
{
    if (m_colourSelector)
        m_colourSelector->setBackIndex(index);
    if (m_tools)
        m_tools->setState(Brimlark::Ui::Draw);
}

void TileWindow::pushEdit(const QString& text, const QImage& before, const QImage& after,
                          PixelEditCommand::Kind kind)
{
    // Pixels reach the tile set through imageChanged, so without a provider or a stack only the
    // undo step is missing.
    if (!m_tileSet || !m_provider)
        return;
    QUndoStack* stack = m_provider(m_tileSet->id());
    if (!stack)
        return;
    const int index = currentIndex();
    // Edits share a key only within one index of one set; for the seventh tile it is the set's id
    // followed by :6.
    const QVariant key(QStringLiteral("%1:%2").arg(m_tileSet->id().toString()).arg(index));
    // The command can outlive the dock and the set, so it holds weak pointers. The index is fixed
    // here, which keeps undo on the edited position when another tile is shown by then.
    const QPointer<TileSet> tileSet = m_tileSet;
    const QPointer<TileWindow> dock = this;
    auto apply = [tileSet, index, dock](const QImage& image) {
        if (!tileSet || index < 0 || index >= tileSet->count())
            return;
        // A tile on show goes through the canvas, and imageChanged carries it into the set; any
        // other tile is written directly and announced.
        if (dock && dock->m_tileSet == tileSet && dock->currentIndex() == index && dock->m_canvas) {
            dock->m_canvas->setImage(image);
            return;
        }
        tileSet->setImage(index, image);
        tileSet->notifyImageChanged(index);
    };
    // The stack takes ownership and runs the command's redo at once.
    stack->push(new PixelEditCommand(text, before, after, apply, key, kind));
}

bool TileWindow::event(QEvent* event)
{
    // Qt sends ShortcutOverride before it tries the key as a shortcut, so the canvas can scroll
    // with keys that a shortcut also uses. This type arrives as a QKeyEvent, which makes the cast
    // valid.
    if (event->type() == QEvent::ShortcutOverride && isActive() && m_canvas) {
        if (m_canvas->scrollByKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return DockWidget::event(event);
}
