/*
 * Creates, adopts, looks up, clones and deletes the assets of a project. An asset becomes a
 * QObject child of the project and is also listed by its id. The create methods set an asset up,
 * insert it and then emit their created signal; the clone methods build on them and copy the
 * contents afterwards. Palettes, tile sets and block lists are deleted only when no user is found,
 * and sprite bank edits are passed on to the maps through signal connections.
 */
#include "model/project.h"

#include "model/image.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/spritebank.h"
#include "model/tilemap.h"
#include "model/tileset.h"

namespace {

constexpr int MessageTime = 2500;
const QString CopySuffix = QStringLiteral(" (copy)");

} // namespace

template <typename T> void Project::insert(OrderedById<T>& collection, T* asset)
{
    if (asset->parent() != this) {
        asset->setParent(this);
    }
    // The old holder of the id has to be fetched before insert puts the new asset in its place. It
    // is deleted last, so code reacting to its destruction already finds the new one. An asset
    // added twice is its own old holder and must survive.
    T* old = collection.value(asset->id());
    collection.insert(asset->id(), asset);
    if (old && old != asset) {
        delete old;
    }
}

template <typename T> void Project::remove(OrderedById<T>& collection, const QUuid& id)
{
    // Taken out of the list before it is deleted, so anything run by the deletion no longer finds
    // the asset. Deleting it also removes it from the project's children.
    const QPointer<T> asset = collection.take(id);
    if (asset) {
        delete asset.data();
    }
}

template <typename T> void Project::deleteAll(OrderedById<T>& collection)
{
    // The live assets are copied and the collection emptied before the first deletion, so lookups
    // made meanwhile find nothing.
    const QList<QPointer<T>> assets = collection.live();
    collection = OrderedById<T>();
    for (const QPointer<T>& asset : assets) {
        delete asset.data(); // an earlier deletion may have taken it along
    }
}

Project::Project(QObject* parent)
    : QObject(parent)
    , m_scratchImage(256, 192, QImage::Format_Indexed8)
{
    // QImage leaves new pixels uninitialised, so they are set to index 0.
    m_scratchImage.fill(0);
}

// Only three kinds are deleted here; sprite banks, images and block lists go later, as children,
// in ~QObject.
Project::~Project()
{
    // Maps point at tile sets, which point at palettes: tear down in that order.
    deleteAll(m_maps);
    deleteAll(m_tileSets);
    deleteAll(m_palettes);
}

QPointer<Palette> Project::scratchPalette() const
{
    return m_palettes.value(m_scratchPaletteId);
}

void Project::setScratchPalette(QPointer<Palette> palette)
{
    m_scratchPaletteId = palette ? palette->id() : QUuid();
}

QList<QPointer<Palette>> Project::palettes() const
{
    return m_palettes.live();
}

QList<QPointer<TileSet>> Project::tileSets() const
{
    return m_tileSets.live();
}

QList<QPointer<SpriteBank>> Project::spriteBanks() const
{
    return m_spriteBanks.live();
}

QList<QPointer<Image>> Project::images() const
{
    return m_images.live();
}

QList<QPointer<Map>> Project::maps() const
{
    return m_maps.live();
}

QList<QPointer<MapObjects>> Project::blockLists() const
{
    return m_blockLists.live();
}

QPointer<Palette> Project::palette(const QUuid& id) const
{
    return m_palettes.value(id);
}

QPointer<TileSet> Project::tileSet(const QUuid& id) const
{
    return m_tileSets.value(id);
}

QPointer<SpriteBank> Project::spriteBank(const QUuid& id) const
{
    return m_spriteBanks.value(id);
}

QPointer<Image> Project::image(const QUuid& id) const
{
    return m_images.value(id);
}

QPointer<Map> Project::map(const QUuid& id) const
{
    return m_maps.value(id);
}

QPointer<MapObjects> Project::blockList(const QUuid& id) const
{
    return m_blockLists.value(id);
}

void Project::addPalette(Palette* palette)
{
    if (!palette) {
        return;
    }
    insert(m_palettes, palette);
    // createPalette falls back on this one when CopyColours is given no known source.
    m_lastPalette = palette;
    emit showMessage(tr("New palette added: %1").arg(palette->name()), MessageTime);
}

void Project::addTileSet(TileSet* tileSet)
{
    if (!tileSet) {
        return;
    }
    insert(m_tileSets, tileSet);
    // Built after the insert so that the new set is included; the signal carries the names of all
    // sets, not just the change.
    QHash<QUuid, QString> names;
    for (const QPointer<TileSet>& set : m_tileSets.live()) {
        if (set) {
            names.insert(set->id(), set->name());
        }
    }
    emit tileSetsChanged(names);
    emit showMessage(tr("New tile set added: %1").arg(tileSet->name()), MessageTime);
}

void Project::addImage(QPointer<Image> image)
{
    if (image) {
        insert(m_images, image.data());
    }
}

void Project::addMap(QPointer<Map> map)
{
    if (!map) {
        return;
    }
    insert(m_maps, map.data());
    emit showMessage(tr("New map added: %1").arg(map->name()), MessageTime);
}

