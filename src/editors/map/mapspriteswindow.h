#pragma once

#include "model/spriteanim.h"
#include "widgets/dockwidget.h"

#include <QList>
#include <QPointer>
#include <QUuid>

class SpriteAnimSelector;
class SpriteBank;

// The "Map Sprites" dock: the sprite animations and single sprites of the project's banks,
// of which the user picks one for the map editor to place.
class MapSpritesWindow : public DockWidget
{
    Q_OBJECT

public:
    explicit MapSpritesWindow(QWidget* parent);

    // The content shows only while the list is not empty.
    void setSpriteBanks(QList<QPointer<SpriteBank>> banks);

signals:
    void selectionChanged(QPointer<SpriteAnim> animation);
    void spriteChosen(QUuid bankId, int index);

private:
    QPointer<SpriteAnimSelector> m_selector;
};
