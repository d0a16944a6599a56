#pragma once

#include "model/spriteanim.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class Animation;
class QComboBox;
class QLabel;
class QListWidget;
class SpriteBank;

namespace AnimationEditor {
class AnimationListWidget;
}

// Picks what the map editor places as sprites: a bank in a box, then one of its sprite
// animations or one single sprite. At most one of the two lists has a current item.
class SpriteAnimSelector : public QWidget
{
    Q_OBJECT

public:
    explicit SpriteAnimSelector(QWidget* parent);

    // The bank chosen before stays chosen when a bank of the same name is offered again.
    void setSpriteBanks(QList<QPointer<SpriteBank>> banks);

signals:
    void selectionChanged(QPointer<SpriteAnim> anim);
    void spriteChosen(QUuid bankId, int index);

private:
    // The bank at the box's current index; null when there is none or it is gone.
    SpriteBank* currentBank() const;
    void refreshAnimations();
    void refreshSprites();
    // Redraws the one icon of a sprite whose pixels changed in the shown bank.
    void refreshSprite(SpriteBank* bank, int index);
    void chooseAnimation(Animation* animation);
    void chooseSprite(int row);

    QPointer<QComboBox> m_bankBox;
    QPointer<QLabel> m_animationsLabel;
    QPointer<AnimationEditor::AnimationListWidget> m_animationList;
    QPointer<QLabel> m_message;
    QPointer<QLabel> m_spritesLabel;
    QPointer<QListWidget> m_spriteList;
    QList<QPointer<SpriteBank>> m_banks;
};
