#pragma once

#include "model/brimlark.h"
#include "model/tileimagecache.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QUuid>

class QMimeData;
class TileSet;

// A rectangular grid of map cells, each naming a tile of the bound tile set and how it is
// drawn, with an 8-bit indexed picture of the grid (8 x 8 pixels per cell). The picture is kept
// in chunks of ChunkCells x ChunkCells cells, each drawn when a request first needs it, so a
// large map costs only what is shown; edits patch the chunks already drawn and never draw a
// missing one. Positions and rectangles are in cells unless said otherwise. Cell edits are
// silent: only setState and swapTiles emit tilesChanged.
class TileMap : public QObject
{
    Q_OBJECT

public:
    struct TileData
    {
        int index = 0;
        bool rotate = false;
        bool flip = false;
        bool mirror = false;
        int paletteOffset = 0;
        bool set = false;

        bool operator==(const TileData& other) const
        {
            return index == other.index && rotate == other.rotate && flip == other.flip &&
                   mirror == other.mirror && paletteOffset == other.paletteOffset &&
                   set == other.set;
        }
        bool operator!=(const TileData& other) const { return !(*this == other); }
    };

    // Rows from the top, each a row of cells from the left. Implicitly shared: a copy costs
    // nothing until a row changes, and a changed cell copies only its row.
    using Row = QList<TileData>;
    using Rows = QList<Row>;

    // Clipboard content: the tile-set id the cells refer to, the clip's size (invalid, -1 x -1,
    // when there is none) and its cells row by row.
    struct Clip
    {
        QUuid tileSetId;
        QSize size{-1, -1};
        QList<TileData> cells;
    };

    static const QString MimeType;
    // Readers refuse streams of more cells than this.
    static constexpr int MaxCells = 16777216;
    static constexpr int ChunkCells = 64;
    // Drawn chunks kept at most (64 MiB); beyond it the least recently shown are forgotten.
    static constexpr int MaxDrawnChunks = 256;

    explicit TileMap(int width = 40, int height = 32, QObject* parent = nullptr);

    QUuid id() const { return m_id; }
    QRect rect() const { return QRect(0, 0, m_width, m_height); }
    QSize size() const { return QSize(m_width, m_height); }
    Rows cells() const { return rows(); }
    TileData cellAt(QPoint pos) const;
    // False when the position is outside or the cell is unchanged.
    bool setCell(QPoint pos, const TileData& cell);
    void fillRect(QRect rect, int index, bool rotate, bool flip, bool mirror, bool set);

    void addColumn(Brimlark::Position side);
    void addRow(Brimlark::Position side);
    void removeColumn(Brimlark::Position side);
    void removeRow(Brimlark::Position side);
    // Returns how far, in cells, the kept content moved.
    QPoint resize(QSize newSize, Qt::Alignment anchor);
    void setState(const Rows& rows);

    // Renumbers tile indices after |delta| tiles were inserted (delta > 0) at position, or the
    // tile at position was deleted (delta < 0).
    void shiftTiles(int position, int delta);
    void swapTiles(int first, int second);
    void updateOffsets();
    void setTileSet(QPointer<TileSet> tileSet);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // The picture of the whole grid with the palette's colours, every chunk drawn anew. Blank,
    // without a colour table, when there is no tile set or palette; null when it cannot be
    // allocated.
    QImage render();
    // The cells' part of the picture scaled to cellPixels per cell; colour entries whose low
    // four bits equal transparentIndex get alpha 0, all others alpha 255. Cells outside the grid
    // show index 0. The last result is kept and handed out again while nothing it shows changed.
    QImage regionImage(QRect cells, int cellPixels, int transparentIndex);
    // How many chunks of the picture are drawn now.
    int drawnChunkCount() const;

    // The cell stream and the Next form (tilemapstream.cpp).
    QByteArray writeRegion(QRect rect) const;
    // Null when the stream's header does not fit its data.
    static TileMap* fromBytes(const QByteArray& data, QObject* parent);
    QMimeData* toMimeData(QRect rect) const;
    static Clip fromMimeData(const QMimeData* mime);
    void pasteMimeData(QPoint at, const QMimeData* mime);
    // The 2-byte Next form of every cell.
    QByteArray toBytes() const;

signals:
    void tilesChanged();

private:
    // The cells, with every pending tile exchange written in: read through rows(), change
    // through editRows().
    const Rows& rows() const;
    Rows& editRows();
    void applyExchanges() const;
    void countUses();

    // The picture (tilemappicture.cpp).
    bool canDraw() const;
    // Forgets every chunk; each is drawn again when next needed.
    void dropImage();
    // Forgets the chunks that hold any of the cells.
    void dropChunks(QRect cells);
    // Redraws one cell in its chunk when that chunk is drawn; with cached, through m_cache,
    // which the caller clears after the batch.
    void patchCell(int x, int y, bool cached = false);
    // The cells at 8 pixels per cell, without a colour table, drawing the missing chunks.
    QImage compose(QRect cells);
    void drawChunk(int column, int row);
    void forgetChunk(qsizetype index);
    // Forgets the chunks shown longest ago, none of this pass, until at most MaxDrawnChunks stay.
    void forgetOldChunks();
    QRect chunkCells(int column, int row) const;
    // Applies change to every cell, copying only the rows it alters; true when any cell changed.
    template <typename Change> bool changeCells(Change change);

    QUuid m_id = QUuid::createUuid();
    int m_width = 0;
    int m_height = 0;
    // The stored cells; tile exchanges may still be pending for them.
    mutable Rows m_grid;
    // Tile exchanges not yet written into the cells, for the indices they change: stored index
    // to the index it now stands for, and back. A long tile move is hundreds of neighbour
    // exchanges; the cells take them all in one pass on their next access.
    mutable QHash<int, int> m_exchanged;
    mutable QHash<int, int> m_exchangedFrom;
    // How many cells use each index, while m_usesValid: an exchange of two unused indices
    // changes nothing and costs nothing.
    QHash<int, int> m_uses;
    bool m_usesValid = false;
    QPointer<TileSet> m_tileSet;
    // Row-major chunks, null while not drawn (or not allocatable); empty after dropImage.
    QList<QImage> m_chunks;
    // When each chunk was last shown, counted in compose passes.
    QList<quint64> m_chunkShown;
    quint64 m_composeCount = 0;
    int m_drawnChunks = 0;
    // Counts every change of the picture, so that a kept region knows when it is stale.
    quint64 m_pictureVersion = 0;
    bool m_warnedBlank = false;
    struct Region
    {
        QRect cells;
        int cellPixels = 0;
        int transparentIndex = -1;
        quint64 version = 0;
        QList<QRgb> colours;
        QImage image;
    };
    Region m_region;
    TileImageCache m_cache;
    bool m_visible = true;
};

Q_DECLARE_METATYPE(TileMap::TileData)
