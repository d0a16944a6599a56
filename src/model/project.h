#pragma once

#include "model/brimlark.h"
#include "model/orderedbyid.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QUuid>

class Image;
class Map;
class MapObjects;
class Palette;
class SpriteBank;
class TileSet;

// How createPalette fills a new palette.
enum class CreateAction { None = 0, CopyColours = 1, StandardNext = 2, Blank = 3 };

// The open project: owns every asset (as QObject children) and keeps them by id, in the order
// they were added, so that every list and every file written from one comes out the same way
// on each run. The lists hold live assets only.
class Project : public QObject
{
    Q_OBJECT

public:
    explicit Project(QObject* parent = nullptr);
    ~Project() override;

    QUuid id() const { return m_id; }
    void setId(const QUuid& id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QSize screenSize() const { return m_screenSize; }
    void setScreenSize(const QSize& size) { m_screenSize = size; }
    QRect playArea() const { return m_playArea; }
    void setPlayArea(const QRect& area) { m_playArea = area; }
    QStringList openDocuments() const { return m_openDocuments; }
    void setOpenDocuments(const QStringList& ids) { m_openDocuments = ids; }

    QImage scratchImage() const { return m_scratchImage; }
    void setScratchImage(const QImage& image) { m_scratchImage = image; }
    QUuid scratchPaletteId() const { return m_scratchPaletteId; }
    void setScratchPaletteId(const QUuid& id) { m_scratchPaletteId = id; }
    QPointer<Palette> scratchPalette() const;
    void setScratchPalette(QPointer<Palette> palette);

    // Live assets in the order they were added.
    QList<QPointer<Palette>> palettes() const;
    QList<QPointer<TileSet>> tileSets() const;
    QList<QPointer<SpriteBank>> spriteBanks() const;
    QList<QPointer<Image>> images() const;
    QList<QPointer<Map>> maps() const;
    QList<QPointer<MapObjects>> blockLists() const;

    // Null when the id is not in the project.
    QPointer<Palette> palette(const QUuid& id) const;
    QPointer<TileSet> tileSet(const QUuid& id) const;
    QPointer<SpriteBank> spriteBank(const QUuid& id) const;
    QPointer<Image> image(const QUuid& id) const;
    QPointer<Map> map(const QUuid& id) const;
    QPointer<MapObjects> blockList(const QUuid& id) const;

    // Whether the matching delete would refuse: a palette drawn with by a tile set, sprite bank,
    // image or the scratch editor; a tile set drawn with by a map; a block list registered with
    // the tile set of a map.
    bool paletteInUse(const QUuid& id) const;
    bool tileSetInUse(const QUuid& id) const;
    bool blockListInUse(const QUuid& id) const;

    // Take over an asset built elsewhere (the project reader). An asset already held under the
    // same id is replaced and deleted.
    void addPalette(Palette* palette);
    void addTileSet(TileSet* tileSet);
    void addImage(QPointer<Image> image);
    void addMap(QPointer<Map> map);
    void addSpriteBank(QPointer<SpriteBank> bank);
    void addBlockList(QPointer<MapObjects> blocks);

public slots:
    QPointer<Palette> createPalette(CreateAction action, const QString& name,
                                    const QUuid& source = QUuid());
    bool deletePalette(const QUuid& id);
    QPointer<TileSet> createTileSet(const QString& name, const QUuid& palette, int tileCount = 512,
                                    bool hiRes = false);
    bool deleteTileSet(const QUuid& id);
    QPointer<MapObjects> createBlockList(const QString& name, const QUuid& tile);
    bool deleteBlocks(const QUuid& id);
    QPointer<Map> createMap(const QString& name, const QUuid& tileSet, QSize size);
    bool deleteMap(const QUuid& id);
    QPointer<SpriteBank> createSpriteBank(Brimlark::Sprite depth, const QString& name,
                                          const QUuid& palette);
    bool deleteSpriteBank(const QUuid& id);
    // Null for a mode outside Brimlark::ImageMode.
    QPointer<Image> createImage(Brimlark::ImageMode mode, const QString& name,
                                const QUuid& paletteId);
    QStringList paletteNames() const;
    QPointer<Map> cloneMap(const QUuid& id);
    QPointer<Palette> clonePalette(const QUuid& id);
    QPointer<TileSet> cloneTileSet(const QUuid& id);

signals:
    // Duration in milliseconds; 0 keeps the message until it is replaced.
    void showMessage(QString message, int duration = 0);
    void error(QString message);
    void tileSetsChanged(QHash<QUuid, QString> list);
    void imageCreated(QPointer<Image> image);
    void paletteCreated(QPointer<Palette> palette);
    void tilesetCreated(QPointer<TileSet> tileset);
    void blocksCreated(QPointer<MapObjects> blocks);
    void mapCreated(QPointer<Map> map);
    void spritesCreated(QPointer<SpriteBank> sprites);

private:
    // Takes the asset over; an other asset held under its id is deleted.
    template <typename T> void insert(OrderedById<T>& collection, T* asset);
    template <typename T> static void remove(OrderedById<T>& collection, const QUuid& id);
    template <typename T> static void deleteAll(OrderedById<T>& collection);

    void connectSpriteBank(SpriteBank* bank);

    QUuid m_id = QUuid::createUuid();
    QString m_name = QStringLiteral("untitled");
    QSize m_screenSize{320, 256};
    QRect m_playArea{0, 0, 320, 256};
    OrderedById<Palette> m_palettes;
    OrderedById<TileSet> m_tileSets;
    OrderedById<SpriteBank> m_spriteBanks;
    OrderedById<Image> m_images;
    OrderedById<Map> m_maps;
    OrderedById<MapObjects> m_blockLists;
    QPointer<Palette> m_lastPalette;
    QImage m_scratchImage;
    QUuid m_scratchPaletteId;
    QStringList m_openDocuments;
};
