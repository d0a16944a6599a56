/*
 * Checks the arithmetic that turns tile size, zoom, widget size and scroll into a grid of cells,
 * and the conversions between widget points, cells and map pixels. The order of calls matters: the
 * setters or fitTo decide the cell size, layout then centres a whole number of cells in the
 * widget, and the scroll setters choose which cell sits in the top-left corner of that area.
 * Several tests share standard(), whose area begins at (14, 10) with 32-pixel cells, so their
 * expected values all follow from that one layout.
 */
#include "editors/map/viewmetrics.h"

#include <QTest>

using MapEditor::ViewMetrics;

// The map canvas's geometry record: its pinned examples.
class TestViewMetrics : public QObject
{
    Q_OBJECT

private:
    // Default metrics laid out on a 700 x 500 widget showing a 40 x 32 map.
    static ViewMetrics standard()
    {
        ViewMetrics metrics;
        // Cells are 32 pixels, so 700 / 32 gives 21 columns (672 pixels) and 500 / 32 gives 15
        // rows (480). The 28 and 20 pixels left over are halved into margins, which puts the area
        // at (14, 10), and 40 - 21 and 32 - 15 leave a scroll range of 19 by 17. Changing these
        // sizes shifts the expected values of the tests that use this record.
        metrics.layout(QRect(0, 0, 700, 500), QSize(40, 32));
        return metrics;
    }

private slots:
    void defaults()
    {
        const ViewMetrics metrics;
        QCOMPARE(metrics.tileSize(), 8);
        QCOMPARE(metrics.zoom(), 4);
        QCOMPARE(metrics.cellSize(), 32);
        QCOMPARE(metrics.snap(), 1);
        QVERIFY(!metrics.viewportEnabled());
        QVERIFY(!metrics.viewportSize().isValid());
        QCOMPARE(metrics.scroll(), QPoint(0, 0));
        // No layout has run yet, so there is no area, while the cell size (8 x 4) and the scale
        // (32 / 8) are already defined.
        QVERIFY(metrics.mapArea().isNull());
        QCOMPARE(metrics.pixelScale(), 4.0);
    }

    void cellSizeFollowsTileSizeAndZoom_data()
    {
        QTest::addColumn<int>("tileSize");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("expectedZoom");
        QTest::addColumn<int>("cellSize");
        QTest::newRow("zoom 2") << 8 << 2 << 2 << 16;
        QTest::newRow("zoom 8") << 8 << 8 << 8 << 64;
        // A rejected zoom leaves the 1 that the fit set, and the cell size is 8 x 1 rather than
        // the fitted 12.
        QTest::newRow("zoom 9 ignored") << 8 << 9 << 1 << 8;
        QTest::newRow("zoom 0 ignored") << 8 << 0 << 1 << 8;
        QTest::newRow("tile size 16") << 16 << 3 << 3 << 48;
        // A rejected tile size keeps the default 8, so zoom 3 gives 24.
        QTest::newRow("tile size 0 ignored") << 0 << 3 << 3 << 24;
        QTest::newRow("tile size -4 ignored") << -4 << 1 << 1 << 8;
    }
    // Each row starts from a fit (zoom 1, cell size 12), which the setters undo.
    void cellSizeFollowsTileSizeAndZoom()
    {
        QFETCH(int, tileSize);
        QFETCH(int, zoom);
        QFETCH(int, expectedZoom);
        QFETCH(int, cellSize);
        ViewMetrics metrics;
        // 1000 / 64 is 15 and 600 / 48 is 12, and the smaller one wins. No row expects 12, so a
        // fitted size that outlived the setters would show.
        metrics.fitTo(QSize(1000, 600), QSize(64, 48));
        QCOMPARE(metrics.cellSize(), 12);
        metrics.setTileSize(tileSize);
        metrics.setZoom(zoom);
        QCOMPARE(metrics.zoom(), expectedZoom);
        QCOMPARE(metrics.cellSize(), cellSize);
        // The scale counts 8 map pixels a cell whatever the tile size is: with tile size 16 and
        // zoom 3 the cell is 48 pixels and the scale 6.0.
        QCOMPARE(metrics.pixelScale(), cellSize * 0.125);
    }

