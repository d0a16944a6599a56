// The byte forms of a tile map: the cell stream (project archive and clipboard)
// and the 2-byte Next form.

#include "model/tilemap.h"

#include "model/tileset.h"

#include <QMimeData>

#include <cstring>

const QString TileMap::MimeType = QStringLiteral("brimlark-map-toNextData");

namespace {

// Cell stream, QDataStream defaults (big-endian):
//   qint32 height, qint32 width,
//   height x width cell records, rows top to bottom, columns left to right,
//   QUuid tile-set id (16 bytes, RFC 4122 order; null without a tile set).
// Cell record, 12 bytes:
//   0 qint32 index, 4 bool set, 5 qint32 paletteOffset, 9 bool rotate, 10 bool
//   flip, 11 bool mirror.
// Records are read and written straight from and to the bytes: a data stream
// costs a virtual device read per field, which made loading a large map take
// most of a second.
constexpr qint64 headerSize = 8;
constexpr qint64 recordSize = 12;
constexpr qint64 idSize = 16;
// The longest side of a map.
constexpr qint32 MaxEmptySide = 9999;

qint32 readInt(const uchar* in)
{
    return qint32(quint32(in[0]) << 24 | quint32(in[1]) << 16 | quint32(in[2]) << 8 |
                  quint32(in[3]));
}

uchar* writeInt(uchar* out, qint32 value)
{
    const auto v = quint32(value);
    out[0] = uchar(v >> 24);
    out[1] = uchar(v >> 16);
    out[2] = uchar(v >> 8);
    out[3] = uchar(v);
    return out + 4;
}

// Any non-zero byte is true, as a data stream reads it.
TileMap::TileData readCell(const uchar* in)
{
    TileMap::TileData cell;
    cell.index = readInt(in);
    cell.set = in[4] != 0;
    cell.paletteOffset = readInt(in + 5);
    cell.rotate = in[9] != 0;
    cell.flip = in[10] != 0;
    cell.mirror = in[11] != 0;
    return cell;
}

uchar* writeCell(uchar* out, const TileMap::TileData& cell)
{
    out = writeInt(out, cell.index);
    *out++ = cell.set ? 1 : 0;
    out = writeInt(out, cell.paletteOffset);
    *out++ = cell.rotate ? 1 : 0;
    *out++ = cell.flip ? 1 : 0;
    *out++ = cell.mirror ? 1 : 0;
    return out;
}

// A checked cell stream: its size and where its records start.
struct Stream
{
    int width = 0;
    int height = 0;
    const uchar* records = nullptr;
};

// Checks the header against the data: false for negative sizes, for an empty
// side with a side longer than a map's, for more cells than a reader accepts, or
// when not every record is present. Streams come from
// files and from the clipboard of any program. An empty row or column counts as
// one cell, since a grid of no cells can still hold a huge number of empty
// rows, or one huge empty row.
bool readHeader(const QByteArray& data, Stream* stream)
{
    if (data.size() < headerSize) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qint32 h = readInt(bytes);
    const qint32 w = readInt(bytes + 4);
    // A grid of no cells still costs a list per row, and a reader builds its one row at the
    // full width: an empty side goes only with a side a map can have.
    if (w < 0 || h < 0 || (w == 0 && h > MaxEmptySide) || (h == 0 && w > MaxEmptySide)) {
        return false;
    }
    const qint64 cells = qint64(w) * qint64(h);
    const qint64 grid = qint64(qMax(w, 1)) * qint64(qMax(h, 1));
    if (grid > TileMap::MaxCells || data.size() < headerSize + cells * recordSize) {
        return false;
    }
    stream->width = w;
    stream->height = h;
    stream->records = bytes + headerSize;
    return true;
}

} // namespace

