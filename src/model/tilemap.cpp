/*
 * Edits the cell grid and keeps the tile use counts and the drawn picture in step with it. Reads
 * go through rows() and cell edits through editRows(), which first write waiting tile exchanges
 * into m_grid; swapTiles() only records an exchange, so a run of them costs one walk over the
 * cells. Single cells are patched into the picture, while a new size or numbering drops it for a
 * later redraw. The bound tile set drives swapTiles() and dropImage() through its signals.
 */
#include "model/tilemap.h"

#include "model/tileset.h"

namespace {

TileMap::Row zeroRow(int width)
{
    return TileMap::Row(qMax(0, width));
}

} // namespace

// Negative sizes count as 0. The rows start as copies of one shared row of default cells and part
// only when written.
TileMap::TileMap(int width, int height, QObject* parent)
    : QObject(parent)
    , m_width(qMax(0, width))
    , m_height(qMax(0, height))
    , m_grid(m_height, m_height > 0 ? zeroRow(m_width) : Row())
{}

const TileMap::Rows& TileMap::rows() const
{
    applyExchanges();
    return m_grid;
}

// The caller may change any index through the reference, so the use counts are given up here and
// taken anew by the next swapTiles().
TileMap::Rows& TileMap::editRows()
{
    applyExchanges();
    m_usesValid = false;
    return m_grid;
}

void TileMap::applyExchanges() const
{
    if (m_exchanged.isEmpty()) {
        return;
    }
    // Each cell is looked up once by its stored index, so with 2 and 3 exchanged a 2 becomes 3 and
    // is not turned back.
    for (qsizetype y = 0; y < m_grid.size(); ++y) {
        const Row& row = m_grid.at(y);
        for (qsizetype x = 0; x < row.size(); ++x) {
            const auto it = m_exchanged.constFind(row.at(x).index);
            if (it != m_exchanged.constEnd()) {
                // Detaches only the rows that change.
                m_grid[y][x].index = it.value();
            }
        }
    }
    m_exchanged.clear();
    m_exchangedFrom.clear();
}

// rows() writes waiting exchanges in first, so the counts are by shown index; a later exchange
// only swaps two counts and keeps them valid.
void TileMap::countUses()
{
    m_uses.clear();
    for (const Row& row : rows()) {
        for (const TileData& cell : row) {
            ++m_uses[cell.index];
        }
    }
    m_usesValid = true;
}

TileMap::TileData TileMap::cellAt(QPoint pos) const
{
    if (!rect().contains(pos)) {
        return {};
    }
    return rows().at(pos.y()).at(pos.x());
}

bool TileMap::setCell(QPoint pos, const TileData& cell)
{
    if (!rect().contains(pos) || rows().at(pos.y()).at(pos.x()) == cell) {
        return false;
    }
    editRows()[pos.y()][pos.x()] = cell;
    // A chunk not drawn yet takes the cell when it is first drawn.
    patchCell(pos.x(), pos.y());
    return true;
}

void TileMap::fillRect(QRect rect, int index, bool rotate, bool flip, bool mirror, bool set)
{
    const int offset = m_tileSet ? m_tileSet->paletteOffset(index) : 0;
    const TileData cell{index, rotate, flip, mirror, offset, set};
    const QRect inside = rect & this->rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            setCell(QPoint(x, y), cell);
        }
    }
}

void TileMap::addColumn(Brimlark::Position side)
{
    for (Row& row : editRows()) {
        if (side == Brimlark::Begin) {
            row.prepend(TileData());
        } else {
            row.append(TileData());
        }
    }
    ++m_width;
    // Chunk positions depend on the grid's width, so the picture is dropped rather than patched.
    dropImage();
}

void TileMap::addRow(Brimlark::Position side)
{
    if (side == Brimlark::Begin) {
        editRows().prepend(zeroRow(m_width));
    } else {
        editRows().append(zeroRow(m_width));
    }
    ++m_height;
    dropImage();
}