    void layoutCentresWholeCells_data()
    {
        QTest::addColumn<QRect>("widget");
        QTest::addColumn<QSize>("mapSize");
        QTest::addColumn<bool>("viewport");
        QTest::addColumn<QSize>("viewportSize");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("range");
        QTest::newRow("large map") << QRect(0, 0, 700, 500) << QSize(40, 32) << false << QSize()
                                   << QRect(14, 10, 672, 480) << QSize(19, 17);
        // The whole map fits, so the area shrinks to 128 x 96 and the margins grow to (700 - 128)
        // / 2 = 286 and (500 - 96) / 2 = 202, with nothing left to scroll.
        QTest::newRow("small map") << QRect(0, 0, 700, 500) << QSize(4, 3) << false << QSize()
                                   << QRect(286, 202, 128, 96) << QSize(0, 0);
        // The viewport caps the area at 10 x 5 cells although 21 x 15 would fit, and the range
        // follows it: 40 - 10 and 32 - 5.
        QTest::newRow("viewport") << QRect(0, 0, 700, 500) << QSize(40, 32) << true << QSize(10, 5)
                                  << QRect(190, 170, 320, 160) << QSize(30, 27);
        // The widget's own origin is added to the margins: 5 + 14 and 7 + 10.
        QTest::newRow("offset widget") << QRect(5, 7, 700, 500) << QSize(40, 32) << false << QSize()
                                       << QRect(19, 17, 672, 480) << QSize(19, 17);
        // One cell is kept even though 20 / 32 and 10 / 32 are both 0. Centring 32 pixels in 20
        // would give a negative margin, yet the area is expected at 0.
        QTest::newRow("widget below a cell") << QRect(0, 0, 20, 10) << QSize(40, 32) << false
                                             << QSize() << QRect(0, 0, 32, 32) << QSize(39, 31);
        // A size of -1 by -1 is raised to a single cell too, centred at (700 - 32) / 2 = 334 and
        // (500 - 32) / 2 = 234.
        QTest::newRow("invalid viewport")
            << QRect(0, 0, 700, 500) << QSize(40, 32) << true << QSize(-1, -1)
            << QRect(334, 234, 32, 32) << QSize(39, 31);
    }
    void layoutCentresWholeCells()
    {
        QFETCH(QRect, widget);
        QFETCH(QSize, mapSize);
        QFETCH(bool, viewport);
        QFETCH(QSize, viewportSize);
        QFETCH(QRect, area);
        QFETCH(QSize, range);
        ViewMetrics metrics;
        metrics.setViewport(viewport, viewportSize);
        metrics.layout(widget, mapSize);
        QCOMPARE(metrics.mapArea(), area);
        QCOMPARE(metrics.scrollRange(mapSize), range);
        // The divisions leave no remainder, since the area holds whole cells only.
        QCOMPARE(metrics.visibleCells().size(),
                 QSize(area.width() / metrics.cellSize(), area.height() / metrics.cellSize()));
    }

    void fitToPicksTheLargestCell_data()
    {
        QTest::addColumn<QSize>("widget");
        QTest::addColumn<QSize>("mapSize");
        QTest::addColumn<bool>("viewport");
        QTest::addColumn<int>("cellSize");
        QTest::newRow("map") << QSize(1000, 600) << QSize(64, 48) << false << 12;
        // The viewport takes the place of the map size: 1000 / 40 is 25 and 600 / 32 is 18, so 18
        // wins.
        QTest::newRow("viewport 40 x 32") << QSize(1000, 600) << QSize(64, 48) << true << 18;
        // 30 / 64 and 20 / 48 are both 0. The lower bound of 1 keeps the cell size usable as a
        // divisor.
        QTest::newRow("widget smaller than map") << QSize(30, 20) << QSize(64, 48) << false << 1;
    }
    void fitToPicksTheLargestCell()
    {
        QFETCH(QSize, widget);
        QFETCH(QSize, mapSize);
        QFETCH(bool, viewport);
        QFETCH(int, cellSize);
        ViewMetrics metrics;
        // Starting from a zoom other than 1 makes the reset by fitTo visible.
        metrics.setZoom(6);
        metrics.setViewport(viewport, QSize(40, 32));
        metrics.fitTo(widget, mapSize);
        QCOMPARE(metrics.zoom(), 1);
        QCOMPARE(metrics.cellSize(), cellSize);
    }

