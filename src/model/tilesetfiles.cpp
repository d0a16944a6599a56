// The byte formats a tile set is exchanged in: Next tile data, blocks, attribute listings and
// bytes, the PNG strip of the project archive, ZX Spectrum fonts and single images.

#include "model/tileset.h"

#include "model/assetfile.h"
#include "model/nximage.h"
#include "model/tile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

// Next tile data: 32 bytes per tile, tile 0 first; rows top to bottom, four bytes per row,
// each byte two pixels with the left one in the high nibble (low four bits of each pixel).
QByteArray TileSet::nxtData() const
{
    QByteArray bytes;
    bytes.reserve(m_tiles.size() * 32);
    for (const Tile* tile : m_tiles) {
        bytes.append(tile->toNibbles());
    }
    return bytes;
}

bool TileSet::exportNxt(const QString& fileName) const
{
    return AssetFile::write(fileName, nxtData());
}

bool TileSet::exportToFolder(const QString& directory) const
{
    return AssetFile::write(AssetFile::exportPath(directory, m_name, QStringLiteral("_tiles.nxt")),
                            nxtData());
}

bool TileSet::importNxt(QString filename)
{
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Only whole tiles that fit the set are read; the rest of the file is ignored.
    const QByteArray bytes = file.read(qint64(m_tiles.size()) * 32);
    const int tiles = int(bytes.size() / 32);
    for (int i = 0; i < tiles; ++i) {
        QImage image = blankImage();
        const uchar* in = reinterpret_cast<const uchar*>(bytes.constData()) + i * 32;
        for (int y = 0; y < 8; ++y) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < 8; x += 2) {
                const uchar pair = *in++;
                line[x] = pair >> 4;
                line[x + 1] = pair & 0x0F;
            }
        }
        m_tiles.at(i)->setOffset(0);
        m_tiles.at(i)->setImage(image);
    }
    return true;
}

// Blocks: 64 bytes per tile of the range, rows top to bottom, pixels left to right, each
// byte (palette offset & 0x0F) << 4 | (pixel & 0x0F). With rotate each tile is transposed.
QByteArray TileSet::blockData(int first, int last, bool rotate) const
{
    const int start = qMax(first, 1) - 1;
    const int end = qMin(last, count());
    QByteArray bytes;
    for (int i = start; i < end; ++i) {
        const Tile* tile = m_tiles.at(i);
        const QImage image = tile->image(rotate, false, rotate, tile->offset());
        for (int y = 0; y < 8; ++y) {
            bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), 8);
        }
    }
    return bytes;
}

bool TileSet::exportBlocks(const QString& fileName, int first, int last, bool rotate) const
{
    return AssetFile::write(fileName, blockData(first, last, rotate));
}

// Attribute listing: the constant block of flag names, then "\tdb\t" lines of up to sixteen
// "$hh" values (lower-case hex of the attribute byte) separated by ",".
QByteArray TileSet::attributeListing() const
{
    QByteArray text("\tTA_NONE        = $00\n"
                    "\tTA_TOPSOLID    = $01\n"
                    "\tTA_LEFTSOLID   = $02\n"
                    "\tTA_RIGHTSOLID  = $04\n"
                    "\tTA_BOTTOMSOLID = $08\n"
                    "\tTA_SOLID       = $0F\n"
                    "\tTA_DEADLY      = $10\n"
                    "\tTA_COLLECTIBLE = $20\n"
                    "\tTA_LADDER      = $40\n"
                    "\tTA_DOOR        = $80\n");
    for (int i = 0; i < m_tiles.size(); ++i) {
        text.append(i % 16 == 0 ? "\tdb\t" : ",");
        text.append('$');
        text.append(
            QByteArray::number(m_tiles.at(i)->attributes() & 0xFF, 16).rightJustified(2, '0'));
        if (i % 16 == 15 || i == m_tiles.size() - 1) {
            text.append('\n');
        }
    }
    return text;
}

bool TileSet::exportAttributesAsm(const QString& fileName) const
{
    return AssetFile::write(fileName, attributeListing());
}

