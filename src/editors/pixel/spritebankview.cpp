/*
 * Edits and plays the animations of one sprite bank. The list on the left picks an animation, and
 * changeAnim binds it to the tool bar, the frame editor and the frame controls. Playback is driven
 * by m_timer, whose every tick has animate() show the frame at m_playPosition and step on. Changes
 * in the bank or its palette are gathered into one queued refresh. The widgets must be built
 * before they are wired, and the list is filled after both.
 */
#include "editors/pixel/spritebankview.h"

#include "model/palette.h"
#include "model/spriteanim.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QMetaEnum>
#include <QScrollArea>
#include <QVBoxLayout>

namespace SpriteEditor {

namespace Ui = Brimlark::Ui;

namespace {

bool askDelete(QWidget* parent)
{
    // Just an explicit Yes deletes; closing the box by other means counts as a refusal.
    return QMessageBox::question(parent, View::tr("Delete?"),
                                 View::tr("Are you sure you want to remove this animation?"),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::NoButton) == QMessageBox::Yes;
}

int intervalFor(int delay)
{
    // Delay 0 still lasts one step: 0 gives 20 ms and 4 gives 100 ms.
    return (delay + 1) * 20;
}

} // namespace

View::View(SpriteBank* bank, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent)
    , m_bank(bank)
    , m_deleteQuestion(askDelete)
{
    // Frame delays are counted in 20 ms steps; a coarse timer would drift by up to 5 %.
    m_timer.setTimerType(Qt::PreciseTimer);
    // build() creates the widgets whose signals wire() connects, so the two calls cannot change
    // places.
    build();
    wire();
    if (m_bank) {
        for (const QPointer<SpriteAnim>& animation : m_bank->animations()) {
            if (animation)
                m_animationList->addAnimation(animation, false);
        }
    } else {
        setEnabled(false);
    }
    // Nothing can be edited until changeAnim binds a sprite animation and enables the controls
    // again.
    setEditingEnabled(false);
}

void View::setDeleteQuestion(std::function<bool(QWidget*)> question)
{
    // Replaces the message box as the way to confirm a deletion. With an empty function
    // deleteAnimation refuses every deletion of an animation.
    m_deleteQuestion = std::move(question);
}

void View::build()
{
    m_animationList = new AnimationEditor::AnimationListWidget(
        AnimationEditor::AnimationListWidget::Buttons |
            AnimationEditor::AnimationListWidget::ContextMenu |
            AnimationEditor::AnimationListWidget::Details,
        this);
    addWidget(m_animationList);

    auto* pane = new QWidget(this);
    pane->setContentsMargins(0, 0, 0, 0);
    auto* box = new QVBoxLayout(pane);
    box->setContentsMargins(2, 2, 2, 2);
    box->setSpacing(2);
    m_toolBar = new ToolBar(pane);
    box->addWidget(m_toolBar, 0, Qt::AlignTop);

    auto* editorRow = new QHBoxLayout;
    m_toolPalette = new ToolPalette(1, pane);
    editorRow->addWidget(m_toolPalette, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* scroll = new QScrollArea(pane);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setWidgetResizable(true);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_frameEditor = new AnimationEditor::FrameEditorWidget(scroll);
    // The scroll area takes ownership of the frame editor here.
    scroll->setWidget(m_frameEditor);
    editorRow->addWidget(scroll, 1);
    box->addLayout(editorRow, 10);

    m_controls = new AnimationControlWidget(pane);
    box->addWidget(m_controls);
    addWidget(pane);

    // The buttons have to exist before they are made checkable or their actions are handed to the
    // frame editor. Rotate, flip and mirror are checkable because they show the state of the
    // selected cell; the zoom buttons hold no state.
    m_toolPalette->addButtons({Ui::ZoomIn, Ui::ZoomOut, Ui::RotateCW, Ui::Flip, Ui::Mirror});
    for (Brimlark::ToolButton tool : {Ui::RotateCW, Ui::Flip, Ui::Mirror})
        m_toolPalette->setCheckable(tool);
    m_frameEditor->setCellActions(m_toolPalette->action(Ui::RotateCW),
                                  m_toolPalette->action(Ui::Flip),
                                  m_toolPalette->action(Ui::Mirror));
    // The function captures its own guarded pointer instead of the view, so a cell drawn after the
    // bank is gone gets a null image.
    QPointer<SpriteBank> bank = m_bank;
    m_frameEditor->setCellImageFunction([bank](const AnimationFrame::Cell& cell) {
        if (!bank)
            return QImage();
        return bank->spriteImage(cell.index, cell.rotate, cell.flip, cell.mirror);
    });
}

void View::wire()
{
    using AnimationEditor::AnimationListWidget;
    if (m_bank) {
        connect(m_bank, &SpriteBank::imageChanged, this, &View::spriteChanged);
        // A sprite deletion renumbers cells without a frame signal; undo rebuilds everything.
        connect(m_bank, &SpriteBank::countChanged, this, &View::scheduleRefresh);
        connect(m_bank, &SpriteBank::restored, this, &View::scheduleRefresh);
        if (const QPointer<Palette> palette = m_bank->palette())
            connect(palette, &Palette::colourChanged, this, &View::updatePalette);
    }
    connect(m_animationList, &AnimationListWidget::addRequested, this, &View::addAnimation);
    connect(m_animationList, &AnimationListWidget::removeRequested, this, &View::deleteAnimation);
    connect(m_animationList, &AnimationListWidget::cloneRequested, this, &View::cloneAnimation);
    connect(m_animationList, &AnimationListWidget::selectedItemChanged, this, &View::changeAnim);
    connect(m_toolPalette, &ToolPalette::actionActivated, this, &View::toolClicked);
    connect(m_controls, &AnimationControlWidget::buttonClicked, this, &View::animButtonClicked);
    connect(m_toolBar, &ToolBar::delayChanged, this, &View::setAnimationDelay);
    connect(&m_timer, &QTimer::timeout, this, &View::animate);
    connect(m_frameEditor, &AnimationEditor::FrameEditorWidget::selectedCellChanged, this,
            &View::updateToolPalette);
}

void View::setEditingEnabled(bool enabled)
{
    if (m_controls)
        m_controls->setEnabled(enabled);
    if (m_toolPalette)
        m_toolPalette->setEnabled(enabled);
}

void View::select(SpriteAnim* animation)
{
    if (animation && m_animationList)
        m_animationList->addAnimation(animation, true);
}

void View::addAnimation()
{
    if (!m_bank)
        return;
    // Playback stops before the new animation is selected, so no tick plays it unasked.
    m_timer.stop();
    select(m_bank->createAnimation());
}

void View::cloneAnimation(Animation* animation)
{
    // The cast gives null for a null pointer as well as for an animation of another kind, and
    // neither is cloned.
    auto* source = qobject_cast<SpriteAnim*>(animation);
    if (!m_bank || !source)
        return;
    m_timer.stop();
    const QPointer<SpriteAnim> copy = m_bank->createAnimation();
    if (!copy)
        return;
    // Copied before it is selected, so the list and the editors first meet the clone with its
    // contents in place.
    source->copyTo(copy);
    select(copy);
}

void View::deleteAnimation()
{
    if (!m_bank || !m_animationList || !m_frameEditor)
        return;
    // Stopped before the question is asked, so playback stays halted even when the user answers
    // No.
    m_timer.stop();
    // Guarded because the message box runs its own event loop, in which the animation or the bank
    // may be destroyed. Both are tested again once the question is answered.
    const QPointer<Animation> animation = m_animationList->currentAnimation();
    if (!animation) {
        m_frameEditor->setAnimation(nullptr);
        setEditingEnabled(false);
        return;
    }
    // The deletion cannot be undone: ask first.
    if (!m_deleteQuestion || !m_deleteQuestion(this) || !animation || !m_bank)
        return;
    // Taken while the animation is known to exist, since both removals below go by id. The editors
    // are unbound first so that they do not hold an animation that is being deleted.
    const QUuid id = animation->id();
    m_frameEditor->setAnimation(nullptr);
    if (m_toolBar)
        m_toolBar->setAnimation(nullptr);
    // The list may make a neighbour current, which binds it.
    m_animationList->removeAnimation(id);
    m_bank->deleteAnimation(id);
    // If the list has bound a neighbour during the removal, editing stays enabled for it;
    // otherwise it is switched off.
    setEditingEnabled(m_frameEditor && m_frameEditor->animation());
}

void View::changeAnim(Animation* animation)
{
    // Null, or an animation that is no SpriteAnim, clears the editors and disables the controls.
    QPointer<SpriteAnim> sprite = qobject_cast<SpriteAnim*>(animation);
    if (m_toolPalette) {
        for (Brimlark::ToolButton tool : {Ui::RotateCW, Ui::Flip, Ui::Mirror})
            m_toolPalette->setChecked(tool, false);
    }
    if (m_toolBar)
        m_toolBar->setAnimation(sprite);
    if (m_frameEditor)
        m_frameEditor->setAnimation(sprite);
    setEditingEnabled(sprite != nullptr);
    if (!sprite)
        return;
    // This does not start a stopped timer; a running one goes on with the new interval.
    m_timer.setInterval(intervalFor(sprite->delay()));
    if (m_controls)
        m_controls->setFrame(1, sprite->frameCount());
}

void View::setAnimationDelay(int delay)
{
    m_timer.setInterval(intervalFor(delay));
}

void View::spriteChanged(int)
{
    scheduleRefresh();
}

void View::updatePalette(int, QColor, bool)
{
    scheduleRefresh();
}

void View::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // Queued, so that a burst of signals costs one repaint: of five changes in a row the first
    // posts the call and the other four return at the flag. The refresh runs from the event loop,
    // after the code that made the changes has returned.
    QMetaObject::invokeMethod(this, &View::refresh, Qt::QueuedConnection);
}

void View::refresh()
{
    // Cleared before the updates, so a change reported while they run schedules another refresh.
    m_refreshPending = false;
    if (m_frameEditor)
        m_frameEditor->update();
    if (m_animationList)
        m_animationList->refreshItems();
}

void View::toolClicked(Brimlark::ToolButton button, bool checked)
{
    if (!m_frameEditor)
        return;
    if (!m_frameEditor->applyTool(button, checked)) {
        qWarning().noquote() << "Unhandled button"
                             << QMetaEnum::fromType<Ui::ToolButton>().valueToKey(button);
    }
}

void View::updateToolPalette()
{
    if (!m_frameEditor || !m_toolPalette)
        return;
    const AnimationFrame::Cell cell = m_frameEditor->currentCell();
    // The buttons follow the newly selected cell; otherwise they would still show the transforms
    // of the cell selected before.
    m_toolPalette->setChecked(Ui::RotateCW, cell.rotate);
    m_toolPalette->setChecked(Ui::Mirror, cell.mirror);
    m_toolPalette->setChecked(Ui::Flip, cell.flip);
}

void View::animButtonClicked(AnimationControlWidget::Action action, bool checked)
{
    if (!m_frameEditor || !m_controls)
        return;
    Animation* animation = m_frameEditor->animation();
    if (!animation)
        return;
    switch (action) {
    case AnimationControlWidget::GotoFirst:
        m_frameEditor->firstFrame();
        break;
    case AnimationControlWidget::PreviousFrame:
        m_frameEditor->previousFrame();
        break;
    case AnimationControlWidget::Play:
        m_timer.start();
        break;
    case AnimationControlWidget::Pause:
        // Pause works as a toggle: unchecking it starts the timer again, and playback goes on at
        // m_playPosition, which stopping the timer leaves alone.
        if (checked)
            m_timer.stop();
        else
            m_timer.start();
        break;
    case AnimationControlWidget::Stop:
        m_timer.stop();
        break;
    case AnimationControlWidget::NextFrame:
        m_frameEditor->nextFrame();
        break;
    case AnimationControlWidget::GotoLast:
        m_frameEditor->lastFrame();
        break;
    case AnimationControlWidget::AddFrame:
        m_frameEditor->addFrame();
        // The editor is asked again, so the counter is left alone if it no longer has an
        // animation.
        if (m_frameEditor->animation())
            m_controls->setFrame(animation->frameCount(), animation->frameCount());
        break;
    case AnimationControlWidget::DeleteFrame:
        m_frameEditor->deleteFrame();
        // The editor counts frames from 0 and the controls from 1: frame 2 with four frames left
        // is shown as 3 of 4.
        if (m_frameEditor->animation())
            m_controls->setFrame(m_frameEditor->currentFrame() + 1, animation->frameCount());
        break;
    case AnimationControlWidget::Loop:
    case AnimationControlWidget::PingPong:
        break;
    }
}

void View::animate()
{
    Animation* animation = m_frameEditor ? m_frameEditor->animation() : nullptr;
    // Without an animation to show the timer stops itself, so no idle ticks follow.
    if (!animation || !m_controls) {
        m_timer.stop();
        return;
    }
    // Read on every tick, because frames can be added or deleted during playback. With three
    // frames the positions run 0, 1, 2 and the controls show 1, 2, 3 before the position returns
    // to 0.
    const int count = animation->frameCount();
    m_controls->setFrame(m_playPosition + 1, count);
    m_frameEditor->setCurrentFrame(m_playPosition);
    ++m_playPosition;
    // At or past the end, also after a switch to a shorter animation.
    if (m_playPosition >= count)
        m_playPosition = 0;
}

} // namespace SpriteEditor