void TileMap::removeColumn(Brimlark::Position side)
{
    if (m_width < 1) {
        return;
    }
    for (Row& row : editRows()) {
        if (side == Brimlark::Begin) {
            row.removeFirst();
        } else {
            row.removeLast();
        }
    }
    --m_width;
    dropImage();
}

void TileMap::removeRow(Brimlark::Position side)
{
    if (m_height < 1) {
        return;
    }
    if (side == Brimlark::Begin) {
        editRows().removeFirst();
    } else {
        editRows().removeLast();
    }
    --m_height;
    dropImage();
}

QPoint TileMap::resize(QSize newSize, Qt::Alignment anchor)
{
    const int newWidth = qMax(0, newSize.width());
    const int newHeight = qMax(0, newSize.height());
    // Where the kept window of old cells starts, and where it lands, along one axis.
    struct Span
    {
        int source = 0;
        int target = 0;
        int length = 0;
    };
    const auto place = [](int oldLength, int newLength, bool centre, bool far) {
        const int d = qAbs(newLength - oldLength);
        // Centre wins over right or bottom; with neither, the content stays at the left or top.
        // Centred growth from 40 to 45 columns gives d = 5 and shift 2, so the cells land at
        // column 2 and resize() returns x = 2; shrinking from 45 to 40 skips two columns and
        // returns -2.
        const int shift = centre ? d / 2 : far ? d : 0;
        if (newLength >= oldLength) {
            return Span{0, shift, oldLength};
        }
        return Span{shift, 0, newLength};
    };
    const Span h = place(m_width, newWidth, anchor & Qt::AlignHCenter, anchor & Qt::AlignRight);
    const Span v = place(m_height, newHeight, anchor & Qt::AlignVCenter, anchor & Qt::AlignBottom);

    Rows rows(newHeight, zeroRow(newWidth));
    for (int y = 0; y < v.length; ++y) {
        const Row& from = this->rows().at(v.source + y);
        Row& to = rows[v.target + y];
        for (int x = 0; x < h.length; ++x) {
            to[h.target + x] = from.at(h.source + x);
        }
    }
    editRows() = rows;
    m_width = newWidth;
    m_height = newHeight;
    dropImage();
    return QPoint(h.target - h.source, v.target - v.source);
}

void TileMap::setState(const Rows& rows)
{
    // The cells as shown, for the picture; pending exchanges belong to them, not to the new
    // cells, which replace every one.
    const Rows old = this->rows();
    const QSize oldSize = size();
    m_usesValid = false;
    m_grid = rows;
    m_height = int(m_grid.size());
    m_width = m_grid.isEmpty() ? 0 : int(m_grid.first().size());
    // Keep every row exactly as wide as the first.
    for (qsizetype y = 0; y < m_grid.size(); ++y) {
        if (m_grid.at(y).size() != m_width) {
            // Short rows gain default cells and long ones lose their end, since other code indexes
            // rows by m_width.
            m_grid[y].resize(m_width);
        }
    }
    if (size() != oldSize) {
        dropImage();
    } else if (!m_chunks.isEmpty()) {
        // An undo usually brings back rows that the grid still shares with the snapshot: only
        // rows that share nothing are compared, and only differing cells are redrawn.
        for (int y = 0; y < m_height; ++y) {
            const Row& before = old.at(y);
            const Row& after = m_grid.at(y);
            // The copy in old keeps the former rows alive, so equal addresses mean the same shared
            // cells, not reused memory.
            if (before.constData() == after.constData()) {
                continue;
            }
            for (int x = 0; x < m_width; ++x) {
                if (before.at(x) != after.at(x)) {
                    patchCell(x, y, true);
                }
            }
        }
        // Empties the cache the patches above filled, so a later tile change cannot meet old
        // images.
        m_cache.setTileSet(m_tileSet);
    }
    emit tilesChanged();
}

