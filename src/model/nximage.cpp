#include "model/nximage.h"

#include <cstring>

NxImage::NxImage(QObject* parent)
    : QObject(parent)
{}

NxImage::~NxImage() = default;

QImage NxImage::transform(const QImage& image, bool rotate, bool flip, bool mirror)
{
    QImage result = image;
    if (rotate && !image.isNull()) {
        // Source pixel (x, y) goes to (h - 1 - y, x): a quarter turn clockwise.
        const int w = image.width();
        const int h = image.height();
        QImage turned(h, w, image.format());
        turned.setColorTable(image.colorTable());
        const int depth = image.depth();
        if (depth % 8 == 0) {
            const int bytes = depth / 8;
            uchar* target = turned.bits();
            const qsizetype targetLine = turned.bytesPerLine();
            for (int y = 0; y < h; ++y) {
                const uchar* source = image.constScanLine(y);
                for (int x = 0; x < w; ++x) {
                    std::memcpy(target + x * targetLine + (h - 1 - y) * bytes, source + x * bytes,
                                size_t(bytes));
                }
            }
        } else {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    turned.setPixel(h - 1 - y, x, uint(image.pixelIndex(x, y)));
                }
            }
        }
        result = turned;
    }
    if (flip || mirror) {
        result = result.mirrored(mirror, flip);
    }
    return result;
}

QImage NxImage::variant(const QImage& image, int variant)
{
    return transform(image, (variant & 4) != 0, (variant & 1) != 0, (variant & 2) != 0);
}
