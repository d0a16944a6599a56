#include "model/tile.h"

#include "model/nximage.h"

#include <cstring>

namespace {

constexpr int tableSize = 256;

QImage blankTile(const QList<QRgb>& colorTable)
{
    QImage image(Tile::Size, Tile::Size, QImage::Format_Indexed8);
    image.setColorTable(colorTable);
    image.fill(0);
    return image;
}

bool isTileShaped(const QImage& image)
{
    return image.format() == QImage::Format_Indexed8 && image.width() == Tile::Size &&
           image.height() == Tile::Size && image.colorCount() == tableSize;
}

// The image as an 8x8 Indexed8 tile with a full colour table, so that every later pixel
// access stays inside it. Grey images keep their values as indices (an indexed PNG with a
// grey-ramp table comes back as Grayscale8); other formats map to the nearest entry of
// `colorTable`.
QImage normalised(const QImage& image, const QList<QRgb>& colorTable)
{
    if (isTileShaped(image)) {
        return image;
    }
    QList<QRgb> table = colorTable;
    table.resize(tableSize, qRgb(0, 0, 0));
    QImage indexed = image;
    if (image.format() == QImage::Format_Indexed8) {
        table = image.colorTable();
        table.resize(tableSize, qRgb(0, 0, 0));
    } else if (image.format() != QImage::Format_Grayscale8 && !image.isNull()) {
        indexed = image.convertToFormat(QImage::Format_Indexed8, table);
    }

    QImage tile = blankTile(table);
    const int width = qMin(Tile::Size, indexed.width());
    const int height = qMin(Tile::Size, indexed.height());
    for (int y = 0; y < height; ++y) {
        std::memcpy(tile.scanLine(y), indexed.constScanLine(y), size_t(width));
    }
    return tile;
}

// One blank picture that new tiles share until each is first drawn on (QImage copies on
// write): a tile set of 512 tiles is built on every load and then given its pictures.
const QImage& sharedBlankTile()
{
    static const QImage blank = blankTile(QList<QRgb>(tableSize, qRgb(0, 0, 0)));
    return blank;
}

} // namespace

Tile::Tile(int offset, QObject* parent)
    : QObject(parent)
    , m_image(sharedBlankTile())
    , m_offset(offset)
{}

Tile::~Tile() = default;

void Tile::setImage(const QImage& image)
{
    m_image = normalised(image, m_image.colorTable());
}

void Tile::setColor(int index, const QColor& colour)
{
    if (index >= 0 && index < tableSize) {
        m_image.setColor(index, colour.rgb());
    }
}

void Tile::setAttribute(int flag, bool on)
{
    if (on) {
        m_attributes |= flag;
    } else {
        m_attributes &= ~flag;
    }
}

bool Tile::hasAttribute(int flag) const
{
    if (flag == TA_NONE) {
        return m_attributes == TA_NONE;
    }
    return (m_attributes & flag) == flag;
}

QImage Tile::pixels() const
{
    // The image may have been replaced through sourceImage().
    return normalised(m_image, m_image.colorTable());
}

QImage Tile::image(bool rotate, bool flip, bool mirror, int offset) const
{
    QImage banked = pixels();
    const quint64 bank = quint64((offset & 0x0F) << 4) * 0x0101010101010101ULL;
    for (int y = 0; y < Size; ++y) {
        // One 8-pixel row at a time: keep each low nibble, put the bank in the high one.
        uchar* line = banked.scanLine(y);
        quint64 row;
        std::memcpy(&row, line, sizeof row);
        row = (row & 0x0F0F0F0F0F0F0F0FULL) | bank;
        std::memcpy(line, &row, sizeof row);
    }
    return NxImage::transform(banked, rotate, flip, mirror);
}

QByteArray Tile::toNibbles() const
{
    const QImage source = pixels();
    QByteArray bytes;
    bytes.reserve(Size * Size / 2);
    for (int y = 0; y < Size; ++y) {
        const uchar* line = source.constScanLine(y);
        for (int x = 0; x < Size; x += 2) {
            bytes.append(char(((line[x] & 0x0F) << 4) | (line[x + 1] & 0x0F)));
        }
    }
    return bytes;
}

Tile* Tile::clone() const
{
    auto* tile = new Tile(m_offset);
    tile->m_image = m_image.copy();
    tile->m_attributes = m_attributes;
    tile->m_value = m_value;
    return tile;
}