    void stepScrollMovesOneCell_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QPoint>("end");
        QTest::newRow("right") << QPoint(0, 0) << QPoint(1, 0) << true << QPoint(1, 0);
        QTest::newRow("right at last column")
            << QPoint(19, 0) << QPoint(1, 0) << false << QPoint(19, 0);
        // The column is stuck at 19, so the step falls to the row instead.
        QTest::newRow("diagonal at last column")
            << QPoint(19, 0) << QPoint(1, 1) << true << QPoint(19, 1);
        // With both directions free only the column changes; the row moves when the column can go
        // no further.
        QTest::newRow("diagonal moves across first")
            << QPoint(3, 3) << QPoint(1, 1) << true << QPoint(4, 3);
        QTest::newRow("left at first column")
            << QPoint(0, 4) << QPoint(-1, 0) << false << QPoint(0, 4);
        QTest::newRow("up") << QPoint(0, 4) << QPoint(0, -1) << true << QPoint(0, 3);
        QTest::newRow("down at last row")
            << QPoint(0, 17) << QPoint(0, 1) << false << QPoint(0, 17);
        QTest::newRow("up at first row") << QPoint(2, 0) << QPoint(0, -1) << false << QPoint(2, 0);
    }
    void stepScrollMovesOneCell()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, delta);
        QFETCH(bool, moved);
        QFETCH(QPoint, end);
        ViewMetrics metrics = standard();
        metrics.setScrollX(start.x());
        metrics.setScrollY(start.y());
        // The map size must be the one standard() was laid out with, because the limits of 19 and
        // 17 come from it.
        QCOMPARE(metrics.stepScroll(delta, QSize(40, 32)), moved);
        QCOMPARE(metrics.scroll(), end);
    }

    void visibleCellsStartAtScroll()
    {
        ViewMetrics metrics = standard();
        QCOMPARE(metrics.visibleCells(), QRect(0, 0, 21, 15));
        metrics.setScrollX(5);
        metrics.setScrollY(2);
        // Scrolling moves only the origin; the 21 x 15 size belongs to the layout.
        QCOMPARE(metrics.visibleCells(), QRect(5, 2, 21, 15));
    }

    void cellConversions_data()
    {
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<int>("snap");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QPoint>("snapped");
        // The area starts at (14, 10); cells are 32 pixels.
        QTest::newRow("first cell")
            << QPoint(0, 0) << 1 << QPoint(14, 10) << QPoint(0, 0) << QPoint(0, 0);
        // 33 / 32 is 1 and 95 / 32 is 2, each added to the scroll (2, 3).
        QTest::newRow("scrolled") << QPoint(2, 3) << 1 << QPoint(14 + 33, 10 + 95) << QPoint(3, 5)
                                  << QPoint(3, 5);
        // 10 - 14 is -4, which integer division by 32 takes to 0 and not to -1, so a point just
        // outside counts as the first column.
        QTest::newRow("left of the area truncates")
            << QPoint(0, 0) << 1 << QPoint(10, 20) << QPoint(0, 0) << QPoint(0, 0);
        // Snapping counts from the scroll position here: with scroll 1 and snap 3 the columns are
        // 1, 4 and 7. Column 3 lies 2 past the start and falls back to 1.
        QTest::newRow("snap 3 column 1")
            << QPoint(1, 0) << 3 << QPoint(14 + 64, 10) << QPoint(3, 0) << QPoint(1, 0);
        QTest::newRow("snap 3 column 4")
            << QPoint(1, 0) << 3 << QPoint(14 + 96, 10) << QPoint(4, 0) << QPoint(4, 0);
        // 197 / 32 is 6, plus the scroll is column 7, which is 6 past the start and stays. Row 40
        // / 32 = 1 falls back to 0.
        QTest::newRow("snap 3 column 7") << QPoint(1, 0) << 3 << QPoint(14 + 6 * 32 + 5, 10 + 40)
                                         << QPoint(7, 1) << QPoint(7, 0);
    }
    void cellConversions()
    {
        QFETCH(QPoint, scroll);
        QFETCH(int, snap);
        QFETCH(QPoint, point);
        QFETCH(QPoint, cell);
        QFETCH(QPoint, snapped);
        ViewMetrics metrics = standard();
        metrics.setScrollX(scroll.x());
        metrics.setScrollY(scroll.y());
        metrics.setSnap(snap);
        QCOMPARE(metrics.cellAt(point), cell);
        QCOMPARE(metrics.snappedCellAt(point), snapped);
    }

    void snapCellStartsAtTheMapOrigin_data()
    {
        QTest::addColumn<int>("snap");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QPoint>("snapped");
        QTest::newRow("no snap") << 1 << QPoint(5, 7) << QPoint(5, 7);
        // A snap of 0 cannot serve as a divisor, so it has to act like 1.
        QTest::newRow("snap 0 is none") << 0 << QPoint(5, 7) << QPoint(5, 7);
        QTest::newRow("snap 3 column 1") << 3 << QPoint(1, 2) << QPoint(0, 0);
        QTest::newRow("snap 3 column 4") << 3 << QPoint(4, 5) << QPoint(3, 3);
        // Counted from the map's column 0 the steps are 0, 3 and 6, so 7 becomes 6, whereas
        // snappedCellAt keeps 7 when scrolled by 1.
        QTest::newRow("snap 3 column 7") << 3 << QPoint(7, 8) << QPoint(6, 6);
    }
    void snapCellStartsAtTheMapOrigin()
    {
        QFETCH(int, snap);
        QFETCH(QPoint, cell);
        QFETCH(QPoint, snapped);
        ViewMetrics metrics;
        metrics.setSnap(snap);
        QCOMPARE(metrics.snapCell(cell), snapped);
    }

    void cellRectFloors()
    {
        ViewMetrics metrics = standard();
        // A few pixels left of the area: cellAt gives the first column, cellRect the one before.
        QCOMPARE(metrics.cellAt(QPoint(10, 20)).x(), 0);
        // -4 / 32 is floored to -1. The far corner is inclusive: 50 - 14 = 36 and 50 - 10 = 40
        // both fall in cell 1.
        QCOMPARE(metrics.cellRect(QRect(QPoint(10, 20), QPoint(50, 50))),
                 QRect(QPoint(-1, 0), QPoint(1, 1)));
        metrics.setScrollX(3);
        // Offsets 0 to 63 cover exactly two columns, 3 and 4 after the scroll; one pixel more
        // would take in a third.
        QCOMPARE(metrics.cellRect(QRect(QPoint(14, 10), QPoint(14 + 63, 10 + 31))),
                 QRect(3, 0, 2, 1));
    }

    void widgetRectOfCellsInvertsCellRect()
    {
        ViewMetrics metrics = standard();
        metrics.setScrollX(2);
        metrics.setScrollY(1);
        const QRect cells(4, 3, 3, 2);
        const QRect widget = metrics.widgetRectOfCells(cells);
        QCOMPARE(widget, QRect(14 + 64, 10 + 64, 96, 64));
        // The round trip holds because the rectangle's last pixel, offset 95 of 96, still lies in
        // the last of the three columns.
        QCOMPARE(metrics.cellRect(widget), cells);
    }

    void mapPixelConversions_data()
    {
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<int>("snap");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPoint>("mapPixel");
        QTest::addColumn<QPoint>("snappedPixel");
        QTest::newRow("origin") << QPoint(0, 0) << 1 << QPoint(14, 10) << QPoint(0, 0)
                                << QPoint(0, 0);
        QTest::newRow("four display pixels a map pixel")
            << QPoint(0, 0) << 1 << QPoint(14 + 7, 10 + 9) << QPoint(1, 2) << QPoint(1, 2);
        // A scrolled column is worth 8 map pixels, so x is 8 + 16 / 4 = 12 and y is 2 x 8 = 16.
        // Snap 1 leaves the 12 alone, although it is no multiple of 8.
        QTest::newRow("scrolled") << QPoint(1, 2) << 1 << QPoint(14 + 16, 10) << QPoint(12, 16)
                                  << QPoint(12, 16);
        // 148 / 4 is 37 and 84 / 4 is 21. Snap 2 means steps of 16 map pixels, which gives 32 and
        // 16.
        QTest::newRow("snap 2") << QPoint(0, 0) << 2 << QPoint(14 + 148, 10 + 84) << QPoint(37, 21)
                                << QPoint(32, 16);
    }
    void mapPixelConversions()
    {
        QFETCH(QPoint, scroll);
        QFETCH(int, snap);
        QFETCH(QPoint, point);
        QFETCH(QPoint, mapPixel);
        QFETCH(QPoint, snappedPixel);
        ViewMetrics metrics = standard();
        metrics.setScrollX(scroll.x());
        metrics.setScrollY(scroll.y());
        metrics.setSnap(snap);
        QCOMPARE(metrics.mapPixelAt(point), mapPixel);
        QCOMPARE(metrics.snappedMapPixelAt(point), snappedPixel);
        // Snapping straight from the widget point and snapping the converted map pixel have to
        // agree.
        QCOMPARE(metrics.snapMapPixel(mapPixel), snappedPixel);
    }

    void widgetPointOfMapPixelRounds_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<QPoint>("mapPixel");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("pinned: (12, 0) scrolled one column")
            << 4 << QPoint(1, 0) << QPoint(12, 0) << QPoint(16, 0);
        QTest::newRow("zoom 1: one pixel each")
            << 1 << QPoint(0, 0) << QPoint(5, 3) << QPoint(5, 3);
        // 3 x 2 = 6 less two scrolled columns of 16 pixels is -26: points outside the area are not
        // clamped.
        QTest::newRow("left of the view") << 2 << QPoint(2, 0) << QPoint(3, 0) << QPoint(-26, 0);
    }
    void widgetPointOfMapPixelRounds()
    {
        QFETCH(int, zoom);
        QFETCH(QPoint, scroll);
        QFETCH(QPoint, mapPixel);
        QFETCH(QPoint, offset);
        ViewMetrics metrics;
        metrics.setZoom(zoom);
        // The map is larger than the view at each zoom used here, so the scroll positions stay in
        // range: zoom 1 shows 700 / 8 = 87 of 200 columns.
        metrics.layout(QRect(0, 0, 700, 500), QSize(200, 200));
        metrics.setScrollX(scroll.x());
        metrics.setScrollY(scroll.y());
        QCOMPARE(metrics.widgetPointOfMapPixel(mapPixel), metrics.mapArea().topLeft() + offset);
    }

    void fittedCellSizeRoundsSpritePositions()
    {
        ViewMetrics metrics;
        metrics.fitTo(QSize(1000, 600), QSize(64, 48));
        // The offset below is measured from the area, which only layout sets up.
        metrics.layout(QRect(0, 0, 1000, 600), QSize(64, 48));
        QCOMPARE(metrics.cellSize(), 12);
        // 12 display pixels a cell: 1.5 a map pixel, so map pixel 3 is 4.5, rounded up.
        QCOMPARE(metrics.widgetPointOfMapPixel(QPoint(3, 1)) - metrics.mapArea().topLeft(),
                 QPoint(5, 2));
    }
};

// The metrics work on plain points, sizes and rectangles, so no application object is needed.
QTEST_APPLESS_MAIN(TestViewMetrics)
#include "tst_viewmetrics.moc"
