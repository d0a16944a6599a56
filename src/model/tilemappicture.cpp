// The picture of a tile map: chunks of cells drawn when first asked for, patched by edits, and
// the scaled regions the map canvas paints.

#include "model/palette.h"
#include "model/tilemap.h"
#include "model/tileset.h"

#include <QDebug>

#include <cstring>

namespace {

constexpr int cellPixels = 8;
constexpr int chunk = TileMap::ChunkCells;

// Rounds up so that a partly filled last chunk counts: 64 cells need one chunk, 65 need two.
int chunksAlong(int cells)
{
    return (cells + chunk - 1) / chunk;
}

// Copies one tile's 8 x 8 block to out; a missing or odd tile leaves the block blank.
void copyTile(uchar* out, int stride, const QImage& tile)
{
    const bool drawn = tile.format() == QImage::Format_Indexed8 && tile.width() == cellPixels &&
                       tile.height() == cellPixels;
    for (int row = 0; row < cellPixels; ++row, out += stride) {
        if (drawn) {
            memcpy(out, tile.constScanLine(row), cellPixels);
        } else {
            // A patched cell may hold the pixels of its former tile, so blank has to be written,
            // not skipped.
            memset(out, 0, cellPixels);
        }
    }
}

// Nearest-neighbour scaling of an 8-bit image; a destination row that samples the same source
// row as the one above is a copy of it.
QImage scaled(const QImage& source, int width, int height)
{
    QImage result(width, height, QImage::Format_Indexed8);
    if (result.isNull()) {
        return result;
    }
    const int sw = source.width();
    const int sh = source.height();
    QList<int> columns(width);
    for (int x = 0; x < width; ++x) {
        // Widening from 16 to 24 pixels samples columns 0, 0, 1, 2, 2, 3 and so on; the 64-bit
        // product cannot overflow for large images.
        columns[x] = int(qint64(x) * sw / width);
    }
    int previous = -1;
    for (int y = 0; y < height; ++y) {
        const int sy = int(qint64(y) * sh / height);
        uchar* out = result.scanLine(y);
        if (sy == previous) {
            memcpy(out, result.constScanLine(y - 1), size_t(width));
            continue;
        }
        const uchar* in = source.constScanLine(sy);
        for (int x = 0; x < width; ++x) {
            out[x] = in[columns.at(x)];
        }
        previous = sy;
    }
    return result;
}

} // namespace

bool TileMap::canDraw() const
{
    return m_tileSet && m_tileSet->palette();
}

// Must follow every change of the grid's size, because chunk indices are worked out from m_width.
// An empty m_chunks tells compose() to lay the chunks out anew, and clearing m_warnedBlank lets
// the blank warning appear once more.
void TileMap::dropImage()
{
    m_chunks.clear();
    m_chunkShown.clear();
    m_drawnChunks = 0;
    m_region = Region();
    m_warnedBlank = false;
    ++m_pictureVersion;
}

void TileMap::dropChunks(QRect cells)
{
    const QRect inside = cells & rect();
    if (m_chunks.isEmpty() || inside.isEmpty()) {
        return;
    }
    const int columns = chunksAlong(m_width);
    // Division turns cells into chunk numbers: columns 60 to 70 touch chunks 0 and 1.
    for (int cy = inside.top() / chunk; cy <= inside.bottom() / chunk; ++cy) {
        for (int cx = inside.left() / chunk; cx <= inside.right() / chunk; ++cx) {
            forgetChunk(cy * columns + cx);
        }
    }
    ++m_pictureVersion;
}

int TileMap::drawnChunkCount() const
{
    return m_drawnChunks;
}

// Counts down only for a drawn chunk, so m_drawnChunks stays exact when called for a missing one.
// The picture version is left to the caller, as forgetting for space alone changes no pixel.
void TileMap::forgetChunk(qsizetype index)
{
    if (!m_chunks.at(index).isNull()) {
        m_chunks[index] = QImage();
        --m_drawnChunks;
    }
}

