/*
 * An instance works in two stages: setImage converts and snaps the pixels and collects their
 * colours, then toIndexed8 or quantise builds an indexed copy and leaves the stored image as it
 * was. The colour list grows across calls, so the indices from toIndexed8 also depend on the
 * images set earlier. The static functions use no instance state and do not alter the image passed
 * to them. Apart from load, failure shows as a null image or an empty list.
 */
#include "model/nximage.h"

#include "model/palette.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QSet>

#include <array>
#include <cstring>

namespace {

// Far beyond any block file the Next can use (32768 blocks of four words is 256 KiB).
constexpr qint64 maxWordFileSize = 16 * 1024 * 1024;

// The pixels start uninitialised, so callers have to write each one.
QImage indexedLike(const QImage& image, const QList<QRgb>& colorTable)
{
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(colorTable);
    return indexed;
}

} // namespace

NxImage::NxImage(QObject* parent)
    : QObject(parent)
{}

NxImage::~NxImage() = default;

bool NxImage::setImage(const QImage& image)
{
    // RGB32 stores one QRgb per pixel, which the casts of scan lines here and in the indexing
    // methods rely on.
    m_image = image.format() == QImage::Format_RGB32 ? image
                                                     : image.convertToFormat(QImage::Format_RGB32);
    // A null image replaces the stored one, but the colours collected so far stay.
    if (m_image.isNull()) {
        return true;
    }

    // Channels snap independently, so one table of 256 values serves all three.
    std::array<uchar, 256> snapped{};
    for (int x = 0; x < 256; ++x) {
        snapped[size_t(x)] = uchar(Palette::snapColour(QColor(x, 0, 0)).red());
    }
    // Seeded with the colours of earlier calls, so that none is appended twice.
    QSet<QRgb> known(m_colours.cbegin(), m_colours.cend());
    for (int y = 0; y < m_image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        for (int x = 0; x < m_image.width(); ++x) {
            const QRgb pixel = line[x];
            // qRgb sets alpha to 255, so the stored pixels and the entries of m_colours compare
            // equal when toIndexed8 looks them up.
            const QRgb colour =
                qRgb(snapped[qRed(pixel)], snapped[qGreen(pixel)], snapped[qBlue(pixel)]);
            if (!known.contains(colour)) {
                known.insert(colour);
                m_colours.append(colour);
            }
            line[x] = colour;
        }
    }
    return true;
}

bool NxImage::load(const QString& fileName)
{
    QImage image;
    if (!image.load(fileName)) {
        return false;
    }
    return setImage(image);
}

QImage NxImage::toIndexed8() const
{
    if (m_image.isNull()) {
        return {};
    }
    QList<QRgb> table = m_colours.mid(0, 256);
    table.resize(256, 0);
    QImage indexed = indexedLike(m_image, table);

    QHash<QRgb, int> position;
    for (int i = 0; i < m_colours.size(); ++i) {
        position.insert(m_colours.at(i), i);
    }
    for (int y = 0; y < m_image.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        uchar* target = indexed.scanLine(y);
        for (int x = 0; x < m_image.width(); ++x) {
            const int i = position.value(source[x], 0);
            // The test comes before the narrowing: position 299 cast straight to a byte would wrap
            // to 43, an unrelated colour.
            target[x] = uchar(i < 256 ? i : 0);
        }
    }
    return indexed;
}

QImage NxImage::quantise(QPointer<Palette> palette) const
{
    if (m_image.isNull() || !palette) {
        return {};
    }
    QImage indexed = indexedLike(m_image, palette->colorTable());

    // A palette search compares 256 entries, so each distinct colour is matched once.
    QHash<QRgb, int> cache;
    for (int y = 0; y < m_image.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        uchar* target = indexed.scanLine(y);
        for (int x = 0; x < m_image.width(); ++x) {
            const QRgb colour = source[x] | 0xFF000000u;
            auto found = cache.constFind(colour);
            if (found == cache.cend()) {
                // The search result is stored under the opaque colour, so later pixels of that
                // colour cost one hash lookup.
                found = cache.insert(colour, palette->nearestIndex(QColor::fromRgba(colour)));
            }
            target[x] = uchar(found.value());
        }
    }
    return indexed;
}

