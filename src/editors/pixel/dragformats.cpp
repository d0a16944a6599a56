/*
 * Packs tile and sprite references into mime data for drags and unpacks them on the drop. Both
 * formats are plain runs of 32-bit integers, so one writer and one reader serve them, told apart
 * by the mime type. Only presence and length are checked here; the range of the values is left to
 * the caller.
 */
#include "editors/pixel/dragformats.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace DragFormats {

const char* const tileMimeType = "brimlark/tile-drag-anim";
const char* const spriteMimeType = "brimlark/sprite-drag-anim";

namespace {

QMimeData* mimeData(const char* type, std::initializer_list<qint32> values)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, so index 5 with offset 2 becomes 00 00 00 05 00 00
    // 00 02.
    for (qint32 value : values)
        stream << value;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(type), bytes);
    return data;
}

// Reads count integers of the format; false when the data is missing or short.
bool readValues(const QMimeData* data, const char* type, qint32* values, int count)
{
    if (!data || !data->hasFormat(QString::fromLatin1(type)))
        return false;
    const QByteArray bytes = data->data(QString::fromLatin1(type));
    // Two values need 8 bytes. Longer data passes, and the bytes after the last value are ignored.
    if (bytes.size() < 4 * count)
        return false;
    QDataStream stream(bytes);
    for (int i = 0; i < count; ++i)
        stream >> values[i];
    return stream.status() == QDataStream::Ok;
}

} // namespace

QMimeData* tileMimeData(qint32 index, qint32 paletteOffset)
{
    return mimeData(tileMimeType, {index, paletteOffset});
}

QMimeData* spriteMimeData(qint32 index)
{
    return mimeData(spriteMimeType, {index});
}

bool readTile(const QMimeData* data, TileDrag& drag)
{
    // Read into a local array first, so a failed read leaves the caller's drag unchanged.
    qint32 values[2] = {};
    if (!readValues(data, tileMimeType, values, 2))
        return false;
    drag.index = values[0];
    drag.paletteOffset = values[1];
    return true;
}

bool readSprite(const QMimeData* data, qint32& index)
{
    qint32 value = 0;
    if (!readValues(data, spriteMimeType, &value, 1))
        return false;
    index = value;
    return true;
}

} // namespace DragFormats
