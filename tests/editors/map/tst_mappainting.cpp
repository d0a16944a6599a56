/*
 * Renders maps offscreen and judges the result by single pixels. A test builds its own fixture, so
 * no state passes between tests, sets up the map model and the grid's display options, then
 * compares grabbed pixels with palette entries. The expected values rely on tile n being drawn in
 * palette colour n, which lets one pixel tell which tile or layer ended up on top. Sprite geometry
 * is also checked directly through MapPainter, without a grab.
 */
#include "mapgridfixture.h"

// What the map canvas draws, read back from grab(): a 2 x 2 map at cell size 32 in a 200 x 200
// grid, so the map area is (68, 68, 64, 64). The object layer is hidden unless a test shows it.
class TestMapPainting : public QObject
{
    Q_OBJECT

private:
    static QRgb colour(GridFixture& f, int index) { return f.palette->colorTable().at(index); }
    // Renders the whole grid anew on each call, so it reflects every setter called before it.
    // Tests that read several pixels of one state grab once and keep the image.
    static QRgb pixel(GridFixture& f, QPoint at) { return f.grid->grab().toImage().pixel(at); }
    // Valid only for the 2 x 2 layout: cell (1, 0) gives (68 + 32 + 16, 68 + 16) = (116, 84).
    // Other map sizes need the fixture's centreOf().
    static QPoint centre(QPoint cell)
    {
        return QPoint(68 + 32 * cell.x() + 16, 68 + 32 * cell.y() + 16);
    }

    struct Small : GridFixture
    {
        Small()
            : GridFixture(QSize(2, 2), QSize(200, 200))
        {
            grid->setObjectVisibility(false);
        }
    };

private slots:
    void mapAreaIsCentred()
    {
        Small f;
        QCOMPARE(f.grid->viewMetrics().mapArea(), QRect(68, 68, 64, 64));
        // x = 5 lies left of the map's edge at 68, so the widget's own window colour must show
        // there.
        QCOMPARE(pixel(f, QPoint(5, 100)), f.grid->palette().window().color().rgb());
    }

    void gridLinesRunAlongTopLeftAndMiddle()
    {
        Small f;
        f.map->fillTiles(QRect(0, 0, 2, 2), 1, false, false, false, true);
        const QRgb line = qRgb(64, 64, 64);
        // Guards the checks below: if tile colour 1 equalled the line colour, they would pass with
        // no line drawn.
        QVERIFY(pixel(f, QPoint(68, 80)) != line);
        f.grid->setGridVisible(true);
        const QImage image = f.grid->grab().toImage();
        // Lines sit on the first pixel of a cell: 68 is the map's edge and 100 = 68 + 32 the start
        // of the second cell.
        QCOMPARE(image.pixel(68, 80), line);
        QCOMPARE(image.pixel(100, 120), line);
        QCOMPARE(image.pixel(80, 68), line);
        QCOMPARE(image.pixel(120, 100), line);
        // 131 = 68 + 64 - 1 is the last pixel inside the map; the right and bottom edges get no
        // closing line.
        QCOMPARE(image.pixel(131, 80), colour(f, 1));
        QCOMPARE(image.pixel(80, 131), colour(f, 1));
        QCOMPARE(image.pixel(90, 90), colour(f, 1));
        // The later of the two grid calls decides.
        f.grid->setGridFlag(false);
        QCOMPARE(pixel(f, QPoint(68, 80)), colour(f, 1));
    }

    void transparentIndexShowsBackgroundTexture()
    {
        Small f;
        f.map->setTile(QPoint(0, 0), tile(3));
        TileData offset = tile(3);
        // The offset shifts the colour drawn, but transparency goes by the tile's own pixel value:
        // 3 still matches index 3 and lets the background through.
        offset.paletteOffset = 1;
        f.map->setTile(QPoint(1, 0), offset);
        f.map->setTile(QPoint(0, 1), tile(4));
        f.grid->setTransparencyIndex(3);
        // With no background tile chosen yet, transparent pixels come out black.
        QCOMPARE(pixel(f, centre(QPoint(0, 0))), qRgb(0, 0, 0));
        f.grid->setBackgroundTileIndex(5);
        const QImage image = f.grid->grab().toImage();
        QCOMPARE(image.pixel(centre(QPoint(0, 0))), colour(f, 5));
        QCOMPARE(image.pixel(centre(QPoint(1, 0))), colour(f, 5));
        QCOMPARE(image.pixel(centre(QPoint(0, 1))), colour(f, 4));
        // An empty cell is colour 0, opaque unless 0 is the transparent index.
        QCOMPARE(image.pixel(centre(QPoint(1, 1))), colour(f, 0));
        f.grid->setTransparencyIndex(-1);
        QCOMPARE(pixel(f, centre(QPoint(0, 0))), colour(f, 3));
        // A background tile past the last one is black.
        f.grid->setTransparencyIndex(3);
        // Tile indices start at 0, so count() is the first one that does not exist.
        f.grid->setBackgroundTileIndex(f.tiles->count());
        QCOMPARE(pixel(f, centre(QPoint(0, 0))), qRgb(0, 0, 0));
    }

