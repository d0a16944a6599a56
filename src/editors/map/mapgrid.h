#pragma once

#include "editors/map/mappainter.h"
#include "editors/map/viewmetrics.h"
#include "model/brimlark.h"
#include "model/map.h"
#include "model/spriteanim.h"
#include "model/spritebank.h"
#include "model/tileanimation.h"
#include "model/tilemap.h"
#include "widgets/ui.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <memory>

class QMenu;
class QRubberBand;
class QUndoStack;

namespace MapEditor {

class MapTool;

// The map canvas: shows one map (tile layer, object layer, placed blocks and sprites), routes
// the mouse to the current tool, and turns every outermost edit bracket that changed the map
// into one MapEditCommand on its undo stack. Disabled, and doing nothing, without a map.
// Cells for tiles, selections and blocks; map pixels (8 a cell) for sprites.
class MapGrid : public QWidget
{
    Q_OBJECT

public:
    explicit MapGrid(QWidget* parent = nullptr);
    ~MapGrid() override;

    QPointer<Map> map() const { return m_map; }
    const ViewMetrics& viewMetrics() const { return m_metrics; }
    Brimlark::ToolButton mode() const { return m_mode; }
    Brimlark::ToolButton previousMode() const { return m_previousMode; }

    QRect selection() const { return m_selection; }
    void setSelection(QRect cells);
    QRect pasteRect() const { return m_pasteRect; }
    void setPasteRect(QRect cells);
    // The placed block under the mouse, or just placed.
    QRect objectRect() const { return m_hoveredBlock; }
    void setObjectRect(QRect cells);
    QPoint hoverCell() const { return m_hoverCell; }
    void setHoverCell(QPoint cell);
    int hoverSprite() const { return m_hoverSprite; }
    void setHoverSprite(int index);
    int selectedSprite() const { return m_selectedSprite; }
    void setSelectedSprite(int index);
    // Buttons held at the last press; none outside a gesture.
    Qt::MouseButtons mouseButtons() const { return m_buttons; }
    QPoint pressPosition() const { return m_pressPosition; }

    int currentTileIndex() const { return m_tileIndex; }
    // The cell a cell tool writes: the current tile with the drawing flags and its default
    // palette offset.
    TileMap::TileData currentTileData(bool set) const;
    QPointer<TileAnimation> currentTileAnimation() const { return m_currentAnimation; }
    // Null unless a sprite or sprite animation is chosen.
    const Map::PlacedSprite* currentSprite() const;

    bool gridLinesVisible() const { return m_gridLines; }
    bool rotated() const { return m_rotate; }
    bool flipped() const { return m_flip; }
    bool mirrored() const { return m_mirror; }
    int transparencyIndex() const { return m_transparencyIndex; }
    int backgroundTileIndex() const { return m_backgroundTileIndex; }
    QColor backgroundColour(int i) const { return i == 0 ? m_background[0] : m_background[1]; }
    const SpriteBanks& spriteBanks() const { return m_spriteBanks; }
    qint64 spriteTicks() const { return m_spriteTicks; }
    const BlockFrames& blockFrames() const { return m_blockFrames; }
    QMenu* contextMenu() const { return m_contextMenu; }

    void showRubberBand(QRect rect);
    // Clears the stored buttons and runs the context menu modally at a global position.
    void showContextMenu(QPoint globalPosition);
    // Emits tilePicked with the tile-layer cell there (all zero outside the map).
    void pickTileAt(QPoint cell);
    // The top-most placed sprite containing a map pixel; -1 for none.
    int spriteAt(QPoint mapPixel) const;
    void updateCursor();
    void relayout();
    void scrollBy(QPoint delta);

    // Edit brackets nest; the outermost one that changed the map becomes one undo step.
    void beginEdit();
    void endEdit(const QString& text);

