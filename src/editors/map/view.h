#pragma once

#include "editors/map/mapanimator.h"
#include "editors/map/mapgrid.h"
#include "editors/map/maptoolpalette.h"
#include "editors/map/spritepropertiespopover.h"
#include "editors/map/toolbar.h"
#include "editors/pixel/edittarget.h"
#include "model/brimlark.h"
#include "model/map.h"
#include "model/tilemap.h"
#include "widgets/resizemapdialog.h"
#include "widgets/scrollbar.h"
#include "widgets/ui.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QSplitter>
#include <QUuid>

#include <memory>

class MessageDialog;
class QUndoStack;
class SpriteBank;
class SpriteAnim;
class TileAnimation;

namespace MapEditor {

class ViewBuilder;

// The document page of one map: the map canvas with its growing scroll bars, the tool palette,
// the block animator and the placed-sprite bubble. It dispatches the palette's ids to the
// canvas, serves the shared map tool bar while it is the current tab and is the Edit menu's
// target. Works without a map (an empty page), a tool bar or an undo stack, and unshown.
class View : public QSplitter, public EditTarget
{
    Q_OBJECT

public:
    explicit View(QWidget* parent = nullptr);
    ~View() override;

    QPointer<Map> map() const { return m_map; }
    MapGrid* grid() const { return m_grid; }
    MapToolPalette* toolPalette() const { return m_toolPalette; }
    ScrollBar* horizontalBar() const { return m_horizontalBar; }
    ScrollBar* verticalBar() const { return m_verticalBar; }
    MapAnimator* animator() const { return m_animator; }
    SpritePropertiesPopover* spriteProperties() const { return m_spriteProperties.get(); }
    ResizeMapDialog* resizeDialog() const { return m_resizeDialog; }
    ToolBar* toolBar() const { return m_toolBar; }
    QString infoText() const { return m_infoText; }
    QSize viewportSize() const { return m_viewportSize; }
    int snap() const { return m_snap; }

    void setMap(QPointer<Map> map);
    // Attaches the shared tool bar: fills it from the map and listens to it until clearToolBar.
    void setToolBar(ToolBar* toolBar);
    void clearToolBar();
    void setMode(Brimlark::ToolButton mode);
    void setUndoStack(QUndoStack* stack);
    void setZoom(int zoom);
    void setTileSize(int size);
    void setBackgroundColours(QColor first, QColor second);
    // Both set the drawn grid lines (the later call wins) and check the Grid button to match;
    // neither writes the map.
    void setGridVisible(bool on);
    void setGridFlag(bool on);
    void setSpriteBanks(QList<QPointer<SpriteBank>> banks);
    void setTileIndex(int index);
    void setMapObject(QPointer<TileAnimation> animation);
    void setSpriteAnimation(QPointer<SpriteAnim> animation);
    void setSingleSprite(QUuid bankId, int index);
    // Stops the animator and returns whether it ran.
    bool pauseAnimation();
    // Starts it again when it ran at the last pauseAnimation.
    void resumeAnimation();

    void cut() override;
    void copy() override;
    void paste() override;
    void selectAll() override;
    void selectNone() override;

signals:
    void exportTileMap(QString dir, QUuid id);
    void exportTiles(QString dir, QUuid id);
    void exportTilePalette(QString dir, QUuid id);
    void tilePicked(int index);
    void createMapFromSelection(QUuid mapId, QSize size);
    void placeAnimModeEnabled();
    void placeSpriteModeEnabled();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void toolPaletteClicked(Brimlark::ToolButton action, bool checked);
    void toolPaletteClicked(Brimlark::ToolButton action);
    void updateScrollValues(int h, int v);
    void updateScrollBars(QPoint pos);
    void setSelectedTile(TileMap::TileData tileData);
    void addRow(Brimlark::Position where);
    void addColumn(Brimlark::Position where);
    void removeRow(Brimlark::Position where);
    void removeColumn(Brimlark::Position where);
    void updateTabText(QString text);
    void resizeMap();

private:
    friend class ViewBuilder;

    void cancel();
    void deleteAtCursor();
    void showSpriteProperties(int index);
    void refreshSpriteProperties(int index);
    // Writes the bubble's own fields into the map's current placement of its sprite.
    void applySpriteEdit(const Map::PlacedSprite& edited);
    void onGridModeChanged(Brimlark::ToolButton mode);
    void exportMap();
    void updateInfoText();
    void fillToolBar();
    void blocksAdvanced();
    void mapGone();
    QSize layerSize() const;
    // False, with the warning shown, when a map of this size could not be saved.
    bool allowsSize(QSize size);
    bool keepPropertiesOpen(const QPoint& globalPosition) const;

    QPointer<ResizeMapDialog> m_resizeDialog;
    QPointer<MapGrid> m_grid;
    QPointer<MapToolPalette> m_toolPalette;
    QPointer<ScrollBar> m_horizontalBar;
    QPointer<ScrollBar> m_verticalBar;
    QPointer<ToolBar> m_toolBar;
    QList<QMetaObject::Connection> m_toolBarConnections;
    QString m_infoText;
    QSize m_viewportSize{40, 32};
    int m_snap = 1;
    QPointer<MapAnimator> m_animator;
    std::unique_ptr<SpritePropertiesPopover> m_spriteProperties;
    bool m_animationWasRunning = false;
    bool m_animationRanWhenHidden = false;
    QPointer<Map> m_map;
    QList<QMetaObject::Connection> m_mapConnections;
    // The sprite the bubble shows; -1 while hidden.
    int m_propertiesSprite = -1;
    QPointer<MessageDialog> m_warning;
};

} // namespace MapEditor
