#pragma once

#include <QBitArray>
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>

// Cuts an image, snapped to Next colours, into square cells and keeps the unique ones: 8 x 8
// tiles matched in all eight orientations, their colours packed into 16 banks of 16, or sprites.
// Built for one import: construct, slice, read the results.
class ImageSlicer : public QObject
{
    Q_OBJECT

public:
    // The unique tile a cell shows and the orientation (bit 0 flip, bit 1 mirror, bit 2 rotate)
    // in which that tile reproduces the cell.
    struct CellEntry
    {
        int index = 0;
        int variant = 0;

        bool operator==(const CellEntry& other) const
        {
            return index == other.index && variant == other.variant;
        }
    };

    explicit ImageSlicer(const QImage& image);

    // The number of unique tiles, or -1 when the image cannot be imported as tiles: its colours
    // do not fit into the 16 banks (the results stay readable, the failing tile and those after
    // it keep bank 0), or it has more than 256 colours (then the grid is empty).
    int sliceTiles();
    // Sprites on a grid of size-pixel steps, cut 16 x 16; the number of unique sprites, or -1
    // for a size below 1 (nothing changes) or an image of more than 256 colours.
    int sliceSprites(int size);

    QSize size() const { return QSize(m_columns, m_rows); }
    int cellCount() const { return m_columns * m_rows; }
    // One entry per cell, rows from the top, cells from the left.
    QList<CellEntry> cells() const { return m_cells; }
    // The 256 colours of the indexed source.
    QList<QRgb> colorTable() const { return m_colorTable; }
    // The 16 banks' colours, bank 0 first: 256 entries.
    QList<QRgb> palette() const;
    // Outside the unique tiles: a null image, and bank 0.
    QImage tileImage(int n) const;
    int tileOffset(int n) const;
    // After packing, the pixels are palette() indices: bank in the high nibble, slot in the low.
    QImage tileImageWithOffset(int n) const;

signals:
    void processed(int progress);

private:
    struct UniqueTile
    {
        QImage image;
        int bank = 0;
        QByteArray pixels; // as cut, variant 0
    };

    struct Bank
    {
        QBitArray used{16};
        QList<QRgb> colours = QList<QRgb>(16, qRgb(0, 0, 0));

        int newColours(const QList<QRgb>& colours) const;
        int addColour(QRgb colour);
    };

    void reset();
    bool slice(int cellSize, bool matchOrientations);
    static int variantOf(const QByteArray& orientations, const QByteArray& tile);
    bool packBanks();
    bool packTile(UniqueTile& tile);

    // The least orientation of each unique tile -> the tile.
    QHash<QByteArray, int> m_hashes;
    QImage m_source;
    int m_columns = 0;
    int m_rows = 0;
    QList<UniqueTile> m_tiles;
    QList<Bank> m_banks = QList<Bank>(16); // bank b is palette entries 16b to 16b + 15
    QList<CellEntry> m_cells;
    QList<QRgb> m_colorTable;
};