    // The sprite under the mouse; false when there is none.
    bool deleteSprite();
    // The placed block under the mouse; false when there is none.
    bool removeAnimation();

signals:
    void scrollDeltaChanged(int h, int v);
    void scrollPositionChanged(QPoint pos);
    void mapResized(QSize size);
    void tilePicked(TileMap::TileData tileData);
    void modeChanged(Brimlark::ToolButton mode);
    void selectedSpriteChanged(int index);
    void spriteClicked(int index);
    void createMapFromSelection(QUuid mapId, QSize size);
    // A short message for the status bar (a refused copy).
    void statusMessage(QString text);

public slots:
    void setMap(QPointer<Map> map);
    void setUndoStack(QUndoStack* stack);
    void setMode(Brimlark::ToolButton mode);
    void setCurrentTileIndex(int index);
    void setCurrentTileAnimation(QPointer<TileAnimation> animation);
    void setCurrentSprite(QUuid bankId, int index);
    void setCurrentSpriteAnimation(QPointer<SpriteAnim> animation);
    void setRotated(bool on);
    void setFlipped(bool on);
    void setMirrored(bool on);
    void setGridVisible(bool on);
    void setGridFlag(bool on);
    void setTransparencyIndex(int index);
    void setBackgroundTileIndex(int index);
    void setBackgroundColours(QColor first, QColor second);
    void setTileSize(int size);
    void setZoom(int zoom);
    void zoomIn();
    void zoomOut();
    void fitTo(bool doEvent);
    void fitTo();
    void setViewPort(bool enabled, QSize size);
    void setSnapToSize(int snap);
    void scrollRight();
    void scrollLeft();
    void scrollUp();
    void scrollDown();
    void setHorizontalScrollPosition(int x);
    void setVerticalScrollPosition(int y);
    void addRows(Brimlark::Position where, int count);
    void addColumns(Brimlark::Position where, int count);
    void removeRows(Brimlark::Position where, int count);
    void removeColumns(Brimlark::Position where, int count);
    void resizeMap(QSize size, Qt::Alignment alignment);
    void setMapVisibility(bool visible);
    void setObjectVisibility(bool visible);
    void setSpriteVisibility(bool visible);
    void setSpriteBanks(QList<QPointer<SpriteBank>> banks);
    void setSpriteTicks(qlonglong ticks);
    // The frames that playing blocks show in place of their object-layer cells; repaints.
    void setBlockFrames(const BlockFrames& frames);
    void resetPaletteOffsets();
    void updateSelectedSprite(Map::PlacedSprite sprite);
    void tileMapChanged();
    void hideRubberBand();

    // Selection and clipboard (mapgridclipboard.cpp).
    void selectAll();
    // Empties the selection, so that a later Delete clears nothing the user deselected.
    void selectNone();
    void copy();
    void cut();
    void startPaste();
    void clearSelection();
    void fillSelection();
    void copyAsImage();
    void mapFromSelection();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void refreshFromMap();
    void mapGone();

private:
    void buildContextMenu();
    void createTools();
    void toolMove(QMouseEvent* event);
    void structureEdited(const QString& text);
    // Rows or columns added or removed count times in one step; side names the length that
    // must stay at 1 or more while removing (null while adding).
    void editLines(void (Map::*edit)(Brimlark::Position), Brimlark::Position where, int count,
                   int (QSize::*side)() const, const QString& text);
    void setLayerVisible(void (Map::*show)(bool), bool visible);
    void chooseSprite(bool valid, const Map::PlacedSprite& sprite);
    template <typename T> void storeAndUpdate(T& field, T value)
    {
        field = value;
        update();
    }
    TileMap* tileLayer() const;
    QSize layerSize() const;
    QRect layerRect() const;

    QRubberBand* m_rubberBand = nullptr;
    QColor m_background[2] = {QColor(64, 64, 64), QColor(80, 80, 80)};
    QPoint m_hoverCell{-1, -1};
    QPoint m_pressPosition{-1, -1};
    QRect m_selection;
    Brimlark::ToolButton m_mode = Brimlark::Ui::Draw;
    Brimlark::ToolButton m_previousMode = Brimlark::Ui::Draw;
    bool m_gridLines = false;
    bool m_rotate = false;
    bool m_flip = false;
    bool m_mirror = false;
    int m_tileIndex = 0;
    int m_transparencyIndex = -1;
    int m_backgroundTileIndex = -1;
    ViewMetrics m_metrics;
    QPointer<Map> m_map;
    Qt::MouseButtons m_buttons = Qt::NoButton;
    QPointer<QUndoStack> m_undoStack;
    Map::State m_snapshot;
    int m_editDepth = 0;
    QPointer<TileAnimation> m_currentAnimation;
    Map::PlacedSprite m_currentSprite;
    bool m_hasCurrentSprite = false;
    SpriteBanks m_spriteBanks;
    qint64 m_spriteTicks = 0;
    int m_hoverSprite = -1;
    int m_selectedSprite = -1;
    QRect m_pasteRect;
    QMenu* m_contextMenu = nullptr;
    QRect m_hoveredBlock;
    QHash<Brimlark::ToolButton, std::shared_ptr<MapTool>> m_tools;
    MapTool* m_currentTool = nullptr;
    QList<QMetaObject::Connection> m_mapConnections;
    LayerImages m_layerImages;
    BlockFrames m_blockFrames;
};

} // namespace MapEditor
