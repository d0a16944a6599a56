#pragma once

#include "model/tileanimation.h"
#include "widgets/dockwidget.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

class Animation;
class MapObjects;
class QComboBox;
class TileSet;

namespace AnimationEditor {
class AnimationListWidget;
}

// The "Map Objects" dock: the block lists registered on the active tile set, one chosen in a
// box, and the blocks of the chosen list, of which the user picks one to place on a map.
class BlockSelectorWindow : public DockWidget
{
    Q_OBJECT

public:
    explicit BlockSelectorWindow(QWidget* parent);

    // Null (or a tile set that is gone) shows the placeholder. The tile set already shown
    // only renames the box's items: the chosen list and block stay and nothing is sent.
    void setTileSet(QPointer<TileSet> tileSet);

signals:
    // Null when the choice went away (another list, a cleared list).
    void selectedItemChanged(QPointer<TileAnimation> item);

private slots:
    void changeList(int index);

private:
    void renameLists();
    void disconnectLists();
    void connectLists();
    void chooseBlock(Animation* animation);

    QPointer<TileSet> m_tileSet;
    // The lists in the box, by item position, as of the last setTileSet.
    QList<QPointer<MapObjects>> m_lists;
    QList<QMetaObject::Connection> m_connections;
    QPointer<QWidget> m_content;
    QPointer<QComboBox> m_listBox;
    QPointer<AnimationEditor::AnimationListWidget> m_animationList;
};
