#pragma once

#include <QtGlobal>

class QMimeData;

// The payloads of tile and sprite drags onto animation frames.
//
// "brimlark/tile-drag-anim", big-endian:
//   0  int32  tile index in its tile set
//   4  int32  the tile's palette offset (0-15)
// "brimlark/sprite-drag-anim", big-endian:
//   0  int32  sprite index in its bank
namespace DragFormats {

extern const char* const tileMimeType;
extern const char* const spriteMimeType;

struct TileDrag
{
    qint32 index = -1;
    qint32 paletteOffset = 0;
};

// New mime data holding only that format; the caller (or the drag) owns it.
QMimeData* tileMimeData(qint32 index, qint32 paletteOffset);
QMimeData* spriteMimeData(qint32 index);

// False when the data lacks the format or is too short; the result is then left alone.
bool readTile(const QMimeData* data, TileDrag& drag);
bool readSprite(const QMimeData* data, qint32& index);

} // namespace DragFormats