QByteArray TileMap::writeRegion(QRect rect) const
{
    const int width = qMax(0, rect.width());
    const int height = qMax(0, rect.height());
    QByteArray bytes(headerSize + qint64(width) * height * recordSize + idSize, Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(bytes.data());
    out = writeInt(out, height);
    out = writeInt(out, width);
    const TileData zero;
    for (int y = rect.top(); y < rect.top() + height; ++y) {
        const Row* row = y >= 0 && y < m_height ? &rows().at(y) : nullptr;
        for (int x = rect.left(); x < rect.left() + width; ++x) {
            out = writeCell(out, row && x >= 0 && x < m_width ? row->at(x) : zero);
        }
    }
    const QByteArray id = (m_tileSet ? m_tileSet->id() : QUuid()).toRfc4122();
    memcpy(out, id.constData(), idSize);
    return bytes;
}

TileMap* TileMap::fromBytes(const QByteArray& data, QObject* parent)
{
    Stream stream;
    if (!readHeader(data, &stream)) {
        return nullptr;
    }
    auto* map = new TileMap(stream.width, stream.height, parent);
    const uchar* in = stream.records;
    for (Row& row : map->editRows()) {
        // The new map's rows share one zero row: detach each once and fill it in
        // place.
        TileData* cells = row.data();
        for (int x = 0; x < stream.width; ++x, in += recordSize) {
            cells[x] = readCell(in);
        }
    }
    return map;
}

QMimeData* TileMap::toMimeData(QRect rect) const
{
    auto* mime = new QMimeData;
    mime->setData(MimeType, writeRegion(rect));
    return mime;
}

TileMap::Clip TileMap::fromMimeData(const QMimeData* mime)
{
    if (!mime || !mime->hasFormat(MimeType)) {
        return {};
    }
    const QByteArray data = mime->data(MimeType);
    Stream stream;
    if (!readHeader(data, &stream)) {
        return {};
    }
    Clip clip;
    clip.size = QSize(stream.width, stream.height);
    const qsizetype cells = qsizetype(stream.width) * stream.height;
    clip.cells.reserve(cells);
    const uchar* in = stream.records;
    for (qsizetype i = 0; i < cells; ++i, in += recordSize) {
        clip.cells.append(readCell(in));
    }
    // A missing or cut-short id leaves the null id.
    const qint64 idAt = headerSize + cells * recordSize;
    if (data.size() >= idAt + idSize) {
        clip.tileSetId = QUuid::fromRfc4122(QByteArrayView(data.constData() + idAt, idSize));
    }
    return clip;
}

void TileMap::pasteMimeData(QPoint at, const QMimeData* mime)
{
    if (!mime || !mime->hasFormat(MimeType)) {
        return;
    }
    const QByteArray data = mime->data(MimeType);
    Stream stream;
    if (!readHeader(data, &stream)) {
        return;
    }
    // Only the records that land inside the grid are decoded.
    const QRect target = QRect(at, QSize(stream.width, stream.height)) & rect();
    // A small paste patches the picture cell by cell; a large one has its chunks drawn again
    // when next shown.
    const bool patch = qint64(target.width()) * target.height() <= ChunkCells;
    for (int y = target.top(); y <= target.bottom(); ++y) {
        Row& row = editRows()[y];
        const uchar* in =
            stream.records +
            (qint64(y - at.y()) * stream.width + (target.left() - at.x())) * recordSize;
        for (int x = target.left(); x <= target.right(); ++x, in += recordSize) {
            const TileData cell = readCell(in);
            if (row.at(x) != cell) {
                row[x] = cell;
                if (patch) {
                    patchCell(x, y);
                }
            }
        }
    }
    if (!patch) {
        dropChunks(target);
    }
}

// Next form, 2 bytes per cell, rows top to bottom, columns left to right:
//   byte 0: index bits 7-0
//   byte 1: bit 0 index bit 8, bit 1 rotate, bit 2 flip, bit 3 mirror, bits 7-4
//   palette offset
QByteArray TileMap::toBytes() const
{
    qsizetype cells = 0;
    for (const Row& row : rows()) {
        cells += row.size();
    }
    QByteArray bytes(cells * 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(bytes.data());
    for (const Row& row : rows()) {
        for (const TileData& cell : row) {
            *out++ = uchar(cell.index & 0xFF);
            *out++ = uchar(((cell.index >> 8) & 0x01) | (cell.rotate ? 0x02 : 0) |
                           (cell.flip ? 0x04 : 0) | (cell.mirror ? 0x08 : 0) |
                           ((cell.paletteOffset & 0x0F) << 4));
        }
    }
    return bytes;
}
