// Sprite files (".spr", 256 bytes a sprite).

#include "fuzzsupport.h"
#include "model/spritebank.h"

// Imports the same file into an 8-bit and then a 4-bit bank; results are ignored, so only crashes
// count.
FUZZ_INIT()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzzFile(fuzzBytes(data, size));
    SpriteBank eightBit(Brimlark::EightBit);
    eightBit.importData(path);
    SpriteBank fourBit(Brimlark::FourBit);
    fourBit.importData(path);
    return 0;
}
