#pragma once

#include "model/animation.h"

#include <QPointer>

class SpriteBank;

// A sprite animation of a sprite bank (its parent): its cells name sprites of the bank and are
// 16 pixels square.
class SpriteAnim : public Animation
{
    Q_OBJECT

public:
    // Starts with one frame of one zero cell.
    explicit SpriteAnim(QObject* parent = nullptr);
    ~SpriteAnim() override;

    // Makes `target` a copy of this animation with " (copy)" added to the name; the copied
    // frames get new ids.
    void copyTo(QPointer<SpriteAnim> target) const;

    // One frame drawn with the bank's transparency and a palette offset for every cell, then
    // turned as a whole. A null image when the animation has no bank or no such frame.
    QImage frameImage(int frame, int paletteOffset, bool rotate, bool flip, bool mirror) const;
    QImage previewImage(const QSize& size) const override;

private:
    SpriteBank* bank() const;
};
