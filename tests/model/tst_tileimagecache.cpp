/*
 * Checks that TileImageCache draws a tile once for each combination of index, offset, rotate, flip
 * and mirror, and that it drops or moves its images at the right moments. The tests bind a
 * TileSet, ask for images and compare them by identity; two drawings with equal pixels still count
 * as different.
 */
#include "model/tileimagecache.h"
#include "model/tileset.h"

#include <QTest>

// A drawing by the tile set is a new image; an image served from the cache shares the stored
// one, so cacheKey() tells the two apart.
class TestTileImageCache : public QObject
{
    Q_OBJECT

private slots:
    void sameKeyIsDrawnOnce()
    {
        TileSet tiles(4);
        tiles.tileImage(2)->setPixel(0, 0, 0x25);
        TileImageCache cache;
        cache.setTileSet(&tiles);
        const QImage first = cache.image({2, 3, false, false, true});
        const QImage second = cache.image({2, 3, false, false, true});
        QCOMPARE(first.cacheKey(), second.cacheKey());
        // The pixel at (0, 0) is mirrored to (7, 0), and offset 3 replaces its high nibble: 0x25
        // becomes 0x35.
        QCOMPARE(first.pixelIndex(7, 0), 0x35);
    }

    void otherOffsetOrFlagIsDrawnAgain_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("rotate");
        QTest::addColumn<bool>("flip");
        QTest::addColumn<bool>("mirror");
        QTest::newRow("index") << 1 << 0 << false << false << false;
        QTest::newRow("offset") << 0 << 1 << false << false << false;
        QTest::newRow("rotate") << 0 << 0 << true << false << false;
        QTest::newRow("flip") << 0 << 0 << false << true << false;
        QTest::newRow("mirror") << 0 << 0 << false << false << true;
    }
    void otherOffsetOrFlagIsDrawnAgain()
    {
        QFETCH(int, index);
        QFETCH(int, offset);
        QFETCH(bool, rotate);
        QFETCH(bool, flip);
        QFETCH(bool, mirror);
        TileSet tiles(2);
        TileImageCache cache;
        cache.setTileSet(&tiles);
        const QImage plain = cache.image({0, 0, false, false, false});
        const QImage other = cache.image({index, offset, rotate, flip, mirror});
        QVERIFY(plain.cacheKey() != other.cacheKey());
        // Drawing the other key must not push out or replace the first one.
        QCOMPARE(cache.image({0, 0, false, false, false}).cacheKey(), plain.cacheKey());
    }

    void settingSameTileSetEmptiesCache()
    {
        TileSet tiles(1);
        TileImageCache cache;
        cache.setTileSet(&tiles);
        const QImage before = cache.image({0, 0, false, false, false});
        cache.setTileSet(&tiles);
        // Binding a tile set empties the cache even when it is the set already bound, so the same
        // key is drawn anew.
        QVERIFY(cache.image({0, 0, false, false, false}).cacheKey() != before.cacheKey());
    }

    void withoutTileSetEveryImageIsNull()
    {
        TileImageCache cache;
        QVERIFY(cache.image({0, 0, false, false, false}).isNull());
        TileSet* tiles = new TileSet(1);
        cache.setTileSet(tiles);
        QVERIFY(!cache.image({0, 0, false, false, false}).isNull());
        delete tiles;
        // The tile set is deleted while still bound. This key, with offset 1, was not drawn
        // before, so the cache has to notice that its source is gone and return a null image.
        QVERIFY(cache.image({0, 1, false, false, false}).isNull());
    }

    void swapExchangesPartnersAndMovesTheRest()
    {
        TileSet tiles(3);
        TileImageCache cache;
        cache.setTileSet(&tiles);
        const qint64 one = cache.image({1, 0, false, false, false}).cacheKey();
        const qint64 two = cache.image({2, 0, false, false, false}).cacheKey();
        // Index 2 has no image with offset 5 and rotation, so this one has no partner to change
        // places with.
        const qint64 alone = cache.image({1, 5, true, false, false}).cacheKey();
        const qint64 other = cache.image({0, 0, false, false, false}).cacheKey();
        cache.swapTiles(1, 2);
        QCOMPARE(cache.image({1, 0, false, false, false}).cacheKey(), two);
        QCOMPARE(cache.image({2, 0, false, false, false}).cacheKey(), one);
        // The tile drawn under index 1 now lives at index 2.
        QCOMPARE(cache.image({2, 5, true, false, false}).cacheKey(), alone);
        // After the swap nothing is stored for index 1 with these settings; the old image must not
        // be served there.
        QVERIFY(cache.image({1, 5, true, false, false}).cacheKey() != alone);
        QCOMPARE(cache.image({0, 0, false, false, false}).cacheKey(), other);
    }

    void equalKeysHashEqually()
    {
        const TileImageCache::Key a{7, 2, true, false, true};
        const TileImageCache::Key b{7, 2, true, false, true};
        const TileImageCache::Key c{7, 2, true, true, true};
        QVERIFY(a == b);
        QVERIFY(!(a == c));
        // Equal keys must hash alike under the same seed, or a hash lookup would miss the stored
        // image. Unequal keys may collide, so the hash of c is not compared.
        QCOMPARE(qHash(a, 11), qHash(b, 11));
    }
};

QTEST_GUILESS_MAIN(TestTileImageCache)
#include "tst_tileimagecache.moc"
