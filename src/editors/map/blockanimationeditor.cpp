/*
 * Edits one block animation and plays it back. setAnimation() is the hub: it ties the tool bar and
 * offset box to the block, then loads all views from it. m_currentFrame is the shared position,
 * counted from 0; navigation, playback and frame edits move it through showFrame(), which updates
 * the frame editor and the playback bar together. Tool clicks run through changeTileState(), and
 * the selected cell's state comes back through selectionChanged().
 */
#include "editors/map/blockanimationeditor.h"

#include "editors/map/blockeditortoolbar.h"
#include "editors/pixel/frameeditorwidget.h"
#include "model/tileanimation.h"
#include "model/tileset.h"
#include "widgets/toolpalette.h"

#include <QBoxLayout>
#include <QDebug>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

using Brimlark::ToolButton;
namespace Ui = Brimlark::Ui;

namespace BlockEditor {

namespace {

// Frame delays count 20 ms steps: a frame shows for (delay + 1) steps. A delay read from a
// file may lie outside the tool bar's range; it plays as stored, kept from overflowing.
int intervalFor(int delay)
{
    // A delay of 4 gives (4 + 1) * 20 = 100 ms, and a negative one counts as 0 and gives 20 ms.
    // The upper bound of 1048576 gives 20971540 ms, which still fits an int.
    return (std::clamp(delay, 0, 1 << 20) + 1) * 20;
}

} // namespace

// The child widgets must exist before buildTools() and buildLayout(), which use them. The
// connections made here last as long as the editor; those that depend on a block are made in
// setAnimation().
AnimationEditorWidget::AnimationEditorWidget(QWidget* parent)
    : QWidget(parent)
{
    m_toolBar = new BlockEditorToolBar(this);
    m_frameEditor = new AnimationEditor::FrameEditorWidget(this);
    m_offsetBox = new QSpinBox(this);
    m_offsetBox->setRange(0, 15);
    m_toolPalette = new ToolPalette(1, this);
    m_playbackBar = new AnimationControlWidget(this);
    m_timer.setObjectName(QStringLiteral("playbackTimer"));
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalFor(0));

    buildTools();
    buildLayout();

    connect(m_frameEditor, &AnimationEditor::FrameEditorWidget::selectedCellChanged, this,
            &AnimationEditorWidget::selectionChanged);
    connect(m_toolPalette, &ToolPalette::actionActivated, this,
            &AnimationEditorWidget::changeTileState);
    connect(m_playbackBar, &AnimationControlWidget::buttonClicked, this,
            &AnimationEditorWidget::mediaControlButtonClicked);
    connect(&m_timer, &QTimer::timeout, this, &AnimationEditorWidget::animate);
    // This connection is permanent, so it looks up the current block at the time of the signal and
    // ignores it when there is none.
    connect(m_toolBar, &BlockEditorToolBar::blockTypeChanged, this, [this](MapObjectType type) {
        if (m_animation)
            m_animation->setMapObjectType(type);
    });

    // Stays disabled until setAnimation() gets a block.
    setEnabled(false);
}

void AnimationEditorWidget::buildTools()
{
    m_toolPalette->addButtons(
        {Ui::ZoomIn, Ui::ZoomOut, Ui::RotateCW, Ui::Flip, Ui::Mirror, Ui::PaintPalette});
    // These three mirror the selected cell's state and so need a check mark; the other buttons are
    // one-time actions.
    for (ToolButton tool : {Ui::RotateCW, Ui::Flip, Ui::Mirror})
        m_toolPalette->setCheckable(tool);
    m_toolPalette->setToolTip(Ui::PaintPalette, tr("Update palette offsets to default values"));
    // One action each for the buttons and the frame's cell menu, so both show one state.
    m_frameEditor->setCellActions(m_toolPalette->action(Ui::RotateCW),
                                  m_toolPalette->action(Ui::Flip),
                                  m_toolPalette->action(Ui::Mirror));
}

void AnimationEditorWidget::buildLayout()
{
    auto* tools = new QVBoxLayout;
    tools->addWidget(m_toolPalette, 0, Qt::AlignTop);
    tools->addSpacing(5);
    tools->addWidget(m_offsetBox, 0, Qt::AlignTop);
    tools->addStretch(1000);

    auto* scrollArea = new QScrollArea(this);
    scrollArea->setAlignment(Qt::AlignCenter);
    scrollArea->setWidgetResizable(true);
    scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scrollArea->setWidget(m_frameEditor);

    auto* frame = new QVBoxLayout;
    frame->addWidget(scrollArea, 1);
    frame->addWidget(m_playbackBar);

    auto* columns = new QHBoxLayout;
    columns->addLayout(tools);
    columns->addLayout(frame);

    auto* page = new QVBoxLayout;
    page->setSpacing(2);
    page->addWidget(m_toolBar);
    page->addLayout(columns);

    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(2);
    outer->addLayout(page);
}