// Attribute bytes: one byte per tile, the low 8 bits of its attribute flags.
QByteArray TileSet::attributeBytes() const
{
    QByteArray bytes;
    bytes.reserve(m_tiles.size());
    for (const Tile* tile : m_tiles) {
        bytes.append(char(tile->attributes() & 0xFF));
    }
    return bytes;
}

bool TileSet::exportAttributes(const QString& fileName) const
{
    return AssetFile::write(fileName, attributeBytes());
}

// PNG strip: an 8-bit indexed image 8 pixels wide and 8 x count high, tile k in rows 8k to
// 8k + 7, all 8 bits of each pixel. A set without tiles has no strip: the empty array.
QByteArray TileSet::toPng(Palette* palette) const
{
    if (m_tiles.isEmpty()) {
        return {};
    }
    QImage strip(8, 8 * count(), QImage::Format_Indexed8);
    if (strip.isNull()) {
        return {};
    }
    strip.setColorTable(palette ? palette->colorTable() : QList<QRgb>(256, 0));
    for (int k = 0; k < m_tiles.size(); ++k) {
        const QImage* image = m_tiles.at(k)->sourceImage();
        for (int y = 0; y < 8; ++y) {
            memcpy(strip.scanLine(8 * k + y), image->constScanLine(y), 8);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!strip.save(&buffer, "PNG")) {
        return {};
    }
    return bytes;
}

bool TileSet::fromPng(const QByteArray& data)
{
    if (m_tiles.isEmpty()) {
        return data.isEmpty();
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The header gives the size before anything is decoded.
    if (reader.size() != QSize(8, 8 * count())) {
        return false;
    }
    const QImage strip = reader.read();
    if (strip.size() != QSize(8, 8 * count()) || strip.format() != QImage::Format_Indexed8) {
        return false;
    }
    // A short PNG palette is padded so that every pixel value has an entry.
    QList<QRgb> table = strip.colorTable();
    while (table.size() < 256) {
        table.append(qRgb(0, 0, 0));
    }
    // Each tile copies one picture that already holds the table, instead of setting (and
    // scanning) the same 256 entries once per tile.
    QImage blank(8, 8, QImage::Format_Indexed8);
    blank.setColorTable(table);
    for (int k = 0; k < m_tiles.size(); ++k) {
        QImage image = blank.copy();
        for (int y = 0; y < 8; ++y) {
            memcpy(image.scanLine(y), strip.constScanLine(8 * k + y), 8);
        }
        m_tiles.at(k)->setImage(image);
    }
    return true;
}

// ZX font data: 8-byte characters; byte y is pixel row y, bit 7 the leftmost pixel.
bool TileSet::importZXFont(int index, int foreIndex, int backIndex, int offset, QString filename)
{
    if (index < 0) {
        return false;
    }
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Read a character at a time: a file far larger than the set costs nothing.
    for (int t = index; !file.atEnd(); ++t) {
        if (t >= count()) {
            return true;
        }
        const QByteArray character = file.read(8);
        if (character.size() < 8) {
            return false;
        }
        QImage image = blankImage();
        for (int y = 0; y < 8; ++y) {
            const uchar row = uchar(character.at(y));
            uchar* line = image.scanLine(y);
            for (int x = 0; x < 8; ++x) {
                line[x] = uchar((row & (0x80 >> x)) != 0 ? foreIndex : backIndex);
            }
        }
        m_tiles.at(t)->setOffset(offset);
        m_tiles.at(t)->setImage(image);
        emit tileChanged(t);
    }
    return true;
}

void TileSet::importImage(int index, QImage image, int offset)
{
    if (!contains(index)) {
        return;
    }
    // A tile keeps the top-left 8x8 pixels of a larger image and pads a smaller one with 0, as
    // Tile::setImage does; cropping first spares quantising pixels that would be dropped.
    const QImage cropped = image.copy(0, 0, qMin(8, image.width()), qMin(8, image.height()));
    // Without a palette the image is matched to 256 opaque black entries.
    Palette blank;
    NxImage snapped;
    snapped.setImage(cropped);
    const QImage quantised = snapped.quantise(m_palette ? m_palette : QPointer<Palette>(&blank));
    m_tiles.at(index)->setOffset(offset);
    m_tiles.at(index)->setImage(quantised.isNull() ? blankImage() : quantised);
    emit tileChanged(index);
}
