/*
 * Holds a tile set's ordered tiles and keeps their colour tables in step with the bound palette.
 * Lookups and edits by index check the range first, so a bad index gives null, zero, a blank image
 * or no change. Copying, inserting, deleting and moving announce themselves before touching the
 * list and again afterwards, which lets a listener take snapshot() of the old state and hand it to
 * restore() later. Colours live in each tile's image, so a new palette or a changed entry has to
 * be pushed into the tiles.
 */
#include "model/tileset.h"

#include "model/tile.h"

#include <QDebug>

TileSet::TileSet(int count, QObject* parent)
    : QObject(parent)
{
    for (int i = 0; i < count; ++i) {
        m_tiles.append(new Tile(0, this));
    }
}

TileSet::~TileSet()
{
    deleteTiles();
}

void TileSet::deleteTiles()
{
    // Tiles are also QObject children of the set; deleting one removes it from its parent, so
    // ~QObject does not delete it again.
    while (!m_tiles.isEmpty()) {
        delete m_tiles.takeFirst();
    }
}

QUuid TileSet::paletteId() const
{
    // m_palette turns null by itself when the palette is deleted, while m_paletteId keeps the old
    // id.
    return m_palette ? m_paletteId : QUuid();
}

Tile* TileSet::tile(int index) const
{
    return contains(index) ? m_tiles.at(index) : nullptr;
}

QImage* TileSet::tileImage(int index) const
{
    return contains(index) ? m_tiles.at(index)->sourceImage() : nullptr;
}

QImage TileSet::image(int index, bool rotate, bool flip, bool mirror, int paletteOffset) const
{
    if (!contains(index)) {
        qInfo() << "Image index out of range" << index;
        return blankImage();
    }
    return m_tiles.at(index)->image(rotate, flip, mirror, paletteOffset);
}

int TileSet::paletteOffset(int index) const
{
    return contains(index) ? m_tiles.at(index)->offset() : 0;
}

void TileSet::setPaletteOffset(int index, int offset)
{
    if (contains(index)) {
        m_tiles.at(index)->setOffset(offset);
    }
}

void TileSet::setImage(int index, const QImage& image)
{
    if (contains(index)) {
        m_tiles.at(index)->setImage(image);
    }
}

void TileSet::setName(QString name)
{
    if (name == m_name) {
        return;
    }
    m_name = name;
    emit nameChanged(m_name);
}

QList<QRgb> TileSet::colorTable() const
{
    if (m_palette) {
        return m_palette->colorTable();
    }
    return QList<QRgb>(256, qRgb(0, 0, 0));
}

QImage TileSet::blankImage() const
{
    QImage image(8, 8, QImage::Format_Indexed8);
    image.setColorTable(colorTable());
    // A new QImage has uninitialised pixels, so the fill is needed; on an indexed image it writes
    // the index 0, not a colour.
    image.fill(0);
    return image;
}

void TileSet::setPalette(QPointer<Palette> palette)
{
    m_paletteId = QUuid();
    if (m_palette) {
        // Without this, binding the same palette again would connect it twice and run updateColour
        // twice per change.
        disconnect(m_palette, nullptr, this, nullptr);
    }
    // Compared before m_palette is overwritten. Binding the same palette again recolours nothing
    // and emits nothing.
    const bool another = palette.data() != m_palette.data();
    m_palette = palette;
    if (!m_palette) {
        return;
    }
    m_paletteId = m_palette->id();
    connect(m_palette, &Palette::colourChanged, this, &TileSet::updateColour);
    if (another) {
        // Tables made from the old palette would keep its colours until each entry changed.
        followPalette();
        emit tileChanged(0);
    }
}

void TileSet::followPalette()
{
    if (!m_palette) {
        return;
    }
    const QList<QRgb> table = m_palette->colorTable();
    for (Tile* tile : std::as_const(m_tiles)) {
        tile->sourceImage()->setColorTable(table);
    }
}

void TileSet::updateColour(int index, QColor colour)
{
    if (index < 0 || index > 255) {
        return;
    }
    // The signal carries the snapped colour; tiles show what the palette displays.
    const QColor shown = m_palette ? m_palette->colour(index) : colour;
    for (Tile* tile : std::as_const(m_tiles)) {
        tile->setColor(index, shown);
    }
    emit tileChanged(0);
}

