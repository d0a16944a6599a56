/*
 * Round-trips tile and sprite drags through QMimeData, checking the exact bytes as well as the
 * values read back, then hands the readers short, null and foreign data, which they must refuse.
 */
#include "editors/pixel/dragformats.h"

#include <QMimeData>
#include <QTest>

#include <memory>

class TestDragFormats : public QObject
{
    Q_OBJECT

private slots:
    void tileDragHoldsIndexAndOffsetBigEndian()
    {
        std::unique_ptr<QMimeData> data(DragFormats::tileMimeData(5, 3));
        QCOMPARE(data->formats(), QStringList{"brimlark/tile-drag-anim"});
        // Two 32-bit integers, index first and palette offset second, so 5 and 3 take eight bytes.
        QCOMPARE(data->data("brimlark/tile-drag-anim").toHex(' '),
                 QByteArray("00 00 00 05 00 00 00 03"));
        DragFormats::TileDrag drag;
        QVERIFY(DragFormats::readTile(data.get(), drag));
        QCOMPARE(drag.index, 5);
        QCOMPARE(drag.paletteOffset, 3);
    }

    void spriteDragHoldsIndexBigEndian()
    {
        std::unique_ptr<QMimeData> data(DragFormats::spriteMimeData(3));
        QCOMPARE(data->formats(), QStringList{"brimlark/sprite-drag-anim"});
        QCOMPARE(data->data("brimlark/sprite-drag-anim").toHex(' '), QByteArray("00 00 00 03"));
        qint32 index = -1;
        QVERIFY(DragFormats::readSprite(data.get(), index));
        QCOMPARE(index, 3);
    }

    void readersRefuseOtherOrShortData()
    {
        QMimeData shortTile;
        shortTile.setData("brimlark/tile-drag-anim", QByteArray::fromHex("00000005"));
        // Starts with known values so that a partial read is noticed: four bytes hold an index but
        // no offset, and index must still be 7 afterwards.
        DragFormats::TileDrag drag{7, 2};
        QVERIFY(!DragFormats::readTile(&shortTile, drag));
        QCOMPARE(drag.index, 7);
        QVERIFY(!DragFormats::readTile(nullptr, drag));

        std::unique_ptr<QMimeData> tile(DragFormats::tileMimeData(1, 0));
        qint32 index = 9;
        // Tile data must not pass for a sprite, and the old index survives the refusal.
        QVERIFY(!DragFormats::readSprite(tile.get(), index));
        QCOMPARE(index, 9);
    }
};

QTEST_GUILESS_MAIN(TestDragFormats)
#include "tst_dragformats.moc"
