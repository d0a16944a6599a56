#pragma once

#include "model/palette.h"

#include <QFile>
#include <QImage>
#include <QString>

// A 16 x 16 indexed image of one pixel value.
inline QImage filledSprite(int value)
{
    QImage image(16, 16, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));
    image.fill(uint(value));
    return image;
}

// Palette entry i gets the word i << 8, so that neighbouring entries differ.
inline void rampPalette(Palette& palette)
{
    for (int i = 0; i < Palette::Size; ++i) {
        palette.setRawColour(i, ushort(i << 8));
    }
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
