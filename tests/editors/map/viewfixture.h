/*
 * Gives a test a real map page to press, drag and step through. Positions in cells or map pixels
 * are converted with the canvas's own metrics, so tests hold at whatever zoom and scroll the page
 * has.
 */
#pragma once

// A shown, active map page on the fixture's map, with an undo stack and the fixture's sprite
// bank, and helpers that reach its canvas as a pointer would.

#include "editors/map/mapanimator.h"
#include "editors/map/mapgrid.h"
#include "editors/map/maptoolpalette.h"
#include "editors/map/view.h"
#include "mapprojectfixture.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <memory>

using MapEditor::View;
namespace Ui = Brimlark::Ui;

struct PageFixture : MapProject
{
    explicit PageFixture(QSize mapSize = QSize(40, 32), bool shown = true)
        : MapProject(mapSize)
        , page(std::make_unique<View>())
    {
        // A fixed size keeps the canvas layout the same from test to test.
        page->setFixedSize(900, 700);
        page->setUndoStack(&stack);
        page->setSpriteBanks({spriteBank()});
        page->setMap(map);
        if (shown) {
            page->show();
            if (QTest::qWaitForWindowActive(page.get())) {
                page->setFocus();
            }
        }
    }

    MapEditor::MapGrid* grid() const { return page->grid(); }
    MapEditor::MapToolPalette* tools() const { return page->toolPalette(); }

    QPoint centreOf(QPoint cell) const
    {
        return grid()->viewMetrics().widgetRectOfCells(QRect(cell, QSize(1, 1))).center();
    }
    QPoint pointOfMapPixel(QPoint mapPixel) const
    {
        return grid()->viewMetrics().widgetPointOfMapPixel(mapPixel);
    }
    void click(QPoint position, Qt::MouseButton button = Qt::LeftButton)
    {
        // The move comes first so that the canvas knows the pointer's position before the press.
        QTest::mouseMove(grid(), position);
        QTest::mousePress(grid(), button, {}, position);
        QTest::mouseRelease(grid(), button, {}, position);
    }
    void clickCell(QPoint cell) { click(centreOf(cell)); }
    void trigger(Brimlark::ToolButton id) { tools()->action(id)->trigger(); }
    // Back to the page's window after a popover took the activation.
    void activatePage()
    {
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        page->setFocus();
    }
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            // The animator's tick is invoked by name, so a test decides the exact number of steps
            // without waiting for a timer.
            QVERIFY(QMetaObject::invokeMethod(page->animator(), "tick"));
        }
    }

    // Declared before page, so it is destroyed after it: the page holds a plain pointer to this
    // stack.
    QUndoStack stack;
    std::unique_ptr<View> page;
};
