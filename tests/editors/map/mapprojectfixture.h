#pragma once

// A project held by a project store (so that its digest can be taken) with a standard palette,
// 16 tiles (tile i filled with colour index i), a block list, a map and a sprite bank whose
// sprite 0 is filled with colour 9.

#include "model/animationframe.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spritebank.h"
#include "model/tileanimation.h"
#include "model/tileset.h"
#include "storage/projectstore.h"
#include "widgets/ui.h"

#include <QPointer>

struct MapProject
{
    explicit MapProject(QSize mapSize = QSize(40, 32))
    {
        qRegisterMetaType<Brimlark::ToolButton>("Brimlark::ToolButton");
        qRegisterMetaType<TileMap::TileData>("TileMap::TileData");
        project = store.newProject(QStringLiteral("project"));
        palette = project->createPalette(CreateAction::StandardNext, QStringLiteral("colours"));
        tiles = project->createTileSet(QStringLiteral("tiles"), palette->id(), 16);
        for (int i = 0; i < tiles->count(); ++i) {
            tiles->tileImage(i)->fill(uint(i));
        }
        blocks = project->createBlockList(QStringLiteral("blocks"), tiles->id());
        map = project->createMap(QStringLiteral("map"), tiles->id(), mapSize);
        map->setObjectLayerVisible(true);
    }

    // A block animation of size cells whose frame f shows tile firstTile + f in every cell.
    QPointer<TileAnimation> block(QSize size, int frames, int delay, int firstTile = 1)
    {
        QPointer<TileAnimation> animation = blocks->createAnimation(QStringLiteral("block"));
        animation->setWidth(size.width());
        animation->setHeight(size.height());
        animation->setDelay(delay);
        for (int f = 0; f < frames; ++f) {
            QPointer<AnimationFrame> frame = animation->addFrame();
            AnimationFrame::Grid cells(size.height(), QList<AnimationFrame::Cell>(size.width()));
            for (auto& row : cells) {
                for (auto& cell : row) {
                    cell.index = firstTile + f;
                }
            }
            frame->setCells(cells);
        }
        return animation;
    }

    QPointer<SpriteBank> spriteBank()
    {
        if (!bank) {
            bank = project->createSpriteBank(Brimlark::Sprite::EightBit, QStringLiteral("sprites"),
                                             palette->id());
            QImage image(16, 16, QImage::Format_Indexed8);
            image.setColorTable(palette->colorTable());
            image.fill(9);
            bank->setImage(0, image);
        }
        return bank;
    }

    // A single sprite 0 of the bank at a map pixel.
    int placeSprite(QPoint mapPixel)
    {
        Map::PlacedSprite sprite;
        sprite.bank = spriteBank()->id();
        sprite.sprite = 0;
        sprite.pos = mapPixel;
        return map->addSprite(sprite);
    }

    ProjectStore store;
    Project* project = nullptr;
    QPointer<Palette> palette;
    QPointer<TileSet> tiles;
    QPointer<MapObjects> blocks;
    QPointer<Map> map;
    QPointer<SpriteBank> bank;
};
