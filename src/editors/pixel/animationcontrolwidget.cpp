/*
 * Builds a frame label above a row of tool buttons from a table and keeps the frame number that
 * the label shows. A click on a button arrives in triggered, which first updates the bar's own
 * state, through setFrame or by releasing Pause, and then emits buttonClicked. Receivers therefore
 * already read the new frame() and count(). Loop and PingPong share an exclusive group, so
 * checking one unchecks the other.
 */
#include "editors/pixel/animationcontrolwidget.h"

#include "widgets/themediconengine.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct ActionDefinition
{
    AnimationControlWidget::Action action;
    const char* icon;
    const char* text;
    bool checkable;
};

// The row order is the button order. QT_TRANSLATE_NOOP only marks the texts for extraction; the
// constructor translates them with tr, so the context given here has to match the class name.
const ActionDefinition definitions[] = {
    {AnimationControlWidget::GotoFirst, ":Media/Start",
     QT_TRANSLATE_NOOP("AnimationControlWidget", "Goto first frame"), false},
    {AnimationControlWidget::PreviousFrame, ":Arrow/W",
     QT_TRANSLATE_NOOP("AnimationControlWidget", "Previous frame"), false},
    {AnimationControlWidget::Play, ":Media/Play",
     QT_TRANSLATE_NOOP("AnimationControlWidget", "Play"), false},
    {AnimationControlWidget::Pause, ":Media/Pause",
     QT_TRANSLATE_NOOP("AnimationControlWidget", "Pause playback"), true},
    {AnimationControlWidget::Stop, ":Media/Stop",
     QT_TRANSLATE_NOOP("AnimationControlWidget", "Stop"), false},
    {AnimationControlWidget::NextFrame, ":Arrow/E",
     QT_TRANSLATE_NOOP("AnimationControlWidget", "Next frame"), false},
    {AnimationControlWidget::GotoLast, ":Media/End",
     QT_TRANSLATE_NOOP("AnimationControlWidget", "Goto last frame"), false},
    {AnimationControlWidget::AddFrame, ":NewIcon",
     QT_TRANSLATE_NOOP("AnimationControlWidget", "Add a frame"), false},
    {AnimationControlWidget::DeleteFrame, ":Trashcan",
     QT_TRANSLATE_NOOP("AnimationControlWidget", "Delete current frame"), false},
    {AnimationControlWidget::Loop, ":Media/Loop",
     QT_TRANSLATE_NOOP("AnimationControlWidget", "Loop"), true},
    {AnimationControlWidget::PingPong, ":Media/PingPong",
     QT_TRANSLATE_NOOP("AnimationControlWidget", "Ping pong"), true},
};

} // namespace

AnimationControlWidget::AnimationControlWidget(QWidget* parent)
    : QWidget(parent)
    , m_loopGroup(this)
    , m_label(new QLabel(tr("Frame 1 of 1"), this))
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto* labelRow = new QHBoxLayout;
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->addWidget(m_label, 0, Qt::AlignCenter);
    box->addLayout(labelRow);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(2);
    buttonRow->addStretch(1);
    for (const ActionDefinition& definition : definitions) {
        const QString text = tr(definition.text);
        auto* action = new QAction(themedIcon(QString::fromLatin1(definition.icon)), text, this);
        action->setToolTip(text);
        action->setCheckable(definition.checkable);
        m_actions.insert(definition.action, action);
        const Action id = definition.action;
        // triggered comes from a user's activation and not from setChecked, so the setChecked
        // calls in this class cause no buttonClicked.
        connect(action, &QAction::triggered, this, [this, id] { triggered(id); });

        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setIconSize(QSize(32, 32));
        button->setFixedSize(34, 34);
        button->setAutoRaise(true);
        buttonRow->addWidget(button, 0, Qt::AlignCenter);
        // The gaps split the row into seven playback buttons, two for editing frames and two for
        // the repeat mode.
        if (id == GotoLast || id == DeleteFrame)
            buttonRow->addSpacing(10);
    }
    buttonRow->addStretch(1);
    box->addLayout(buttonRow);

    m_loopGroup.setExclusive(true);
    m_loopGroup.addAction(m_actions.value(Loop));
    m_loopGroup.addAction(m_actions.value(PingPong));
    // In an exclusive group a click cannot uncheck the checked action, so Loop stays on until
    // PingPong is enabled and chosen.
    m_actions.value(Loop)->setChecked(true);
    m_actions.value(PingPong)->setEnabled(false);
}

void AnimationControlWidget::setFrame(int frame, int count)
{
    m_count = count;
    // The lower bound is applied first so that count wins: frame 7 of 5 becomes 5, and with a
    // count of 0 the frame becomes 0. std::clamp would not allow a count below 1.
    m_frame = std::min(std::max(frame, 1), count);
    if (m_label)
        m_label->setText(tr("Frame %1 of %2").arg(m_frame).arg(m_count));
}

QString AnimationControlWidget::labelText() const
{
    return m_label ? m_label->text() : QString();
}

void AnimationControlWidget::triggered(Action action)
{
    switch (action) {
    case GotoFirst:
        setFrame(0, m_count);
        break;
    case PreviousFrame:
        // The clamp in setFrame stops at the ends instead of wrapping: from frame 1 this asks for
        // 0 and stays at 1.
        setFrame(m_frame - 1, m_count);
        break;
    case Play:
    case Stop:
        // Pause is a toggle, so a new start or a stop has to release it here. A click on Pause
        // itself needs no case, as QAction has switched its state before triggered runs.
        if (QAction* pause = m_actions.value(Pause))
            pause->setChecked(false);
        break;
    case NextFrame:
        setFrame(m_frame + 1, m_count);
        break;
    case GotoLast:
        setFrame(m_count, m_count);
        break;
    default:
        break;
    }
    const QAction* source = m_actions.value(action);
    // Sent even when the frame stayed the same at either end. For actions that are not checkable
    // the flag is false.
    emit buttonClicked(action, source && source->isChecked());
}