    void objectLayerIsDrawnOverTiles()
    {
        Small f;
        f.map->setTile(QPoint(0, 0), tile(4));
        f.map->objectLayer()->setCell(QPoint(0, 0), tile(6));
        QCOMPARE(pixel(f, centre(QPoint(0, 0))), colour(f, 4));
        f.grid->setObjectVisibility(true);
        QCOMPARE(pixel(f, centre(QPoint(0, 0))), colour(f, 6));
        // With both layers off nothing covers the cell, and black remains.
        f.grid->setMapVisibility(false);
        f.grid->setObjectVisibility(false);
        QCOMPARE(pixel(f, centre(QPoint(0, 0))), qRgb(0, 0, 0));
    }

    void spriteOfUnknownBankIsNotDrawn()
    {
        Small f;
        f.map->fillTiles(QRect(0, 0, 2, 2), 1, false, false, false, true);
        Map::PlacedSprite sprite;
        sprite.bank = f.spriteBank()->id();
        sprite.sprite = 0;
        sprite.pos = QPoint(4, 4);
        f.map->addSprite(sprite);
        // 16 map pixels at 4 display pixels each, from (84, 84).
        QCOMPARE(pixel(f, QPoint(85, 85)), colour(f, 9));
        QCOMPARE(pixel(f, QPoint(83, 83)), colour(f, 1));
        f.grid->setSpriteVisibility(false);
        QCOMPARE(pixel(f, QPoint(85, 85)), colour(f, 1));
        f.grid->setSpriteVisibility(true);
        // The sprite stays in the map, but its bank id no longer matches a bank the grid knows, so
        // the tile below shows.
        f.grid->setSpriteBanks({});
        QCOMPARE(pixel(f, QPoint(85, 85)), colour(f, 1));
    }

    void animatedSpriteCoversItsCellsTurnedWithIt()
    {
        Small f;
        const QPointer<SpriteAnim> animation = f.spriteBank()->createAnimation();
        // Width counts 16-pixel sprite cells: two of them make 32 x 16, and turning swaps the
        // sides.
        animation->setWidth(2);
        Map::PlacedSprite sprite;
        sprite.bank = f.bank->id();
        sprite.animation = animation->id();
        sprite.pos = QPoint(2, 3);
        QCOMPARE(MapEditor::MapPainter::spriteRect(f.grid->spriteBanks(), sprite),
                 QRect(2, 3, 32, 16));
        sprite.rotate = true;
        QCOMPARE(MapEditor::MapPainter::spriteRect(f.grid->spriteBanks(), sprite),
                 QRect(2, 3, 16, 32));
        QVERIFY(!MapEditor::MapPainter::spriteImage(f.grid->spriteBanks(), sprite, 0).isNull());
        f.map->addSprite(sprite);
        // Turned, the sprite covers x 2 to 17 and y 3 to 34. (10, 30) is inside only because of
        // the turn, as the unturned height ends at y 18; x = 20 is past the right side. The result
        // is the sprite's index in the map, or -1 for none.
        QCOMPARE(f.grid->spriteAt(QPoint(10, 30)), 0);
        QCOMPARE(f.grid->spriteAt(QPoint(20, 30)), -1);
        sprite.animation = QUuid::createUuid();
        QVERIFY(MapEditor::MapPainter::spriteRect(f.grid->spriteBanks(), sprite).isNull());
    }

    void scrollAndZoomShowOtherCells()
    {
        // At 32 pixels a cell this map would be 1280 x 1024, larger than the grid, so scrolling
        // has an effect.
        GridFixture f(QSize(40, 32), QSize(700, 500));
        f.grid->setObjectVisibility(false);
        f.map->setTile(QPoint(25, 20), tile(7));
        f.grid->setHorizontalScrollPosition(10);
        f.grid->setVerticalScrollPosition(10);
        QCOMPARE(pixel(f, f.centreOf(QPoint(25, 20))), colour(f, 7));
        f.grid->setZoom(1);
        // centreOf() is asked again after the zoom, because the same cell now lies at another
        // place in the widget.
        QCOMPARE(pixel(f, f.centreOf(QPoint(25, 20))), colour(f, 7));
        QCOMPARE(pixel(f, f.centreOf(QPoint(24, 20))), colour(f, 0));
    }
};

QTEST_MAIN(TestMapPainting)
#include "tst_mappainting.moc"
