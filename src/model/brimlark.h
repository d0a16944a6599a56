#pragma once

#include <QObject>

// Program-wide enumerations, registered so that their names print in debug output.
namespace Brimlark {
Q_NAMESPACE

// Bits per pixel of a sprite bank.
enum Sprite { FourBit = 0, EightBit = 1 };
Q_ENUM_NS(Sprite)

// Which side a row or column is added to or removed from.
enum Position { Begin = 0, End = 1 };
Q_ENUM_NS(Position)

// The size class of a bitmap image.
enum ImageMode { Layer2_256x192 = 0, Layer2_320x256 = 1, Layer2_640x256 = 2, LoRes_128x96 = 3 };
Q_ENUM_NS(ImageMode)

} // namespace Brimlark
