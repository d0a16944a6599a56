#include "model/imageslicer.h"

#include "model/nximage.h"

#include <QDebug>

#include <cstring>

namespace {
constexpr int BankCount = 16;
constexpr int BankSize = 16;
constexpr int TileSize = 8;
constexpr int SpriteSize = 16;
constexpr int MaxColours = 256;
} // namespace

ImageSlicer::ImageSlicer(const QImage& image)
    : m_source(image)
    , m_columns(image.width() / TileSize)
    , m_rows(image.height() / TileSize)
{}

int ImageSlicer::Bank::newColours(const QList<QRgb>& wanted) const
{
    int count = 0;
    for (const QRgb colour : wanted) {
        bool held = false;
        for (int slot = 0; slot < BankSize && !held; ++slot) {
            held = used.testBit(slot) && colours.at(slot) == colour;
        }
        count += held ? 0 : 1;
    }
    return count;
}

// The used slot that holds the colour, else the first free one; -1 when the bank is full.
int ImageSlicer::Bank::addColour(QRgb colour)
{
    for (int slot = 0; slot < BankSize; ++slot) {
        if (used.testBit(slot) && colours.at(slot) == colour) {
            return slot;
        }
    }
    for (int slot = 0; slot < BankSize; ++slot) {
        if (!used.testBit(slot)) {
            used.setBit(slot);
            colours[slot] = colour;
            return slot;
        }
    }
    return -1;
}

void ImageSlicer::reset()
{
    m_hashes.clear();
    m_tiles.clear();
    m_cells.clear();
    m_banks = QList<Bank>(BankCount);
}

namespace {

// Orientation numbers are their own inverse except the two quarter turns.
constexpr std::array<int, 8> Inverse{0, 1, 2, 3, 7, 5, 6, 4};

// For each orientation number (bit 0 flip, bit 1 mirror, bit 2 rotate, as NxImage::variant),
// the source offset of every pixel of a square cell of the given side, row by row.
std::array<QList<int>, 8> orientationTables(int side)
{
    std::array<QList<int>, 8> tables;
    for (int v = 0; v < 8; ++v) {
        const bool flip = v & 1;
        const bool mirror = v & 2;
        const bool rotate = v & 4;
        QList<int>& table = tables[v];
        table.reserve(side * side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // Undo the mirror and the flip, then the quarter turn clockwise.
                const int mx = mirror ? side - 1 - x : x;
                const int fy = flip ? side - 1 - y : y;
                table.append(rotate ? (side - 1 - mx) * side + fy : fy * side + mx);
            }
        }
    }
    return tables;
}

// The pixel indices of the square cell at (x0, y0), row by row; pixels outside the image are 0.
QByteArray cutCell(const QImage& indexed, int x0, int y0, int side)
{
    QByteArray cell(side * side, '\0');
    const int width = qBound(0, indexed.width() - x0, side);
    for (int y = 0; y < side && y0 + y < indexed.height(); ++y) {
        memcpy(cell.data() + y * side, indexed.constScanLine(y0 + y) + x0, size_t(width));
    }
    return cell;
}

// The eight orientations of a cell, one after the other in one buffer.
void orientAll(const QByteArray& cell, const std::array<QList<int>, 8>& tables, QByteArray& all)
{
    const int area = int(cell.size());
    all.resize(8 * area);
    const char* in = cell.constData();
    char* out = all.data();
    for (int v = 0; v < 8; ++v) {
        const int* table = tables[v].constData();
        for (int i = 0; i < area; ++i) {
            *out++ = in[table[i]];
        }
    }
}

} // namespace

// A cell matches a unique tile when one of its eight orientations equals the tile: the cells
// are keyed by the least of their orientations (their pixel bytes, an exact test), so a
// repeat in any orientation costs one lookup and a new tile one entry.
bool ImageSlicer::slice(int cellSize, bool matchOrientations)
{
    NxImage nx;
    nx.setImage(m_source);
    if (nx.colours().size() > MaxColours) {
        // The indexed image could not tell the later colours apart.
        qWarning() << "Too many colours:" << nx.colours().size();
        m_colorTable.clear();
        m_columns = 0;
        m_rows = 0;
        return false;
    }
    const QImage indexed = nx.toIndexed8();
    m_colorTable = indexed.colorTable();

    const std::array<QList<int>, 8> tables = orientationTables(cellSize);
    const int area = cellSize * cellSize;
    QByteArray all;
    int done = 0;
    for (int r = 0; r < m_rows; ++r) {
        for (int q = 0; q < m_columns; ++q) {
            const int x = q * cellSize;
            const int y = r * cellSize;
            const QByteArray cell = cutCell(indexed, x, y, cellSize);
            orientAll(cell, tables, all);
            int least = 0;
            for (int v = 1; v < 8; ++v) {
                if (memcmp(all.constData() + v * area, all.constData() + least * area,
                           size_t(area)) < 0) {
                    least = v;
                }
            }
            const QByteArray key = QByteArray::fromRawData(all.constData() + least * area, area);
            const auto found = m_hashes.constFind(key);
            if (found == m_hashes.constEnd()) {
                const int index = int(m_tiles.size());
                m_hashes.insert(QByteArray(key.constData(), area), index);
                // Tiles keep only their own colours, sprites the source's table.
                const QImage image = indexed.copy(x, y, cellSize, cellSize);
                m_tiles.append(
                    UniqueTile{matchOrientations ? NxImage::remap(image) : image, 0, cell});
                m_cells.append(CellEntry{index, 0});
            } else {
                const int index = *found;
                m_cells.append(CellEntry{
                    index, matchOrientations ? variantOf(all, m_tiles.at(index).pixels) : 0});
            }
            emit processed(done++);
        }
    }
    return true;
}

