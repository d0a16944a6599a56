#pragma once

#include "editors/pixel/animationcontrolwidget.h"
#include "editors/pixel/animationlistwidget.h"
#include "editors/pixel/animationtoolbar.h"
#include "editors/pixel/frameeditorwidget.h"
#include "model/spritebank.h"
#include "widgets/toolpalette.h"

#include <QColor>
#include <QPointer>
#include <QSplitter>
#include <QTimer>

#include <functional>

namespace SpriteEditor {

// The document page of a sprite bank: its animations on the left; on the right the selected
// animation's name, size and delay, its current frame with cell tools, and the playback bar.
// The page writes animations directly and the edit recorder makes the undo steps. Playback
// only moves the shown frame: it never writes the model.
class View : public QSplitter
{
    Q_OBJECT

public:
    // A null bank gives an empty, disabled page.
    View(SpriteBank* bank, QWidget* parent);

    QPointer<SpriteBank> bank() const { return m_bank; }
    AnimationEditor::AnimationListWidget* animationList() const { return m_animationList; }
    ToolBar* toolBar() const { return m_toolBar; }
    ToolPalette* toolPalette() const { return m_toolPalette; }
    AnimationControlWidget* controls() const { return m_controls; }
    AnimationEditor::FrameEditorWidget* frameEditor() const { return m_frameEditor; }
    const QTimer& timer() const { return m_timer; }
    int playPosition() const { return m_playPosition; }

    // Asks before an animation is deleted; true deletes. The default asks with a message box.
    void setDeleteQuestion(std::function<bool(QWidget*)> question);

private slots:
    void addAnimation();
    void changeAnim(Animation* animation);
    void animButtonClicked(AnimationControlWidget::Action action, bool checked);
    void deleteAnimation();
    void spriteChanged(int index);
    void setAnimationDelay(int delay);
    void animate();
    void updateToolPalette();
    void updatePalette(int index, QColor colour, bool priority);
    void cloneAnimation(Animation* animation);
    void toolClicked(Brimlark::ToolButton button, bool checked);

private:
    void build();
    void wire();
    void select(SpriteAnim* animation);
    void setEditingEnabled(bool enabled);
    // Frames and previews follow sprite pixels and colours once per event-loop turn.
    void scheduleRefresh();
    void refresh();

    QPointer<SpriteBank> m_bank;
    QPointer<AnimationEditor::AnimationListWidget> m_animationList;
    QPointer<ToolBar> m_toolBar;
    QPointer<ToolPalette> m_toolPalette;
    QPointer<AnimationControlWidget> m_controls;
    QPointer<AnimationEditor::FrameEditorWidget> m_frameEditor;
    QTimer m_timer;
    int m_playPosition = 0;
    bool m_refreshPending = false;
    std::function<bool(QWidget*)> m_deleteQuestion;
};

} // namespace SpriteEditor
