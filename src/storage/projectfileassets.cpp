// Palette, tile-set and image objects of "project.json".

#include "storage/projectfile.h"
#include "storage/projectfiledetail.h"

#include "model/image.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/tile.h"
#include "model/tileset.h"

using namespace ProjectFile::Detail;

namespace {

// Turns model objects into JSON and back. Tile and image pixels stay out of the JSON: they are
// separate entries, which the readers fetch through the EntryReader under a name built from the
// object's id. Each public reader makes a fresh ReadBudget and forwards to the Detail reader of
// the same name, which can instead be given one budget shared over a whole read. Tile sets and
// images look their palette up in the project by id, so palettes must be added first. An object
// joins the project only as its reader's last step.
const QString offsetKey = QStringLiteral("offset");

} // namespace

// A value that is missing or not a string yields a new random id, so two calls on the same value
// then differ. A string that does not parse as an id yields the null id instead.
QUuid ProjectFile::idFromJson(const QJsonValue& value)
{
    return QUuid::fromString(value.toString(braced(QUuid::createUuid())));
}

QString ProjectFile::idOrEmpty(const QPointer<Palette>& palette)
{
    // The QPointer turns null when the palette is destroyed, so a stale reference is written as an
    // empty string.
    return palette ? braced(palette->id()) : QString();
}

// {"id", "name", "transparency_index", "colours": [256 raw 16-bit words in index order]}
QJsonObject ProjectFile::paletteToJson(Palette* palette)
{
    QJsonArray colours;
    for (int i = 0; i < Palette::Size; ++i) {
        colours.append(int(palette->rawColour(i)));
    }
    return {
        {idKey, braced(palette->id())},
        {nameKey, palette->name()},
        {QStringLiteral("transparency_index"), palette->transparentIndex()},
        {QStringLiteral("colours"), colours},
    };
}

// The result can be ignored: a fresh budget of 2^29 units always covers the 4096 that one palette
// costs.
void ProjectFile::readPalette(Project* project, const QJsonObject& json)
{
    ReadBudget budget;
    Detail::readPalette(project, json, &budget);
}

bool ProjectFile::Detail::readPalette(Project* project, const QJsonObject& json, ReadBudget* budget)
{
    // Paid before anything is created, so a refusal leaves the project unchanged. There is no
    // error text here; false is the only sign.
    if (!budget->objects.spend(1, ObjectCost::Palette)) {
        return false;
    }
    auto* palette = new Palette(project);
    palette->setId(idFromJson(json.value(idKey)));
    palette->setName(stringValue(json, nameKey));
    palette->setTransparentIndex(intValue(json, QStringLiteral("transparency_index"), -1));
    const QJsonArray colours = arrayValue(json, QStringLiteral("colours"));
    // Surplus entries are ignored, and a short array leaves the remaining colours as the
    // constructor set them.
    const int count = qMin(int(colours.size()), Palette::Size);
    for (int i = 0; i < count; ++i) {
        // Only the low 16 bits are kept: 65537 becomes 1 and -1 becomes 65535. An element that is
        // not a whole number reads as 0.
        palette->setRawColour(i, ushort(colours.at(i).toInt(0) & 0xFFFF));
    }
    project->addPalette(palette);
    return true;
}

// {"id", "name", "hires", "palette", "count", "offsets": [per tile],
//  "tiles": [{"offset", "attributes", "value"} per tile]}; the pixels are the strip entry.
QJsonObject ProjectFile::tileSetToJson(TileSet* tileSet)
{
    QJsonArray offsets;
    QJsonArray tiles;
    for (int i = 0; i < tileSet->count(); ++i) {
        const Tile* tile = tileSet->tile(i);
        offsets.append(tile->offset());
        tiles.append(QJsonObject{
            {offsetKey, tile->offset()},
            {QStringLiteral("attributes"), tile->attributes()},
            {QStringLiteral("value"), tile->value()},
        });
    }
    return {
        {idKey, braced(tileSet->id())},
        {nameKey, tileSet->name()},
        {QStringLiteral("hires"), tileSet->hiRes()},
        {paletteKey, idOrEmpty(tileSet->palette())},
        {QStringLiteral("count"), tileSet->count()},
        {QStringLiteral("offsets"), offsets},
        {QStringLiteral("tiles"), tiles},
    };
}

bool ProjectFile::readTileSet(Project* project, const QJsonObject& json, const EntryReader& entries,
                              QString* error)
{
    ReadBudget budget;
    return Detail::readTileSet(project, json, entries, error, &budget);
}

