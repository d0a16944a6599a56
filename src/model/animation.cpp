/*
 * Builds every frame through createFrame, which sizes it and links its changes to frameEdited,
 * where they become frameChanged with the frame's position. Copying, restoring and renumbering
 * block the frames' own signals while cells are set; of these, only setState then announces the
 * result itself. A new m_size has either passed isValidSize or comes from the state of an
 * Animation, whose size is bound by the same rule.
 */
#include "model/animation.h"

#include <QDebug>
#include <QSignalBlocker>

#include <utility>

Animation::Animation(int type, const QString& name, QObject* parent)
    : QObject(parent)
    , m_type(type)
    , m_name(name)
{}

bool Animation::isValidSize(const QSize& size)
{
    return size.width() >= 0 && size.width() <= MaxSide && size.height() >= 0 &&
           size.height() <= MaxSide;
}

QPointer<AnimationFrame> Animation::frame(int index) const
{
    if (m_frames.isEmpty()) {
        return nullptr;
    }
    // Of 3 frames, index 5 or -1 gives frame 0.
    if (index < 0 || index >= m_frames.size()) {
        index = 0;
    }
    return m_frames.at(index);
}

AnimationFrame* Animation::createFrame()
{
    auto* frame = new AnimationFrame(this);
    // Resized before the connection is made, so a new frame causes no frameChanged; callers
    // announce it if they need to.
    frame->resize(m_size);
    m_frames.append(frame);
    connect(frame, &AnimationFrame::frameChanged, this, &Animation::frameEdited);
    return frame;
}

QPointer<AnimationFrame> Animation::addFrame()
{
    QPointer<AnimationFrame> frame = createFrame();
    emit contentChanged();
    return frame;
}

void Animation::removeFrame(int n)
{
    if (n < 0 || n >= m_frames.size()) {
        return;
    }
    delete m_frames.takeAt(n).data();
    if (m_frames.isEmpty()) {
        createFrame();
    }
    emit frameChanged(0);
    emit contentChanged();
}

void Animation::clearFrames()
{
    const QList<QPointer<AnimationFrame>> frames = std::exchange(m_frames, {});
    for (const QPointer<AnimationFrame>& frame : frames) {
        delete frame.data();
    }
}

void Animation::copyFrames(const Animation* source, bool keepIds)
{
    if (!source) {
        return;
    }
    // Read first: the source may be this animation.
    const State copy = source->state();
    clearFrames();
    m_size = copy.size;
    for (const FrameState& frameState : copy.frames) {
        AnimationFrame* frame = createFrame();
        // The copy is silent: without the blocker setCells could raise a frameChanged for each
        // frame.
        const QSignalBlocker blocker(frame);
        frame->setCells(frameState.cells);
        if (keepIds) {
            frame->setId(frameState.id);
        }
    }
}

template <typename Rewrite> void Animation::rewriteIndices(Rewrite rewrite)
{
    for (const QPointer<AnimationFrame>& frame : std::as_const(m_frames)) {
        if (!frame) {
            continue;
        }
        // A frame whose cells keep their indices is left alone: a tile move calls this once
        // per step, mostly for indices the frame does not use.
        const AnimationFrame::Grid cells = frame->cells();
        AnimationFrame::Grid grid = cells;
        bool changed = false;
        for (qsizetype r = 0; r < cells.size(); ++r) {
            const QList<AnimationFrame::Cell>& row = cells.at(r);
            for (qsizetype c = 0; c < row.size(); ++c) {
                // Each new index comes from the untouched cells, in one pass, so a swap cannot
                // change a cell twice.
                const int index = rewrite(row.at(c).index);
                if (index != row.at(c).index) {
                    grid[r][c].index = index;
                    changed = true;
                }
            }
        }
        if (!changed) {
            continue;
        }
        const QSignalBlocker blocker(frame.data());
        frame->setCells(grid);
    }
}

void Animation::swapTiles(int a, int b)
{
    // With a = 2 and b = 5, cells 2, 5, 7 become 5, 2, 7.
    rewriteIndices([a, b](int index) { return index == a ? b : index == b ? a : index; });
}

void Animation::indexRemoved(int index)
{
    // With index 3 removed, cells 2, 3, 4 become 2, 0, 3: users of the tile fall back to 0 and
    // higher indices move down.
    rewriteIndices([index](int i) { return i == index ? 0 : i > index ? i - 1 : i; });
}

Animation::State Animation::state() const
{
    State state;
    state.size = m_size;
    state.delay = m_delay;
    for (const QPointer<AnimationFrame>& frame : m_frames) {
        if (frame) {
            state.frames.append(FrameState{frame->id(), frame->cells()});
        }
    }
    return state;
}

void Animation::setState(const State& state)
{
    // Checked before clearFrames, so a refused state leaves the animation as it was.
    if (!isValidSize(state.size)) {
        qWarning() << "Animation size out of range:" << state.size;
        return;
    }
    clearFrames();
    m_size = state.size;
    m_delay = state.delay;
    for (const FrameState& frameState : state.frames) {
        AnimationFrame* frame = createFrame();
        const QSignalBlocker blocker(frame);
        frame->setId(frameState.id);
        frame->setCells(frameState.cells);
    }
    // The signals wait until size, delay and frames agree, so a receiver does not read a
    // half-restored animation.
    emit sizeChanged(m_size);
    emit frameChanged(0);
    emit contentChanged();
}

void Animation::setName(const QString& name)
{
    if (name == m_name) {
        return;
    }
    m_name = name;
    emit nameChanged(m_name);
}

void Animation::setWidth(int w)
{
    setSize(QSize(w, m_size.height()));
}

void Animation::setHeight(int h)
{
    setSize(QSize(m_size.width(), h));
}

void Animation::setSize(const QSize& size)
{
    if (size == m_size) {
        return;
    }
    // Width 64 passes and 65 is refused, with frames and size left unchanged.
    if (!isValidSize(size)) {
        qWarning() << "Animation size out of range:" << size;
        return;
    }
    // Stored before the frames resize, because their frameChanged can reach listeners during the
    // loop, and these would otherwise read the old size.
    m_size = size;
    for (const QPointer<AnimationFrame>& frame : std::as_const(m_frames)) {
        if (frame) {
            frame->resize(m_size);
        }
    }
    emit sizeChanged(m_size);
}

void Animation::setDelay(int delay)
{
    m_delay = delay;
    emit delayChanged(m_delay);
}

void Animation::frameEdited()
{
    // sender() is set only while a signal runs this slot; a direct call gives null and emits
    // nothing.
    auto* frame = qobject_cast<AnimationFrame*>(sender());
    if (!frame) {
        return;
    }
    emit frameChanged(int(m_frames.indexOf(frame)));
}