void TileSet::clearImage(int index)
{
    if (!contains(index)) {
        return;
    }
    m_tiles.at(index)->setImage(blankImage());
    emit tileChanged(index);
}

void TileSet::copyTile(int from, int to)
{
    // Returning before the first signal keeps a copy that changes nothing from being recorded as a
    // step.
    if (from == to || !contains(from) || !contains(to)) {
        return;
    }
    emit structureAboutToChange();
    Tile* source = m_tiles.at(from);
    Tile* target = m_tiles.at(to);
    // Only the contents are replaced: the target Tile object stays, so pointers to it remain
    // valid.
    target->setImage(source->sourceImage()->copy());
    target->setOffset(source->offset());
    emit tileChanged(to);
    emit structureChanged(QStringLiteral("Copy Tile"));
}

void TileSet::deleteTile(int index)
{
    if (!contains(index)) {
        return;
    }
    emit structureAboutToChange();
    delete m_tiles.takeAt(index);
    emit tileDeleted(index);
    emit structureChanged(QStringLiteral("Delete Tile"));
}

void TileSet::insertTile(int index)
{
    // An index equal to the count is accepted and appends, which contains() would refuse.
    if (index < 0 || index > m_tiles.size()) {
        return;
    }
    emit structureAboutToChange();
    Tile* tile = new Tile(1, this);
    tile->setImage(blankImage());
    m_tiles.insert(index, tile);
    emit tileInserted(index);
    emit structureChanged(QStringLiteral("Insert Tile"));
}

void TileSet::beginStructureChange()
{
    emit structureAboutToChange();
}

void TileSet::endStructureChange(const QString& text)
{
    emit structureChanged(text);
}

// Shifts the tiles between the two places by one and puts the moved tile in the gap. Moving 1 to 3
// in A B C D gives A C C D with swap (1, 2), then A C D D with swap (2, 3), and last A C D B. The
// list is complete again only after the final assignment.
void TileSet::moveTile(int from, int to)
{
    if (from == to || !contains(from) || !contains(to)) {
        return;
    }
    emit structureAboutToChange();
    Tile* moving = m_tiles.at(from);
    // Listeners see the move as a chain of neighbour exchanges, so swapping the two indices
    // on each one keeps every reference on the same tile.
    if (from < to) {
        for (int i = from; i < to; ++i) {
            m_tiles[i] = m_tiles.at(i + 1);
            emit tileSwapped(i, i + 1);
        }
    } else {
        for (int i = from; i > to; --i) {
            m_tiles[i] = m_tiles.at(i - 1);
            emit tileSwapped(i, i - 1);
        }
    }
    m_tiles[to] = moving;
    emit structureChanged(QStringLiteral("Move Tile"));
}

QList<TileSet::TileState> TileSet::snapshot() const
{
    QList<TileState> states;
    states.reserve(m_tiles.size());
    // Shared, not copied: QImage copies on write, so a later edit of a tile leaves the
    // snapshot alone while an unchanged tile costs an undo step nothing.
    for (Tile* tile : m_tiles) {
        states.append({*tile->sourceImage(), tile->offset(), tile->attributes(), tile->value()});
    }
    return states;
}

// Rebuilds the list from new Tile objects, so pointers obtained earlier from tile() or tileImage()
// are no longer valid, and the count becomes that of the snapshot.
void TileSet::restore(const QList<TileState>& states)
{
    deleteTiles();
    for (const TileState& state : states) {
        Tile* tile = new Tile(state.offset, this);
        tile->setImage(state.image);
        tile->setAttributes(state.attributes);
        tile->setValue(state.value);
        m_tiles.append(tile);
    }
    // The palette may have changed since the snapshot was taken.
    followPalette();
    emit restored();
}

void TileSet::copyTilesFrom(const TileSet& other)
{
    // Copying a set onto itself would delete the tiles it is about to clone.
    if (&other == this) {
        return;
    }
    deleteTiles();
    for (const Tile* tile : other.m_tiles) {
        Tile* copy = tile->clone();
        // The clone must belong to this set, not to the source set.
        copy->setParent(this);
        m_tiles.append(copy);
    }
    // The clones take this set's palette; this function emits no signal of its own.
    followPalette();
}