void AnimationEditorWidget::setTiles(const QPointer<TileSet>& tiles)
{
    // Without this, the previous tile set would go on repainting the frame editor. On the first
    // call the connection is still empty, and disconnecting it does nothing.
    disconnect(m_tilesConnection);
    m_tiles = tiles;
    if (!m_frameEditor)
        return;
    // The function keeps its own weak pointer to the tile set, so after the set is deleted cells
    // get a null image instead of a dangling access.
    m_frameEditor->setCellImageFunction([tiles](const AnimationFrame::Cell& cell) {
        return tiles ? tiles->image(cell.index, cell.rotate, cell.flip, cell.mirror, cell.offset)
                     : QImage();
    });
    if (m_tiles)
        m_tilesConnection =
            connect(m_tiles, &TileSet::tileChanged, m_frameEditor, qOverload<>(&QWidget::update));
}

// Accepts null, which empties and disables the editor. The order matters: playback stops and the
// old block is disconnected before m_animation changes, so no tick or edit meant for the old block
// reaches the new one.
void AnimationEditorWidget::setAnimation(TileAnimation* anim)
{
    m_timer.stop();
    disconnectAnimation();
    m_animation = anim;
    m_currentFrame = 0;

    if (m_animation) {
        if (m_offsetBox && m_frameEditor)
            m_animationConnections.append(connect(m_offsetBox, &QSpinBox::valueChanged,
                                                  m_frameEditor,
                                                  &AnimationEditor::FrameEditorWidget::setOffset));
        if (m_toolBar) {
            m_animationConnections.append(
                connect(m_toolBar, &BlockEditorToolBar::nameChanged, anim, &Animation::setName));
            m_animationConnections.append(
                connect(m_toolBar, &BlockEditorToolBar::widthChanged, anim, &Animation::setWidth));
            m_animationConnections.append(connect(m_toolBar, &BlockEditorToolBar::heightChanged,
                                                  anim, &Animation::setHeight));
            // The delay goes through this class rather than straight to the block, because the
            // timer's interval has to follow it.
            m_animationConnections.append(connect(m_toolBar, &BlockEditorToolBar::delayChanged,
                                                  this, &AnimationEditorWidget::setAnimationDelay));
        }
        // Clears the editor when the block is deleted elsewhere. The connection is in the list
        // too, so deleting a block that has since been replaced does not clear its successor.
        m_animationConnections.append(
            connect(anim, &QObject::destroyed, this, &AnimationEditorWidget::animationDestroyed));
    }
    // The tool bar is already connected to the new block here, which is why fillToolBar() has to
    // block its signals.
    fillToolBar();
    if (m_frameEditor)
        m_frameEditor->setAnimation(m_animation);
    // The bar counts from 1. Without a block it gets frame 1 of 0.
    if (m_playbackBar)
        m_playbackBar->setFrame(1, frameCount());
    updateInterval();
    // Called directly so that the tools match the new block's cell whether or not the frame editor
    // reports a change of selection.
    selectionChanged();
    setEnabled(m_animation);
}

// Shows the animation's fields with the tool bar's signals blocked, so that a block whose
// stored size or delay lies outside the fields' ranges keeps it until the user edits it.
void AnimationEditorWidget::fillToolBar()
{
    if (!m_toolBar)
        return;
    const QSignalBlocker blocker(m_toolBar);
    m_toolBar->setName(m_animation ? m_animation->name() : QString());
    m_toolBar->setWidth(m_animation ? m_animation->size().width() : 1);
    m_toolBar->setHeight(m_animation ? m_animation->size().height() : 1);
    m_toolBar->setDelay(m_animation ? m_animation->delay() : 0);
    m_toolBar->setBlockType(m_animation ? m_animation->mapObjectType() : NormalObject);
}

void AnimationEditorWidget::disconnectAnimation()
{
    // Disconnects by stored handle, so the permanent connections from the constructor to the same
    // widgets survive.
    for (const QMetaObject::Connection& connection : std::as_const(m_animationConnections))
        disconnect(connection);
    m_animationConnections.clear();
}

void AnimationEditorWidget::animationDestroyed()
{
    setAnimation(nullptr);
}

int AnimationEditorWidget::frameCount() const
{
    return m_animation ? m_animation->frameCount() : 0;
}

void AnimationEditorWidget::updateInterval()
{
    m_timer.setInterval(intervalFor(m_animation ? m_animation->delay() : 0));
}

// Does not check the index; callers must pass a valid one, or 0 when the block has no frames.
// Index 2 of 5 is shown as frame 3 of 5. It refreshes both views even when the index is unchanged,
// which adding and deleting frames rely on.
void AnimationEditorWidget::showFrame(int index)
{
    m_currentFrame = index;
    if (m_frameEditor)
        m_frameEditor->setCurrentFrame(index);
    if (m_playbackBar)
        m_playbackBar->setFrame(index + 1, frameCount());
}