void Project::addSpriteBank(QPointer<SpriteBank> bank)
{
    if (!bank) {
        return;
    }
    // Adding the same bank again must not renumber the maps twice per sprite edit.
    const bool known = m_spriteBanks.value(bank->id()) == bank;
    // After insert the test above would be true for every bank, so known has to be read first.
    insert(m_spriteBanks, bank.data());
    if (!known) {
        connectSpriteBank(bank);
    }
    emit showMessage(tr("New Sprite Bank Added"), 0);
}

void Project::addBlockList(QPointer<MapObjects> blocks)
{
    if (!blocks) {
        return;
    }
    insert(m_blockLists, blocks.data());
    emit showMessage(tr("New block set added: %1").arg(blocks->name()), MessageTime);
}

void Project::connectSpriteBank(SpriteBank* bank)
{
    // The id is captured by value, as it stands now. maps() runs anew on each signal, so maps
    // added after the bank are renumbered too.
    const QUuid bankId = bank->id();
    connect(bank, &SpriteBank::spriteMoved, this, [this, bankId](int from, int to) {
        for (const QPointer<Map>& map : maps()) {
            if (map) {
                map->moveSpriteIndex(bankId, from, to);
            }
        }
    });
    connect(bank, &SpriteBank::spriteDeleted, this, [this, bankId](int index) {
        for (const QPointer<Map>& map : maps()) {
            if (map) {
                map->removeSpriteIndex(bankId, index);
            }
        }
    });
}

QPointer<Palette> Project::createPalette(CreateAction action, const QString& name,
                                         const QUuid& source)
{
    // The source is looked up before addPalette makes the new palette the last one; otherwise
    // CopyColours could copy the palette from itself.
    auto* palette = new Palette(this);
    palette->setName(name);
    const QPointer<Palette> from =
        m_palettes.contains(source) ? m_palettes.value(source) : m_lastPalette.data();
    switch (action) {
    case CreateAction::CopyColours:
        if (from) {
            palette->copyFrom(from);
        } else {
            palette->fill(QColor(0, 0, 0), false);
        }
        break;
    case CreateAction::StandardNext:
        palette->setStandardNext();
        break;
    case CreateAction::None:
    case CreateAction::Blank:
        palette->fill(QColor(0, 0, 0), false);
        break;
    }
    addPalette(palette);
    emit paletteCreated(palette);
    return palette;
}

// Asks each kind of asset that holds a palette. Maps are not asked, as they reach palettes through
// their tile sets.
bool Project::paletteInUse(const QUuid& id) const
{
    if (id == m_scratchPaletteId) {
        return true;
    }
    for (const QPointer<TileSet>& set : m_tileSets.live()) {
        if (set && set->paletteId() == id) {
            return true;
        }
    }
    for (const QPointer<SpriteBank>& bank : m_spriteBanks.live()) {
        if (bank && bank->palette() && bank->palette()->id() == id) {
            return true;
        }
    }
    for (const QPointer<Image>& image : m_images.live()) {
        if (image && image->paletteId() == id) {
            return true;
        }
    }
    return false;
}

bool Project::deletePalette(const QUuid& id)
{
    // True means the palette is not in the project afterwards, so an unknown id succeeds. This is
    // tested first because paletteInUse says true for a null id while no scratch palette is set.
    if (!m_palettes.contains(id)) {
        return true;
    }
    if (paletteInUse(id)) {
        return false;
    }
    remove(m_palettes, id);
    return true;
}

QPointer<TileSet> Project::createTileSet(const QString& name, const QUuid& palette, int tileCount,
                                         bool hiRes)
{
    auto* tileSet = new TileSet(tileCount, this);
    tileSet->setHiRes(hiRes);
    QUuid paletteId = palette;
    // Only a null id gets a fresh Blank palette, named after the tile set, and its paletteCreated
    // is emitted before tilesetCreated.
    if (paletteId.isNull()) {
        paletteId = createPalette(CreateAction::Blank, name)->id();
    }
    tileSet->setName(name);
    tileSet->setPalette(m_palettes.value(paletteId));
    addTileSet(tileSet);
    emit tilesetCreated(tileSet);
    return tileSet;
}

bool Project::deleteTileSet(const QUuid& id)
{
    if (!m_tileSets.contains(id)) {
        return true;
    }
    if (tileSetInUse(id)) {
        return false;
    }
    remove(m_tileSets, id);
    return true;
}

bool Project::tileSetInUse(const QUuid& id) const
{
    for (const QPointer<Map>& map : m_maps.live()) {
        if (map && map->tileSet() && map->tileSet()->id() == id) {
            return true;
        }
    }
    return false;
}

QPointer<MapObjects> Project::createBlockList(const QString& name, const QUuid& tile)
{
    auto* blocks = new MapObjects(this);
    blocks->setTileSet(m_tileSets.value(tile));
    blocks->setName(name);
    addBlockList(blocks);
    emit blocksCreated(blocks);
    return blocks;
}

