#pragma once

#include "model/animation.h"

#include <QHash>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QUuid>
#include <QWidget>

namespace AnimationEditor {

// The list of a document's animations with preview icons. Adding, deleting and cloning are
// only requested: the owner carries them out and then adds or removes the items. Animations
// are not owned; an item whose animation died stays until it is removed or the list cleared.
class AnimationListWidget : public QWidget
{
    Q_OBJECT

public:
    enum Flag {
        Buttons = 1,     // add and delete buttons above the list
        ContextMenu = 2, // "Add", "Delete", "Clone"
        Details = 4      // item text with frame count and size
    };

    AnimationListWidget(int flags, QWidget* parent);

    // Appends an item and sorts the list by item text (the only place that sorts).
    void addAnimation(Animation* animation, bool select);
    void removeAnimation(const QUuid& id);
    void setAnimations(const QList<Animation*>& animations);
    void clear();
    // Null without a current item or when its animation is gone.
    Animation* currentAnimation() const;
    void refreshItems();
    void clearCurrentItem();

    QListWidget* listWidget() { return &m_list; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QMenu* menu() { return &m_menu; }

signals:
    void addRequested();
    void removeRequested();
    void cloneRequested(Animation* animation);
    void selectedItemChanged(Animation* animation);

private:
    void updateItem(Animation* animation);
    QListWidgetItem* itemFor(const QUuid& id) const;
    void currentChanged(QListWidgetItem* current);

    int m_flags = 0;
    QListWidget m_list;
    QPointer<QPushButton> m_addButton;
    QPointer<QPushButton> m_deleteButton;
    QMenu m_menu;
    QHash<QUuid, QPointer<Animation>> m_animations;
};

} // namespace AnimationEditor