void AnimationEditorWidget::selectionChanged()
{
    // Without a frame editor a default cell stands in, so the tools still get a defined state.
    const AnimationFrame::Cell cell =
        m_frameEditor ? m_frameEditor->currentCell() : AnimationFrame::Cell{};
    if (m_toolPalette) {
        m_toolPalette->setChecked(Ui::RotateCW, cell.rotate);
        m_toolPalette->setChecked(Ui::Flip, cell.flip);
        m_toolPalette->setChecked(Ui::Mirror, cell.mirror);
    }
    if (m_offsetBox) {
        // The box is connected to the frame editor's setOffset(). Unblocked, showing a cell would
        // write its offset back, limited to the box's range of 0 to 15.
        const QSignalBlocker blocker(m_offsetBox);
        m_offsetBox->setValue(cell.offset);
    }
}

void AnimationEditorWidget::changeTileState(ToolButton tool, bool checked)
{
    if (!m_frameEditor)
        return;
    // The frame editor gets the first try; a true result means it has dealt with the tool, and the
    // rest is handled here.
    if (m_frameEditor->applyTool(tool, checked))
        return;
    switch (tool) {
    case Ui::PaintPalette:
        if (m_animation) {
            m_animation->updateOffsets();
            // The selection itself has not moved, so the offset box must be reloaded by hand to
            // show the changed value.
            selectionChanged();
        }
        break;
    default:
        qWarning() << "Unhandled tool button" << tool;
        break;
    }
}

void AnimationEditorWidget::mediaControlButtonClicked(AnimationControlWidget::Action action,
                                                      bool checked)
{
    Q_UNUSED(checked)
    switch (action) {
    case AnimationControlWidget::GotoFirst:
        if (m_currentFrame != 0 && frameCount() > 0)
            showFrame(0);
        break;
    case AnimationControlWidget::PreviousFrame:
        // At frame 0 this asks for -1, which setCurrentFrame() ignores: stepping stops at the
        // ends, and only playback wraps round.
        setCurrentFrame(m_currentFrame - 1);
        break;
    case AnimationControlWidget::Play:
        play();
        break;
    case AnimationControlWidget::Pause:
    case AnimationControlWidget::Stop:
        // The position is kept, so Play goes on from the frame shown.
        m_timer.stop();
        break;
    case AnimationControlWidget::NextFrame:
        setCurrentFrame(m_currentFrame + 1);
        break;
    case AnimationControlWidget::GotoLast:
        // A block without frames gives -1 here, which is ignored as well.
        setCurrentFrame(frameCount() - 1);
        break;
    case AnimationControlWidget::AddFrame:
        if (m_animation) {
            m_animation->addFrame();
            // Shown also when it is frame 0 of a block that had none.
            showFrame(frameCount() - 1);
        }
        break;
    case AnimationControlWidget::DeleteFrame:
        if (m_animation) {
            m_animation->removeFrame(m_currentFrame);
            // Moves to the frame before the deleted one: deleting index 2 shows index 1. Deleting
            // index 0 stays at 0, where the views still need refreshing because the contents and
            // the total have changed.
            showFrame(std::max(m_currentFrame - 1, 0));
        }
        break;
    case AnimationControlWidget::Loop:
    case AnimationControlWidget::PingPong:
        break;
    }
    // The bar steps its label from its own numbers first; put it back on the frame shown.
    if (m_playbackBar)
        m_playbackBar->setFrame(m_currentFrame + 1, frameCount());
    update();
}

void AnimationEditorWidget::setCurrentFrame(int index)
{
    if (index != m_currentFrame && index >= 0 && index < frameCount())
        showFrame(index);
}

// Runs on each timer tick and wraps at the end: with 5 frames, index 4 is followed by 0. The >=
// also brings the position back when frames were removed during playback. With no frames the timer
// keeps running, so playback picks up once one is added.
void AnimationEditorWidget::animate()
{
    if (!m_animation) {
        m_timer.stop();
        return;
    }
    const int count = frameCount();
    if (count <= 0)
        return;
    const int next = m_currentFrame + 1;
    showFrame(next >= count ? 0 : next);
}

void AnimationEditorWidget::play()
{
    if (!m_animation)
        return;
    m_timer.setTimerType(Qt::PreciseTimer);
    // Reads the delay again, since it may have been changed on the block without passing through
    // the tool bar.
    updateInterval();
    m_timer.start();
}

void AnimationEditorWidget::pause()
{
    m_timer.stop();
}

void AnimationEditorWidget::stop()
{
    m_timer.stop();
}

void AnimationEditorWidget::setAnimationDelay(int delay)
{
    // The block is updated first because updateInterval() reads the delay from it. A running timer
    // takes the new interval at once, so playback changes speed without a restart by the user.
    if (m_animation)
        m_animation->setDelay(delay);
    updateInterval();
}

} // namespace BlockEditor
