#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class Palette;

// Turns arbitrary images into Next images: snaps every pixel onto the Next colour grid,
// collects the distinct colours and indexes the image over them or over a palette. Also the
// small image operations the model shares (fingerprint, colour-table compaction, orientation)
// and a reader of 16-bit little-endian word files.
//
// Orientation flags: rotate turns 90 degrees clockwise and comes first, then flip turns upside
// down and mirror mirrors left to right. A variant number packs them as bit 0 flip,
// bit 1 mirror, bit 2 rotate.
class NxImage : public QObject
{
    Q_OBJECT

public:
    explicit NxImage(QObject* parent = nullptr);
    ~NxImage() override;

    // Converts to RGB32 and snaps every pixel. Colours met for the first time are appended to
    // colours(), which a second call does not empty. Always true.
    bool setImage(const QImage& image);
    // As setImage for the image in a file; false when it cannot be read.
    bool load(const QString& fileName);

    // The snapped RGB32 image; null until an image is set.
    QImage image() const { return m_image; }
    // The distinct snapped colours, opaque, in the order first met.
    QList<QRgb> colours() const { return m_colours; }

    // Indexed8 over colours(), the table cut or padded with 0 to 256 entries. Pixels of the
    // colours past the 256th get 0. Null while no image is set.
    QImage toIndexed8() const;
    // Indexed8 over the palette's entries, each pixel the palette's nearest entry. Null while
    // no image is set or without a palette.
    QImage quantise(QPointer<Palette> palette) const;

    // Lower-case hex SHA-1 of the pixel bytes, scan line by scan line without the alignment
    // padding; the colour table is left out.
    static QString hash(const QImage& image);
    // An Indexed8 image whose table holds only the colours its pixels use, in order of first
    // use; indices of equal colours merge. Images of other formats come back unchanged.
    static QImage remap(const QImage& image);
    static QImage transform(const QImage& image, bool rotate, bool flip, bool mirror);
    // A Grayscale8 image as Indexed8 with the same bytes and no colour table: a picture saved
    // without a real table comes back from PNG as grey levels, which are its indices. Null when
    // the image cannot be allocated.
    static QImage greyToIndexed(const QImage& grey);
    static QImage variant(const QImage& image, int variant);
    // The file as 16-bit little-endian words; an odd last byte gives a last word 0. Empty when the
    // file cannot be read or is too large to be a word file.
    static QList<quint16> readWords(const QString& fileName);

private:
    QImage m_image;
    QList<QRgb> m_colours;
};
