// Block maps: the map file (width, height, block numbers) and its block file (four tile words
// a block), imported into a map. The input is both files, split as fuzzSplit says.

#include "fuzzsupport.h"
#include "model/map.h"
#include "model/tilemap.h"
#include "model/tileset.h"

FUZZ_INIT()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto [mapBytes, blockBytes] = fuzzSplit(fuzzBytes(data, size));
    const QString mapPath = fuzzFile(mapBytes, QStringLiteral("map"));
    const QString blockPath = fuzzFile(blockBytes, QStringLiteral("blocks"));
    TileSet tiles(32);
    TileMap tileLayer(4, 3);
    TileMap objectLayer(4, 3);
    Map map(QStringLiteral("fuzz"));
    map.setTileMaps(&tileLayer, &objectLayer);
    map.setTileSet(&tiles);
    const TileMap::Rows before = tileLayer.cells();
    if (!map.importBlockMap(mapPath, blockPath) && tileLayer.cells() != before) {
        abort(); // a refused import leaves the map as it was
    }
    return 0;
}
