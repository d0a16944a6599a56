#pragma once

#include <QByteArray>
#include <QImage>

// The pixel bytes of an 8-bit image, rows from the top, without line padding.
inline QByteArray pixelBytes(const QImage& image)
{
    QByteArray bytes;
    for (int y = 0; y < image.height(); ++y) {
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width());
    }
    return bytes;
}
