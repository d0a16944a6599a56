/*
 * Couples a list of animations with an editor for the chosen one, and carries out the list's add,
 * clone and remove requests on the block list. A selection in the list goes to the editor; a new
 * or copied animation is made in the model first, then listed, shown in the editor and announced.
 * Deletion runs the other way: the editor lets go, the user confirms, listeners are told, and the
 * list drops its entry before the model deletes the block.
 */
#include "editors/map/blockeditorview.h"

#include "editors/map/blockanimationeditor.h"
#include "editors/pixel/animationlistwidget.h"
#include "model/mapobjects.h"
#include "model/tileanimation.h"

#include <QMessageBox>

namespace BlockEditor {

View::View(QPointer<MapObjects> blocks, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent)
    , m_blocks(std::move(blocks))
{
    m_animationList = new AnimationEditor::AnimationListWidget(3, this);
    m_editor = new AnimationEditorWidget(this);
    {
        // Both widgets must exist by now, as the builder's steps return early without the list.
        // The builder can go at the end of the scope: its connections run from the list to the
        // view and do not depend on it.
        ViewBuilder builder(this);
        builder.buildLayout();
        builder.wireUp();
    }
    if (!m_blocks)
        return;
    if (m_editor)
        m_editor->setTiles(m_blocks->tileSet());
    for (const QPointer<TileAnimation>& animation : m_blocks->animations()) {
        if (animation && m_animationList)
            m_animationList->addAnimation(animation, false);
    }
}

void View::addNewAnimation()
{
    if (!m_blocks)
        return;
    const QPointer<TileAnimation> animation = m_blocks->createAnimation(tr("New Object"));
    if (!animation)
        return;
    // Added before showAdded, so the list and the editor first see the block with this frame in
    // it.
    animation->addFrame();
    showAdded(animation);
}

void View::cloneAnimation(Animation* animation)
{
    if (!animation || !m_blocks)
        return;
    const QPointer<TileAnimation> copy = m_blocks->duplicateAnimation(animation->id());
    if (copy)
        showAdded(copy);
}

void View::showAdded(TileAnimation* animation)
{
    if (m_animationList)
        m_animationList->addAnimation(animation, true);
    if (m_editor)
        m_editor->setAnimation(animation);
    emit animationAdded(animation);
}

void View::deleteAnimation()
{
    const QPointer<TileAnimation> animation =
        m_animationList ? qobject_cast<TileAnimation*>(m_animationList->currentAnimation())
                        : nullptr;
    // The editor lets go before the question is asked, so nothing plays on behind the dialog; a
    // refusal hands the block back to it.
    if (m_editor) {
        m_editor->stop();
        m_editor->setAnimation(nullptr);
    }
    if (!animation)
        return;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Delete?"), tr("Are you sure you want to remove this animation?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    // The question runs an event loop: the block may have gone meanwhile.
    if (!animation)
        return;
    if (answer != QMessageBox::Yes) {
        if (m_editor)
            m_editor->setAnimation(animation);
        return;
    }
    // Taken while the block still exists: the list and the model are asked by id, after the slots
    // of animationRemoved have run.
    const QUuid id = animation->id();
    emit animationRemoved(animation);
    if (m_animationList)
        m_animationList->removeAnimation(id);
    if (m_blocks)
        m_blocks->deleteAnimation(id);
}

ViewBuilder::ViewBuilder(View* view)
    : QObject(view)
    , m_view(view)
{}

void ViewBuilder::buildLayout()
{
    if (!m_view || !m_view->m_animationList || !m_view->m_editor)
        return;
    m_view->m_animationList->setContentsMargins(0, 0, 0, 0);
    m_view->addWidget(m_view->m_animationList);
    m_view->addWidget(m_view->m_editor);
    m_view->m_editor->setEnabled(false);
}

void ViewBuilder::wireUp()
{
    View* view = m_view;
    if (!view || !view->m_animationList)
        return;
    using AnimationEditor::AnimationListWidget;
    AnimationListWidget* list = view->m_animationList;
    connect(list, &AnimationListWidget::addRequested, view, &View::addNewAnimation);
    connect(list, &AnimationListWidget::removeRequested, view, &View::deleteAnimation);
    connect(list, &AnimationListWidget::cloneRequested, view, &View::cloneAnimation);
    // The cast yields null for an empty selection or an animation that is no TileAnimation, and
    // null empties the editor.
    connect(list, &AnimationListWidget::selectedItemChanged, view, [view](Animation* animation) {
        if (view->m_editor)
            view->m_editor->setAnimation(qobject_cast<TileAnimation*>(animation));
    });
}

} // namespace BlockEditor