template <typename Change> bool TileMap::changeCells(Change change)
{
    bool changed = false;
    Rows& grid = editRows();
    for (qsizetype y = 0; y < grid.size(); ++y) {
        const Row& row = grid.at(y);
        for (qsizetype x = 0; x < row.size(); ++x) {
            TileData cell = row.at(x);
            change(cell);
            // Compares a copy first: writing through grid[y] would detach a row still shared with
            // a snapshot even when nothing changes.
            if (cell != row.at(x)) {
                grid[y][x] = cell;
                changed = true;
            }
        }
    }
    return changed;
}

void TileMap::shiftTiles(int position, int delta)
{
    if (delta == 0) {
        return;
    }
    // With position 5, a delta of -1 turns index 5 into 0 and 7 into 6, while a delta of 2 turns 5
    // into 7 and leaves 4 alone.
    const bool changed = changeCells([position, delta](TileData& cell) {
        if (delta < 0) {
            if (cell.index == position) {
                cell.index = 0;
            } else if (cell.index > position) {
                cell.index += delta;
            }
        } else if (cell.index >= position) {
            cell.index += delta;
        }
    });
    if (changed) {
        dropImage();
        m_cache.setTileSet(m_tileSet);
    }
}

void TileMap::swapTiles(int first, int second)
{
    if (first == second) {
        return;
    }
    // Counting walks every cell and writes waiting exchanges in, so it runs only when the counts
    // are invalid; a run of exchanges skips it.
    if (!m_usesValid) {
        countUses();
    }
    const int firstUses = m_uses.value(first);
    const int secondUses = m_uses.value(second);
    if (firstUses == 0 && secondUses == 0) {
        return;
    }
    const auto setUses = [this](int index, int uses) {
        if (uses == 0) {
            m_uses.remove(index);
        } else {
            m_uses.insert(index, uses);
        }
    };
    setUses(first, secondUses);
    setUses(second, firstUses);

    // The cells now showing first show second and the other way round, whatever index they
    // store.
    const int storedFirst = m_exchangedFrom.value(first, first);
    const int storedSecond = m_exchangedFrom.value(second, second);
    // Keeps the two maps inverse to each other and free of pairs that map an index to itself.
    // Exchanging 2 and 3, then 3 and 4, leaves 2 to 4, 3 to 2 and 4 to 3; repeating an exchange at
    // once removes its entries.
    const auto link = [this](int stored, int shown) {
        if (stored == shown) {
            m_exchanged.remove(stored);
            m_exchangedFrom.remove(shown);
        } else {
            m_exchanged.insert(stored, shown);
            m_exchangedFrom.insert(shown, stored);
        }
    };
    link(storedFirst, second);
    link(storedSecond, first);

    m_cache.swapTiles(first, second);
    dropImage();
    emit tilesChanged();
}

void TileMap::updateOffsets()
{
    if (!m_tileSet) {
        return;
    }
    const TileSet* tiles = m_tileSet;
    if (changeCells(
            [tiles](TileData& cell) { cell.paletteOffset = tiles->paletteOffset(cell.index); })) {
        dropImage();
    }
}

void TileMap::setTileSet(QPointer<TileSet> tileSet)
{
    // Without this the former tile set would go on renumbering these cells through swapTiles().
    if (m_tileSet) {
        disconnect(m_tileSet, nullptr, this, nullptr);
    }
    m_tileSet = tileSet;
    m_cache.setTileSet(m_tileSet);
    if (m_tileSet) {
        connect(m_tileSet, &TileSet::tileSwapped, this, &TileMap::swapTiles);
        connect(m_tileSet, &TileSet::tileChanged, this, &TileMap::dropImage);
        // A restore can change every tile and the tile count.
        connect(m_tileSet, &TileSet::restored, this, &TileMap::dropImage);
    }
    dropImage();
}
