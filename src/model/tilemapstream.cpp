// The byte forms of a tile map: the cell stream (project archive and clipboard) and the
// 2-byte Next form.

#include "model/tilemap.h"

#include "model/tileset.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

const QString TileMap::MimeType = QStringLiteral("brimlark-map-toNextData");

namespace {

// Cell stream, QDataStream defaults (big-endian):
//   qint32 height, qint32 width,
//   height x width cell records, rows top to bottom, columns left to right,
//   QUuid tile-set id (16 bytes, RFC 4122 order; null without a tile set).
// Cell record, 12 bytes:
//   0 qint32 index, 4 bool set, 5 qint32 paletteOffset, 9 bool rotate, 10 bool flip,
//   11 bool mirror.
constexpr qint64 headerSize = 8;
constexpr qint64 recordSize = 12;

void writeCell(QDataStream& out, const TileMap::TileData& cell)
{
    out << qint32(cell.index) << cell.set << qint32(cell.paletteOffset) << cell.rotate << cell.flip
        << cell.mirror;
}

TileMap::TileData readCell(QDataStream& in)
{
    qint32 index = 0;
    qint32 paletteOffset = 0;
    TileMap::TileData cell;
    in >> index >> cell.set >> paletteOffset >> cell.rotate >> cell.flip >> cell.mirror;
    cell.index = index;
    cell.paletteOffset = paletteOffset;
    return cell;
}

// Reads the header and checks it against the data: false for negative sizes, for more cells
// than a reader accepts, or when not every record is present. Streams come from files and
// from the clipboard of any program. An empty row or column counts as one cell, since a grid
// of no cells can still hold a huge number of empty rows, or one huge empty row.
bool readHeader(QDataStream& in, const QByteArray& data, int* width, int* height)
{
    qint32 h = 0;
    qint32 w = 0;
    in >> h >> w;
    if (in.status() != QDataStream::Ok || w < 0 || h < 0) {
        return false;
    }
    const qint64 cells = qint64(w) * qint64(h);
    const qint64 grid = qint64(qMax(w, 1)) * qint64(qMax(h, 1));
    if (grid > TileMap::MaxCells || data.size() < headerSize + cells * recordSize) {
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

} // namespace

QByteArray TileMap::writeRegion(QRect rect) const
{
    const int width = qMax(0, rect.width());
    const int height = qMax(0, rect.height());
    QByteArray bytes;
    bytes.reserve(headerSize + qint64(width) * height * recordSize + 16);
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(height) << qint32(width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            writeCell(out, cellAt(QPoint(rect.left() + x, rect.top() + y)));
        }
    }
    out << (m_tileSet ? m_tileSet->id() : QUuid());
    return bytes;
}

TileMap* TileMap::fromBytes(const QByteArray& data, QObject* parent)
{
    QDataStream in(data);
    int width = 0;
    int height = 0;
    if (!readHeader(in, data, &width, &height)) {
        return nullptr;
    }
    auto* map = new TileMap(width, height, parent);
    for (int y = 0; y < height; ++y) {
        Row& row = map->m_rows[y];
        for (int x = 0; x < width; ++x) {
            row[x] = readCell(in);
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
    QDataStream in(data);
    int width = 0;
    int height = 0;
    if (!readHeader(in, data, &width, &height)) {
        return {};
    }
    Clip clip;
    clip.size = QSize(width, height);
    clip.cells.reserve(qsizetype(width) * height);
    for (qsizetype i = 0; i < qsizetype(width) * height; ++i) {
        clip.cells.append(readCell(in));
    }
    in >> clip.tileSetId;
    return clip;
}

void TileMap::pasteMimeData(QPoint at, const QMimeData* mime)
{
    if (!mime || !mime->hasFormat(MimeType)) {
        return;
    }
    const QByteArray data = mime->data(MimeType);
    QDataStream in(data);
    int width = 0;
    int height = 0;
    if (!readHeader(in, data, &width, &height)) {
        return;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const TileData cell = readCell(in);
            const QPoint pos = at + QPoint(x, y);
            if (rect().contains(pos)) {
                m_rows[pos.y()][pos.x()] = cell;
            }
        }
    }
    dropImage();
}

// Next form, 2 bytes per cell, rows top to bottom, columns left to right:
//   byte 0: index bits 7-0
//   byte 1: bit 0 index bit 8, bit 1 rotate, bit 2 flip, bit 3 mirror, bits 7-4 palette offset
QByteArray TileMap::toBytes() const
{
    QByteArray bytes;
    bytes.reserve(qsizetype(m_width) * m_height * 2);
    for (const Row& row : m_rows) {
        for (const TileData& cell : row) {
            bytes.append(char(cell.index & 0xFF));
            bytes.append(char(((cell.index >> 8) & 0x01) | (cell.rotate ? 0x02 : 0) |
                              (cell.flip ? 0x04 : 0) | (cell.mirror ? 0x08 : 0) |
                              ((cell.paletteOffset & 0x0F) << 4)));
        }
    }
    return bytes;
}
