#pragma once

// Helpers shared by the readers and writers of the project archive; not for use elsewhere.

#include "model/tilemap.h"
#include "storage/projectfile.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <QSize>

#include <functional>
#include <limits>

namespace ProjectFile::Detail {

// Keys that several objects use.
inline const QString idKey = QStringLiteral("id");
inline const QString nameKey = QStringLiteral("name");
inline const QString paletteKey = QStringLiteral("palette");
inline const QString xKey = QStringLiteral("x");
inline const QString yKey = QStringLiteral("y");
inline const QString widthKey = QStringLiteral("width");
inline const QString heightKey = QStringLiteral("height");
inline const QString animationsKey = QStringLiteral("animations");

// Read defaults: a key that is missing or of another type reads as the default; an integer
// must be a whole number that fits an int.
inline int intValue(const QJsonObject& json, const QString& key, int defaultValue)
{
    return json.value(key).toInt(defaultValue);
}
inline bool boolValue(const QJsonObject& json, const QString& key, bool defaultValue)
{
    return json.value(key).toBool(defaultValue);
}
inline QString stringValue(const QJsonObject& json, const QString& key)
{
    return json.value(key).toString();
}
inline QJsonArray arrayValue(const QJsonObject& json, const QString& key)
{
    return json.value(key).toArray();
}
// Ids of everything but assets: the null id unless the key holds an id string.
inline QUuid plainId(const QJsonObject& json, const QString& key)
{
    return QUuid::fromString(json.value(key).toString());
}
inline QString braced(const QUuid& id)
{
    return id.toString(QUuid::WithBraces);
}

// A reader's failure: the message goes to *error (when given) and the result is false.
inline bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

// Whether a rectangle read from a file has a size of zero or more and edges that fit the
// coordinates; QRect could not hold one that does not.
inline bool fitsRect(int x, int y, int width, int height)
{
    auto fits = [](qint64 edge) {
        return edge >= std::numeric_limits<int>::min() && edge <= std::numeric_limits<int>::max();
    };
    return width >= 0 && height >= 0 && fits(qint64(x) + width - 1) && fits(qint64(y) + height - 1);
}
// A rectangle that passed fitsRect, built from its corners: QRect(x, y, width, height) adds x
// and width before it takes one off, which overflows at the largest coordinates.
inline QRect rectFrom(int x, int y, int width, int height)
{
    return QRect(QPoint(x, y), QPoint(int(qint64(x) + width - 1), int(qint64(y) + height - 1)));
}

// Whether a map layer of this size can be stored and read back: 1 to MaxMapSide cells a side,
// and no more cells than a tile map takes from a stream.
inline bool isLayerSize(const QSize& size)
{
    return size.width() >= 1 && size.width() <= MaxMapSide && size.height() >= 1 &&
           size.height() <= MaxMapSide && qint64(size.width()) * size.height() <= TileMap::MaxCells;
}

// The PNG form of a picture; empty when it cannot be encoded.
QByteArray pngBytes(const QImage& image);
// The size a PNG's header declares, read without decoding any pixel; invalid when the bytes
// are no PNG.
QSize declaredSize(const QByteArray& png);

// A PNG entry as an 8-bit indexed picture, or a null image when the bytes do not decode or the
// size the header declares is refused by acceptSize (checked before any pixel is decoded).
// Pictures without a colour table come back from PNG as greyscale: their grey levels are the
// pixel values. Colour pictures are mapped to `colours` (nearest entries) when given.
QImage indexedPicture(const QByteArray& png, const std::function<bool(const QSize&)>& acceptSize,
                      const QList<QRgb>& colours = {});

// Frames cost memory out of proportion to their text when they give fewer cells than their
// animation's size ("{}" stands for a whole grid of zero cells). A read spends from one budget
// for every frame and every cell the file does not give, so that a small file cannot exhaust
// memory; files this program writes give every cell. A frame object weighs about as much as
// FrameCost cells, so at most Limit / FrameCost frames are read.
class FrameBudget
{
public:
    static constexpr qint64 Limit = qint64(1) << 22;
    static constexpr qint64 FrameCost = 16;

    // False, spending nothing, when the budget cannot pay for a frame with `missingCells`.
    bool spend(qint64 missingCells)
    {
        if (missingCells + FrameCost > m_left) {
            return false;
        }
        m_left -= missingCells + FrameCost;
        return true;
    }

private:
    qint64 m_left = Limit;
};

// A count a read spends from: false, spending nothing, when `count` things of `cost` each are
// more than is left.
class Budget
{
public:
    explicit constexpr Budget(qint64 limit)
        : m_left(limit)
    {}

    bool canSpend(qint64 count, qint64 cost) const { return count >= 0 && count <= m_left / cost; }
    bool spend(qint64 count, qint64 cost)
    {
        if (!canSpend(count, cost)) {
            return false;
        }
        m_left -= count * cost;
        return true;
    }

private:
    qint64 m_left;
};

// Everything else a read creates spends from a second budget, in units of about a byte of the
// memory it takes, so that a small file naming millions of objects (each "{}" in an array is an
// empty asset) is refused instead of exhausting memory and time. The largest project that can
// be saved fits: a 4096 x 4096 map, a set of 65,536 tiles, a bank of 65,536 sprites and a
// 4096 x 4096 image take 384 Mi of the 512 Mi units.
namespace ObjectCost {
constexpr qint64 Limit = qint64(1) << 29;
// An asset with its own entry (tile set, map, sprite bank, image), before its contents.
constexpr qint64 Asset = 65536;
constexpr qint64 Palette = 4096;
constexpr qint64 Tile = 1024;
// A cell of a map's tile layer; its object layer is as large again at most.
constexpr qint64 MapCell = 16;
constexpr qint64 Sprite = 512;
constexpr qint64 Pixel = 2;
constexpr qint64 BlockList = 4096;
constexpr qint64 Animation = 1024;
constexpr qint64 Placement = 512;
constexpr qint64 PlacedSprite = 128;
constexpr qint64 OpenDocument = 64;
} // namespace ObjectCost

// The cells that the last pass of a read fills and stamps for the placed blocks. Blocks laid
// over every cell of the largest map take 2 * TileMap::MaxCells.
constexpr qint64 StampLimit = qint64(3) * TileMap::MaxCells;

// The budgets of one read.
struct ReadBudget
{
    FrameBudget frames;
    Budget objects{ObjectCost::Limit};
    Budget stamps{StampLimit};
};

// The readers behind the public ones, sharing one budget over a whole read. Each is false, with
// *error set, when the budget cannot pay for what it would create.
// readFrames: false when a frame was refused for lack of budget (the frames before it are kept).
bool readFrames(Animation* animation, const QJsonArray& frames, const QString& cellsKey,
                bool readIds, FrameBudget* budget);
bool readPalette(Project* project, const QJsonObject& json, ReadBudget* budget);
bool readTileSet(Project* project, const QJsonObject& json, const EntryReader& entries,
                 QString* error, ReadBudget* budget);
bool readMap(Project* project, const QJsonObject& json, const EntryReader& entries, QString* error,
             ReadBudget* budget);
// False only when the budget cannot pay for the list or one of its animations.
bool readBlocks(Project* project, const QJsonObject& json, ReadBudget* budget);
bool readSpriteBank(Project* project, const QJsonObject& json, const EntryReader& entries,
                    QString* error, ReadBudget* budget);
bool readImage(Project* project, const QJsonObject& json, const EntryReader& entries,
               QString* error, ReadBudget* budget);

extern const QString invalidFile; // "Invalid project file"

} // namespace ProjectFile::Detail
