/*
 * Keeps the images a tile set draws, looked up by tile index, palette offset and orientation, so
 * that repeated cells cost one drawing until setTileSet() empties the store.
 */
#include "model/tileimagecache.h"

#include "model/tileset.h"

size_t qHash(const TileImageCache::Key& key, size_t seed)
{
    return qHashMulti(seed, key.index, key.paletteOffset, key.rotate, key.flip, key.mirror);
}

QImage TileImageCache::image(const Key& key)
{
    if (!m_tileSet) {
        return {};
    }
    auto it = m_images.constFind(key);
    if (it == m_images.constEnd()) {
        it = m_images.insert(
            key, m_tileSet->image(key.index, key.rotate, key.flip, key.mirror, key.paletteOffset));
    }
    return it.value();
}

void TileImageCache::setTileSet(TileSet* tileSet)
{
    m_tileSet = tileSet;
    m_images.clear();
}

void TileImageCache::swapTiles(int first, int second)
{
    if (first == second) {
        return;
    }
    // Matches are taken out first and put back after the walk: inserting at once could overwrite
    // an image of the other tile still waiting, or bring a moved one round again.
    QList<QPair<Key, QImage>> moved;
    for (auto it = m_images.begin(); it != m_images.end();) {
        if (it.key().index == first || it.key().index == second) {
            Key key = it.key();
            key.index = key.index == first ? second : first;
            moved.append({key, it.value()});
            it = m_images.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [key, image] : std::as_const(moved)) {
        m_images.insert(key, image);
    }
}
