// The map's exchange files: the tile-map export and the block-map import.
#include "model/map.h"

#include "model/assetfile.h"
#include "model/nximage.h"
#include "model/tileset.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace {

// Block numbers are 16 bits wide, so no block file needs more than 65536 blocks of four words.
constexpr qint64 MaxBlockFileSize = 65536 * 4 * 2;

} // namespace

bool Map::exportToFolder(const QString& folder) const
{
    return exportTileMap(AssetFile::exportPath(folder, m_name, QStringLiteral("_tilemap.bin")));
}

bool Map::exportTileMap(const QString& path) const
{
    if (!m_tileLayer) {
        return false;
    }
    return AssetFile::write(path, m_tileLayer->toBytes());
}

// Block map (little-endian):
//   0     u8   width in cells (w)
//   1     u8   height in cells (h)
//   2...  ceil(h / 2) block rows, each ceil(w / 2) u16 block numbers followed by 256 - w
//         padding bytes (an even width gives 256-byte rows).
// Block file: u16 words; block b is words 4b..4b+3 = tiles of its top-left, top-right,
// bottom-left and bottom-right cell, each a signed tile index.
bool Map::importBlockMap(const QString& mapPath, const QString& blockPath)
{
    if (!m_tileLayer) {
        qWarning() << "_tileMap==nullptr";
        return false;
    }
    if (!m_tileSet || QFileInfo(blockPath).size() > MaxBlockFileSize) {
        return false;
    }
    const QList<quint16> words = NxImage::readWords(blockPath);

    QFile file(mapPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray header = file.read(2);
    if (header.size() != 2) {
        return false;
    }
    const int width = quint8(header.at(0));
    const int height = quint8(header.at(1));
    if (width == 0 || height == 0) {
        return false;
    }
    const int blocksPerRow = (width + 1) / 2;
    const int blockRows = (height + 1) / 2;
    const int stride = blocksPerRow * 2 + 256 - width;
    // The padding after the last row is not needed.
    const qint64 needed = qint64(blockRows - 1) * stride + blocksPerRow * 2;
    if (file.size() - 2 < needed) {
        return false;
    }
    const QByteArray body = file.read(needed);
    if (body.size() != needed) {
        return false;
    }

    // Decode and check everything before the map is touched.
    const int tileCount = m_tileSet->count();
    QList<TileMap::TileData> cells(qsizetype(width) * height);
    for (int row = 0; row < blockRows; ++row) {
        for (int column = 0; column < blocksPerRow; ++column) {
            const int at = row * stride + column * 2;
            const int block = quint8(body.at(at)) | (quint8(body.at(at + 1)) << 8);
            if (qsizetype(block) * 4 + 4 > words.size()) {
                return false;
            }
            for (int part = 0; part < 4; ++part) {
                const int x = column * 2 + (part & 1);
                const int y = row * 2 + (part >> 1);
                if (x >= width || y >= height) {
                    continue;
                }
                const int index = qint16(words.at(block * 4 + part));
                if (index < 0 || index >= tileCount) {
                    return false;
                }
                TileMap::TileData& cell = cells[qsizetype(y) * width + x];
                cell.index = index;
                cell.set = true;
            }
        }
    }

    resize(QSize(width, height), Qt::AlignLeft | Qt::AlignTop);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            m_tileLayer->setCell(QPoint(x, y), cells.at(qsizetype(y) * width + x));
        }
    }
    return true;
}
