#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

class Animation;
class Image;
class Map;
class MapObjects;
class Palette;
class Project;
class SpriteAnim;
class SpriteBank;
class TileAnimation;
class TileSet;
class ZipFile;

// The project archive: "project.json" describing every asset, plus one PNG or binary entry per
// tile set, map, sprite bank and image, and the scratch image.
//
// Readers create their asset as a child of the project and add it to the project only once it
// is read completely. A reader that fails leaves its half-built asset as an unlisted child; the
// caller discards the whole project then.
namespace ProjectFile {

// The bytes of an archive entry by its exact name; empty when there is no such entry.
using EntryReader = std::function<QByteArray(const QString& name)>;

extern const QString projectJsonName;  // "project.json"
extern const QString scratchImageName; // "scratch.png"

// Bounds on sizes read from files, checked before anything is allocated from them.
constexpr int MinTileCount = 1;
constexpr int MaxTileCount = 65536;
constexpr int MaxMapSide = 9999;              // cells, the largest map the creation dialog allows
constexpr int MaxPictureSide = 4096;          // pixels, for images and the scratch image
constexpr int MaxJsonSize = 32 * 1024 * 1024; // bytes of "project.json"

// A bitmap size the readers accept: 1 to MaxPictureSide pixels a side. Images are made at
// their mode's size, but the image editor may give them another one, which must still load.
bool isPictureSize(const QSize& size);

// Entry names, %1 being the owner's braced id.
QString tileSetEntryName(const QUuid& id);
QString tileMapEntryName(const QUuid& id);
QString spriteEntryName(const QUuid& id);
QString imageEntryName(const QUuid& id);

// Reads entries of an open archive by their exact, case-sensitive names. A missing entry reads
// as empty; one that is there but cannot be read (damaged, oversized) also reads as empty and
// sets *damaged. The archive (and `damaged`) must outlive the reader.
EntryReader archiveReader(const ZipFile* archive, bool* damaged = nullptr);

// Ids of assets (palettes, tile sets, maps, sprite banks): the string's id (null when it is no
// id), or a fresh id when the value is not a string.
QUuid idFromJson(const QJsonValue& value);
// The palette's braced id, or the empty string when there is none or it is gone.
QString idOrEmpty(const QPointer<Palette>& palette);

// Palettes, tile sets and images (projectfileassets.cpp).
QJsonObject paletteToJson(Palette* palette);
QJsonObject tileSetToJson(TileSet* tileSet);
QJsonObject imageToJson(Image* image);
void readPalette(Project* project, const QJsonObject& json);
bool readTileSet(Project* project, const QJsonObject& json, const EntryReader& entries,
                 QString* error);
bool readImage(Project* project, const QJsonObject& json, const EntryReader& entries,
               QString* error);

// Maps, block lists, sprite banks and their animations (projectfilemaps.cpp,
// projectfileanimations.cpp).
QJsonObject mapToJson(Map* map);
QJsonObject blocksToJson(MapObjects* blocks);
QJsonObject tileAnimationToJson(TileAnimation* animation);
QJsonObject spriteBankToJson(SpriteBank* bank);
QJsonObject spriteAnimToJson(SpriteAnim* animation);
// One object per frame: its "id" and its cells row by row under cellsKey.
QJsonArray framesToJson(Animation* animation, const QString& cellsKey);
bool readMap(Project* project, const QJsonObject& json, const EntryReader& entries, QString* error);
bool readSpriteBank(Project* project, const QJsonObject& json, const EntryReader& entries,
                    QString* error);
void readBlocks(Project* project, const QJsonObject& json);
// Appends one frame per element, each sized to the animation; cells the element does not give
// stay zero.
void readFrames(Animation* animation, const QJsonArray& frames, const QString& cellsKey,
                bool readIds);

// The whole document, indented. The list of open documents is left out when
// withOpenDocuments is false.
QByteArray toJson(Project* project, bool withOpenDocuments);
// Fills an empty project from an archive; false with *error set at the first failure.
bool read(Project* project, const EntryReader& entries, QString* error);

// Every entry of the archive by name (and so in the order they are stored). An entry whose
// bytes cannot be made (a picture that does not encode) is left empty and its name is added to
// *unwritable; so is an entry the readers would refuse (a tile set of more than MaxTileCount
// tiles, a map layer outside the map bounds, an image not of its mode's size, a description of
// more than MaxJsonSize bytes). Such a set must
// not be saved, since its archive would not load.
QMap<QString, QByteArray> entries(Project* project, bool withOpenDocuments,
                                  QStringList* unwritable = nullptr);

} // namespace ProjectFile
