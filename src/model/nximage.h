#pragma once

#include <QImage>
#include <QObject>

// Image operations shared by the model: orientation of tiles and sprites.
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

    static QImage transform(const QImage& image, bool rotate, bool flip, bool mirror);
    static QImage variant(const QImage& image, int variant);
};