// Follows each map to its tile set and on to the block lists registered there. A list registered
// only with a tile set that no map uses counts as free.
bool Project::blockListInUse(const QUuid& id) const
{
    for (const QPointer<Map>& map : m_maps.live()) {
        if (!map || !map->tileSet()) {
            continue;
        }
        for (const QPointer<MapObjects>& blocks : map->tileSet()->blockLists()) {
            if (blocks && blocks->id() == id) {
                return true;
            }
        }
    }
    return false;
}

bool Project::deleteBlocks(const QUuid& id)
{
    if (!m_blockLists.contains(id)) {
        return true;
    }
    if (blockListInUse(id)) {
        return false;
    }
    remove(m_blockLists, id);
    return true;
}

QPointer<Map> Project::createMap(const QString& name, const QUuid& tileSet, QSize size)
{
    // QSize::isEmpty is true when either side is 0 or less, so 0 x 32 makes no map.
    if (size.isEmpty()) {
        return {};
    }
    auto* map = new Map(name, this);
    // The layers belong to the project so that they outlive a deleted map's undo steps.
    auto* objectLayer = new TileMap(size.width(), size.height(), this);
    objectLayer->setVisible(false);
    auto* tileLayer = new TileMap(size.width(), size.height(), this);
    map->setTileMaps(tileLayer, objectLayer);
    map->setTileSet(m_tileSets.value(tileSet));
    map->resize(size, Qt::AlignTop);
    // Inserted directly, not through addMap, so no message is shown. Layers, tile set and size are
    // in place before mapCreated goes out.
    insert(m_maps, map);
    emit mapCreated(map);
    return map;
}

// There is no use check, and the answer is true even for an unknown id.
bool Project::deleteMap(const QUuid& id)
{
    remove(m_maps, id);
    return true;
}

QPointer<SpriteBank> Project::createSpriteBank(Brimlark::Sprite depth, const QString& name,
                                               const QUuid& palette)
{
    auto* bank = new SpriteBank(depth, this);
    bank->setName(name);
    if (m_palettes.contains(palette)) {
        bank->setPalette(m_palettes.value(palette));
    }
    insert(m_spriteBanks, bank);
    // A bank made here has no connections yet, so the test for a known bank in addSpriteBank is
    // not needed. Without this call the maps would not follow its sprite edits.
    connectSpriteBank(bank);
    emit spritesCreated(bank);
    return bank;
}

bool Project::deleteSpriteBank(const QUuid& id)
{
    remove(m_spriteBanks, id);
    return true;
}

QPointer<Image> Project::createImage(Brimlark::ImageMode mode, const QString& name,
                                     const QUuid& paletteId)
{
    // Tested before anything is allocated, so a refused mode leaves no child behind.
    if (!Image::isValidMode(mode)) {
        return {};
    }
    auto* image = new Image(mode, this);
    image->setName(name);
    if (m_palettes.contains(paletteId)) {
        image->setPalette(m_palettes.value(paletteId));
    }
    insert(m_images, image);
    emit imageCreated(image);
    return image;
}

QStringList Project::paletteNames() const
{
    QStringList names;
    for (const QPointer<Palette>& palette : m_palettes.live()) {
        if (palette) {
            names.append(palette->name());
        }
    }
    return names;
}

QPointer<Map> Project::cloneMap(const QUuid& id)
{
    const QPointer<Map> source = m_maps.value(id);
    if (!source || !source->tileLayer()) {
        return {};
    }
    const TileMap* cells = source->tileLayer();
    const QUuid tileSet = source->tileSet() ? source->tileSet()->id() : QUuid();
    const QPointer<Map> copy = createMap(source->name() + CopySuffix, tileSet, cells->size());
    // Null when the tile layer's size is empty, which createMap refuses.
    if (!copy) {
        return {};
    }
    // The copy has layers of its own, so the cells are carried over one at a time.
    for (int y = 0; y < cells->size().height(); ++y) {
        for (int x = 0; x < cells->size().width(); ++x) {
            copy->setTile(QPoint(x, y), cells->cellAt(QPoint(x, y)));
        }
    }
    return copy;
}

QPointer<Palette> Project::clonePalette(const QUuid& id)
{
    const QPointer<Palette> source = m_palettes.value(id);
    if (!source) {
        return {};
    }
    const QPointer<Palette> copy = createPalette(CreateAction::Blank, source->name() + CopySuffix);
    copy->copyFrom(source);
    // copyFrom takes the words only; without this line the copy would keep the default -1, no
    // transparent entry.
    copy->setTransparentIndex(source->transparentIndex());
    return copy;
}

QPointer<TileSet> Project::cloneTileSet(const QUuid& id)
{
    const QPointer<TileSet> source = m_tileSets.value(id);
    if (!source) {
        return {};
    }
    // The copy draws with the source's palette, not with a clone of it. If the source has a null
    // palette id, createTileSet gives the copy a new Blank one.
    const QPointer<TileSet> copy =
        createTileSet(source->name() + CopySuffix, source->paletteId(), 512, source->hiRes());
    copy->copyTilesFrom(*source);
    return copy;
}
