// Palette files (512 bytes of Next colour words; 513 for ".npl").

#include "fuzzsupport.h"
#include "model/palette.h"

FUZZ_INIT()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    for (const char* name : {"input.pal", "input.npl"}) {
        Palette palette;
        if (palette.importData(fuzzFile(bytes, QString::fromLatin1(name)))) {
            palette.colorTable();
        }
    }
    return 0;
}
