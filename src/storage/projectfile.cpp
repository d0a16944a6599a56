// The root of "project.json", the reading order, the archive's entry set and the helpers the
// object readers and writers share.

#include "storage/projectfile.h"
#include "storage/projectfiledetail.h"

#include "model/animatedblocks.h"
#include "model/animation.h"
#include "model/animationproperties.h"
#include "model/image.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/nximage.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spriteanim.h"
#include "model/spritebank.h"
#include "model/tileanimation.h"
#include "model/tilemap.h"
#include "model/tileset.h"
#include "storage/zipfile.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

using namespace ProjectFile::Detail;

const QString ProjectFile::projectJsonName = QStringLiteral("project.json");
const QString ProjectFile::scratchImageName = QStringLiteral("scratch.png");
const QString ProjectFile::Detail::invalidFile = QStringLiteral("Invalid project file");

namespace {

constexpr int formatVersion = 2;

QString entryName(const char* pattern, const QUuid& id)
{
    return QString::fromLatin1(pattern).arg(braced(id));
}

// Whether two elements of the array name one id. A file this program writes never does: each
// copy of an asset would be decoded and kept (a list of copies of one large map or tile set
// costs gigabytes and minutes). Elements whose id is not a string get fresh ids when read.
bool hasDuplicateIds(const QJsonArray& assets)
{
    QSet<QUuid> seen;
    for (const QJsonValue& element : assets) {
        const QJsonValue id = element.toObject().value(idKey);
        if (!id.isString()) {
            continue;
        }
        const QUuid uuid = QUuid::fromString(id.toString());
        if (seen.contains(uuid)) {
            return true;
        }
        seen.insert(uuid);
    }
    return false;
}

// The stamping work of one placement: the cells its rectangle fills and those its frame stamps.
qint64 stampCells(QRect rect, const TileAnimation* animation)
{
    const QSize frame = animation->size();
    return qint64(rect.width()) * rect.height() + qint64(frame.width()) * frame.height();
}

// Drops the map's placements that name no block animation (they could never be drawn), then
// stamps the others; false when the budget cannot pay for the cells they fill and stamp.
bool stampPlacements(Map* map, const Map::AnimationTable& animations, Budget* budget)
{
    AnimatedBlocks* blocks = map->animatedBlocks();
    if (!blocks) {
        return true;
    }
    QList<Map::State::Placement> kept;
    for (const QPointer<AnimationProperties>& placement : blocks->list()) {
        if (!placement) {
            continue;
        }
        const QPointer<TileAnimation> animation = animations.value(placement->id());
        if (!animation) {
            continue;
        }
        const QRect rect = placement->rect();
        if (!budget->spend(stampCells(rect, animation), 1)) {
            return false;
        }
        kept.append({placement->id(), rect, placement->initialDelay(), placement->repeatDelay(),
                     placement->startFrame()});
    }
    if (kept.size() != blocks->list().size()) {
        blocks->clear();
        for (const Map::State::Placement& placement : std::as_const(kept)) {
            map->addAnimation(placement);
        }
    }
    map->refreshAnimationsFrom(animations);
    return true;
}

// Whether the project, once written, fits the budgets of one read: a larger one would be
// written and then refused when it is opened. Charged as the readers charge.
bool fitsReadBudget(Project* project)
{
    ReadBudget budget;
    Budget& objects = budget.objects;
    bool fits = objects.spend(project->openDocuments().size(), ObjectCost::OpenDocument) &&
                objects.spend(project->palettes().size(), ObjectCost::Palette);
    auto frames = [&budget](Animation* animation) {
        for (int i = 0; i < animation->frameCount(); ++i) {
            if (!budget.frames.spend(0)) {
                return false;
            }
        }
        return true;
    };
    for (const QPointer<TileSet>& tileSet : project->tileSets()) {
        fits = fits && (!tileSet || (objects.spend(1, ObjectCost::Asset) &&
                                     objects.spend(tileSet->count(), ObjectCost::Tile)));
    }
    const Map::AnimationTable blockAnimations = Map::animationTable(project->blockLists());
    for (const QPointer<Map>& map : project->maps()) {
        if (!fits || !map) {
            continue;
        }
        const QSize size = map->tileLayer() ? map->tileLayer()->size() : QSize();
        const qsizetype placements =
            map->animatedBlocks() ? map->animatedBlocks()->list().size() : 0;
        fits = objects.spend(1, ObjectCost::Asset) &&
               objects.spend(qint64(size.width()) * size.height(), ObjectCost::MapCell) &&
               objects.spend(placements, ObjectCost::Placement) &&
               objects.spend(map->sprites().size(), ObjectCost::PlacedSprite);
        // Stamping as the last pass of a read does.
        for (int i = 0; fits && i < placements; ++i) {
            const QPointer<AnimationProperties> placement = map->animatedBlocks()->list().at(i);
            const QPointer<TileAnimation> animation =
                placement ? blockAnimations.value(placement->id()) : nullptr;
            if (animation) {
                fits = budget.stamps.spend(stampCells(placement->rect(), animation), 1);
            }
        }
    }
    for (const QPointer<SpriteBank>& bank : project->spriteBanks()) {
        if (!fits || !bank) {
            continue;
        }
        const QList<QPointer<SpriteAnim>> animations = bank->animations();
        fits = objects.spend(1, ObjectCost::Asset) &&
               objects.spend(bank->count(), ObjectCost::Sprite) &&
               objects.spend(animations.size(), ObjectCost::Animation);
        for (const QPointer<SpriteAnim>& animation : animations) {
            fits = fits && (!animation || frames(animation));
        }
    }
    for (const QPointer<Image>& image : project->images()) {
        fits = fits &&
               (!image || (objects.spend(1, ObjectCost::Asset) &&
                           objects.spend(qint64(image->image().width()) * image->image().height(),
                                         ObjectCost::Pixel)));
    }
    for (const QPointer<MapObjects>& blocks : project->blockLists()) {
        if (!fits || !blocks) {
            continue;
        }
        const QList<QPointer<TileAnimation>> animations = blocks->animations();
        fits = objects.spend(1, ObjectCost::BlockList) &&
               objects.spend(animations.size(), ObjectCost::Animation);
        for (const QPointer<TileAnimation>& animation : animations) {
            fits = fits && (!animation || frames(animation));
        }
    }
    return fits;
}

} // namespace

