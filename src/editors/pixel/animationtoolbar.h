#pragma once

#include "model/spriteanim.h"

#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QWidget>

namespace SpriteEditor {

// The name, width, height and delay of one sprite animation. Edits go straight to the
// animation; changes made elsewhere (undo) refill the fields that differ without writing
// anything back. Disabled while no animation is bound.
class ToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit ToolBar(QWidget* parent);

    void setAnimation(QPointer<SpriteAnim> animation);
    QPointer<SpriteAnim> animation() const { return m_animation; }

    QLineEdit* nameEdit() const { return m_name; }
    QSpinBox* widthBox() const { return m_width; }
    QSpinBox* heightBox() const { return m_height; }
    QSpinBox* delayBox() const { return m_delay; }

signals:
    void delayChanged(int delay);

private:
    // Shows the animation's values where they differ from the fields.
    void fill();

    QPointer<QLineEdit> m_name;
    QPointer<QSpinBox> m_width;
    QPointer<QSpinBox> m_height;
    QPointer<QSpinBox> m_delay;
    QPointer<SpriteAnim> m_animation;
    bool m_filling = false;
};

} // namespace SpriteEditor
