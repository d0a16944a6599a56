// PNG strips of tiles (8 pixels wide, 8 per tile), as a project stores a tile set.

#include "fuzzsupport.h"
#include "model/tileset.h"

#include <QBuffer>
#include <QImageReader>

FUZZ_INIT()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    // The set is made as long as the strip says, within what a project holds.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize declared = QImageReader(&buffer).size();
    const int count = declared.width() == 8 && declared.height() % 8 == 0 &&
                              declared.height() >= 8 && declared.height() <= 8 * 65536
                          ? declared.height() / 8
                          : 1;
    TileSet tiles(count);
    if (tiles.fromPng(bytes)) {
        tiles.toPng(nullptr);
    }
    return 0;
}
