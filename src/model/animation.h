#pragma once

#include "model/animationframe.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUuid>

// An ordered list of frames of one size in cells; the base of the block animation (type 0,
// 8-pixel cells) and the sprite animation (type 1, 16-pixel cells). Frames are its children.
class Animation : public QObject
{
    Q_OBJECT

public:
    // Cells a side at most. Sizes beyond it (or negative) are refused, so that a size read
    // from a file cannot make a frame grid exhaust memory. 0 is allowed: it is an empty grid.
    static constexpr int MaxSide = 64;

    struct FrameState
    {
        QUuid id;
        AnimationFrame::Grid cells;

        bool operator==(const FrameState& other) const
        {
            return id == other.id && cells == other.cells;
        }
        bool operator!=(const FrameState& other) const { return !(*this == other); }
    };

    // Undo snapshot of the size, delay and every frame.
    struct State
    {
        QSize size;
        int delay = 0;
        QList<FrameState> frames;

        bool operator==(const State& other) const
        {
            return size == other.size && delay == other.delay && frames == other.frames;
        }
        bool operator!=(const State& other) const { return !(*this == other); }
    };

    Animation(int type, const QString& name, QObject* parent = nullptr);

    static bool isValidSize(const QSize& size);

    QUuid id() const { return m_id; }
    void setId(const QUuid& id) { m_id = id; }
    QString name() const { return m_name; }
    int type() const { return m_type; }
    int cellSize() const { return m_type != 0 ? 16 : 8; }
    QSize size() const { return m_size; }
    int delay() const { return m_delay; }

    int frameCount() const { return int(m_frames.size()); }
    // An index outside the list gives the first frame; null when there are no frames.
    QPointer<AnimationFrame> frame(int index) const;
    QPointer<AnimationFrame> addFrame();
    // Removing the last frame leaves one fresh frame behind.
    void removeFrame(int n);
    void clearFrames();
    void copyFrames(const Animation* source, bool keepIds);

    // Index renumbering of every cell of every frame; both emit nothing.
    void swapTiles(int a, int b);
    void indexRemoved(int index);

    State state() const;
    // A state of a size outside the bounds is refused.
    void setState(const State& state);

    // The first frame drawn and scaled into size, for list icons.
    virtual QImage previewImage(const QSize& size) const = 0;

public slots:
    void setName(const QString& name);
    void setWidth(int w);
    void setHeight(int h);
    void setSize(const QSize& size);
    void setDelay(int delay);

signals:
    void nameChanged(QString name);
    void sizeChanged(QSize size);
    void frameChanged(int index);
    void contentChanged();
    void delayChanged(int delay);

private slots:
    void frameEdited();

private:
    AnimationFrame* createFrame();
    template <typename Rewrite> void rewriteIndices(Rewrite rewrite);

    QList<QPointer<AnimationFrame>> m_frames;
    int m_type = 0;
    QUuid m_id = QUuid::createUuid();
    QString m_name;
    QSize m_size{1, 1};
    int m_delay = 0;
};