bool ProjectFile::Detail::readTileSet(Project* project, const QJsonObject& json,
                                      const EntryReader& entries, QString* error,
                                      ReadBudget* budget)
{
    const int count = intValue(json, QStringLiteral("count"), 512);
    const QUuid id = idFromJson(json.value(idKey));
    const QString name = stringValue(json, nameKey);

    // The strip is looked up and its size checked before the tiles exist, so that a count
    // that is refused, or an entry that is missing or does not fit, allocates nothing.
    const QString entryName = tileSetEntryName(id);
    const QByteArray strip = entries(entryName);
    if (strip.isEmpty()) {
        return fail(error,
                    QStringLiteral("Failed to load tile set tileImage \"%1\" from project file")
                        .arg(entryName));
    }
    const QString badStrip = QStringLiteral("Error setting tile set anim - %1").arg(name);
    // The strip is one column of tiles, so 512 tiles need a picture Tile::Size wide and 512 *
    // Tile::Size high. The range test must come first: it keeps a huge count out of the int
    // multiplication.
    if (count < MinTileCount || count > MaxTileCount ||
        declaredSize(strip) != QSize(Tile::Size, Tile::Size * count)) {
        return fail(error, badStrip);
    }
    // A set of 512 tiles costs 65,536 + 512 * 1024 = 589,824 units. If the second spend fails, the
    // first is not given back, but the read of this set has failed anyway.
    if (!budget->objects.spend(1, ObjectCost::Asset) ||
        !budget->objects.spend(count, ObjectCost::Tile)) {
        return fail(error, invalidFile);
    }

    auto* tileSet = new TileSet(count, project);
    tileSet->setId(id);
    tileSet->setName(name);
    tileSet->setHiRes(boolValue(json, QStringLiteral("hires"), false));

    const QJsonArray offsets = arrayValue(json, QStringLiteral("offsets"));
    for (int i = 0; i < qMin(int(offsets.size()), count); ++i) {
        tileSet->tile(i)->setOffset(offsets.at(i).toInt(0));
    }
    // Applied after "offsets", so the offset given here wins; an element without that key sets its
    // tile's offset to 0.
    const QJsonArray tiles = arrayValue(json, QStringLiteral("tiles"));
    for (int i = 0; i < qMin(int(tiles.size()), count); ++i) {
        const QJsonObject tileJson = tiles.at(i).toObject();
        Tile* tile = tileSet->tile(i);
        tile->setOffset(intValue(tileJson, offsetKey, 0));
        tile->setAttributes(intValue(tileJson, QStringLiteral("attributes"), 0));
        tile->setValue(intValue(tileJson, QStringLiteral("value"), 0));
    }

    // The header check says nothing about the pixel data, so decoding can still fail here.
    if (!tileSet->fromPng(strip)) {
        return fail(error, badStrip);
    }
    // A missing key reads as a fresh id, which names no palette.
    tileSet->setPalette(project->palette(idFromJson(json.value(paletteKey))));
    project->addTileSet(tileSet);
    return true;
}

// {"id", "name", "palette", "type": image mode}; the picture is the image entry.
QJsonObject ProjectFile::imageToJson(Image* image)
{
    return {
        {idKey, braced(image->id())},
        {nameKey, image->name()},
        {paletteKey, idOrEmpty(image->palette())},
        {QStringLiteral("type"), image->mode()},
    };
}

bool ProjectFile::readImage(Project* project, const QJsonObject& json, const EntryReader& entries,
                            QString* error)
{
    ReadBudget budget;
    return Detail::readImage(project, json, entries, error, &budget);
}

bool ProjectFile::Detail::readImage(Project* project, const QJsonObject& json,
                                    const EntryReader& entries, QString* error, ReadBudget* budget)
{
    const int mode = intValue(json, QStringLiteral("type"), 0);
    // Unlike a tile set, an image without an id gets the null id rather than a random one, and its
    // entry is looked up under that.
    const QUuid id = plainId(json, idKey);
    const QString name = stringValue(json, nameKey);
    // Needed before the picture is decoded, because its colour table is what a colour picture is
    // mapped to. Without a matching palette an empty table is passed.
    const QPointer<Palette> palette =
        project->palette(QUuid::fromString(stringValue(json, paletteKey)));

    // An unknown mode has no size, so its image is refused whatever its picture.
    const bool knownMode = Image::isValidMode(mode);
    const QImage picture = indexedPicture(
        entries(imageEntryName(id)),
        [knownMode](const QSize& size) { return knownMode && isPictureSize(size); },
        palette ? palette->colorTable() : QList<QRgb>());
    // An entry that does not decode, a refused size and an unknown mode all end here with the same
    // message.
    if (picture.isNull()) {
        return fail(error, QStringLiteral("Failed to load tile image %1").arg(name));
    }
    // The cost follows the decoded size: 4096 x 4096 pixels take 33,554,432 units on top of the
    // asset's 65,536. Widening the width first keeps the product in 64 bits.
    if (!budget->objects.spend(1, ObjectCost::Asset) ||
        !budget->objects.spend(qint64(picture.width()) * picture.height(), ObjectCost::Pixel)) {
        return fail(error, invalidFile);
    }

    // The cast relies on the mode check above: an unknown mode gives a null picture and has
    // already returned.
    auto* image = new Image(Brimlark::ImageMode(mode), project);
    image->setId(id);
    image->setName(name);
    if (palette) {
        image->setPalette(palette);
    }
    image->setImage(picture);
    project->addImage(image);
    return true;
}
