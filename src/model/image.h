#pragma once

#include "model/brimlark.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUuid>

class Palette;

// A Layer 2 or low-resolution bitmap of the project: one 8-bit indexed picture whose pixel
// values are indices into the bound palette.
class Image : public QObject
{
    Q_OBJECT

public:
    explicit Image(Brimlark::ImageMode mode, QObject* parent = nullptr);

    // Pixel size of an image mode; an invalid size for a value outside the enum.
    static QSize modeSize(int mode);
    static bool isValidMode(int mode) { return modeSize(mode).isValid(); }

    QUuid id() const { return m_id; }
    void setId(const QUuid& id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    int mode() const { return m_mode; }

    QImage image() const { return m_image; }
    // Keeps the picture as Indexed8: other formats are converted (greyscale values are kept as
    // indices), a null image is ignored so that a save always has a picture.
    void setImage(const QImage& image);

    QPointer<Palette> palette() const { return m_palette; }
    // Null when no palette is bound or it was deleted.
    QUuid paletteId() const;
    void setPalette(QPointer<Palette> palette);

private:
    void applyColourTable();

    QString m_name;
    QUuid m_id = QUuid::createUuid();
    QPointer<Palette> m_palette;
    QImage m_image;
    int m_mode = Brimlark::Layer2_256x192;
};
