/*
 * Keeps one indexed picture and the palette that gives its indices their colours. Every accepted
 * picture ends up in Indexed8, by a route that depends on its format and on whether a palette is
 * bound, and then takes the bound palette's colours. Binding another palette recolours the picture
 * without touching its pixel values.
 */
#include "model/image.h"

#include "model/nximage.h"
#include "model/palette.h"

Image::Image(Brimlark::ImageMode mode, QObject* parent)
    : QObject(parent)
    , m_mode(mode)
{
    // A mode without a known size leaves the picture null until setImage supplies one.
    const QSize size = modeSize(mode);
    if (size.isValid()) {
        m_image = QImage(size, QImage::Format_Indexed8);
        m_image.fill(0);
    }
}

QSize Image::modeSize(int mode)
{
    switch (mode) {
    case Brimlark::Layer2_256x192:
        return {256, 192};
    case Brimlark::Layer2_320x256:
        return {320, 256};
    case Brimlark::Layer2_640x256:
        return {640, 256};
    case Brimlark::LoRes_128x96:
        return {128, 96};
    }
    return {};
}

void Image::setImage(const QImage& image)
{
    if (image.isNull()) {
        return;
    }
    if (image.format() == QImage::Format_Indexed8) {
        m_image = image;
    } else if (image.format() == QImage::Format_Grayscale8) {
        // Grey levels are the palette indices.
        const QImage indexed = NxImage::greyToIndexed(image);
        // A failed conversion keeps the previous picture.
        if (indexed.isNull()) {
            return;
        }
        m_image = indexed;
    } else if (m_palette) {
        m_image = image.convertToFormat(QImage::Format_Indexed8, m_palette->colorTable(),
                                        Qt::ThresholdDither | Qt::AvoidDither);
    } else {
        m_image =
            image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    }
    applyColourTable();
}

QUuid Image::paletteId() const
{
    return m_palette ? m_palette->id() : QUuid();
}

QImage Image::image() const
{
    // The palette may have been edited since it was bound: its colours are read afresh.
    QImage copy = m_image;
    if (m_palette && !copy.isNull()) {
        copy.setColorTable(m_palette->colorTable());
    }
    return copy;
}

void Image::setPalette(QPointer<Palette> palette)
{
    m_palette = palette;
    applyColourTable();
}

void Image::applyColourTable()
{
    // Only the colour table is replaced; with no palette bound, the picture keeps the table it
    // had.
    if (m_palette && !m_image.isNull()) {
        m_image.setColorTable(m_palette->colorTable());
    }
}