void TileMap::forgetOldChunks()
{
    while (m_drawnChunks > MaxDrawnChunks) {
        qsizetype oldest = -1;
        for (qsizetype i = 0; i < m_chunks.size(); ++i) {
            // Chunks shown in the current pass carry m_composeCount itself and are passed over.
            // One pass may therefore leave more than MaxDrawnChunks drawn; a later pass trims
            // them.
            if (!m_chunks.at(i).isNull() && m_chunkShown.at(i) < m_composeCount &&
                (oldest < 0 || m_chunkShown.at(i) < m_chunkShown.at(oldest))) {
                oldest = i;
            }
        }
        // Everything drawn belongs to this pass: keep it.
        if (oldest < 0) {
            return;
        }
        forgetChunk(oldest);
    }
}

// Clipped at the grid's edge: in a map 100 cells wide, chunk column 1 covers cells 64 to 99.
QRect TileMap::chunkCells(int column, int row) const
{
    return QRect(column * chunk, row * chunk, chunk, chunk) & rect();
}

// The cell must already be stored and lie inside the grid, for the new pixels are read back from
// rows(). Raising the version makes regionImage() build its kept result again.
void TileMap::patchCell(int x, int y, bool cached)
{
    if (m_chunks.isEmpty()) {
        return;
    }
    QImage& image = m_chunks[(y / chunk) * chunksAlong(m_width) + x / chunk];
    if (image.isNull()) {
        return;
    }
    ++m_pictureVersion;
    const int stride = int(image.bytesPerLine());
    // Cell (70, 3) lies in chunk column 1 at local column 6, so its block starts 24 lines down and
    // 48 bytes in, with one byte per pixel.
    uchar* out =
        image.bits() + qsizetype(y % chunk) * cellPixels * stride + (x % chunk) * cellPixels;
    const TileData& cell = rows().at(y).at(x);
    QImage tile;
    // An unset cell leaves tile null, which copyTile() turns into a blank block.
    if (cell.set && canDraw()) {
        tile = cached ? m_cache.image(
                            {cell.index, cell.paletteOffset, cell.rotate, cell.flip, cell.mirror})
                      : m_tileSet->image(cell.index, cell.rotate, cell.flip, cell.mirror,
                                         cell.paletteOffset);
    }
    copyTile(out, stride, tile);
}

// Expects compose() to have sized m_chunks and bound m_cache, and the slot to be missing, since
// the drawn count rises without a check.
void TileMap::drawChunk(int column, int row)
{
    const QRect cells = chunkCells(column, row);
    QImage image(cells.width() * cellPixels, cells.height() * cellPixels, QImage::Format_Indexed8);
    // A chunk that cannot be allocated stays missing: its cells show nothing.
    if (image.isNull()) {
        return;
    }
    image.fill(0);
    if (canDraw()) {
        const int stride = int(image.bytesPerLine());
        for (int y = cells.top(); y <= cells.bottom(); ++y) {
            const Row& cellRow = rows().at(y);
            uchar* out = image.bits() + qsizetype(y - cells.top()) * cellPixels * stride;
            for (int x = cells.left(); x <= cells.right(); ++x, out += cellPixels) {
                const TileData& cell = cellRow.at(x);
                if (cell.set) {
                    copyTile(out, stride,
                             m_cache.image({cell.index, cell.paletteOffset, cell.rotate, cell.flip,
                                            cell.mirror}));
                }
            }
        }
    }
    m_chunks[row * chunksAlong(m_width) + column] = image;
    ++m_drawnChunks;
}

