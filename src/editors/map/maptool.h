#pragma once

#include "widgets/ui.h"

#include <QCursor>
#include <QPoint>

class QMouseEvent;

namespace MapEditor {

class MapGrid;
class MapPainter;

// One tool of the map canvas. The grid owns its tools and hands the current one the mouse; a
// tool keeps no map data of its own and reads and changes the map through the grid, bracketing
// its changes with the grid's beginEdit and endEdit.
class MapTool
{
public:
    MapTool(MapGrid* grid, Brimlark::ToolButton mode)
        : m_grid(grid)
        , m_mode(mode)
    {}
    virtual ~MapTool();

    Brimlark::ToolButton mode() const { return m_mode; }
    // Called by the grid's setMode; false refuses the mode.
    virtual bool activate() { return true; }
    virtual QCursor cursor() const { return Qt::ArrowCursor; }
    // True while the layer the tool writes is hidden; the grid then shows the forbidden cursor.
    virtual bool isBlocked() const { return false; }
    // True takes the press before the grid's Shift handling and mousePress.
    virtual bool filterMousePress(QMouseEvent*) { return false; }
    // False makes the grid treat the press as a move as well.
    virtual bool mousePress(QMouseEvent*) { return false; }
    virtual void mouseMove(QMouseEvent*) {}
    virtual void mouseRelease(QMouseEvent*) {}
    // Drawn after the sprites, before the grid lines.
    virtual void paint(MapPainter&) {}
    // Drawn after the hovered block, before the frame-time text.
    virtual void paintOverlay(MapPainter&) {}

protected:
    MapGrid* m_grid = nullptr;

private:
    Brimlark::ToolButton m_mode;
};

// A tool that writes cells as the pointer crosses them: tiles, or while a block animation is
// current (tile index below 0) that block, with the left button; the empty cell with any other
// button.
class CellTool : public MapTool
{
public:
    using MapTool::MapTool;
    bool mousePress(QMouseEvent* event) override;
    void mouseMove(QMouseEvent* event) override;

protected:
    // One step of the pointer at a cell (snapped on the visible grid).
    void applyAt(QPoint cell);

private:
    bool placeBlock(QPoint cell);
};

class DrawTool : public CellTool
{
public:
    explicit DrawTool(MapGrid* grid)
        : CellTool(grid, Brimlark::Ui::Draw)
    {}
    bool activate() override;
    bool isBlocked() const override;
    void mouseRelease(QMouseEvent* event) override;
    void paint(MapPainter& painter) override;
};

class PlaceAnimationTool : public CellTool
{
public:
    explicit PlaceAnimationTool(MapGrid* grid)
        : CellTool(grid, Brimlark::Ui::PlaceAnim)
    {}
    bool activate() override;
    QCursor cursor() const override { return Qt::OpenHandCursor; }
    bool isBlocked() const override;
    void mouseRelease(QMouseEvent* event) override;
    void paintOverlay(MapPainter& painter) override;
};

// Places the current sprite on a free spot, or drags a placed one; positions in map pixels.
class PlaceSpriteTool : public MapTool
{
public:
    explicit PlaceSpriteTool(MapGrid* grid)
        : MapTool(grid, Brimlark::Ui::PlaceSprite)
    {}
    bool activate() override;
    QCursor cursor() const override { return Qt::CrossCursor; }
    bool isBlocked() const override;
    bool mousePress(QMouseEvent* event) override;
    void mouseMove(QMouseEvent* event) override;
    void mouseRelease(QMouseEvent* event) override;
    void paintOverlay(MapPainter& painter) override;

private:
    int m_dragIndex = -1;
    bool m_moved = false;
    QPoint m_pressPosition{0, 0};
    QPoint m_grabOffset{0, 0};
    QPoint m_snappedPosition{0, 0};
};

class SelectTool : public MapTool
{
public:
    explicit SelectTool(MapGrid* grid)
        : MapTool(grid, Brimlark::Ui::Select)
    {}
    bool activate() override;
    QCursor cursor() const override { return Qt::CrossCursor; }
    bool filterMousePress(QMouseEvent* event) override;
    void mouseMove(QMouseEvent* event) override;
    void paint(MapPainter& painter) override;
};

// Picks the tile under the pointer, then returns to the mode it was chosen from.
class PickTool : public MapTool
{
public:
    explicit PickTool(MapGrid* grid)
        : MapTool(grid, Brimlark::Ui::Pick)
    {}
    bool activate() override;
    QCursor cursor() const override;
    void mouseRelease(QMouseEvent* event) override;

private:
    Brimlark::ToolButton m_returnMode = Brimlark::Ui::Draw;
};

// Pastes the clipboard's cells centred on the pointer at each left press, until another mode
// is chosen.
class PasteTool : public MapTool
{
public:
    explicit PasteTool(MapGrid* grid)
        : MapTool(grid, Brimlark::Ui::Paste)
    {}
    bool activate() override;
    bool isBlocked() const override;
    bool mousePress(QMouseEvent* event) override;
    void mouseMove(QMouseEvent* event) override;
    void paintOverlay(MapPainter& painter) override;

private:
    // The clipboard's cell block size when it fits the map's tile set; empty otherwise.
    QSize usableClipSize() const;
    void follow(QPoint position);

    Brimlark::ToolButton m_returnMode = Brimlark::Ui::Draw;
};

} // namespace MapEditor
