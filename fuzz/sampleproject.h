#pragma once

// A small project that uses every kind of asset, made with the editor's own model and written
// by the project writer: the seed of the archive harnesses and the entries the description
// harness reads. Its ids are made the same on every run, so that seeds written by one program
// name the entries another one serves.

#include "model/animationframe.h"
#include "model/animationproperties.h"
#include "model/image.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spriteanim.h"
#include "model/spritebank.h"
#include "model/tile.h"
#include "model/tileanimation.h"
#include "model/tileset.h"
#include "storage/projectfile.h"

#include <QMap>
#include <QRegularExpression>

inline void buildSampleProject(Project& project)
{
    project.setName(QStringLiteral("Sample"));
    const QPointer<Palette> next =
        project.createPalette(CreateAction::StandardNext, QStringLiteral("Next"));
    next->setTransparentIndex(227);
    project.setScratchPalette(next);
    QImage scratch(16, 8, QImage::Format_Indexed8);
    scratch.setColorTable(next->colorTable());
    scratch.fill(3);
    project.setScratchImage(scratch);

    const QPointer<TileSet> tiles = project.createTileSet(QStringLiteral("Walls"), next->id(), 4);
    for (int i = 0; i < tiles->count(); ++i) {
        QImage tile(8, 8, QImage::Format_Indexed8);
        tile.setColorTable(next->colorTable());
        tile.fill(uint(i * 5));
        tiles->setImage(i, tile);
        tiles->tile(i)->setAttributes(i);
    }

    const QPointer<MapObjects> blocks =
        project.createBlockList(QStringLiteral("Doors"), tiles->id());
    const QPointer<TileAnimation> door = blocks->createAnimation(QStringLiteral("Door"));
    door->setSize(QSize(2, 2));
    door->setDelay(3);
    door->addFrame()->setIndex(0, 1, 2);
    door->addFrame()->setIndex(1, 0, 3);

    const QPointer<SpriteBank> bank =
        project.createSpriteBank(Brimlark::FourBit, QStringLiteral("Heroes"), next->id());
    bank->addSprite();
    const QPointer<SpriteAnim> walk = bank->createAnimation();
    walk->setSize(QSize(2, 1));
    walk->addFrame();

    const QPointer<Map> map = project.createMap(QStringLiteral("Level"), tiles->id(), QSize(6, 4));
    TileMap::TileData cell;
    cell.index = 1;
    cell.set = true;
    cell.flip = true;
    map->setTile(QPoint(5, 3), cell);
    map->placeAnimation(door, QPoint(1, 1));
    Map::PlacedSprite sprite;
    sprite.bank = bank->id();
    sprite.sprite = 1;
    sprite.pos = QPoint(9, 4);
    map->addSprite(sprite);
    sprite.animation = walk->id();
    map->addSprite(sprite);

    project.createImage(Brimlark::LoRes_128x96, QStringLiteral("Title"), next->id());
    project.setOpenDocuments({map->id().toString(QUuid::WithBraces)});
}

// The archive entries of the sample project, every id replaced by a fixed one in order of
// first appearance in "project.json".
inline QMap<QString, QByteArray> sampleEntries()
{
    Project project;
    buildSampleProject(project);
    const QMap<QString, QByteArray> written = ProjectFile::entries(&project, true);
    QByteArray json = written.value(ProjectFile::projectJsonName);
    QMap<QString, QString> fixed;
    const QRegularExpression uuid(QStringLiteral("\\{[0-9a-f]{8}-[0-9a-f-]{27}\\}"));
    for (const QRegularExpressionMatch& match : uuid.globalMatch(QString::fromUtf8(json))) {
        if (!fixed.contains(match.captured()) && match.captured() != QUuid().toString()) {
            fixed.insert(match.captured(), QStringLiteral("{00000000-0000-4000-8000-%1}")
                                               .arg(fixed.size() + 1, 12, 10, QChar('0')));
        }
    }
    QMap<QString, QByteArray> entries;
    for (auto it = written.begin(); it != written.end(); ++it) {
        QString name = it.key();
        QByteArray bytes = it.value();
        for (auto id = fixed.begin(); id != fixed.end(); ++id) {
            name.replace(id.key(), id.value());
            if (it.key() == ProjectFile::projectJsonName) {
                bytes.replace(id.key().toLatin1(), id.value().toLatin1());
            }
        }
        entries.insert(name, bytes);
    }
    return entries;
}
