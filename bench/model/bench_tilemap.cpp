/*
 * Times drawing, editing and serialising one map, filled once before the tests and then shared by
 * them. The edit tests leave their changes in it; every cell still holds one of the 64 mixes, and
 * the sizes checked later depend only on the map's dimensions.
 */
#include "model/palette.h"
#include "model/tilemap.h"
#include "model/tileset.h"

#include <QMimeData>
#include <QTest>

// Rendering, patching and the byte forms of a 256 x 256 map that uses 64 tile, offset and
// orientation mixes.
class BenchTileMap : public QObject
{
    Q_OBJECT

private:
    static constexpr int side = 256;

    // Members are destroyed in reverse order, so the map goes before the tile set it was given,
    // and that before its palette.
    Palette m_palette;
    TileSet m_tiles{16};
    TileMap m_map{side, side};

    // One of 64 mixes: 8 tiles in 8 orientations.
    static TileMap::TileData mix(int n)
    {
        // The low three bits pick both tile and offset, the next three the orientation: n = 77
        // gives k = 13, tile 5 at offset 5, rotated only. n must not be negative.
        const int k = n % 64;
        return TileMap::TileData{k % 8, (k & 8) != 0, (k & 16) != 0, (k & 32) != 0, k % 8, true};
    }
    // The next mix after a cell's, so that every write changes the cell.
    static TileMap::TileData next(const TileMap::TileData& cell)
    {
        // Rebuilds k from the cell and adds one; the offset is left out as it equals the index. k
        // = 63 gives 64, which wraps to mix 0.
        return mix(cell.index + (cell.rotate ? 8 : 0) + (cell.flip ? 16 : 0) +
                   (cell.mirror ? 32 : 0) + 1);
    }

private slots:
    void initTestCase()
    {
        m_palette.setStandardNext();
        m_tiles.setPalette(&m_palette);
        for (int i = 0; i < m_tiles.count(); ++i) {
            QImage* image = m_tiles.tileImage(i);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    image->setPixel(x, y, uint((i * 7 + x + y * 3) & 0x0F));
                }
            }
        }
        m_map.setTileSet(&m_tiles);
        TileMap::Rows rows(side, TileMap::Row(side));
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                rows[y][x] = mix(x * 5 + y * 3);
            }
        }
        m_map.setState(rows);
    }

    void render()
    {
        QImage image;
        QBENCHMARK
        {
            image = m_map.render();
        }
        QCOMPARE(image.size(), QSize(side * 8, side * 8));
    }

    void setCellPatchesMapImage()
    {
        // Draws the cached picture now, or the first timed edit would pay for drawing the whole
        // map.
        m_map.render();
        int n = 0;
        QBENCHMARK
        {
            const QPoint pos((n * 37) % side, (n * 91) % side);
            QVERIFY(m_map.setCell(pos, next(m_map.cellAt(pos))));
            ++n;
        }
    }

    void snapshotThenSetCell()
    {
        m_map.render();
        int n = 0;
        // The copy in `before` shares the cells until the write, so each edit also pays for
        // detaching them.
        QBENCHMARK
        {
            const TileMap::Rows before = m_map.cells();
            const QPoint pos((n * 37) % side, (n * 91) % side);
            QVERIFY(m_map.setCell(pos, next(m_map.cellAt(pos))));
            ++n;
        }
    }

    // The project reader's part of loading a map.
    void readCellStream()
    {
        const QByteArray stream = m_map.writeRegion(m_map.rect());
        // The caller owns the returned map, so freeing it is timed too.
        QBENCHMARK
        {
            delete TileMap::fromBytes(stream, nullptr);
        }
    }

    void writeCellStream()
    {
        QByteArray stream;
        QBENCHMARK
        {
            stream = m_map.writeRegion(m_map.rect());
        }
        QCOMPARE(stream.size(), 8 + side * side * 12 + 16);
    }

    void pasteCellStream()
    {
        QMimeData mime;
        mime.setData(TileMap::MimeType, m_map.writeRegion(QRect(0, 0, side, side)));
        // Pastes the map's own cells over themselves, so each pass starts from the same content.
        QBENCHMARK
        {
            m_map.pasteMimeData(QPoint(0, 0), &mime);
        }
    }

    void readClip()
    {
        QMimeData mime;
        mime.setData(TileMap::MimeType, m_map.writeRegion(QRect(0, 0, side, side)));
        QBENCHMARK
        {
            QCOMPARE(TileMap::fromMimeData(&mime).cells.size(), side * side);
        }
    }

    void writeNextForm()
    {
        QByteArray bytes;
        QBENCHMARK
        {
            bytes = m_map.toBytes();
        }
        QCOMPARE(bytes.size(), side * side * 2);
    }
};

QTEST_GUILESS_MAIN(BenchTileMap)
#include "bench_tilemap.moc"
