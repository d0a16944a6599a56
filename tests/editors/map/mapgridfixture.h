#pragma once

// Shared set-up of the map canvas tests: a project with a standard palette, 16 tiles (tile i is
// filled with colour index i), a map, a shown grid of fixed size with an undo stack, and mouse
// helpers that move before they press, as a real pointer does.

#include "editors/map/mapgrid.h"
#include "model/animationframe.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spritebank.h"
#include "model/tileanimation.h"
#include "model/tileset.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <memory>

using MapEditor::MapGrid;
using TileData = TileMap::TileData;

struct GridFixture
{
    explicit GridFixture(QSize mapSize = QSize(40, 32), QSize widgetSize = QSize(700, 500),
                         bool shown = true)
    {
        qRegisterMetaType<Brimlark::ToolButton>("Brimlark::ToolButton");
        qRegisterMetaType<TileMap::TileData>("TileMap::TileData");
        palette = project.createPalette(CreateAction::StandardNext, QStringLiteral("colours"));
        tiles = project.createTileSet(QStringLiteral("tiles"), palette->id(), 16);
        for (int i = 0; i < tiles->count(); ++i) {
            tiles->tileImage(i)->fill(uint(i));
        }
        map = project.createMap(QStringLiteral("map"), tiles->id(), mapSize);
        map->setObjectLayerVisible(true);
        grid = std::make_unique<MapGrid>();
        grid->setUndoStack(&stack);
        grid->setFixedSize(widgetSize);
        grid->setMap(map);
        if (shown) {
            grid->show();
            QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        }
    }

    TileMap* layer() const { return map->tileLayer(); }
    TileData cell(QPoint at) const { return layer()->cellAt(at); }

    // The widget position of a cell's centre.
    QPoint centreOf(QPoint cell) const
    {
        return grid->viewMetrics().widgetRectOfCells(QRect(cell, QSize(1, 1))).center();
    }

    // The widget position of a map pixel.
    QPoint pointOfMapPixel(QPoint mapPixel) const
    {
        return grid->viewMetrics().widgetPointOfMapPixel(mapPixel);
    }

    void click(QPoint position, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseMove(grid.get(), position);
        QTest::mousePress(grid.get(), button, modifiers, position);
        QTest::mouseRelease(grid.get(), button, modifiers, position);
    }
    void clickCell(QPoint cell, Qt::MouseButton button = Qt::LeftButton)
    {
        click(centreOf(cell), button);
    }

    // Press at the first position, pass through the others and release at the last.
    void drag(const QList<QPoint>& positions, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseMove(grid.get(), positions.first());
        QTest::mousePress(grid.get(), button, modifiers, positions.first());
        for (const QPoint& position : positions.mid(1)) {
            QTest::mouseMove(grid.get(), position);
        }
        QTest::mouseRelease(grid.get(), button, modifiers, positions.last());
    }
    void dragCells(const QList<QPoint>& cells, Qt::MouseButton button = Qt::LeftButton)
    {
        QList<QPoint> positions;
        for (const QPoint& c : cells) {
            positions << centreOf(c);
        }
        drag(positions, button);
    }

    // A block animation of the given size in cells, each frame cell showing tile 5.
    QPointer<TileAnimation> block(QSize size, bool withFrame = true)
    {
        if (!blocks) {
            blocks = project.createBlockList(QStringLiteral("blocks"), tiles->id());
        }
        QPointer<TileAnimation> animation = blocks->createAnimation(QStringLiteral("block"));
        animation->setWidth(size.width());
        animation->setHeight(size.height());
        if (withFrame) {
            QPointer<AnimationFrame> frame = animation->addFrame();
            AnimationFrame::Grid cells(size.height(), QList<AnimationFrame::Cell>(size.width()));
            for (auto& row : cells) {
                for (auto& c : row) {
                    c.index = 5;
                }
            }
            frame->setCells(cells);
        }
        return animation;
    }

    // A bank whose sprite 0 is filled with colour index 9.
    QPointer<SpriteBank> spriteBank()
    {
        if (!bank) {
            bank = project.createSpriteBank(Brimlark::Sprite::EightBit, QStringLiteral("sprites"),
                                            palette->id());
            QImage image(16, 16, QImage::Format_Indexed8);
            image.setColorTable(palette->colorTable());
            image.fill(9);
            bank->setImage(0, image);
            grid->setSpriteBanks({bank});
        }
        return bank;
    }

    Project project;
    QPointer<Palette> palette;
    QPointer<TileSet> tiles;
    QPointer<Map> map;
    QPointer<MapObjects> blocks;
    QPointer<SpriteBank> bank;
    QUndoStack stack;
    std::unique_ptr<MapGrid> grid;
};

inline TileData tile(int index, bool set = true)
{
    TileData data;
    data.index = index;
    data.set = set;
    return data;
}
