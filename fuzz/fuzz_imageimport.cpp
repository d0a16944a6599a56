// Picture files imported into sprite banks, tiles and the colour snapper.

#include "fuzzsupport.h"
#include "model/nximage.h"
#include "model/palette.h"
#include "model/spritebank.h"
#include "model/tileset.h"

#include <QImage>

// Writes the input to one file and passes it to the colour snapper, an 8-bit and a 4-bit sprite
// bank and a tile set in turn, all using one palette.
FUZZ_INIT()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzzFile(fuzzBytes(data, size));
    NxImage snapped;
    // The result is ignored, so quantising also runs after a failed load.
    snapped.load(path);
    Palette palette;
    palette.setStandardNext();
    snapped.quantise(&palette);
    snapped.toIndexed8();

    SpriteBank bank(Brimlark::EightBit);
    bank.setPalette(&palette);
    bank.importImage(path);
    SpriteBank sliced(Brimlark::FourBit);
    sliced.setPalette(&palette);
    sliced.importSlicedImage(path);

    TileSet tiles(2);
    tiles.setPalette(&palette);
    tiles.importImage(1, QImage(path), 3);
    return 0;
}