QImage TileMap::compose(QRect cells)
{
    QImage part(cells.width() * cellPixels, cells.height() * cellPixels, QImage::Format_Indexed8);
    if (part.isNull()) {
        return part;
    }
    part.fill(0);
    const QRect inside = cells & rect();
    if (inside.isEmpty()) {
        return part;
    }
    if (!canDraw()) {
        if (!m_warnedBlank) {
            // Warns once until the next dropImage(), as a canvas may ask again at each repaint.
            qWarning("_tiles==nullptr");
            m_warnedBlank = true;
        }
        return part;
    }
    const int columns = chunksAlong(m_width);
    if (m_chunks.isEmpty()) {
        m_chunks.resize(qsizetype(columns) * chunksAlong(m_height));
        m_chunkShown.fill(0, m_chunks.size());
    }
    // The first pass is 1, above the 0 that m_chunkShown starts with, so a chunk's stamp equals
    // the count only if this pass showed it.
    ++m_composeCount;
    // Also empties the cache, so that the pass starts from the tile set's present images.
    m_cache.setTileSet(m_tileSet);
    const int stride = int(part.bytesPerLine());
    for (int cy = inside.top() / chunk; cy <= inside.bottom() / chunk; ++cy) {
        for (int cx = inside.left() / chunk; cx <= inside.right() / chunk; ++cx) {
            if (m_chunks.at(cy * columns + cx).isNull()) {
                drawChunk(cx, cy);
            }
            m_chunkShown[cy * columns + cx] = m_composeCount;
            const QImage& image = m_chunks.at(cy * columns + cx);
            if (image.isNull()) {
                continue;
            }
            const QRect own = chunkCells(cx, cy);
            const QRect shared = own & inside;
            const int bytes = shared.width() * cellPixels;
            // Offsets into the chunk and into the result differ. For cells 60 to 69, chunk 0 gives
            // cells 60 to 63 from byte 480 to byte 0, and chunk 1 gives 64 to 69 from byte 0 to
            // byte 32.
            const int inX = (shared.left() - own.left()) * cellPixels;
            const int outX = (shared.left() - cells.left()) * cellPixels;
            for (int py = 0; py < shared.height() * cellPixels; ++py) {
                const int inY = (shared.top() - own.top()) * cellPixels + py;
                const int outY = (shared.top() - cells.top()) * cellPixels + py;
                memcpy(part.bits() + qsizetype(outY) * stride + outX,
                       image.constScanLine(inY) + inX, size_t(bytes));
            }
        }
    }
    // Drawn tiles serve this pass only; kept, every tile exchange would walk them all.
    m_cache.setTileSet(m_tileSet);
    forgetOldChunks();
    return part;
}

QImage TileMap::render()
{
    // Forces every chunk to be drawn anew and also discards the region kept by regionImage().
    dropImage();
    QImage image = compose(rect());
    if (!image.isNull() && canDraw()) {
        image.setColorTable(m_tileSet->palette()->colorTable());
    }
    return image;
}

QImage TileMap::regionImage(QRect cells, int cellPixelsOnScreen, int transparentIndex)
{
    if (m_width < 1 || m_height < 1 || cells.isEmpty() || cellPixelsOnScreen < 1) {
        return {};
    }
    // A map without a palette has no colours: every entry counts as black.
    QList<QRgb> colours =
        canDraw() ? m_tileSet->palette()->colorTable() : QList<QRgb>(256, qRgb(0, 0, 0));
    colours.resize(256, qRgb(0, 0, 0));
    for (int i = 0; i < 256; ++i) {
        // With transparentIndex 3, entries 3, 19, 35 and so on up to 243 become transparent; -1
        // matches none.
        const int alpha = (i & 15) == transparentIndex ? 0 : 255;
        colours[i] = qRgba(qRed(colours.at(i)), qGreen(colours.at(i)), qBlue(colours.at(i)), alpha);
    }
    // Chunks hold colour indices only, so a palette change shows up in colours rather than in the
    // version; both must match before the kept image is reused.
    if (!m_region.image.isNull() && m_region.cells == cells &&
        m_region.cellPixels == cellPixelsOnScreen &&
        m_region.transparentIndex == transparentIndex && m_region.version == m_pictureVersion &&
        m_region.colours == colours) {
        return m_region.image;
    }
    // Computed in 64 bits so that a size beyond int is refused here instead of wrapping in the
    // casts below.
    const qint64 width = qint64(cells.width()) * cellPixelsOnScreen;
    const qint64 height = qint64(cells.height()) * cellPixelsOnScreen;
    if (width > INT_MAX || height > INT_MAX) {
        return {};
    }
    QImage image = compose(cells);
    if (!image.isNull() && cellPixelsOnScreen != cellPixels) {
        image = scaled(image, int(width), int(height));
    }
    if (image.isNull()) {
        return {};
    }
    image.setColorTable(colours);
    // compose() leaves m_pictureVersion unchanged, so the number stored here belongs to the pixels
    // just copied.
    m_region =
        Region{cells, cellPixelsOnScreen, transparentIndex, m_pictureVersion, colours, image};
    return image;
}
