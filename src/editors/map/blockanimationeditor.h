#pragma once

#include "editors/pixel/animationcontrolwidget.h"
#include "widgets/ui.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class BlockEditorToolBar;
class QSpinBox;
class TileAnimation;
class TileSet;
class ToolPalette;

namespace AnimationEditor {
class FrameEditorWidget;
}

namespace BlockEditor {

// Edits one block animation of a block list: its fields in a tool bar, the cells of one frame,
// the selected cell's flags and palette offset, and frame stepping and playback. Every edit
// goes straight into the animation; showing an animation writes nothing to it.
class AnimationEditorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AnimationEditorWidget(QWidget* parent);

    // The tile set whose tiles the cells show.
    void setTiles(const QPointer<TileSet>& tiles);

    TileAnimation* animation() const { return m_animation; }
    int currentFrame() const { return m_currentFrame; }
    bool isPlaying() const { return m_timer.isActive(); }

public slots:
    // Stops playback and shows frame 1; null leaves the editor empty and disabled.
    void setAnimation(TileAnimation* anim);
    void play();
    void pause();
    void stop();

private slots:
    void selectionChanged();
    void changeTileState(Brimlark::ToolButton tool, bool checked);
    void mediaControlButtonClicked(AnimationControlWidget::Action action, bool checked);
    void setCurrentFrame(int index);
    void animate();
    void setAnimationDelay(int delay);

private:
    void buildLayout();
    void buildTools();
    void fillToolBar();
    void disconnectAnimation();
    // The animation went away under the editor (deleted while shown or playing).
    void animationDestroyed();
    // Shows the frame at index, which the caller has checked, with the bar reading it.
    void showFrame(int index);
    int frameCount() const;
    void updateInterval();

    QPointer<TileAnimation> m_animation;
    int m_currentFrame = 0;
    QPointer<TileSet> m_tiles;
    QMetaObject::Connection m_tilesConnection;
    QList<QMetaObject::Connection> m_animationConnections;
    QPointer<BlockEditorToolBar> m_toolBar;
    QPointer<AnimationEditor::FrameEditorWidget> m_frameEditor;
    QPointer<QSpinBox> m_offsetBox;
    QPointer<ToolPalette> m_toolPalette;
    QPointer<AnimationControlWidget> m_playbackBar;
    QTimer m_timer{this};
};

} // namespace BlockEditor
