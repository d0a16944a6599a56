#pragma once

#include <QObject>
#include <QPointer>
#include <QSplitter>

class Animation;
class MapObjects;
class TileAnimation;

namespace AnimationEditor {
class AnimationListWidget;
}

namespace BlockEditor {

class AnimationEditorWidget;

// The document tab of one block list: its blocks listed on the left, the chosen one edited
// on the right. Blocks are added, copied and deleted here; every change goes straight into
// the model, whose edit recorder makes the undo steps.
class View : public QSplitter
{
    Q_OBJECT

public:
    View(QPointer<MapObjects> blocks, QWidget* parent);

    QPointer<MapObjects> blocks() const { return m_blocks; }

signals:
    // Part of the page's interface for the shell; no operation of the page sends it.
    void tileDoubleClicked(int index);
    // Sent while the animation still exists, before the block list deletes it.
    void animationRemoved(TileAnimation* animation);
    void animationAdded(TileAnimation* animation);

private slots:
    void addNewAnimation();
    void deleteAnimation();
    void cloneAnimation(Animation* animation);

private:
    friend class ViewBuilder;

    void showAdded(TileAnimation* animation);

    QPointer<MapObjects> m_blocks;
    QPointer<AnimationEditor::AnimationListWidget> m_animationList;
    QPointer<AnimationEditorWidget> m_editor;
};

// Lays the page out and wires it; the page runs one during its construction.
class ViewBuilder : public QObject
{
    Q_OBJECT

public:
    explicit ViewBuilder(View* view);

    void buildLayout();
    void wireUp();

private:
    QPointer<View> m_view;
};

} // namespace BlockEditor
