#pragma once

#include "model/animation.h"
#include "model/animationframe.h"
#include "widgets/ui.h"

#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace AnimationEditor {

// Edits the cells of one frame of a sprite or block animation: draws the frame as a grid of
// cells magnified by a zoom, selects a cell, sets its flags and offset, takes sprite or tile
// drops onto cells and moves between frames. Every change goes straight to the frame's
// setters; the widget keeps no copy of the cells. Cell coordinates are (column, row).
class FrameEditorWidget : public QWidget
{
    Q_OBJECT

public:
    using CellImageFunction = std::function<QImage(const AnimationFrame::Cell&)>;

    explicit FrameEditorWidget(QWidget* parent);

    void setAnimation(Animation* animation);
    Animation* animation() const { return m_animation; }
    void setCellImageFunction(CellImageFunction function);
    // Replaces the cell menu's actions; the widget's own ones are deleted later. The owner's
    // actions keep their connections: the widget only sets their checked state.
    void setCellActions(QAction* rotate, QAction* flip, QAction* mirror);

    void setCurrentFrame(int index);
    void firstFrame();
    void previousFrame();
    void nextFrame();
    void lastFrame();
    void addFrame();
    void deleteFrame();

    int currentFrame() const { return m_currentFrame; }
    int zoom() const { return m_zoom; }
    QPoint selectedCell() const { return m_selectedCell; }
    QPoint dropCell() const { return m_dropCell; }
    QMenu* menu() const { return m_menu; }
    // The selected cell of the current frame; the zero cell when there is none.
    AnimationFrame::Cell currentCell() const;
    // The cell under a widget position (may lie outside the grid).
    QPoint cellAt(const QPointF& position) const;
    bool isValidCell(QPoint cell) const;
    int cellPixels() const;

    QSize sizeHint() const override;

    // The tool buttons the sprite and block editors share (zoom, rotate, flip, mirror);
    // false for any other button, which the caller handles.
    bool applyTool(Brimlark::ToolButton tool, bool checked);

public slots:
    void setRotated(bool rotated);
    void setFlipped(bool flipped);
    void setMirrored(bool mirrored);
    void setOffset(int offset);
    void zoomIn();
    void zoomOut();

signals:
    void selectedCellChanged(QPoint cell);
    void currentFrameChanged(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPointer<AnimationFrame> frameObject() const;
    QString acceptedFormat() const;
    void applyCellFlags();
    void refit();
    QRect markRect(QPoint cell) const;
    template <typename Setter> void editSelected(Setter setter);

    QPointer<Animation> m_animation;
    CellImageFunction m_cellImage;
    int m_zoom = 8;
    int m_currentFrame = 0;
    QPoint m_dropCell{-1, -1};
    QPoint m_selectedCell{-1, -1};
    Qt::MouseButtons m_pressButtons;
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_rotateAction;
    QPointer<QAction> m_flipAction;
    QPointer<QAction> m_mirrorAction;
};

} // namespace AnimationEditor
