// The cell stream, as a project stores a map layer and as the tile clipboard carries cells.

#include "fuzzsupport.h"
#include "model/tilemap.h"

#include <QMimeData>

FUZZ_INIT()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    if (TileMap* map = TileMap::fromBytes(bytes, nullptr)) {
        // What was read writes back and reads again to the same cells.
        const QByteArray written = map->writeRegion(map->rect());
        TileMap* again = TileMap::fromBytes(written, nullptr);
        if (!again || again->cells() != map->cells()) {
            abort();
        }
        delete again;
        delete map;
    }
    QMimeData mime;
    mime.setData(TileMap::MimeType, bytes);
    const TileMap::Clip clip = TileMap::fromMimeData(&mime);
    if (clip.size.isValid() &&
        clip.cells.size() != qsizetype(clip.size.width()) * clip.size.height()) {
        abort();
    }
    TileMap target(6, 5);
    target.pasteMimeData(QPoint(0, 0), &mime);
    target.pasteMimeData(QPoint(-3, 2), &mime);
    target.pasteMimeData(QPoint(5, -7), &mime);
    target.toBytes();
    return 0;
}
