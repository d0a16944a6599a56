// Tile data files (".nxt", 32 bytes of 4-bit pixels per tile).

#include "fuzzsupport.h"
#include "model/tileset.h"

FUZZ_INIT()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TileSet tiles(64);
    tiles.importNxt(fuzzFile(fuzzBytes(data, size)));
    return 0;
}
