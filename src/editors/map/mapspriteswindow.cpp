/*
 * Wraps the sprite selector in a dock: banks are passed down to the selector, and the user's
 * choices come back up as the dock's own signals, so listeners need not know the selector.
 */
#include "editors/map/mapspriteswindow.h"

#include "editors/map/spriteanimselector.h"

#include <QVBoxLayout>

MapSpritesWindow::MapSpritesWindow(QWidget* parent)
    : DockWidget(parent)
{
    auto* content = new QWidget(this);
    m_selector = new SpriteAnimSelector(content);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(m_selector, 1);

    setWindowTitle(tr("Map Sprites"));
    setMessage(tr("No sprite banks"));
    setObjectName(QStringLiteral("MapSpritesWindow"));
    setActive(false);
    setContent(content);

    connect(m_selector, &SpriteAnimSelector::selectionChanged, this,
            &MapSpritesWindow::selectionChanged);
    connect(m_selector, &SpriteAnimSelector::spriteChosen, this, &MapSpritesWindow::spriteChosen);
}

void MapSpritesWindow::setSpriteBanks(QList<QPointer<SpriteBank>> banks)
{
    // Read before the list is moved into the selector, which can leave it empty.
    const bool any = !banks.isEmpty();
    if (m_selector)
        m_selector->setSpriteBanks(std::move(banks));
    setActive(any);
}
