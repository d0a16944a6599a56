// Map objects of "project.json": settings, placed block animations and placed sprites; the
// tile layer's cells are the map's cell-stream entry.

#include "storage/projectfile.h"
#include "storage/projectfiledetail.h"

#include "model/animatedblocks.h"
#include "model/animationproperties.h"
#include "model/map.h"
#include "model/project.h"
#include "model/tilemap.h"
#include "model/tileset.h"

using namespace ProjectFile::Detail;

namespace {

const QString initialDelayKey = QStringLiteral("initialDelay");
const QString repeatDelayKey = QStringLiteral("repeatDelay");
const QString startFrameKey = QStringLiteral("startFrame");

// Cell stream: qint32 height, qint32 width, 12 bytes per cell, 16 bytes of tile-set id.
constexpr qint64 streamHeader = 8;
constexpr qint64 streamCell = 12;
constexpr qint64 streamTrailer = 16;

// The layer size a cell stream declares, when it is within the bounds and the entry holds
// exactly that many cells; an invalid size otherwise.
QSize streamSize(const QByteArray& stream)
{
    if (stream.size() < streamHeader) {
        return {};
    }
    auto word = [&stream](int at) {
        const auto* b = reinterpret_cast<const uchar*>(stream.constData()) + at;
        return qint32(quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3]);
    };
    const QSize size(word(4), word(0)); // height comes first
    if (!isLayerSize(size)) {
        return {};
    }
    if (stream.size() !=
        streamHeader + qint64(size.width()) * size.height() * streamCell + streamTrailer) {
        return {};
    }
    return size;
}

QJsonObject placementToJson(const AnimationProperties& placement)
{
    const QRect rect = placement.rect();
    return {
        {idKey, braced(placement.id())},
        {xKey, rect.x()},
        {yKey, rect.y()},
        {widthKey, rect.width()},
        {heightKey, rect.height()},
        {initialDelayKey, placement.initialDelay()},
        {repeatDelayKey, placement.repeatDelay()},
        {startFrameKey, placement.startFrame()},
    };
}

// False for a placement that does not lie wholly inside the map of `mapSize` cells (a damaged
// file); such a placement could never be drawn or edited.
bool readPlacement(const QJsonObject& json, QSize mapSize, Map::State::Placement* placement)
{
    const int x = intValue(json, xKey, 0);
    const int y = intValue(json, yKey, 0);
    const int width = intValue(json, widthKey, 0);
    const int height = intValue(json, heightKey, 0);
    if (x < 0 || y < 0 || width < 1 || height < 1 || qint64(x) + width > mapSize.width() ||
        qint64(y) + height > mapSize.height()) {
        return false;
    }
    placement->id = plainId(json, idKey);
    placement->rect = rectFrom(x, y, width, height);
    placement->initialDelay = intValue(json, initialDelayKey, 0);
    placement->repeatDelay = intValue(json, repeatDelayKey, 0);
    placement->startFrame = intValue(json, startFrameKey, 0);
    return true;
}

QJsonObject spriteToJson(const Map::PlacedSprite& sprite)
{
    return {
        {QStringLiteral("bank"), braced(sprite.bank)},
        {QStringLiteral("animation"), braced(sprite.animation)},
        {QStringLiteral("sprite"), sprite.sprite},
        {xKey, sprite.pos.x()},
        {yKey, sprite.pos.y()},
        {QStringLiteral("mirror"), sprite.mirror},
        {QStringLiteral("flip"), sprite.flip},
        {QStringLiteral("rotate"), sprite.rotate},
        {startFrameKey, sprite.startFrame},
        {initialDelayKey, sprite.initialDelay},
        {repeatDelayKey, sprite.repeatDelay},
        {QStringLiteral("paletteOffset"), sprite.paletteOffset},
        {nameKey, sprite.name},
    };
}

// Every element is a placement; what it does not give takes the defaults. The bank and
// animation are kept as ids: the bank may be read later, or not at all.
Map::PlacedSprite readSprite(const QJsonObject& json)
{
    Map::PlacedSprite sprite;
    sprite.bank = plainId(json, QStringLiteral("bank"));
    sprite.animation = plainId(json, QStringLiteral("animation"));
    sprite.sprite = intValue(json, QStringLiteral("sprite"), -1);
    sprite.pos = QPoint(intValue(json, xKey, 0), intValue(json, yKey, 0));
    sprite.mirror = boolValue(json, QStringLiteral("mirror"), false);
    sprite.flip = boolValue(json, QStringLiteral("flip"), false);
    sprite.rotate = boolValue(json, QStringLiteral("rotate"), false);
    sprite.startFrame = intValue(json, startFrameKey, 0);
    sprite.initialDelay = intValue(json, initialDelayKey, 0);
    sprite.repeatDelay = intValue(json, repeatDelayKey, 0);
    sprite.paletteOffset = intValue(json, QStringLiteral("paletteOffset"), 0);
    sprite.name = stringValue(json, nameKey);
    return sprite;
}

} // namespace