bool ProjectFile::isPictureSize(const QSize& size)
{
    return size.width() >= 1 && size.width() <= MaxPictureSide && size.height() >= 1 &&
           size.height() <= MaxPictureSide;
}

QString ProjectFile::tileSetEntryName(const QUuid& id)
{
    return entryName("tileset/%1.png", id);
}

QString ProjectFile::tileMapEntryName(const QUuid& id)
{
    return entryName("tilemap/%1", id);
}

QString ProjectFile::spriteEntryName(const QUuid& id)
{
    return entryName("sprite/%1.png", id);
}

QString ProjectFile::imageEntryName(const QUuid& id)
{
    return entryName("images/%1.png", id);
}

ProjectFile::EntryReader ProjectFile::archiveReader(const ZipFile* archive, bool* damaged)
{
    // The archive's own read also matches a name in another letter case; asking contains()
    // first keeps "Tileset/..." from ever standing in for "tileset/...".
    return [archive, damaged](const QString& name) {
        if (!archive->contains(name)) {
            return QByteArray();
        }
        bool ok = false;
        const QByteArray bytes = archive->read(name, &ok);
        if (!ok && damaged) {
            *damaged = true;
        }
        return bytes;
    };
}

QByteArray ProjectFile::Detail::pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "png", -1)) {
        return {};
    }
    return bytes;
}

QSize ProjectFile::Detail::declaredSize(const QByteArray& png)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return reader.canRead() ? reader.size() : QSize();
}

QImage ProjectFile::Detail::indexedPicture(const QByteArray& png,
                                           const std::function<bool(const QSize&)>& acceptSize,
                                           const QList<QRgb>& colours)
{
    if (png.isEmpty()) {
        return {};
    }
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    if (!reader.canRead() || !acceptSize(reader.size())) {
        return {};
    }
    const QImage decoded = reader.read();
    if (decoded.isNull() || !acceptSize(decoded.size())) {
        return {};
    }
    switch (decoded.format()) {
    case QImage::Format_Indexed8:
        return decoded;
    case QImage::Format_Grayscale8:
        return NxImage::greyToIndexed(decoded);
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        // Two-colour pictures: the bits are the pixel values, the table comes along.
        return decoded.convertToFormat(QImage::Format_Indexed8);
    default:
        break;
    }
    const Qt::ImageConversionFlags flags = Qt::ThresholdDither | Qt::AvoidDither;
    return colours.isEmpty() ? decoded.convertToFormat(QImage::Format_Indexed8, flags)
                             : decoded.convertToFormat(QImage::Format_Indexed8, colours, flags);
}

