#pragma once

#include "model/animatedblocks.h"
#include "model/brimlark.h"
#include "model/tilemap.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUuid>

class MapObjects;
class QMimeData;
class TileAnimation;
class TileSet;

// A map document: two equally sized layers on one tile set (tiles, and the objects written by
// placed block animations), the placed block animations and the placed sprites. Cell
// coordinates unless a name says pixels.
class Map : public QObject
{
    Q_OBJECT

public:
    struct PlacedSprite
    {
        QUuid bank;
        QUuid animation; // null: a single sprite
        int sprite = -1;
        QPoint pos; // top-left corner in map pixels
        bool mirror = false;
        bool flip = false;
        bool rotate = false;
        int startFrame = 0;
        int initialDelay = 0;
        int repeatDelay = 0;
        int paletteOffset = 0;
        QString name;

        bool operator==(const PlacedSprite& other) const;
        bool operator!=(const PlacedSprite& other) const { return !(*this == other); }

        // The frame shown at an animator tick, for an animation of frameCount frames that
        // advances every delay ticks.
        int frameAt(int frameCount, int delay, qint64 tick) const;
    };

    // Undo snapshot. The cell grids share their rows with the layers, so taking, keeping and
    // comparing states costs little until a row is edited.
    struct State
    {
        struct Placement
        {
            QUuid id;
            QRect rect;
            int initialDelay = 0;
            int repeatDelay = 0;
            int startFrame = 0;

            bool operator==(const Placement& other) const;
            bool operator!=(const Placement& other) const { return !(*this == other); }
        };

        TileMap::Rows tileCells;
        TileMap::Rows objectCells;
        QList<Placement> placements;
        QList<PlacedSprite> sprites;

        bool operator==(const State& other) const;
        bool operator!=(const State& other) const { return !(*this == other); }
    };

    explicit Map(const QString& name, QObject* parent = nullptr);

    QUuid id() const { return m_id; }
    void setId(const QUuid& id) { m_id = id; }
    QString name() const { return m_name; }

    TileSet* tileSet() const;
    QUuid tileSetId() const { return m_tileSetId; }
    void setTileSet(QPointer<TileSet> tileSet);

    // The layers belong to the project; the map only points at them.
    void setTileMaps(TileMap* tileLayer, TileMap* objectLayer);
    TileMap* tileLayer() const { return m_tileLayer; }
    TileMap* objectLayer() const { return m_objectLayer; }
    AnimatedBlocks* animatedBlocks() const { return m_animatedBlocks; }

    bool setTile(QPoint cell, const TileMap::TileData& data);
    void fillTiles(QRect cells, int index, bool rotate, bool flip, bool mirror, bool set);
    void paste(QPoint at, const QMimeData* mime);
    void resetPaletteOffsets();

    void addColumn(Brimlark::Position side);
    void addRow(Brimlark::Position side);
    void removeColumn(Brimlark::Position side);
    void removeRow(Brimlark::Position side);
    void resize(QSize size, Qt::Alignment anchor);
    void shiftTiles(int position, int delta);

    void placeAnimation(TileAnimation* animation, QPoint cell);
    // False when no placement has exactly this rectangle.
    bool removeAnimation(QRect rect);
    void stampFrame(TileAnimation* animation, QPoint cell, int frame);
    void refreshAnimations(const QList<QPointer<MapObjects>>& blockLists);
    // The same with the animations looked up by id; of two animations under one id the later
    // in the lists wins.
    using AnimationTable = QHash<QUuid, QPointer<TileAnimation>>;
    static AnimationTable animationTable(const QList<QPointer<MapObjects>>& blockLists);
    void refreshAnimationsFrom(const AnimationTable& animations);
    void addAnimation(const State::Placement& placement);

    QList<PlacedSprite>& sprites() { return m_sprites; }
    const QList<PlacedSprite>& sprites() const { return m_sprites; }
    int addSprite(const PlacedSprite& sprite);
    bool setSprite(int index, const PlacedSprite& sprite);
    bool removeSprite(int index);
    void removeSpriteIndex(const QUuid& bank, int index);
    void moveSpriteIndex(const QUuid& bank, int from, int to);

    State state() const;
    void restore(const State& state);

    void setTileLayerVisible(bool visible);
    void setObjectLayerVisible(bool visible);
    bool spriteLayerVisible() const { return m_spriteLayerVisible; }
    void setSpriteLayerVisible(bool visible) { m_spriteLayerVisible = visible; }
    bool gridVisible() const { return m_gridVisible; }
    void setGridVisible(bool visible) { m_gridVisible = visible; }
    int tileTransparencyIndex() const { return m_tileTransparencyIndex; }
    int backgroundTileIndex() const { return m_backgroundTileIndex; }

    // Byte size of the tile-map export.
    int dataSize() const;

    // Tile-map export: the tile layer in the Next's 2-byte form, no header.
    bool exportToFolder(const QString& folder) const;
    bool exportTileMap(const QString& path) const;
    // Reads a block map and its block file; false, with the map untouched, for any bad input.
    bool importBlockMap(const QString& mapPath, const QString& blockPath);

public slots:
    void setName(const QString& name);
    void setTileTransparencyIndex(int index) { m_tileTransparencyIndex = index; }
    void setBackgroundTileIndex(int index) { m_backgroundTileIndex = index; }

signals:
    void nameChanged(QString name);
    void resized(QPointer<Map> map);
    void restored();

private:
    // One row or column edit on both layers; the objects move with the cells.
    void editLines(void (TileMap::*edit)(Brimlark::Position), Brimlark::Position side,
                   QPoint shiftAtBegin);
    void shiftContents(QPoint delta);
    void swapBackgroundTile(int first, int second);

    QUuid m_id = QUuid::createUuid();
    QString m_name;
    QUuid m_tileSetId;
    QPointer<TileSet> m_tileSet;
    QPointer<TileMap> m_tileLayer;
    QPointer<TileMap> m_objectLayer;
    QPointer<AnimatedBlocks> m_animatedBlocks;
    QList<PlacedSprite> m_sprites;
    bool m_spriteLayerVisible = true;
    bool m_gridVisible = false;
    int m_tileTransparencyIndex = -1;
    int m_backgroundTileIndex = -1;
};

Q_DECLARE_METATYPE(Map::PlacedSprite)