// {"id", "name", "tileset", "tile_transparency", "grid_visible", "tileLayerVisible",
//  "objectLayerVisible", "spriteLayerVisible", "backgroundTileIndex",
//  "animations": [placed blocks], "sprites": [placed sprites]}
QJsonObject ProjectFile::mapToJson(Map* map)
{
    QJsonArray placements;
    if (const AnimatedBlocks* blocks = map->animatedBlocks()) {
        for (const QPointer<AnimationProperties>& placement : blocks->list()) {
            if (placement) {
                placements.append(placementToJson(*placement));
            }
        }
    }
    QJsonArray sprites;
    for (const Map::PlacedSprite& sprite : map->sprites()) {
        sprites.append(spriteToJson(sprite));
    }
    const TileMap* tileLayer = map->tileLayer();
    const TileMap* objectLayer = map->objectLayer();
    const TileSet* tileSet = map->tileSet();
    return {
        {idKey, braced(map->id())},
        {nameKey, map->name()},
        {QStringLiteral("tileset"), braced(tileSet ? tileSet->id() : QUuid())},
        {QStringLiteral("tile_transparency"), map->tileTransparencyIndex()},
        {QStringLiteral("grid_visible"), map->gridVisible()},
        {QStringLiteral("tileLayerVisible"), tileLayer ? tileLayer->isVisible() : true},
        {QStringLiteral("objectLayerVisible"), objectLayer ? objectLayer->isVisible() : false},
        {QStringLiteral("spriteLayerVisible"), map->spriteLayerVisible()},
        {QStringLiteral("backgroundTileIndex"), map->backgroundTileIndex()},
        {animationsKey, placements},
        {QStringLiteral("sprites"), sprites},
    };
}

bool ProjectFile::readMap(Project* project, const QJsonObject& json, const EntryReader& entries,
                          QString* error)
{
    ReadBudget budget;
    return Detail::readMap(project, json, entries, error, &budget);
}

bool ProjectFile::Detail::readMap(Project* project, const QJsonObject& json,
                                  const EntryReader& entries, QString* error, ReadBudget* budget)
{
    const QString name = stringValue(json, nameKey);
    const QUuid id = idFromJson(json.value(idKey));

    // The layer's size is checked against its entry before anything is built from it.
    const QByteArray stream = entries(tileMapEntryName(id));
    const QSize size = streamSize(stream);
    const QJsonArray placements = arrayValue(json, animationsKey);
    const QJsonArray sprites = arrayValue(json, QStringLiteral("sprites"));
    if (size.isValid() &&
        (!budget->objects.spend(1, ObjectCost::Asset) ||
         !budget->objects.spend(qint64(size.width()) * size.height(), ObjectCost::MapCell) ||
         !budget->objects.spend(placements.size(), ObjectCost::Placement) ||
         !budget->objects.spend(sprites.size(), ObjectCost::PlacedSprite))) {
        return fail(error, invalidFile);
    }
    TileMap* tileLayer = size.isValid() ? TileMap::fromBytes(stream, project) : nullptr;
    if (!tileLayer || tileLayer->size() != size) {
        return fail(error, QStringLiteral("Failed to load tile map anim for map %1").arg(name));
    }

    auto* map = new Map(name, project);
    map->setId(id);
    map->setTileTransparencyIndex(intValue(json, QStringLiteral("tile_transparency"), -1));
    map->setGridVisible(boolValue(json, QStringLiteral("grid_visible"), true));
    map->setBackgroundTileIndex(intValue(json, QStringLiteral("backgroundTileIndex"), -1));
    for (const QJsonValue& element : placements) {
        const QJsonObject placementJson = element.toObject();
        Map::State::Placement placement;
        if (readPlacement(placementJson, size, &placement)) {
            map->addAnimation(placement);
        }
    }
    map->setSpriteLayerVisible(boolValue(json, QStringLiteral("spriteLayerVisible"), true));
    for (const QJsonValue& element : sprites) {
        map->addSprite(readSprite(element.toObject()));
    }

    tileLayer->setVisible(boolValue(json, QStringLiteral("tileLayerVisible"), true));
    // The object layer is not stored: the last pass of the read stamps the placed blocks.
    auto* objectLayer = new TileMap(size.width(), size.height(), project);
    objectLayer->setVisible(boolValue(json, QStringLiteral("objectLayerVisible"), false));
    map->setTileMaps(tileLayer, objectLayer);
    map->setTileSet(project->tileSet(plainId(json, QStringLiteral("tileset"))));
    project->addMap(map);
    return true;
}
