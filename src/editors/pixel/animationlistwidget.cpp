/*
 * Shows animations as list items that carry only the animation's id, while a hash leads from the
 * id to a guarded pointer. A change signal from an animation ends in updateItem, which looks the
 * row up by id, so sorting may move rows freely. A new current item passes through currentChanged,
 * which switches the delete button and reports the animation behind the item. The hash is also the
 * record of which animations are connected, so removal and clearing disconnect through it before
 * the entries are lost.
 */
#include "editors/pixel/animationlistwidget.h"

#include "model/animation.h"
#include "widgets/themediconengine.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace AnimationEditor {

namespace {

QPushButton* iconButton(const QString& icon, const QString& toolTip, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setIcon(themedIcon(icon));
    button->setToolTip(toolTip);
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(32, 32);
    return button;
}

} // namespace

// The list and the menu are members that also have this widget as parent. Members are destroyed
// before the QWidget base deletes its children, so neither is deleted twice.
AnimationListWidget::AnimationListWidget(int flags, QWidget* parent)
    : QWidget(parent)
    , m_flags(flags)
    , m_list(this)
    , m_menu(this)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (m_flags & Buttons) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        m_addButton = iconButton(QStringLiteral(":NewIcon"), tr("Add a new animation"), this);
        m_deleteButton =
            iconButton(QStringLiteral(":Trashcan"), tr("Delete the selected animation"), this);
        // The list is still empty; from here on currentChanged enables the button whenever there
        // is a current item.
        m_deleteButton->setEnabled(false);
        row->addWidget(m_addButton, 0, Qt::AlignLeft);
        row->addWidget(m_deleteButton, 0, Qt::AlignLeft);
        row->addStretch(10000);
        box->addLayout(row);
        connect(m_addButton, &QPushButton::clicked, this, &AnimationListWidget::addRequested);
        connect(m_deleteButton, &QPushButton::clicked, this, &AnimationListWidget::removeRequested);
    }
    box->addWidget(&m_list);
    m_list.setIconSize(QSize(48, 48));

    if (m_flags & ContextMenu) {
        m_menu.addAction(tr("Add"), this, &AnimationListWidget::addRequested);
        m_menu.addAction(tr("Delete"), this, &AnimationListWidget::removeRequested);
        // Clone needs an animation to hand over, so it emits nothing without a current one,
        // whereas Add and Delete are passed on regardless.
        m_menu.addAction(tr("Clone"), this, [this] {
            if (Animation* animation = currentAnimation())
                emit cloneRequested(animation);
        });
        m_list.setContextMenuPolicy(Qt::CustomContextMenu);
        connect(&m_list, &QListWidget::customContextMenuRequested, this,
                [this](const QPoint& position) {
                    // The request comes in the coordinates of the list's viewport.
                    m_menu.exec(m_list.viewport()->mapToGlobal(position));
                });
    }
    connect(&m_list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { currentChanged(current); });
}

void AnimationListWidget::currentChanged(QListWidgetItem* current)
{
    if (m_deleteButton)
        m_deleteButton->setEnabled(current != nullptr);
    // Null is reported when the selection is cleared, so receivers have to accept it.
    emit selectedItemChanged(currentAnimation());
}

void AnimationListWidget::addAnimation(Animation* animation, bool select)
{
    if (!animation)
        return;
    const QUuid id = animation->id();
    auto* item = new QListWidgetItem;
    item->setData(Qt::UserRole, QVariant::fromValue(id));
    // The item has to be in the list before updateItem runs, because that finds it by searching
    // the rows for the id.
    m_list.addItem(item);
    m_animations.insert(id, animation);
    updateItem(animation);

    QPointer<Animation> guarded(animation);
    auto update = [this, guarded] {
        if (guarded)
            updateItem(guarded);
    };
    connect(animation, &Animation::nameChanged, this, update);
    connect(animation, &Animation::sizeChanged, this, update);
    connect(animation, &Animation::frameChanged, this, update);
    connect(animation, &Animation::contentChanged, this, update);

    // updateItem has set the text by now, which is the sort key. The item pointer stays valid
    // while its row moves, so it can still be selected below.
    m_list.sortItems(Qt::AscendingOrder);
    if (select) {
        m_list.setCurrentItem(item);
        m_list.scrollToItem(item, QAbstractItemView::EnsureVisible);
    }
}

void AnimationListWidget::removeAnimation(const QUuid& id)
{
    // The entry leaves the hash before the item is deleted: deleting a current item changes the
    // selection, and a lookup of this id then finds nothing.
    const QPointer<Animation> animation = m_animations.take(id);
    // The connections were made with this widget as context, which lets them be dropped as a
    // group. If they stayed, adding the animation again would update its item twice per change.
    if (animation)
        disconnect(animation, nullptr, this, nullptr);
    // Deleting a QListWidgetItem also takes it out of its list. For an unknown id itemFor returns
    // null and the delete does nothing.
    delete itemFor(id);
}

void AnimationListWidget::setAnimations(const QList<Animation*>& animations)
{
    clear();
    for (Animation* animation : animations) {
        if (animation)
            addAnimation(animation, false);
    }
}

void AnimationListWidget::clear()
{
    for (const QPointer<Animation>& animation : std::as_const(m_animations)) {
        if (animation)
            disconnect(animation, nullptr, this, nullptr);
    }
    // Emptied before the list, so a selection change raised by clearing the rows reports null.
    m_animations.clear();
    m_list.clear();
}

Animation* AnimationListWidget::currentAnimation() const
{
    const QListWidgetItem* item = m_list.currentItem();
    if (!item)
        return nullptr;
    return m_animations.value(item->data(Qt::UserRole).toUuid());
}

void AnimationListWidget::refreshItems()
{
    for (const QPointer<Animation>& animation : std::as_const(m_animations)) {
        if (animation)
            updateItem(animation);
    }
}

void AnimationListWidget::clearCurrentItem()
{
    m_list.setCurrentItem(nullptr);
}

QListWidgetItem* AnimationListWidget::itemFor(const QUuid& id) const
{
    // Rows shift with every sort and removal, so the position is searched for rather than
    // remembered.
    for (int row = 0; row < m_list.count(); ++row) {
        QListWidgetItem* item = m_list.item(row);
        if (item->data(Qt::UserRole).toUuid() == id)
            return item;
    }
    return nullptr;
}

void AnimationListWidget::updateItem(Animation* animation)
{
    QListWidgetItem* item = itemFor(animation->id());
    if (!item)
        return;
    const QString name = animation->name();
    if (m_flags & Details) {
        const QSize size = animation->size();
        // One pass, so that a name holding "%2" stays as it is.
        item->setText(tr("%1\n%4 frame(s) [%2x%3]")
                          .arg(name, QString::number(size.width()), QString::number(size.height()),
                               QString::number(animation->frameCount())));
    } else {
        item->setText(name);
    }
    item->setToolTip(name);
    // The preview is requested at the list's current icon size, so after a change of that size
    // refreshItems has to run.
    item->setIcon(QPixmap::fromImage(animation->previewImage(m_list.iconSize())));
}

} // namespace AnimationEditor
