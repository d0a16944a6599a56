#pragma once

#include "model/spritebank.h"

#include <QIcon>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace SpriteEditor {

// The sprite thumbnails of one bank, 48 pixels square, row by row and centred, followed by
// an add cell. It requests adding, deleting, clearing, copying and moving sprites through
// signals and changes the bank itself only to paste an image. Indices are 0-based; with
// count sprites, index count is the add cell.
class SpriteList : public QWidget
{
    Q_OBJECT

public:
    explicit SpriteList(QWidget* parent);

    void setSpriteBank(QPointer<SpriteBank> bank);
    QPointer<SpriteBank> spriteBank() const { return m_bank; }
    // No signal; the dock keeps the index meaningful.
    void setCurrentIndex(int index);
    int currentIndex() const { return m_currentIndex; }
    int hoverIndex() const { return m_hoverIndex; }
    int dropIndex() const { return m_dropIndex; }
    QMenu* menu() { return &m_menu; }

    // The cell under a widget point (the add cell counts), or -1.
    int indexAt(QPoint point) const;
    // The widget rectangle of a cell index.
    QRect cellRect(int index) const;
    int columns(int width) const;
    int leftOffset(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

public slots:
    void copyImage();
    void pasteImage();

signals:
    void indexChanged(int index);
    void addSprite();
    void deleteRequested(int index);
    void clearRequested(int index);
    void copySprite(int source, int dest);
    void moveSprite(int source, int dest);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool isSprite(int index) const;
    int cellSize() const { return m_scale * 16; }
    // Repaints the cells of both indices now (either may be -1).
    void repaintCells(int first, int second);
    void startDrag(int source);

    QPointer<SpriteBank> m_bank;
    int m_scale = 3;
    int m_currentIndex = 0;
    int m_dropIndex = -1;
    int m_hoverIndex = -1;
    QPoint m_pressPosition{0, 0};
    Qt::MouseButtons m_pressButtons;
    QIcon m_addIcon;
    QMenu m_menu;
};

} // namespace SpriteEditor
