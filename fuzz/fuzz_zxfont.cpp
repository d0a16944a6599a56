// ZX font files (8 bytes a character), imported from a character position.

#include "fuzzsupport.h"
#include "model/tileset.h"

FUZZ_INIT()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TileSet tiles(96);
    tiles.importZXFont(size % 3 == 0 ? 0 : 32, 1, 0, 2, fuzzFile(fuzzBytes(data, size)));
    return 0;
}