QString NxImage::hash(const QImage& image)
{
    QCryptographicHash sha1(QCryptographicHash::Sha1);
    // Bits are rounded up to whole bytes: 10 pixels use 10 bytes at depth 8 and 2 bytes at depth
    // 1, while QImage pads its own lines to a multiple of 4.
    const qsizetype used = (qsizetype(image.width()) * image.depth() + 7) / 8;
    // Without padding the lines are contiguous, and one pass feeds the same bytes as the loop
    // below, so both branches give the same digest.
    if (used == image.bytesPerLine()) {
        sha1.addData(QByteArrayView(image.constBits(), image.sizeInBytes()));
    } else {
        // The alignment bytes at the end of each line hold whatever memory held, so two equal
        // images would hash apart: leave them out.
        for (int y = 0; y < image.height(); ++y) {
            sha1.addData(QByteArrayView(image.constScanLine(y), used));
        }
    }
    return QString::fromLatin1(sha1.result().toHex());
}

QImage NxImage::remap(const QImage& image)
{
    if (image.format() != QImage::Format_Indexed8) {
        return image;
    }
    const QList<QRgb> source = image.colorTable();
    QImage result = image.copy();
    QList<QRgb> table;
    QHash<QRgb, int> position;
    for (int y = 0; y < result.height(); ++y) {
        uchar* line = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x) {
            // An index past the table reads as opaque black.
            const QRgb colour = line[x] < source.size() ? source.at(line[x]) : qRgb(0, 0, 0);
            auto found = position.constFind(colour);
            if (found == position.cend()) {
                // The new index is the table size before the append. Pixels 7, 3, 7 of two
                // different colours become 0, 1, 0. A byte has 256 values, each giving one colour,
                // so the table cannot outgrow a byte index.
                found = position.insert(colour, int(table.size()));
                table.append(colour);
            }
            line[x] = uchar(found.value());
        }
    }
    // Set only after the loop, since the pixels are renumbered for the new table while the old one
    // is still being read from source.
    result.setColorTable(table);
    return result;
}

QImage NxImage::greyToIndexed(const QImage& grey)
{
    QImage indexed(grey.size(), QImage::Format_Indexed8);
    if (indexed.isNull()) {
        return indexed;
    }
    for (int y = 0; y < grey.height(); ++y) {
        // Copies one byte per pixel, so the input must be 8 bits deep. Going line by line keeps
        // this right when the two images have different line lengths.
        std::memcpy(indexed.scanLine(y), grey.constScanLine(y), size_t(grey.width()));
    }
    return indexed;
}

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
        // Whole-byte pixels can be copied raw, whatever their format; smaller ones share bytes and
        // go through pixelIndex and setPixel.
        if (depth % 8 == 0) {
            const int bytes = depth / 8;
            uchar* target = turned.bits();
            const qsizetype targetLine = turned.bytesPerLine();
            for (int y = 0; y < h; ++y) {
                const uchar* source = image.constScanLine(y);
                for (int x = 0; x < w; ++x) {
                    // In an image 3 wide and 2 high, (0, 0) lands at column 1, row 0 and (2, 1) at
                    // column 0, row 2.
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
        // QImage::mirrored takes the horizontal switch first, hence mirror before flip. It works
        // on the turned image, so the order of the steps matters.
        result = result.mirrored(mirror, flip);
    }
    return result;
}

QImage NxImage::variant(const QImage& image, int variant)
{
    // Variant 5 turns and then flips, variant 6 turns and then mirrors; bits above the third are
    // ignored.
    return transform(image, (variant & 4) != 0, (variant & 1) != 0, (variant & 2) != 0);
}

// Word file: 16-bit words, low byte first. An odd last byte still yields a word, of value 0.
QList<quint16> NxImage::readWords(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxWordFileSize) {
        return {};
    }
    // Asking for the largest size allocates it whatever the file holds (16 MiB for every block
    // map import): ask for what the file declares, one byte more to see it has not grown.
    const QByteArray bytes = file.read(file.size() + 1);
    // Catches a file that grew past the limit between the size check and the read.
    if (bytes.size() > maxWordFileSize) {
        return {};
    }
    QList<quint16> words;
    words.reserve((bytes.size() + 1) / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        // The casts to uchar keep bytes from 0x80 up from being sign-extended into the other half:
        // 0x34, 0x80 gives 0x8034.
        words.append(quint16(uchar(bytes.at(i)) | (uchar(bytes.at(i + 1)) << 8)));
    }
    // Five bytes give two full words and this one, matching the three reserved.
    if (bytes.size() % 2 != 0) {
        words.append(0);
    }
    return words;
}