QByteArray ProjectFile::toJson(Project* project, bool withOpenDocuments)
{
    const QRect playArea = project->playArea();
    QJsonObject root{
        {QStringLiteral("formatVersion"), formatVersion},
        {QStringLiteral("id"), braced(project->id())},
        {QStringLiteral("name"), project->name()},
        {QStringLiteral("screen_size"), QJsonObject{{widthKey, project->screenSize().width()},
                                                    {heightKey, project->screenSize().height()}}},
        {QStringLiteral("play_area"), QJsonObject{{xKey, playArea.x()},
                                                  {yKey, playArea.y()},
                                                  {widthKey, playArea.width()},
                                                  {heightKey, playArea.height()}}},
        {QStringLiteral("scratchPalette"), braced(project->scratchPaletteId())},
    };
    if (withOpenDocuments) {
        root.insert(QStringLiteral("opendocuments"),
                    QJsonArray::fromStringList(project->openDocuments()));
    }

    // Each kind in the project's own order, which stays the same while nothing changes.
    auto list = [](const auto& assets, auto toJson) {
        QJsonArray array;
        for (const auto& asset : assets) {
            if (asset) {
                array.append(toJson(asset.data()));
            }
        }
        return array;
    };
    root.insert(QStringLiteral("palettes"), list(project->palettes(), paletteToJson));
    root.insert(QStringLiteral("tilesets"), list(project->tileSets(), tileSetToJson));
    root.insert(QStringLiteral("maps"), list(project->maps(), mapToJson));
    root.insert(QStringLiteral("mapObjects"), list(project->blockLists(), blocksToJson));
    root.insert(QStringLiteral("sprites"), list(project->spriteBanks(), spriteBankToJson));
    root.insert(QStringLiteral("images"), list(project->images(), imageToJson));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool ProjectFile::read(Project* project, const EntryReader& entries, QString* error)
{
    const QByteArray text = entries(projectJsonName);
    // Parsing takes many times the text's size in memory: a larger description is refused
    // unread. Files this program writes stay below it (entries() refuses a larger one).
    if (text.isEmpty() || text.size() > MaxJsonSize) {
        return fail(error, invalidFile);
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    // A damaged description is refused rather than read as an empty project, which a later save
    // would write over the file.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        return fail(error, invalidFile);
    }
    const QJsonObject root = document.object();
    if (intValue(root, QStringLiteral("formatVersion"), 1) > formatVersion) {
        return fail(error, QStringLiteral("Project file is from a newer version of Brimlark"));
    }
    for (const char* key : {"palettes", "tilesets", "maps", "mapObjects", "sprites", "images"}) {
        if (hasDuplicateIds(arrayValue(root, QString::fromLatin1(key)))) {
            return fail(error, invalidFile);
        }
    }

    ReadBudget budget;
    // A list longer than the budget could ever pay for is refused before any of it is built.
    const std::pair<const char*, qint64> leastCosts[] = {
        {"palettes", ObjectCost::Palette},
        {"tilesets", ObjectCost::Asset + ObjectCost::Tile},
        {"maps", ObjectCost::Asset + ObjectCost::MapCell},
        {"mapObjects", ObjectCost::BlockList},
        {"sprites", ObjectCost::Asset + ObjectCost::Sprite},
        {"images", ObjectCost::Asset + ObjectCost::Pixel},
        {"opendocuments", ObjectCost::OpenDocument},
    };
    for (const auto& [key, cost] : leastCosts) {
        if (!budget.objects.canSpend(arrayValue(root, QString::fromLatin1(key)).size(), cost)) {
            return fail(error, invalidFile);
        }
    }
    project->setName(stringValue(root, QStringLiteral("name")));
    project->setId(plainId(root, QStringLiteral("id")));
    const QJsonObject screen = root.value(QStringLiteral("screen_size")).toObject();
    project->setScreenSize(
        QSize(intValue(screen, widthKey, 320), intValue(screen, heightKey, 256)));
    const QJsonObject play = root.value(QStringLiteral("play_area")).toObject();
    const int playX = intValue(play, xKey, 0);
    const int playY = intValue(play, yKey, 0);
    const int playWidth = intValue(play, widthKey, 320);
    const int playHeight = intValue(play, heightKey, 256);
    // An area whose edges lie beyond the coordinates reads as the default one.
    project->setPlayArea(fitsRect(playX, playY, playWidth, playHeight)
                             ? rectFrom(playX, playY, playWidth, playHeight)
                             : QRect(0, 0, 320, 256));
    project->setScratchPaletteId(plainId(root, QStringLiteral("scratchPalette")));
    const QJsonArray openDocumentsJson = arrayValue(root, QStringLiteral("opendocuments"));
    if (!budget.objects.spend(openDocumentsJson.size(), ObjectCost::OpenDocument)) {
        return fail(error, invalidFile);
    }
    QStringList openDocuments;
    for (const QJsonValue& document : openDocumentsJson) {
        openDocuments.append(document.toString());
    }
    project->setOpenDocuments(openDocuments);

    // References resolve only against assets read before: palettes before everything that
    // names one, tile sets before maps and block lists, block lists after the maps so that the
    // maps' placed blocks are stamped in the last pass.
    auto each = [&root](const char* key, auto read) {
        for (const QJsonValue& element : arrayValue(root, QString::fromLatin1(key))) {
            if (!read(element.toObject())) {
                return false;
            }
        }
        return true;
    };
    const bool palettesRead = each("palettes", [&](const QJsonObject& json) {
        return Detail::readPalette(project, json, &budget) || fail(error, invalidFile);
    });
    const bool assetsRead =
        palettesRead &&
        each("tilesets",
             [&](const QJsonObject& json) {
                 return Detail::readTileSet(project, json, entries, error, &budget);
             }) &&
        each("maps",
             [&](const QJsonObject& json) {
                 return Detail::readMap(project, json, entries, error, &budget);
             }) &&
        each("sprites",
             [&](const QJsonObject& json) {
                 return Detail::readSpriteBank(project, json, entries, error, &budget);
             }) &&
        each("images", [&](const QJsonObject& json) {
            return Detail::readImage(project, json, entries, error, &budget);
        });
    if (!assetsRead) {
        return false;
    }

    const QList<QPointer<Palette>> palettes = project->palettes();
    if (!project->scratchPalette() && !palettes.isEmpty()) {
        project->setScratchPaletteId(palettes.first()->id());
    }
    const QPointer<Palette> scratchPalette = project->scratchPalette();
    const QImage scratch =
        indexedPicture(entries(scratchImageName), isPictureSize,
                       scratchPalette ? scratchPalette->colorTable() : QList<QRgb>());
    if (!scratch.isNull()) {
        project->setScratchImage(scratch);
    }

    const bool blocksRead = each("mapObjects", [&](const QJsonObject& json) {
        return Detail::readBlocks(project, json, &budget) || fail(error, invalidFile);
    });
    if (!blocksRead) {
        return false;
    }
    // One table for every map: looking each placement's animation up in every list would make
    // a read of many placements and many animations quadratic.
    const Map::AnimationTable animations = Map::animationTable(project->blockLists());
    for (const QPointer<Map>& map : project->maps()) {
        if (map && !stampPlacements(map, animations, &budget.stamps)) {
            return fail(error, invalidFile);
        }
    }
    return true;
}

QMap<QString, QByteArray> ProjectFile::entries(Project* project, bool withOpenDocuments,
                                               QStringList* unwritable)
{
    QMap<QString, QByteArray> set;
    // `loads`: false for an entry the readers would refuse, which would make the saved archive
    // unloadable just as an empty one would.
    auto put = [&set, unwritable](const QString& name, const QByteArray& bytes, bool loads = true) {
        set.insert(name, bytes);
        if ((bytes.isEmpty() || !loads) && unwritable) {
            unwritable->append(name);
        }
    };

    const QByteArray json = toJson(project, withOpenDocuments);
    put(projectJsonName, json, json.size() <= MaxJsonSize && fitsReadBudget(project));
    for (const QPointer<TileSet>& tileSet : project->tileSets()) {
        if (tileSet) {
            put(tileSetEntryName(tileSet->id()), tileSet->toPng(tileSet->palette().data()),
                tileSet->count() <= MaxTileCount);
        }
    }
    for (const QPointer<Map>& map : project->maps()) {
        if (map) {
            const TileMap* layer = map->tileLayer();
            put(tileMapEntryName(map->id()),
                layer ? layer->writeRegion(layer->rect()) : QByteArray(),
                layer && isLayerSize(layer->size()));
        }
    }
    for (const QPointer<SpriteBank>& bank : project->spriteBanks()) {
        if (bank) {
            put(spriteEntryName(bank->id()), pngBytes(bank->sheet()));
        }
    }
    for (const QPointer<Image>& image : project->images()) {
        if (image) {
            put(imageEntryName(image->id()), pngBytes(image->image()),
                isPictureSize(image->image().size()));
        }
    }
    // An empty scratch entry loads as the default scratch image, so only a picture that fails
    // to encode counts as unwritable.
    const QImage scratch = project->scratchImage();
    if (scratch.isNull()) {
        set.insert(scratchImageName, QByteArray());
    } else {
        put(scratchImageName, pngBytes(scratch));
    }
    if (unwritable) {
        unwritable->sort();
    }
    return set;
}
