#pragma once

#include <QActionGroup>
#include <QHash>
#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;

// The media buttons under an animation's frame editor with a "Frame n of m" label. It holds
// no animation: every click is reported through buttonClicked, and the owner tells the bar
// which frame is shown.
class AnimationControlWidget : public QWidget
{
    Q_OBJECT

public:
    enum Action {
        GotoFirst = 0,
        PreviousFrame = 1,
        Play = 2,
        Pause = 3,
        Stop = 4,
        NextFrame = 5,
        GotoLast = 6,
        AddFrame = 7,
        DeleteFrame = 8,
        Loop = 9,
        PingPong = 10
    };
    Q_ENUM(Action)

    explicit AnimationControlWidget(QWidget* parent);

    // frame is 1-based; it is clamped to at least 1, then to at most count.
    void setFrame(int frame, int count);
    int frame() const { return m_frame; }
    int count() const { return m_count; }
    QAction* action(Action action) const { return m_actions.value(action); }
    QString labelText() const;

signals:
    void buttonClicked(AnimationControlWidget::Action action, bool checked);

private:
    void triggered(Action action);

    QHash<Action, QPointer<QAction>> m_actions;
    QActionGroup m_loopGroup;
    QPointer<QLabel> m_label;
    int m_frame = 0;
    int m_count = 0;
};
