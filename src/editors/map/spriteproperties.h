#pragma once

#include "model/map.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace MapEditor {

// The form of a placed sprite's own properties: name, flags, start frame, delays and palette
// offset. Each change sends the whole placement, ids and position carried through; showing a
// placement sends nothing. Disabled until the first placement is shown.
class SpriteProperties : public QWidget
{
    Q_OBJECT

public:
    explicit SpriteProperties(QWidget* parent = nullptr);

    // Spin boxes clamp what they show; the next change sends the clamped values.
    void setSprite(const Map::PlacedSprite& sprite);
    const Map::PlacedSprite& sprite() const { return m_sprite; }

signals:
    void spriteEdited(Map::PlacedSprite sprite);

private:
    QSpinBox* addSpinBox(const QString& name, int maximum);
    QCheckBox* addCheckBox(const QString& text, const QString& name);
    void fill();
    void apply();

    Map::PlacedSprite m_sprite;
    bool m_updating = false;
    QPointer<QLineEdit> m_name;
    QPointer<QCheckBox> m_mirror;
    QPointer<QCheckBox> m_flip;
    QPointer<QCheckBox> m_rotate;
    QPointer<QSpinBox> m_startFrame;
    QPointer<QSpinBox> m_initialDelay;
    QPointer<QSpinBox> m_repeatDelay;
    QPointer<QSpinBox> m_paletteOffset;
};

} // namespace MapEditor
