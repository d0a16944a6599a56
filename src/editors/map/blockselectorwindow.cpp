/*
 * Fills a combo box with the block lists of a tile set and an animation list with the blocks of
 * the chosen one, and sends out the block picked there. A new tile set is loaded from scratch,
 * while the one already shown only has its box refreshed. The box's items and m_lists share their
 * positions, and the connections to the lists capture them too. So the connections are dropped
 * before m_lists is replaced and made again once the box is filled.
 */
#include "editors/map/blockselectorwindow.h"

#include "editors/pixel/animationlistwidget.h"
#include "model/mapobjects.h"
#include "model/tileanimation.h"
#include "model/tileset.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

BlockSelectorWindow::BlockSelectorWindow(QWidget* parent)
    : DockWidget(parent)
    , m_content(new QWidget(this))
{
    m_listBox = new QComboBox(m_content);
    m_animationList = new AnimationEditor::AnimationListWidget(0, m_content);
    auto* layout = new QVBoxLayout(m_content);
    layout->addWidget(m_listBox);
    layout->addWidget(m_animationList);

    setWindowTitle(tr("Map Objects"));
    setMessage(tr("No tile active tile set"));
    setObjectName(QStringLiteral("TileListWindow"));
    setActive(false);
    setContent(m_content);

    connect(m_listBox, &QComboBox::currentIndexChanged, this, &BlockSelectorWindow::changeList);
    connect(m_animationList, &AnimationEditor::AnimationListWidget::selectedItemChanged, this,
            &BlockSelectorWindow::chooseBlock);
}

void BlockSelectorWindow::setTileSet(QPointer<TileSet> tileSet)
{
    disconnectLists();
    if (!m_listBox)
        return;
    // Null does not take this path even when nothing was shown before; it goes on to the
    // placeholder.
    if (tileSet && tileSet == m_tileSet) {
        renameLists();
        return;
    }

    m_tileSet = tileSet;
    m_lists.clear();
    m_listBox->clear();
    setActive(false);
    if (!m_tileSet) {
        setWindowTitle(tr("Map Objects"));
        return;
    }
    // m_lists must be complete before the box is filled: the first item added to an empty box
    // becomes current, and changeList(0) then reads m_lists at once.
    m_lists = m_tileSet->blockLists();
    for (const QPointer<MapObjects>& list : std::as_const(m_lists))
        m_listBox->addItem(list ? list->name() : QString());
    connectLists();
    setActive(true);
    setWindowTitle(tr("Map Objects: %1").arg(m_tileSet->name()));
}

// The tile set already shown: a map tab that comes back must keep the block its page
// places, so the chosen list stays current and the block list is left alone.
void BlockSelectorWindow::renameLists()
{
    const int current = m_listBox->currentIndex();
    MapObjects* chosen = current >= 0 && current < m_lists.size() ? m_lists.at(current) : nullptr;
    m_lists = m_tileSet->blockLists();
    // The chosen list is found again by identity, not by position: with B chosen in A, B, C and
    // the new order C, A, B, the index goes from 1 to 2. A list that is gone gives -1, and the
    // first item takes over.
    const int kept = chosen ? int(m_lists.indexOf(chosen)) : -1;
    {
        // Unblocked, clearing the box would send index -1 to changeList, which empties the block
        // list and loses the user's choice.
        const QSignalBlocker blocker(m_listBox);
        m_listBox->clear();
        for (const QPointer<MapObjects>& list : std::as_const(m_lists))
            m_listBox->addItem(list ? list->name() : QString());
        m_listBox->setCurrentIndex(kept >= 0 ? kept : (m_lists.isEmpty() ? -1 : 0));
    }
    connectLists();
    // The blocked box told nobody of the new index, so a lost list is replaced by hand; index -1
    // just empties the block list.
    if (kept < 0)
        changeList(m_listBox->currentIndex());
    setActive(true);
    setWindowTitle(tr("Map Objects: %1").arg(m_tileSet->name()));
}

void BlockSelectorWindow::disconnectLists()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
}

void BlockSelectorWindow::connectLists()
{
    for (int i = 0; i < m_lists.size(); ++i) {
        MapObjects* list = m_lists.at(i);
        if (!list)
            continue;
        // Only the list on show is reloaded; the others are read from the model when they are
        // chosen. The captured position holds until the next setTileSet drops this connection.
        m_connections.append(connect(list, &MapObjects::animationsChanged, this, [this, i] {
            if (m_listBox && m_listBox->currentIndex() == i)
                changeList(i);
        }));
        m_connections.append(connect(list, &MapObjects::nameChanged, this, [this, i](QString name) {
            if (m_listBox)
                m_listBox->setItemText(i, name);
        }));
    }
}

void BlockSelectorWindow::changeList(int index)
{
    if (!m_animationList)
        return;
    m_animationList->clear();
    if (!m_tileSet)
        return;
    // By the positions of the box's items: lists registered since the last setTileSet are
    // not in the box yet and may have moved the others in the tile set's order.
    if (index < 0 || index >= m_lists.size() || !m_lists.at(index))
        return;
    QList<Animation*> animations;
    for (const QPointer<TileAnimation>& animation : m_lists.at(index)->animations())
        animations.append(animation.data());
    m_animationList->setAnimations(animations);
}

void BlockSelectorWindow::chooseBlock(Animation* animation)
{
    emit selectedItemChanged(QPointer<TileAnimation>(qobject_cast<TileAnimation*>(animation)));
}
