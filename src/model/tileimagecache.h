#pragma once

#include <QHash>
#include <QImage>
#include <QPointer>

class TileSet;

// The drawn 8x8 images of tiles during one render of a tile map: each distinct tile, palette
// offset and orientation is drawn by the tile set once.
class TileImageCache
{
public:
    struct Key
    {
        int index = 0;
        int paletteOffset = 0;
        bool rotate = false;
        bool flip = false;
        bool mirror = false;

        bool operator==(const Key& other) const
        {
            return index == other.index && paletteOffset == other.paletteOffset &&
                   rotate == other.rotate && flip == other.flip && mirror == other.mirror;
        }
    };

    // The drawn tile; a null image without a tile set.
    QImage image(const Key& key);
    // Stores the tile set (not owned) and drops every image, also for the same set.
    void setTileSet(TileSet* tileSet);
    // Follows two tiles exchanging places: images drawn for either index move to the other.
    void swapTiles(int first, int second);

private:
    QPointer<TileSet> m_tileSet;
    QHash<Key, QImage> m_images;
};

size_t qHash(const TileImageCache::Key& key, size_t seed = 0);