// The orientation in which the tile reproduces the cell whose orientations are given; where
// several do, the highest number.
int ImageSlicer::variantOf(const QByteArray& orientations, const QByteArray& tile)
{
    const int area = int(tile.size());
    for (int w = 7; w > 0; --w) {
        // Tile turned by w equals the cell exactly when the cell turned back equals the tile.
        if (memcmp(orientations.constData() + Inverse[w] * area, tile.constData(), size_t(area)) ==
            0) {
            return w;
        }
    }
    return 0;
}

bool ImageSlicer::packTile(UniqueTile& tile)
{
    const QList<QRgb> colours = tile.image.colorTable();
    int bank = -1;
    for (int b = 0; b < BankCount && bank < 0; ++b) {
        const int free = BankSize - int(m_banks.at(b).used.count(true));
        if (free >= m_banks.at(b).newColours(colours)) {
            bank = b;
        }
    }
    if (bank < 0) {
        qWarning() << "Palette full!";
        return false;
    }
    tile.bank = bank;

    QList<uchar> slotOf;
    for (const QRgb colour : colours) {
        const int slot = m_banks[bank].addColour(colour);
        if (slot < 0) {
            qWarning() << "Palette index out of range";
            return false;
        }
        slotOf.append(uchar(slot));
    }

    QImage packed(tile.image.size(), QImage::Format_Indexed8);
    packed.setColorTable(m_banks.at(bank).colours);
    for (int y = 0; y < packed.height(); ++y) {
        const uchar* in = tile.image.constScanLine(y);
        uchar* out = packed.scanLine(y);
        for (int x = 0; x < packed.width(); ++x) {
            out[x] = slotOf.value(in[x], 0);
        }
    }
    tile.image = packed;
    return true;
}

bool ImageSlicer::packBanks()
{
    for (UniqueTile& tile : m_tiles) {
        if (!packTile(tile)) {
            return false;
        }
    }
    const QList<QRgb> table = palette();
    for (UniqueTile& tile : m_tiles) {
        tile.image.setColorTable(table);
    }
    return true;
}

int ImageSlicer::sliceTiles()
{
    // A sprite slicing before may have left another grid.
    m_columns = m_source.width() / TileSize;
    m_rows = m_source.height() / TileSize;
    reset();
    if (!slice(TileSize, true)) {
        return -1;
    }
    if (!packBanks()) {
        return -1;
    }
    return int(m_tiles.size());
}

int ImageSlicer::sliceSprites(int size)
{
    if (size < 1) {
        qWarning() << "Sprite size out of range:" << size;
        return -1;
    }
    m_columns = m_source.width() / size;
    m_rows = m_source.height() / size;
    reset();
    if (!slice(SpriteSize, false)) {
        return -1;
    }
    return int(m_tiles.size());
}

QList<QRgb> ImageSlicer::palette() const
{
    QList<QRgb> result;
    result.reserve(BankCount * BankSize);
    for (const Bank& bank : m_banks) {
        result.append(bank.colours);
    }
    return result;
}

QImage ImageSlicer::tileImage(int n) const
{
    if (n < 0 || n >= m_tiles.size()) {
        return QImage();
    }
    return m_tiles.at(n).image;
}

int ImageSlicer::tileOffset(int n) const
{
    if (n < 0 || n >= m_tiles.size()) {
        return 0;
    }
    return m_tiles.at(n).bank;
}

QImage ImageSlicer::tileImageWithOffset(int n) const
{
    if (n < 0 || n >= m_tiles.size()) {
        return QImage();
    }
    const UniqueTile& tile = m_tiles.at(n);
    QImage result = tile.image.copy();
    const int high = tile.bank * BankSize;
    for (int y = 0; y < result.height(); ++y) {
        uchar* line = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x) {
            line[x] = uchar((line[x] & 0x0F) + high);
        }
    }
    return result;
}
