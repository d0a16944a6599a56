#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>

// One 8x8 tile: 8-bit indexed pixels that index the tile set's palette, a default palette
// offset (16-colour bank), attribute flags for the game and a free value.
//
// The image is always 8x8 Indexed8 with a 256-entry colour table; the table is kept in step
// with the palette by the tile set and never decides a pixel value.
class Tile : public QObject
{
    Q_OBJECT

public:
    enum Attribute {
        TA_NONE = 0x00,
        TA_TOPSOLID = 0x01,
        TA_LEFTSOLID = 0x02,
        TA_RIGHTSOLID = 0x04,
        TA_BOTTOMSOLID = 0x08,
        TA_SOLID = 0x0F,
        TA_DEADLY = 0x10,
        TA_COLLECTIBLE = 0x20,
        TA_LADDER = 0x40,
        TA_DOOR = 0x80,
    };

    static constexpr int Size = 8;

    explicit Tile(int offset = 1, QObject* parent = nullptr);
    ~Tile() override;

    // The tile's own image, for drawing into; keep it 8x8 Indexed8.
    QImage* sourceImage() { return &m_image; }
    // Takes a copy. Any other size or format is converted to Indexed8 (nearest entries of the
    // current colour table) and cropped or padded with 0 to 8x8.
    void setImage(const QImage& image);
    // Sets colour-table entry 0-255 to the colour's opaque form; other indices are ignored.
    void setColor(int index, const QColor& colour);

    int offset() const { return m_offset; }
    void setOffset(int offset) { m_offset = offset; }

    int attributes() const { return m_attributes; }
    void setAttributes(int attributes) { m_attributes = attributes; }
    void setAttribute(int flag, bool on);
    // Flag 0 asks whether no attribute is set; any other flag whether all its bits are set.
    bool hasAttribute(int flag) const;

    int value() const { return m_value; }

    // The tile drawn with palette bank `offset` (its low four bits replace each pixel's high
    // nibble) in the given orientation. The tile itself is unchanged.
    QImage image(bool rotate, bool flip, bool mirror, int offset) const;
    // 32 bytes, rows from the top, two pixels a byte with the left one in the high nibble.
    QByteArray toNibbles() const;
    // A parentless deep copy; the caller owns it.
    Tile* clone() const;

public slots:
    void setValue(int value) { m_value = value; }

private:
    QImage pixels() const;

    QImage m_image;
    int m_offset = 1;
    int m_attributes = TA_NONE;
    int m_value = 0;
};
